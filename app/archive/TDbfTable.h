#pragma once

#include "DbfField.h"
#include "DbfTagDef.h"
#include "TDbfRecord.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace riq {

class DbfFile;
class TDbfEngine;

// A typed filter: only records for which it answers true are visited. Built in code, never
// parsed from text.
using DbfFilter = std::function<bool(const TDbfRecord&)>;

// A handle on one dBASE III table (.dbf): the cursor of the CodeBase data component that the
// program was written against. It walks the records in the order of the selected tag, seeks,
// reads and writes fields by name, appends, marks deleted, locks and packs.
//
// The file is opened exclusively (flock): a second program, or a second handle of this program
// opened without the same engine, cannot open it. Handles opened through one TDbfEngine share
// the open file, as several components on one alias did. Tags live in memory and are rebuilt on
// every open from the declarations made with AddTag; no index file is written.
//
// Text is UTF-8 here and Windows-1252 in the file; characters that Windows-1252 lacks are stored
// as '?'. Every failure raises EDbfError with a message for the operator; a damaged file is
// refused when it is opened and never written.
class TDbfTable {
public:
    // A handle with its own engine: its file cannot be opened by any other handle.
    TDbfTable();
    // A handle that shares the files that other handles of this engine have open.
    explicit TDbfTable(TDbfEngine& engine);
    ~TDbfTable();
    TDbfTable(const TDbfTable&) = delete;
    TDbfTable& operator=(const TDbfTable&) = delete;

    // ---- declarations used by Create and Open ----

    // Forgets the declared fields.
    void ClearFieldDefs();
    // Declares a field for Create. Types N, C, D; a D field is always 8 wide on disk.
    // Throws EDbfError for a bad name, width or type.
    void AddField(std::string_view name, DbfFieldType type, int width, int decimals = 0);
    const std::vector<DbfFieldDef>& FieldDefs() const { return m_fieldDefs; }

    // Forgets the declared tags (an open table keeps the tags it has built).
    void ClearTagDefs();
    // Declares a tag. On an open table the tag is built at once; otherwise Open builds it.
    // Throws EDbfError for an unknown key field or, on an open table, a violated unique key.
    void AddTag(DbfTagDef tag);
    const std::vector<DbfTagDef>& TagDefs() const { return m_tagDefs; }

    // ---- files ----

    // Creates a new empty table with the declared fields and closes it again. Throws
    // EDbfError "<file> could not be created." when the file exists or cannot be written.
    void Create(const std::filesystem::path& file);
    // Opens the table exclusively and builds the declared tags; no tag is selected afterwards
    // and the handle stands on the first record in record order. Throws EDbfError when the file
    // is missing, damaged ("Tabelle beschädigt: ..."), locked by someone else, or a unique tag
    // finds a duplicate key; the file is left untouched then.
    void Open(const std::filesystem::path& file);
    // Opens the file this handle had open last. Throws EDbfError when there was none.
    void Open();
    // Writes the header and lets go of the file (the last handle of an engine closes it).
    void Close();
    bool IsOpen() const { return m_file != nullptr; }
    // The file this handle has, or last had, open.
    const std::filesystem::path& FileName() const { return m_path; }
    // Sets the file that Open() opens (a closed handle only).
    void SetFileName(const std::filesystem::path& file);

    // ---- order and position ----

    // Selects the tag by name ("" for record order). Clears the scope. Throws EDbfError for an
    // unknown tag.
    void SetTag(std::string_view name);
    // The selected tag's name as declared; empty in record order.
    std::string Tag() const;

    // Moves to the first visible record whose key matches. A numeric tag matches the number
    // exactly. A string tag compares over the length of the given text, as dBASE does without
    // SET EXACT: "Mü" finds the first "Müller". On failure the handle stands at end-of-file and
    // the result is false. Throws EDbfError when no tag is selected.
    bool Seek(std::string_view key);
    bool Seek(double key);

    void GoTop();
    void GoBottom();
    // Moves n visible records forward (backward for negative n). Past the last: Eof; before the
    // first: Bof, standing on the first.
    void Skip(long n = 1);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    // The current record's number, from 1; 0 at end-of-file.
    std::uint32_t RecNo() const;
    // Records in the file, deleted ones included.
    std::uint32_t RecordCount() const;

    // Limits the walk on the selected tag to keys from low to high. String keys are compared
    // over the length of low and high (so low = high = "Mü" keeps all "Mü..."); numeric tags
    // read both as numbers. Throws EDbfError without a selected tag or for a bad number.
    void SetScope(std::string_view low, std::string_view high);
    void SetScope(double low, double high);
    void ClearScope();

    void SetFilter(DbfFilter filter);
    void ClearFilter();

    // Whether records marked deleted are visited in record order (hidden by default). Tags with
    // the deleted filter never hold them.
    void SetShowDeleted(bool show) { m_showDeleted = show; }
    bool ShowDeleted() const { return m_showDeleted; }

    // ---- locks and changes ----

