#include "DbfFilter.h"

#include "Cp1252.h"

namespace riq {

namespace {

std::string upper(std::string_view cp1252)
{
    std::string text(cp1252);
    for (char& c : text)
        c = cp1252Upper(c);
    return text;
}

} // namespace

DbfFilter fieldBeginsWithUpper(std::string field, std::string_view text)
{
    return [field = std::move(field), wanted = upper(utf8ToCp1252(text))](const TDbfRecord& record) {
        const std::string_view raw = record.Raw(record.Field(field));
        return raw.size() >= wanted.size() && upper(raw.substr(0, wanted.size())) == wanted;
    };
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
