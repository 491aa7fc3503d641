#include "TCBBasis.h"

#include "EDbfError.h"
#include "TDbfTable.h"

#include <limits>
#include <string>
#include <strings.h>

namespace riq {

namespace {

// The tag every persisted object is found by.
constexpr const char* kOidTag = "OID";

void selectOidTag(TDbfTable& table)
{
    if (!table.IsOpen())
        table.Open();
    if (::strcasecmp(table.Tag().c_str(), kOidTag) != 0)
        table.SetTag(kOidTag);
}

// Puts the deleted-records switch back and drops a half-made record, however Save ends.
class AppendGuard {
public:
    explicit AppendGuard(TDbfTable& table)
        : m_table(table)
        , m_showDeleted(table.ShowDeleted())
    {
        m_table.SetShowDeleted(true);
    }
    ~AppendGuard()
    {
        if (m_table.Appending())
            m_table.AppendCancel();
        m_table.SetShowDeleted(m_showDeleted);
    }
    AppendGuard(const AppendGuard&) = delete;
    AppendGuard& operator=(const AppendGuard&) = delete;

private:
    TDbfTable& m_table;
    bool m_showDeleted;
};

} // namespace

void TCBBasis::Save(TDbfTable& table)
{
    selectOidTag(table);
    const std::string key = std::to_string(m_OID);
    if (m_OID > 0 && table.Seek(key)) {
        if (!table.Seek(key))
            throw EDbfError("Datensatz nicht vorhanden !");
        if (!table.RecordLock())
            throw EDbfError("Datensatz gesperrt !");
        // a WriteFields that fails half-way must not leave a half-changed record
        const std::string before = table.RecordBuffer();
        try {
            WriteFields(table);
        } catch (...) {
            try {
                table.RestoreRecordBuffer(before);
            } catch (...) {
                // the original error is the one to report
            }
            table.Unlock();
            throw;
        }
        table.Unlock();
        return;
    }

    // Deleted records are visible to this walk, but the OID tag does not hold them: a new
    // object after a deleted last one gets the deleted one's OID again.
    AppendGuard guard(table);
    const std::int32_t previousOid = m_OID;
    try {
        table.GoBottom();
        if (m_OID <= 0) {
            const std::int64_t last = table.Eof() ? 0 : table.FieldAsInteger("OID");
            if (last >= std::numeric_limits<std::int32_t>::max())
                throw EDbfError("Kein freier Schlüssel mehr in " + table.FileName().string() + ".");
            m_OID = static_cast<std::int32_t>(last < 0 ? 1 : last + 1);
        }
        table.AppendStart();
        WriteFields(table);
        table.AppendEnd();
    } catch (...) {
        m_OID = previousOid;
        throw;
    }
}

bool TCBBasis::Load(TDbfTable& table, bool seek)
{
    if (seek) {
        selectOidTag(table);
        if (!table.Seek(std::to_string(m_OID)))
            return false;
    } else if (!table.IsOpen() || table.Eof()) {
        return false;
    }
    ReadFields(table);
    if (m_OnLoaded)
        m_OnLoaded(*this);
    return true;
}

void TCBBasis::ReadFields(const TDbfTable& source)
{
    const std::int64_t oid = source.FieldAsInteger("oid");
    if (oid < std::numeric_limits<std::int32_t>::min() || oid > std::numeric_limits<std::int32_t>::max())
        throw EDbfError("Der Schlüssel " + std::to_string(oid) + " in " + source.FileName().string() + " ist zu groß.");
    m_OID = static_cast<std::int32_t>(oid);
}

void TCBBasis::WriteFields(TDbfTable& target)
{
    target.ReplaceInteger("OID", m_OID);
}

void TCBBasis::Delete(TDbfTable& table)
{
    selectOidTag(table);
    if (!table.Seek(std::to_string(m_OID)))
        return;
    if (!table.RecordLock())
        throw EDbfError("Datensatz gesperrt !");
    try {
        table.Delete();
    } catch (...) {
        table.Unlock();
        throw;
    }
    table.Unlock();
}

void TCBBasis::AddFields(TDbfTable& table)
{
    table.AddField("OID", DbfFieldType::Numeric, 20, 0);
}

void TCBBasis::AddTags(TDbfTable& table)
{
    table.AddTag(DbfTagDef { .name = "OID", .key = { "OID" }, .unique = true, .notDeleted = true });
}

} // namespace riq