    // Locks the current record for this handle. False at end-of-file or when another handle of
    // the engine holds it.
    bool RecordLock();
    // Releases this handle's lock; the position is kept.
    void Unlock();
    bool Locked() const;

    // Starts a new blank record; the Replace calls fill it, AppendEnd adds it to the file and
    // makes it the current record. AppendEnd throws EDbfError when a unique tag would be
    // violated (nothing is added then).
    void AppendStart();
    void AppendEnd();
    void AppendCancel();
    bool Appending() const { return m_appending; }

    // Marks the current record deleted / takes the mark away; needs no lock of its own. Throws
    // EDbfError "Lock Required." when another handle holds the record's lock, an error at
    // end-of-file, and for Recall a violated unique tag.
    void Delete();
    void Recall();
    bool Deleted() const;

    // Writes the record count and the date of the last change into the header; with sync also
    // to the disk.
    void Flush(bool sync = false);
    // Rebuilds every tag. Throws EDbfError "Could not reindex file: <file>" on a duplicate
    // unique key (the previous tags stay).
    void ReIndex();
    // Removes the records marked deleted, writing a new file beside the old one and renaming it
    // over it, so a failure leaves the old table whole. Needs the only handle on the file.
    // Throws EDbfError "Pack failed." when that cannot be done.
    void Pack();
    // Puts the table at `copy` in place of this handle's file, renaming it over the file, so
    // that a change made on a copy (through a handle of another engine, closed again) counts
    // whole or not at all. The copy must have this table's fields and keep its records where
    // they stand (as one that only appends does): every handle on the file goes on at its
    // record. Throws EDbfError (the table and the copy as they were).
    void ReplaceWith(const std::filesystem::path& copy);

    // ---- fields of the current record (or of the record being appended) ----

    // 1-based number of the field, 0 when the table has no such field.
    int FieldNo(std::string_view name) const;
    int FieldCount() const;
    // The field with the number (1-based). Throws EDbfError for a bad number.
    const DbfFieldDef& Field(int no) const;

    // See TDbfRecord. At end-of-file the values are blank.
    std::string FieldAsString(std::string_view name) const;
    std::string FieldAsPaddedString(std::string_view name) const;
    std::int64_t FieldAsInteger(std::string_view name) const;
    double FieldAsFloat(std::string_view name) const;
    std::optional<std::chrono::year_month_day> FieldAsDate(std::string_view name) const;

    // Writes a field of the current record (needs this handle's lock, else "Lock Required.") or
    // of the record being appended. A text wider than the field is cut at the field's width in
    // Windows-1252 characters. Throws EDbfError "Type Mismatch: <field> is not a string field."
    // (numeric, date) for the wrong type, and for a number that does not fit the field.
    void ReplaceString(std::string_view name, std::string_view value);
    void ReplaceInteger(std::string_view name, std::int64_t value);
    void ReplaceFloat(std::string_view name, double value);
    // nullopt blanks the date.
    void ReplaceDate(std::string_view name, std::optional<std::chrono::year_month_day> value);

    // The current record (blank at end-of-file), for reading and for filters.
    TDbfRecord Record() const;
    // The raw Windows-1252 bytes of the current record, deletion flag first.
    std::string RecordBuffer() const;
    // Puts back bytes taken with RecordBuffer, to undo a half-done change. Same rules as the
    // Replace calls.
    void RestoreRecordBuffer(std::string_view bytes);

private:
    using Entry = std::pair<std::string, std::uint32_t>;

    void requireOpen() const;
    std::string_view currentBytes() const;
    bool visible(std::uint32_t recno) const;
    bool inScope(std::string_view key) const;
    void standOn(std::optional<std::uint32_t> recno);
    std::optional<std::uint32_t> top() const;
    std::optional<std::uint32_t> bottom() const;
    std::optional<std::uint32_t> stepFrom(std::uint32_t recno, bool forward) const;
    bool seekKey(const std::optional<std::string>& key);
    const DbfFieldDef& fieldFor(std::string_view name, DbfFieldType type, const char* kind) const;
    void replaceField(const DbfFieldDef& field, const std::string& encoded);
    void commit(std::string bytes);
    void setDeletionFlag(char flag);

    TDbfEngine* m_engine = nullptr;
    std::unique_ptr<TDbfEngine> m_ownEngine;
    std::shared_ptr<DbfFile> m_file;
    std::filesystem::path m_path;
    std::vector<DbfFieldDef> m_fieldDefs;
    std::vector<DbfTagDef> m_tagDefs;

    int m_tag = -1; // index into the file's tags, -1 = record order
    std::uint32_t m_recno = 0; // 1-based; 0 = no record (end-of-file)
    bool m_eof = true;
    bool m_bof = true;
    bool m_showDeleted = false;
    DbfFilter m_filter;
    std::optional<std::string> m_scopeLow;
    std::optional<std::string> m_scopeHigh;
    bool m_appending = false;
    std::string m_appendBuffer;
    std::string m_blank; // the blank record read at end-of-file
};

} // namespace riq
