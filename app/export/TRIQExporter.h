#pragma once

#include "RIQExport.h"
#include "SharedLibrary.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace riq {

class TSchuetze;
class TScheibe;

// What a plug-in's callbacks ask the host for. The callbacks are plain C functions without a
// context argument, so the host registers one answerer for the whole process
// (SetExportWirt); while none is registered the records stay empty (OID -1).
class IExportWirt {
public:
    virtual ~IExportWirt() = default;
    // OID -1: the card on show, with the series number the pass reports for it; otherwise the
    // archived card with that key, series number -1. False when there is none.
    virtual bool Scheibe(std::int32_t oid, TRIQExScheibe& ziel) = 0;
    // OID -1: the current shooter; otherwise the shooter of the register with that key.
    virtual bool Schuetze(std::int32_t oid, TRIQExSchuetze& ziel) = 0;
};
void SetExportWirt(IExportWirt* wirt);
// The two callbacks handed to every plug-in.
TRIQExGetScheibe ExportGetScheibe();
TRIQExGetSchuetze ExportGetSchuetze();

// A text field of the records: Windows-1252, at most 80 bytes (cut at a character, which is
// one byte there), the rest zero.
void TextFeld(TRIQExText& feld, std::string_view utf8);
std::string TextAusFeld(const TRIQExText& feld);
// The card record: ring values of at most 101 shots, the remark, the series number, the
// list's settings with the card's own type, the card's key.
TRIQExScheibe ScheibenRecord(const TScheibe& scheibe, const tAuswertungsDaten& einstellungen, std::int32_t serie);
// The shooter record; none: OID -1 and empty texts.
TRIQExSchuetze SchuetzenRecord(const TSchuetze* schuetze);

// One loaded export plug-in. The library stays loaded until the process ends: a plug-in may
// leave dialogs or static objects behind that outlive any handle.
class TRIQExporter {
public:
    // Called after a successful Export with the function index and the plug-in's name.
    using TOnExported = std::function<void(int index, const std::string& name)>;
    // What the host shows the operator ("mist", "SetCallBackFcts nicht gefunden !").
    using TMelden = std::function<void(const std::string& text)>;

    // Loads the plug-in and hands it the host's callbacks. A file that does not load, or that
    // lacks "ExportFctsName", throws std::runtime_error naming the file; a missing
    // "callExportFct" ("mist") or "SetCallBackFcts" is reported through melden and the plug-in
    // kept.
    TRIQExporter(const std::filesystem::path& datei, TOnExported onExported, const TMelden& melden);

    const std::string& Name() const { return m_Name; }
    const std::filesystem::path& Datei() const { return m_Bibliothek.file(); }
    // The captions of the plug-in's functions; the index in the list is the function index,
    // "-" a separator. Empty when the plug-in has none.
    std::vector<std::string> SubItems() const;

    // A call from the menu or the archive: callExportFct with the keys and no records (the
    // plug-in fetches them), then OnExported. A failure throws std::runtime_error
    // Name + ":Exportierungsfehler !".
    void Export(int index, std::int32_t scheibenOID, std::int32_t schuetzenOID);
    // The automatic export of one evaluated card: callExportFct(-1, ...) with both records;
    // no OnExported. Returns the plug-in's result (0 without callExportFct).
    std::int32_t Automatisch(TRIQExScheibe& scheibe, TRIQExSchuetze& schuetze);

private:
    SharedLibrary m_Bibliothek;
    TRIQExCallExportFct m_callExportFct = nullptr;
    TRIQExGetSubItems m_GetSubItems = nullptr;
    std::string m_Name;
    TOnExported m_OnExported;
};

// The export plug-ins of the program, in the order they were found.
class TRIQExporterList {
public:
    // Loads every "RIQEx*.so" of the folder (the extension exactly ".so"), in name order. A
    // plug-in that does not load is reported through melden with its message and the next one
    // is tried.
    void Entdecken(const std::filesystem::path& ordner, const TRIQExporter::TOnExported& onExported,
                   const TRIQExporter::TMelden& melden);
    int Count() const { return static_cast<int>(m_Exporter.size()); }
    TRIQExporter& Items(int i) const { return *m_Exporter.at(static_cast<std::size_t>(i)); }
    void Add(std::unique_ptr<TRIQExporter> exporter) { m_Exporter.push_back(std::move(exporter)); }
    // The automatic export of one card to every plug-in in list order.
    void Automatisch(TRIQExScheibe& scheibe, TRIQExSchuetze& schuetze);

private:
    std::vector<std::unique_ptr<TRIQExporter>> m_Exporter;
};

// The file names "RIQEx*.so" in the folder, sorted; an extension in another case does not count.
std::vector<std::filesystem::path> ExportPluginDateien(const std::filesystem::path& ordner);

} // namespace riq
