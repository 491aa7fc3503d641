/*
 * Paints the league match sheet as one landscape page. Spalten computes each team's column
 * positions, team 2 mirrored. Paarzeile and Stechenzeile turn the match data for one pair or one
 * shoot-off row into strings. Drucken first refreshes the interim standing, then paints the title,
 * the team names, the column captions, seven pair rows, the team points and the shoot-off rows,
 * moving one y cursor downward. Nothing in Drucken starts a new page.
 */
#include "TWettKampfausdruckForm.h"

#include "BerichtMaler.h"
#include "Berichtstexte.h"
#include "TLigawettkampf.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace riq {

namespace {

// A4 landscape, in millimetres.
constexpr double Links = 10;
constexpr double Breite = 277;
constexpr double Mitte = 31; // the pair points between the teams
// (277 - 31) / 2 = 123 mm per team. Team 2 starts at 10 + 123 + 31 = 164 mm and ends at 287 mm,
// the right margin.
constexpr double Seite = (Breite - Mitte) / 2;
constexpr double PosBreite = 10;
constexpr double SerieBreite = 13;
constexpr double SummeBreite = 15;
constexpr double Zeilenhoehe = 7.5;

const QColor Grau(0xC0, 0xC0, 0xC0);
const QColor Hellgrau(0xE4, 0xE4, 0xE4);

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The columns of one team from left to right: kind and width. Team 2 is the mirror image.
enum class Art { Pos, Name, Serie, Summe };
struct Spalte {
    Art art;
    int serie; // 0-based, for Art::Serie
    double x;
    double breite;
};

// Name width with 4 series: 123 - 10 - 52 - 15 = 46 mm; with 3 series it grows to 59 mm. For team
// 2 the order is reversed, so Summe sits next to the centre and Pos at the outer edge.
std::vector<Spalte> Spalten(int mannschaft, int serien)
{
    // Dropped series columns give their room to the names.
    const double name = Seite - PosBreite - serien * SerieBreite - SummeBreite;
    std::vector<Spalte> reihe { { Art::Pos, 0, 0, PosBreite }, { Art::Name, 0, 0, name } };
    for (int s = 0; s < serien; ++s)
        reihe.push_back({ Art::Serie, s, 0, SerieBreite });
    reihe.push_back({ Art::Summe, 0, 0, SummeBreite });
    if (mannschaft == 2)
        std::reverse(reihe.begin(), reihe.end());
    double x = mannschaft == 2 ? Links + Seite + Mitte : Links;
    for (Spalte& s : reihe) {
        s.x = x;
        x += s.breite;
    }
    return reihe;
}

int Ausrichtung(Art art)
{
    return (art == Art::Name ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

} // namespace

TWettKampfausdruckForm::TWettKampfausdruckForm(TLigawettkampf& wettkampf)
    : m_Wettkampf(wettkampf)
{
}

int TWettKampfausdruckForm::Serienzahl() const
{
    // 30 shots per shooter give three series columns; any other count gives four.
    return m_Wettkampf.SchuesseProSchuetze() == 30 ? 3 : 4;
}

// position is 1-based; team items are 0-based. A missing shooter leaves that team's strings empty,
// which Drucken uses to skip his cells.
TWettKampfausdruckForm::TPaarZeile TWettKampfausdruckForm::Paarzeile(int position) const
{
    TPaarZeile zeile;
    const TSchuetze* schuetzen[2]
        = { m_Wettkampf.Mannschaft1.Items(position - 1), m_Wettkampf.Mannschaft2.Items(position - 1) };
    for (int t = 0; t < 2; ++t) {
        const TSchuetze* s = schuetzen[t];
        if (!s)
            continue;
        zeile.Name[t] = Q(" " + s->Vorname() + " " + s->Name());
        for (int serie = 0; serie < Serienzahl(); ++serie)
            zeile.Serien[t][serie] = RingFormat(m_Wettkampf.SerienSumme(*s, serie, Ringauswertung), Ringauswertung);
        // The number of regular cards (series × cards per series) is passed to ErgebnisSumme, so
        // the total is taken over the regular cards.
        const int regulaer = Serienzahl() * m_Wettkampf.ScheibenProSerie;
        zeile.Summe[t] = RingFormat(ErgebnisSumme(*s, regulaer, Ringauswertung), Ringauswertung);
    }
    // A pair needs both shooters; the points follow once team 1's shooter has shot.
    if (schuetzen[0] && schuetzen[1] && schuetzen[0]->Ergebnisse().Count() > 0) {
        const double summe1 = schuetzen[0]->Ergebnisse().Summe();
        const double summe2 = schuetzen[1]->Ergebnisse().Summe();
        // Equality is left to GleicheSumme, and an equal result gives both shooters a point.
        // Example: 95.3 against 94.8 gives "  1" and "  0"; 95.3 against 95.3 gives "  1" to both.
        const bool gleich = TLigawettkampf::GleicheSumme(summe1, summe2);
        const QString stechen = m_Wettkampf.ImStechen(position) ? QStringLiteral("S") : QString();
        zeile.Punkte[0] = (gleich || summe1 > summe2 ? "  1" : "  0") + stechen;
        zeile.Punkte[1] = (gleich || summe2 > summe1 ? "  1" : "  0") + stechen;
    }
    return zeile;
}

TWettKampfausdruckForm::TStechenZeile TWettKampfausdruckForm::Stechenzeile(int zeile) const
{
    TStechenZeile z;
    // StechenPaare maps the shoot-off row to a pair position. A position of 0 or less marks a free
    // row and leaves every string empty.
    const int position = m_Wettkampf.StechenPaare()[static_cast<std::size_t>(zeile)];
    if (position <= 0)
        return z;
    // As the competition page's shoot-off grids: the results after the regular cards.
    const int beginn = m_Wettkampf.SchuesseProSchuetze() / std::max(1, SchussProScheibe);
    for (int t = 0; t < 2; ++t) {
        const TSchuetze* s = m_Wettkampf.Mannschaft(t + 1).Items(position - 1);
        if (!s)
            continue;
        z.Position[t] = QString::number(position);
        // Unlike the pair rows, the shoot-off name is surname first.
        z.Name[t] = Q(" " + s->Name() + " " + s->Vorname());
        const auto& ergebnisse = s->Ergebnisse();
        // With 30 shots team 2 has three result places, like its team grid.
        const int plaetze = t == 1 && Serienzahl() == 3 ? 3 : 4;
        for (int j = 0; j < plaetze; ++j) {
            const int i = beginn + j;
            // A result place beyond the shooter's results prints as "0". The values always use one
            // decimal, whatever the ring mode.
            z.Ergebnisse[t][j] = i < ergebnisse.Count() ? Formatiert("%.1f", ergebnisse[i].Wert) : QStringLiteral("0");
        }
        z.Summe[t] = Formatiert("%.1f", StechenSumme(*s, beginn));
    }
    return z;
}

int TWettKampfausdruckForm::Drucken(QPagedPaintDevice& geraet)
{
    QPainter painter;
    if (!painter.begin(&geraet))
        throw std::runtime_error("Ausdruck nicht möglich: das Ausgabeziel lässt sich nicht beschreiben");
    const QString version = Versionszeile;
    // Page callback for this sheet: only the version line and a rule at 12 mm, with no page
    // number. The title block starts at 15 mm, below it.
    TBerichtMaler m(painter, geraet, [version](TBerichtMaler& maler, int) {
        maler.Text(
            Links, 6, Breite, 5, version, TBerichtMaler::Schrift(9, false, true), Qt::AlignLeft | Qt::AlignVCenter);
        maler.Linie(Links, 12, Links + Breite, 12);
    });
    // Must come before the points row below, which prints Mannschaft1.Punkte and
    // Mannschaft2.Punkte as Zwischenstand leaves them.
    m_Wettkampf.Zwischenstand();
    const int serien = Serienzahl();
    const double mitteX = Links + Seite;

    double y = 15;
    m.Text(
        Links, y, Breite / 2, 9, "Liga-Wettkampf", TBerichtMaler::Schrift(16, true), Qt::AlignLeft | Qt::AlignVCenter);
    m.Text(Links + Breite / 2, y, Breite / 2, 9, Druckdatum, TBerichtMaler::Schrift(11),
        Qt::AlignRight | Qt::AlignVCenter);
    y += 12;

    for (int t = 1; t <= 2; ++t) {
        const double x = t == 1 ? Links : mitteX + Mitte;
        const int seite = (t == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        m.Text(x, y, Seite, 6, "Mannschaft " + QString::number(t), TBerichtMaler::Schrift(11, true), seite);
        // The team name is kept to one line in its 8 mm box.
        m.Text(x, y + 6, Seite, 8, Q(m_Wettkampf.Mannschaft(t).Anzeigename()), TBerichtMaler::Schrift(14, true),
            seite | Qt::TextSingleLine);
    }
    y += 17;

    // Column captions.
    const QFont kopf = TBerichtMaler::Schrift(9, true);
    for (int t = 1; t <= 2; ++t) {
        for (const Spalte& s : Spalten(t, serien)) {
            QString text;
            switch (s.art) {
            case Art::Pos:
                text = "Pos";
                break;
            case Art::Name:
                text = t == 1 ? "Name" : "Namen";
                break;
            case Art::Serie:
                text = QString::number(s.serie + 1);
                break;
            case Art::Summe:
                text = "Ges.";
                break;
            }
            // Cells are inset 1 mm on each side. The total column gets a grey background in every
            // grid.
            m.Text(s.x + 1, y, s.breite - 2, Zeilenhoehe, text, kopf, Ausrichtung(s.art), Qt::black,
                s.art == Art::Summe ? Grau : QColor(Qt::transparent));
        }
    }
    m.Text(mitteX, y, Mitte, Zeilenhoehe, "Zwischensumme", kopf, Qt::AlignCenter);
    y += Zeilenhoehe;
    m.Linie(Links, y, Links + Breite, y);

    // The seven pairs.
    for (int p = 1; p <= 7; ++p) {
        const TPaarZeile zeile = Paarzeile(p);
        // Positions 6 and 7 use the third font flag, and their points are printed in grey.
        const bool ersatz = p >= 6;
        const QFont schrift = TBerichtMaler::Schrift(10, false, ersatz);
        // Even positions get a light grey band across the full width, drawn before the cells so
        // the text lies on top.
        if (p % 2 == 0)
            m.Flaeche(Links, y, Breite, Zeilenhoehe, Hellgrau);
        for (int t = 1; t <= 2; ++t) {
            if (zeile.Name[t - 1].isEmpty())
                continue;
            for (const Spalte& s : Spalten(t, serien)) {
                QString text;
                switch (s.art) {
                case Art::Pos:
                    text = QString::number(p);
                    break;
                case Art::Name:
                    text = zeile.Name[t - 1];
                    break;
                case Art::Serie:
                    text = zeile.Serien[t - 1][s.serie];
                    break;
                case Art::Summe:
                    text = zeile.Summe[t - 1];
                    break;
                }
                m.Text(s.x + 1, y, s.breite - 2, Zeilenhoehe, text, schrift, Ausrichtung(s.art) | Qt::TextSingleLine,
                    Qt::black, s.art == Art::Summe ? Grau : QColor(Qt::transparent));
            }
        }
        const QFont punkte = TBerichtMaler::Schrift(11, true, ersatz);
        const QColor farbe = ersatz ? Grau : QColor(Qt::black);
        // The centre strip is split in half: team 1's point in the left half, team 2's in the
        // right.
        m.Text(mitteX, y, Mitte / 2, Zeilenhoehe, zeile.Punkte[0], punkte, Qt::AlignLeft | Qt::AlignVCenter, farbe);
        m.Text(mitteX + Mitte / 2, y, Mitte / 2, Zeilenhoehe, zeile.Punkte[1], punkte, Qt::AlignLeft | Qt::AlignVCenter,
            farbe);
        y += Zeilenhoehe;
    }
    m.Linie(Links, y, Links + Breite, y);

    // The teams' points.
    const QFont fett = TBerichtMaler::Schrift(11, true);
    // The "Punkte" captions sit against the centre strip: team 1's right-aligned, team 2's
    // left-aligned 2 mm inside its side.
    m.Text(Links, y, Seite - 2, Zeilenhoehe, "Punkte", fett, Qt::AlignRight | Qt::AlignVCenter);
    m.Text(mitteX + Mitte + 2, y, Seite - 2, Zeilenhoehe, "Punkte", fett, Qt::AlignLeft | Qt::AlignVCenter);
    m.Text(mitteX, y, Mitte / 2, Zeilenhoehe, Formatiert("%3d", m_Wettkampf.Mannschaft1.Punkte), fett,
        Qt::AlignLeft | Qt::AlignVCenter);
    m.Text(mitteX + Mitte / 2, y, Mitte / 2, Zeilenhoehe, Formatiert("%3d", m_Wettkampf.Mannschaft2.Punkte), fett,
        Qt::AlignLeft | Qt::AlignVCenter);
    y += Zeilenhoehe + 6;

    // The shoot-off.
    m.Text(Links, y, Seite, Zeilenhoehe, "Stechen", fett, Qt::AlignLeft | Qt::AlignVCenter);
    m.Text(mitteX, y, Mitte, Zeilenhoehe, "Zwischensumme", kopf, Qt::AlignCenter);
    y += Zeilenhoehe;
    m.Linie(Links, y, Links + Breite, y);
    const QFont normal = TBerichtMaler::Schrift(10);
    // Every shoot-off row, free or not, advances y and gets a grey rule beneath it, so empty rows
    // still show as lines on the sheet.
    for (int k = 0; k < TLigawettkampf::StechenZeilen; ++k) {
        const TStechenZeile zeile = Stechenzeile(k);
        for (int t = 1; t <= 2; ++t) {
            if (zeile.Position[t - 1].isEmpty())
                continue;
            for (const Spalte& s : Spalten(t, serien)) {
                QString text;
                switch (s.art) {
                case Art::Pos:
                    text = zeile.Position[t - 1];
                    break;
                case Art::Name:
                    text = zeile.Name[t - 1];
                    break;
                case Art::Serie:
                    text = zeile.Ergebnisse[t - 1][s.serie];
                    break;
                case Art::Summe:
                    text = zeile.Summe[t - 1];
                    break;
                }
                m.Text(s.x + 1, y, s.breite - 2, Zeilenhoehe, text, normal, Ausrichtung(s.art) | Qt::TextSingleLine,
                    Qt::black, s.art == Art::Summe ? Grau : QColor(Qt::transparent));
            }
        }
        y += Zeilenhoehe;
        m.Linie(Links, y, Links + Breite, y, Grau);
    }
    painter.end();
    return m.Seite();
}

} // namespace riq
