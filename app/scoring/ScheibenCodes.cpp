#include "ScheibenCodes.h"

#include <array>

namespace riq {

namespace {

constexpr std::array<const char*, 8> scheibentypTexte = {
    "?",
    "Luftpistole",
    "Luftgewehr",
    "Zimmerstutzen",
    "Laufende Scheibe",
    "Kleinkaliber",
    "Großkaliber",
    "??",
};

} // namespace

std::string ScheibentypText(int typ)
{
    if (typ < 0 || typ >= static_cast<int>(scheibentypTexte.size()))
        return "?";
    return scheibentypTexte[static_cast<size_t>(typ)];
}

TScheibentyp ScheibentypAusText(std::string_view text)
{
    if (text == "Luftpistole")
        return stLP;
    if (text == "Luftgewehr")
        return stLG;
    if (text == "Kleinkaliber")
        return stKK;
    return stNone;
}

std::string ModulnameVonTyp(int typ)
{
    return typ == stLP || typ == stLG || typ == stKK ? ScheibentypText(typ) : std::string();
}

std::string RingAuswertungText(int ringAuswertung)
{
    switch (ringAuswertung) {
    case raZentelRinge:
        return "zehntel Ringe";
    case raGanzeRinge:
        return "ganze Ringe";
    default:
        return "?";
    }
}

TRingAuswertung RingAuswertungAusText(std::string_view text)
{
    if (text == "ganze Ringe")
        return raGanzeRinge;
    if (text == "?")
        return raNone;
    return raZentelRinge;
}

bool HatGeometrie(int typ)
{
    return typ == stLP || typ == stLG || typ == stKK;
}

} // namespace riq
