#pragma once

#include "TStatistikForm.h"

#include <QWidget>

#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabBar;

namespace riq {

class TRueckrufBeobachter;

class TDurchgang;
class TQtFensterDienste;
class TScheibe;
class TTrefferTabelle;

// The page "Serienerfassung": the progress of the pass and one series at a time. A tab per
// series ("Serie 2 (187.3)" once it holds a card); for the chosen series its shots per card,
// cards per series, one line per card slot ("gewertet" or "leer") and the ring table of its
// combined card. The page follows the pass by observing it, so whoever changes the pass need
// not tell the page. Once the pass is gone the page may only be destroyed.
class TSerienSeite : public QWidget {
    Q_OBJECT
public:
    TSerienSeite(TDurchgang& durchgang, TQtFensterDienste& dienste, QWidget* parent = nullptr);
    ~TSerienSeite() override;

    // The ring mode of sums and the ring table: raZentelRinge (0) or raGanzeRinge (1).
    void SetRingauswertung(int modus);
    int Ringauswertung() const { return m_Ringauswertung; }
    // The series shown (0-based); an index outside the pass is ignored.
    void SerieWaehlen(int index);
    int GewaehlteSerie() const;
    // Reads the pass again: tabs (as many as it has series), labels, slots and table.
    void Aktualisieren();
    // How the statistics window opened by "Aus&druck" prints; without one its printing stays
    // disabled.
    void SetStatistikDruck(TStatistikForm::TDruck druck) { m_StatistikDruck = std::move(druck); }

    QTabBar* SerienTabs = nullptr;
    QLabel* SerieLabel = nullptr;
    QLabel* SchussProScheibeLabel = nullptr;
    QLabel* ScheibenProSerieLabel = nullptr;
    QLabel* SchussProSerieLabel = nullptr;
    QProgressBar* DurchgangsFortschritt = nullptr;
    QLabel* GesamtsummeLabel = nullptr;
    // One line per card slot of the chosen series; a line's data (Qt::UserRole) is its slot.
    QListWidget* ScheibenListe = nullptr;
    TTrefferTabelle* RingTabelle = nullptr;
    QPushButton* ScheibeLoeschenButton = nullptr;
    QPushButton* NeuerDurchgangButton = nullptr;
    QPushButton* BitBtn20 = nullptr; // "Aus&druck"

signals:
    // A filled slot was double-clicked: the window shows this card of the series.
    void scheibeZeigen(riq::TScheibe* scheibe);
    // "Scheibe löschen" is about to free this card: a window that shows it must let go of it
    // now, as the pointer dangles afterwards.
    void scheibeWirdEntfernt(riq::TScheibe* scheibe);
    // The pass was emptied on "Neuen Durchgang": the window resets the card it shows, which
    // may have been one of the pass's cards.
    void durchgangZurueckgesetzt();

public slots:
    // "Scheibe löschen": after a Yes, removes the last card of the chosen series.
    void ScheibeLoeschen();
    // "Neuen Durchgang": after a Yes, empties the whole pass.
    void NeuerDurchgang();
    // "Aus&druck": the statistics window for the chosen series, run modally; an empty series
    // is reported as "Serie \"leer\" !".
    void BitBtn20Click();

private:
    void ZeileDoppelklick(int zeile);
    void SerieZeigen();

    TDurchgang& m_Durchgang;
    TQtFensterDienste& m_Dienste;
    int m_Ringauswertung = 0;
    TStatistikForm::TDruck m_StatistikDruck;
    std::shared_ptr<TRueckrufBeobachter> m_Beobachter;
};

} // namespace riq
