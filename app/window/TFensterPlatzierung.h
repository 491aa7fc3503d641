#pragma once

#include <QObject>
#include <QPointer>

class QMainWindow;
class QWidget;

namespace riq {

// Places the program's windows that nobody placed: without it a window shown for the first
// time lands where the window system puts it, which without a window manager is the screen's
// top left corner, right over the main window's menu bar. A window is centred on its parent
// window, or on the main window when it has none, never higher than the main window's menu
// bar reaches, and kept on the screen where it fits. A window placed in code (or by the
// operator, once shown) keeps its place; menus, tool tips and pop-ups are left alone.
class TFensterPlatzierung : public QObject {
    Q_OBJECT
public:
    // Watches every window of the application while it lives (a child of hauptfenster).
    explicit TFensterPlatzierung(QMainWindow& hauptfenster);
    ~TFensterPlatzierung() override;

    // Moves fenster as described above, relative to hauptfenster.
    static void Platzieren(QWidget& fenster, const QMainWindow& hauptfenster);

protected:
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    QPointer<QMainWindow> m_Hauptfenster;
};

} // namespace riq
