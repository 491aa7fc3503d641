#pragma once

#include "TScheibe.h"

namespace riq {

// The one new-target object that the main window shows when it shows nothing else.
class TNeueScheibe : public TScheibe {
public:
    using TScheibe::TScheibe;
};

} // namespace riq
