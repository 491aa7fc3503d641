#pragma once

#include "TTrefferInfoList.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace riq {
class TDbfTable;
class TSchuetze;
} // namespace riq

namespace riq::wettkampfdatei {

// The byte layout shared by ".lwk" and ".crew": 32-bit little-endian integers, 8-byte IEEE
// doubles, and text fields of one length byte and 80 bytes of Windows-1252 text.

constexpr int TextLaenge = 80;

void schreibeInt(std::string& ziel, std::int32_t wert);
void schreibeByte(std::string& ziel, bool wert);
void schreibeDouble(std::string& ziel, double wert);
// UTF-8 text as Windows-1252 ('?' for what that lacks), cut at 80 bytes, the rest zero.
void schreibeText(std::string& ziel, std::string_view text);
// A protocol line in Windows-1252 with CR LF; a line break inside it becomes a blank, or the
// line would come back as two.
void schreibeZeile(std::string& ziel, std::string_view zeile);

// What makes a file unreadable, in words for the operator ("endet vor ..."); the caller puts
// the file's name in front.
class Defekt : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the layout from bytes already in memory; every read checks that the bytes are there.
class Leser {
public:
    explicit Leser(std::string_view daten)
        : m_Daten(daten)
    {
    }

    std::int32_t Int(const char* was);
    // A count: never negative (Defekt otherwise).
    std::int32_t Anzahl(const char* was);
    bool Byte(const char* was);
    double Double(const char* was);
    std::string Text(const char* was);
    // Whether n records of this size still fit in what is left.
    bool Passt(std::int64_t n, std::int64_t groesse) const { return n * groesse <= static_cast<std::int64_t>(Rest()); }
    std::size_t Rest() const { return m_Daten.size() - m_Pos; }
    // The rest of the bytes as CR LF lines (a lone CR or LF also ends a line), as UTF-8: only
    // the newest `hoechstens` lines, each cut to `zeichen` bytes, so a file of nothing but
    // line breaks costs no more than the lines kept.
    std::vector<std::string> Zeilen(std::size_t hoechstens, std::size_t zeichen);

private:
    std::string_view Nimm(std::size_t n, const char* was);

    std::string_view m_Daten;
    std::size_t m_Pos = 0;
};

// A team block as read, before it becomes shooters.
struct TeamBlock {
    struct Schuetze {
        std::int32_t OID = 0;
        std::vector<TTrefferInfo> Ergebnisse;
    };
    std::string Name;
    std::string Zusatz;
    std::vector<Schuetze> Schuetzen;
};

// Reads one team block; wer names the team in the message ("Mannschaft 1").
TeamBlock LeseTeam(Leser& leser, const std::string& wer);

// The shooters of a block read whole, each loaded from the register by his OID (null, a
// missing record or an unreadable register: empty names); a second entry of an OID is
// dropped. Never throws for the register's sake.
std::vector<std::unique_ptr<TSchuetze>> SchuetzenAusBlock(const TeamBlock& block, TDbfTable* schuetzen);

// The whole file, refused above a size no match comes near (the protocol is the only part
// that grows). Throws std::runtime_error with the German reason.
std::string DateiLesen(const std::filesystem::path& datei);

// Writes the bytes to a temporary file beside datei, flushes it to the disk and renames it over
// datei, so a crash leaves either the old file or the new one. Missing folders are created.
// Throws std::runtime_error with the German reason; datei is then as it was.
void DateiErsetzen(const std::filesystem::path& datei, std::string_view inhalt);

// datei with the extension appended unless it already ends with it, in any case.
std::filesystem::path MitEndung(const std::filesystem::path& datei, std::string_view endung);

} // namespace riq::wettkampfdatei
