#pragma once

namespace riq {

class TDbfTable;

// The layout of the shooter register "Schuetze". TSchuetze declares its fields and tags
// through these, so the layout is written down once.
class SchuetzeTabelle {
public:
    // OID N 20, SName, SVorname, SBem1, SBem2, VEREIN, each C 80, in this order.
    static void AddFields(TDbfTable& table);
    // OID (unique), NAME (SName+SVorname), VEREIN (Verein+SName+SVorname); all without
    // deleted records.
    static void AddTags(TDbfTable& table);
};

} // namespace riq
