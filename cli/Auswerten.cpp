#include "Auswerten.h"

#include "CommaText.h"
#include "ErgebnisEinlesen.h"
#include "TErgebnisBogen.h"
#include "TScheibe.h"
#include "NumberText.h"
#include "ProgramFolder.h"

#include <dlfcn.h>
#include <stdexcept>

namespace riq::cli {

ModulBibliothek::ModulBibliothek(const std::string& fileName)
    : m_fileName(fileName)
{
    const auto path = programFolder() / fileName;
    m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = ::dlerror();
        throw std::runtime_error("kann " + fileName + " nicht laden/finden (" + (why ? why : path.string()) + ")");
    }
}

ModulBibliothek::~ModulBibliothek()
{
    if (m_handle)
        ::dlclose(m_handle);
}

void* ModulBibliothek::symbol(const char* name) const
{
    void* address = ::dlsym(m_handle, name);
    if (!address)
        throw std::runtime_error(m_fileName + " hat keinen Einsprungpunkt \"" + name + "\"");
    return address;
}

std::vector<Schuss> schuesseAusErgebnis(const std::string& ergebnis)
{
    if (ergebnis.find("Error:") != std::string::npos)
        throw std::runtime_error(ergebnis);
    std::vector<Schuss> schuesse;
    for (const auto& item : splitCommaText(ergebnis)) {
        if (!item.starts_with("NHD:"))
            continue;
        const auto a = item.find("A:");
        if (a == std::string::npos)
            throw std::runtime_error("Ungültiger Treffer im Ergebnis: " + item);
        const auto abstand = StrToFloat(std::string_view(item).substr(4, a - 4));
        const auto winkel = StrToFloat(std::string_view(item).substr(a + 2, 10));
        if (!abstand || !winkel)
            throw std::runtime_error("Ungültiger Treffer im Ergebnis: " + item);
        schuesse.push_back({*abstand, *winkel});
    }
    return schuesse;
}

void bewerten(ScheibenErgebnis& scheibe, int typ)
{
    TErgebnisBogen bogen(typ, 1);
    ErgebnisEinlesen(scheibe.roh, bogen, 0);
    nachKarteBewerten(scheibe, *bogen.Scheiben().Items(0));
}

void nachKarteBewerten(ScheibenErgebnis& scheibe, const TScheibe& karte)
{
    const TSchussListe& gelesen = karte.Schuesse();
    if (static_cast<size_t>(gelesen.Count()) != scheibe.schuesse.size())
        throw std::runtime_error("Treffer des Ergebnisses passen nicht zusammen: " + scheibe.roh);
    for (size_t i = 0; i < scheibe.schuesse.size(); ++i) {
        const TSchuss& schuss = gelesen.Items(static_cast<int>(i));
        scheibe.schuesse[i].ring = schuss.Ring();
        scheibe.schuesse[i].winkel = schuss.Winkel();
        scheibe.schuesse[i].teiler = karte.Teiler(schuss);
    }
    scheibe.summe = karte.Summe(raZentelRinge);
}

} // namespace riq::cli
