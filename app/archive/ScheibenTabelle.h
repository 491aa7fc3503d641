#pragma once

namespace riq {

class TDbfTable;

// The layout of the archive table "Scheiben": one record per archived target card. TScheibe
// declares its fields and tags through these, so the layout is written down once.
class ScheibenTabelle {
public:
    // OID N 20, SchussRad N 20, Treffer C 255, Treffer1 C 255, Bemerkung C 255, Datum D,
    // SOID N 10, TYP N 10, in this order (OID from TCBBasis).
    static void AddFields(TDbfTable& table);
    // OID (unique) from TCBBasis, then SOID (not unique); both without deleted records.
    static void AddTags(TDbfTable& table);
};

} // namespace riq
