#pragma once

#include "TDbfEngine.h"
#include "TDbfTable.h"

#include <filesystem>
#include <string_view>

namespace riq {

// The data module: the engine and the table handles of the archive and the shooter register.
//
// All handles share one engine, so ArchivCBTable and CBTable1 (both on "Scheiben") and
// TmpCBTable are cursors over the same open file, each with its own tag, position, scope and
// filter, while no other program can open the tables.
class TDataModule1 {
public:
    TDataModule1() = default;
    ~TDataModule1();
    TDataModule1(const TDataModule1&) = delete;
    TDataModule1& operator=(const TDataModule1&) = delete;

    // Creates "Scheiben.dbf" and "Schuetze.dbf" in the data path when missing (and the folder),
    // opens ArchivCBTable and SchuetzeCBTable with tag OID selected, and points CBTable1 at
    // "Scheiben.dbf" for a later Open(). Throws EDbfError ("<file> could not be created.", a
    // damaged or locked table).
    void open(const std::filesystem::path& dataPath);
    const std::filesystem::path& DataPath() const { return m_dataPath; }

    // Opens a handle of this engine on the table of an alias ("scheiben" or "schuetze", case
    // does not matter) with that table's tags; the handle shares the open file. Throws
    // EDbfError for an unknown alias.
    void OpenAlias(TDbfTable& handle, std::string_view alias);

    // Closes every handle, deletes the shooter table and opens the database again (which
    // creates it empty). The archive handle is open again afterwards. There is no index file
    // to delete with it: tags are built whenever a table opens. Throws EDbfError when the file
    // cannot be deleted (the tables are open again then).
    void AlleSchuetzenLoeschen();
    // The same for the archive of cards.
    void AlleScheibenLoeschen();
    // Rebuilds the tags of the shooter table and packs it.
    void SchuetzenReparieren();
    // Closes CBTable1 and TmpCBTable, then rebuilds the tags of the archive and packs it.
    void ScheibenReparieren();

    // Declared first: destroyed after the handles that use it.
    TDbfEngine CBEngine1;
    TDbfTable ArchivCBTable { CBEngine1 };
    TDbfTable CBTable1 { CBEngine1 };
    TDbfTable SchuetzeCBTable { CBEngine1 };
    TDbfTable TmpCBTable { CBEngine1 };

private:
    void closeAll();
    void dropTable(const char* file);
    std::filesystem::path m_dataPath;
};

} // namespace riq
