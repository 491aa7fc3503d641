#pragma once

#include "AppLog.h"

namespace riq {

// A card that is already in the series (a copy with its SerienID is there). Leaves its message
// in the application log, like every refusal of the series code; nothing has changed.
class EScheibeInSerie : public applog::ELoggedException {
public:
    EScheibeInSerie()
        : applog::ELoggedException("Scheibe bereits in Serie aufgenommen ?")
    {
    }
};

} // namespace riq
