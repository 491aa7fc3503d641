#pragma once

#include "DbfFilter.h"
#include "TSchuetze.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace riq {

class TDataModule1;

// The register's operations that the shooter dialog and riqcli share: search, delete with the
// shooter's cards, and the CSV export and import of club member lists.

// The search fields of the dialog; an empty field does not restrict.
struct TSuchKriterien {
    std::string Vorname;
    std::string Name;
    std::string Bem1;
    std::string Bem2;
    std::string Verein;
    bool Leer() const;
};

// The typed filter of the search: for each non-empty field, the upper-cased field begins with
// the upper-cased text (Windows-1252 upper case, so "mü" finds "Müller" and "Münz", not
// "Amüller"); a quote is a character like any other.
DbfFilter SuchFilter(const TSuchKriterien& kriterien);

// The live shooters that match, in the order of the tag NAME (surname, then first name), each
// with its OID. Reads through the data module's TmpCBTable (switched to the alias
// "schuetze"), which is closed afterwards. Throws EDbfError when the table cannot be read.
std::vector<std::unique_ptr<TSchuetze>> SchuetzenSuchen(TDataModule1& daten, const TSuchKriterien& kriterien);

// Deletes the shooter with that OID and every archived card whose SOID is that OID (marked
// deleted, flushed). A missing shooter is no error; its cards go all the same. An OID of 0 or
// less does nothing (SOID 0 marks the cards without a shooter). Throws EDbfError "Datensatz
// gesperrt !" when a record is locked elsewhere; the cards before it are deleted then, the
// shooter is not.
void SchuetzeLoeschen(TDataModule1& daten, std::int32_t oid);

// ---- CSV ----

// The separators the dialog offers: "; Semikolon", ", Komma", "Tab Tabulator", ". Punkt".
enum class TTrennzeichen { Semikolon = 0, Komma = 1, Tabulator = 2, Punkt = 3 };
char TrennzeichenZeichen(TTrennzeichen art);

// One line of items: an item with a blank, a control character, a double quote or the
// separator is enclosed in double quotes with inner quotes doubled. No line end.
std::string CsvZeile(const std::vector<std::string>& items, char trenner);
// The items of one line as spreadsheets write them (RFC 4180, quotes only where needed): only
// the separator separates, so "SV Grünwald" stays one item; an item that starts with a double
// quote runs to its closing quote (a doubled quote is one quote, the separator inside is
// text), and text after the closing quote is kept; blanks (spaces, tabulators that do not
// separate) around an item are trimmed, blanks inside quotes stay; a separator that ends the
// line adds an empty last item. A line of blanks has no items.
std::vector<std::string> CsvZerlegen(std::string_view zeile, char trenner);

// Writes the shooters into the file (deleted first; missing folders created): the header line
// "oid", "SVorname", "SName", "Verein", "SBem1", then one line per shooter with OID (decimal),
// first name, surname, club, first remark; Windows-1252, every line ending in CR LF. Throws
// std::runtime_error with a German message when the file cannot be written.
void CsvExportieren(const std::filesystem::path& datei, const std::vector<const TSchuetze*>& schuetzen, char trenner);

// Reads a member list and stores every line whose first item is a non-negative integer as a
// new shooter (first name item 2, surname item 3, club item 4, first remark `bemerkung`,
// second remark empty; the number itself is not used), unless a shooter with the same first
// name, name and club is in the register already (or came in on an earlier line). Each step
// goes to `protokoll` as the dialog shows it: "start import:" + file, "Import:" + line for
// every line, "übergangen: Die Zeile beginnt nicht mit einer Nummer." after a line that holds
// no shooter (the header line too; a blank line says nothing more), "übergangen: " + first
// name, name and club + " steht schon im Register." after a shooter already there,
// "*** Error:" + message for a line that fails (fewer than four items, ...; the import goes
// on), and "Import beendet." at the end. The file is read as UTF-8 when it has a byte-order
// mark or a single UTF-8 character of more than one byte anywhere (a line that is not valid
// UTF-8 then fails, and the protocol shows its bad bytes as '?'), else as Windows-1252. A line
// whose first name, surname and club are all blank fails with "Keine Daten !", a line holding
// control characters (other than the tabulator) fails too; an empty file, a file that is no
// text (zero bytes, UTF-16), anything but a regular file (a pipe, a device, a folder) and a
// file of more than 64 MiB give one "*** Error:" line and add nothing. The shooters go into a
// copy of the register beside it, which replaces the register when the list is through, so an
// import killed half-way leaves the register as it was. Throws std::runtime_error file +
// " existiert nich !" for a missing file, EDbfError when the register cannot be read, and
// std::runtime_error when the copy cannot be made or put in place (the register as it was).
// Returns the number of shooters added.
int CsvImportieren(TDataModule1& daten, const std::filesystem::path& datei, char trenner, const std::string& bemerkung,
    const std::function<void(const std::string&)>& protokoll);

} // namespace riq
