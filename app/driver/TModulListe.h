#pragma once

#include "TModule.h"
#include "TScheibenTypModul.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace riq {

// The modules of the program in registration order; owns them. The built-in air-pistol module
// is always entry 0 of a registered list.
class TModulListe {
public:
    // Registers the modules present in the program folder: "Luftpistole" (type 1, built in)
    // always; only when the folder holds a file "RIQ_*.so" (exactly ".so") or "rmIII.so", then
    // "Luftgewehr" (type 2, RIQ_LG.so, a multi-card module) and "Kleinkaliber" (type 5,
    // RIQ_KK.so) for each of those files that exists. Then all modules load their settings.
    // A library that does not load leaves its module unbound; it is reported when it is used.
    static TModulListe Registrieren();

    TModulListe() = default;
    TModulListe(TModulListe&&) = default;
    TModulListe& operator=(TModulListe&&) = default;

    TModule& Add(std::unique_ptr<TModule> modul);
    int Count() const { return static_cast<int>(m_items.size()); }
    // Module i; null outside the list.
    TModule* Items(int i) const;
    // The module with that Name, or null.
    TModule* NachName(std::string_view name) const;
    // The type code (1 LP, 2 LG, 5 KK) of the module with that name; 0 if there is none.
    int TypcodeVon(std::string_view name) const;
    // The first TScheibenTypModul at index 1 or later; null if there is none.
    TScheibenTypModul* ErstesTypModulAb1() const;
    // The names in registration order (the choice of target types).
    std::vector<std::string> Namen() const;

    // Every module loads its settings from "Scheibe.ini".
    void AlleLaden();
    // Every module saves its settings; throws std::runtime_error when the file cannot be written.
    void AlleSpeichern() const;

private:
    std::vector<std::unique_ptr<TModule>> m_items;
};

} // namespace riq
