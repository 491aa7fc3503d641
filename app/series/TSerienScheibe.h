#pragma once

#include "TScheibe.h"

namespace riq {

// The copy of an evaluated card inside a series. The source card stays in the sheet and is
// replaced at the next evaluation; the copy stays until the pass is reset or the card removed.
// Source and copy know each other only by the copy's SerienID, which the pass writes back into
// the source.
class TSerienScheibe : public TScheibe {
public:
    using TScheibe::TScheibe;

    // Gives the card a fresh, never null SerienID (a random version-4 GUID), so that no other
    // copy, earlier or later, shares it.
    void NeueSerienID();
};

} // namespace riq
