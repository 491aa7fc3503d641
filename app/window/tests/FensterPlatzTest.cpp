// Where the program's windows open: over the main window and below its menu bar, not in the
// screen's corner where a window system without a manager puts every window nobody placed.

#include "Hauptfenster.h"

#include "TArchivForm.h"
#include "TBildanzeigeForm.h"
#include "TMainForm.h"
#include "TObserverForm.h"

#include <QAction>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace riq;
using riq::test::Programmordner;

namespace {

// The window's top below the main window's menu bar, its middle over the main window.
void ueberDemHauptfenster(const QWidget& fenster, const TMainForm& form)
{
    ASSERT_TRUE(fenster.isVisible()) << fenster.windowTitle().toStdString();
    const int menueUnten = form.mapToGlobal(QPoint(0, form.menuBar()->geometry().bottom() + 1)).y();
    const QRect platz = fenster.geometry();
    EXPECT_GE(platz.top(), menueUnten) << fenster.windowTitle().toStdString();
    EXPECT_GE(platz.center().x(), form.geometry().left()) << fenster.windowTitle().toStdString();
    EXPECT_LE(platz.center().x(), form.geometry().right()) << fenster.windowTitle().toStdString();
}

} // namespace

TEST(FensterPlatz, ChildWindowsOpenOverTheMainWindowBelowItsMenuBar)
{
    Programmordner ordner;
    // "DBG" shows the observer window while the main window is still being built.
    test::Fenster f({ "RIQ", "-DBG" });
    TMainForm& form = *f.form;
    ueberDemHauptfenster(form.ObserverForm(), form);

    form.move(120, 90);
    form.BearbeitetesBildAct->setChecked(true);
    ueberDemHauptfenster(form.BildanzeigeForm(), form);
    form.ArchivKarteOeffnen(1); // no such card: the window shows the empty one
    ueberDemHauptfenster(form.ArchivForm(), form);

    // Moved by the operator, a window opens where it was left.
    form.BildanzeigeForm().move(400, 300);
    form.BearbeitetesBildAct->setChecked(false);
    form.BearbeitetesBildAct->setChecked(true);
    EXPECT_EQ(form.BildanzeigeForm().pos(), QPoint(400, 300));
}
