#pragma once

#include "TSchuetze.h"
#include "TSubject.h"
#include "WettkampfDatei.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace riq {

class TDbfTable;

// A refused competition or team file, or a refused action of the match ("Mannschaft nicht
// vollständig !", "Auf diesen Schützen (...) sind bereits alle Scheiben gebucht"): the German
// message for the operator. The match is unchanged when it is raised.
class EWettkampf : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Ring modes as the target settings count them.
enum : int { RingZehntel = 0, RingGanze = 1 };

// The sum of a shooter's first n results (all of them for n = 0); in whole-ring mode truncated
// to an integer.
double ErgebnisSumme(const TSchuetze& schuetze, int n, int ringModus);
// The sum of a shooter's results from index k to the end (all for k = 0; 0 beyond the last).
double StechenSumme(const TSchuetze& schuetze, int k);

// A team of a league match: up to seven shooters in line-up order, which it owns. Position p
// of team 1 shoots against position p of team 2.
class TMannschaft {
public:
    static constexpr int MaxSchuetzen = 7;

    TMannschaft() = default;
    TMannschaft(const TMannschaft&) = delete;
    TMannschaft& operator=(const TMannschaft&) = delete;

    bool AufstellungBeendet = false;
    std::string Zusatz; // never set by the program; kept in the files
    std::int32_t Punkte = 0; // written by the interim standing
    std::string Name; // empty: the team is shown under the club of its first shooter
    std::int32_t Reserve = 0; // nothing uses it and no file holds it; cleared with the team

    int Count() const { return static_cast<int>(m_Schuetzen.size()); }
    // Position i (0-based); null outside the team.
    TSchuetze* Items(int i) const;
    // The team's name, or the club of its first shooter when it has none.
    std::string Anzeigename() const;

    // Frees the shooters, clears the flag, both texts, the points and the reserved field.
    void Clear();
    // Position of the shooter with the same OID; -1 if none.
    int IndexOf(const TSchuetze& schuetze) const;
    // Appends the shooter unless one with the same OID is in the team already, whose position
    // is then returned. A full team (seven) takes nobody: -1.
    int AddSchuetze(std::unique_ptr<TSchuetze> schuetze);
    void Entfernen(int i);
    void Tauschen(int i, int j);
    // Clears every shooter's results.
    void ResetErgebnisse();

    // The team block as the ".crew" file holds it (and the competition file twice), appended
    // to ziel.
    void Schreiben(std::string& ziel) const;
    // Writes the team file: ".crew" is appended unless the name ends with it (any case);
    // missing folders are created; the file is replaced whole (a temporary file beside it,
    // flushed, renamed over it). Throws EWettkampf naming the file.
    void SaveToFile(const std::filesystem::path& datei) const;
    // Reads a team file. The file is checked whole before the team changes: a damaged or
    // truncated file raises EWettkampf naming it and the team stays as it was. Each shooter is
    // loaded from schuetzen by its OID (null, or a missing record: empty names); a shooter whose
    // OID is already in the team is not added again.
    void LoadFromFile(const std::filesystem::path& datei, TDbfTable* schuetzen);

private:
    friend class TLigawettkampf;
    std::vector<std::unique_ptr<TSchuetze>> m_Schuetzen;
};

// A league match between two teams, kept in the program folder's current file
// "Daten/current.lwk" after every change so that it survives a crash. A subject: the
// competition page and the main window follow it.
class TLigawettkampf : public TSubject {
public:
    // States.
    enum : int { Keiner = 0, Aufstellung = 5, Beginnt = 8, Laeuft = 10, Beendet = 20 };
    // Rows of the shoot-off grids.
    static constexpr int StechenZeilen = 3;
    // An evening writes a few hundred protocol lines of a few words; a file that brings more
    // keeps its newest lines, each cut to this length, so that a hostile file costs neither
    // memory nor the page's time.
    static constexpr std::size_t MaxProtokollZeilen = 5000;
    static constexpr std::size_t MaxProtokollZeichen = 1000;

    // A match in this program folder: empty teams, 2 cards per series, 40 shots. The
    // start-up check of an unfinished current file is the window's (AktuelleDateiExistiert).
    explicit TLigawettkampf(std::filesystem::path programmordner);

    std::vector<std::string> Protokoll;
    TMannschaft Mannschaft1;
    TMannschaft Mannschaft2;
    double Datum = 0; // a date-time nothing sets; kept in the file
    std::string Text1; // first text field of the file; nothing sets it
    std::string Text2; // second text field of the file
    bool NummerierteScheiben = false;
    std::int32_t ScheibenProSerie = 2;
    bool DateiIgnorieren = false;
    // The shooter whose cards are evaluated now (one of the teams'; null: none).
    TSchuetze* currentSchuetze = nullptr;

