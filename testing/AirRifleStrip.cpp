#include "AirRifleStrip.h"

#include "FaceSampler.h"
#include "HoleSets.h"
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

constexpr double PxPerMm = FaceSampler::PxPerMm;

enum SeedPurpose : uint64_t { TextureSeed = 11, NoiseSeed = 12, HoleEdgeSeed = 13, HoleSetSeed = 100 };

// The upright sheet in pixels, origin at the top-left corner of the paper, and where it lies in
// the picture: turned about its centre and moved by a whole number of pixels, so that a sheet
// lying straight (or upside down) maps pixel for pixel and the printed digits stay exact.
struct SheetPlacement {
    double cos = 1, sin = 0;
    FloatPoint centre; // of the sheet, in sheet pixels
    FloatPoint shift; // whole pixels
    int width = 0, height = 0; // of the picture

    FloatPoint toPicture(FloatPoint s) const
    {
        const double x = s.x - centre.x, y = s.y - centre.y;
        return { centre.x + shift.x + x * cos - y * sin, centre.y + shift.y + x * sin + y * cos };
    }
    FloatPoint toSheet(double px, double py) const
    {
        const double x = px - centre.x - shift.x, y = py - centre.y - shift.y;
        return { centre.x + x * cos + y * sin, centre.y - x * sin + y * cos };
    }
};

struct SheetLayout {
    const StripSheetOptions& o;
    double stripWidth, pitch, spacing, end, sheetWidth, sheetHeight; // pixels

    explicit SheetLayout(const StripSheetOptions& options)
        : o(options)
        , stripWidth(options.stripWidthMm * PxPerMm)
        , pitch((options.stripWidthMm + options.stripGapMm) * PxPerMm)
        , spacing(options.cardSpacingMm * PxPerMm)
        , end(options.stripEndMm * PxPerMm)
        , sheetWidth(options.strips * stripWidth + (options.strips - 1) * options.stripGapMm * PxPerMm)
        , sheetHeight(2 * end + (options.cardsPerStrip - 1) * spacing)
    {
    }

    int cardCount() const { return o.strips * o.cardsPerStrip; }
    // Centres a quarter pixel off the pixel grid, away from the edges of the digit's pixels.
    FloatPoint cardCentre(int card) const
    {
        const int strip = card % o.strips, position = card / o.strips;
        return { std::floor(strip * pitch + stripWidth / 2) + 0.25, std::floor(end + position * spacing) + 0.25 };
    }
    // The card whose paper holds the sheet point, or −1 for the lid (gaps, beyond the ends).
    int cardAt(FloatPoint s) const
    {
        if (s.x < 0 || s.y < 0 || s.y > sheetHeight)
            return -1;
        const int strip = int(s.x / pitch);
        if (strip >= o.strips || s.x - strip * pitch > stripWidth)
            return -1;
        const int position = std::clamp(int(std::lround((s.y - end) / spacing)), 0, o.cardsPerStrip - 1);
        return position * o.strips + strip;
    }
};

SheetPlacement placeSheet(const SheetLayout& layout, const StripSheetOptions& o)
{
    SheetPlacement p;
    const double turn = o.tiltDegrees + (o.upsideDown ? 180 : 0);
    if (o.tiltDegrees != 0) {
        p.cos = std::cos(turn * std::numbers::pi / 180);
        p.sin = std::sin(turn * std::numbers::pi / 180);
    } else if (o.upsideDown) {
        p.cos = -1;
    }
    p.centre = { layout.sheetWidth / 2, layout.sheetHeight / 2 };
    const double halfW = (std::abs(p.cos) * layout.sheetWidth + std::abs(p.sin) * layout.sheetHeight) / 2;
    const double halfH = (std::abs(p.sin) * layout.sheetWidth + std::abs(p.cos) * layout.sheetHeight) / 2;
    const double margin = o.marginMm * PxPerMm;
    p.width = int(std::ceil(2 * (halfW + margin)));
    p.height = int(std::ceil(2 * (halfH + margin)));
    p.shift = { std::round(p.width / 2.0 - p.centre.x), std::round(p.height / 2.0 - p.centre.y) };
    return p;
}

