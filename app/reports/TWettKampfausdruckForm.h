#pragma once

#include <QString>

class QPagedPaintDevice;

namespace riq {

class TLigawettkampf;

// The league match sheet "Ligawettkampf" on A4 landscape, for the notice board: both teams
// side by side, team 2 mirrored, each shooter with his series and total, the pair points
// between them ("S" for a pair in the shoot-off), the team points and the three shoot-off
// rows as the competition page shows them. With 30 shots the fourth series column is left
// out and the name columns take its room.
class TWettKampfausdruckForm {
public:
    explicit TWettKampfausdruckForm(TLigawettkampf& wettkampf);

    // 0 tenths, 1 whole rings.
    int Ringauswertung = 0;
    // Shots per card of the target settings: the regular cards end at SchuesseProSchuetze
    // divided by it, the shoot-off begins there.
    int SchussProScheibe = 1;
    QString Versionszeile;
    // The date printed beside the title.
    QString Druckdatum;

    // Paints the sheet (one page); refreshes the teams' points from the interim standing
    // first. Throws std::runtime_error "Ausdruck nicht möglich: ..." when the device cannot
    // be painted on.
    int Drucken(QPagedPaintDevice& geraet);

    // What the sheet shows of one position (1..7), worked out apart from the painting.
    struct TPaarZeile {
        QString Name[2]; // " " + first name + " " + surname; empty when the line-up ends before
        QString Serien[2][4];
        QString Summe[2];
        QString Punkte[2]; // "  1", "  0", with "S" for a shoot-off; empty without results
    };
    TPaarZeile Paarzeile(int position) const;
    // One shoot-off row (0..2): per team the position, " " + name, four result places and
    // the shoot-off total; all empty for a free row.
    struct TStechenZeile {
        QString Position[2];
        QString Name[2];
        QString Ergebnisse[2][4];
        QString Summe[2];
    };
    TStechenZeile Stechenzeile(int zeile) const;

private:
    int Serienzahl() const;

    TLigawettkampf& m_Wettkampf;
};

} // namespace riq
