#pragma once

#include <string>
#include <vector>

namespace riq::cli {

// riqcli bericht --pdf AUSGABE.pdf (--scheiben Scheiben.dbf --oid N[,N...] [--liste]
//                [--schuetzen Schuetze.dbf] | --wettkampf DATEI.lwk [--schuetzen Schuetze.dbf])
//
// Writes the card report of the archived cards with these keys (the single-card layout with
// its ring table for one key without --liste, the list layout otherwise) or the league match
// sheet of a competition file as PDF, through the window's own report code. That code needs
// Qt, which riqcli never links: it lives in riqbericht.so beside riqcli and is loaded for
// this command alone. The tables are opened exclusively (not while RIQ runs) and only read.
// args are the words after "bericht". Returns 0 when written, 1 with the message on standard
// error (a missing or damaged file, an unknown key, a PDF that cannot be written, which leaves
// an old file of that name as it was, a PDF that would replace one of the tables or the league
// file or is no plain file, no riqbericht.so), 2 for a wrong call.
int berichtBefehl(const std::vector<std::string>& args);

// The usage lines of the command, for riqcli's help.
extern const char* const berichtAufruf;

} // namespace riq::cli
