#pragma once

#include "TScheibe.h"

namespace riq {

// A target card read from the archive.
class TArchivScheibe : public TScheibe {
public:
    using TScheibe::TScheibe;
};

} // namespace riq
