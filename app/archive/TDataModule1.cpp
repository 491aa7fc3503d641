/*
 * Sets up the archive's two tables under one data path, with four handles that share one engine.
 * open creates any missing file from the fields that ScheibenTabelle or SchuetzeTabelle declare,
 * then opens ArchivCBTable and SchuetzeCBTable through OpenAlias with tag OID selected, while
 * CBTable1 only gets its file name and tags for a later Open. OpenAlias turns an alias into a file
 * and its declaring functions, so each handle declares that table's tags before Open builds them.
 * Dropping and repairing close handles first, because removing or packing a file needs that no
 * other handle shares it.
 */
#include "TDataModule1.h"

#include "EDbfError.h"
#include "ScheibenTabelle.h"
#include "SchuetzeTabelle.h"

#include <strings.h>
#include <system_error>

namespace riq {

namespace {

constexpr const char* kScheiben = "Scheiben.dbf";
constexpr const char* kSchuetze = "Schuetze.dbf";

using Declare = void (*)(TDbfTable&);

// The file name inside the data path and the static functions that declare the table's fields and
// tags.
struct Alias {
    const char* file;
    Declare addFields;
    Declare addTags;
};

// Matches the whole name without regard to case, so "SCHEIBEN" is accepted but "scheib" is not;
// any other alias throws.
Alias aliasOf(std::string_view alias)
{
    const auto is = [alias](const char* name) {
        return alias.size() == std::char_traits<char>::length(name)
            && ::strncasecmp(alias.data(), name, alias.size()) == 0;
    };
    if (is("scheiben"))
        return { kScheiben, &ScheibenTabelle::AddFields, &ScheibenTabelle::AddTags };
    if (is("schuetze"))
        return { kSchuetze, &SchuetzeTabelle::AddFields, &SchuetzeTabelle::AddTags };
    throw EDbfError("Unbekannte Tabelle: " + std::string(alias));
}

// Creates the table on the handle when its file is missing: fields first, then the tags are
// declared (they are built each time the table opens, so there is no index file to write).
void createIfMissing(TDbfTable& handle, const std::filesystem::path& file, const Alias& alias)
{
    // A failed check counts as a missing file, so Create is tried and reports the problem itself.
    std::error_code ec;
    if (std::filesystem::exists(file, ec))
        return;
    // Clears declarations left on the handle by earlier use, so that only this table's fields go
    // into the new file.
    handle.ClearFieldDefs();
    handle.ClearTagDefs();
    alias.addFields(handle);
    handle.Create(file);
}

} // namespace

TDataModule1::~TDataModule1()
{
    closeAll();
}

void TDataModule1::closeAll()
{
    CBTable1.Close();
    TmpCBTable.Close();
    ArchivCBTable.Close();
    SchuetzeCBTable.Close();
}

void TDataModule1::open(const std::filesystem::path& dataPath)
{
    m_dataPath = dataPath;
    const Alias scheiben = aliasOf("scheiben");
    const Alias schuetze = aliasOf("schuetze");
    const auto scheibenFile = dataPath / scheiben.file;
    const auto schuetzeFile = dataPath / schuetze.file;
    std::error_code ec;
    // The folder is only made when a file is missing; an error from create_directories stops
    // before any file is created.
    if (!std::filesystem::exists(scheibenFile, ec) || !std::filesystem::exists(schuetzeFile, ec)) {
        std::filesystem::create_directories(dataPath, ec);
        if (ec)
            throw EDbfError(scheibenFile.string() + " could not be created.");
    }
    createIfMissing(ArchivCBTable, scheibenFile, scheiben);
    createIfMissing(SchuetzeCBTable, schuetzeFile, schuetze);

    OpenAlias(ArchivCBTable, "scheiben");
    ArchivCBTable.SetTag("OID");
    OpenAlias(SchuetzeCBTable, "schuetze");
    SchuetzeCBTable.SetTag("OID");
    // The close must come first because SetFileName throws on an open handle; the tags declared
    // here are built when CBTable1 is opened.
    CBTable1.Close();
    CBTable1.SetFileName(scheibenFile);
    CBTable1.ClearTagDefs();
    ScheibenTabelle::AddTags(CBTable1);
}

void TDataModule1::OpenAlias(TDbfTable& handle, std::string_view alias)
{
    const Alias a = aliasOf(alias);
    handle.Close();
    handle.ClearTagDefs();
    a.addTags(handle);
    handle.Open(m_dataPath / a.file);
}

void TDataModule1::dropTable(const char* file)
{
    // Every handle is closed so that the engine lets go of the shared file and it can be removed;
    // open runs even when removal failed, so the handles are usable again before the error is
    // thrown.
    closeAll();
    const auto path = m_dataPath / file;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    open(m_dataPath);
    if (ec)
        throw EDbfError("Die Tabelle " + path.string() + " lässt sich nicht löschen: " + ec.message());
}

void TDataModule1::AlleSchuetzenLoeschen()
{
    dropTable(kSchuetze);
}

void TDataModule1::AlleScheibenLoeschen()
{
    dropTable(kScheiben);
}

void TDataModule1::SchuetzenReparieren()
{
    TmpCBTable.Close(); // it may stand on the shooters; packing needs the only handle
    SchuetzeCBTable.ReIndex();
    SchuetzeCBTable.Pack();
    SchuetzeCBTable.SetTag("OID");
}

void TDataModule1::ScheibenReparieren()
{
    // Pack throws while another handle of the engine shares the file, and CBTable1 and TmpCBTable
    // may both stand on the card table.
    CBTable1.Close();
    TmpCBTable.Close();
    ArchivCBTable.ReIndex();
    ArchivCBTable.Pack();
    ArchivCBTable.SetTag("OID");
}

} // namespace riq
