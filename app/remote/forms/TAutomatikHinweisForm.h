#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace riq {

// The automatic-mode notice: a small window in front of the main window while a remote
// command runs, "automatische Datenübernahme gestartet" and the command's text below. A
// refused command leaves its reason standing until the operator closes the window or the
// next command comes.
class TAutomatikHinweisForm : public QWidget {
    Q_OBJECT
public:
    explicit TAutomatikHinweisForm(QWidget* parent = nullptr);

    // Shows the running command's text on the second line.
    void Zeigen(const QString& text);
    // Shows why a command was refused, with a button to close.
    void AbweisungZeigen(const QString& meldung);
    // Shows why a command's evaluation failed, with a button to close.
    void FehlerZeigen(const QString& meldung);

    QLabel* TitelLabel = nullptr;
    QLabel* TextLabel = nullptr;
    QPushButton* SchliessenButton = nullptr;

private:
    void Aufdecken();
};

} // namespace riq
