#pragma once

#include <QDialog>

class QListWidget;
class QRadioButton;

namespace riq {

class TDurchgang;
class TQtFensterDienste;

// The dialog "Serieneinstellung": the length of the pass (30 or 40 shots) and the shots per
// card of LP (2, 5, 10) and LG (1, 2), which live in "RIQ.ini" of the program folder ([LP] and
// [LG] "SchussproScheibe"). The pass must outlive the dialog.
class TSerieneinstellungForm : public QDialog {
    Q_OBJECT
public:
    // Pre-set from the pass (40 for any length but 30) and from RIQ.ini; a missing value or
    // one not offered selects the default (LP 2, LG 1).
    TSerieneinstellungForm(TDurchgang& durchgang, TQtFensterDienste& dienste, QWidget* parent = nullptr);

    // The pass type chosen: 0 for 30 shots, 1 for 40.
    int Durchgangstyp() const;
    // The shots per card selected in each list.
    int LPSchussProScheibe() const;
    int LGSchussProScheibe() const;
    // Whether OK gave the pass a new length, which freed all its cards: a window showing one
    // of them must let go of it.
    bool DurchgangGeleert() const { return m_DurchgangGeleert; }

    QRadioButton* Schuss30RadioButton = nullptr;
    QRadioButton* Schuss40RadioButton = nullptr;
    QListWidget* LPListBox = nullptr;
    QListWidget* LGListBox = nullptr;

public slots:
    // OK: writes both values to RIQ.ini, gives the pass the chosen length and accepts. A pass
    // that already has that length keeps its cards. When RIQ.ini cannot be written the error
    // is shown, the pass stays as it was and the dialog stays open.
    void OKClick();

private:
    TDurchgang& m_Durchgang;
    TQtFensterDienste& m_Dienste;
    bool m_DurchgangGeleert = false;
};

} // namespace riq
