#pragma once

#include <QGroupBox>

class QLabel;
class QPushButton;

namespace riq {

class TSchuetze;

// The current shooter as the start page and the page "Datenquelle" show it: first name and
// surname, the club, and the button "Schüt&ze" that opens the shooter dialog. Without a
// shooter both lines read "unbekannt". A shooter dragged from the dialog may be dropped here.
class TSchuetzenAnzeige : public QGroupBox {
    Q_OBJECT
public:
    explicit TSchuetzenAnzeige(QWidget* parent = nullptr);

    // Shows the shooter (null or an empty one: "unbekannt").
    void Zeigen(const TSchuetze* schuetze);

    QLabel* SchuetzeLabel = nullptr;
    QLabel* VereinLabel = nullptr;
    QPushButton* SchuetzeButton = nullptr;

signals:
    // "Schüt&ze" was pressed.
    void schuetzeGewaehlt();
};

} // namespace riq
