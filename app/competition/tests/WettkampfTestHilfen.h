#pragma once

#include "TLigawettkampf.h"
#include "TempDir.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace riq::test {

// A competition or team file written byte by byte, as another program would write it, so the
// reader is checked against the layout rather than against our own writer.
class Bytes {
public:
    Bytes& i32(std::int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_b.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& f64(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i)
            m_b.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& byte(unsigned char v)
    {
        m_b.push_back(static_cast<char>(v));
        return *this;
    }
    // A text field: the length byte, the Windows-1252 bytes, zeros to 80.
    Bytes& text(std::string_view cp1252)
    {
        m_b.push_back(static_cast<char>(cp1252.size()));
        m_b += cp1252;
        m_b.append(80 - cp1252.size(), '\0');
        return *this;
    }
    Bytes& raw(std::string_view bytes)
    {
        m_b += bytes;
        return *this;
    }
    const std::string& str() const { return m_b; }
    std::size_t size() const { return m_b.size(); }

private:
    std::string m_b;
};

struct DateiSchuetze {
    std::int32_t oid;
    std::vector<std::pair<std::int32_t, double>> ergebnisse;
};

// A team block; name and zusatz are Windows-1252 bytes.
inline Bytes& team(Bytes& b, std::string_view name, std::string_view zusatz, const std::vector<DateiSchuetze>& schuetzen)
{
    b.text(name).text(zusatz).i32(static_cast<std::int32_t>(schuetzen.size()));
    for (const auto& s : schuetzen) {
        b.i32(s.oid).i32(static_cast<std::int32_t>(s.ergebnisse.size()));
        for (const auto& [oid, wert] : s.ergebnisse)
            b.i32(oid).f64(wert);
    }
    return b;
}

// The head of a competition file up to the teams.
inline Bytes& kopf(Bytes& b, std::int32_t zustand, std::string_view text1 = {}, std::string_view text2 = {},
    double datum = 0, std::int32_t scheibenProSerie = 2, std::int32_t schuesse = 40, unsigned char nummeriert = 0)
{
    return b.i32(scheibenProSerie).text(text2).f64(datum).text(text1).i32(zustand).byte(nummeriert).i32(schuesse);
}

// What a match would write: its whole state as bytes, to see that a refused action left it
// as it was.
inline std::string abbild(const TLigawettkampf& w)
{
    return w.Inhalt() + (w.Mannschaft1.AufstellungBeendet ? "1" : "0") + (w.Mannschaft2.AufstellungBeendet ? "1" : "0");
}

// A shooter not in any register, with these results.
inline std::unique_ptr<TSchuetze> schuetze(std::int32_t oid, const std::vector<double>& werte = {},
    const std::string& name = {}, const std::string& vorname = {})
{
    auto s = std::make_unique<TSchuetze>(false);
    s->setOID(oid);
    s->SetName(name);
    s->SetVorname(vorname);
    std::int32_t karte = oid * 100;
    for (double w : werte)
        s->Ergebnisse().AddResult({ ++karte, w });
    return s;
}

} // namespace riq::test
