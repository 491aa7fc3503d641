#pragma once

#include "ArchivSuche.h"

#include <filesystem>
#include <string>
#include <vector>

namespace riq::cli {

struct ArchivSchuss {
    double ring = 0;
    double winkel = 0;
    std::string kommentar;
};

// One live card of an archive table, as riqcli lists it.
struct ArchivKarte {
    int oid = 0;
    std::string datum; // "dd.mm.yyyy", empty without a date
    int typ = 0;
    int soid = 0;
    std::string bemerkung;
    std::vector<ArchivSchuss> schuesse;
};

// The live cards of a "Scheiben.dbf" that match, found as the archive page finds them: newest
// key first, or in key order (as riqcli has always listed the whole archive) when no criterion
// is given. Opens the table exclusively, as the main program does, so it fails with a message
// while RIQ has it open. Throws std::runtime_error for a missing, damaged or locked table; the
// file is never written.
std::vector<ArchivKarte> archivLesen(const std::filesystem::path& tabelle, const TArchivKriterien& kriterien = {});

} // namespace riq::cli
