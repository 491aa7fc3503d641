#include "Auswerten.h"

#include "CommaText.h"
#include "ErgebnisEinlesen.h"
#include "TErgebnisBogen.h"
#include "TScheibe.h"
#include "ImageHandle.h"
#include "NumberText.h"
#include "ProgramFolder.h"
#include "ScheibenInfoFile.h"

#include <array>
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
    const TScheibe& karte = *bogen.Scheiben().Items(0);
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

BildErgebnis auswertenLP(const ModulBibliothek& files, const std::filesystem::path& bild, int schussProScheibe)
{
    BildErgebnis ergebnis;
    ergebnis.bild = bild.string();
    try {
        // A new card starts without the facts of the previous one, as in the main program.
        TScheibenInfoFile::Delete();
        auto picture = loadPictureFile(bild);
        if (!picture.ok())
            throw std::runtime_error(picture.error);
        RiqImage image = makeRiqImage(picture.bitmap);

        tAuswertungsDaten daten{};
        daten.Typ = stLP;
        daten.RingAuswertung = raZentelRinge;
        daten.SchussProScheibe = schussProScheibe;

        // The main program's buffer: 2048 characters holding a blank, capacity 2047.
        std::array<char, 2048> text{};
        text[0] = ' ';
        auto auswertung = reinterpret_cast<TDllAuswertung>(files.symbol("auswertung"));
        auswertung(&image, text.data(), static_cast<int32_t>(text.size() - 1), &daten);
        text.back() = '\0';

        ScheibenErgebnis scheibe;
        scheibe.roh = text.data();
        if (scheibe.roh.find("Error:") != std::string::npos)
            throw std::runtime_error(scheibe.roh);
        scheibe.schuesse = schuesseAusErgebnis(scheibe.roh);
        bewerten(scheibe, stLP);
        ergebnis.scheiben.push_back(std::move(scheibe));
    } catch (const std::exception& e) {
        ergebnis.fehler = e.what();
    }
    return ergebnis;
}

} // namespace riq::cli
