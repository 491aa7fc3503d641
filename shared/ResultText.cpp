#include "ResultText.h"

#include "CommaText.h"
#include "NumberText.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace riq {

namespace {

std::string problemText(std::string_view value, ResultItemError::Problem problem)
{
    switch (problem) {
    case ResultItemError::Problem::NotAnInteger:
        return "'" + std::string(value) + "' ist kein gültiger Integerwert";
    case ResultItemError::Problem::NotANumber:
        return "'" + std::string(value) + "' ist kein gültiger Gleitkommawert";
    case ResultItemError::Problem::BadResolution:
        break;
    }
    return "'" + std::string(value) + "' ist keine gültige Auflösung";
}

// The text after the first occurrence of key, or nothing when the item has no key.
std::optional<std::string_view> after(std::string_view item, std::string_view key)
{
    const auto p = item.find(key);
    if (p == std::string_view::npos)
        return std::nullopt;
    return item.substr(p + key.size());
}

int integerOf(std::string_view item, std::string_view value)
{
    if (const auto n = StrToInt(value))
        return *n;
    throw ResultItemError(item, value, ResultItemError::Problem::NotAnInteger);
}

double numberOf(std::string_view item, std::string_view value)
{
    if (const auto v = StrToFloat(value))
        return *v;
    throw ResultItemError(item, value, ResultItemError::Problem::NotANumber);
}

// x + "/" + y after key; without "/" the whole value is x and y is empty.
std::optional<TPoint> pointAfter(std::string_view item, std::string_view key)
{
    const auto value = after(item, key);
    if (!value)
        return std::nullopt;
    const auto slash = value->find('/');
    const int x = integerOf(item, value->substr(0, slash));
    const int y = integerOf(item, slash == std::string_view::npos ? std::string_view() : value->substr(slash + 1));
    return TPoint { x, y };
}

// key + a + separator + b at the start of the item, both decimal; b is read from at most 10
// characters, and first, so that of two bad numbers b is the one named.
std::optional<std::pair<double, double>> decimalsAfter(
    std::string_view item, std::string_view key, std::string_view separator)
{
    if (!item.starts_with(key))
        return std::nullopt;
    const std::string_view value = item.substr(key.size());
    const auto p = value.find(separator);
    if (p == std::string_view::npos)
        throw ResultItemError(item, value, ResultItemError::Problem::NotANumber);
    const double b = numberOf(item, value.substr(p + separator.size(), 10));
    return std::pair { numberOf(item, value.substr(0, p)), b };
}

} // namespace

PolarHit distanceAndDirection(double cx, double cy, int hx, int hy, int resolution, double k)
{
    const double dx = hx - cx;
    const double dy = hy - cy;
    const double r = std::sqrt(dx * dx + dy * dy);
    PolarHit hit;
    hit.distanceMm = r / resolution * 25.4 - k;
    if (r < 0.001)
        hit.directionDeg = 0;
    else if (std::fabs(dy) < 0.001)
        hit.directionDeg = dx > 0 ? 90 : 270;
    else {
        const double t = std::acos(-dy / r) * 180.0 / std::numbers::pi;
        hit.directionDeg = dx >= 0 ? t : 360 - t;
    }
    return hit;
}

std::string ncItem(double x, double y)
{
    return "NC:" + formatResultNumber(x) + "/" + formatResultNumber(y);
}

std::string nhdItem(const PolarHit& hit)
{
    return "NHD:" + formatResultNumber(hit.distanceMm) + "A:" + formatResultNumber(hit.directionDeg);
}

bool endsWithOK(std::string_view text)
{
    return text.ends_with("OK");
}

