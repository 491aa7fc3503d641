#pragma once

#include <string>
#include <vector>

namespace riq::cli {

// riqcli wettkampf [--json] [--schuetzen Schuetze.dbf] DATEI.lwk
//
// Shows a league competition file as RIQ loads it: the state, shots per shooter, cards per
// series, per team its name (or the club of its first shooter) and its points by the interim
// standing, per shooter OID, names (from the register when one is given; the table is opened
// exclusively, so not while RIQ runs), results (card key and value), series sums, the regular
// total and the shoot-off total, then the shoot-off pairs and the protocol. The number of
// series follows the file's shots per shooter (3 for 30, otherwise 4); sums are in tenths.
// --json prints one object with the keys "zustand", "schuesse_pro_schuetze",
// "scheiben_pro_serie", "mannschaften" [{"name", "punkte", "schuetzen" [{"oid", "name",
// "vorname", "ergebnisse" [{"scheiben_oid", "wert"}], "serien", "summe", "stechen_summe"}]}],
// "stechen" (one [position, shoot-off total of team 1, shoot-off total of team 2] per
// occupied shoot-off row) and "protokoll". The file is only read.
// args are the words after "wettkampf". Returns 0 when shown, 1 with the message on standard
// error for a missing or damaged file or register, 2 for a wrong call.
int wettkampfBefehl(const std::vector<std::string>& args);

// The usage lines of the command, for riqcli's help.
extern const char* const wettkampfAufruf;

} // namespace riq::cli
