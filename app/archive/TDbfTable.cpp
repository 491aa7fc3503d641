/*
 * Implements a cursor handle over one open dBASE file that is shared through its engine: field and
 * tag declarations, opening and closing, locks, appends, deletion marks, and typed field reads and
 * writes. Reads go through Record, which wraps the current bytes in a TDbfRecord. Every write
 * builds a copy of the record's bytes and passes it to commit. While an append is in progress,
 * commit only fills the append buffer. Otherwise it writes the current record, which the handle
 * must have locked. So changes follow either AppendStart, Replace calls and AppendEnd, or
 * RecordLock, Replace calls and Unlock.
 */
#include "TDbfTable.h"

#include "Cp1252.h"
#include "DbfFile.h"
#include "DbfValue.h"
#include "EDbfError.h"
#include "TDbfEngine.h"

#include <cctype>
#include <limits>
#include <strings.h>

namespace riq {

namespace {

bool isNumeric(DbfFieldType type)
{
    return type == DbfFieldType::Numeric || type == DbfFieldType::Float;
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

// Creates a private engine so that m_engine is never null. No other handle can share a file opened
// through it.
TDbfTable::TDbfTable()
    : m_ownEngine(std::make_unique<TDbfEngine>())
{
    m_engine = m_ownEngine.get();
}

TDbfTable::TDbfTable(TDbfEngine& engine)
    : m_engine(&engine)
{
}

// Closing releases this handle's record locks and its share of the file. The last share closes the
// file.
TDbfTable::~TDbfTable()
{
    Close();
}

// ---- declarations ----

void TDbfTable::ClearFieldDefs()
{
    m_fieldDefs.clear();
}

// A name has 1 to 10 characters: a letter first, then letters, digits or '_'. It is stored in
// upper case, and duplicates are checked without regard to case.
void TDbfTable::AddField(std::string_view name, DbfFieldType type, int width, int decimals)
{
    const std::string shown(name);
    bool validName = !name.empty() && name.size() <= 10 && std::isalpha(static_cast<unsigned char>(name[0]));
    for (char c : name)
        validName = validName && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!validName)
        throw EDbfError("Ungültiger Feldname: '" + shown + "'.");
    for (const auto& f : m_fieldDefs)
        if (sameName(f.name, name))
            throw EDbfError("Das Feld " + shown + " ist doppelt vereinbart.");
    DbfFieldDef field;
    for (char c : name)
        field.name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    field.type = type;
    switch (type) {
    case DbfFieldType::Numeric:
        // Decimals need a width at least two greater. N 5 3 is accepted; N 5 4 is refused because
        // 4 > 5 - 2.
        if (width < 1 || width > 20 || decimals < 0 || decimals > 15 || (decimals > 0 && decimals > width - 2))
            throw EDbfError("Ungültige Breite für das Zahlenfeld " + shown + ".");
        field.width = width;
        field.decimals = decimals;
        break;
    case DbfFieldType::Character:
        if (width < 1 || width > 255)
            throw EDbfError("Ungültige Breite für das Textfeld " + shown + ".");
        field.width = width;
        break;
    case DbfFieldType::Date:
        field.width = 8; // "YYYYMMDD", whatever width was declared
        break;
    default:
        throw EDbfError("Das Feld " + shown + " hat einen Typ, den wir nicht anlegen.");
    }
    m_fieldDefs.push_back(std::move(field));
}

void TDbfTable::ClearTagDefs()
{
    m_tagDefs.clear();
}

void TDbfTable::AddTag(DbfTagDef tag)
{
    // The tag is built on the open file first, so a tag that throws leaves the declarations
    // unchanged. A declaration with the same name replaces the old one.
    if (m_file)
        m_file->addTag(tag);
    for (auto& existing : m_tagDefs)
        if (sameName(existing.name, tag.name)) {
            existing = std::move(tag);
            return;
        }
    m_tagDefs.push_back(std::move(tag));
}

// ---- files ----

void TDbfTable::Create(const std::filesystem::path& file)
{
    DbfFile::create(file, m_fieldDefs);
}

void TDbfTable::SetFileName(const std::filesystem::path& file)
{
    if (m_file)
        throw EDbfError("Die Tabelle " + m_path.string() + " ist noch geöffnet.");
    m_path = file;
}

void TDbfTable::Open()
{
    if (m_path.empty())
        throw EDbfError("Keine Tabelle angegeben.");
    Open(std::filesystem::path(m_path));
}

void TDbfTable::Open(const std::filesystem::path& file)
{
    Close();
    m_path = file;
    // A file that another handle of the engine has open is reused; otherwise it is opened fresh.
    // This handle's tags are added to the shared file in either case.
    std::shared_ptr<DbfFile> shared = m_engine->find(file);
    const bool fresh = !shared;
    if (fresh)
        shared = DbfFile::open(file);
    for (const auto& def : m_tagDefs)
        shared->addTag(def);
    // The file is registered only after its tags were built. If a tag throws, the freshly opened
    // file is released and never becomes shared.
    if (fresh)
        m_engine->add(shared);
    m_file = std::move(shared);
    m_blank = m_file->blankRecord();
    m_tag = -1;
    m_filter = nullptr;
    ClearScope();
    GoTop();
}

void TDbfTable::Close()
{
    if (!m_file)
        return;
    // Locks are released before the share is dropped, so none outlive this handle on a file that
    // other handles keep open.
    m_file->unlockAll(this);
    m_appending = false;
    m_file.reset(); // the last handle closes the file and writes the header
    m_recno = 0;
    m_eof = m_bof = true;
}

void TDbfTable::requireOpen() const
{
    if (!m_file)
        throw EDbfError("Die Tabelle " + m_path.string() + " ist nicht geöffnet.");
}

// ---- locks and changes ----

bool TDbfTable::RecordLock()
{
    requireOpen();
    if (m_eof || m_recno == 0)
        return false;
    // Taking a lock this handle already holds succeeds again.
    const void* owner = m_file->lockOwner(m_recno);
    if (owner != nullptr && owner != this)
        return false;
    m_file->lock(m_recno, this);
    return true;
}

void TDbfTable::Unlock()
{
    if (m_file)
        m_file->unlockAll(this);
}

bool TDbfTable::Locked() const
{
    return m_file && !m_eof && m_recno != 0 && m_file->lockOwner(m_recno) == this;
}

void TDbfTable::AppendStart()
{
    requireOpen();
    m_appendBuffer = m_blank;
    m_appending = true;
}

void TDbfTable::AppendEnd()
{
    requireOpen();
    if (!m_appending)
        throw EDbfError("Kein neuer Datensatz begonnen (" + m_file->name() + ").");
    // The append flag is cleared only after append returns. If append throws (a unique key), the
    // buffer stays for another try or for AppendCancel.
    const std::uint32_t recno = m_file->append(m_appendBuffer);
    m_appending = false;
    standOn(recno);
    m_bof = false;
}

void TDbfTable::AppendCancel()
{
    m_appending = false;
}

void TDbfTable::setDeletionFlag(char flag)
{
    requireOpen();
    std::string bytes(currentBytes());
    bytes[0] = flag;
    if (m_appending) {
        m_appendBuffer = std::move(bytes);
        return;
    }
    if (m_eof || m_recno == 0)
        throw EDbfError("Kein aktueller Datensatz in " + m_file->name() + ".");
    // the mark needs no lock of our own, only that nobody else holds one
    const void* owner = m_file->lockOwner(m_recno);
    if (owner != nullptr && owner != this)
        throw EDbfError("Lock Required.");
    m_file->write(m_recno, std::move(bytes));
}

void TDbfTable::Delete()
{
    setDeletionFlag('*');
}

void TDbfTable::Recall()
{
    setDeletionFlag(' ');
}

bool TDbfTable::Deleted() const
{
    return currentBytes().starts_with('*');
}

void TDbfTable::Flush(bool sync)
{
    requireOpen();
    m_file->flush(sync);
}

void TDbfTable::ReIndex()
{
    requireOpen();
    m_file->reindex();
}

void TDbfTable::Pack()
{
    requireOpen();
    // other handles would stand on record numbers that no longer mean the same record
    if (m_file.use_count() > 1)
        throw EDbfError("Pack failed.");
    m_appending = false;
    m_file->pack();
    GoTop();
}

void TDbfTable::ReplaceWith(const std::filesystem::path& copy)
{
    requireOpen();
    if (m_appending)
        throw EDbfError("Die Tabelle " + m_file->name() + " wird gerade ergänzt.");
    m_file->replaceWith(copy);
    // When the copy holds fewer records than the current number, the handle goes back to the top.
    if (m_recno > m_file->count())
        GoTop();
}

// ---- fields ----

int TDbfTable::FieldNo(std::string_view name) const
{
    requireOpen();
    return Record().FieldNo(name);
}

int TDbfTable::FieldCount() const
{
    requireOpen();
    return static_cast<int>(m_file->fields().size());
}

const DbfFieldDef& TDbfTable::Field(int no) const
{
    requireOpen();
    // Numbers run from 1 to FieldCount; 0 and values past the end throw.
    if (no < 1 || no > FieldCount())
        throw EDbfError("Feld Nummer " + std::to_string(no) + " nicht vorhanden.");
    return m_file->fields()[static_cast<std::size_t>(no - 1)];
}

TDbfRecord TDbfTable::Record() const
{
    requireOpen();
    return TDbfRecord(m_file->fields(), currentBytes());
}

std::string TDbfTable::FieldAsString(std::string_view name) const
{
    return Record().AsString(name);
}

std::string TDbfTable::FieldAsPaddedString(std::string_view name) const
{
    return Record().AsPaddedString(name);
}

std::int64_t TDbfTable::FieldAsInteger(std::string_view name) const
{
    return Record().AsInteger(name);
}

double TDbfTable::FieldAsFloat(std::string_view name) const
{
    return Record().AsFloat(name);
}

std::optional<std::chrono::year_month_day> TDbfTable::FieldAsDate(std::string_view name) const
{
    return Record().AsDate(name);
}

const DbfFieldDef& TDbfTable::fieldFor(std::string_view name, DbfFieldType type, const char* kind) const
{
    const DbfFieldDef& field = Record().Field(name);
    // A request for Numeric also accepts Float fields, so ReplaceInteger and ReplaceFloat work on
    // both.
    const bool fits = type == DbfFieldType::Numeric ? isNumeric(field.type) : field.type == type;
    if (!fits)
        throw EDbfError("Type Mismatch: " + std::string(name) + " is not a " + kind + " field.");
    return field;
}

void TDbfTable::replaceField(const DbfFieldDef& field, const std::string& encoded)
{
    // The encoded text takes the place of width bytes at the field's offset. The rest of the
    // record, including the deletion flag, is kept.
    std::string bytes(currentBytes());
    bytes.replace(static_cast<std::size_t>(field.offset), static_cast<std::size_t>(field.width), encoded);
    commit(std::move(bytes));
}

void TDbfTable::commit(std::string bytes)
{
    if (m_appending) {
        m_appendBuffer = std::move(bytes);
        return;
    }
    // Outside an append, a write needs a current record whose lock belongs to this handle. A lock
    // held by nobody is refused as well.
    if (m_eof || m_recno == 0 || m_file->lockOwner(m_recno) != this)
        throw EDbfError("Lock Required.");
    m_file->write(m_recno, std::move(bytes));
}

void TDbfTable::ReplaceString(std::string_view name, std::string_view value)
{
    const auto& field = fieldFor(name, DbfFieldType::Character, "string");
    replaceField(field, padDbfText(utf8ToCp1252(value), field.width));
}

void TDbfTable::ReplaceInteger(std::string_view name, std::int64_t value)
{
    const auto& field = fieldFor(name, DbfFieldType::Numeric, "numeric");
    replaceField(field, formatDbfInteger(field, value));
}

void TDbfTable::ReplaceFloat(std::string_view name, double value)
{
    const auto& field = fieldFor(name, DbfFieldType::Numeric, "numeric");
    replaceField(field, formatDbfFloat(field, value));
}

void TDbfTable::ReplaceDate(std::string_view name, std::optional<std::chrono::year_month_day> value)
{
    const auto& field = fieldFor(name, DbfFieldType::Date, "date");
    replaceField(field, formatDbfDate(field, value));
}

std::string TDbfTable::RecordBuffer() const
{
    return std::string(currentBytes());
}

void TDbfTable::RestoreRecordBuffer(std::string_view bytes)
{
    requireOpen();
    // Bytes of a different length cannot be this table's record and are refused before commit.
    if (bytes.size() != m_file->recordLength())
        throw EDbfError("Der Datensatz passt nicht zu " + m_file->name() + ".");
    commit(std::string(bytes));
}

} // namespace riq
