#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace riq {

class IObserver;
class TDataModule1;
class TLigawettkampf;
class TQtFensterDienste;
class TSchuetze;
class TSchuetzeForm;

// The page "Wett&kampf" (the tab WettkampfTabSheet): the line-up of both teams, the start and
// the stop of the match, the choice of the shooter whose card is evaluated next, the team
// grids with their series, the interim standing, the shoot-off with its manual entries, each
// result's card ("anzeigen", "Trefferkorrektur"), loading a match and its protocol. The page
// follows the match as an observer; what the rest of the window must do (evaluate a card,
// switch the program mode, show an archived card) it reports through its signals.
class TWettkampfSeite : public QWidget {
    Q_OBJECT
public:
    // The match, the tables (shooters of team files, cards of the corrections) and the
    // dialogs; none is owned, all outlive the page.
    TWettkampfSeite(TLigawettkampf& wettkampf, TDataModule1& daten, TQtFensterDienste& dienste, QWidget* parent = nullptr);
    ~TWettkampfSeite() override;

    // The shooter dialog the line-up buttons open in team mode (not owned).
    void SetSchuetzeForm(TSchuetzeForm* form) { m_SchuetzeForm = form; }
    // The target settings: ring mode (0 tenths, 1 whole rings) and shots per card.
    void SetEinstellungen(int ringModus, int schussProScheibe);
    int RingModus() const { return m_RingModus; }
    int SchussProScheibe() const { return m_SchussProScheibe; }
    // The competition kind, 30 or 40 shots (anything else is 40): 3 or 4 series.
    void SetSchussZahl(int schuss);
    int SchussZahl() const { return m_Schuss; }

    // Whether the match runs (state 10) and the page is in running mode.
    bool Laeuft() const;
    // The page shows the match as it stands: grids, standing, shoot-off rows (newly tied pairs
    // are added), buttons and the description.
    void Aktualisieren();
    // "neue Scheibe" during the match: the blinking "Bitte Schütze auswählen" starts.
    void BlinkenStarten();
    bool Blinkt() const;
    // After a match was loaded (here or at start-up): the shoot-off rows as the results say,
    // the protocol shown, the running mode as the state says.
    void NachLaden();

    // ---- the operator's actions; each shows its own error ----

    // "Schützenauswahl": the shooter dialog in team mode.
    void SchuetzenauswahlClick(int mannschaft);
    // The dialog's "zu Mannschaft n hinzufügen" for one shooter: a copy joins the team while
    // it has fewer than seven and its line-up is open.
    void ZurMannschaft(int mannschaft, const TSchuetze& schuetze);
    // "löschen": the shooter of the selected row leaves the team.
    void LoeschenClick(int mannschaft);
    // The arrows: the selected row changes places with the one above (-1) or below (+1).
    void Verschieben(int mannschaft, int richtung);
    // "Aufstellung beenden", with the offer to save the team file.
    void FertigClick(int mannschaft);
    // "Einlesen": a team file into the team.
    void EinlesenClick(int mannschaft);
    // "Speichern": the team file again.
    void SpeichernClick(int mannschaft);
    // A click on the team's name: the name for this match.
    void NameClick(int mannschaft);
    // "Wettkampf beginnen" / "Wettkampf beenden".
    void StartWettkampfBitBtnClick();
    // The stop with its questions; true when the match has ended.
    bool Beenden();
    // Double click or Enter on a team row (0-based) while the match runs.
    void SchuetzeWaehlen(int mannschaft, int zeile);
    // The manual entry of shoot-off row `zeile` (0-based) for a team.
    void StechenEingabe(int zeile, int mannschaft);
    // A double click on a shoot-off row.
    void StechenDoppelklick(int zeile, int mannschaft);
    // "Wettkampf laden".
    void WettkampfladenButtonClick();
    // Fills the right-click menu of the shooter at a position (1-based) of a team: per result
    // "Scheibe &n Ringe:x" with "anzeigen" and "Trefferkorrektur". False when the row holds
    // no shooter.
    bool ErgebnisMenueFuellen(QMenu& menue, int mannschaft, int position);
    // "Trefferkorrektur" of a shooter's result (0-based): the dialog for the archived card;
    // after OK the card and the match take the corrected values.
    void Trefferkorrektur(int mannschaft, int position, int ergebnis);

    // ---- widgets ----

