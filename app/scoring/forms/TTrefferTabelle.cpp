/*
 * A fixed 13-row, 3-column table whose cells all exist from construction, so Setze never meets a
 * missing item. Row r+1 holds ring r, row 0 holds the titles and row 12 the totals. Fuellen
 * rewrites only columns 1 and 2, and a click reports the row number minus one.
 */
#include "TTrefferTabelle.h"

#include "SeitenFormat.h"
#include "TScheibe.h"

#include <QHeaderView>

namespace riq {

TTrefferTabelle::TTrefferTabelle(QWidget* parent)
    : QTableWidget(Zeilen, 3, parent)
{
    setObjectName("HitStringGrid");
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Row height comes from the font; sizeHint uses the same height to show every row without
    // scroll bars.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);

    for (int z = 0; z < Zeilen; ++z)
        for (int s = 0; s < 3; ++s) {
            auto* zelle = new QTableWidgetItem; // the table owns its items
            zelle->setTextAlignment(s == 0 ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignRight | Qt::AlignVCenter));
            setItem(z, s, zelle);
        }
    // The title row stands apart like a fixed row of a grid.
    const QStringList titel { "Ring", "Treffer", "Punkte" };
    for (int s = 0; s < 3; ++s) {
        QTableWidgetItem* zelle = item(0, s);
        zelle->setText(titel[s]);
        zelle->setTextAlignment(Qt::Alignment(Qt::AlignCenter));
        zelle->setBackground(palette().button());
        // Title cells are enabled but cannot be selected.
        zelle->setFlags(Qt::ItemIsEnabled);
    }
    for (int ring = 0; ring <= 10; ++ring) {
        item(ring + 1, 0)->setText(QString::number(ring));
        item(ring + 1, 0)->setBackground(palette().button());
    }
    QFont fett = font();
    fett.setBold(true);
    for (int s = 0; s < 3; ++s)
        item(SummenZeile, s)->setFont(fett);

    // Example: clicking row 5 reports ring 4.
    connect(this, &QTableWidget::cellClicked, this, [this](int zeile, int) { emit ringGewaehlt(zeile - 1); });
    // Starts with blank counts and sums.
    Fuellen(nullptr, 0);
}

void TTrefferTabelle::Setze(int zeile, int spalte, const QString& text)
{
    item(zeile, spalte)->setText(text);
}

QString TTrefferTabelle::Text(int zeile, int spalte) const
{
    const QTableWidgetItem* zelle = item(zeile, spalte);
    return zelle ? zelle->text() : QString();
}

void TTrefferTabelle::Fuellen(const TScheibe* scheibe, int ringAuswertung)
{
    for (int ring = 0; ring <= 10; ++ring) {
        Setze(ring + 1, 1, scheibe ? QString::number(scheibe->AnzahlRing(ring)) : QString());
        // Sums are formatted by SummenText with the same ring mode that computed them.
        Setze(ring + 1, 2, scheibe ? SummenText(scheibe->SummeRing(ring, ringAuswertung), ringAuswertung) : QString());
    }
    Setze(SummenZeile, 1, scheibe ? QString::number(scheibe->Schuesse().Count()) : QString());
    Setze(SummenZeile, 2, scheibe ? SummenText(scheibe->Summe(ringAuswertung), ringAuswertung) : QString());
}

QSize TTrefferTabelle::sizeHint() const
{
    // All 13 rows plus the frame fit exactly, since both scroll bars are off.
    return { 200, Zeilen * verticalHeader()->defaultSectionSize() + 2 * frameWidth() };
}

} // namespace riq