    TMannschaft& Mannschaft(int nummer) { return nummer == 2 ? Mannschaft2 : Mannschaft1; }
    int Zustand() const { return m_Zustand; }
    std::int32_t SchuesseProSchuetze() const { return m_SchuesseProSchuetze; }
    // Sets the shots per shooter and notifies.
    void SetSchuesseProSchuetze(std::int32_t n);
    // Set by loading, cleared when read.
    bool Geladen();

    // The number of series n: 3 for "30 Schuss", 4 for "40 Schuss" and for free shooting.
    // The window sets it from its competition kind; riqcli from the file's shots per shooter.
    int SerienAnzahl() const { return m_SerienAnzahl; }
    void SetSerienAnzahl(int n) { m_SerienAnzahl = n; }
    // Cards of a series of ten shots at this many shots per card: 10 / shots per card, at
    // least one (a card that takes ten shots or more is a series of its own).
    static std::int32_t ScheibenProSerieBei(int schussProScheibe);
    // Regular results per shooter: n x ScheibenProSerie.
    // (Any count a file brings stays an int here.)
    int RegulaereErgebnisse() const
    {
        const long long n = static_cast<long long>(m_SerienAnzahl) * ScheibenProSerie;
        return n > 0x7FFFFFFF ? 0x7FFFFFFF : n < 0 ? 0 : static_cast<int>(n);
    }
    // Series s (from 0): the sum of the results s x ScheibenProSerie to (s+1) x ScheibenProSerie - 1
    // that exist, in the ring mode.
    double SerienSumme(const TSchuetze& schuetze, int s, int ringModus) const;
    // Whether (shots per card) x (results) reaches SchuesseProSchuetze.
    bool AlleScheibenGebucht(const TSchuetze& schuetze, int schussProScheibe) const;

    // ---- the current file ----

    // The current file is locked while this match keeps it (from its first save, or from
    // AktuelleDateiSperren, to DeleteCurrent or the end of the match object), so a second
    // program neither replaces nor deletes it. Saving a file another program holds is refused.
    std::filesystem::path AktuelleDatei() const;
    bool AktuelleDateiExistiert() const;
    void SaveCurrent();
    // Deletes the current file (and the note of a booking under way) and lets its lock go; a
    // file another program holds stays (the caller checks whether it is gone).
    void DeleteCurrent();
    // Takes the lock on the current file before it is offered at start-up: Belegt when another
    // program runs the match in it, Fehlt when there is none.
    wettkampfdatei::SperrStand AktuelleDateiSperren();
    // Lets the lock go without touching the file (a file the operator set aside).
    void AktuelleDateiFreigeben() { m_Sperre.Freigeben(); }
    // Removes what saves killed half-way left beside the current file; returns the names.
    std::vector<std::filesystem::path> ResteEntfernen() const;

    // Clears both texts, Datum, both teams with their flags, the shoot-off rows and
    // currentSchuetze; state 0; notifies. The protocol and the current file stay.
    void Clear();
    // A new state: stored; a non-zero state saves the current file; 20 deletes it and reopens
    // both line-ups; notifies. The same state again does nothing.
    void SetZustand(int zustand);
    // Appends a line, cut to MaxProtokollZeichen; beyond MaxProtokollZeilen the oldest goes.
    void AddProtokoll(std::string zeile);

    // ---- line-up (the page's buttons) ----

    // Puts a copy of the shooter (OID and texts) into team mannschaft (1 or 2): nothing when
    // that line-up is finished (-1); otherwise state 5, the shooter added unless he is there
    // already (his position then) or the team is full (-1), and the current file saved.
    // Returns the 0-based position. Throws EWettkampf when the current file cannot be saved.
    int Aufstellen(int mannschaft, const TSchuetze& schuetze);
    // Reads a team file into team mannschaft and sets state 5 (saving the current file); the
    // evaluated shooter is forgotten when he was in that team. A refused file raises EWettkampf
    // and changes nothing (see TMannschaft::LoadFromFile).
    void MannschaftLaden(int mannschaft, const std::filesystem::path& datei, TDbfTable* schuetzen);
    // Clears every shooter's results and the shoot-off rows.
    void ResetErgebnisse();
    // The result entry of the archived card with this OID in either team (null for 0 or none).
    TTrefferInfo* FindeErgebnis(std::int32_t scheibenOID);
    // The team (1 or 2) and the 0-based index of a shooter of the match (the very object, not
    // just the same OID); {0, -1} when he is in neither. The pair's position is index + 1.
    std::pair<int, int> Position(const TSchuetze* schuetze) const;

