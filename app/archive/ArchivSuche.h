#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace riq {

class TDataModule1;
class TDbfTable;

// The archive page's operations on the table "Scheiben" that riqcli shares: the search by
// shooter, date and remark, the rows it lists, deleting cards, and where a card's original
// scan lies.

// The search criteria of the archive page; an empty criterion does not restrict.
struct TArchivKriterien {
    // The shooter's key (0 or less: any shooter).
    std::int32_t SOID = 0;
    std::optional<std::chrono::year_month_day> Datum;
    // Matches a remark equal to it as a whole, without regard to case ("training" matches
    // "Training", not "Training 2").
    std::string Bemerkung;
};

// One row of the result list.
struct TArchivZeile {
    std::int32_t OID = 0;
    std::optional<std::chrono::year_month_day> Datum;
    int Typ = 0;
    std::int32_t SOID = 0;
    std::string Bemerkung; // UTF-8
};

// The operator's date text: day, month and year separated by points ("1.2.2014",
// "01.02.2014"; a two-digit year counts from 2000). Nothing for a text that is no valid date.
std::optional<std::chrono::year_month_day> DatumLesen(std::string_view text);
// "dd.mm.yyyy"; empty without a date.
std::string DatumText(const std::optional<std::chrono::year_month_day>& datum);

// The live cards that match, newest key first. Searches through `handle` (opened by the
// caller on the alias "scheiben"): the shooter as a scope on the tag SOID, the date and the
// remark as a typed filter (never an expression built from the operator's text). Leaves the
// handle on the tag OID with scope and filter cleared. Throws EDbfError when the table cannot
// be read.
std::vector<TArchivZeile> ArchivSuchen(TDbfTable& handle, const TArchivKriterien& kriterien);

// Marks the cards with these keys deleted (a key no longer there is skipped) and returns how
// many were deleted. Seeks on the tag OID with scope and filter cleared, so no earlier search
// hides a card, and leaves the handle there. Throws EDbfError "Datensatz gesperrt !" when a
// record is locked elsewhere; the cards before it stay deleted.
int ArchivKartenLoeschen(TDbfTable& handle, const std::vector<std::int32_t>& oids);

// The card's original scan: program folder + "wettkampfscheiben/" + remark + ".jpg". A remark
// that could lead outside that folder (one holding a "/", a "\", ".." or a control
// character, or an empty one) has no original: nothing then. The file need not exist.
std::optional<std::filesystem::path> OriginalBildPfad(const std::string& bemerkung);

} // namespace riq