TargetFace boundlessFace(const TargetFace& face)
{
    // The sheet decides where paper ends; the face itself must never answer "lid".
    TargetFace f = face;
    f.cardWidthMm = f.cardHeightMm = 10000;
    return f;
}

bool isMissing(const StripSheetOptions& o, int card)
{
    return std::find(o.missingCards.begin(), o.missingCards.end(), card) != o.missingCards.end();
}

} // namespace

std::string checkStripOptions(
    const TargetFace& face, std::span<const std::vector<HolePosition>> holesPerCard, const StripSheetOptions& o)
{
    if (face.ringCount() == 0)
        return "Scheibenbild ohne Ringe";
    const double ring1 = 2 * face.ringRadiusMm(1);
    if (o.strips < 1 || o.strips > 4)
        return "Streifenzahl muss 1 bis 4 sein, nicht " + std::to_string(o.strips);
    if (o.cardsPerStrip < 1 || o.cardsPerStrip > 10)
        return "Scheiben pro Streifen müssen 1 bis 10 sein, nicht " + std::to_string(o.cardsPerStrip);
    if (!withinRange(o.cardSpacingMm, ring1, 200) || !withinRange(o.stripWidthMm, ring1, 200)
        || !withinRange(o.stripEndMm, ring1 / 2, 200) || !withinRange(o.stripGapMm, 0, 50))
        return "Streifenmaße passen nicht zur Scheibe (Ring 1: " + optionNumber(ring1) + " mm)";
    if (!withinRange(o.marginMm, 0, 100))
        return "Rand " + optionNumber(o.marginMm) + " mm außerhalb von 0 bis 100 mm";
    if (!withinRange(o.tiltDegrees, -20, 20))
        return "Schräglage " + optionNumber(o.tiltDegrees) + " Grad außerhalb von ±20 Grad";
    if (std::string fehler = checkRenderOptions(o.blurSigmaPx, o.noiseSigma, o.holeRaggednessMm, o.levels);
        !fehler.empty())
        return fehler;
    const int cards = o.strips * o.cardsPerStrip;
    for (const int m : o.missingCards)
        if (m < 0 || m >= cards)
            return "fehlende Scheibe " + std::to_string(m) + " gibt es nicht (0 bis " + std::to_string(cards - 1) + ")";
    if (int(holesPerCard.size()) != cards)
        return "Löcher für " + std::to_string(holesPerCard.size()) + " statt " + std::to_string(cards) + " Scheiben";
    for (const auto& holes : holesPerCard)
        for (const HolePosition& h : holes)
            if (!withinRange(h.xMm, -o.stripWidthMm / 2, o.stripWidthMm / 2)
                || !withinRange(h.yMm, -o.cardSpacingMm / 2, o.cardSpacingMm / 2))
                return "Loch " + optionNumber(h.xMm) + ", " + optionNumber(h.yMm) + " mm liegt nicht auf der Scheibe";
    return {};
}

