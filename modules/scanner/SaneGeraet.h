#pragma once

#include "Bitmap32.h"
#include "SaneBildLeser.h"
#include "SaneSitzung.h"

#include <sane/sane.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace riq::scanner {

// What a device says about one of its options at this moment (options come and go as others
// change, e.g. with the scan mode).
struct SaneOption {
    int index = 0;
    std::string name;
    std::string titel;
    std::string beschreibung;
    SANE_Value_Type typ = SANE_TYPE_INT;
    SANE_Unit einheit = SANE_UNIT_NONE;
    int groesse = 0;
    int faehigkeiten = 0;
    SANE_Constraint_Type einschraenkung = SANE_CONSTRAINT_NONE;
    double minimum = 0; // range constraint, in the option's unit
    double maximum = 0;
    double schritt = 0;
    std::vector<double> werte; // word-list constraint
    std::vector<std::string> texte; // string-list constraint

    bool aktiv() const { return SANE_OPTION_IS_ACTIVE(faehigkeiten); }
    bool setzbar() const { return SANE_OPTION_IS_SETTABLE(faehigkeiten); }
    bool lesbar() const { return (faehigkeiten & SANE_CAP_SOFT_DETECT) != 0; }
    // A single value (not a table such as a gamma curve) of a type the program can handle.
    bool einzelwert() const;
};

// The outcome of setting an option.
struct SetzErgebnis {
    bool ok = false;
    std::string fehler; // why not, in German, when !ok
    bool angepasst = false; // the device rounded or clamped the value
};

// Reads a number written with a point or a comma; nothing when the text is not a number.
std::optional<double> zahlAusText(std::string_view text);

// One opened SANE device, closed when this object goes. Options are set by name only: a name
// the device does not have is a refusal, never anything else.
class SaneGeraet {
public:
    // Opens the device of that SANE name. Throws ScanFehler with SANE's reason in German.
    SaneGeraet(const SaneSitzung& sitzung, const std::string& saneName);
    ~SaneGeraet();
    SaneGeraet(const SaneGeraet&) = delete;
    SaneGeraet& operator=(const SaneGeraet&) = delete;

    const std::string& saneName() const { return m_saneName; }

    // Every option except the option count and the group titles.
    std::vector<SaneOption> optionen() const;
    std::optional<SaneOption> option(std::string_view name) const;

    // Sets a single number (integer, fixed-point or boolean option). Refused when the option
    // is missing, inactive, not settable, of another kind, out of the representable range, or
    // when the device answers with an error.
    SetzErgebnis setzeZahl(std::string_view name, double wert);
    // Sets a text option; a value longer than the option holds or outside its list is refused.
    SetzErgebnis setzeText(std::string_view name, std::string_view wert);
    // Sets an option from text, as typed by an operator: a number, "ja"/"nein" (also
    // yes/no, true/false, on/off, 1/0) for a switch, any text for a text option; a button is
    // pressed whatever the text.
    SetzErgebnis setzeWert(std::string_view name, std::string_view text);

    // The current value of a single-number option, or nothing.
    std::optional<double> zahl(std::string_view name) const;
    // The current value as text (numbers with the locale's separator), or nothing.
    std::optional<std::string> text(std::string_view name) const;

    // Scans one picture; see bildEinlesen for what it throws.
    Bitmap32 einlesen(const EinleseGrenzen& grenzen);

private:
    SetzErgebnis setzen(const SaneOption& option, void* wert);

    std::string m_saneName;
    SANE_Handle m_handle = nullptr;
};

} // namespace riq::scanner
