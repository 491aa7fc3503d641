/*
 * Keeps a team of up to MaxSchuetzen shooters as owned pointers, sums their results, and saves or
 * loads the team in the shared match-file layout. Saving writes name, addition, count, then each
 * shooter's OID and results into a string and replaces the ".crew" file with it. Loading reads the
 * whole file, parses one team block, then builds shooters from it, taking names from the register
 * when one is given. File and parse errors come out as EWettkampf. The team is cleared and
 * refilled only after parsing and building succeed.
 */
#include "TLigawettkampf.h"

#include "WettkampfDatei.h"

#include "TDbfTable.h"

#include <cmath>
#include <exception>
#include <utility>

namespace riq {

namespace {

double ringModusSumme(double summe, int ringModus)
{
    // Whole rings drop the tenths; the tiny lift keeps a sum like 371.99999... of tenths
    // from losing a ring it has.
    return ringModus == RingGanze ? std::trunc(summe + 1e-9) : summe;
}

} // namespace

double ErgebnisSumme(const TSchuetze& schuetze, int n, int ringModus)
{
    const auto& liste = schuetze.Ergebnisse();
    // An n of zero or less sums every result, and a larger n is capped at the count: with 3
    // results, n = 5 sums all three.
    const int bis = n <= 0 ? liste.Count() : std::min(n, liste.Count());
    double summe = 0;
    for (int i = 0; i < bis; ++i)
        summe += liste[i].Wert;
    return ringModusSumme(summe, ringModus);
}

double StechenSumme(const TSchuetze& schuetze, int k)
{
    const auto& liste = schuetze.Ergebnisse();
    double summe = 0;
    // Sums the results after the first k, so a negative k starts at the first; unlike
    // ErgebnisSumme, no ring mode is applied.
    for (int i = std::max(k, 0); i < liste.Count(); ++i)
        summe += liste[i].Wert;
    return summe;
}

TSchuetze* TMannschaft::Items(int i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    return m_Schuetzen[static_cast<std::size_t>(i)].get();
}

std::string TMannschaft::Anzeigename() const
{
    // An unnamed team that has shooters shows the first shooter's club.
    if (!Name.empty() || m_Schuetzen.empty())
        return Name;
    return m_Schuetzen.front()->Verein();
}

void TMannschaft::Clear()
{
    m_Schuetzen.clear();
    AufstellungBeendet = false;
    Zusatz.clear();
    Name.clear();
    Punkte = 0;
    Reserve = 0;
}

int TMannschaft::IndexOf(const TSchuetze& schuetze) const
{
    // Shooters are matched by OID, not by object identity.
    for (int i = 0; i < Count(); ++i)
        if (m_Schuetzen[static_cast<std::size_t>(i)]->OID() == schuetze.OID())
            return i;
    return -1;
}

int TMannschaft::AddSchuetze(std::unique_ptr<TSchuetze> schuetze)
{
    if (!schuetze)
        return -1;
    // A shooter whose OID is already in the team is not added twice; the existing index is
    // returned and the passed object is destroyed, as it is when the team is full.
    if (const int i = IndexOf(*schuetze); i >= 0)
        return i;
    if (Count() >= MaxSchuetzen)
        return -1;
    m_Schuetzen.push_back(std::move(schuetze));
    return Count() - 1;
}

void TMannschaft::Entfernen(int i)
{
    if (i >= 0 && i < Count())
        m_Schuetzen.erase(m_Schuetzen.begin() + i);
}

void TMannschaft::Tauschen(int i, int j)
{
    if (i >= 0 && i < Count() && j >= 0 && j < Count())
        std::swap(m_Schuetzen[static_cast<std::size_t>(i)], m_Schuetzen[static_cast<std::size_t>(j)]);
}

void TMannschaft::ResetErgebnisse()
{
    for (auto& s : m_Schuetzen)
        s->Ergebnisse().Clear();
}

void TMannschaft::Schreiben(std::string& ziel) const
{
    using namespace wettkampfdatei;
    schreibeText(ziel, Name);
    schreibeText(ziel, Zusatz);
    schreibeInt(ziel, Count());
    for (const auto& s : m_Schuetzen) {
        // Per shooter: OID, result count, then pairs of target OID and value, the order LeseTeam
        // reads back.
        schreibeInt(ziel, s->OID());
        const auto& liste = s->Ergebnisse();
        schreibeInt(ziel, liste.Count());
        for (int i = 0; i < liste.Count(); ++i) {
            schreibeInt(ziel, liste[i].ScheibenOID);
            schreibeDouble(ziel, liste[i].Wert);
        }
    }
}

void TMannschaft::SaveToFile(const std::filesystem::path& datei) const
{
    std::string inhalt;
    Schreiben(inhalt);
    try {
        wettkampfdatei::DateiErsetzen(wettkampfdatei::MitEndung(datei, ".crew"), inhalt);
    } catch (const std::exception& e) {
        // Any failure to write comes out as EWettkampf with the same message.
        throw EWettkampf(e.what());
    }
}

std::vector<std::unique_ptr<TSchuetze>> wettkampfdatei::SchuetzenAusBlock(const wettkampfdatei::TeamBlock& block, TDbfTable* schuetzen)
{
    std::vector<std::unique_ptr<TSchuetze>> liste;
    for (const auto& gelesen : block.Schuetzen) {
        // The first entry of a shooter wins; a second one with the same OID is dropped.
        bool doppelt = false;
        for (const auto& s : liste)
            doppelt = doppelt || s->OID() == gelesen.OID;
        if (doppelt)
            continue;
        auto s = std::make_unique<TSchuetze>(true);
        s->setOID(gelesen.OID);
        if (schuetzen) {
            try {
                // a shooter deleted from the register keeps his place with empty names
                s->Load(*schuetzen, true);
            } catch (const std::exception&) {
                // a register that cannot be read names nobody; the results still count
            }
            // The OID is set again after Load, so the shooter keeps the OID from the file whatever
            // Load leaves in it.
            s->setOID(gelesen.OID);
        }
        for (const auto& e : gelesen.Ergebnisse)
            s->Ergebnisse().AddResult(e);
        liste.push_back(std::move(s));
    }
    return liste;
}

void TMannschaft::LoadFromFile(const std::filesystem::path& datei, TDbfTable* schuetzen)
{
    wettkampfdatei::TeamBlock block;
    try {
        const std::string inhalt = wettkampfdatei::DateiLesen(datei);
        wettkampfdatei::Leser leser(inhalt);
        block = wettkampfdatei::LeseTeam(leser, "Mannschaft");
    } catch (const wettkampfdatei::Defekt& e) {
        throw EWettkampf("Die Mannschaftsdatei " + datei.string() + " ist beschädigt: " + e.what() + ".");
    } catch (const std::exception& e) {
        throw EWettkampf(e.what());
    }
    // The shooters are built before Clear, so an exception up to this point leaves the team
    // unchanged.
    auto neu = wettkampfdatei::SchuetzenAusBlock(block, schuetzen);
    Clear();
    Name = std::move(block.Name);
    Zusatz = std::move(block.Zusatz);
    m_Schuetzen = std::move(neu);
}

} // namespace riq
