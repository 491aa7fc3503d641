#include "Kartenlauf.h"

#include "CommaText.h"
#include "NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace riq::lp::testkarten {

namespace {

// A point of the received picture (continuous coordinates) in the upright picture after the
// turn the evaluation applied to a picture received with `turns` clockwise quarter turns.
FloatPoint aufrichten(FloatPoint p, int width, int height, int turns)
{
    for (int i = 0; i < (4 - turns) % 4; ++i) {
        p = { height - p.y, p.x };
        std::swap(width, height);
    }
    return p;
}

double winkelDifferenz(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360 - d);
}

std::pair<double, double> zahlenpaar(const std::string& text, const std::string& trenner)
{
    const auto pos = text.find(trenner);
    return { StrToFloat(text.substr(0, pos)).value_or(NAN),
        StrToFloat(text.substr(pos + trenner.size())).value_or(NAN) };
}

} // namespace

Kartenergebnis auswerten(const testgen::GeneratedTarget& karte, int schuss)
{
    Kartenergebnis e;
    const testgen::GroundTruth& wahr = karte.truth;
    TAuswertungForm form;
    form.setBild(karte.picture);
    form.setCmd(" ");
    tAuswertungsDaten ad {};
    ad.Typ = stLP;
    ad.SchussProScheibe = schuss;
    try {
        e.text = form.Auswertung(ad);
    } catch (const std::exception& ex) {
        e.text = std::string("Error:") + ex.what();
        return e;
    }

    // Everything in the upright picture as the evaluation saw it before the cut.
    const FloatPoint zentrum = aufrichten(wahr.centrePx, wahr.width, wahr.height, wahr.quarterTurns);
    const int halb = 1890 / 2;
    const bool geschnitten = form.Versatz().x != 0 || form.Versatz().y != 0;
    const double ox = geschnitten ? form.Versatz().x - halb : 0, oy = geschnitten ? form.Versatz().y - halb : 0;
    e.zentrumFehlerPx = std::hypot(form.FloatCPX() + ox - zentrum.x, form.FloatCPY() + oy - zentrum.y);

    std::vector<std::pair<double, double>> polar; // distance and direction per hit
    for (const std::string& item : splitCommaText(e.text))
        if (item.starts_with("NHD:"))
            polar.push_back(zahlenpaar(item.substr(4), "A:"));
    for (int i = 0; i < form.Hits().count(); ++i) {
        const THit& h = form.Hits().items(i);
        e.treffer.push_back({ h.x + 0.5 + ox, h.y + 0.5 + oy });
    }

    // Each true hole takes the nearest unused hit within a pellet radius (26 px).
    std::vector<bool> benutzt(e.treffer.size());
    for (const testgen::HoleTruth& loch : wahr.holes) {
        const FloatPoint p = aufrichten(loch.px, wahr.width, wahr.height, wahr.quarterTurns);
        int best = -1;
        double bestD = 26;
        for (std::size_t i = 0; i < e.treffer.size(); ++i) {
            const double d = std::hypot(e.treffer[i].x - p.x, e.treffer[i].y - p.y);
            if (!benutzt[i] && d < bestD) {
                bestD = d;
                best = int(i);
            }
        }
        if (best < 0)
            continue;
        benutzt[std::size_t(best)] = true;
        ++e.gefunden;
        e.fehlerPx.push_back(bestD);
        if (std::size_t(best) < polar.size()) {
            e.abstandFehlerMm.push_back(std::fabs(polar[std::size_t(best)].first - loch.distanceMm));
            if (loch.distanceMm > 10)
                e.richtungFehler.push_back(winkelDifferenz(polar[std::size_t(best)].second, loch.angleDegrees));
        }
    }
    e.erfunden = int(std::count(benutzt.begin(), benutzt.end(), false));
    return e;
}

Kennzahlen kennzahlen(std::vector<double> werte)
{
    if (werte.empty())
        return {};
    std::sort(werte.begin(), werte.end());
    auto quantil
        = [&](double q) { return werte[std::min(werte.size() - 1, std::size_t(std::ceil(q * werte.size())) - 1)]; };
    return { quantil(0.5), quantil(0.9), werte.back() };
}

} // namespace riq::lp::testkarten
