#pragma once

#include "RIQExport.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace riq {

// What the CSV export asks the operator. With a window around it these are its dialogs; in a
// program without one (riqcli) the questions go to standard error and are answered "no".
class ICSVDialoge {
public:
    virtual ~ICSVDialoge() = default;
    // The dialog "csv-setup" on the settings; true when the operator saved.
    virtual bool Setup(struct TCSVEinstellungen& einstellungen) = 0;
    // The problem dialog: the text and the file; the file name to try again with, or nothing
    // for "abbruch".
    virtual std::optional<std::string> Problem(const std::string& text, const std::string& datei) = 0;
    // A warning with Yes and No.
    virtual bool Frage(const std::string& text) = 0;
    virtual void Meldung(const std::string& text) = 0;
};

struct TCSVEinstellungen {
    int ExportOn = 1; // 1 after every evaluation, 2 only on request
    std::string Trennzeichen = ","; // "\t" for the tabulator
    std::string Exportdatei = "tmp";
};

// The CSV export: one line per card appended to a delimited text file in Windows-1252, with a
// header line in a new file. A name or club that begins with =, +, - or @ is written with an
// apostrophe before it, so that a spreadsheet shows it as text instead of running it as a
// formula. Settings live in "RIQExCSV.ini" in the program folder; a relative
// export file is taken relative to that folder too.
class TCSVExport {
public:
    TCSVExport(std::filesystem::path ordner, ICSVDialoge& dialoge);

    TCSVEinstellungen& Einstellungen() { return m_Einstellungen; }
    const std::filesystem::path& IniDatei() const { return m_IniDatei; }
    // The export file as it is written: relative names below the program folder.
    std::filesystem::path ExportPfad() const;
    void Laden();
    void Speichern() const;

    // The export's entry: 0 setup, 2 one card, -1 after an evaluation (only with ExportOn 1),
    // 4 delete the export file; 3 shows "3"; any other index does nothing. Returns 1 when a
    // line was written. The records may be null: they are then fetched through the callbacks.
    int Ausfuehren(int index, int32_t scheibenOID, int32_t schuetzenOID, TRIQExScheibe* scheibe,
                   TRIQExSchuetze* schuetze);
    void SetCallBacks(TRIQExGetScheibe scheibe, TRIQExGetSchuetze schuetze);

    // One item of a line: quoted when it holds the separator, a double quote, CR or LF, with
    // inner quotes doubled; otherwise exactly as it is.
    std::string Feld(const std::string& text) const;
    // A shot value by the record's ring evaluation: tenths or whole rings, truncated, in the
    // locale's number format; 0 for anything else.
    static std::string SchussWert(double ring, int ringAuswertung);

private:
    void Setup();
    int Exportieren(int32_t scheibenOID, int32_t schuetzenOID, TRIQExScheibe* scheibe, TRIQExSchuetze* schuetze);
    void DateiLoeschen();
    // Opens the file for writing (creating it empty when missing); false with Fehlertext.
    bool Zugriff(const std::filesystem::path& datei);
    // The access check with the problem dialog until it passes or the operator gives up.
    bool ZugriffMitNachfrage();
    void Hinzufuegen(std::string& zeile, const std::string& text) const;

    std::filesystem::path m_Ordner;
    std::filesystem::path m_IniDatei;
    ICSVDialoge& m_Dialoge;
    TCSVEinstellungen m_Einstellungen;
    TRIQExGetScheibe m_GetScheibe = nullptr;
    TRIQExGetSchuetze m_GetSchuetze = nullptr;
    std::string m_Fehlertext;
};

} // namespace riq