void writeResultBuffer(std::string_view text, char* buffer, std::int32_t length)
{
    if (!buffer || length < 0)
        return;
    const size_t n = std::min(text.size(), static_cast<size_t>(length));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

std::string readCommandBuffer(const char* buffer, std::int32_t length)
{
    if (!buffer || length <= 0)
        return {};
    return std::string(buffer, ::strnlen(buffer, static_cast<size_t>(length)));
}

ResultItemError::ResultItemError(std::string_view item, std::string_view value, Problem problem)
    : std::runtime_error(
        "Ungültiger Eintrag im Auswertungsergebnis: " + std::string(item) + " (" + problemText(value, problem) + ")")
    , m_item(item)
    , m_value(value)
    , m_problem(problem)
{
}

std::optional<int> readResolutionItem(std::string_view item)
{
    const auto value = after(item, "dpi:");
    if (!value)
        return std::nullopt;
    const int dpi = integerOf(item, *value);
    // Every pixel value is divided by it.
    if (dpi <= 0)
        throw ResultItemError(item, *value, ResultItemError::Problem::BadResolution);
    return dpi;
}

std::optional<TPoint> readCentreItem(std::string_view item)
{
    return pointAfter(item, "Center:");
}

std::optional<TPoint> readOffsetItem(std::string_view item)
{
    return pointAfter(item, "Versatz:");
}

std::optional<PixelHit> readHitItem(std::string_view item)
{
    if (item.find("Hit:") == std::string_view::npos)
        return std::nullopt;
    const auto equals = item.find('=');
    const std::string_view value = equals == std::string_view::npos ? item : item.substr(equals + 1);
    const auto slash = value.find('/');
    if (slash == std::string_view::npos)
        throw ResultItemError(item, value, ResultItemError::Problem::NotAnInteger);
    PixelHit hit;
    hit.position.x = integerOf(item, value.substr(0, slash));
    std::string_view y = value.substr(slash + 1);
    if (const auto comment = y.find("C:"); comment != std::string_view::npos) {
        hit.comment = y.substr(comment + 2);
        y = y.substr(0, comment);
    }
    hit.position.y = integerOf(item, y);
    return hit;
}

std::optional<ExactCentre> readExactCentreItem(std::string_view item)
{
    const auto xy = decimalsAfter(item, "NC:", "/");
    if (!xy)
        return std::nullopt;
    return ExactCentre { xy->first, xy->second };
}

std::optional<PolarHit> readPolarHitItem(std::string_view item)
{
    const auto da = decimalsAfter(item, "NHD:", "A:");
    if (!da)
        return std::nullopt;
    return PolarHit { da->first, da->second };
}

std::optional<double> readStripAngleItem(std::string_view item)
{
    if (!item.starts_with("W:"))
        return std::nullopt;
    return numberOf(item, item.substr(2));
}

bool reportsError(std::string_view text)
{
    return text.find("Error:") != std::string_view::npos;
}

ResultItems readResultText(std::string_view text)
{
    ResultItems result;
    if (reportsError(text)) {
        result.error = text;
        return result;
    }
    const std::vector<std::string> items = splitCommaText(text);
    if (items.empty())
        return result;
    if (items.front() == "RM III result") {
        result.form = ResultForm::RMIII;
        return result;
    }
    if (items.front() == "V 2.0")
        result.form = ResultForm::V20;
    // A hit's comment may hold any text, so "Hit:" goes before the other keys that may stand
    // anywhere in an item.
    for (const std::string& item : items) {
        if (item == "OK")
            result.ok = true;
        else if (auto centre = readExactCentreItem(item))
            result.exactCentre = centre;
        else if (auto polar = readPolarHitItem(item))
            result.polarHits.push_back(*polar);
        else if (auto angle = readStripAngleItem(item))
            result.stripAngle = angle;
        else if (auto hit = readHitItem(item))
            result.hits.push_back(std::move(*hit));
        else if (auto centre = readCentreItem(item))
            result.centre = centre;
        else if (auto offset = readOffsetItem(item))
            result.offset = offset;
        else if (auto dpi = readResolutionItem(item))
            result.resolution = dpi;
    }
    return result;
}

} // namespace riq
