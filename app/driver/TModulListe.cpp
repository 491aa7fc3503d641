/*
 * Builds and owns the ordered list of target-type modules. Registrieren probes the program folder,
 * adds the built-in air-pistol module first and the optional library modules after it, then has
 * every module read its settings. Lookups go by index (Items), by Name (NachName, TypcodeVon), or
 * by skipping entry 0 (ErstesTypModulAb1). AlleLaden and AlleSpeichern walk the modules in
 * registration order.
 */
#include "TModulListe.h"

#include "ProgramFolder.h"
#include "TMultiScheibenModul.h"

#include <stdexcept>
#include <system_error>

namespace riq {

namespace {

// Whether the folder holds an optional evaluation module: a name "RIQ_" + anything + ".so",
// the extension exactly ".so" (so "RIQ_LG.so.bak" or "RIQ_LG.sox" do not count).
bool HatZusatzmodul(const std::filesystem::path& ordner)
{
    // The error_code overloads keep a missing or unreadable folder from throwing; it simply counts
    // as having no module.
    std::error_code ec;
    if (std::filesystem::is_regular_file(ordner / "rmIII.so", ec))
        return true;
    // The loop stops at the first listing error, so a folder that cannot be listed yields false.
    for (std::filesystem::directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // size > 7 requires at least one character between "RIQ_" (4) and ".so" (3), so the prefix
        // and suffix cannot overlap; "RIQ_LG.so" has 9 characters and counts, "RIQ_.so" does not.
        if (name.size() > 7 && name.starts_with("RIQ_") && name.ends_with(".so") && it->is_regular_file(ec))
            return true;
    }
    return false;
}

} // namespace

TModulListe TModulListe::Registrieren()
{
    TModulListe liste;
    const auto ordner = programFolder();
    // Added before any probing so it is entry 0 whatever the folder holds; the empty path means no
    // library is bound.
    liste.Add(std::make_unique<TScheibenTypModul>("Luftpistole", 1, std::filesystem::path()));
    // The gate only decides whether the two known files are checked at all; each file still has to
    // exist on its own.
    if (HatZusatzmodul(ordner)) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(ordner / "RIQ_LG.so", ec))
            liste.Add(std::make_unique<TMultiScheibenModul>("Luftgewehr", 2, ordner / "RIQ_LG.so"));
        if (std::filesystem::is_regular_file(ordner / "RIQ_KK.so", ec))
            liste.Add(std::make_unique<TScheibenTypModul>("Kleinkaliber", 5, ordner / "RIQ_KK.so"));
    }
    // Runs after every Add, so each registered module reads its own section.
    liste.AlleLaden();
    return liste;
}

TModule& TModulListe::Add(std::unique_ptr<TModule> modul)
{
    if (!modul)
        throw std::invalid_argument("TModulListe::Add ohne Modul");
    m_items.push_back(std::move(modul));
    return *m_items.back();
}

TModule* TModulListe::Items(int i) const
{
    // Negative indices and indices at or past Count give null instead of throwing.
    if (i < 0 || i >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(i)].get();
}

TModule* TModulListe::NachName(std::string_view name) const
{
    // Linear search; when two modules share a name, the first registered one wins.
    for (const auto& modul : m_items)
        if (modul->Name() == name)
            return modul.get();
    return nullptr;
}

int TModulListe::TypcodeVon(std::string_view name) const
{
    const TModule* modul = NachName(name);
    // Goes through Kuerzel rather than Typ, so a module whose type set no Kuerzel gives 0.
    return modul ? TScheibenTypModul::TypcodeVonKuerzel(modul->Kuerzel()) : 0;
}

TScheibenTypModul* TModulListe::ErstesTypModulAb1() const
{
    // Starts at 1 to skip entry 0; a TMultiScheibenModul also matches, since it derives from
    // TScheibenTypModul.
    for (int i = 1; i < Count(); ++i)
        if (auto* modul = dynamic_cast<TScheibenTypModul*>(Items(i)))
            return modul;
    return nullptr;
}

std::vector<std::string> TModulListe::Namen() const
{
    std::vector<std::string> namen;
    for (const auto& modul : m_items)
        namen.push_back(modul->Name());
    return namen;
}

void TModulListe::AlleLaden()
{
    for (const auto& modul : m_items)
        modul->Laden();
}

void TModulListe::AlleSpeichern() const
{
    // A module whose Speichern throws ends the loop, and later modules are not saved.
    for (const auto& modul : m_items)
        modul->Speichern();
}

} // namespace riq
