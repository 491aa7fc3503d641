/*
 * Serialises the ground truth of a generated picture or strip sheet into one line of JSON built by
 * hand, then writes it to disk. Small append helpers build the text piece by piece: numbers
 * through to_chars, strings with JSON escaping, pairs as two-element arrays, and a hole list that
 * both truth kinds share. The order of the appends fixes the key order, so the same truth always
 * gives the same text. writeText hands the finished string to writeFileBytes as raw bytes.
 */
#include "GroundTruth.h"

#include "BmpFormat.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace riq::testgen {

namespace {

// Shortest round-trip form; to_chars ignores the locale, so a comma locale cannot leak in.
void appendNumber(std::string& out, double value)
{
    // NaN and infinities have no JSON form, so they become null, and a reader must accept null in
    // any number field.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    // 32 bytes is well over the longest shortest form of a double, so the call has room and
    // result.ptr marks the end of the digits.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendString(std::string& out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        // The unsigned copy keeps bytes from 0x80 up (UTF-8) from counting as below 0x20 where
        // char is signed.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else {
            out += c; // UTF-8 passes through unchanged
        }
    }
    out += '"';
}

void appendPair(std::string& out, double a, double b)
{
    out += '[';
    appendNumber(out, a);
    out += ", ";
    appendNumber(out, b);
    out += ']';
}

// ", \"loecher\": [...]"
void appendHoles(std::string& out, const std::vector<HoleTruth>& holes)
{
    out += ", \"loecher\": [";
    for (std::size_t i = 0; i < holes.size(); ++i) {
        const HoleTruth& h = holes[i];
        // The separator goes before every element but the first, so no trailing comma appears.
        out += i ? ", {\"px\": " : "{\"px\": ";
        appendPair(out, h.px.x, h.px.y);
        out += ", \"mm\": ";
        appendPair(out, h.xMm, h.yMm);
        out += ", \"abstand_mm\": ";
        appendNumber(out, h.distanceMm);
        out += ", \"winkel\": ";
        appendNumber(out, h.angleDegrees);
        out += '}';
    }
    out += ']';
}

SaveResult writeText(const std::string& text, const std::filesystem::path& file)
{
    return writeFileBytes(file, std::as_bytes(std::span(text.data(), text.size())));
}

} // namespace

double directionDegrees(double x, double y)
{
    // For the zero vector, -y is -0 and atan2 would give 180, so this case returns the documented
    // 0.
    if (x == 0 && y == 0)
        return 0; // atan2(0, -0) would say 180
    // Measuring from up and clockwise works because y grows downward: (1, 0), to the right, gives
    // atan2(1, -0) = 90, and (0, -1), up, gives 0.
    double a = std::atan2(x, -y) * 180 / std::numbers::pi;
    if (a < 0)
        a += 360;
    // Adding 360 to a tiny negative angle can round to exactly 360, which lies outside [0, 360),
    // so it folds back to 0.
    return a >= 360 ? 0 : a;
}

std::string toJson(const GroundTruth& t)
{
    std::string out = "{\"bild\": ";
    appendString(out, t.picture);
    out += ", \"scheibe\": ";
    appendString(out, t.face);
    out += ", \"dpi\": " + std::to_string(t.dpi);
    out += ", \"breite\": " + std::to_string(t.width);
    out += ", \"hoehe\": " + std::to_string(t.height);
    out += ", \"startwert\": " + std::to_string(t.seed);
    out += ", \"drehung\": " + std::to_string(t.quarterTurns);
    out += ", \"verschiebung_mm\": ";
    appendPair(out, t.shiftXMm, t.shiftYMm);
    out += ", \"schraeg_grad\": ";
    appendNumber(out, t.skewDegrees);
    out += ", \"zentrum_px\": ";
    appendPair(out, t.centrePx.x, t.centrePx.y);
    appendHoles(out, t.holes);
    out += '}';
    return out;
}

SaveResult writeGroundTruthFile(const GroundTruth& truth, const std::filesystem::path& file)
{
    // The newline is added here, so toJson itself returns the bare object.
    return writeText(toJson(truth) + "\n", file);
}

std::string toJson(const StripTruth& t)
{
    std::string out = "{\"bild\": ";
    appendString(out, t.picture);
    out += ", \"scheibe\": ";
    appendString(out, t.face);
    out += ", \"dpi\": " + std::to_string(t.dpi);
    out += ", \"breite\": " + std::to_string(t.width);
    out += ", \"hoehe\": " + std::to_string(t.height);
    out += ", \"startwert\": " + std::to_string(t.seed);
    out += ", \"streifen\": " + std::to_string(t.strips);
    out += ", \"scheiben_pro_streifen\": " + std::to_string(t.cardsPerStrip);
    out += ", \"schraeg_grad\": ";
    appendNumber(out, t.tiltDegrees);
    out += t.upsideDown ? ", \"kopfueber\": true" : ", \"kopfueber\": false";
    out += ", \"scheiben\": [";
    for (std::size_t i = 0; i < t.cards.size(); ++i) {
        const StripCardTruth& c = t.cards[i];
        out += i ? ", {\"index\": " : "{\"index\": ";
        out += std::to_string(c.index) + ", \"streifen\": " + std::to_string(c.strip)
            + ", \"position\": " + std::to_string(c.position) + ", \"zentrum_px\": ";
        appendPair(out, c.centrePx.x, c.centrePx.y);
        appendHoles(out, c.holes);
        out += '}';
    }
    out += "]}";
    return out;
}

SaveResult writeStripTruthFile(const StripTruth& truth, const std::filesystem::path& file)
{
    return writeText(toJson(truth) + "\n", file);
}

} // namespace riq::testgen
