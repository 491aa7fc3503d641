#pragma once

#include <QObject>

class QAction;

namespace riq {

class IHauptfenster;
class TSerienPanel;
class TSerienSeite;

// Series and passes in the main window: the page "Serienerfassung" (shown in pass mode), the
// panel "Serienauswertung" of the evaluation page, "in die Serie aufnehmen" and the menu
// entry "Serieneinstellung ...".
class TSerienEinbau : public QObject {
    Q_OBJECT
public:
    // panelImmer: the switch "Serie", which shows the panel and the button in every mode.
    TSerienEinbau(IHauptfenster& fenster, bool panelImmer);
    ~TSerienEinbau() override;

    TSerienSeite& Seite() { return *m_Seite; }
    TSerienPanel& Panel() { return *m_Panel; }
    QAction* Einstellungen1 = nullptr; // "Serieneinstellung ..."

    // "in die Serie aufnehmen": the shown card goes into the pass; a complete pass is first
    // restarted on the operator's word.
    void SerieAufnehmen();
    // "Serieneinstellung": the pass length and the shots per card offered for series.
    void EinstellungenZeigen();

private:
    void ProgrammodusZeigen();

    IHauptfenster& m_Fenster;
    bool m_PanelImmer;
    TSerienSeite* m_Seite = nullptr;
    TSerienPanel* m_Panel = nullptr;
};

} // namespace riq
