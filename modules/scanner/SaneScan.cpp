/*
 * Runs one scan for a ScanAuftrag. It takes the device name, the GUI mode, symmetry and the image
 * values from the request or from Scanner.ini, opens the chosen SANE device and applies the extra
 * options. Then it either hands the device to the operator or sends the frame, resolution, gamma,
 * contrast, brightness, colour mode and depth itself. Finally it reads the picture under a
 * deadline. Status lines reach rueckmeldung in a fixed order. A refused parameter goes through
 * warnen, which logs it and lets Warnung decide whether to go on; a wrong resolution throws
 * EResException.
 */
#include "SaneScan.h"

#include "IniFile.h"
#include "Logger.h"
#include "NumberText.h"
#include "SaneGeraet.h"
#include "SaneSitzung.h"
#include "ScanFehler.h"
#include "ScannerIni.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

namespace riq::scanner {

namespace {

using namespace std::chrono_literals;

constexpr double mmJeZoll = 25.4;

std::string klein(std::string_view s)
{
    std::string k(s);
    // The lambda takes unsigned char, because std::tolower of a negative char is undefined.
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return k;
}

void warnen(
    IScanRueckmeldung& rueckmeldung, const std::string& scanner, std::string_view schluessel, std::string_view meldung)
{
    // Every refusal is logged, including the ones the caller later accepts.
    doLog("Scanner " + scanner + " übernimmt nicht: " + std::string(meldung));
    // When the warning is declined, "Festlegung des Scanbereichs" becomes the error "\"Festlegung
    // des Scanbereichs\" fehlgeschlagen !".
    if (!rueckmeldung.Warnung(scanner, schluessel, meldung))
        throw ScanFehler("\"" + std::string(meldung) + "\" fehlgeschlagen !");
}

// One edge of the frame, given in millimetres. SANE frames are in millimetres or, on a few
// devices, in pixels; a device may round to its own step, so a value within a millimetre of
// the request counts as taken.
bool rahmenwertSetzen(SaneGeraet& geraet, const char* name, double mm, int dpi)
{
    const auto option = geraet.option(name);
    if (!option)
        return false;
    double wert = mm;
    double toleranz = 1.0;
    if (option->einheit == SANE_UNIT_PIXEL) {
        // At 300 dpi, 170 mm becomes 170 / 25.4 × 300 ≈ 2007.9 pixels, with a tolerance of 300 /
        // 25.4 ≈ 11.8 pixels, which is one millimetre; units other than millimetres or pixels are
        // refused.
        wert = mm / mmJeZoll * dpi;
        toleranz = dpi / mmJeZoll;
    } else if (option->einheit != SANE_UNIT_MM) {
        return false;
    }
    // A device step coarser than the tolerance widens it, so a value snapped to that step still
    // counts as taken.
    toleranz = std::max(toleranz, option->schritt);
    if (!geraet.setzeZahl(name, wert).ok)
        return false;
    const auto ist = geraet.zahl(name);
    // When the value cannot be read back, the accepted set counts as success.
    return !ist || std::abs(*ist - wert) <= toleranz;
}

bool scanbereichSetzen(SaneGeraet& geraet, const Scanbereich& b, int dpi)
{
    // Centimetres × 10 give millimetres, so 1.5 cm becomes 15 mm. Because the call stands left of
    // &&, every edge is tried even after an earlier one failed.
    bool ok = rahmenwertSetzen(geraet, "tl-x", b.links * 10, dpi);
    ok = rahmenwertSetzen(geraet, "tl-y", b.oben * 10, dpi) && ok;
    ok = rahmenwertSetzen(geraet, "br-x", b.rechts * 10, dpi) && ok;
    ok = rahmenwertSetzen(geraet, "br-y", b.unten * 10, dpi) && ok;
    return ok;
}

// Devices with separate axes offer x-resolution and y-resolution; the others one resolution
// for both. Only exactly the requested value keeps the pixel scale right.
bool aufloesungSetzen(SaneGeraet& geraet, const char* achse, int dpi)
{
    std::string name = achse;
    // When the axis option is missing, inactive or not settable, the shared "resolution" option is
    // used instead.
    const auto eigene = geraet.option(achse);
    if (!eigene || !eigene->aktiv() || !eigene->setzbar())
        name = "resolution";
    if (!geraet.setzeZahl(name, dpi).ok)
        return false;
    const auto ist = geraet.zahl(name);
    // The read-back must be within 0.5 dpi: 299.6 passes at 300 dpi, 299 fails; an unreadable
    // value counts as set.
    return !ist || std::abs(*ist - dpi) < 0.5;
}

bool aufloesungStimmt(SaneGeraet& geraet, int dpi)
{
    // Each active resolution option is checked; a value that cannot be read does not fail the
    // check.
    for (const char* name : { "resolution", "x-resolution", "y-resolution" }) {
        const auto o = geraet.option(name);
        if (!o || !o->aktiv())
            continue;
        const auto ist = geraet.zahl(name);
        if (ist && std::abs(*ist - dpi) >= 0.5)
            return false;
    }
    return true;
}

// Colour is "Color" in SANE's vocabulary; some devices spell it their own way.
bool farbmodusSetzen(SaneGeraet& geraet)
{
    const auto option = geraet.option("mode");
    if (!option)
        return false;
    // With no string list, "Color" is sent as it is, and setzeText refuses it if the option is not
    // a text.
    std::string wahl = "Color";
    if (!option->texte.empty()) {
        const auto& t = option->texte;
        // Three passes, in order: an exact "Color", then a case-insensitive "color", "colour" or
        // "rgb", then any entry containing "color" or "colour". For {"Lineart", "Gray", "24bit
        // Color"}, the third pass picks "24bit Color".
        auto treffer = std::find(t.begin(), t.end(), "Color");
        if (treffer == t.end())
            treffer = std::find_if(t.begin(), t.end(), [](const std::string& s) {
                const auto k = klein(s);
                return k == "color" || k == "colour" || k == "rgb";
            });
        if (treffer == t.end())
            treffer = std::find_if(t.begin(), t.end(), [](const std::string& s) {
                const auto k = klein(s);
                return k.find("color") != std::string::npos || k.find("colour") != std::string::npos;
            });
        if (treffer == t.end())
            return false;
        wahl = *treffer;
    }
    return geraet.setzeText("mode", wahl).ok;
}

// SANE's name for a single gamma value is analog-gamma; older devices call it gamma.
bool gammaSetzen(SaneGeraet& geraet, double wert)
{
    // "gamma" is tried even if absent; setzeZahl then refuses it as a missing setting.
    const char* name = geraet.option("analog-gamma") ? "analog-gamma" : "gamma";
    return geraet.setzeZahl(name, wert).ok;
}

void iniSchreiben(TIniFile& ini, const std::string& abschnitt, const char* schluessel, double wert)
{
    // A failed write is only logged and never stops the scan.
    try {
        ini.WriteFloat(abschnitt, schluessel, wert);
    } catch (const std::exception& e) {
        doLog(std::string("Scanner.ini nicht geschrieben: ") + e.what());
    }
}

} // namespace

ScanErgebnis SaneScan(const ScanAuftrag& auftrag, IScanRueckmeldung& rueckmeldung)
{
    TIniFile ini(scannerIniPfad());
    // An explicit name in the request wins; otherwise Scanner.ini is used, with "none" when the
    // key is missing.
    const std::string name = auftrag.scannerName.value_or(ini.ReadString("Scanner", "Name", "none"));
    const bool benutzersteuerung = auftrag.benutzersteuerungMoeglich && ini.ReadBool("Scanner", "GUI-aktiv", false);
    const int dpi = auftrag.dpi;
    const std::string dpiText = std::to_string(dpi);

    rueckmeldung.Status("initialisiere Scannerzugriff");
    SaneSitzung sitzung;
    const auto geraete = sitzung.geraete();
    if (geraete.empty())
        throw ScanFehler("kein Scanner verfügbar!");
    const int index = geraetIndex(geraete, name);
    if (index < 0)
        throw ScanFehler(name == "none" ? "kein Scanner verfügbar!" : "Scanner " + name + " nicht verfügbar!");
    const SaneGeraetInfo& info = geraete[size_t(index)];
    const std::string produkt = info.produktName();
    // The Plustek D430 family feeds centred whatever the file says.
    const bool symmetrisch
        = auftrag.symmetrisch.value_or(ini.ReadBool(name, "symetrisch", false) || ScannerTyp(produkt) == 1);
    rueckmeldung.Status("Scannerauswahl:" + produkt);

    Bildwerte werte;
    if (auftrag.testWerte) {
        werte = *auftrag.testWerte;
    } else {
        // Each value is read with a default of 0 and written back, so the keys exist in the
        // product's section after the first scan.
        werte.kontrast = ini.ReadFloat(produkt, "kontrast", 0);
        werte.gamma = ini.ReadFloat(produkt, "gamma", 0);
        werte.helligkeit = ini.ReadFloat(produkt, "Helligkeit", 0);
        iniSchreiben(ini, produkt, "kontrast", werte.kontrast);
        iniSchreiben(ini, produkt, "gamma", werte.gamma);
        iniSchreiben(ini, produkt, "Helligkeit", werte.helligkeit);
    }
    rueckmeldung.Status("Hinweis: schwarzer Hintergrund ?");

    // The optional lets the open sit inside try while the device outlives the block; declared
    // after sitzung, it is destroyed before the session.
    std::optional<SaneGeraet> geoeffnet;
    try {
        geoeffnet.emplace(sitzung, info.name);
    } catch (const ScanFehler& e) {
        // SANE's reason goes only to the log; the operator sees the product name.
        doLog("Scanner " + info.name + " lässt sich nicht öffnen: " + e.what());
        throw ScanFehler("kann Scanner " + produkt + " nicht ansprechen !");
    }
    SaneGeraet& geraet = *geoeffnet;

    // The extra options are set first, so the scan parameters sent below win wherever both touch
    // the same option.
    for (const auto& [option, wert] : auftrag.zusatzOptionen) {
        const SetzErgebnis gesetzt = geraet.setzeWert(option, wert);
        if (!gesetzt.ok)
            warnen(rueckmeldung, produkt, option, option + "=" + wert + ": " + gesetzt.fehler);
    }

    // In GUI mode no parameters are sent; the status lines tell the operator what to set, and the
    // dpi keys are still written.
    if (benutzersteuerung) {
        rueckmeldung.Status("Einstellungen:");
        rueckmeldung.Status(dpiText + " dpi !");
        rueckmeldung.Status("24 Bit Farbtiefe RGB !");
        rueckmeldung.Status("bitte alle \"Bildoptimierungen\" deaktivieren");
        rueckmeldung.Status(
            auftrag.testScan ? "und Ausschnitt \"in\" die Scheibe legen." : "und Ausschnitt passend legen.");
        dpiSchreiben(dpi);
        if (!rueckmeldung.Benutzersteuerung(geraet, produkt))
            throw ScanAbbruch();
    } else {
        rueckmeldung.Status("übertrage Scannereinstellungen");
        // SANE frames are millimetres on every device, so the unit needs no setting; the line
        // still tells the operator what the frame is given in. The fallback test scan keeps its
        // older wording.
        rueckmeldung.Status(auftrag.testScan ? "Einheit:cm" : "Einheit:Inches");
        // The test scan uses a fixed 17 × 17 cm frame whatever size was requested.
        const double breite = auftrag.testScan ? 17 : auftrag.breiteCm;
        const Scanbereich bereich = auftrag.testScan ? scanbereichBerechnen(17, 17, symmetrisch)
                                                     : scanbereichBerechnen(breite, auftrag.hoeheCm, symmetrisch);
        // A frame the device will not take only warns, while a resolution it will not take is
        // fatal below.
        if (scanbereichSetzen(geraet, bereich, dpi)) {
            // The line names the width asked for; on a symmetric scanner the frame's right edge
            // lies elsewhere.
            if (auftrag.testScan && !symmetrisch)
                rueckmeldung.Status("Scanbereich: 0,0,17,17");
            else
                rueckmeldung.Status("Scanbereich: " + FloatToStr(bereich.links) + "/" + FloatToStr(bereich.oben) + " "
                    + FloatToStr(breite) + "/" + FloatToStr(bereich.unten));
        } else {
            warnen(rueckmeldung, produkt, "Scannbereich", "Festlegung des Scanbereichs");
        }

        rueckmeldung.Status("Auflösung (x):" + dpiText + " dpi");
        // X goes before Y; each axis falls back to "resolution" on devices with a single setting.
        if (!aufloesungSetzen(geraet, "x-resolution", dpi))
            throw EResException("Umsetzung auf " + dpiText + " dpi (X-Achse) fehlgeschlagen");
        rueckmeldung.Status("Auflösung (y):" + dpiText + " dpi");
        if (!aufloesungSetzen(geraet, "y-resolution", dpi))
            throw EResException("Umsetzung auf " + dpiText + " dpi (Y-Achse) fehlgeschlagen");
        dpiSchreiben(dpi);

        if (auftrag.testScan) {
            // The fallback names a gamma it never sends.
            rueckmeldung.Status("Gamma :" + FloatToStr(0.9));
        } else {
            // A value of 0 leaves the device's own setting untouched.
            if (werte.gamma != 0) {
                rueckmeldung.Status("Gamma: " + FloatToStr(werte.gamma));
                if (!gammaSetzen(geraet, werte.gamma))
                    warnen(rueckmeldung, produkt, "Gamma", "Gamma wert kann nicht gesetzt werden !");
            }
            if (werte.kontrast != 0) {
                rueckmeldung.Status("Kontrast: " + FloatToStr(werte.kontrast));
                if (!geraet.setzeZahl("contrast", werte.kontrast).ok)
                    warnen(rueckmeldung, produkt, "Kontrast", "Kontrast wert kann nicht gesetzt werden !");
            }
            if (werte.helligkeit != 0) {
                rueckmeldung.Status("Helligkeit: " + FloatToStr(werte.helligkeit));
                if (!geraet.setzeZahl("brightness", werte.helligkeit).ok)
                    warnen(rueckmeldung, produkt, "Kontrast", "Helligkeit wert kann nicht gesetzt werden !");
            }
        }
        rueckmeldung.Status("Pixel: RGB");
        if (!farbmodusSetzen(geraet))
            warnen(rueckmeldung, produkt, "Pixel_RGB", "Umsetzung auf RGB fehlgeschlagen");
        rueckmeldung.Status("Bit: 8");
        // Depth is set only when the device offers it, and the result is not checked here.
        if (geraet.option("depth"))
            geraet.setzeZahl("depth", 8); // a refusal shows in the picture's parameters
        // Changing the mode makes some devices reload their options, resolution included.
        if (!aufloesungStimmt(geraet, dpi))
            throw EResException("Umsetzung auf " + dpiText + " dpi (X-Achse) fehlgeschlagen");
    }

    rueckmeldung.Status("Starte Scannvorgang ...");
    // The time runs from now, after all settings and any GUI step: 179 s with the GUI, otherwise
    // 59 s.
    const auto zeitlimit = auftrag.zeitlimit.value_or(benutzersteuerung ? 179s : 59s);
    EinleseGrenzen grenzen;
    grenzen.frist = std::chrono::steady_clock::now() + zeitlimit;
    // rueckmeldung is captured by reference; grenzen is used only inside einlesen below, while
    // rueckmeldung is still alive, and the byte counts are ignored.
    grenzen.weiter = [&rueckmeldung](int64_t, int64_t) { return rueckmeldung.Weiter(); };
    rueckmeldung.Status("Scan läuft ...");
    ScanErgebnis ergebnis;
    try {
        ergebnis.bild = geraet.einlesen(grenzen);
    } catch (const ScanFehler& e) {
        // The failure is logged and then rethrown unchanged, so no result is built.
        doLog(std::string("Scan ohne Bild: ") + e.what());
        throw;
    }
    ergebnis.produktName = produkt;
    ergebnis.saneName = info.name;
    if (auftrag.testScan) {
        rueckmeldung.Status("Scan beendet.");
        rueckmeldung.Status("Starte Treffererkennung.");
    } else {
        rueckmeldung.Status("Scan beendet");
    }
    return ergebnis;
}

} // namespace riq::scanner
