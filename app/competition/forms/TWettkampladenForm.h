#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace riq {

// The start-up question "Wettkampf nicht beendet": a current competition file was left by a
// run that did not end its match. The operator ignores it (the program starts in free
// shooting and the file stays), deletes it, or loads the match to carry on.
class TWettkampladenForm : public QDialog {
    Q_OBJECT
public:
    // The answers, as the dialog returns them with OK.
    enum : int { Ignorieren = 10, Loeschen = 20, Laden = 30 };

    explicit TWettkampladenForm(QWidget* parent = nullptr);

    // The answer given with OK; Ignorieren while the dialog was not closed with OK, so a
    // dialog closed without an answer never deletes or loads anything.
    int Antwort() const { return m_Antwort; }
    // Chooses the radio button of an answer (10, 20 or 30), as a click on it would.
    void SetAuswahl(int antwort);
    // "OK": the chosen radio button becomes the answer and the dialog closes with it.
    void OKClick();

    QLabel* TextLabel = nullptr;
    QRadioButton* IgnorierenRadio = nullptr;
    QRadioButton* LoeschenRadio = nullptr;
    QRadioButton* LadenRadio = nullptr;
    QPushButton* OKButton = nullptr;

private:
    int m_Antwort = Ignorieren;
};

} // namespace riq
