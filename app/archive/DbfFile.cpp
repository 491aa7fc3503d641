/*
 * Keeps a dBASE table open under an exclusive flock with all its records in memory, and changes it
 * file first: write and append put the bytes on disk, then copy them into m_records and adjust
 * every tag. On append the header prefix is rewritten at once; on write the header is only marked
 * dirty and written by flush or the destructor. pack and replaceWith swap in a whole new file by
 * rename, building the new tags beforehand so a failure leaves the object as it was. Record locks
 * are only an in-memory map from record number to owner.
 */
#include "DbfFile.h"

#include "EDbfError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace riq {

namespace {

// Marker byte written after the last record; append overwrites it with the new record and writes
// it again behind.
constexpr char kEndOfFile = 0x1A;

// Reads errno, so it must be called right after the failing call, before anything else can change
// errno.
std::string systemError()
{
    return std::strerror(errno);
}

// Whole-buffer positioned I/O: short transfers and interrupted calls are resumed.
bool writeAll(int fd, std::string_view bytes, std::uint64_t offset)
{
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        // A transfer of zero bytes counts as failure, so a stuck write cannot loop forever.
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool readAll(int fd, char* into, std::size_t size, std::uint64_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, into, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means end of file before size bytes came in, as with a truncated table; the caller
        // then reports the failure.
        if (n <= 0)
            return false;
        into += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// Makes a rename in the file's folder durable.
void syncFolderOf(const std::filesystem::path& file)
{
    // A bare file name has an empty parent, so the current folder is synced instead; errors here
    // are ignored.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Owns a descriptor until it is handed on.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release()
    {
        const int f = fd;
        fd = -1;
        return f;
    }
};

bool sameDef(const DbfTagDef& a, const DbfTagDef& b)
{
    if (a.unique != b.unique || a.notDeleted != b.notDeleted || a.key.size() != b.key.size())
        return false;
    for (std::size_t i = 0; i < a.key.size(); ++i)
        if (::strcasecmp(a.key[i].c_str(), b.key[i].c_str()) != 0)
            return false;
    return true;
}

} // namespace

DbfFile::DbfFile(std::filesystem::path path, int fd, DbfHeader header, std::string records)
    : m_path(std::move(path))
    , m_fd(fd)
    , m_header(std::move(header))
    , m_records(std::move(records))
{
}

DbfFile::~DbfFile()
{
    // Only when a change left the header stale; today's date is set before the prefix is written.
    if (m_dirty) {
        m_header.lastUpdate = todayLocal();
        writeAll(m_fd, m_header.prefix(), 0); // nothing to report to at this point
    }
    ::close(m_fd); // releases the flock
}

std::shared_ptr<DbfFile> DbfFile::open(const std::filesystem::path& path)
{
    const std::string name = path.string();
    Fd fd { ::open(name.c_str(), O_RDWR | O_CLOEXEC) };
    if (fd.fd < 0) {
        if (errno == ENOENT)
            throw EDbfError("Tabelle nicht gefunden: " + name);
        throw EDbfError("Tabelle " + name + " kann nicht geöffnet werden: " + systemError());
    }
    // Non-blocking exclusive lock: a second open of the same table, from here or another process,
    // fails at once instead of waiting.
    if (::flock(fd.fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            throw EDbfError("Tabelle " + name + " ist schon geöffnet, von diesem oder einem anderen Programm.");
        throw EDbfError("Tabelle " + name + " kann nicht gesperrt werden: " + systemError());
    }
    struct stat st { };
    if (::fstat(fd.fd, &st) != 0)
        throw EDbfError("Tabelle " + name + " kann nicht gelesen werden: " + systemError());
    if (!S_ISREG(st.st_mode))
        throw EDbfError("Tabelle " + name + " ist keine Datei.");
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);

    // The first 32 bytes give the header length; with fewer, headerLengthOf is called on empty
    // bytes only to raise its error.
    std::string first(32, '\0');
    if (fileSize < first.size() || !readAll(fd.fd, first.data(), first.size(), 0))
        DbfHeader::headerLengthOf({}, fileSize, name); // throws the "too short" message
    std::string headerBytes(DbfHeader::headerLengthOf(first, fileSize, name), '\0');
    if (!readAll(fd.fd, headerBytes.data(), headerBytes.size(), 0))
        throw EDbfError("Tabelle " + name + " kann nicht gelesen werden: " + systemError());
    DbfHeader header = DbfHeader::parse(headerBytes, fileSize, name);

    // Every record is read into one string, recordCount times recordLength bytes from headerLength
    // on: 100 records of 50 bytes after a 161-byte header are bytes 161 to 5160.
    std::string records(static_cast<std::size_t>(header.recordCount) * header.recordLength, '\0');
    if (!readAll(fd.fd, records.data(), records.size(), header.headerLength))
        throw EDbfError("Tabelle beschädigt: " + name + ": die Datensätze lassen sich nicht lesen.");
    return std::shared_ptr<DbfFile>(new DbfFile(path, fd.release(), std::move(header), std::move(records)));
}

void DbfFile::create(const std::filesystem::path& path, std::vector<DbfFieldDef> fields)
{
    const std::string name = path.string();
    const std::string failed = name + " could not be created.";
    DbfHeader header;
    header.fields = std::move(fields);
    header.lastUpdate = todayLocal();
    try {
        header.layOut();
    } catch (const EDbfError&) {
        throw EDbfError(failed);
    }
    if (header.fields.empty())
        throw EDbfError(failed);
    // O_EXCL: an existing file makes this fail and is never truncated.
    Fd fd { ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666) };
    if (fd.fd < 0)
        throw EDbfError(failed);
    std::string bytes = header.serialize();
    bytes += kEndOfFile;
    // Any failure after the file exists removes it, so no half-written table remains; the lock and
    // descriptor go when fd leaves scope.
    if (::flock(fd.fd, LOCK_EX | LOCK_NB) != 0 || !writeAll(fd.fd, bytes, 0) || ::fsync(fd.fd) != 0) {
        ::unlink(name.c_str());
        throw EDbfError(failed);
    }
}

std::string_view DbfFile::record(std::uint32_t recno) const
{
    // Records lie back to back from 1: with recordLength 20, record 3 is bytes 40 to 59 of
    // m_records.
    return std::string_view(m_records).substr((recno - 1) * recordLength(), recordLength());
}

std::string DbfFile::blankRecord() const
{
    return std::string(recordLength(), ' ');
}

int DbfFile::tagIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        const auto& n = m_tags[i].def().name;
        // Lengths are compared first so strncasecmp checks the whole name: "OID" does not find
        // "OIDX".
        if (n.size() == name.size() && ::strncasecmp(n.data(), name.data(), n.size()) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void DbfFile::addTag(const DbfTagDef& def)
{
    if (const int existing = tagIndex(def.name); existing >= 0) {
        if (!sameDef(m_tags[static_cast<std::size_t>(existing)].def(), def))
            throw EDbfError("Der Tag " + def.name + " ist für " + name() + " schon anders vereinbart.");
        return;
    }
    DbfTag tag(def, fields());
    try {
        // Built before it joins m_tags, so a failed build leaves the tags unchanged.
        tag.build(m_records, count(), recordLength());
    } catch (const EDbfError& e) {
        throw EDbfError(std::string(e.what()) + " (" + name() + ")");
    }
    m_tags.push_back(std::move(tag));
}

void DbfFile::reindex()
{
    // Works on copies and swaps them in only when every build succeeded.
    std::vector<DbfTag> rebuilt = m_tags;
    try {
        for (auto& tag : rebuilt)
            tag.build(m_records, count(), recordLength());
    } catch (const EDbfError&) {
        throw EDbfError("Could not reindex file: " + name());
    }
    m_tags = std::move(rebuilt);
}

void DbfFile::checkUnique(std::string_view oldRecord, std::string_view newRecord, std::uint32_t recno) const
{
    for (const auto& tag : m_tags) {
        // Only unique tags that hold the new record can be violated.
        if (!tag.def().unique || !tag.holds(newRecord))
            continue;
        const std::string key = tag.keyOf(newRecord);
        // A record that stays in the tag with its key unchanged cannot newly conflict and is
        // skipped.
        if (tag.holds(oldRecord) && !oldRecord.empty() && tag.keyOf(oldRecord) == key)
            continue;
        if (tag.conflicts(key, recno))
            throw EDbfError("Der Schlüssel " + tag.display(key) + " steht im eindeutigen Tag " + tag.def().name
                + " schon (" + name() + ").");
    }
}

void DbfFile::updateTags(std::string_view oldRecord, std::string_view newRecord, std::uint32_t recno)
{
    for (auto& tag : m_tags) {
        const bool wasIn = !oldRecord.empty() && tag.holds(oldRecord);
        const bool isIn = tag.holds(newRecord);
        const std::string oldKey = wasIn ? tag.keyOf(oldRecord) : std::string();
        std::string newKey = isIn ? tag.keyOf(newRecord) : std::string();
        // An unchanged key needs no work; otherwise the old entry goes before the new one comes
        // in, and a record only leaving or only entering the tag is only erased or only inserted.
        if (wasIn && isIn && oldKey == newKey)
            continue;
        if (wasIn)
            tag.erase(oldKey, recno);
        if (isIn)
            tag.insert(std::move(newKey), recno);
    }
}

void DbfFile::write(std::uint32_t recno, std::string bytes)
{
    const std::string_view old = record(recno);
    // Identical bytes write nothing and leave the header clean.
    if (old == bytes)
        return;
    // Checked before the disk write, so a violation leaves file, memory and tags untouched.
    checkUnique(old, bytes, recno);
    // File offset is headerLength + (recno - 1) * recordLength: with a 161-byte header and 50-byte
    // records, record 3 starts at byte 261.
    if (!writeAll(m_fd, bytes, m_header.headerLength + static_cast<std::uint64_t>(recno - 1) * recordLength()))
        throw EDbfError("Schreiben in " + name() + " fehlgeschlagen: " + systemError());
    // old is a view into m_records, which the copy below overwrites; updateTags needs the old key,
    // so it is saved first.
    const std::string previous(old);
    std::copy(
        bytes.begin(), bytes.end(), m_records.begin() + static_cast<std::ptrdiff_t>((recno - 1) * recordLength()));
    updateTags(previous, bytes, recno);
    m_dirty = true;
}

std::uint32_t DbfFile::append(std::string bytes)
{
    if (count() == 0xFFFFFFFFu)
        throw EDbfError("Die Tabelle " + name() + " ist voll.");
    const std::uint32_t recno = count() + 1;
    checkUnique({}, bytes, recno);
    std::string onDisk = bytes;
    onDisk += kEndOfFile;
    if (!writeAll(m_fd, onDisk, m_header.headerLength + static_cast<std::uint64_t>(count()) * recordLength()))
        throw EDbfError("Schreiben in " + name() + " fehlgeschlagen: " + systemError());
    // the record is on disk beyond the count; it only counts once the header says so
    DbfHeader next = m_header;
    next.recordCount = recno;
    next.lastUpdate = todayLocal();
    // Written from the copy next, so a failed header write leaves m_header and memory at the old
    // count.
    if (!writeAll(m_fd, next.prefix(), 0))
        throw EDbfError("Schreiben in " + name() + " fehlgeschlagen: " + systemError());
    m_header = std::move(next);
    m_records += bytes;
    updateTags({}, bytes, recno);
    return recno;
}

void DbfFile::writePrefix()
{
    m_header.lastUpdate = todayLocal();
    if (!writeAll(m_fd, m_header.prefix(), 0))
        throw EDbfError("Schreiben in " + name() + " fehlgeschlagen: " + systemError());
    m_dirty = false;
}

void DbfFile::flush(bool sync)
{
    if (m_dirty)
        writePrefix();
    if (sync && ::fsync(m_fd) != 0)
        throw EDbfError("Schreiben in " + name() + " fehlgeschlagen: " + systemError());
}

void DbfFile::pack()
{
    const std::string failed = "Pack failed.";
    DbfHeader header = m_header;
    std::string kept;
    kept.reserve(m_records.size());
    std::uint32_t keptCount = 0;
    for (std::uint32_t r = 1; r <= count(); ++r) {
        const std::string_view rec = record(r);
        // The first byte is the deletion flag; '*' marks a deleted record.
        if (rec[0] != '*') {
            kept.append(rec);
            ++keptCount;
        }
    }
    header.recordCount = keptCount;
    header.lastUpdate = todayLocal();

    // the new tags first: a failure here leaves everything as it was
    std::vector<DbfTag> tags = m_tags;
    try {
        for (auto& tag : tags)
            tag.build(kept, keptCount, recordLength());
    } catch (const EDbfError&) {
        throw EDbfError(failed);
    }

    // The temporary file sits in the table's folder so rename can replace the table in one step;
    // mkostemp fills in the XXXXXX.
    std::string temp = (m_path.parent_path() / ("." + m_path.filename().string() + ".pack-XXXXXX")).string();
    Fd fd { ::mkostemp(temp.data(), O_CLOEXEC) };
    if (fd.fd < 0)
        throw EDbfError(failed);
    struct stat st { };
    bool ok = ::fstat(m_fd, &st) == 0 && ::fchmod(fd.fd, st.st_mode & 07777) == 0;
    // hold the lock on the new file before it takes the table's name
    ok = ok && ::flock(fd.fd, LOCK_EX | LOCK_NB) == 0;
    std::string bytes = header.serialize();
    const std::uint64_t recordsAt = bytes.size();
    ok = ok && writeAll(fd.fd, bytes, 0) && writeAll(fd.fd, kept, recordsAt)
        && writeAll(fd.fd, std::string(1, kEndOfFile), recordsAt + kept.size()) && ::fsync(fd.fd) == 0;
    // Until the rename the old file stays untouched, and any failure only removes the temporary
    // file.
    ok = ok && ::rename(temp.c_str(), m_path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        throw EDbfError(failed);
    }
    syncFolderOf(m_path);
    ::close(m_fd);
    // Closing the old descriptor drops its lock; the new one already holds the lock on the file
    // now under the table's name.
    m_fd = fd.release();
    header.headerLength = static_cast<std::uint16_t>(recordsAt);
    m_header = std::move(header);
    m_records = std::move(kept);
    m_tags = std::move(tags);
    // Record numbers shifted: of five records with 2 and 4 deleted, old record 5 is now 3, so no
    // lock could still name the right record.
    m_locks.clear();
    m_dirty = false;
}

void DbfFile::replaceWith(const std::filesystem::path& copy)
{
    // Opening takes the copy's flock, so this fails while another engine still has the copy open.
    const std::shared_ptr<DbfFile> next = open(copy);
    const auto& mine = fields();
    const auto& theirs = next->fields();
    // The four-iterator std::equal also demands the same number of fields.
    const bool alike = std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end(), [](const auto& a, const auto& b) {
        return ::strcasecmp(a.name.c_str(), b.name.c_str()) == 0 && a.type == b.type && a.width == b.width
            && a.decimals == b.decimals;
    });
    if (!alike)
        throw EDbfError("Die Tabelle " + copy.string() + " hat nicht die Felder von " + name() + ".");
    std::vector<DbfTag> tags = m_tags;
    // Tags are built from the copy's records before the rename, so a failed build leaves both
    // files as they were.
    for (auto& tag : tags)
        tag.build(next->m_records, next->count(), recordLength());
    if (::rename(copy.c_str(), m_path.c_str()) != 0)
        throw EDbfError("Die Tabelle " + name() + " lässt sich nicht ersetzen: " + systemError());
    syncFolderOf(m_path);
    ::close(m_fd);
    // exchange leaves -1 in next, so its destructor does not close the descriptor now in use here.
    m_fd = std::exchange(next->m_fd, -1);
    m_header = std::move(next->m_header);
    m_records = std::move(next->m_records);
    m_tags = std::move(tags);
    // Locks on record numbers the copy does not have are dropped; the rest stay.
    std::erase_if(m_locks, [this](const auto& entry) { return entry.first > count(); });
    m_dirty = false;
}

const void* DbfFile::lockOwner(std::uint32_t recno) const
{
    const auto it = m_locks.find(recno);
    return it == m_locks.end() ? nullptr : it->second;
}

void DbfFile::unlockAll(const void* owner)
{
    std::erase_if(m_locks, [owner](const auto& entry) { return entry.second == owner; });
}

} // namespace riq
