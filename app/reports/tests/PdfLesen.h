#pragma once

// Reads a written report back as an operator's PDF viewer would show it: its text laid out as
// on the page (pdftotext -layout, page by page) and its page count (pdfinfo), both from
// poppler-utils, an independent reader.

#include "Befehl.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace riq::test {

// The text of every page, in order (pdftotext ends each page with a form feed).
inline std::vector<std::string> PdfSeiten(const std::filesystem::path& pdf)
{
    const auto lauf = befehlAusfuehren("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    std::vector<std::string> seiten;
    std::size_t pos = 0;
    while (pos < lauf.ausgabe.size()) {
        const std::size_t ende = lauf.ausgabe.find('\f', pos);
        seiten.push_back(lauf.ausgabe.substr(pos, ende - pos));
        if (ende == std::string::npos)
            break;
        pos = ende + 1;
    }
    return seiten;
}

inline int PdfSeitenzahl(const std::filesystem::path& pdf)
{
    const auto lauf = befehlAusfuehren("pdfinfo '" + pdf.string() + "' 2>/dev/null");
    // pdfinfo writes the count on a line of its own: "Pages:", blanks, the number.
    const std::string& text = lauf.ausgabe;
    const std::size_t pos = text.starts_with("Pages:") ? 0 : text.find("\nPages:");
    int seiten = -1;
    if (pos == std::string::npos || std::sscanf(text.c_str() + pos, " Pages: %d", &seiten) != 1)
        return -1;
    return seiten;
}

// The lines of a text, runs of blanks folded to one and the ends trimmed, empty lines left out.
inline std::vector<std::string> Zeilen(const std::string& text)
{
    std::vector<std::string> zeilen;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t ende = text.find('\n', pos);
        if (ende == std::string::npos)
            ende = text.size();
        std::string zeile;
        for (std::size_t i = pos; i < ende; ++i) {
            const char c = text[i];
            if (c == ' ' && (zeile.empty() || zeile.back() == ' '))
                continue;
            zeile += c;
        }
        while (!zeile.empty() && zeile.back() == ' ')
            zeile.pop_back();
        if (!zeile.empty())
            zeilen.push_back(zeile);
        pos = ende + 1;
    }
    return zeilen;
}

// How often the pattern occurs in the text.
inline int Anzahl(const std::string& text, const std::string& muster)
{
    int n = 0;
    for (std::size_t pos = text.find(muster); pos != std::string::npos; pos = text.find(muster, pos + 1))
        ++n;
    return n;
}

// The first line holding the text; empty when none does.
inline std::string ZeileMit(const std::vector<std::string>& zeilen, const std::string& text)
{
    for (const auto& z : zeilen)
        if (z.find(text) != std::string::npos)
            return z;
    return {};
}

} // namespace riq::test