    QTableWidget* Mannschaft1StringGrid = nullptr;
    QTableWidget* MannSchaft2StringGrid = nullptr;
    QTableWidget* ZwischenstandStringGrid = nullptr;
    QTableWidget* StechenM1StringGrid = nullptr;
    QTableWidget* StechenM2StringGrid = nullptr;
    // S1M1Button ... S3M2Button: [row][team - 1]
    std::array<std::array<QPushButton*, 2>, 3> StechenButtons {};
    QPushButton* Mannschaft1NameButton = nullptr;
    QPushButton* Mannschaft2NameButton = nullptr;
    QWidget* M1KnopfPanel = nullptr;
    QWidget* M2KnopfPanel = nullptr;
    QPushButton* BitBtn13 = nullptr; // "Schützenauswahl", team 1
    QPushButton* BitBtn15 = nullptr; // team 2
    QPushButton* DelBitBtn = nullptr;
    QPushButton* DelM2BitBtn = nullptr;
    QPushButton* HochM1BitBtn = nullptr;
    QPushButton* RunterM1BitBtn = nullptr;
    QPushButton* HochM2BitBtn = nullptr;
    QPushButton* RunterM2BitBtn = nullptr;
    QPushButton* M1FertigBitBtn = nullptr;
    QPushButton* M2FertigBitBtn = nullptr;
    QPushButton* LoadM1BitBtn = nullptr;
    QPushButton* LoadM2BitBtn = nullptr;
    QPushButton* SaveM1BitBtn = nullptr;
    QPushButton* SaveM2BitBtn = nullptr;
    QPushButton* StartWettkampfBitBtn = nullptr;
    QPushButton* WettkampfladenButton = nullptr;
    QPushButton* BitBtn14 = nullptr; // "Aus&druck": the match sheet
    QCheckBox* VorschauCheckBox = nullptr; // "Vorschau" before printing
    QLabel* BlinkLabel = nullptr; // "Bitte Schütze auswählen"
    QTimer* BlinkTimer = nullptr;
    QLabel* BeschreibungLabel = nullptr;
    QPlainTextEdit* ProtokollMemo = nullptr;

    // The team grid of team 1 or 2, its shoot-off grid.
    QTableWidget* Gitter(int mannschaft) const { return mannschaft == 2 ? MannSchaft2StringGrid : Mannschaft1StringGrid; }
    QTableWidget* StechenGitter(int mannschaft) const { return mannschaft == 2 ? StechenM2StringGrid : StechenM1StringGrid; }

signals:
    // A shooter was chosen for the next card (he is the match's currentSchuetze already):
    // the window makes him its shooter and evaluates a card with this remark (the card
    // number; empty without numbered cards).
    void scheibeAuswerten(const QString& bemerkung);
    // The shooter whose cards are evaluated changed: the window's shooter follows.
    void schuetzeAktuell(TSchuetze* schuetze);
    // The match started (true) or ended (false): the window switches its program mode.
    void laufenGeaendert(bool laeuft);
    // A match was loaded: the window sets its mode by the state (10 running, else free).
    void wettkampfGeladen();
    // "anzeigen": the archived card in the window "Archiv".
    void karteAnzeigen(std::int32_t oid);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void Aufbauen();
    QWidget* MannschaftAufbauen(int mannschaft);
    // Runs an action and shows what it throws.
    void Ausfuehren(const std::function<void()>& aktion);
    void LaufmodusSetzen(bool laeuft);
    void TeamFuellen(int mannschaft);
    void ZwischenstandFuellen();
    void StechenFuellen();
    void KnoepfeSetzen();
    void ProtokollZeilen();
    void Geaendert();
    void MenueZeigen(int mannschaft, int position, QPoint global);
    int GewaehlteZeile(int mannschaft) const;
    void SpeichernWennAktiv();
    QString Dateiname(const QString& datei, const QString& endung) const;
    void Beginnen();

    TLigawettkampf& m_Wettkampf;
    TDataModule1& m_Daten;
    TQtFensterDienste& m_Dienste;
    TSchuetzeForm* m_SchuetzeForm = nullptr;
    std::shared_ptr<IObserver> m_Beobachter;
    int m_RingModus = 0;
    int m_SchussProScheibe = 1;
    int m_Schuss = 40;
    bool m_Laufmodus = false;
    bool m_BlinkAn = false;
    bool m_Aktualisiert = false; // guards against a refresh inside a refresh
};

} // namespace riq
