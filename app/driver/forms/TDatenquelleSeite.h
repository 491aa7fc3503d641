#pragma once

#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace riq {

class IObserver;
class TAuswertungsAblauf;
class TModulListe;
class TQtFensterDienste;
class TScheibenSetupFrame;
class TZielStreifen;

// The page "Datenquelle": where the pictures come from (the radio group "Scheibenauswertung"
// and "automatisch"), the sheet settings (TScheibenSetupFrame with "&Einstellung ändern",
// "A&bbruch" and "?") and the program mode. The choices go straight to the evaluation
// workflow; what concerns the rest of the window (the editing state, the mode, page changes)
// the page reports through its signals.
class TDatenquelleSeite : public QWidget {
    Q_OBJECT
public:
    // module is the program's module list, dienste answers the page's dialogs; neither is
    // owned, both outlive the page.
    TDatenquelleSeite(TModulListe& module, TQtFensterDienste& dienste, QWidget* parent = nullptr);

    // Puts the current shooter's box below the input source.
    void SetSchuetzenAnzeige(QWidget* anzeige);
    ~TDatenquelleSeite() override;

    // The workflow the choices and the settings go to (not owned; null: none, the choices
    // then only show). Binding tells it the chosen input kind.
    void SetAblauf(TAuswertungsAblauf* ablauf);
    // Called after "?" set the module up, inside its error handling: the window refreshes
    // what the module's settings may have changed.
    void SetNachModulEinrichten(std::function<void()> nachher) { m_NachModulEinrichten = std::move(nachher); }
    // Asked before "&Einstellung ändern" does anything: whether the settings may change now (a
    // running league match must end first). Unset: always.
    void SetEinstellungenErlaubt(std::function<bool()> frage) { m_EinstellungenErlaubt = std::move(frage); }

    // ---- input source ----

    // Index of the chosen source (-1: none) and the input kind of an index (0 → 2, 1 → 1,
    // 2 → 0, else 0).
    int QuellenIndex() const;
    // Chooses source index; an index without a button clears the choice.
    void SetQuellenIndex(int index);
    QStringList QuellenItems() const { return m_QuellenItems; }
    static int AnsteuerungVonIndex(int index);
    // Builds one radio button per item and chooses index.
    void QuellenNeuAufbauen(int index);
    // Tells the workflow the input kind of the chosen source.
    void AnsteuerungAbgleichen();
    // Binds the chosen input kind to the sheet's driver; throws what the driver throws.
    void QuelleWaehlen();
    // The developer's source "Bilddatei" in front of the others and the debug image path
    // (on), or neither (off); the choice stays on the same source where it can.
    void DebugQuelleZeigen(bool an);
    // The registered modules: their names as target types, and "RM - III" among the sources
    // when its module is there (the buttons follow with the next QuellenNeuAufbauen).
    void ModuleAnbieten();

    // ---- sheet settings ----

    // Whether the settings frame is being edited.
    bool Bearbeiten() const;
    // "&Einstellung ändern" starts editing; "Speichern" builds the sheet of the entered
    // settings, shows the new target and stores the settings. A failure is reported through
    // the workflow and editing goes on.
    void ScheibenEinstellungButtonClick();
    // "A&bbruch": the sheet's settings come back and editing ends.
    void AbbruchButtonClick();
    // "?": the set-up of the current module; a failure is reported through the workflow.
    void Button8Click();
    // The sheet changed: settings, layout and its input kind as the chosen source.
    void StreifenZeigen(TZielStreifen& streifen);
    // The scanner changed: refills "Scheiben pro scan"; when the layout had to change, tells
    // the operator and asks to be shown (nachVorne).
    void ScannerGeaendert(bool symmetrisch);

    // ---- program mode and editing state ----

    // The mode label, and the active mode's button shown pressed.
    void ProgrammodusZeigen(int modus);
    // The pass length's button ("30 Schuss" for 30, "40 Schuss" otherwise) shown pressed.
    void SchussProDurchgangZeigen(int schuss);
    // The page's share of the editing rules: while editing no source change and no way back
    // to the intro. The mode buttons work whether or not the settings are edited (the window
    // guards a running match); 30/40 shots only in pass and competition mode.
    void BearbeitenZustandSetzen(int programmodus);

    QGroupBox* QuellenGroupBox = nullptr; // "Scheibenauswertung"
    QCheckBox* AutomatischCheckBox = nullptr;
    QLineEdit* Edit1 = nullptr; // debug image path
    TScheibenSetupFrame* ScheibenSetupFrame = nullptr;
    QPushButton* ScheibenEinstellungButton = nullptr;
    QPushButton* AbbruchButton = nullptr;
    QPushButton* Button8 = nullptr; // "?"
    QLabel* ModusLabel = nullptr;
    QPushButton* FreiButton = nullptr;
    QPushButton* DurchgangButton = nullptr;
    QPushButton* WettkampfButton = nullptr;
    QPushButton* Schuss30Button = nullptr;
    QPushButton* Schuss40Button = nullptr;

signals:
    // The frame's editing state or "automatisch" changed: the window's editing rules apply anew.
    void zustandGeaendert();
    // A mode button was pressed (TAuswertungsAblauf::FreiesSchiessen, Durchgang, Wettkampf).
    // The buttons then show what ProgrammodusZeigen was last told, so a refused switch
    // leaves the active mode pressed.
    void programmodusGewaehlt(int modus);
    // "30 Schuss" or "40 Schuss" was pressed (shown as SchussProDurchgangZeigen says).
    void schussProDurchgangGewaehlt(int schuss);
    // The chosen input source changed (by the operator or in code).
    void ansteuerungGeaendert();
    // "Zum &Intro" was pressed.
    void introGewaehlt();
    // Something here needs the operator's attention: the page wants to be in front.
    void nachVorne();

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    class TRahmenBeobachter;

    QVBoxLayout* m_Links = nullptr;

    void FehlerZeigen(const std::exception& e);

    TModulListe& m_Module;
    TQtFensterDienste& m_Dienste;
    TAuswertungsAblauf* m_Ablauf = nullptr;
    std::function<void()> m_NachModulEinrichten;
    std::function<bool()> m_EinstellungenErlaubt;
    std::shared_ptr<IObserver> m_RahmenBeobachter;
    QStringList m_QuellenItems;
    QButtonGroup* m_QuellenGruppe = nullptr;
    QVBoxLayout* m_QuellenLayout = nullptr;
    QPushButton* m_IntroButton = nullptr;
    int m_Programmodus = 0;
    int m_SchussProDurchgang = 40;
};

} // namespace riq
