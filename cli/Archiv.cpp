/*
 * Lists the cards of an archive table for riqcli. The table is opened with the card's tags,
 * searched through ArchivSuchen, and each row found is loaded by its OID and copied into a flat
 * ArchivKarte with its date as text and its shots.
 */
#include "Archiv.h"

#include "TArchivScheibe.h"
#include "TDbfTable.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

namespace riq::cli {

namespace {

std::string datumText(const std::optional<TScheibe::Zeitpunkt>& datum)
{
    // An empty string means either no date or a failed local-time conversion.
    if (!datum)
        return {};
    const std::time_t t = std::chrono::system_clock::to_time_t(*datum);
    std::tm tag {};
    if (!::localtime_r(&t, &tag))
        return {};
    // Sixteen bytes hold the ten characters of "dd.mm.yyyy" plus the terminator.
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", &tag);
    return text;
}

} // namespace

std::vector<ArchivKarte> archivLesen(const std::filesystem::path& tabelle, const TArchivKriterien& kriterien)
{
    if (!std::filesystem::is_regular_file(tabelle))
        throw std::runtime_error("Archivtabelle nicht gefunden: " + tabelle.string());
    TDbfTable table;
    table.ClearTagDefs();
    TScheibe::AddTags(table);
    table.Open(tabelle);

    auto zeilen = ArchivSuchen(table, kriterien);
    // The search's order is reversed only when there is no SOID, date or remark criterion.
    if (kriterien.SOID <= 0 && !kriterien.Datum && kriterien.Bemerkung.empty())
        std::reverse(zeilen.begin(), zeilen.end());

    std::vector<ArchivKarte> karten;
    karten.reserve(zeilen.size());
    for (const TArchivZeile& zeile : zeilen) {
        TArchivScheibe scheibe;
        scheibe.setOID(zeile.OID);
        // Rows that fail to load are skipped, so fewer cards than rows can come back.
        if (!scheibe.Load(table, true))
            continue;
        ArchivKarte karte;
        karte.oid = scheibe.OID();
        karte.datum = datumText(scheibe.Datum());
        karte.typ = scheibe.Typ();
        karte.soid = scheibe.SOID();
        karte.bemerkung = scheibe.Bemerkung();
        for (const TSchuss& schuss : scheibe.Schuesse().Schuesse())
            karte.schuesse.push_back({ schuss.Ring(), schuss.Winkel(), schuss.Kommentar() });
        karten.push_back(std::move(karte));
    }
    return karten;
}

} // namespace riq::cli
