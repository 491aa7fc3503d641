#include "Auswertung.h"

#include "ImageHandle.h"
#include "IniFile.h"
#include "Logger.h"
#include "ModulGlobals.h"
#include "ProgramFolder.h"
#include "ResultText.h"
#include "StatusRueckruf.h"
#include "TAuswertungForm.h"
#include "TSysLogClient.h"
#include "Werkbank.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace riq::lp {

namespace {

constexpr const char* Sektion = "Image";

// "debug_1" of files.ini, written back so that the operator finds the key.
bool leseDebug1(TIniFile& ini)
{
    const bool debug1 = ini.ReadBool(Sektion, "debug_1", false);
    try {
        // Every card of a sheet comes through here: a value that already stands is not written
        // again, since each write replaces the file and ext4 then waits for its data.
        const std::string debugText = debug1 ? "1" : "0";
        if (ini.ReadString(Sektion, "debug_1", "") != debugText)
            ini.WriteString(Sektion, "debug_1", debugText);
        if (ini.ReadString(Sektion, "dpi", "") != "300")
            ini.WriteInteger(Sektion, "dpi", 300);
    } catch (const std::exception& e) {
        // A read-only program folder must not stop the evaluation.
        doLog(std::string("files.ini nicht geschrieben: ") + e.what());
    }
    return debug1;
}

void logge(const std::string& text)
{
    try {
        doLog(text);
    } catch (...) {
        // The answer matters more than its trace in the log.
    }
}

std::string auswerten(RiqImage* image, std::string_view command, pAuswertungsDaten settings)
{
    const bool debug = command.starts_with(".");
    TIniFile filesIni(programFolder() / "files.ini");
    const bool debug1 = leseDebug1(filesIni);

    if (SyslogLoggingSeemsPossible())
        activateSyslogLogging();
    logge("auswertung " + dllFileName() + " called");

    if (debug && !werkbankMoeglich())
        throw std::runtime_error(KeinFensterMeldung);
    if (!settings)
        throw std::runtime_error("Keine Auswertungsdaten übergeben");

    TAuswertungForm form;
    ImageResult gelesen = readRiqImage(image);
    if (!gelesen.ok())
        throw std::runtime_error(gelesen.error);
    form.setBild(std::move(gelesen.bitmap));
    form.SetAD(*settings);
    form.setCmd(command);
    form.Setdebug(debug);
    form.setOhneZeitlimit(debug1);
    // The host's progress bar counts the seconds of the time limit, as the limit's own ticks
    // did; without a limit it stays where it is.
    const auto beginn = std::chrono::steady_clock::now();
    form.lauf().setStatusCallback([beginn, debug1](std::string_view schritt) {
        if (schritt.empty())
            return;
        const auto vergangen = std::chrono::steady_clock::now() - beginn;
        const int sekunden = int(std::chrono::duration_cast<std::chrono::seconds>(vergangen).count());
        const int grenze = int(TLaufkontrolle::Zeitlimit.count());
        modulStatus().schritt(schritt, debug1 ? -1 : std::min(sekunden, grenze), grenze);
    });

    // The window shows the picture after each step; the copies are only made when it will.
    const bool fenster = debug || ((dlldebug() || debug1) && werkbankMoeglich());
    std::vector<WerkbankSchritt> schritte;
    if (fenster)
        form.setSchritte(&schritte);

    std::string result;
    try {
        result = form.Auswertung(*settings);
    } catch (const std::exception& e) {
        if (fenster)
            werkbankZeigen("Auswertung", schritte, std::string("Error:") + e.what());
        throw;
    }
    if (fenster) {
        const bool ok = werkbankZeigen("Auswertung", schritte, result);
        // Confirmed by the operator, an interactive run answers in its own short form.
        if (debug && ok)
            result = form.interaktivesErgebnis();
    }
    return result;
}

} // namespace

bool auswertungAusfuehren(RiqImage* image, char* text, int32_t length, pAuswertungsDaten settings) noexcept
{
    std::string result;
    try {
        try {
            result = auswerten(image, readCommandBuffer(text, length), settings);
        } catch (const std::exception& e) {
            result = std::string("Error:") + e.what();
            logge(result);
        } catch (...) {
            result = "Error:unbekannter Fehler in der Auswertung";
            logge(result);
        }
        writeResultBuffer(result, text, length);
        const std::size_t geschrieben = length < 0 ? 0 : std::min(result.size(), std::size_t(length));
        return text && endsWithOK(std::string_view(result).substr(0, geschrieben));
    } catch (...) {
        // Only an allocation failure while reporting can get here.
        return false;
    }
}

} // namespace riq::lp
