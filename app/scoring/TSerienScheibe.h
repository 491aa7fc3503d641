#pragma once

#include "TScheibe.h"

namespace riq {

// A target card as a member of a series.
class TSerienScheibe : public TScheibe {
public:
    using TScheibe::TScheibe;
};

} // namespace riq
