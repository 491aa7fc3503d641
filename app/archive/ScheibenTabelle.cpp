#include "ScheibenTabelle.h"

#include "TCBBasis.h"
#include "TDbfTable.h"

namespace riq {

void ScheibenTabelle::AddFields(TDbfTable& table)
{
    TCBBasis::AddFields(table);
    table.AddField("SchussRad", DbfFieldType::Numeric, 20, 0);
    table.AddField("Treffer", DbfFieldType::Character, 255);
    table.AddField("Treffer1", DbfFieldType::Character, 255);
    table.AddField("Bemerkung", DbfFieldType::Character, 255);
    // declared 10 wide as the date format shows it; a dBASE date field is 8 bytes on disk
    table.AddField("Datum", DbfFieldType::Date, 10);
    table.AddField("SOID", DbfFieldType::Numeric, 10, 0);
    table.AddField("TYP", DbfFieldType::Numeric, 10, 0);
}

void ScheibenTabelle::AddTags(TDbfTable& table)
{
    TCBBasis::AddTags(table);
    table.AddTag(DbfTagDef { .name = "SOID", .key = { "SOID" }, .unique = false, .notDeleted = true });
}

} // namespace riq
