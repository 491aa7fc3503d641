#pragma once

#include "BerichtDrucken.h"

#include <QObject>

namespace riq {

class IHauptfenster;
class TSerienSeite;

// What a card report borrows from the main window: its dialogs, current shooter, register,
// pass and the ring mode of the moment it prints.
TDruckUmgebung DruckUmgebung(IHauptfenster& fenster);

// Printing in the main window: the evaluation page's "Aus&druck" and the statistics window of
// a series.
class TBerichtEinbau : public QObject {
    Q_OBJECT
public:
    TBerichtEinbau(IHauptfenster& fenster, TSerienSeite& serien);
};

} // namespace riq
