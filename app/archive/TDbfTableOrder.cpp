// The walk of a table handle: tag selection, top, bottom, skips, seeks, scopes and filters.

#include "TDbfTable.h"

#include "DbfFile.h"
#include "EDbfError.h"

#include <limits>

namespace riq {

// ---- order and position ----

void TDbfTable::SetTag(std::string_view name)
{
    requireOpen();
    int index = -1;
    if (!name.empty()) {
        index = m_file->tagIndex(name);
        if (index < 0)
            throw EDbfError("Tag " + std::string(name) + " nicht vorhanden in " + m_file->name() + ".");
    }
    m_tag = index;
    ClearScope();
}

std::string TDbfTable::Tag() const
{
    return (m_file && m_tag >= 0) ? m_file->tag(m_tag).def().name : std::string();
}

std::string_view TDbfTable::currentBytes() const
{
    if (m_appending)
        return m_appendBuffer;
    if (!m_file || m_eof || m_recno == 0)
        return m_blank;
    return m_file->record(m_recno);
}

bool TDbfTable::visible(std::uint32_t recno) const
{
    const std::string_view bytes = m_file->record(recno);
    if (!m_showDeleted && bytes[0] == '*')
        return false;
    return !m_filter || m_filter(TDbfRecord(m_file->fields(), bytes));
}

bool TDbfTable::inScope(std::string_view key) const
{
    const DbfTag& tag = m_file->tag(m_tag);
    return !(m_scopeLow && tag.compareToBound(key, *m_scopeLow) < 0)
        && !(m_scopeHigh && tag.compareToBound(key, *m_scopeHigh) > 0);
}

void TDbfTable::standOn(std::optional<std::uint32_t> recno)
{
    m_recno = recno.value_or(0);
    m_eof = !recno;
}

std::optional<std::uint32_t> TDbfTable::top() const
{
    if (m_tag < 0) {
        for (std::uint32_t r = 1; r <= m_file->count(); ++r)
            if (visible(r))
                return r;
        return std::nullopt;
    }
    const DbfTag& tag = m_file->tag(m_tag);
    auto it = m_scopeLow ? tag.entries().lower_bound(Entry(*m_scopeLow, 0)) : tag.entries().begin();
    for (; it != tag.entries().end(); ++it) {
        if (m_scopeHigh && tag.compareToBound(it->first, *m_scopeHigh) > 0)
            break; // keys only grow from here
        if (inScope(it->first) && visible(it->second))
            return it->second;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> TDbfTable::bottom() const
{
    if (m_tag < 0) {
        for (std::uint32_t r = m_file->count(); r >= 1; --r)
            if (visible(r))
                return r;
        return std::nullopt;
    }
    const DbfTag& tag = m_file->tag(m_tag);
    auto it = tag.entries().end();
    if (m_scopeHigh && tag.numeric())
        it = tag.entries().upper_bound(Entry(*m_scopeHigh, std::numeric_limits<std::uint32_t>::max()));
    while (it != tag.entries().begin()) {
        --it;
        if (m_scopeLow && tag.compareToBound(it->first, *m_scopeLow) < 0)
            break; // keys only shrink from here
        if (inScope(it->first) && visible(it->second))
            return it->second;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> TDbfTable::stepFrom(std::uint32_t recno, bool forward) const
{
    if (m_tag < 0) {
        if (forward) {
            for (std::uint32_t r = recno + 1; r <= m_file->count(); ++r)
                if (visible(r))
                    return r;
        } else {
            for (std::uint32_t r = recno - 1; r >= 1; --r)
                if (visible(r))
                    return r;
        }
        return std::nullopt;
    }
    const DbfTag& tag = m_file->tag(m_tag);
    // the record's place in the order, whether or not it is still in the tag
    const Entry here(tag.keyOf(m_file->record(recno)), recno);
    auto it = tag.entries().lower_bound(here);
    if (forward) {
        if (it != tag.entries().end() && *it == here)
            ++it;
        for (; it != tag.entries().end(); ++it) {
            if (m_scopeHigh && tag.compareToBound(it->first, *m_scopeHigh) > 0)
                break;
            if (inScope(it->first) && visible(it->second))
                return it->second;
        }
    } else {
        while (it != tag.entries().begin()) {
            --it;
            if (m_scopeLow && tag.compareToBound(it->first, *m_scopeLow) < 0)
                break;
            if (inScope(it->first) && visible(it->second))
                return it->second;
        }
    }
    return std::nullopt;
}

void TDbfTable::GoTop()
{
    requireOpen();
    m_appending = false;
    standOn(top());
    m_bof = m_eof;
}

void TDbfTable::GoBottom()
{
    requireOpen();
    m_appending = false;
    standOn(bottom());
    m_bof = m_eof;
}

void TDbfTable::Skip(long n)
{
    requireOpen();
    m_appending = false;
    for (; n > 0; --n) {
        if (m_eof)
            return;
        const auto next = stepFrom(m_recno, true);
        m_bof = false;
        standOn(next);
    }
    for (; n < 0; ++n) {
        if (m_eof) {
            // from end-of-file one step back is the last record
            const auto last = bottom();
            standOn(last);
            m_bof = !last;
            if (!last)
                return;
            continue;
        }
        const auto previous = stepFrom(m_recno, false);
        if (!previous) {
            m_bof = true; // stays on the first record
            return;
        }
        m_recno = *previous;
        m_bof = false;
    }
}

std::uint32_t TDbfTable::RecNo() const
{
    return (m_file && !m_eof) ? m_recno : 0;
}

std::uint32_t TDbfTable::RecordCount() const
{
    requireOpen();
    return m_file->count();
}

bool TDbfTable::seekKey(const std::optional<std::string>& key)
{
    m_appending = false;
    m_bof = false;
    if (key) {
        const DbfTag& tag = m_file->tag(m_tag);
        for (auto it = tag.entries().lower_bound(Entry(*key, 0));
             it != tag.entries().end() && tag.matches(it->first, *key); ++it) {
            if (inScope(it->first) && visible(it->second)) {
                standOn(it->second);
                return true;
            }
        }
    }
    standOn(std::nullopt);
    return false;
}

bool TDbfTable::Seek(std::string_view key)
{
    requireOpen();
    if (m_tag < 0)
        throw EDbfError("Suchen braucht einen ausgewählten Tag (" + m_file->name() + ").");
    return seekKey(m_file->tag(m_tag).searchKey(key));
}

bool TDbfTable::Seek(double key)
{
    requireOpen();
    if (m_tag < 0)
        throw EDbfError("Suchen braucht einen ausgewählten Tag (" + m_file->name() + ").");
    return seekKey(m_file->tag(m_tag).numberKey(key));
}

void TDbfTable::SetScope(std::string_view low, std::string_view high)
{
    requireOpen();
    if (m_tag < 0)
        throw EDbfError("Ein Bereich braucht einen ausgewählten Tag (" + m_file->name() + ").");
    const DbfTag& tag = m_file->tag(m_tag);
    auto lowKey = tag.searchKey(low);
    auto highKey = tag.searchKey(high);
    if (!lowKey || !highKey)
        throw EDbfError("Ungültige Bereichsgrenze für den Tag " + tag.def().name + ".");
    m_scopeLow = std::move(lowKey);
    m_scopeHigh = std::move(highKey);
}

void TDbfTable::SetScope(double low, double high)
{
    requireOpen();
    if (m_tag < 0)
        throw EDbfError("Ein Bereich braucht einen ausgewählten Tag (" + m_file->name() + ").");
    m_scopeLow = m_file->tag(m_tag).numberKey(low);
    m_scopeHigh = m_file->tag(m_tag).numberKey(high);
}

void TDbfTable::ClearScope()
{
    m_scopeLow.reset();
    m_scopeHigh.reset();
}

void TDbfTable::SetFilter(DbfFilter filter)
{
    m_filter = std::move(filter);
}

void TDbfTable::ClearFilter()
{
    m_filter = nullptr;
}

} // namespace riq
