/*
 * Builds record predicates for table searches: the wanted text is converted from UTF-8 to
 * Windows-1252 and upper-cased once when the filter is made, while each record's raw field bytes
 * are upper-cased per call, so stored text is never converted; allOf joins several into one.
 */
#include "DbfFilter.h"

#include "Cp1252.h"
#include "DbfValue.h"

namespace riq {

namespace {

std::string upper(std::string_view cp1252)
{
    std::string text(cp1252);
    for (char& c : text)
        c = cp1252Upper(c);
    return text;
}

std::string_view withoutTrailingBlanks(std::string_view text)
{
    // Field values are padded with blanks, and NUL bytes are treated the same.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    return text;
}

} // namespace

DbfFilter fieldBeginsWithUpper(std::string field, std::string_view text)
{
    return [field = std::move(field), wanted = upper(utf8ToCp1252(text))](const TDbfRecord& record) {
        const std::string_view raw = record.Raw(record.Field(field));
        // Prefix match: wanted "TRAIN" matches a field "Training  " but not "Trail     ".
        return raw.size() >= wanted.size() && upper(raw.substr(0, wanted.size())) == wanted;
    };
}

DbfFilter fieldEqualsUpper(std::string field, std::string_view text)
{
    std::string wanted = upper(withoutTrailingBlanks(utf8ToCp1252(text)));
    return [field = std::move(field), wanted = std::move(wanted)](const TDbfRecord& record) {
        const std::string_view raw = record.Raw(record.Field(field));
        if (raw.size() < wanted.size())
            return false;
        // runs for every record of a search: most differ in the first characters, so compare
        // those in place before looking at the padding
        for (std::size_t i = 0; i < wanted.size(); ++i)
            if (cp1252Upper(raw[i]) != wanted[i])
                return false;
        // Only padding may follow: wanted "TRAINING" accepts "Training  " and rejects "Training
        // 2".
        return withoutTrailingBlanks(raw.substr(wanted.size())).empty();
    };
}

DbfFilter fieldDateEquals(std::string field, std::chrono::year_month_day date)
{
    return [field = std::move(field), date](
               const TDbfRecord& record) { return parseDbfDate(record.Raw(record.Field(field))) == date; };
}

DbfFilter fieldEquals(std::string field, std::int64_t value)
{
    return [field = std::move(field), value](const TDbfRecord& record) { return record.AsInteger(field) == value; };
}

DbfFilter allOf(std::vector<DbfFilter> filters)
{
    return [filters = std::move(filters)](const TDbfRecord& record) {
        for (const auto& f : filters)
            if (f && !f(record))
                return false;
        return true;
    };
}

} // namespace riq
