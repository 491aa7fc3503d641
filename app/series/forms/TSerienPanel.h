#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QTableWidget;

namespace riq {

class TRueckrufBeobachter;

class TDurchgang;
class TQtFensterDienste;
class TScheibe;

// The panel "Serienauswertung" of the evaluation page: a grid with a column per series, the
// sum of each card in its slot row and the series totals in the last row, and the pass total
// "Gesamt-Summe:". Column 0 holds the row captions and stands for the whole pass. Double-clicks
// ask the window to show a card (one card, a series or the pass combined). The panel follows
// the pass by observing it. Once the pass is gone the panel may only be destroyed.
class TSerienPanel : public QWidget {
    Q_OBJECT
public:
    // Row 0 is the header row, the last row the totals.
    static constexpr int KopfZeile = 0;

    TSerienPanel(TDurchgang& durchgang, TQtFensterDienste& dienste, QWidget* parent = nullptr);
    ~TSerienPanel() override;

    // The ring mode of the sums: raZentelRinge (0) or raGanzeRinge (1).
    void SetRingauswertung(int modus);
    int Ringauswertung() const { return m_Ringauswertung; }
    // Reads the pass again: one column per series, one row per card slot.
    void Aktualisieren();
    // The card a cell stands for (null for an empty cell, the header, the totals and column 0).
    TScheibe* ZellenScheibe(int zeile, int spalte) const;
    int SummenZeile() const;

    QLabel* TitelLabel = nullptr;
    QTableWidget* SerienGrid = nullptr;
    QLabel* GesamtSummeLabel = nullptr;

signals:
    // The window shows this card under the caption ("Serie 2", "Durchgang"; empty for a card
    // of a series, which the window captions as it does any card).
    void scheibeZeigen(riq::TScheibe* scheibe, const QString& ueberschrift);
    // The title was double-clicked: the window copies the pass's combined card with its shots
    // into the card it shows.
    void gesamtKopieren();

public slots:
    // What a double-click on a grid cell does.
    void ZelleDoppelklick(int zeile, int spalte);
    // What a click on "Gesamt-Summe:" does: rebuilds every combined card and shows the pass's.
    void GesamtSummeKlick();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Zelle(int zeile, int spalte, const QString& text);

    TDurchgang& m_Durchgang;
    TQtFensterDienste& m_Dienste;
    int m_Ringauswertung = 0;
    std::shared_ptr<TRueckrufBeobachter> m_Beobachter;
};

} // namespace riq
