/*
 * Appends one CSV row per target to an export file whose settings live in RIQExCSV.ini in the
 * plug-in folder. Ausfuehren dispatches by index to the setup dialog, an export or deleting the
 * file. An export first checks write access and, on failure, asks for another file name through
 * the dialogs. It then fetches any record the host did not pass through the callbacks from
 * SetCallBacks, builds a header row and a data row in step, and appends them in CP1252 with CRLF
 * endings. m_Einstellungen is shared by all steps, and m_Fehlertext carries the reason from
 * Zugriff to the question shown by ZugriffMitNachfrage.
 */
#include "TCSVExport.h"

#include "Cp1252.h"
#include "IniFile.h"
#include "NumberText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

namespace riq {

namespace {

std::string Text(const TRIQExText& feld)
{
    // Laenge is bounded by the array, so a Laenge larger than the array reads only the array; the
    // bytes are then converted from CP1252 to UTF-8.
    const std::size_t n = std::min<std::size_t>(feld.Laenge, sizeof feld.Zeichen);
    return cp1252ToUtf8(std::string_view(feld.Zeichen, n));
}

// The file descriptor closes itself on every way out.
struct Datei {
    int fd = -1;
    ~Datei()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool AllesSchreiben(int fd, const std::string& daten)
{
    std::size_t geschrieben = 0;
    while (geschrieben < daten.size()) {
        // write may take only part of the buffer, so the loop resumes at the first unwritten byte,
        // and a write interrupted by a signal is retried. On failure errno is left for the caller,
        // which passes it to Systemfehler.
        const ssize_t n = ::write(fd, daten.data() + geschrieben, daten.size() - geschrieben);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        geschrieben += static_cast<std::size_t>(n);
    }
    return true;
}

// The system's reason in the operator's language; the C library speaks English here.
std::string Systemfehler(int fehler)
{
    switch (fehler) {
    case ENOENT:
        return "Datei oder Verzeichnis nicht gefunden";
    case EACCES:
    case EPERM:
        return "Zugriff verweigert";
    case EISDIR:
        return "Ist ein Verzeichnis";
    case ENOTDIR:
        return "Ein Teil des Pfades ist kein Verzeichnis";
    case EROFS:
        return "Das Dateisystem ist nur lesbar";
    case ENOSPC:
        return "Kein Platz mehr auf dem Datenträger";
    case EBUSY:
    case ETXTBSY:
        return "Die Datei wird gerade benutzt";
    case ENAMETOOLONG:
        return "Der Dateiname ist zu lang";
    default:
        // Unlisted codes keep both the number and the C library's own text.
        return "Systemfehler " + std::to_string(fehler) + " (" + std::strerror(fehler) + ")";
    }
}

// A spreadsheet runs a cell that begins with one of =, +, - or @ as a formula. Names and clubs
// come from member lists, which are outside input: such a text cell gets the apostrophe that
// makes a spreadsheet keep it as text. Numbers are written as they are.
std::string AlsText(const std::string& text)
{
    // Examples: "-12" becomes "'-12" and "=A1" becomes "'=A1"; an empty text stays empty.
    if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
        return "'" + text;
    return text;
}

std::string Zweistellig(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

} // namespace

TCSVExport::TCSVExport(fs::path ordner, ICSVDialoge& dialoge)
    : m_Ordner(std::move(ordner))
    , m_IniDatei(m_Ordner / "RIQExCSV.ini")
    , m_Dialoge(dialoge)
{
}

fs::path TCSVExport::ExportPfad() const
{
    const fs::path datei(m_Einstellungen.Exportdatei);
    // A relative name such as the default "tmp" resolves inside the plug-in folder.
    return datei.is_absolute() ? datei : m_Ordner / datei;
}

void TCSVExport::Laden()
{
    TIniFile ini(m_IniDatei);
    m_Einstellungen.ExportOn = ini.ReadInteger("ExportOn", "Value", 1);
    m_Einstellungen.Trennzeichen = ini.ReadString("Separated", "by", ",");
    // The tabulator cannot stand in an ini value; it is stored as nothing.
    if (m_Einstellungen.Trennzeichen.empty())
        m_Einstellungen.Trennzeichen = "\t";
    m_Einstellungen.Exportdatei = ini.ReadString("Exportfile", "Name", "tmp");
}

void TCSVExport::Speichern() const
{
    TIniFile ini(m_IniDatei);
    ini.WriteInteger("ExportOn", "Value", m_Einstellungen.ExportOn);
    // Mirrors Laden: the tab is written as an empty value, which Laden turns back into a tab.
    ini.WriteString("Separated", "by", m_Einstellungen.Trennzeichen == "\t" ? "" : m_Einstellungen.Trennzeichen);
    ini.WriteString("Exportfile", "Name", m_Einstellungen.Exportdatei);
}

void TCSVExport::SetCallBacks(TRIQExGetScheibe scheibe, TRIQExGetSchuetze schuetze)
{
    m_GetScheibe = scheibe;
    m_GetSchuetze = schuetze;
}

int TCSVExport::Ausfuehren(int index, int32_t scheibenOID, int32_t schuetzenOID, TRIQExScheibe* scheibe,
                           TRIQExSchuetze* schuetze)
{
    // Index 0 opens the setup, -1 exports only when ExportOn is 1, 2 exports regardless, 3 shows
    // the message "3" and 4 deletes the file. Only a successful export returns 1.
    switch (index) {
    case 0:
        Setup();
        return 0;
    case -1:
        if (m_Einstellungen.ExportOn != 1)
            return 0;
        return Exportieren(scheibenOID, schuetzenOID, scheibe, schuetze);
    case 2:
        return Exportieren(scheibenOID, schuetzenOID, scheibe, schuetze);
    case 3:
        m_Dialoge.Meldung("3");
        return 0;
    case 4:
        DateiLoeschen();
        return 0;
    default:
        return 0;
    }
}

void TCSVExport::Setup()
{
    // The dialog edits a copy, so a cancelled dialog leaves the settings untouched; a save error
    // is shown, but the new settings stay in memory.
    TCSVEinstellungen neu = m_Einstellungen;
    if (!m_Dialoge.Setup(neu))
        return;
    m_Einstellungen = neu;
    try {
        Speichern();
    } catch (const std::exception& e) {
        m_Dialoge.Meldung(e.what());
    }
}

bool TCSVExport::Zugriff(const fs::path& datei)
{
    Datei d;
    // Opening with O_CREAT and without truncation creates a missing file empty and leaves an
    // existing one intact; Datei closes it again at once.
    d.fd = ::open(datei.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (d.fd < 0) {
        m_Fehlertext = Systemfehler(errno);
        return false;
    }
    return true;
}

bool TCSVExport::ZugriffMitNachfrage()
{
    // Each failure shows the reason and asks for a new name; a cancel returns false. A new name is
    // saved only once it opens. If it fails too, the loop tests it again and asks again with the
    // fresh reason.
    while (!Zugriff(ExportPfad())) {
        const std::string text = "Beim Dateizugriff auf " + ExportPfad().string() + " kam es zu Problemen:" + m_Fehlertext
            + "." + "Bitte die entsprechende Anwendung beenden oder den Dateinamen ändern und eneut versuchen";
        const std::optional<std::string> neu = m_Dialoge.Problem(text, m_Einstellungen.Exportdatei);
        if (!neu)
            return false;
        m_Einstellungen.Exportdatei = *neu;
        if (Zugriff(ExportPfad())) {
            try {
                Speichern();
            } catch (const std::exception& e) {
                m_Dialoge.Meldung(e.what());
            }
            return true;
        }
    }
    return true;
}

std::string TCSVExport::Feld(const std::string& text) const
{
    // A field is quoted when it holds the separator, a quote, CR or LF, and inner quotes are
    // doubled. With separator "," the text a"b,c becomes "a""b,c".
    const bool quoten = text.find(m_Einstellungen.Trennzeichen) != std::string::npos
        || text.find_first_of("\"\r\n") != std::string::npos;
    if (!quoten)
        return text;
    std::string ergebnis = "\"";
    for (char c : text) {
        if (c == '"')
            ergebnis += '"';
        ergebnis += c;
    }
    return ergebnis + "\"";
}

void TCSVExport::Hinzufuegen(std::string& zeile, const std::string& text) const
{
    // The separator goes only between fields, never before the first.
    if (!zeile.empty())
        zeile += m_Einstellungen.Trennzeichen;
    zeile += Feld(text);
}

std::string TCSVExport::SchussWert(double ring, int ringAuswertung)
{
    // A ring value such as 10.3 is stored as 10.29999...; the small lift keeps the truncation
    // from taking a tenth that the value has.
    constexpr double lift = 1e-9;
    // When ring * 10 comes out just below 103, the lift brings it to 103, so the tenth is kept and
    // the result is 10.3. With whole rings, 9.7 gives 9. Any other RingAuswertung gives "0".
    if (ringAuswertung == raZentelRinge)
        return FloatToStr(std::trunc(ring * 10 + lift) / 10);
    if (ringAuswertung == raGanzeRinge)
        return FloatToStr(std::trunc(ring + lift));
    return "0";
}

int TCSVExport::Exportieren(int32_t scheibenOID, int32_t schuetzenOID, TRIQExScheibe* scheibe,
                            TRIQExSchuetze* schuetze)
{
    if (!ZugriffMitNachfrage())
        return 0;

    TRIQExScheibe geholteScheibe {};
    TRIQExSchuetze geholterSchuetze {};
    // The target is fetched only when none was passed and a callback exists. The shooter always
    // ends up pointing at a record, which stays zeroed when there is no callback, giving OID 0 and
    // empty names.
    if (!scheibe && m_GetScheibe) {
        m_GetScheibe(scheibenOID, &geholteScheibe);
        scheibe = &geholteScheibe;
    }
    if (!schuetze) {
        if (m_GetSchuetze)
            m_GetSchuetze(schuetzenOID, &geholterSchuetze);
        schuetze = &geholterSchuetze;
    }
    if (!scheibe)
        return 0;

    const std::time_t jetzt = std::time(nullptr);
    std::tm zeit {};
    localtime_r(&jetzt, &zeit);
    // Date as DD.MM.YYYY; the time as HH:MM SS, with a space before the seconds.
    const std::string datum
        = Zweistellig(zeit.tm_mday) + "." + Zweistellig(zeit.tm_mon + 1) + "." + std::to_string(zeit.tm_year + 1900);
    const std::string uhrzeit = Zweistellig(zeit.tm_hour) + ":" + Zweistellig(zeit.tm_min) + " " + Zweistellig(zeit.tm_sec);

    std::string kopf;
    std::string daten;
    // Each title and its value are added together, so header and data columns always line up.
    const auto paar = [&](const std::string& titel, const std::string& wert) {
        Hinzufuegen(kopf, titel);
        Hinzufuegen(daten, wert);
    };
    paar("Datum", datum);
    paar("Zeit", uhrzeit);
    paar("Schütze.ID", std::to_string(schuetze->OID));
    paar("Name1", AlsText(Text(schuetze->Vorname)));
    paar("Name2", AlsText(Text(schuetze->Name)));
    paar("Verein", AlsText(Text(schuetze->Verein)));
    paar("Scheibe", std::to_string(scheibe->Einstellungen.Typ));
    paar("Scheibe.ID", std::to_string(scheibe->OID));
    paar("Serie", std::to_string(scheibe->Serie));
    paar("Schussanzahl", std::to_string(scheibe->Schussanzahl));
    // A copy first: the record is packed, and std::clamp binds references.
    const int32_t schussanzahl = scheibe->Schussanzahl;
    // The count is clamped to the Ringe array. Ten shot columns are always written, and those at
    // or beyond the count are "0".
    const int anzahl = std::clamp<int32_t>(schussanzahl, 0, static_cast<int32_t>(std::size(scheibe->Ringe)));
    for (int i = 0; i < 10; ++i)
        paar("Schuss " + std::to_string(i + 1),
             i < anzahl ? SchussWert(scheibe->Ringe[i], scheibe->Einstellungen.RingAuswertung) : "0");

    try {
        Datei d;
        d.fd = ::open(ExportPfad().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (d.fd < 0)
            throw std::runtime_error(ExportPfad().string() + ": " + Systemfehler(errno));
        // Seeking to the end both measures the file and places the write after the existing rows.
        // A file of at most two bytes first gets the header row.
        const off_t laenge = ::lseek(d.fd, 0, SEEK_END);
        if (laenge < 0)
            throw std::runtime_error(ExportPfad().string() + ": " + Systemfehler(errno));
        std::string zeilen;
        if (laenge <= 2)
            zeilen = kopf + "\r\n";
        zeilen += daten + "\r\n";
        if (!AllesSchreiben(d.fd, utf8ToCp1252(zeilen)))
            throw std::runtime_error(ExportPfad().string() + ": " + Systemfehler(errno));
    } catch (const std::exception& e) {
        // Any open, seek or write error is shown with the path, and the export returns 0.
        m_Dialoge.Meldung(e.what());
        return 0;
    }
    return 1;
}

void TCSVExport::DateiLoeschen()
{
    const fs::path datei = ExportPfad();
    std::error_code fehler;
    if (!fs::exists(datei, fehler)) {
        m_Dialoge.Meldung(datei.string() + " existiert nicht !");
        return;
    }
    if (!ZugriffMitNachfrage())
        return;
    // The path is read again because ZugriffMitNachfrage may have changed the file name.
    const fs::path aktuell = ExportPfad();
    if (!m_Dialoge.Frage(aktuell.string() + " wirklich löschen ?"))
        return;
    fs::remove(aktuell, fehler);
    // Success is judged by whether the file still exists, not by the result of remove.
    if (fs::exists(aktuell, fehler))
        m_Dialoge.Meldung("datei konnte nicht gelöscht werden !");
    else
        m_Dialoge.Meldung("CSV-Exportdatei gelöscht ...!");
}

} // namespace riq
