#include "TScheibe.h"

#include "ScheibenFehler.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace riq {

namespace {

// printf formatting; numbers take the decimal separator of the process locale.
std::string Format(const char* muster, ...)
{
    char text[256];
    va_list args;
    va_start(args, muster);
    std::vsnprintf(text, sizeof text, muster, args);
    va_end(args);
    return text;
}

} // namespace

TScheibe::TScheibe(int typ)
{
    SetTyp(typ);
}

TScheibe::~TScheibe() = default;

void TScheibe::SetzeGeometrie(int typ)
{
    if (typ == 0)
        return;
    auto geometrie = GeometrieFuerTyp(typ);
    if (!geometrie)
        throw EUnbekannterScheibentyp();
    m_Geometrie = *geometrie;
    m_Bild = nullptr;
}

void TScheibe::SetTyp(int typ)
{
    SetzeGeometrie(typ);
    if (typ != m_Typ)
        m_Schuesse.Clear();
    m_Typ = typ;
}

TSchuss& TScheibe::NeuerSchuss(std::string_view kommentar, bool grenzwertig, double winkel, double ring)
{
    return m_Schuesse.Add(std::make_unique<TSchuss>(kommentar, grenzwertig, winkel, ring));
}

double TScheibe::RingwertAusVektor(const TVektor& v, bool fein) const
{
    return riq::RingwertAusVektor(m_Geometrie, v, fein);
}

double TScheibe::WinkelAusVektor(const TVektor& v)
{
    return riq::WinkelAusVektor(v);
}

TVektor TScheibe::VektorAusSchuss(double winkel, double ring) const
{
    return riq::VektorAusSchuss(m_Geometrie.RingBreite, winkel, ring);
}

double TScheibe::Teiler(const TSchuss& schuss) const
{
    return riq::Teiler(schuss.Ring(), m_Geometrie.RingBreite);
}

double TScheibe::TeilerAusVektor(const TVektor& v)
{
    return Laenge(v) * 10;
}

double TScheibe::BesterTeiler() const
{
    double bester = 100000;
    for (const TSchuss& s : m_Schuesse.Schuesse())
        bester = std::min(bester, Teiler(s));
    return bester;
}

std::optional<double> TScheibe::KleinsteGuete() const
{
    std::optional<double> kleinste;
    for (const TSchuss& s : m_Schuesse.Schuesse())
        if (const auto& n = s.Nachmessung(); n && !n->Geprueft)
            kleinste = std::min(kleinste.value_or(n->Guete), n->Guete);
    return kleinste;
}

double TScheibe::Summe(int ringAuswertung) const
{
    double summe = 0;
    for (const TSchuss& s : m_Schuesse.Schuesse()) {
        if (ringAuswertung == 0)
            summe += ZehntelRing(s.Ring());
        else if (ringAuswertung == 1)
            summe += GanzerRing(s.Ring());
    }
    return summe;
}

double TScheibe::SummeRing(int n, int ringAuswertung) const
{
    double summe = 0;
    for (const TSchuss& s : m_Schuesse.Schuesse()) {
        if (GanzerRing(s.Ring()) != n)
            continue;
        if (ringAuswertung == 0)
            summe += ZehntelRing(s.Ring());
        else if (ringAuswertung == 1)
            summe += GanzerRing(s.Ring());
    }
    return summe;
}

int TScheibe::AnzahlRing(int n) const
{
    int anzahl = 0;
    for (const TSchuss& s : m_Schuesse.Schuesse())
        if (GanzerRing(s.Ring()) == n)
            ++anzahl;
    return anzahl;
}

double TScheibe::Durchschnitt() const
{
    if (m_Schuesse.Leer())
        return 0;
    // Shots of value 0 or below add nothing but still count in the divisor.
    double summe = 0;
    for (const TSchuss& s : m_Schuesse.Schuesse())
        if (s.Ring() > 0)
            summe += s.Ring();
    return AufZehntel(summe / m_Schuesse.Count());
}

std::string TScheibe::TrefferText(int ringAuswertung) const
{
    std::string text;
    for (const TSchuss& s : m_Schuesse.Schuesse())
        text += " " + s.RingText(ringAuswertung);
    return text;
}

