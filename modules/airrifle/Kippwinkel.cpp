#include "Kippwinkel.h"

#include "IniFile.h"
#include "LGGlobals.h"
#include "NumberText.h"
#include "ProgramFolder.h"
#include "ScheibenInfoFile.h"
#include "Scheibensuche.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

namespace riq::lg {

namespace {

// tan 25°: how far a strip may run off straight down between two of its cards.
constexpr double Kegel = 0.4663;
constexpr double GroessterSchritt = 3.0 * Schnittgroesse;

// The chain of cards from card 0 in one direction; the index of its last card.
std::size_t kette(std::span<const TPoint> m, bool senkrecht)
{
    std::vector<bool> benutzt(m.size());
    benutzt[0] = true;
    std::size_t aktuell = 0;
    for (;;) {
        std::size_t naechste = m.size();
        double besterAbstand = GroessterSchritt;
        for (std::size_t k = 0; k < m.size(); ++k) {
            if (benutzt[k])
                continue;
            const double dx = m[k].x - m[aktuell].x, dy = m[k].y - m[aktuell].y;
            const double vor = senkrecht ? dy : dx, quer = senkrecht ? dx : dy;
            const double abstand = std::hypot(dx, dy);
            if (vor > 0 && std::fabs(quer) < Kegel * vor && abstand < besterAbstand) {
                besterAbstand = abstand;
                naechste = k;
            }
        }
        if (naechste == m.size())
            return aktuell;
        benutzt[naechste] = true;
        aktuell = naechste;
    }
}

} // namespace

std::optional<Bezugslinie> ErsterStreifen(std::span<const TPoint> mitten)
{
    if (mitten.size() < 2)
        return std::nullopt;
    for (const bool senkrecht : { true, false }) {
        const std::size_t letzte = kette(mitten, senkrecht);
        if (letzte != 0)
            return Bezugslinie { mitten[0], mitten[letzte], senkrecht };
    }
    return std::nullopt;
}

double Zentrenwinkel(const Bezugslinie& l)
{
    const double dx = l.letzte.x - l.erste.x, dy = l.letzte.y - l.erste.y;
    // Turned counterclockwise by a, a strip's downward line points to (sin a, cos a) and a row's
    // rightward line to (cos a, −sin a).
    const double a = l.senkrecht ? std::atan2(dx, dy) : std::atan2(-dy, dx);
    return a * 180 / std::numbers::pi;
}

double kippwinkelRunden(double t)
{
    const double v = std::trunc(t * 100 + 0.5) / 100;
    return v == 0 ? 0.0 : v;
}

bool scannerSymmetrisch()
{
    // The scanner module writes "Scanner.ini"; Windows found it under any spelling.
    std::filesystem::path datei = programFolder() / "Scanner.ini";
    std::error_code ec;
    if (!std::filesystem::exists(datei, ec))
        datei = programFolder() / "scanner.ini";
    const TIniFile ini(datei);
    const std::string name = ini.ReadString("Scanner", "Name", "");
    return !name.empty() && ini.ReadBool(name, "symetrisch", false);
}

std::optional<double> KippwinkelSchreiben(std::span<const TPoint> mitten)
{
    const std::optional<Bezugslinie> linie = ErsterStreifen(mitten);
    if (!linie)
        return std::nullopt;
    const double t = Zentrenwinkel(*linie);
    const double wert = kippwinkelRunden(t);
    if (scannerSymmetrisch()) {
        if (std::fabs(t) > 5) {
            Hinweis("Scheibe(n) zu schräg eingelegt !");
            return std::nullopt;
        }
        TScheibenInfoFile::SetKey("kippwinkel", FloatToStr(wert));
        return wert;
    }
    try {
        TScheibenInfoFile::SetKey("kippwinkel", FloatToStr(wert));
    } catch (const std::exception&) {
        // Without the file the main program takes no tilt, as before the run.
    }
    return wert;
}

} // namespace riq::lg