    // ".lwk" appended unless present (any case); missing folders created; written whole to a
    // temporary file beside it, flushed and renamed over the old one, so a crash leaves the
    // old file or the new one, never a mixture. Throws EWettkampf naming the file.
    void SaveToFile(const std::filesystem::path& datei) const;
    // The bytes SaveToFile writes.
    std::string Inhalt() const;
    // Writes the match as ended (state 20) to datei, as SaveToFile otherwise does: the stop
    // keeps an evening this way, so that loading it shows the match instead of carrying it on.
    // The match in memory and the current file stay as they are. Throws EWettkampf naming the
    // file.
    void BeendetSpeichern(const std::filesystem::path& datei) const;
    // The whole file is read and checked first; a truncated or damaged file raises EWettkampf
    // naming it ("... ist beschädigt ...") and leaves the match and the file unchanged.
    // Otherwise: Clear, take the file's content, mark both line-ups finished when the state is
    // above 9, set Geladen, notify (once). Shooters are loaded from schuetzen (see TMannschaft).
    // The shoot-off rows start empty: the caller sets SerienAnzahl and calls StechenNachLaden.
    void LoadFromFile(const std::filesystem::path& datei, TDbfTable* schuetzen);

    // ---- league booking (the main window's part) ----

    // Books a card's total to currentSchuetze. ersetzen: the last result of the shooter gets
    // this key and value. Otherwise a shooter who has shot all cards and is not in the
    // shoot-off raises "Auf diesen Schützen (" + FullName + ") sind bereits alle Scheiben
    // gebucht"; else the result is added (AddResult). Notifies and saves the current file.
    // Without currentSchuetze: "LigaWettkampf.currentSchuetze = nil !".
    void ErgebnisBuchen(std::int32_t scheibenOID, bool ersetzen, double wert, int schussProScheibe);
    // A corrected card of the match gets its new total; saves the current file. False when the
    // card is not one of the match's.
    bool ErgebnisKorrigieren(std::int32_t scheibenOID, double wert);
    // A value entered by hand in the shoot-off (card key 0) for the shooter at this position
    // (1..7) of team mannschaft (1 or 2); saves the current file (no notification: the page
    // refreshes itself). No shooter there: EWettkampf. A failed save leaves the result out.
    void StechenEintragen(int mannschaft, int position, double wert);

    // ---- a booking under way ----

    // A card of the running match is archived first (that gives its key) and booked second.
    // A note beside the current file, written before the card goes into the archive and
    // removed once it is booked, lets the next start find a card that a stop in between left
    // archived but not booked: a card of this shooter with a key above the archive's last one.
    struct TBuchungsVermerk {
        std::int32_t SchuetzenOID = 0;
        std::int32_t LetzteArchivOID = 0;
    };
    std::filesystem::path VermerkDatei() const;
    // Writes the note (flushed to the disk). Throws EWettkampf naming the file.
    void BuchungVormerken(const TBuchungsVermerk& vermerk);
    // Removes the note.
    void BuchungErledigt();
    // The note a stopped booking left; none when there is none or it cannot be read.
    std::optional<TBuchungsVermerk> OffeneBuchung() const;

    // ---- standing and shoot-off ----

    // One row of the interim standing: the marks of both teams ("1", "0" or empty).
    struct TPaarWertung {
        bool Gezeigt = false; // both shooters exist and have results
        int Punkt1 = 0, Punkt2 = 0;
        bool Stechen = false; // team 1's shooter is in the shoot-off
    };
    // Rows for positions 1..7 (index 0..6); writes each team's Punkte (positions 1 to
    // min(n + 1, size of team 1) with results on both sides).
    std::array<TPaarWertung, TMannschaft::MaxSchuetzen> Zwischenstand();
    // The shoot-off rows: the position (1..7) of the pair in each row, 0 for a free row.
    const std::array<int, StechenZeilen>& StechenPaare() const { return m_Stechen; }
    // Whether the pair at this position (1..7) holds a shoot-off row.
    bool ImStechen(int position) const;
    // Adds every tied pair that has shot all cards to the first free row; a pair already there
    // stays, a fourth finds no row. Returns the positions added (the window logs them).
    std::vector<int> StechenErmitteln(int schussProScheibe, int ringModus);
    // After a load: every pair whose team-1 shooter has more than the regular results.
    void StechenNachLaden();
    // The pair at this position (1..7): both sums differ and both shooters have the same
    // number of results, at least the regular count. False when a shooter is missing.
    bool PaarEntschieden(int position, int ringModus) const;

    // Two totals count as equal when they agree to the hundredth: results are tenths or whole
    // rings, and sums of binary fractions must not part a tie.
    static bool GleicheSumme(double a, double b);

private:
    std::filesystem::path m_Programmordner;
    int m_Zustand = Keiner;
    std::int32_t m_SchuesseProSchuetze = 40;
    int m_SerienAnzahl = 4;
    bool m_Geladen = false;
    std::array<int, StechenZeilen> m_Stechen {};
    // (mutable: writing the current file from a const save moves the lock to the new file)
    mutable wettkampfdatei::Sperre m_Sperre;

    std::string InhaltMitZustand(int zustand) const;
    void Schreiben(const std::filesystem::path& datei, const std::string& inhalt) const;
};

} // namespace riq
