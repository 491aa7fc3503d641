#include "ResultText.h"

#include "NumberText.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace riq {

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

} // namespace riq
