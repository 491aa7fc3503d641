#include "FaceSampler.h"

#include "RandomSource.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace riq::testgen {

namespace {

double distanceToStroke(double x, double y, const Stroke& s)
{
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((x - s.x0) * dx + (y - s.y0) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (s.x0 + t * dx), y - (s.y0 + t * dy));
}

} // namespace

FaceSampler::FaceSampler(const TargetFace& face, std::span<const HolePosition> holes, double holeRaggednessMm,
    bool strokeNumbers, uint64_t seed)
    : m_halfWidth(face.cardWidthMm / 2 * PxPerMm)
    , m_halfHeight(face.cardHeightMm / 2 * PxPerMm)
    , m_discRadius(face.discDiameterMm / 2 * PxPerMm)
    , m_dotRadius(face.centreDotDiameterMm / 2 * PxPerMm)
    , m_patternRows(face.ocrDigitPattern)
{
    const double line = face.lineWidthMm * PxPerMm;
    std::vector<double> radii;
    for (int ring = 1; ring <= face.ringCount(); ++ring)
        radii.push_back(face.ringRadiusMm(ring) * PxPerMm);
    if (face.innerTenDiameterMm > 0)
        radii.push_back(face.innerTenDiameterMm / 2 * PxPerMm);
    for (const double r : radii) {
        // The ring that is the disc's edge has no line of its own.
        if (std::abs(r - m_discRadius) < line)
            continue;
        m_circles.push_back({ r, r - line, r < m_discRadius ? Material::Paper : Material::Ink });
    }

    RandomSource random(deriveSeed(seed, 3));
    const double radius = face.holeDiameterMm / 2 * PxPerMm;
    const double slack = std::max(0.0, holeRaggednessMm) * PxPerMm;
    for (const HolePosition& h : holes) {
        Hole hole { h.xMm * PxPerMm, h.yMm * PxPerMm, radius, slack, {}, {}, {} };
        // Three waves of random frequency share the slack: a torn edge, never a star.
        double weights[3], sum = 0;
        for (double& w : weights)
            sum += w = random.uniform(0.2, 1.0);
        for (int i = 0; i < 3; ++i) {
            hole.amplitude[i] = slack * weights[i] / sum;
            hole.frequency[i] = std::floor(random.uniform(5, 18));
            hole.phase[i] = random.uniform(0, 2 * std::numbers::pi);
        }
        m_holes.push_back(hole);
    }

    const double w = face.ocrDigitWidth(), h = face.ocrDigitHeight(), d = face.ocrDigitDistancePx;
    const double centres[4][2] = { { -d, 0 }, { d, 0 }, { 0, -d }, { 0, d } };
    for (int place = 0; place < 4; ++place) {
        m_patternOrigin[place][0] = centres[place][0] - w / 2;
        m_patternOrigin[place][1] = centres[place][1] - h / 2;
    }
    if (strokeNumbers)
        placeStrokeDigits(face);
}

void FaceSampler::placeStrokeDigits(const TargetFace& face)
{
    const double height = face.strokeDigitHeightMm * PxPerMm, width = face.strokeDigitWidthMm * PxPerMm;
    const double half = face.strokeWidthMm / 2 * PxPerMm;
    for (const int ring : face.strokeNumberRings) {
        const std::span<const Stroke> shape = digitStrokes(ring);
        if (shape.empty() || ring == face.ocrDigitRing)
            continue;
        const double distance = face.ringZoneMiddleMm(ring) * PxPerMm;
        const Material ink = distance < m_discRadius ? Material::Paper : Material::Ink;
        const double centres[4][2] = { { -distance, 0 }, { distance, 0 }, { 0, -distance }, { 0, distance } };
        for (const auto& c : centres) {
            // The strokes' centre lines keep half a stroke inside the digit's box.
            const double left = c[0] - width / 2 + half, top = c[1] - height / 2 + half;
            const double sx = width - 2 * half, sy = height - 2 * half;
            StrokeDigit digit { c[0] - width / 2, c[1] - height / 2, c[0] + width / 2, c[1] + height / 2, half, ink,
                {} };
            for (const Stroke& s : shape)
                digit.strokes.push_back({ left + s.x0 * sx, top + s.y0 * sy, left + s.x1 * sx, top + s.y1 * sy });
            m_digits.push_back(std::move(digit));
        }
        m_digitReach = std::max(m_digitReach, std::max(width, height) / 2 + 1);
    }
}

bool FaceSampler::inHole(double x, double y) const
{
    for (const Hole& h : m_holes) {
        const double dx = x - h.x, dy = y - h.y;
        const double reachOut = h.radius + h.slack;
        if (std::abs(dx) > reachOut || std::abs(dy) > reachOut)
            continue;
        const double d2 = dx * dx + dy * dy;
        const double reachIn = h.radius - h.slack;
        if (d2 <= reachIn * reachIn)
            return true;
        if (d2 > reachOut * reachOut)
            continue;
        const double theta = std::atan2(dy, dx);
        double edge = h.radius;
        for (int i = 0; i < 3; ++i)
            edge += h.amplitude[i] * std::sin(h.frequency[i] * theta + h.phase[i]);
        if (d2 <= edge * edge)
            return true;
    }
    return false;
}

bool FaceSampler::inStrokeDigit(double x, double y, Material& ink) const
{
    if (std::abs(x) > m_digitReach && std::abs(y) > m_digitReach)
        return false;
    for (const StrokeDigit& d : m_digits) {
        if (x < d.left || x > d.right || y < d.top || y > d.bottom)
            continue;
        for (const Stroke& s : d.strokes)
            if (distanceToStroke(x, y, s) <= d.halfStroke) {
                ink = d.ink;
                return true;
            }
    }
    return false;
}

Material FaceSampler::at(double x, double y) const
{
    if (std::abs(x) > m_halfWidth || std::abs(y) > m_halfHeight)
        return Material::Background;
    if (inHole(x, y))
        return Material::Hole;
    Material digit;
    if (inStrokeDigit(x, y, digit))
        return digit;
    const double r = std::sqrt(x * x + y * y);
    if (r < m_dotRadius)
        return Material::Paper;
    for (const Circle& c : m_circles)
        if (r <= c.outer && r > c.inner)
            return c.ink;
    return r < m_discRadius ? Material::Ink : Material::Paper;
}

bool FaceSampler::ocrInk(double x, double y) const
{
    const int w = m_patternRows.empty() ? 0 : int(m_patternRows.front().size()), h = int(m_patternRows.size());
    for (const auto& origin : m_patternOrigin) {
        const double u = std::floor(x - origin[0]), v = std::floor(y - origin[1]);
        if (u >= 0 && v >= 0 && u < w && v < h)
            return m_patternRows[std::size_t(v)][std::size_t(u)] == 'X';
    }
    return false;
}

} // namespace riq::testgen
