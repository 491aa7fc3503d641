/*
 * Renders one scanned card. generateTarget validates the options, builds a FaceSampler for the
 * face and holes, and places the card with its shift and skew. It then renders grey levels with
 * adaptive supersampling, blurs them, adds noise, quantises and applies the quarter turns. The
 * ground truth maps each hole through the same placement and turns, so the positions match the
 * final pixels. The texture and noise seeds are derived from the one option seed with distinct
 * purposes, so that the same arguments give the same picture.
 */
#include "TargetGenerator.h"

#include "FaceSampler.h"
#include "JpegFormat.h"
#include "OptionChecks.h"
#include "PictureEffects.h"
#include "RandomSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

namespace riq::testgen {

namespace {

// Every conversion from millimetres to pixels in this file uses the sampler's scale, so the
// picture and the face agree.
constexpr double PxPerMm = FaceSampler::PxPerMm;

// Seeds of the independent random parts of one picture.
enum SeedPurpose : uint64_t { TextureSeed = 1, NoiseSeed = 2 };

// Where the card's upright frame (pixels from the true centre) lies in the scan before the
// quarter turns: the card is shifted and then turned clockwise about its centre.
struct CardPlacement {
    // The card centre in picture pixels, plus cos and sin of the skew.
    double cx, cy, cos, sin;

