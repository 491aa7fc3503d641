/*
 * Holds a league match between two teams of up to seven shooters, its state and protocol, and
 * works out the interim standing and the shoot-off from each shooter's results. Each action that
 * changes the match in memory then saves the whole match to the program folder's current file.
 * SpeichernOderZurueck undoes the in-memory change and rethrows when that save fails. The current
 * file is locked while the match keeps it. A small note file beside it marks a card that was
 * archived but not yet booked. Loading reads and checks a file completely before it touches any
 * member.
 */
#include "TLigawettkampf.h"

#include "WettkampfDatei.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <locale>
#include <system_error>
#include <tuple>
#include <utility>

namespace riq {

namespace {

// Brings back what an action changed when the current file cannot take it, so a match in
// memory never runs ahead of the file that has to survive a crash.
template <typename Rueckgaengig>
void SpeichernOderZurueck(TLigawettkampf& wettkampf, Rueckgaengig rueckgaengig)
{
    // The undo runs for any exception and the same exception is rethrown. The undo lambdas capture
    // locals by reference, so it has to run here, while they still exist.
    try {
        wettkampf.SaveCurrent();
    } catch (...) {
        rueckgaengig();
        throw;
    }
}

} // namespace

TLigawettkampf::TLigawettkampf(std::filesystem::path programmordner)
    : m_Programmordner(std::move(programmordner))
{
    SetSchuesseProSchuetze(40);
}

void TLigawettkampf::SetSchuesseProSchuetze(std::int32_t n)
{
    m_SchuesseProSchuetze = n;
    Notify();
}

// Reading the flag clears it, so a second call returns false until the next load.
bool TLigawettkampf::Geladen()
{
    return std::exchange(m_Geladen, false);
}

// Examples: 1 shot per card gives 10 cards. 3 gives 3, because integer division drops the rest. 10
// or more gives 1. Zero or a negative count is treated as 1, which gives 10.
std::int32_t TLigawettkampf::ScheibenProSerieBei(int schussProScheibe)
{
    return std::max(1, 10 / std::max(1, schussProScheibe));
}

// Series s covers indices s × ScheibenProSerie up to the next series or the end of the list. For
// example, with 2 cards per series, s = 1 sums results 2 and 3. The product is taken in 64 bits so
// that large values from a file cannot overflow. In whole-ring mode, 1e-9 is added before
// truncating, so a binary sum such as 19.9999999 counts as 20.
double TLigawettkampf::SerienSumme(const TSchuetze& schuetze, int s, int ringModus) const
{
    if (s < 0 || ScheibenProSerie <= 0)
        return 0;
    const auto& liste = schuetze.Ergebnisse();
    const std::int64_t von = static_cast<std::int64_t>(s) * ScheibenProSerie;
    const std::int64_t bis = std::min<std::int64_t>(von + ScheibenProSerie, liste.Count());
    double summe = 0;
    for (std::int64_t i = von; i < bis; ++i)
        summe += liste[static_cast<int>(i)].Wert;
    return ringModus == RingGanze ? std::trunc(summe + 1e-9) : summe;
}

// Example: 5 shots per card and 8 results make 40, which reaches 40 shots per shooter. The product
// is 64-bit.
bool TLigawettkampf::AlleScheibenGebucht(const TSchuetze& schuetze, int schussProScheibe) const
{
    return static_cast<std::int64_t>(schussProScheibe) * schuetze.Ergebnisse().Count() >= m_SchuesseProSchuetze;
}

std::filesystem::path TLigawettkampf::AktuelleDatei() const
{
    return m_Programmordner / "Daten" / "current.lwk";
}

bool TLigawettkampf::AktuelleDateiExistiert() const
{
    std::error_code ec;
    return std::filesystem::exists(AktuelleDatei(), ec);
}

void TLigawettkampf::SaveCurrent()
{
    SaveToFile(AktuelleDatei());
}

// The lock is taken first. If another program holds the file, nothing is removed. Removal errors
// are swallowed through the error_code.
void TLigawettkampf::DeleteCurrent()
{
    // The caller checks whether the file is gone (the start-up check names it if not).
    if (wettkampfdatei::Sperren(AktuelleDatei(), m_Sperre) == wettkampfdatei::SperrStand::Belegt)
        return;
    std::error_code ec;
    std::filesystem::remove(AktuelleDatei(), ec);
    std::filesystem::remove(VermerkDatei(), ec);
    m_Sperre.Freigeben();
}

std::filesystem::path TLigawettkampf::VermerkDatei() const
{
    return m_Programmordner / "Daten" / "current.lwk.buchung";
}

// The note is one line, "shooter OID, space, last archive OID", for example "12 345\n". Any
// failure to write it becomes EWettkampf.
void TLigawettkampf::BuchungVormerken(const TBuchungsVermerk& vermerk)
{
    try {
        wettkampfdatei::DateiErsetzen(VermerkDatei(),
            std::to_string(vermerk.SchuetzenOID) + " " + std::to_string(vermerk.LetzteArchivOID) + "\n");
    } catch (const std::exception& e) {
        throw EWettkampf(e.what());
    }
}

void TLigawettkampf::BuchungErledigt()
{
    std::error_code ec;
    std::filesystem::remove(VermerkDatei(), ec);
}

// The classic locale keeps digit grouping out of the parse. A missing or unreadable file, a
// shooter OID of 0 or less, or a negative archive OID all give no note.
std::optional<TLigawettkampf::TBuchungsVermerk> TLigawettkampf::OffeneBuchung() const
{
    std::ifstream ein(VermerkDatei());
    ein.imbue(std::locale::classic());
    TBuchungsVermerk vermerk;
    if (!(ein >> vermerk.SchuetzenOID >> vermerk.LetzteArchivOID) || vermerk.SchuetzenOID <= 0
        || vermerk.LetzteArchivOID < 0)
        return std::nullopt;
    return vermerk;
}

wettkampfdatei::SperrStand TLigawettkampf::AktuelleDateiSperren()
{
    return wettkampfdatei::Sperren(AktuelleDatei(), m_Sperre);
}

std::vector<std::filesystem::path> TLigawettkampf::ResteEntfernen() const
{
    auto entfernt = wettkampfdatei::ResteEntfernen(AktuelleDatei());
    for (auto& rest : wettkampfdatei::ResteEntfernen(VermerkDatei()))
        entfernt.push_back(std::move(rest));
    return entfernt;
}

// The state is set directly rather than through SetZustand, so nothing is saved or deleted here.
void TLigawettkampf::Clear()
{
    Text1.clear();
    Text2.clear();
    Datum = 0;
    currentSchuetze = nullptr;
    Mannschaft1.Clear();
    Mannschaft2.Clear();
    m_Stechen = {};
    m_Zustand = Keiner;
    Notify();
}

// If the save fails, the old state comes back and the exception propagates without notifying.
// Example: going from 5 to 8 with a failing save leaves the state at 5. State 0 neither saves nor
// deletes. State 20 deletes the file and reopens both line-ups.
void TLigawettkampf::SetZustand(int zustand)
{
    if (zustand == m_Zustand)
        return;
    const int alt = m_Zustand;
    m_Zustand = zustand;
    // (a finished match is deleted at once, so saving it first would only add a way to fail)
    if (zustand != Keiner && zustand != Beendet)
        SpeichernOderZurueck(*this, [&] { m_Zustand = alt; });
    if (zustand == Beendet) {
        DeleteCurrent();
        Mannschaft1.AufstellungBeendet = false;
        Mannschaft2.AufstellungBeendet = false;
    }
    Notify();
}

void TLigawettkampf::AddProtokoll(std::string zeile)
{
    if (zeile.size() > MaxProtokollZeichen) {
        // (cut between two characters: a UTF-8 sequence stays whole)
        std::size_t laenge = MaxProtokollZeichen;
        // The cut moves back over UTF-8 continuation bytes (10xxxxxx). If byte 1000 continues a
        // character that starts at byte 999, the line keeps 999 bytes and drops that character
        // whole. Indexing at MaxProtokollZeichen is in range because the line is longer than that.
        while (laenge > 0 && (static_cast<unsigned char>(zeile[laenge]) & 0xC0) == 0x80)
            --laenge;
        zeile.resize(laenge);
    }
    Protokoll.push_back(std::move(zeile));
    // Only the newest MaxProtokollZeilen lines are kept.
    if (Protokoll.size() > MaxProtokollZeilen)
        Protokoll.erase(Protokoll.begin(), Protokoll.end() - MaxProtokollZeilen);
}

// The team gets its own copy, independent of the caller's object. SetZustand may already throw
// before anything is added. The save-and-remove step runs only when the team actually grew. A
// shooter already present, or a full team (-1), does not lead to a second save.
int TLigawettkampf::Aufstellen(int mannschaft, const TSchuetze& schuetze)
{
    TMannschaft& team = Mannschaft(mannschaft);
    if (team.AufstellungBeendet)
        return -1;
    SetZustand(Aufstellung);
    auto kopie = std::make_unique<TSchuetze>(schuetze.Datenbank());
    kopie->Assign(&schuetze);
    const int vorher = team.Count();
    const int position = team.AddSchuetze(std::move(kopie));
    if (team.Count() > vorher)
        SpeichernOderZurueck(*this, [&] { team.Entfernen(position); });
    return position;
}

void TLigawettkampf::MannschaftLaden(int mannschaft, const std::filesystem::path& datei, TDbfTable* schuetzen)
{
    TMannschaft& team = Mannschaft(mannschaft);
    // This is worked out before loading because loading frees the team's shooters. Afterwards
    // currentSchuetze would point at a freed object and could no longer be found in the team. Any
    // number other than 2 means team 1, as in Mannschaft().
    const bool inDerMannschaft = Position(currentSchuetze).first == (mannschaft == 2 ? 2 : 1);
    team.LoadFromFile(datei, schuetzen);
    if (inDerMannschaft)
        currentSchuetze = nullptr;
    // When the state is already 5, SetZustand would do nothing, so the file is saved directly.
    if (m_Zustand == Aufstellung)
        SaveCurrent();
    else
        SetZustand(Aufstellung);
}

void TLigawettkampf::ResetErgebnisse()
{
    Mannschaft1.ResetErgebnisse();
    Mannschaft2.ResetErgebnisse();
    // Without results nobody is tied: rows kept from a loaded match would let its pairs book
    // cards past their count.
    m_Stechen = {};
}

// The first matching entry is returned, searching team 1 and then team 2. The pointer is only
// valid until that shooter's list changes.
TTrefferInfo* TLigawettkampf::FindeErgebnis(std::int32_t scheibenOID)
{
    // 0 is a value entered by hand, -1 a card never stored: neither is one card.
    if (scheibenOID == 0 || scheibenOID == -1)
        return nullptr;
    for (TMannschaft* team : { &Mannschaft1, &Mannschaft2 })
        for (auto& s : team->m_Schuetzen) {
            auto& liste = s->Ergebnisse();
            for (int i = 0; i < liste.Count(); ++i)
                if (liste[i].ScheibenOID == scheibenOID)
                    return &liste[i];
        }
    return nullptr;
}

// Shooters are compared by address, so a copy with the same OID is not found.
std::pair<int, int> TLigawettkampf::Position(const TSchuetze* schuetze) const
{
    if (schuetze) {
        for (int t = 1; t <= 2; ++t) {
            const TMannschaft& team = t == 1 ? Mannschaft1 : Mannschaft2;
            for (int i = 0; i < team.Count(); ++i)
                if (team.Items(i) == schuetze)
                    return { t, i };
        }
    }
    return { 0, -1 };
}

std::string TLigawettkampf::Inhalt() const
{
    return InhaltMitZustand(m_Zustand);
}

// The field order is the file format. LoadFromFile reads the same fields in the same order, so a
// change in one must be made in the other.
std::string TLigawettkampf::InhaltMitZustand(int zustand) const
{
    using namespace wettkampfdatei;
    std::string inhalt;
    schreibeInt(inhalt, ScheibenProSerie);
    schreibeText(inhalt, Text2);
    schreibeDouble(inhalt, Datum);
    schreibeText(inhalt, Text1);
    schreibeInt(inhalt, zustand);
    schreibeByte(inhalt, NummerierteScheiben);
    schreibeInt(inhalt, m_SchuesseProSchuetze);
    Mannschaft1.Schreiben(inhalt);
    Mannschaft2.Schreiben(inhalt);
    for (const auto& zeile : Protokoll)
        schreibeZeile(inhalt, zeile);
    return inhalt;
}

void TLigawettkampf::SaveToFile(const std::filesystem::path& datei) const
{
    Schreiben(datei, Inhalt());
}

void TLigawettkampf::BeendetSpeichern(const std::filesystem::path& datei) const
{
    Schreiben(datei, InhaltMitZustand(Beendet));
}

void TLigawettkampf::Schreiben(const std::filesystem::path& datei, const std::string& inhalt) const
{
    using namespace wettkampfdatei;
    const auto ziel = MitEndung(datei, ".lwk");
    // Only the current file is kept locked; a match saved elsewhere is let go at once.
    std::error_code ec;
    // The lexical comparison covers a current file that does not exist yet, since equivalent
    // reports an error through ec when a path is missing. Only the current file is written under
    // the lock.
    const bool aktuell = ziel.lexically_normal() == AktuelleDatei().lexically_normal()
        || std::filesystem::equivalent(ziel, AktuelleDatei(), ec);
    try {
        DateiErsetzen(ziel, inhalt, aktuell ? &m_Sperre : nullptr);
    } catch (const std::exception& e) {
        throw EWettkampf(e.what());
    }
}

void TLigawettkampf::LoadFromFile(const std::filesystem::path& datei, TDbfTable* schuetzen)
{
    using namespace wettkampfdatei;
    // Everything is read and checked before the match changes, so a refused file leaves the
    // running match as it was.
    std::int32_t scheibenProSerie = 0, zustand = 0, schuesse = 0;
    std::string text1, text2;
    double datum = 0;
    bool nummeriert = false;
    TeamBlock team1, team2;
    std::vector<std::string> protokoll;
    try {
        const std::string inhalt = DateiLesen(datei);
        Leser leser(inhalt);
        scheibenProSerie = leser.Anzahl("der Zahl der Scheiben pro Serie");
        text2 = leser.Text("dem zweiten Textfeld");
        datum = leser.Double("dem Datum");
        text1 = leser.Text("dem ersten Textfeld");
        zustand = leser.Int("dem Zustand");
        nummeriert = leser.Byte("der Nummerierung");
        schuesse = leser.Anzahl("der Zahl der Schüsse pro Schütze");
        team1 = LeseTeam(leser, "Mannschaft 1");
        team2 = LeseTeam(leser, "Mannschaft 2");
        protokoll = leser.Zeilen(MaxProtokollZeilen, MaxProtokollZeichen);
    } catch (const Defekt& e) {
        // A Defekt names the file as damaged. Any other failure, such as an unreadable file,
        // passes its own message on.
        throw EWettkampf("Die Wettkampfdatei " + datei.string() + " ist beschädigt: " + e.what() + ".");
    } catch (const std::exception& e) {
        throw EWettkampf(e.what());
    }
    auto schuetzen1 = SchuetzenAusBlock(team1, schuetzen);
    auto schuetzen2 = SchuetzenAusBlock(team2, schuetzen);

    Text1 = std::move(text1);
    Text2 = std::move(text2);
    Datum = datum;
    currentSchuetze = nullptr;
    m_Stechen = {};
    // The structured bindings unpack tuples of references, so team, block and liste are the
    // members and locals themselves. States above 9 (Laeuft, Beendet) mark both line-ups finished.
    for (auto [team, block, liste] : { std::tie(Mannschaft1, team1, schuetzen1), std::tie(Mannschaft2, team2, schuetzen2) }) {
        team.Clear();
        team.Name = std::move(block.Name);
        team.Zusatz = std::move(block.Zusatz);
        team.m_Schuetzen = std::move(liste);
        team.AufstellungBeendet = zustand > 9;
    }
    ScheibenProSerie = scheibenProSerie;
    m_Zustand = zustand;
    NummerierteScheiben = nummeriert;
    m_SchuesseProSchuetze = schuesse;
    Protokoll = std::move(protokoll);
    m_Geladen = true;
    Notify();
}

void TLigawettkampf::ErgebnisBuchen(std::int32_t scheibenOID, bool ersetzen, double wert, int schussProScheibe)
{
    if (!currentSchuetze)
        throw EWettkampf("LigaWettkampf.currentSchuetze = nil !");
    TSchuetze& schuetze = *currentSchuetze;
    auto& liste = schuetze.Ergebnisse();
    // The whole list is copied so that a failed save can put it back exactly.
    const TTrefferInfoList vorher = liste;
    if (ersetzen && liste.Last()) {
        liste.Last()->ScheibenOID = scheibenOID;
        liste.Last()->Wert = wert;
    } else {
        // (with nothing booked yet there is no last result to replace: the card is a new one)
        const int position = Position(&schuetze).second + 1;
        if (AlleScheibenGebucht(schuetze, schussProScheibe) && !(position > 0 && ImStechen(position)))
            throw EWettkampf("Auf diesen Schützen (" + schuetze.FullName() + ") sind bereits alle Scheiben gebucht");
        liste.AddResult({ scheibenOID, wert });
    }
    SpeichernOderZurueck(*this, [&] { liste = vorher; });
    Notify();
}

// Only the value changes and the key stays. Unlike ErgebnisBuchen, this does not notify.
bool TLigawettkampf::ErgebnisKorrigieren(std::int32_t scheibenOID, double wert)
{
    TTrefferInfo* eintrag = FindeErgebnis(scheibenOID);
    if (!eintrag)
        return false;
    const double alt = eintrag->Wert;
    eintrag->Wert = wert;
    SpeichernOderZurueck(*this, [&] { eintrag->Wert = alt; });
    return true;
}

void TLigawettkampf::StechenEintragen(int mannschaft, int position, double wert)
{
    // Items returns null for a position outside the team, including 0 and anything above its size.
    TSchuetze* schuetze = Mannschaft(mannschaft).Items(position - 1);
    if (!schuetze)
        throw EWettkampf("Auf Position " + std::to_string(position) + " der Mannschaft " + std::to_string(mannschaft)
            + " steht kein Schütze.");
    auto& liste = schuetze->Ergebnisse();
    const TTrefferInfoList vorher = liste;
    liste.AddResult({ 0, wert });
    SpeichernOderZurueck(*this, [&] { liste = vorher; });
}

// Example: 0.1 + 0.2 and 0.3 both round to 30 hundredths and count as equal.
bool TLigawettkampf::GleicheSumme(double a, double b)
{
    return std::llround(a * 100) == std::llround(b * 100);
}

// A tied pair gives both teams a point. The first n + 1 pairs count, capped at the size of team 1.
// For example, with n = 4 and seven shooters, pairs 1 to 5 score and pairs 6 and 7 are only shown.
// Writing each team's Punkte is a side effect of this call.
std::array<TLigawettkampf::TPaarWertung, TMannschaft::MaxSchuetzen> TLigawettkampf::Zwischenstand()
{
    std::array<TPaarWertung, TMannschaft::MaxSchuetzen> zeilen {};
    // Only the pairs of the regular line-up score; the later positions are shown, not counted.
    const int gewertet = std::min(m_SerienAnzahl + 1, Mannschaft1.Count());
    std::int32_t punkte1 = 0, punkte2 = 0;
    for (int p = 1; p <= TMannschaft::MaxSchuetzen; ++p) {
        const TSchuetze* s1 = Mannschaft1.Items(p - 1);
        const TSchuetze* s2 = Mannschaft2.Items(p - 1);
        auto& zeile = zeilen[static_cast<std::size_t>(p - 1)];
        zeile.Stechen = ImStechen(p);
        if (!s1 || !s2 || s1->Ergebnisse().Count() == 0 || s2->Ergebnisse().Count() == 0)
            continue;
        const double summe1 = s1->Ergebnisse().Summe();
        const double summe2 = s2->Ergebnisse().Summe();
        zeile.Gezeigt = true;
        if (GleicheSumme(summe1, summe2)) {
            zeile.Punkt1 = zeile.Punkt2 = 1;
        } else {
            zeile.Punkt1 = summe1 > summe2 ? 1 : 0;
            zeile.Punkt2 = summe1 > summe2 ? 0 : 1;
        }
        if (p <= gewertet) {
            punkte1 += zeile.Punkt1;
            punkte2 += zeile.Punkt2;
        }
    }
    Mannschaft1.Punkte = punkte1;
    Mannschaft2.Punkte = punkte2;
    return zeilen;
}

bool TLigawettkampf::ImStechen(int position) const
{
    // Free rows hold 0, so position 0 is excluded explicitly.
    return position > 0 && std::find(m_Stechen.begin(), m_Stechen.end(), position) != m_Stechen.end();
}

namespace {

// Puts the pair into the first free shoot-off row; false when it is there already or no row
// is free.
bool InsStechen(std::array<int, TLigawettkampf::StechenZeilen>& zeilen, int position)
{
    // The duplicate check comes first, so a pair already in a row is never given a second one.
    if (std::find(zeilen.begin(), zeilen.end(), position) != zeilen.end())
        return false;
    const auto frei = std::find(zeilen.begin(), zeilen.end(), 0);
    if (frei == zeilen.end())
        return false;
    *frei = position;
    return true;
}

} // namespace

// This covers the same pairs that score in the standing. Both shooters need every card booked and
// equal totals over all their results in the given ring mode. Pairs that already hold a row are
// not returned again.
std::vector<int> TLigawettkampf::StechenErmitteln(int schussProScheibe, int ringModus)
{
    std::vector<int> neu;
    const int bis = std::min(m_SerienAnzahl + 1, Mannschaft1.Count());
    for (int p = 1; p <= bis; ++p) {
        const TSchuetze* s1 = Mannschaft1.Items(p - 1);
        const TSchuetze* s2 = Mannschaft2.Items(p - 1);
        if (!s1 || !s2 || s1->Ergebnisse().Count() == 0 || s2->Ergebnisse().Count() == 0)
            continue;
        if (!AlleScheibenGebucht(*s1, schussProScheibe) || !AlleScheibenGebucht(*s2, schussProScheibe))
            continue;
        if (!GleicheSumme(ErgebnisSumme(*s1, 0, ringModus), ErgebnisSumme(*s2, 0, ringModus)))
            continue;
        if (InsStechen(m_Stechen, p))
            neu.push_back(p);
    }
    return neu;
}

void TLigawettkampf::StechenNachLaden()
{
    // Every position of team 1 is scanned, not only the scored ones. A pair with results beyond
    // the regular count must have shot in a shoot-off. Rows fill in position order, and any
    // further pairs find none.
    for (int p = 1; p <= Mannschaft1.Count(); ++p) {
        const TSchuetze* s1 = Mannschaft1.Items(p - 1);
        if (s1 && Mannschaft2.Items(p - 1) && s1->Ergebnisse().Count() > RegulaereErgebnisse())
            InsStechen(m_Stechen, p);
    }
}

// Example: with 8 regular results, 9 against 9 with different sums is decided. 9 against 8 is not
// decided yet.
bool TLigawettkampf::PaarEntschieden(int position, int ringModus) const
{
    const TSchuetze* s1 = Mannschaft1.Items(position - 1);
    const TSchuetze* s2 = Mannschaft2.Items(position - 1);
    if (!s1 || !s2)
        return false;
    const int anzahl = s1->Ergebnisse().Count();
    return anzahl == s2->Ergebnisse().Count() && anzahl >= RegulaereErgebnisse()
        && !GleicheSumme(ErgebnisSumme(*s1, 0, ringModus), ErgebnisSumme(*s2, 0, ringModus));
}

} // namespace riq
