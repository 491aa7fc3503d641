#pragma once

#include <cstdint>
#include <functional>

namespace riq {

class TDbfTable;

// The base of every object that lives in one record of a table (a target card, a shooter): its
// key OID and the operations to save, load and delete itself. Derived classes override
// ReadFields and WriteFields and call the base first, and give themselves static AddFields and
// AddTags that call the base's first, so OID is always the first field and the first tag.
class TCBBasis {
public:
    // Called with the object after each successful Load.
    using TLoadedNotify = std::function<void(TCBBasis&)>;

    TCBBasis() = default;
    virtual ~TCBBasis() = default;
    TCBBasis(const TCBBasis&) = default;
    TCBBasis& operator=(const TCBBasis&) = default;

    // 0 or less: not stored yet.
    std::int32_t OID() const { return m_OID; }
    void setOID(std::int32_t oid) { m_OID = oid; }

    void setOnLoaded(TLoadedNotify notify) { m_OnLoaded = std::move(notify); }

    // Stores the object: an object with an OID that the table holds overwrites its record;
    // otherwise a record is appended and an object without OID gets the last OID of the tag
    // "OID" plus one (1 in an empty table; the OID of a deleted last record is given again).
    // An object whose OID was not found keeps it. Selects the tag "OID" and opens the table if
    // needed. Throws EDbfError "Datensatz gesperrt !" when the record is locked by another
    // handle, "Datensatz nicht vorhanden !" when it vanished between two seeks, and whatever
    // WriteFields raises; the record is then left as it was.
    virtual void Save(TDbfTable& table);

    // With seek: selects the tag "OID" and seeks the object's OID; when it is missing nothing
    // changes and the result is false. Without seek: reads the current record (while walking
    // a table). Calls the loaded-notification after reading. Throws what ReadFields raises.
    virtual bool Load(TDbfTable& table, bool seek);

    // Copies the current record of the table into the object; the base reads OID.
    virtual void ReadFields(const TDbfTable& source);
    // Copies the object into the current record (or the record being appended); the base
    // writes OID. The caller holds the record's lock.
    virtual void WriteFields(TDbfTable& target);

    // Marks the object's record deleted; a missing record is no error. Throws EDbfError
    // "Datensatz gesperrt !" when another handle holds its lock.
    virtual void Delete(TDbfTable& table);

    // Declares the field OID (N 20 0) on a table handle before it is created.
    static void AddFields(TDbfTable& table);
    // Declares the tag OID (key OID, unique, without deleted records).
    static void AddTags(TDbfTable& table);

protected:
    std::int32_t m_OID = 0;
    TLoadedNotify m_OnLoaded;
};

} // namespace riq
