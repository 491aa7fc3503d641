#pragma once

#include "IAuswertungsStatus.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace riq {

// The small progress window "Treffersuche ..." that stays on top while a card or a sheet is
// evaluated: the step the module is at in Label1, the seconds of the time limit or the cards
// of the sheet in ProgressBar1. The modules run on the user-interface thread, so the window
// lets pending window messages run whenever a step or the bar changes (a handful per card, so
// it repaints and costs nothing); the operator's input is dropped meanwhile, so nothing can
// start another evaluation or close the window under the running one.
class TInfoForm : public QWidget, public IAuswertungsStatus {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget* parent = nullptr);
    ~TInfoForm() override;

    // Sets Label1, shows the window, brings it to the front and lets the messages run once.
    void info(const QString& text);

    // ---- IAuswertungsStatus ----

    // Shows the window with "Status" and an empty bar; input is dropped from now on.
    void AuswertungBeginnt() override;
    // The step in Label1; the bar at position of anzahl unless position is -1.
    void Schritt(std::string_view text, int position, int anzahl) override;
    // Hides the window; input is taken again.
    void AuswertungEndet() override;

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

signals:
    // A step was shown (for whoever follows the run, the tests among them).
    void schrittGezeigt(const QString& text, int position, int maximum);

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void NachrichtenLaufenLassen();

    QElapsedTimer m_Zuletzt;
    bool m_Laeuft = false;
};

} // namespace riq
