#pragma once

#include <string>
#include <vector>

namespace riq::cli {

// riqcli schuetzen [--json] [--vorname TEXT] [--name TEXT] [--bem1 TEXT] [--bem2 TEXT]
//                  [--verein TEXT] Schuetze.dbf
// riqcli schuetzen --import DATEI [--trennzeichen ';'|','|tab|'.'] [--bemerkung TEXT] Schuetze.dbf
// riqcli schuetzen --export DATEI [--trennzeichen ';'|','|tab|'.'] Schuetze.dbf
//
// The shooter register without the dialog: the search of "Schützendaten" (each field begins
// with its text, case and umlauts folded) listing the live shooters in name order, and the
// dialog's CSV import and export. The table's folder is the data path, as the program folder
// is RIQ's: the tables are opened exclusively there, and a missing "Scheiben.dbf" is created
// beside the register; a missing "Schuetze.dbf" is created only by the import.
// args are the words after "schuetzen". Returns 0 when done, 1 with a message on standard
// error (a missing, damaged or locked table, a missing import file, an export that cannot be
// written, which leaves an old file of that name as it was, an export that names one of the
// tables or no plain file, refused before a table is opened, an import with lines that failed:
// the good lines are stored all the same), 2 for a wrong call.
int schuetzenBefehl(const std::vector<std::string>& args);

// The usage lines of the command, for riqcli's help.
extern const char* const schuetzenAufruf;

} // namespace riq::cli
