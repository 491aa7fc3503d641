#include "TWettkampfGitter.h"

#include <QLocale>
#include <QPainter>
#include <QTableWidget>

namespace riq {

int GitterSpalte(int mannschaft, TGitterInhalt inhalt, int schuss)
{
    const int i = static_cast<int>(inhalt);
    if (mannschaft != 2)
        return i;
    switch (inhalt) {
    case TGitterInhalt::Position:
        return 6;
    case TGitterInhalt::Name:
        return 5;
    case TGitterInhalt::Summe:
        return 0;
    default:
        break;
    }
    // Series 1 stands next to the name; with 30 shots the three series close up to the total.
    const int serie = i - static_cast<int>(TGitterInhalt::Serie1);
    if (schuss == 30)
        return serie < 3 ? 3 - serie : -1;
    return 4 - serie;
}

int SerienSpalte(int mannschaft, int serie, int schuss)
{
    if (serie < 0 || serie > 3)
        return -1;
    return GitterSpalte(mannschaft, static_cast<TGitterInhalt>(static_cast<int>(TGitterInhalt::Serie1) + serie), schuss);
}

QString WertText(double wert, int ringModus)
{
    return QLocale().toString(wert, 'f', ringModus == 1 ? 0 : 1);
}

TWettkampfMaler::TWettkampfMaler(QTableWidget* tabelle)
    : QStyledItemDelegate(tabelle)
    , m_Tabelle(tabelle)
{
}

bool TWettkampfMaler::Hervorgehoben(const QModelIndex& index) const
{
    return m_Tabelle->hasFocus() && m_Tabelle->currentRow() == index.row();
}

void TWettkampfMaler::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (Hervorgehoben(index))
        option->font.setBold(true);
    else
        option->state &= ~QStyle::State_Selected;
}

void TWettkampfMaler::paint(QPainter* maler, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(maler, option, index);
    QColor rahmen;
    if (Hervorgehoben(index))
        rahmen = Qt::black;
    if (index.data(RotRahmenRolle).toBool())
        rahmen = Qt::red;
    maler->save();
    if (rahmen.isValid()) {
        // One frame round the whole row: each cell draws its share of it.
        maler->setPen(QPen(rahmen, 2));
        const QRect r = option.rect.adjusted(1, 1, -1, -1);
        maler->drawLine(r.topLeft(), r.topRight());
        maler->drawLine(r.bottomLeft(), r.bottomRight());
        if (index.column() == 0)
            maler->drawLine(r.topLeft(), r.bottomLeft());
        if (index.column() == index.model()->columnCount() - 1)
            maler->drawLine(r.topRight(), r.bottomRight());
    }
    if (index.data(StechenRolle).toBool()) {
        QFont schrift = option.font;
        schrift.setBold(true);
        maler->setFont(schrift);
        maler->setPen(Qt::red);
        maler->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "S");
    }
    maler->restore();
}

} // namespace riq
