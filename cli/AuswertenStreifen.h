#pragma once

#include "Auswerten.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace riq {
class TAuswertungsAblauf;
class TModulListe;
class TOhneFenster;
class TZielStreifen;
} // namespace riq

namespace riq::cli {

// Evaluates pictures through the main program's own evaluation workflow (TAuswertungsAblauf
// on a sheet with the modules registered in the program folder), in the batch mode's way:
// nothing is asked and nothing archived, the hit-count checks only log. One evaluator per
// process: the program has only one sheet.
class StreifenAuswerter {
public:
    // typ "LP" (files.so) or "LG" (RIQ_LG.so with scheibenProScan cards per picture); tenths,
    // picture files as input. Without schussProScheibe, the shots per card the window would
    // use: "SchussproScheibe" of the program folder's "Einstellungen.ini", else 10. Throws
    // std::runtime_error with the sheet's German message when the module is not installed or a
    // setting is refused.
    StreifenAuswerter(const std::string& typ, int scheibenProScan, std::optional<int> schussProScheibe);
    ~StreifenAuswerter();
    StreifenAuswerter(const StreifenAuswerter&) = delete;
    StreifenAuswerter& operator=(const StreifenAuswerter&) = delete;

    // Evaluates the picture (".bmp" or ".jpg") as "neue Scheibe" does: per card its raw
    // answer and what the card holds, and as warnings the module's notices and the cards whose
    // hit count is not the expected one. Never throws; a failure (unreadable picture, "Error:"
    // answer, wrong card count) is in `fehler` and no card is reported.
    BildErgebnis auswerten(const std::filesystem::path& bild);
    // Whether each shot also carries its re-measurement (--nachmessen). With "Treffer
    // nachmessen" set in the window the shots take it over whatever this says.
    void SetNachmessungZeigen(bool zeigen);
    // The workflow the pictures go through (the export plug-ins hang on it).
    TAuswertungsAblauf& Ablauf() { return *m_ablauf; }

private:
    std::unique_ptr<TOhneFenster> m_fenster;
    std::unique_ptr<TModulListe> m_module;
    std::unique_ptr<TZielStreifen> m_streifen;
    std::unique_ptr<TAuswertungsAblauf> m_ablauf;
};

} // namespace riq::cli