std::optional<TVektor> TScheibe::Mittelpunkt() const
{
    double x = 0;
    double y = 0;
    int n = 0;
    for (const TSchuss& s : m_Schuesse.Schuesse()) {
        if (s.Ring() <= 0)
            continue;
        const TVektor v = VektorAusSchuss(s.Winkel(), s.Ring());
        x += v.X;
        y += v.Y;
        ++n;
    }
    if (n == 0)
        return std::nullopt;
    return TVektor { Runden(x / n), Runden(y / n) };
}

std::string TScheibe::Trefferlage() const
{
    const auto m = Mittelpunkt();
    if (!m)
        return {};
    return Format("%.2f mm %s, %.2f mm %s", std::fabs(m->X) * 25.4 / Aufloesung(), m->X > 0 ? "rechts" : "links",
        std::fabs(m->Y) * 25.4 / Aufloesung(), m->Y < 0 ? "hoch" : "tief");
}

void TScheibe::Zusammenfassung(std::vector<std::string>& zeilen, int ringAuswertung) const
{
    zeilen.clear();
    zeilen.push_back("Schüsse:" + std::to_string(m_Schuesse.Count()));
    zeilen.push_back("Treffer:" + TrefferText(ringAuswertung));
    zeilen.push_back("Trefferlage:" + Trefferlage());
    zeilen.push_back("Summe:  " + Format(ringAuswertung == 1 ? "%.0f" : "%.1f", Summe(ringAuswertung)));
    // Always with its decimal, like the other numbers of the card ("8,0", never "8").
    zeilen.push_back("Durchschnitt:" + Format("%.1f", Durchschnitt()));
    zeilen.push_back("Bemerkung:" + m_Bemerkung);
}

TSchuss* TScheibe::NaechsterSchuss(const TVektor& v, double maxAbstand) const
{
    TSchuss* naechster = nullptr;
    double kleinster = std::min(1000.0, maxAbstand);
    for (TSchuss& s : m_Schuesse.Schuesse()) {
        const double abstand = Abstand(VektorAusSchuss(s.Winkel(), s.Ring()), v);
        if (abstand < kleinster) {
            kleinster = abstand;
            naechster = &s;
        }
    }
    return naechster;
}

TVektor TScheibe::BildpunktZuVektor(TPoint punkt) const
{
    const double massstab = m_Massstab <= 0.01 ? 1.0 : m_Massstab;
    return TVektor { Runden((punkt.x - m_Versatz) / massstab - m_Zentrum.X),
        Runden((punkt.y - m_Versatz) / massstab - m_Zentrum.Y) };
}

void TScheibe::Zuruecksetzen()
{
    m_Schuesse.Clear();
    m_OID = 0;
    m_Bemerkung.clear();
    m_SOID = 0;
    m_Merker = 0;
    m_SerienID = NullGUID;
}

void TScheibe::UebernehmeVon(const TScheibe& andere, bool mitSchuessen)
{
    for (const auto& o : andere.m_Beobachter.Observers())
        Attach(o);
    m_AusArchiv = andere.m_AusArchiv;
    SetTyp(andere.m_Typ);
    m_Massstab = andere.m_Massstab;
    m_Aufloesung = andere.m_Aufloesung;
    m_SOID = andere.m_SOID;
    m_SerienID = andere.m_SerienID;
    m_SchussProScheibe = andere.m_SchussProScheibe;
    if (mitSchuessen)
        m_Schuesse.CopyFrom(andere.m_Schuesse);
}

void TScheibe::Attach(const std::shared_ptr<IObserver>& observer)
{
    m_Beobachter.Attach(observer);
}

void TScheibe::Detach(const IObserver* observer)
{
    m_Beobachter.Detach(observer);
}

int TScheibe::ObserverCount() const
{
    return m_Beobachter.ObserverCount();
}

std::shared_ptr<IObserver> TScheibe::GetObserver(int i) const
{
    return m_Beobachter.GetObserver(i);
}

void TScheibe::Notify(ISubject& subject)
{
    m_Beobachter.Notify(subject);
}

void TScheibe::Notify()
{
    m_Beobachter.Notify(*this);
}

} // namespace riq
