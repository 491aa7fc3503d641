#pragma once

#include "TTrefferInfoList.h"

#include <cstdint>
#include <filesystem>
#include <functional>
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

enum class SperrStand {
    Genommen, // the lock is held through the Sperre now
    Belegt, // another program (or another Sperre of this one) holds the file
    Fehlt, // no such file (or none that can be opened)
};

// An exclusive lock (flock) on a match file, held while the match in it is loaded, so that no
// second program replaces the file under the running match. The kernel drops it when the
// process ends, however it ends.
class Sperre {
public:
    Sperre() = default;
    ~Sperre() { Freigeben(); }
    Sperre(const Sperre&) = delete;
    Sperre& operator=(const Sperre&) = delete;

    bool Gehalten() const { return m_Fd >= 0; }
    // Whether the lock is on the file that datei names now.
    bool Haelt(const std::filesystem::path& datei) const;
    void Freigeben();
    // Takes over a descriptor that holds the lock on the file (the one held before is let go).
    void Uebernehmen(int fd);

private:
    int m_Fd = -1;
};

// Takes the lock on datei into sperre (a lock it held before is let go), without waiting.
SperrStand Sperren(const std::filesystem::path& datei, Sperre& sperre);

// Writes the bytes to a temporary file beside datei, flushes it to the disk and renames it over
// datei, so a crash leaves either the old file or the new one. Missing folders are created.
// A datei that another program holds locked is not replaced. With sperre the new file is locked
// through it before it takes the name, so the name is never unlocked in between; without,
// nothing stays locked. The temporary file is locked while it is written, so a left-over one
// tells a running writer from a dead one (ResteEntfernen).
// Throws std::runtime_error with the German reason; datei is then as it was.
void DateiErsetzen(const std::filesystem::path& datei, std::string_view inhalt, Sperre* sperre = nullptr);

// For tests: runs after the temporary file is written and before it takes the name; a test
// that ends its process there leaves what a kill at the worst moment leaves. Empty: nothing.
void SetVorDemUmbenennen(std::function<void()> aufruf);

// Removes the temporary files ("<datei>.~<pid>") that a save killed half-way left beside datei;
// one whose writer still runs (it holds the file locked) stays. Returns what was removed.
std::vector<std::filesystem::path> ResteEntfernen(const std::filesystem::path& datei);

// datei with the extension appended unless it already ends with it, in any case.
std::filesystem::path MitEndung(const std::filesystem::path& datei, std::string_view endung);

} // namespace riq::wettkampfdatei
