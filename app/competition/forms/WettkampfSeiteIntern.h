#pragma once

// Small helpers the files of the competition page share (the page is split along its parts);
// not part of any interface.

#include <QHeaderView>
#include <QPushButton>
#include "QtText.h"

#include <QString>
#include <QTableWidget>

#include <string>

namespace riq::wettkampfseite {

constexpr int Zeilenhoehe = 24;

inline void HoeheSetzen(QTableWidget* gitter)
{
    // The header's own size hint is not final before the grid is shown: it gets a row's height.
    int hoehe = 2 * gitter->frameWidth() + gitter->rowCount() * Zeilenhoehe;
    if (!gitter->horizontalHeader()->isHidden()) {
        gitter->horizontalHeader()->setFixedHeight(Zeilenhoehe);
        hoehe += Zeilenhoehe;
    }
    gitter->setFixedHeight(hoehe);
}

inline QPushButton* Knopf(const QString& text, const QString& name, QWidget* eltern)
{
    auto* knopf = new QPushButton(text, eltern);
    knopf->setObjectName(name);
    return knopf;
}

} // namespace riq::wettkampfseite
