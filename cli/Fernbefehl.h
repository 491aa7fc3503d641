#pragma once

#include <string>
#include <vector>

namespace riq::cli {

// riqcli fernbefehl (--datei BILD | --scannen) [--zeit MS]
//
// Hands the running RIQ of this user a command, as a range's software does: evaluate the
// picture file BILD (which must lie in RIQ's import folder; RIQ deletes it afterwards) or scan
// and evaluate a new sheet. --zeit 0 (the default) waits until RIQ has carried the command
// out; otherwise at most MS milliseconds. args are the words after "fernbefehl". Returns 0
// when the command was delivered, 1 with "No Recipient found!" or the error on standard
// error, 2 for a wrong call.
int fernbefehlBefehl(const std::vector<std::string>& args);

// The usage lines of the command, for riqcli's help.
extern const char* const fernbefehlAufruf;

} // namespace riq::cli
