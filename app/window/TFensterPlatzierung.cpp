#include "TFensterPlatzierung.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace riq {

namespace {

// The kinds of window a person opens and works in; pop-ups, tool tips, splash screens and the
// like place themselves.
bool ZuPlatzieren(const QWidget& fenster)
{
    switch (fenster.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

} // namespace

TFensterPlatzierung::TFensterPlatzierung(QMainWindow& hauptfenster)
    : QObject(&hauptfenster)
    , m_Hauptfenster(&hauptfenster)
{
    qApp->installEventFilter(this);
}

TFensterPlatzierung::~TFensterPlatzierung()
{
    qApp->removeEventFilter(this);
}

bool TFensterPlatzierung::eventFilter(QObject* objekt, QEvent* event)
{
    // The show event comes before the window appears, and before a dialog's own centring,
    // which a placed window then skips.
    if (event->type() == QEvent::Show && objekt->isWidgetType() && m_Hauptfenster) {
        auto* fenster = static_cast<QWidget*>(objekt);
        if (fenster->isWindow() && fenster != m_Hauptfenster && ZuPlatzieren(*fenster)
            && !fenster->testAttribute(Qt::WA_Moved))
            Platzieren(*fenster, *m_Hauptfenster);
    }
    return QObject::eventFilter(objekt, event);
}

void TFensterPlatzierung::Platzieren(QWidget& fenster, const QMainWindow& hauptfenster)
{
    const QWidget* eltern = fenster.parentWidget() ? fenster.parentWidget()->window() : nullptr;
    if (!eltern || !eltern->isVisible())
        eltern = &hauptfenster;
    const QSize groesse = fenster.size();
    QPoint ecke = eltern->geometry().center() - QPoint(groesse.width() / 2, groesse.height() / 2);

    // The screen keeps the window where it fits.
    if (const QScreen* bildschirm = eltern->screen()) {
        const QRect flaeche = bildschirm->availableGeometry();
        if (groesse.width() <= flaeche.width())
            ecke.setX(std::clamp(ecke.x(), flaeche.left(), flaeche.right() + 1 - groesse.width()));
        if (groesse.height() <= flaeche.height())
            ecke.setY(std::clamp(ecke.y(), flaeche.top(), flaeche.bottom() + 1 - groesse.height()));
    }
    // The main window's menu bar stays in sight, whatever the screen says.
    if (eltern == &hauptfenster) {
        // Before the main window is first shown its menu bar has no height yet.
        const QMenuBar* menue = hauptfenster.menuBar();
        const int hoehe = std::max(menue->geometry().bottom() + 1, menue->sizeHint().height());
        const int menueUnten = hauptfenster.mapToGlobal(QPoint(0, hoehe)).y();
        ecke.setY(std::max(ecke.y(), menueUnten));
    }
    fenster.move(ecke);
}

} // namespace riq
