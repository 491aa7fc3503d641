#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPagedPaintDevice;

namespace riq {

class TBerichtMaler;
class TScheibe;
class TScheibenListe;
class TSchuetze;

// The card report "Ausdruck" on A4 portrait: the page header with the version line, the page
// number below, the title block (club, the combined card fitted into the big picture with its
// result and the shooter) and then either the rows of the list layout, two cards to a row with
// a grey result row after every series, or the ring table of the single-card layout. The
// caller fills the fields and calls Drucken once per device (the preview repaints as often as
// it likes).
class TDruckForm {
public:
    enum class TLayout { Liste, Einzelscheibe };

    // One row of the list layout: the cards left and right (-1: blank), and after it the
    // series row of series `Serie` (0: none) and whether a new page follows that.
    struct TZeile {
        int Links = 0;
        int Rechts = -1;
        int Serie = 0;
        bool NeueSeite = false;
    };

    // The rows for anzahl cards at scheibenProSerie cards per series: a row never mixes two
    // series, the last card of a series stands alone when its row would take the next
    // series' first card, and a series row follows every completed series. A new page
    // follows the series rows of series 1 to 3 when a series has 10 cards or more (so a pass
    // of one-shot cards prints a series to a page). No series rows for less than one card
    // per series.
    static std::vector<TZeile> Zeilenplan(int anzahl, int scheibenProSerie);

    TDruckForm();
    ~TDruckForm();
    TDruckForm(const TDruckForm&) = delete;
    TDruckForm& operator=(const TDruckForm&) = delete;

    TLayout Layout = TLayout::Liste;
    // The cards; the report does not own the list unless given with SetEigeneListe.
    TScheibenListe* Liste = nullptr;
    void SetEigeneListe(std::unique_ptr<TScheibenListe> liste);
    // The shooter the caller names (null: chosen from the cards, see Drucken).
    TSchuetze* Schuetze = nullptr;
    // The program's current shooter; may be null (then no shooter is named).
    TSchuetze* AktuellerSchuetze = nullptr;
    // Loads the register's shooter with the key into the shooter (the current shooter);
    // false when there is none. Unset: the register is not at hand.
    std::function<bool(std::int32_t soid, TSchuetze& schuetze)> SchuetzeLaden;
    // Surname and first name of the shooter with the key ("?" for none).
    std::function<std::string(std::int32_t soid)> SchuetzenName;
    // The combined card of series s (from 1) whose hits the series row shows; null when
    // there is no such series (the row then shows nothing after its caption). Unset: the
    // list's own cards of that series (cards (s-1) x ScheibenProSerie onwards).
    std::function<const TScheibe*(int s)> Serienscheibe;
    int ScheibenProSerie = 10;
    // Whether the combined card shows the mean-point marker.
    bool Mittelpunkt = false;
    // 0 tenths, 1 whole rings.
    int Ringauswertung = 0;
    QString Versionszeile;

    // Paints the report on the device, page after page; returns the number of pages. The
    // shooter of the title block is the one given; otherwise, when the cards do not all
    // share one shooter key, the current shooter; otherwise the current shooter is first
    // loaded with that key (so printing one shooter's archived cards makes him the current
    // shooter). Throws std::runtime_error "Ausdruck nicht möglich: ..." when the device cannot
    // be painted on; nothing of the cards changes.
    int Drucken(QPagedPaintDevice& geraet);

private:
    TSchuetze* SchuetzeWaehlen();
    double Titelblock(TBerichtMaler& maler, double y, TSchuetze* schuetze);
    double Ringtabelle(TBerichtMaler& maler, double y);
    double Kartenzeile(TBerichtMaler& maler, double y, const TZeile& zeile, bool nurMessen);
    double Kartenhaelfte(TBerichtMaler& maler, double x, double y, int index, bool nurMessen);
    QString Ueberschrift(int index) const;
    QString Serientext(int s) const;

    std::unique_ptr<TScheibenListe> m_EigeneListe;
};

} // namespace riq
