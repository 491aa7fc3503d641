#include "ArchivSuche.h"

#include "DbfFilter.h"
#include "EDbfError.h"
#include "ProgramFolder.h"
#include "TDbfTable.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

namespace riq {

namespace {

// The page's handle is used again for selecting and deleting rows, which seek on the tag OID:
// however a search ends, it must not leave a scope or a filter behind that hides cards.
class SucheAufraeumen {
public:
    explicit SucheAufraeumen(TDbfTable& handle)
        : m_handle(handle)
    {
    }
    ~SucheAufraeumen()
    {
        m_handle.ClearFilter();
        try {
            m_handle.SetTag("OID"); // clears the scope as well
        } catch (...) {
            m_handle.ClearScope(); // a table without the tag: the error that got here counts
        }
    }
    SucheAufraeumen(const SucheAufraeumen&) = delete;
    SucheAufraeumen& operator=(const SucheAufraeumen&) = delete;

private:
    TDbfTable& m_handle;
};

std::int32_t schluessel(const TDbfRecord& satz, const char* feld, const TDbfTable& handle)
{
    const std::int64_t wert = satz.AsInteger(feld);
    if (wert < std::numeric_limits<std::int32_t>::min() || wert > std::numeric_limits<std::int32_t>::max())
        throw EDbfError(
            "Der Schlüssel " + std::to_string(wert) + " in " + handle.FileName().string() + " ist zu groß.");
    return static_cast<std::int32_t>(wert);
}

// Digits only, 1 to maxLength of them; no sign, no blanks.
std::optional<int> zahl(std::string_view text, std::size_t maxLength)
{
    if (text.empty() || text.size() > maxLength)
        return std::nullopt;
    int wert = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), wert);
    if (ec != std::errc() || end != text.data() + text.size() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    return wert;
}

bool istSteuerzeichen(unsigned char c, unsigned char vorher)
{
    // C0 and DEL, and the C1 block as UTF-8 (0xC2 0x80..0x9F): where the five unassigned bytes
    // of Windows-1252 end up
    return c < 0x20 || c == 0x7F || (vorher == 0xC2 && c >= 0x80 && c <= 0x9F);
}

} // namespace

std::optional<std::chrono::year_month_day> DatumLesen(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    const auto erster = text.find('.');
    const auto zweiter = erster == std::string_view::npos ? erster : text.find('.', erster + 1);
    if (zweiter == std::string_view::npos)
        return std::nullopt;
    const auto tag = zahl(text.substr(0, erster), 2);
    const auto monat = zahl(text.substr(erster + 1, zweiter - erster - 1), 2);
    const std::string_view jahrText = text.substr(zweiter + 1);
    auto jahr = zahl(jahrText, 4);
    if (!tag || !monat || !jahr || (jahrText.size() != 2 && jahrText.size() != 4))
        return std::nullopt;
    if (jahrText.size() == 2)
        *jahr += 2000;
    // a table's date field holds the years 1 to 9999 only
    if (*jahr < 1)
        return std::nullopt;
    const std::chrono::year_month_day datum { std::chrono::year(*jahr),
        std::chrono::month(static_cast<unsigned>(*monat)), std::chrono::day(static_cast<unsigned>(*tag)) };
    if (!datum.ok())
        return std::nullopt;
    return datum;
}

std::string DatumText(const std::optional<std::chrono::year_month_day>& datum)
{
    if (!datum || !datum->ok())
        return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(datum->day()),
        static_cast<unsigned>(datum->month()), static_cast<int>(datum->year()));
    return text;
}

std::vector<TArchivZeile> ArchivSuchen(TDbfTable& handle, const TArchivKriterien& kriterien)
{
    SucheAufraeumen aufraeumen(handle);
    if (kriterien.SOID > 0) {
        handle.SetTag("SOID");
        handle.SetScope(kriterien.SOID, kriterien.SOID);
    } else {
        handle.SetTag("OID");
    }
    std::vector<DbfFilter> filter;
    if (kriterien.Datum)
        filter.push_back(fieldDateEquals("Datum", *kriterien.Datum));
    if (!kriterien.Bemerkung.empty())
        filter.push_back(fieldEqualsUpper("Bemerkung", kriterien.Bemerkung));
    if (filter.empty())
        handle.ClearFilter();
    else
        handle.SetFilter(allOf(std::move(filter)));

    std::vector<TArchivZeile> zeilen;
    for (handle.GoTop(); !handle.Eof(); handle.Skip(1)) {
        const TDbfRecord satz = handle.Record();
        TArchivZeile zeile;
        zeile.OID = schluessel(satz, "OID", handle);
        zeile.Datum = satz.AsDate("Datum");
        zeile.Typ = static_cast<int>(satz.AsInteger("TYP"));
        zeile.SOID = schluessel(satz, "SOID", handle);
        zeile.Bemerkung = satz.AsString("Bemerkung");
        zeilen.push_back(std::move(zeile));
    }
    // the tag SOID orders a shooter's cards by record, not by key
    std::sort(zeilen.begin(), zeilen.end(), [](const TArchivZeile& a, const TArchivZeile& b) { return a.OID > b.OID; });
    return zeilen;
}

int ArchivKartenLoeschen(TDbfTable& handle, const std::vector<std::int32_t>& oids)
{
    // a filter or scope left by someone else would hide cards that are there
    handle.ClearFilter();
    handle.SetTag("OID");
    int geloescht = 0;
    for (const std::int32_t oid : oids) {
        if (!handle.Seek(static_cast<double>(oid)))
            continue;
        if (!handle.RecordLock())
            throw EDbfError("Datensatz gesperrt !");
        try {
            handle.Delete();
        } catch (...) {
            handle.Unlock();
            throw;
        }
        handle.Unlock();
        ++geloescht;
    }
    return geloescht;
}

std::optional<std::filesystem::path> OriginalBildPfad(const std::string& bemerkung)
{
    // The remark becomes a file name inside the folder: anything that could name another
    // folder, or a file the operator never saved, has no original.
    if (bemerkung.empty() || bemerkung.find_first_of("/\\") != std::string::npos
        || bemerkung.find("..") != std::string::npos)
        return std::nullopt;
    unsigned char vorher = 0;
    for (const char zeichen : bemerkung) {
        const auto c = static_cast<unsigned char>(zeichen);
        if (istSteuerzeichen(c, vorher))
            return std::nullopt;
        vorher = c;
    }
    return programFolder() / "wettkampfscheiben" / (bemerkung + ".jpg");
}

} // namespace riq
