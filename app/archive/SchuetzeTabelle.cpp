#include "SchuetzeTabelle.h"

#include "TCBBasis.h"
#include "TDbfTable.h"

namespace riq {

void SchuetzeTabelle::AddFields(TDbfTable& table)
{
    TCBBasis::AddFields(table);
    table.AddField("SName", DbfFieldType::Character, 80);
    table.AddField("SVorname", DbfFieldType::Character, 80);
    table.AddField("SBem1", DbfFieldType::Character, 80);
    table.AddField("SBem2", DbfFieldType::Character, 80);
    table.AddField("VEREIN", DbfFieldType::Character, 80);
}

void SchuetzeTabelle::AddTags(TDbfTable& table)
{
    TCBBasis::AddTags(table);
    table.AddTag(DbfTagDef { .name = "NAME", .key = { "SName", "SVorname" }, .unique = false, .notDeleted = true });
    table.AddTag(
        DbfTagDef { .name = "VEREIN", .key = { "Verein", "SName", "SVorname" }, .unique = false, .notDeleted = true });
}

} // namespace riq