GeneratedStrip generateStrip(
    const TargetFace& face, std::span<const std::vector<HolePosition>> holesPerCard, const StripSheetOptions& o)
{
    if (const std::string error = checkStripOptions(face, holesPerCard, o); !error.empty())
        throw std::invalid_argument(error);
    const SheetLayout layout(o);
    const SheetPlacement place = placeSheet(layout, o);
    if (!Bitmap32::isValidSize(place.width, place.height))
        throw std::invalid_argument(Bitmap32::sizeError(place.width, place.height));

    const TargetFace open = boundlessFace(face);
    std::vector<FaceSampler> faces;
    std::vector<FloatPoint> centres;
    for (int card = 0; card < layout.cardCount(); ++card) {
        faces.emplace_back(open, holesPerCard[std::size_t(card)], o.holeRaggednessMm, o.strokeNumbers,
            deriveSeed(o.seed, HoleEdgeSeed + uint64_t(card) * 16));
        centres.push_back(layout.cardCentre(card));
    }
    std::vector<bool> present(std::size_t(layout.cardCount()));
    for (int card = 0; card < layout.cardCount(); ++card)
        present[std::size_t(card)] = !isMissing(o, card);

    // What the picture shows at a point, and the card it belongs to (−1: the lid).
    const auto sample = [&](double px, double py, int& card) {
        const FloatPoint s = place.toSheet(px, py);
        card = layout.cardAt(s);
        if (card < 0 || !present[std::size_t(card)]) {
            card = -1;
            return Material::Background;
        }
        const FloatPoint c = centres[std::size_t(card)];
        return faces[std::size_t(card)].at(s.x - c.x, s.y - c.y);
    };
    const RenderLevels& l = o.levels;
    const SmoothTexture texture(place.width, place.height, l.backgroundTexture, deriveSeed(o.seed, TextureSeed));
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

    LevelPicture levels { place.width, place.height,
        std::vector<float>(std::size_t(place.width) * std::size_t(place.height)) };
    // As for a single card: materials at the pixel corners two rows at a time, flat pixels
    // taken once, edge pixels sampled 4 × 4.
    std::vector<Material> upper(std::size_t(place.width) + 1), lower(upper.size());
    int card = -1;
    for (int x = 0; x <= place.width; ++x)
        upper[std::size_t(x)] = sample(x, 0, card);
    for (int y = 0; y < place.height; ++y) {
        for (int x = 0; x <= place.width; ++x)
            lower[std::size_t(x)] = sample(x, y + 1, card);
        for (int x = 0; x < place.width; ++x) {
            const Material centre = sample(x + 0.5, y + 0.5, card);
            const std::size_t i = std::size_t(x);
            double value;
            if (upper[i] == centre && upper[i + 1] == centre && lower[i] == centre && lower[i + 1] == centre) {
                value = level(centre, x, y);
            } else {
                value = 0;
                int subCard = -1;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        value += level(sample(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4, subCard), x, y);
                value /= 16;
            }
            if (card >= 0 && centre != Material::Hole) {
                const FloatPoint s = place.toSheet(x + 0.5, y + 0.5);
                const FloatPoint c = centres[std::size_t(card)];
                if (faces[std::size_t(card)].ocrInk(s.x - c.x, s.y - c.y))
                    value = l.ink;
            }
            levels.at(x, y) = float(value);
        }
        upper.swap(lower);
    }
    gaussianBlur(levels, o.blurSigmaPx);
    addNoise(levels, o.noiseSigma, deriveSeed(o.seed, NoiseSeed));

    GeneratedStrip result;
    result.picture = quantise(levels);
    StripTruth& t = result.truth;
    t.face = face.name;
    t.width = place.width;
    t.height = place.height;
    t.seed = o.seed;
    t.strips = o.strips;
    t.cardsPerStrip = o.cardsPerStrip;
    t.tiltDegrees = o.tiltDegrees;
    t.upsideDown = o.upsideDown;
    for (int k = 0; k < layout.cardCount(); ++k) {
        if (!present[std::size_t(k)])
            continue;
        StripCardTruth c;
        c.index = int(t.cards.size());
        c.strip = k % o.strips;
        c.position = k / o.strips;
        const FloatPoint centre = centres[std::size_t(k)];
        c.centrePx = place.toPicture(centre);
        for (const HolePosition& h : holesPerCard[std::size_t(k)])
            c.holes.push_back({ place.toPicture({ centre.x + h.xMm * PxPerMm, centre.y + h.yMm * PxPerMm }), h.xMm,
                h.yMm, std::hypot(h.xMm, h.yMm), directionDegrees(h.xMm, h.yMm) });
        t.cards.push_back(std::move(c));
    }
    return result;
}

std::vector<std::vector<HolePosition>> stripHoles(const TargetFace& face, int cards, int holesPerCard, uint64_t seed)
{
    std::vector<std::vector<HolePosition>> holes;
    for (int card = 0; card < cards; ++card)
        holes.push_back(separateHoles(face, holesPerCard, deriveSeed(seed, HoleSetSeed + uint64_t(card))));
    return holes;
}

} // namespace riq::testgen
