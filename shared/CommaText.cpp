#include "CommaText.h"

namespace riq {

namespace {

bool isBlankOrControl(char c)
{
    return c != '\0' && static_cast<unsigned char>(c) <= ' ';
}

bool needsQuotes(std::string_view item)
{
    for (char c : item)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',')
            return true;
    return false;
}

} // namespace

std::string quoteCommaItem(std::string_view item)
{
    if (!needsQuotes(item))
        return std::string(item);
    std::string quoted = "\"";
    for (char c : item) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string joinCommaText(std::span<const std::string> items)
{
    if (items.size() == 1 && items[0].empty())
        return "\"\"";
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += ',';
        text += quoteCommaItem(items[i]);
    }
    return text;
}

std::vector<std::string> splitCommaText(std::string_view text)
{
    // A zero character ends the text, as it ends the caller's buffer.
    if (auto nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);

    std::vector<std::string> items;
    size_t p = 0;
    const auto skipBlanks = [&] {
        while (p < text.size() && isBlankOrControl(text[p]))
            ++p;
    };
    skipBlanks();
    while (p < text.size()) {
        std::string item;
        if (text[p] == '"') {
            ++p;
            while (p < text.size()) {
                if (text[p] == '"') {
                    if (p + 1 < text.size() && text[p + 1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            size_t start = p;
            while (p < text.size() && !isBlankOrControl(text[p]) && text[p] != ',')
                ++p;
            item.assign(text.substr(start, p - start));
        }
        items.push_back(std::move(item));
        skipBlanks();
        if (p < text.size() && text[p] == ',') {
            if (p + 1 == text.size())
                items.emplace_back();
            ++p;
            skipBlanks();
        }
    }
    return items;
}

} // namespace riq
