/*
 * Runs a pass made of series of ten shots. SetzeSchussProDurchgang rebuilds the series, and
 * Aufnehmen copies an evaluated card into the first incomplete series. After each change,
 * GesamtAusSerien rebuilds the pass's combined card from the series' combined shots, and only then
 * are observers notified. The clear handler, shots per card, target type and observers are pushed
 * into each series when it is created or when they change. Type and duplicate checks run before
 * anything is modified, so a refused card leaves every series untouched.
 */
#include "TDurchgang.h"

#include "AppLog.h"
#include "AuswertungsDaten.h"
#include "ENoMixScheibe.h"
#include "EScheibeInSerie.h"
#include "Ringwerte.h"
#include "ScheibenCodes.h"
#include "ScheibenFehler.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace riq {

TDurchgang::TDurchgang()
{
    Gesamt().SetArt(TDurchschnittsScheibe::Durchgang);
    // 30 shots make three series.
    SetzeSchussProDurchgang(30);
}

TDurchgang::~TDurchgang() = default;

void TDurchgang::SetzeSchussProDurchgang(int n)
{
    // Checked before the old series are discarded, so a negative count changes nothing.
    if (n < 0)
        throw std::invalid_argument("Ungültige Schusszahl für den Durchgang: " + std::to_string(n));
    for (const auto& serie : m_Serien)
        serie->Clear();
    m_Serien.clear();
    m_SchussProDurchgang = n;

    const auto beobachter = Observers();
    // Integer division: 30 gives three series, 40 four, 35 still three, and anything below 10
    // none.
    for (int i = 0; i < n / 10; ++i) {
        auto serie = std::make_unique<TSerie>(i + 1);
        // Before the handler: the new shot count empties the (empty) series, and the window
        // is not to hear of that.
        serie->SetzeSchussProScheibe(m_SchussProScheibe);
        serie->SetClearHandler(ClearHandler());
        // The new series takes the pass's type, so a later SetzeTyp with the same type leaves it
        // alone.
        serie->Gesamt().SetTyp(m_Scheibentyp);
        // Observers of the pass are copied in, so windows watching the pass also hear from each
        // new series.
        for (const auto& o : beobachter)
            serie->Attach(o);
        m_Serien.push_back(std::move(serie));
    }
    Gesamt().Zuruecksetzen();
    Notify();
}

void TDurchgang::SetzeSchussProScheibe(int n)
{
    m_SchussProScheibe = n;
    for (const auto& serie : m_Serien) {
        serie->SetzeSchussProScheibe(n);
        // Each series always spans ten shots; with 5 shots per card, that is 10 / 5 = 2 cards per
        // series.
        serie->SetSchussProSerie(10);
    }
    GesamtAusSerien();
    Notify();
}

void TDurchgang::SetzeTyp(std::uint8_t typ)
{
    // Checked first: a type without geometry would fail half way through the series.
    if (typ != 0 && !GeometrieFuerTyp(typ))
        throw EUnbekannterScheibentyp();
    m_Scheibentyp = typ;
    bool geleert = false;
    // Only a series of a different type is emptied; one already of type typ keeps its cards.
    for (const auto& serie : m_Serien) {
        if (serie->Gesamt().Typ() != typ) {
            serie->Clear();
            serie->Gesamt().SetTyp(typ);
            geleert = true;
        }
    }
    // Without a change, nothing is rebuilt or notified.
    if (geleert) {
        GesamtAusSerien();
        Notify();
    }
}

void TDurchgang::TypFuerKarte(std::uint8_t typ)
{
    for (const auto& serie : m_Serien) {
        const TSerienScheibe* karte = serie->Scheibe(0);
        // Only each series' first card is compared, since a series refuses mixed types; type 0 on
        // either side never conflicts.
        if (karte && karte->Typ() != 0 && typ != 0 && karte->Typ() != typ)
            throw std::runtime_error("Die Scheibe (" + ScheibentypText(typ) + ") passt nicht in den Durchgang ("
                + ScheibentypText(karte->Typ()) + ") und wurde nicht aufgenommen.\nNur Scheiben eines Typs möglich !");
    }
    SetzeTyp(typ);
}

TSerienScheibe& TDurchgang::Aufnehmen(TScheibe& scheibe)
{
    if (Vollendet())
        throw applog::ELoggedException("Durchgang bereits beendet");
    // A series only sees its own cards; a card whose copy went into an earlier, now complete
    // series would otherwise be counted twice.
    if (FindeGleiche(scheibe))
        throw EScheibeInSerie();
    // The same type rule as TypFuerKarte, raised as ENoMixScheibe.
    for (const auto& serie : m_Serien) {
        const TSerienScheibe* karte = serie->Scheibe(0);
        if (karte && karte->Typ() != 0 && scheibe.Typ() != 0 && karte->Typ() != scheibe.Typ())
            throw ENoMixScheibe();
    }

    // Dereferenced unchecked: Vollendet was false above, so some series is incomplete and find_if
    // finds it.
    TSerie& serie = **std::ranges::find_if(m_Serien, [](const auto& s) { return !s->Vollendet(); });
    auto kopie = std::make_unique<TSerienScheibe>(scheibe.Typ());
    kopie->UebernehmeVon(scheibe, true);
    // The copy is the same card: one archived already stays archived in the pass.
    kopie->setOID(scheibe.OID());
    kopie->SetBemerkung(scheibe.Bemerkung());
    kopie->SetDatum(scheibe.Datum());
    TSerienScheibe& neu = serie.Add(std::move(kopie));
    // TSerie::Add gave the copy a fresh SerienID; writing it back into the card lets FindeGleiche
    // recognise the card later.
    scheibe.SetSerienID(neu.SerienID());

    // The combined card is reset, takes the new copy's settings, and then receives every series'
    // shots again.
    Gesamt().Zuruecksetzen();
    GesamtEinstellenNach(Gesamt(), neu);
    GesamtAusSerien();
    Notify();
    return neu;
}

