#include "TrefferText.h"

#include "CommaText.h"
#include "Cp1252.h"
#include "EDbfError.h"
#include "NumberText.h"
#include "TDbfTable.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace riq {

namespace {

constexpr const char* kTreffer = "Treffer";
constexpr const char* kTreffer1 = "Treffer1";

// value × 100 rounded half to even, as the processor rounds; it must read back as a 32-bit
// integer, so a value that cannot is refused here rather than stored unreadable
std::string hundredths(double value)
{
    const double scaled = std::nearbyint(value * 100.0);
    if (!std::isfinite(scaled) || std::fabs(scaled) > std::numeric_limits<std::int32_t>::max())
        throw EDbfError("Ungültiger Trefferwert zum Archivieren.");
    return std::to_string(static_cast<std::int32_t>(scaled));
}

double fromHundredths(std::string_view text)
{
    const auto value = StrToInt(text);
    if (!value)
        throw std::runtime_error("'" + std::string(text) + "' ist kein gültiger Integerwert");
    return *value / 100.0;
}

std::vector<std::string> splitByWidths(std::string_view text, const std::vector<std::size_t>& widths)
{
    const std::string stored = utf8ToCp1252(text);
    std::size_t capacity = 0;
    for (auto w : widths)
        capacity += w;
    if (stored.size() > capacity)
        throw EDbfError("Die Scheibe hat zu viele Treffer oder zu lange Kommentare zum Archivieren (höchstens "
            + std::to_string(capacity) + " Zeichen).");
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (auto w : widths) {
        // one Windows-1252 byte is one character, so no character is ever split
        parts.push_back(cp1252ToUtf8(at < stored.size() ? std::string_view(stored).substr(at, w) : ""));
        at += w;
    }
    return parts;
}

} // namespace

std::string encodeTrefferText(std::span<const TrefferEintrag> hits)
{
    std::vector<std::string> items;
    items.reserve(hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i)
        items.push_back("Hit:" + std::to_string(i) + "=" + hundredths(hits[i].Ring) + "/" + hundredths(hits[i].Winkel)
            + "C:" + hits[i].Kommentar);
    return joinCommaText(items);
}

std::vector<TrefferEintrag> decodeTrefferText(std::string_view text)
{
    std::vector<TrefferEintrag> hits;
    for (const std::string& item : splitCommaText(text)) {
        if (item.find("Hit:") == std::string::npos)
            continue;
        const auto eq = item.find('=');
        const std::string_view rest = std::string_view(item).substr(eq == std::string::npos ? 0 : eq + 1);
        const auto slash = rest.find('/');
        if (slash == std::string_view::npos)
            continue;
        TrefferEintrag hit;
        hit.Ring = fromHundredths(rest.substr(0, slash));
        const std::string_view after = rest.substr(slash + 1);
        if (const auto c = after.find("C:"); c != std::string_view::npos) {
            hit.Winkel = fromHundredths(after.substr(0, c));
            hit.Kommentar = std::string(after.substr(c + 2));
        } else {
            hit.Winkel = fromHundredths(after);
        }
        hits.push_back(std::move(hit));
    }
    return hits;
}

std::vector<std::string> splitTrefferText(std::string_view text, int fields)
{
    return splitByWidths(text, std::vector<std::size_t>(fields > 1 ? 2 : 1, TrefferFeldBreite));
}

void writeTrefferFields(TDbfTable& table, std::span<const TrefferEintrag> hits)
{
    const int first = table.FieldNo(kTreffer);
    if (first == 0)
        throw EDbfError("Feld " + std::string(kTreffer) + " nicht vorhanden.");
    const int second = table.FieldNo(kTreffer1);
    std::vector<std::size_t> widths { static_cast<std::size_t>(table.Field(first).width) };
    if (second > 0)
        widths.push_back(static_cast<std::size_t>(table.Field(second).width));
    // everything is checked before the first field changes
    const auto parts = splitByWidths(encodeTrefferText(hits), widths);
    table.ReplaceString(kTreffer, parts[0]);
    if (second > 0)
        table.ReplaceString(kTreffer1, parts[1]);
}

std::vector<TrefferEintrag> readTrefferFields(const TDbfTable& table)
{
    std::string text;
    const std::string rest = table.FieldNo(kTreffer1) > 0 ? table.FieldAsString(kTreffer1) : std::string();
    if (rest.empty()) {
        text = table.FieldAsString(kTreffer);
    } else {
        // the first field is full; a blank at its end belongs to the text
        text = table.FieldAsPaddedString(kTreffer) + rest;
    }
    return decodeTrefferText(text);
}

} // namespace riq
