/*
 * Loads export plug-ins, the .so files named RIQEx*, binds their exported functions and hands each
 * plug-in the two callbacks, which route into the single registered host. Text fields are
 * converted from UTF-8 to Windows-1252 in fixed-size buffers, and card and shooter records are
 * built from the app's objects. Entdecken loads every plug-in in a folder in sorted order,
 * reporting and skipping any that fail to load. Automatisch then passes one pair of records to
 * each loaded plug-in in turn.
 */
#include "TRIQExporter.h"

#include "CommaText.h"
#include "Cp1252.h"
#include "TSchuetze.h"
#include "TScheibe.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace fs = std::filesystem;

namespace riq {

namespace {

// This is the host set by SetExportWirt; while it is null, both callbacks answer 0.
IExportWirt* g_Wirt = nullptr;

// Both callbacks are called from inside a plug-in: nothing may escape them.
uint8_t GetScheibe(int32_t oid, TRIQExScheibe* scheibe)
{
    if (!scheibe)
        return 0;
    try {
        *scheibe = TRIQExScheibe {};
        scheibe->OID = -1;
        return g_Wirt && g_Wirt->Scheibe(oid, *scheibe) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

uint8_t GetSchuetze(int32_t oid, TRIQExSchuetze* schuetze)
{
    if (!schuetze)
        return 0;
    try {
        *schuetze = SchuetzenRecord(nullptr);
        return g_Wirt && g_Wirt->Schuetze(oid, *schuetze) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

} // namespace

void SetExportWirt(IExportWirt* wirt) { g_Wirt = wirt; }
TRIQExGetScheibe ExportGetScheibe() { return &GetScheibe; }
TRIQExGetSchuetze ExportGetSchuetze() { return &GetSchuetze; }

void TextFeld(TRIQExText& feld, std::string_view utf8)
{
    // Converting before cutting counts the limit in Windows-1252 bytes: "Müller" takes 7 bytes in
    // UTF-8 but 6 here.
    const std::string text = utf8ToCp1252(utf8);
    // One byte is one character in Windows-1252, so any cut falls between characters.
    const std::size_t n = std::min(text.size(), sizeof feld.Zeichen);
    // Zero-filling leaves every byte past Laenge at zero.
    std::memset(feld.Zeichen, 0, sizeof feld.Zeichen);
    std::memcpy(feld.Zeichen, text.data(), n);
    feld.Laenge = static_cast<uint8_t>(n);
}

std::string TextAusFeld(const TRIQExText& feld)
{
    // Laenge is clamped to the buffer size, so a plug-in that writes a larger length cannot cause
    // a read past the buffer.
    const std::size_t n = std::min<std::size_t>(feld.Laenge, sizeof feld.Zeichen);
    return cp1252ToUtf8(std::string_view(feld.Zeichen, n));
}

TRIQExScheibe ScheibenRecord(const TScheibe& scheibe, const tAuswertungsDaten& einstellungen, std::int32_t serie)
{
    TRIQExScheibe record {};
    const int anzahl = scheibe.Schuesse().Count();
    const int platz = static_cast<int>(std::size(record.Ringe));
    // Only as many rings as Ringe holds are copied, yet Schussanzahl keeps the full count, which
    // may be larger.
    for (int i = 0; i < std::min(anzahl, platz); ++i)
        record.Ringe[i] = scheibe.Schuesse().Items(i).Ring();
    record.Schussanzahl = anzahl;
    TextFeld(record.Bemerkung, scheibe.Bemerkung());
    record.Serie = serie;
    record.Einstellungen = einstellungen;
    // The card's own type overrides the type given in the settings.
    record.Einstellungen.Typ = static_cast<TScheibentyp>(scheibe.Typ());
    record.OID = scheibe.OID();
    return record;
}

TRIQExSchuetze SchuetzenRecord(const TSchuetze* schuetze)
{
    TRIQExSchuetze record {};
    record.OID = schuetze ? schuetze->OID() : -1;
    TextFeld(record.Bem1, schuetze ? schuetze->Bem1() : std::string());
    TextFeld(record.Bem2, schuetze ? schuetze->Bem2() : std::string());
    TextFeld(record.Name, schuetze ? schuetze->Name() : std::string());
    TextFeld(record.Vorname, schuetze ? schuetze->Vorname() : std::string());
    TextFeld(record.Verein, schuetze ? schuetze->Verein() : std::string());
    return record;
}

TRIQExporter::TRIQExporter(const fs::path& datei, TOnExported onExported, const TMelden& melden)
    : m_Bibliothek(SharedLibrary::open(datei, SharedLibrary::Unload::Never))
    , m_OnExported(std::move(onExported))
{
    auto name = m_Bibliothek.bind<TRIQExExportFctsName>("ExportFctsName");
    // A library without ExportFctsName is rejected by throwing; Entdecken reports it and moves on.
    if (!name)
        throw std::runtime_error(datei.filename().string() + " ist kein Export-Plugin (ExportFctsName fehlt)");
    m_callExportFct = m_Bibliothek.bind<TRIQExCallExportFct>("callExportFct");
    m_GetSubItems = m_Bibliothek.bind<TRIQExGetSubItems>("GetSubItems");
    auto setCallBacks = m_Bibliothek.bind<TRIQExSetCallBackFcts>("SetCallBackFcts");
    if (!m_callExportFct && melden)
        melden("mist");
    const char* text = name();
    m_Name = text ? text : "";
    // Callbacks are installed once at load time, and they reach whichever host is registered when
    // a plug-in calls them.
    if (setCallBacks)
        setCallBacks(ExportGetScheibe(), ExportGetSchuetze());
    else if (melden)
        melden("SetCallBackFcts nicht gefunden !");
}

std::vector<std::string> TRIQExporter::SubItems() const
{
    const char* text = m_GetSubItems ? m_GetSubItems() : nullptr;
    // A missing function, a null answer or an empty answer all give an empty list.
    if (!text || !*text)
        return {};
    return splitCommaText(text);
}

void TRIQExporter::Export(int index, std::int32_t scheibenOID, std::int32_t schuetzenOID)
{
    try {
        if (m_callExportFct)
            m_callExportFct(index, scheibenOID, schuetzenOID, nullptr, nullptr);
        if (m_OnExported)
            m_OnExported(index, m_Name);
    } catch (...) {
        // Any C++ exception from the plug-in call or from the OnExported handler becomes one error
        // named after the plug-in.
        throw std::runtime_error(m_Name + ":Exportierungsfehler !");
    }
}

std::int32_t TRIQExporter::Automatisch(TRIQExScheibe& scheibe, TRIQExSchuetze& schuetze)
{
    if (!m_callExportFct)
        return 0;
    // Index -1 with both records marks an automatic export; the plug-in's return value is passed
    // back, and 0 is returned when it has no export function.
    return m_callExportFct(-1, scheibe.OID, schuetze.OID, &scheibe, &schuetze);
}

std::vector<fs::path> ExportPluginDateien(const fs::path& ordner)
{
    std::vector<fs::path> dateien;
    std::error_code fehler;
    // A missing or unreadable folder, or an error partway through reading it, ends the scan
    // quietly with the files found so far.
    for (fs::directory_iterator it(ordner, fehler), ende; !fehler && it != ende; it.increment(fehler)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 5 && name.starts_with("RIQEx") && it->path().extension() == ".so")
            dateien.push_back(it->path());
    }
    // Sorting makes the load order, and so the export order, follow the file names.
    std::sort(dateien.begin(), dateien.end());
    return dateien;
}

void TRIQExporterList::Entdecken(const fs::path& ordner, const TRIQExporter::TOnExported& onExported,
                                 const TRIQExporter::TMelden& melden)
{
    for (const fs::path& datei : ExportPluginDateien(ordner)) {
        try {
            // A plug-in that fails to load is reported and skipped, and the others still load.
            Add(std::make_unique<TRIQExporter>(datei, onExported, melden));
        } catch (const std::exception& e) {
            if (melden)
                melden(e.what());
        }
    }
}

void TRIQExporterList::Automatisch(TRIQExScheibe& scheibe, TRIQExSchuetze& schuetze)
{
    // Return values are ignored; an exception thrown by one plug-in stops the loop and reaches the
    // caller.
    for (const auto& exporter : m_Exporter)
        exporter->Automatisch(scheibe, schuetze);
}

} // namespace riq
