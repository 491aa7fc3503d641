#pragma once

#include "TScheibenListe.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace riq {

class TDataModule1;
class TQtFensterDienste;
class TSerie;

// One row of the archive page's statistics selection: the card's key and its shooter.
struct TStatistikAuswahl {
    std::int32_t OID = 0;
    std::int32_t SOID = 0;
};

// The window "Statistik": a set of cards beside their combined card. It lists the combined card
// and every card, draws the chosen one with its summary and, when asked, its mean point. It is
// made for one showing by AusArchiv or AusSerie and then run modally by the caller; it owns
// its cards.
class TStatistikForm : public QDialog {
    Q_OBJECT
public:
    // Prints the set: the list, whether to mark the mean point, whether to preview first.
    using TDruck = std::function<void(TScheibenListe& liste, bool mittelpunkt, bool vorschau)>;

    // An empty window; dienste reports what goes wrong on "Aus&druck".
    explicit TStatistikForm(TQtFensterDienste& dienste, QWidget* parent = nullptr);
    ~TStatistikForm() override;

    // The window for the archive's selection, in its order: one card per row, loaded by its key
    // through a table handle of its own (the archive page's cursor, tag and filter stay as they
    // are). A key no longer in the table leaves its card empty (type LP, no shots). Cards of
    // another type than the first stay listed; the first such card brings the hint "Nur
    // Scheiben eines Typs !", and at the end "Die Durchschnittsscheibe wird gelöscht !" empties
    // the combined card. Throws std::runtime_error "Keine Scheiben für Statistik ausgewählt !"
    // for no rows, and what loading a damaged record raises; no window is made then.
    static std::unique_ptr<TStatistikForm> AusArchiv(TDataModule1& daten, std::span<const TStatistikAuswahl> auswahl,
        TQtFensterDienste& dienste, QWidget* parent = nullptr);
    // The window for a series: copies of its cards with their shots, each remarked
    // "Scheibe:<n>/<cards per series>", listed without a date. Throws std::runtime_error
    // "Serie \"leer\" !" for a series without cards.
    static std::unique_ptr<TStatistikForm> AusSerie(
        const TSerie& serie, TQtFensterDienste& dienste, QWidget* parent = nullptr);

    TScheibenListe& Liste() { return m_Liste; }
    const TScheibenListe& Liste() const { return m_Liste; }
    // Suppresses the date in the list lines (series cards have no date of their own).
    bool OhneDatum() const { return m_OhneDatum; }
    void SetOhneDatum(bool flag) { m_OhneDatum = flag; }
    // The ring mode of the summary: 0 tenths, 1 whole rings.
    int Ringauswertung() const { return m_Ringauswertung; }
    void SetRingauswertung(int modus) { m_Ringauswertung = modus; }
    // Enables "Aus&druck"; without a hook the button stays disabled.
    void SetDruck(TDruck druck);

    // Fills the list anew ("<Durchschnitts-Scheibe>", then one line per card) and chooses the
    // first line. Done whenever the window is shown.
    void ListeZeigen();
    // Draws the chosen card, its direction rose and its summary.
    void ScheibeZeigen();
    // The card of the chosen line; the combined card when none is chosen.
    TScheibe& GewaehlteScheibe();

    QListWidget* ListBox1 = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* Image2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QCheckBox* PreviewCheckBox = nullptr;
    QFrame* SekmentPanel = nullptr;
    QLabel* Image1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void BitBtn1Click();
    void BildflaecheEinteilen();

    TQtFensterDienste& m_Dienste;
    TScheibenListe m_Liste;
    bool m_OhneDatum = false;
    int m_Ringauswertung = 0;
    TDruck m_Druck;
    QWidget* m_Bildflaeche = nullptr;
    // The pictures the cards draw on; a card remembers the last as its Bild.
    QImage m_Bild;
    QImage m_Rose;
};

} // namespace riq
