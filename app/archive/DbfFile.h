#pragma once

#include "DbfHeader.h"
#include "DbfTag.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace riq {

// One open table file, shared by the handles of an engine: the descriptor holding the
// exclusive flock, the header, all records in memory, the tags and the record locks.
//
// Every change goes to the file first and to memory only when the write succeeded, so what
// the handles see is what the file holds. The header's record count is rewritten with each
// append; its date with Flush and on closing.
class DbfFile {
public:
    // Opens and checks the file; nothing is written. Throws EDbfError.
    static std::shared_ptr<DbfFile> open(const std::filesystem::path& path);
    // Creates an empty table (the file must not exist). Throws EDbfError
    // "<file> could not be created.".
    static void create(const std::filesystem::path& path, std::vector<DbfFieldDef> fields);

    ~DbfFile();
    DbfFile(const DbfFile&) = delete;
    DbfFile& operator=(const DbfFile&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string name() const { return m_path.string(); }
    std::span<const DbfFieldDef> fields() const { return m_header.fields; }
    std::uint32_t count() const { return m_header.recordCount; }
    std::size_t recordLength() const { return m_header.recordLength; }
    // Record recno (from 1).
    std::string_view record(std::uint32_t recno) const;
    std::string blankRecord() const;

    // The tag's index by name (case does not matter), -1 when there is none.
    int tagIndex(std::string_view name) const;
    const DbfTag& tag(int index) const { return m_tags[static_cast<std::size_t>(index)]; }
    int tagCount() const { return static_cast<int>(m_tags.size()); }
    // Builds the tag unless one of that name exists (which must then be declared alike).
    // Throws EDbfError.
    void addTag(const DbfTagDef& def);
    // Rebuilds every tag. Throws EDbfError "Could not reindex file: <file>" (tags unchanged).
    void reindex();

    // Replaces record recno. Throws EDbfError for a violated unique tag or a failed write;
    // nothing changes then.
    void write(std::uint32_t recno, std::string bytes);
    // Adds a record at the end and answers its number. Same failures as write.
    std::uint32_t append(std::string bytes);
    void flush(bool sync);
    // Removes deleted records through a new file renamed over the old. Throws EDbfError
    // "Pack failed." (the old file stays as it was).
    void pack();
    // Puts the table at `copy` (the same fields; written and closed by another engine) in
    // place of this file by renaming it over it, so the change is whole or none, and goes on
    // with the copy's descriptor, records and rebuilt tags. Record locks stay with their
    // numbers. Throws EDbfError (this table and the copy as they were).
    void replaceWith(const std::filesystem::path& copy);

    // Record locks by owner (a handle).
    const void* lockOwner(std::uint32_t recno) const;
    void lock(std::uint32_t recno, const void* owner) { m_locks[recno] = owner; }
    void unlockAll(const void* owner);

private:
    DbfFile(std::filesystem::path path, int fd, DbfHeader header, std::string records);
    void checkUnique(std::string_view oldRecord, std::string_view newRecord, std::uint32_t recno) const;
    void updateTags(std::string_view oldRecord, std::string_view newRecord, std::uint32_t recno);
    void writePrefix();

    std::filesystem::path m_path;
    int m_fd = -1;
    DbfHeader m_header;
    std::string m_records;
    std::vector<DbfTag> m_tags;
    std::map<std::uint32_t, const void*> m_locks;
    bool m_dirty = false;
};

} // namespace riq