    // toPicture rotates by the skew and then translates; toCard undoes this with the transposed
    // rotation. With sin 1 (a 90° skew) the card point (1, 0) lands at (cx, cy + 1): right turns
    // to down, which is clockwise with y pointing down.
    FloatPoint toPicture(double x, double y) const { return { cx + x * cos - y * sin, cy + x * sin + y * cos }; }
    FloatPoint toCard(double px, double py) const
    {
        const double dx = px - cx, dy = py - cy;
        return { dx * cos + dy * sin, -dx * sin + dy * cos };
    }
};

CardPlacement placeCard(const TargetFace& face, const GeneratorOptions& o)
{
    // The centre lies at border + (half the card + shift) in mm × PxPerMm on each axis; with no
    // skew, cos 1 and sin 0 are kept exactly.
    CardPlacement p { o.borderLeftPx + (face.cardWidthMm / 2 + o.shiftXMm) * PxPerMm,
        o.borderTopPx + (face.cardHeightMm / 2 + o.shiftYMm) * PxPerMm, 1, 0 };
    // A card lying straight must not pick up rounding from cos and sin: the printed digit is
    // stamped pixel for pixel and has to stay exact.
    if (o.skewDegrees != 0) {
        // Degrees to radians.
        const double a = o.skewDegrees * std::numbers::pi / 180;
        p.cos = std::cos(a);
        p.sin = std::sin(a);
    }
    return p;
}

// A point of a width × height picture after turns clockwise quarter turns of the picture.
FloatPoint turnPoint(FloatPoint p, int width, int height, int turns)
{
    // Each turn maps (x, y) to (current height − y, x) and swaps the sides. For a 2008 × 1000
    // picture, (0, 0) becomes (1000, 0): the top-left corner moves to the top right of the new
    // 1000-wide picture.
    for (int i = 0; i < turns; ++i) {
        p = { height - p.y, p.x };
        std::swap(width, height);
    }
    return p;
}

LevelPicture renderCard(const FaceSampler& face, const CardPlacement& card, const GeneratorOptions& o)
{
    const RenderLevels& l = o.levels;
    // Seeded from the derived texture seed, so the lid's texture does not depend on the noise.
    const SmoothTexture texture(o.width, o.height, l.backgroundTexture, deriveSeed(o.seed, TextureSeed));
    const auto sample = [&](double px, double py) {
        const FloatPoint c = card.toCard(px, py);
        return face.at(c.x, c.y);
    };
    // Only the background varies from pixel to pixel; paper, ink and hole are constant levels.
    const auto level = [&](Material m, int x, int y) -> double {
        switch (m) {
        case Material::Paper:
            return l.paper;
        case Material::Ink:
            return l.ink;
        case Material::Hole:
            return l.hole;
        case Material::Background:
            break;
        }
        return l.background + texture.at(x, y);
    };

    // Row-major storage of width × height levels.
    LevelPicture picture { o.width, o.height, std::vector<float>(std::size_t(o.width) * std::size_t(o.height)) };
    // Materials at the pixel corners, two rows at a time: a pixel whose four corners and
    // centre agree is flat; only the others are sampled 4 × 4, which anti-aliases every edge
    // at a fraction of the cost.
    std::vector<Material> upper(std::size_t(o.width) + 1), lower(upper.size());
    // Corners lie at integer coordinates. Row 0's corners are sampled once; after that, each row
    // samples only its lower corners.
    for (int x = 0; x <= o.width; ++x)
        upper[std::size_t(x)] = sample(x, 0);
    for (int y = 0; y < o.height; ++y) {
        for (int x = 0; x <= o.width; ++x)
            lower[std::size_t(x)] = sample(x, y + 1);
        for (int x = 0; x < o.width; ++x) {
            const Material centre = sample(x + 0.5, y + 0.5);
            const std::size_t i = std::size_t(x);
            double value;
            // Flat when the four corners and the centre agree; otherwise 16 sub-samples are
            // averaged, and all of them use the texture at this pixel.
            if (upper[i] == centre && upper[i + 1] == centre && lower[i] == centre && lower[i + 1] == centre) {
                value = level(centre, x, y);
            } else {
                value = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        value += level(sample(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4), x, y);
                value /= 16;
            }
            const FloatPoint c = card.toCard(x + 0.5, y + 0.5);
            // The OCR digit is forced to full ink after anti-aliasing, judged at the pixel centre
            // in the card frame, except where that centre is a hole.
            if (centre != Material::Hole && face.ocrInk(c.x, c.y))
                value = l.ink;
            picture.at(x, y) = float(value);
        }
        // The lower corners become the next row's upper corners.
        upper.swap(lower);
    }
    return picture;
}

} // namespace

HolePosition polarHole(double distanceMm, double angleDegrees)
{
    // 0° points up and angles run clockwise: 90° at distance d gives (d, 0), and 0° gives (0, −d),
    // since y points down.
    const double a = angleDegrees * std::numbers::pi / 180;
    return { distanceMm * std::sin(a), -distanceMm * std::cos(a) };
}

std::string checkOptions(const TargetFace& face, std::span<const HolePosition> holes, const GeneratorOptions& o)
{
    // The checks run in order and the first failure is returned.
    if (face.ringCount() == 0 || !(face.cardWidthMm > 0) || !(face.cardHeightMm > 0))
        return "Scheibenbild ohne Ringe oder Kartengröße";
    if (o.width < 1 || o.height < 1 || !Bitmap32::isValidSize(o.width, o.height))
        return Bitmap32::sizeError(o.width, o.height);
    if (o.quarterTurns < 0 || o.quarterTurns > 3)
        return "Drehung muss 0 bis 3 Vierteldrehungen sein, nicht " + std::to_string(o.quarterTurns);
    if (!withinRange(o.shiftXMm, -10, 10) || !withinRange(o.shiftYMm, -10, 10))
        return "Verschiebung " + optionNumber(o.shiftXMm) + ", " + optionNumber(o.shiftYMm)
            + " mm außerhalb von ±10 mm";
    if (!withinRange(o.skewDegrees, -5, 5))
        return "Schräglage " + optionNumber(o.skewDegrees) + " Grad außerhalb von ±5 Grad";
    if (!withinRange(o.borderLeftPx, -Bitmap32::MaxSide, Bitmap32::MaxSide)
        || !withinRange(o.borderTopPx, -Bitmap32::MaxSide, Bitmap32::MaxSide))
        return "Rand " + optionNumber(o.borderLeftPx) + ", " + optionNumber(o.borderTopPx)
            + " Pixel außerhalb des Bildes";
    if (o.jpegQuality < 0 || o.jpegQuality > 100)
        return "JPEG-Qualität " + std::to_string(o.jpegQuality) + " außerhalb von 0 bis 100";
    if (std::string fehler = checkRenderOptions(o.blurSigmaPx, o.noiseSigma, o.holeRaggednessMm, o.levels);
        !fehler.empty())
        return fehler;
    // Each hole centre must lie within half the card size on both axes; for the 170 mm air-pistol
    // card that is ±85 mm.
    for (const HolePosition& h : holes)
        if (!withinRange(h.xMm, -face.cardWidthMm / 2, face.cardWidthMm / 2)
            || !withinRange(h.yMm, -face.cardHeightMm / 2, face.cardHeightMm / 2))
            return "Loch " + optionNumber(h.xMm) + ", " + optionNumber(h.yMm) + " mm liegt nicht auf der Scheibe";
    return {};
}

GeneratedTarget generateTarget(
    const TargetFace& face, std::span<const HolePosition> holes, const GeneratorOptions& options)
{
    // Called directly, the refused options surface as std::invalid_argument.
    if (const std::string error = checkOptions(face, holes, options); !error.empty())
        throw std::invalid_argument(error);
    const FaceSampler sampler(face, holes, options.holeRaggednessMm, options.strokeNumbers, options.seed);
    const CardPlacement card = placeCard(face, options);

    LevelPicture levels = renderCard(sampler, card, options);
    gaussianBlur(levels, options.blurSigmaPx);
    addNoise(levels, options.noiseSigma, deriveSeed(options.seed, NoiseSeed));

    GeneratedTarget result;
    result.picture = quantise(levels);
    // Frees the float buffer before the turns and JPEG encoding.
    levels = {};
    // Turned after blur and noise, so a turned picture has exactly the pixels of the unturned one.
    for (int i = 0; i < options.quarterTurns; ++i)
        result.picture.Rotate90();

    GroundTruth& t = result.truth;
    t.face = face.name;
    t.width = result.picture.width();
    t.height = result.picture.height();
    t.seed = options.seed;
    t.quarterTurns = options.quarterTurns;
    t.shiftXMm = options.shiftXMm;
    t.shiftYMm = options.shiftYMm;
    t.skewDegrees = options.skewDegrees;
    // Uses the width and height from before the turns, because turnPoint swaps them itself on each
    // turn.
    const auto final = [&](double x, double y) {
        return turnPoint(card.toPicture(x, y), options.width, options.height, options.quarterTurns);
    };
    t.centrePx = final(0, 0);
    for (const HolePosition& h : holes)
        t.holes.push_back({ final(h.xMm * PxPerMm, h.yMm * PxPerMm), h.xMm, h.yMm, std::hypot(h.xMm, h.yMm),
            directionDegrees(h.xMm, h.yMm) });

    if (options.jpegQuality > 0) {
        EncodeResult encoded = writeJpeg(result.picture, options.jpegQuality);
        if (!encoded.ok())
            throw std::runtime_error(encoded.error);
        // Decoded again so that the returned picture is exactly what the JPEG file holds; the
        // bytes are kept so that saving writes those same bytes.
        ImageResult decoded = readJpeg(std::span<const std::byte>(encoded.bytes));
        if (!decoded.ok())
            throw std::runtime_error(decoded.error);
        result.picture = std::move(decoded.bitmap);
        result.jpegBytes = std::move(encoded.bytes);
    }
    return result;
}

} // namespace riq::testgen
