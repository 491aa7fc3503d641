// The archive side of TScheibe: its record in the table "Scheiben" and its JPEG picture.

#include "TScheibe.h"

#include "BmpFormat.h"
#include "JpegFormat.h"
#include "ProgramFolder.h"
#include "ScheibenFehler.h"
#include "ScheibenTabelle.h"
#include "TDbfTable.h"
#include "TrefferText.h"

#include <cmath>
#include <ctime>
#include <system_error>

namespace riq {

namespace {

// The local calendar day of a moment, as the date field stores it.
std::chrono::year_month_day LokalesDatum(TScheibe::Zeitpunkt moment)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm lokal {};
    localtime_r(&t, &lokal);
    return std::chrono::year_month_day { std::chrono::year { lokal.tm_year + 1900 },
        std::chrono::month { static_cast<unsigned>(lokal.tm_mon + 1) },
        std::chrono::day { static_cast<unsigned>(lokal.tm_mday) } };
}

// Local midnight of a stored day.
TScheibe::Zeitpunkt Mitternacht(const std::chrono::year_month_day& tag)
{
    std::tm lokal {};
    lokal.tm_year = static_cast<int>(tag.year()) - 1900;
    lokal.tm_mon = static_cast<int>(static_cast<unsigned>(tag.month())) - 1;
    lokal.tm_mday = static_cast<int>(static_cast<unsigned>(tag.day()));
    lokal.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&lokal));
}

} // namespace

void TScheibe::AddFields(TDbfTable& table)
{
    ScheibenTabelle::AddFields(table);
}

void TScheibe::AddTags(TDbfTable& table)
{
    ScheibenTabelle::AddTags(table);
}

void TScheibe::ReadFields(const TDbfTable& source)
{
    // Everything is read before the card changes, so a damaged record leaves it as it was.
    const auto soid = source.FieldAsInteger("SOID");
    const auto typ = source.FieldAsInteger("TYP");
    const auto treffer = readTrefferFields(source);
    const auto bemerkung = source.FieldAsString("Bemerkung");
    const std::string schussRadText = source.FieldNo("SchussRad") > 0 ? source.FieldAsString("SchussRad") : "";
    const double schussRad = schussRadText.empty() ? 0 : source.FieldAsFloat("SchussRad");
    const auto datum = source.FieldAsDate("Datum");
    if (!GeometrieFuerTyp(static_cast<int>(typ)) && typ != 0)
        throw EUnbekannterScheibentyp();

    TCBBasis::ReadFields(source);
    m_SOID = static_cast<int>(soid);
    SetTyp(static_cast<int>(typ));
    m_Schuesse.Clear();
    for (const auto& t : treffer)
        NeuerSchuss(t.Kommentar, false, t.Winkel, t.Ring);
    m_Bemerkung = bemerkung;
    // A blank field keeps the computed value: a radius of 0 would make every hit set by hand
    // count from its centre.
    if (!schussRadText.empty())
        m_Geometrie.SchussRad = schussRad;
    m_Datum = datum ? std::optional<Zeitpunkt>(Mitternacht(*datum)) : std::nullopt;
    m_AusArchiv = true;
}

void TScheibe::WriteFields(TDbfTable& target)
{
    std::vector<TrefferEintrag> treffer;
    treffer.reserve(static_cast<size_t>(m_Schuesse.Count()));
    for (const TSchuss& s : m_Schuesse.Schuesse())
        treffer.push_back(TrefferEintrag { s.Ring(), s.Winkel(), s.Kommentar() });

    TCBBasis::WriteFields(target);
    // First the hits: a list too long for the two fields is refused before the card changes.
    writeTrefferFields(target, treffer);
    if (!m_Datum)
        m_Datum = std::chrono::system_clock::now();
    target.ReplaceInteger("SOID", m_SOID);
    target.ReplaceInteger("TYP", m_Typ);
    target.ReplaceString("Bemerkung", m_Bemerkung);
    target.ReplaceInteger("SchussRad", static_cast<std::int64_t>(Runden(m_Geometrie.SchussRad)));
    target.ReplaceDate("Datum", LokalesDatum(*m_Datum));
}

std::filesystem::path TScheibe::BildDatei()
{
    return programFolder() / "scanned.image" / "image.bmp";
}

std::filesystem::path TScheibe::ArchivBildDatei() const
{
    return programFolder() / "scanned.image" / (std::to_string(m_OID) + ".jpg");
}

std::string TScheibe::BildArchivieren() const
{
    if (m_OID <= 0)
        return {};
    try {
        std::error_code ec;
        std::filesystem::remove(ArchivBildDatei(), ec);
        if (!std::filesystem::exists(BildDatei(), ec))
            return {};
        auto bild = readBmpFile(BildDatei());
        if (!bild.ok())
            return bild.error;
        return writeJpegFile(bild.bitmap, ArchivBildDatei()).error;
    } catch (const std::exception& e) {
        return e.what();
    }
}

} // namespace riq
