/*
 * Paints the card report onto a paged device in millimetres through TBerichtMaler, whose per-page
 * callback Seitenrahmen draws the version line, a rule and the page number. Drucken first picks
 * the shooter, then paints the title block, then either the ring table of the first card or the
 * rows of the list layout that Zeilenplan plans. Each list row is run twice through the same code,
 * once measuring and once painting, so the page-break test and the painted row agree on height.
 * Every painting helper returns a height or a new y, and the caller advances its cursor by it.
 */
#include "TDruckForm.h"

#include "BerichtMaler.h"
#include "Berichtstexte.h"
#include "TScheibenListe.h"
#include "TSchuetze.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <stdexcept>

namespace riq {

namespace {

// A4 portrait, in millimetres.
constexpr double Links = 15;
constexpr double Breite = 180;
constexpr double Oben = 18; // below the page header
// Above the page footer, which keeps 12 mm from the paper edge: the unprintable bottom margin
// of many ink-jet printers.
constexpr double Unten = 276;
constexpr double GrossesBild = 60;
constexpr double KleinesBild = 30;
constexpr double Halbe = Breite / 2;
constexpr double Zeilenabstand = 3;

// Background of the result row that follows each completed series in the list layout.
const QColor Seriengrau(0xD0, 0xD0, 0xD0);

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Page frame called by TBerichtMaler for each page: version line at 8 mm, a rule at 14 mm (so
// content starts at Oben = 18) and the centred page number at 280 mm, below Unten.
void Seitenrahmen(TBerichtMaler& maler, int seite, const QString& versionszeile)
{
    maler.Text(
        Links, 8, Breite, 5, versionszeile, TBerichtMaler::Schrift(9, false, true), Qt::AlignLeft | Qt::AlignVCenter);
    maler.Linie(Links, 14, Links + Breite, 14);
    maler.Text(Links, 280, Breite, 5, "Seite " + QString::number(seite), TBerichtMaler::Schrift(9),
        Qt::AlignHCenter | Qt::AlignVCenter);
}

// Lines of text one below the other in a column; measures only when told.
class Spalte {
public:
    // y is both the running cursor and the start, so Hoehe() is the height the lines took up so
    // far.
    Spalte(TBerichtMaler& maler, double x, double y, double breite, bool nurMessen)
        : m_Maler(maler)
        , m_X(x)
        , m_Y(y)
        , m_Start(y)
        , m_Breite(breite)
        , m_NurMessen(nurMessen)
    {
    }
    void Zeile(const QString& text, const QFont& schrift)
    {
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        // The height is measured in both modes, so a measuring column and a painting column with
        // the same lines end at the same y.
        const double h = m_Maler.TextHoehe(text, schrift, m_Breite, flags);
        if (!m_NurMessen)
            m_Maler.Text(m_X, m_Y, m_Breite, h, text, schrift, flags);
        m_Y += h;
    }
    void Abstand(double mm) { m_Y += mm; }
    double Hoehe() const { return m_Y - m_Start; }

private:
    TBerichtMaler& m_Maler;
    double m_X, m_Y, m_Start, m_Breite;
    bool m_NurMessen;
};

// The hits of a large statistics set would push the title block over the page: beyond
// HoechsteTrefferHoehe they end with an ellipsis (the cards' rows still show every hit).
constexpr double HoechsteTrefferHoehe = 60;

// The whole text is returned when it fits in HoechsteTrefferHoehe at the given width; otherwise it
// is cut short with a trailing " …".
QString Gekuerzt(const TBerichtMaler& maler, const QString& text, const QFont& schrift, double breite)
{
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    if (maler.TextHoehe(text, schrift, breite, flags) <= HoechsteTrefferHoehe)
        return text;
    // The longest run of whole hits that fits with the ellipsis.
    qsizetype passt = 0, zuViel = text.size();
    // Binary search on the text length: passt always holds a length assumed to fit with the
    // ellipsis, zuViel a length known not to fit, and the loop stops when they are adjacent.
    while (zuViel - passt > 1) {
        const qsizetype mitte = (passt + zuViel) / 2;
        if (maler.TextHoehe(text.left(mitte) + " …", schrift, breite, flags) <= HoechsteTrefferHoehe)
            passt = mitte;
        else
            zuViel = mitte;
    }
    // The cut is moved back to the last blank at or before passt so no hit is split. Without a
    // blank past the first character, the plain passt length is kept.
    const qsizetype ende = text.lastIndexOf(' ', passt);
    return text.left(ende > 0 ? ende : passt) + " …";
}

} // namespace

// Trace for 5 cards at 2 per series: rows (0,1) with series 1, (2,3) with series 2, then (4,-1)
// with no series row. For 6 cards at 3 per series: (0,1), then (2,-1) with series 1, (3,4), then
// (5,-1) with series 2.
std::vector<TDruckForm::TZeile> TDruckForm::Zeilenplan(int anzahl, int scheibenProSerie)
{
    std::vector<TZeile> zeilen;
    const int k = scheibenProSerie;
    int index = 0;
    while (index < anzahl) {
        TZeile zeile;
        zeile.Links = index;
        // The last card of a series keeps its row to itself.
        const bool serienende = k > 0 && (index + 1) % k == 0;
        if (!serienende && index + 1 < anzahl)
            zeile.Rechts = index + 1;
        index += zeile.Rechts >= 0 ? 2 : 1;
        // A series is complete when index has just reached a multiple of k. For k > 1, (index+1)/k
        // equals index/k because index is a multiple of k. For k = 1 that formula would give
        // index+1, hence the separate branch.
        if (k > 0 && index % k == 0) {
            zeile.Serie = k == 1 ? index : (index + 1) / k;
            zeile.NeueSeite = k >= 10 && zeile.Serie < 4;
        }
        zeilen.push_back(zeile);
    }
    return zeilen;
}

TDruckForm::TDruckForm() = default;
TDruckForm::~TDruckForm() = default;

// The report takes ownership and points Liste at the owned list, so callers keep using Liste
// either way.
void TDruckForm::SetEigeneListe(std::unique_ptr<TScheibenListe> liste)
{
    m_EigeneListe = std::move(liste);
    Liste = m_EigeneListe.get();
}

TSchuetze* TDruckForm::SchuetzeWaehlen()
{
    if (Schuetze)
        return Schuetze;
    // The common shooter key is -1 without a list. Only a positive key triggers loading the
    // current shooter.
    const int soid = Liste ? Liste->GemeinsameSOID() : -1;
    if (soid > 0 && AktuellerSchuetze && SchuetzeLaden) {
        try {
            // The bool result is ignored. On false, or on an exception, AktuellerSchuetze is
            // returned unchanged.
            SchuetzeLaden(soid, *AktuellerSchuetze);
        } catch (const std::exception&) {
            // A register that cannot be read leaves the current shooter as he was.
        }
    }
    return AktuellerSchuetze;
}

int TDruckForm::Drucken(QPagedPaintDevice& geraet)
{
    QPainter painter;
    if (!painter.begin(&geraet))
        throw std::runtime_error("Ausdruck nicht möglich: das Ausgabeziel lässt sich nicht beschreiben");
    // The version line is captured by value, so the page callback does not read the report's field
    // while painting.
    const QString version = Versionszeile;
    TBerichtMaler maler(painter, geraet, [version](TBerichtMaler& m, int seite) { Seitenrahmen(m, seite, version); });

    TSchuetze* schuetze = SchuetzeWaehlen();
    double y = Titelblock(maler, Oben, schuetze);
    const int anzahl = Liste ? Liste->Count() : 0;

    if (Layout == TLayout::Einzelscheibe) {
        if (anzahl > 0)
            Ringtabelle(maler, y);
    } else {
        // Set by a series row marked NeueSeite, so the next card row starts on a fresh page even
        // if it would still fit.
        bool umbruch = false;
        for (const TZeile& zeile : Zeilenplan(anzahl, ScheibenProSerie)) {
            // Measuring pass: nothing is drawn, only the row's height is used for the page-break
            // test.
            const double hoehe = Kartenzeile(maler, y, zeile, true);
            if (umbruch || y + hoehe > Unten) {
                maler.NeueSeite();
                y = Oben;
            }
            umbruch = false;
            y += Kartenzeile(maler, y, zeile, false);
            if (zeile.Serie > 0) {
                const QString text = "Ergebnis Serie (" + QString::number(zeile.Serie) + "):" + Serientext(zeile.Serie);
                const QFont schrift = TBerichtMaler::Schrift(9, true);
                const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
                // The 2 mm added to the text height is padding inside the grey band. The band
                // moves to a new page by itself when it does not fit under the last card row.
                const double h = maler.TextHoehe(text, schrift, Breite - 4, flags) + 2;
                if (y + h > Unten) {
                    maler.NeueSeite();
                    y = Oben;
                }
                maler.Flaeche(Links, y, Breite, h, Seriengrau);
                maler.Text(Links + 2, y, Breite - 4, h, text, schrift, flags);
                y += h + Zeilenabstand;
                umbruch = zeile.NeueSeite;
            }
        }
    }
    painter.end();
    // The painter is ended before the page count is read from the maler.
    return maler.Seite();
}

double TDruckForm::Titelblock(TBerichtMaler& maler, double y, TSchuetze* schuetze)
{
    const QFont ueberschrift = TBerichtMaler::Schrift(10, true, false, true);
    const QFont gross = TBerichtMaler::Schrift(11);
    const QFont normal = TBerichtMaler::Schrift(9);

    Spalte verein(maler, Links, y, Breite, false);
    verein.Zeile("Verein", ueberschrift);
    verein.Zeile(schuetze ? Q(schuetze->Verein()) : QString(), gross);
    // The card picture and the result column start 3 mm below the club lines.
    y += verein.Hoehe() + 3;

    if (Liste)
        maler.Scheibe(Links, y, GrossesBild, Liste->Gesamt(), Mittelpunkt);

    const double x = Links + GrossesBild + 8;
    Spalte text(maler, x, y, Links + Breite - x, false);
    text.Zeile("Ergebnis", ueberschrift);
    const TScheibe* gesamt = Liste ? &Liste->Gesamt() : nullptr;
    // Without a list the total shows as 0 in the chosen ring mode, and the hit and position lines
    // are left out.
    text.Zeile("Gesamt:" + RingFormat(gesamt ? gesamt->Summe(Ringauswertung) : 0, Ringauswertung),
        TBerichtMaler::Schrift(11, true));
    if (gesamt) {
        text.Zeile(Gekuerzt(maler, Q(gesamt->TrefferText(Ringauswertung)), normal, Links + Breite - x), normal);
        text.Zeile("Trefferlage ." + Q(gesamt->Trefferlage()), normal);
    }
    text.Abstand(4);
    text.Zeile("Schütze", ueberschrift);
    if (schuetze) {
        text.Zeile(Q(schuetze->Vorname() + " " + schuetze->Name()).trimmed(), gross);
        text.Zeile(Q(schuetze->Bem1()), normal);
        text.Zeile(Q(schuetze->Bem2()), normal);
    }
    // The next content starts 6 mm below whichever is taller, the 60 mm picture or the text
    // column.
    return y + std::max(GrossesBild, text.Hoehe()) + 6;
}

// Reached only with at least one card, so Liste is set. Only the first card is tabulated: one line
// per ring from 0 to 10, then a Summe line with the shot count and the total.
double TDruckForm::Ringtabelle(TBerichtMaler& maler, double y)
{
    TScheibe* scheibe = Liste->Items(0);
    if (!scheibe)
        return y;
    const QFont kopf = TBerichtMaler::Schrift(10, true);
    const QFont normal = TBerichtMaler::Schrift(10);
    const double zeile = 5.5;
    // Three right-aligned columns at 0, 25 and 55 mm from the margin, with widths 20, 25 and 30
    // mm. The rules span to the end of the third column at 85 mm.
    const double spalten[] = { Links, Links + 25, Links + 55 };
    const double breiten[] = { 20, 25, 30 };
    const int rechts = Qt::AlignRight | Qt::AlignVCenter;
    auto zeileZeichnen = [&](const QString& a, const QString& b, const QString& c, const QFont& schrift) {
        maler.Text(spalten[0], y, breiten[0], zeile, a, schrift, rechts);
        maler.Text(spalten[1], y, breiten[1], zeile, b, schrift, rechts);
        maler.Text(spalten[2], y, breiten[2], zeile, c, schrift, rechts);
        y += zeile;
    };
    zeileZeichnen("Ring", "Treffer", "Wert", kopf);
    maler.Linie(Links, y, spalten[2] + breiten[2], y);
    for (int ring = 0; ring <= 10; ++ring)
        zeileZeichnen(Formatiert("%3d", ring), Formatiert("%3d", scheibe->AnzahlRing(ring)),
            RingFormat(scheibe->SummeRing(ring, Ringauswertung), Ringauswertung), normal);
    maler.Linie(Links, y, spalten[2] + breiten[2], y);
    zeileZeichnen("Summe", Formatiert("%3d", scheibe->Schuesse().Count()),
        RingFormat(scheibe->Summe(Ringauswertung), Ringauswertung), kopf);
    return y;
}

double TDruckForm::Kartenzeile(TBerichtMaler& maler, double y, const TZeile& zeile, bool nurMessen)
{
    const double links = Kartenhaelfte(maler, Links, y, zeile.Links, nurMessen);
    // A blank right half counts as height 0, so the row is as tall as its left card.
    const double rechts = zeile.Rechts >= 0 ? Kartenhaelfte(maler, Links + Halbe, y, zeile.Rechts, nurMessen) : 0;
    return std::max(links, rechts) + Zeilenabstand;
}

double TDruckForm::Kartenhaelfte(TBerichtMaler& maler, double x, double y, int index, bool nurMessen)
{
    // Called only when the plan holds at least one card, so Liste is set. A missing card adds no
    // height.
    TScheibe* scheibe = Liste->Items(index);
    if (!scheibe)
        return 0;
    if (!nurMessen)
        maler.Scheibe(x, y, KleinesBild, *scheibe, false);
    const double textX = x + KleinesBild + 3;
    // The text column runs from 3 mm right of the 30 mm picture to 2 mm short of the half-page
    // boundary.
    Spalte text(maler, textX, y, x + Halbe - 2 - textX, nurMessen);
    const QFont normal = TBerichtMaler::Schrift(9);
    text.Zeile(Ueberschrift(index), TBerichtMaler::Schrift(9, true));
    text.Zeile("Ringe:" + Q(scheibe->TrefferText(Ringauswertung)), normal);
    text.Zeile(Q(scheibe->Trefferlage()), TBerichtMaler::Schrift(8));
    text.Zeile("Summe: " + RingFormat(scheibe->Summe(Ringauswertung), Ringauswertung), TBerichtMaler::Schrift(9, true));
    if (!scheibe->Bemerkung().empty())
        text.Zeile(Q(scheibe->Bemerkung()), TBerichtMaler::Schrift(8));
    // A card half is at least as tall as its picture.
    return std::max(KleinesBild, text.Hoehe());
}

QString TDruckForm::Ueberschrift(int index) const
{
    const QString scheibe = "Scheibe " + QString::number(index + 1) + ":";
    const TScheibe* karte = Liste->Items(index);
    // A card of the current shooter gets just "Scheibe n:". Other cards get the name in front.
    if (AktuellerSchuetze && karte->SOID() == AktuellerSchuetze->OID())
        return scheibe;
    std::string name;
    // When all cards share one key, the name comes from the current shooter, surname first.
    // Otherwise the SchuetzenName callback looks it up per card.
    if (Liste->GemeinsameSOID() > 0 && AktuellerSchuetze)
        name = AktuellerSchuetze->Name() + " " + AktuellerSchuetze->Vorname();
    else if (SchuetzenName)
        name = SchuetzenName(karte->SOID());
    const QString text = Q(name).trimmed();
    // An empty name or the "?" placeholder for an unknown shooter leaves only "Scheibe n:".
    return text.isEmpty() || text == "?" ? scheibe : text + " " + scheibe;
}

QString TDruckForm::Serientext(int s) const
{
    if (Serienscheibe) {
        const TScheibe* serie = Serienscheibe(s);
        // A missing series shows a single blank after the caption.
        return serie ? Q(serie->TrefferText(Ringauswertung)) : QString(" ");
    }
    // The list's own cards of that series, in order: their hits as the combined card holds them.
    QString text;
    // k is at least 1, so with ScheibenProSerie 0 series s covers just card s-1. Indexes beyond
    // the list yield no card and add nothing.
    const int k = std::max(1, ScheibenProSerie);
    for (int i = (s - 1) * k; i < s * k; ++i)
        if (const TScheibe* karte = Liste->Items(i))
            text += Q(karte->TrefferText(Ringauswertung));
    return text;
}

} // namespace riq
