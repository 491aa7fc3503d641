#pragma once

#include <QTableWidget>

namespace riq {

class TScheibe;

// The hit table "Ring"/"Treffer"/"Punkte": a title row, one row per whole ring 0..10 with its
// shot count and ring sum, and a bold total row (13 rows in all).
class TTrefferTabelle : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int Zeilen = 13;
    static constexpr int SummenZeile = 12;

    explicit TTrefferTabelle(QWidget* parent = nullptr);

    // Refills counts and sums of the target in the ring mode; null empties them.
    void Fuellen(const TScheibe* scheibe, int ringAuswertung);
    // The text of a cell (for the window and its tests).
    QString Text(int zeile, int spalte) const;

    QSize sizeHint() const override;

signals:
    // A row was clicked: the whole ring it stands for (row - 1; -1 for the title row,
    // 11 for the total row).
    void ringGewaehlt(int ring);

private:
    void Setze(int zeile, int spalte, const QString& text);
};

} // namespace riq
