#pragma once

#include <QStyledItemDelegate>
#include <QString>

class QTableWidget;

namespace riq {

// What a column of a team grid shows. Team 1 reads from left to right; team 2 is its mirror
// image, so that the two shooters of a pair face each other across the interim standing.
enum class TGitterInhalt { Position, Name, Serie1, Serie2, Serie3, Serie4, Summe };

// The column of a content in the grid of team 1 or 2 for a match of 30 or 40 shots; -1 where
// the grid has no such column (team 2's fourth series with 30 shots). With 30 shots team 1's
// column 5 and team 2's column 4 stay empty.
int GitterSpalte(int mannschaft, TGitterInhalt inhalt, int schuss);
// The column of series s (0-based) of a team grid; -1 where there is none.
int SerienSpalte(int mannschaft, int serie, int schuss);

// A value as the grids show it: one decimal in tenths mode, none in whole-ring mode, with the
// locale's decimal separator.
QString WertText(double wert, int ringModus);

// Item roles the painting of the competition grids reads.
enum : int {
    RotRahmenRolle = Qt::UserRole + 1, // the row of the shooter being evaluated: a red frame
    StechenRolle, // the interim standing's red "S" of a pair in the shoot-off
};

// Paints the competition grids: the current row of the focused grid framed, highlighted and
// bold (the selection of an unfocused grid shows nothing), a red frame round the row of the
// shooter whose cards are evaluated, and the red "S" of the shoot-off.
class TWettkampfMaler : public QStyledItemDelegate {
public:
    explicit TWettkampfMaler(QTableWidget* tabelle);
    void paint(QPainter* maler, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool Hervorgehoben(const QModelIndex& index) const;
    QTableWidget* m_Tabelle;
};

} // namespace riq