void TDurchgang::Aktualisieren(const TScheibe& scheibe)
{
    for (const auto& serie : m_Serien)
        serie->Aktualisieren(scheibe);
    GesamtAusSerien();
    Notify();
}

void TDurchgang::Zuruecksetzen()
{
    for (const auto& serie : m_Serien)
        serie->Clear();
    Clear();
    Notify();
}

bool TDurchgang::Vollendet() const
{
    // all_of is true on an empty range, so a pass without series counts as complete and Aufnehmen
    // refuses every card.
    return std::ranges::all_of(m_Serien, [](const auto& serie) { return serie->Vollendet(); });
}

int TDurchgang::ScheibenSoll() const
{
    int soll = 0;
    for (const auto& serie : m_Serien)
        soll += serie->ScheibenProSerie();
    return soll;
}

int TDurchgang::ScheibenIst() const
{
    int ist = 0;
    for (const auto& serie : m_Serien)
        ist += serie->Count();
    return ist;
}

int TDurchgang::ScheibenProSerie() const
{
    if (m_Serien.empty())
        return 0;
    // For example, 30 / 3 / 5 = 2; max guards against a zero shots-per-card count, and the empty
    // check above prevents division by zero series.
    return m_SchussProDurchgang / AnzahlSerien() / std::max(1, m_SchussProScheibe);
}

TSerie* TDurchgang::Serien(int i) const
{
    if (i < 0 || i >= AnzahlSerien())
        return nullptr;
    return m_Serien[static_cast<size_t>(i)].get();
}

TDurchgang::TFundstelle TDurchgang::Suche(const TScheibe& scheibe) const
{
    for (int i = 0; i < AnzahlSerien(); ++i)
        if (const int j = m_Serien[static_cast<size_t>(i)]->IndexOf(scheibe); j >= 0)
            return { i, j };
    return {};
}

TSerienScheibe* TDurchgang::FindeGleiche(const TScheibe& scheibe) const
{
    for (const auto& serie : m_Serien)
        if (TSerienScheibe* kopie = serie->FindeGleiche(scheibe))
            return kopie;
    return nullptr;
}

TSerienScheibe* TDurchgang::Ziel(int i, int j) const
{
    const TSerie* serie = Serien(i);
    return serie ? serie->Scheibe(j) : nullptr;
}

void TDurchgang::Gesamtscheiben()
{
    for (const auto& serie : m_Serien)
        serie->Gesamtscheibe();
    Gesamt().Zuruecksetzen();
    // Without any card, the combined card keeps its reset settings.
    if (const TSerienScheibe* erste = Ziel(0, 0))
        GesamtEinstellenNach(Gesamt(), *erste);
    Gesamt().SetAutoZoom(false);
    for (const auto& serie : m_Serien)
        serie->Gesamt().SetAutoZoom(false);
    GesamtAusSerien();
}

double TDurchgang::Gesamtsumme(int ringAuswertung) const
{
    double summe = 0;
    for (const auto& serie : m_Serien)
        summe += serie->Gesamt().Summe(ringAuswertung);
    return summe;
}

std::string TDurchgang::GesamtsummeText(int ringAuswertung) const
{
    char text[64];
    // Whole rings print without decimals; every other mode prints one decimal.
    std::snprintf(text, sizeof text, ringAuswertung == raGanzeRinge ? "%.0f" : "%.1f", Gesamtsumme(ringAuswertung));
    return text;
}

void TDurchgang::Attach(const std::shared_ptr<IObserver>& observer)
{
    // Series created later receive the observer through the Observers() copy in
    // SetzeSchussProDurchgang.
    TSubject::Attach(observer);
    Gesamt().Attach(observer);
    for (const auto& serie : m_Serien)
        serie->Attach(observer);
}

void TDurchgang::Detach(const IObserver* observer)
{
    TSubject::Detach(observer);
    Gesamt().Detach(observer);
    for (const auto& serie : m_Serien)
        serie->Detach(observer);
}

void TDurchgang::GesamtAusSerien()
{
    // Cleared first so repeated rebuilds do not pile up shots; the appended shots are copies,
    // separate from the series' own.
    Gesamt().Schuesse().Clear();
    for (const auto& serie : m_Serien)
        Gesamt().Schuesse().AppendCopiesOf(serie->Gesamt().Schuesse());
}

} // namespace riq
