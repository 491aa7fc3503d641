// The evaluation workflow's picture: choosing a file or scanning, "work.bmp", the evaluation
// with its hit-count checks, and the competition pictures kept beside the cards.

#include "TAuswertungsAblauf.h"

#include "AppLog.h"
#include "ArchivSuche.h"
#include "AuswertungsAblaufIntern.h"
#include "BmpFormat.h"
#include "CommaText.h"
#include "IniFile.h"
#include "JpegFormat.h"
#include "NumberText.h"
#include "ProgramFolder.h"
#include "ScheibenCodes.h"
#include "TNeueScheibe.h"
#include "TRIQScanner.h"
#include "TZielStreifen.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>

namespace riq {

namespace fs = std::filesystem;

using namespace auswertungsablauf;

namespace {

// Keeps the scanner unsymmetric while a picture file is evaluated and restores the flag on
// every way out. Without a loaded scanner library (riqcli) the settings file is the scanner:
// one picture gives the same directions wherever it is evaluated.
class SymmetrieAus {
public:
    SymmetrieAus(TRIQScanner* scanner, bool aktiv)
        : m_Vorher(aktiv && (scanner ? scanner->IstSymmetrisch() : TRIQScanner::SymmetrischLautEinstellungen()))
    {
        if (m_Vorher)
            TRIQScanner::SymmetrieSchreiben(false);
    }
    ~SymmetrieAus()
    {
        if (!m_Vorher)
            return;
        try {
            TRIQScanner::SymmetrieSchreiben(true);
        } catch (const std::exception& e) {
            Logamsg(e.what());
        }
    }
    SymmetrieAus(const SymmetrieAus&) = delete;
    SymmetrieAus& operator=(const SymmetrieAus&) = delete;

private:
    bool m_Vorher;
};

// Whether a BMP file is of the plain kind this program writes itself (uncompressed 24 or 32
// bit, with a Windows info header): every viewer shows it, so it may stand as "work.bmp".
bool SchlichteBmpDatei(const fs::path& datei)
{
    std::ifstream ein(datei, std::ios::binary);
    unsigned char kopf[34] {};
    if (!ein.read(reinterpret_cast<char*>(kopf), sizeof kopf))
        return false;
    const auto le = [&kopf](int ab, int bytes) {
        uint32_t wert = 0;
        for (int i = bytes - 1; i >= 0; --i)
            wert = wert << 8 | kopf[ab + i];
        return wert;
    };
    const uint32_t kopfgroesse = le(14, 4), bits = le(28, 2), kompression = le(30, 4);
    return kopf[0] == 'B' && kopf[1] == 'M' && (kopfgroesse == 40 || kopfgroesse == 108 || kopfgroesse == 124)
        && (bits == 24 || bits == 32) && kompression == 0;
}

// "work.bmp" for a picture just read from bmpDatei (empty when it came from elsewhere).
void ArbeitsbildAnlegen(const Bitmap32& bild, const fs::path& bmpDatei, const fs::path& work)
{
    // The modules write their own "work.bmp" as soon as they have turned the picture upright,
    // and always as a new file: until then the picture just read or written needs no second
    // encoding, another name for its file does. Linking is safe because no writer here ever
    // rewrites a file that has a second name in place.
    std::error_code fehler;
    if (!bmpDatei.empty() && fs::equivalent(bmpDatei, work, fehler))
        return; // the picture chosen was "work.bmp" itself
    fs::remove(work, fehler);
    if (!bmpDatei.empty() && SchlichteBmpDatei(bmpDatei)) {
        fs::create_hard_link(bmpDatei, work, fehler);
        if (!fehler)
            return;
        // Another file system, or a file of another owner: the kernel copies it, still without
        // a pass over the pixels here.
        if (fs::copy_file(bmpDatei, work, fs::copy_options::overwrite_existing, fehler) && !fehler)
            return;
        fs::remove(work, fehler);
    }
    const SaveResult gesichert = writeBmpFile(bild, work);
    if (!gesichert.error.empty())
        Logamsg(gesichert.error);
}

} // namespace

std::string TAuswertungsAblauf::BilddateiWaehlen()
{
    // A remote command names its picture; nobody at the sender would see a file dialog.
    if (m_Fernauftrag && !m_Fernmodus)
        throw std::runtime_error(m_Vorgabedatei.empty() ? std::string("Keine Bilddatei angegeben")
                                                        : "Bilddatei nicht gefunden: " + m_Vorgabedatei);
    TIniFile riqIni(programFolder() / "RIQ.ini");
    const std::string vorgabe = (programFolder() / ScheibentypText(m_AktuelleScheibe->Typ())).string();
    const std::string ordner = riqIni.ReadString("ImportPfad", "Pfad", vorgabe);
    const std::string datei = m_Dienste.DateiWaehlen("Bilddatei öffnen", ordner, "Bilddateien (*.bmp *.jpg)");
    if (datei.empty())
        throw EAbort("Auswahl abgebrochen !");
    riqIni.WriteString("ImportPfad", "Pfad", fs::absolute(fs::path(datei)).parent_path().string());
    return datei;
}

void TAuswertungsAblauf::ScheibeAuswerten(const std::string& bilddatei)
{
    m_Anzeige.AuswertungBeginnt();
    const int art = m_Streifen.Auswertung().Ansteuerung().value_or(Bilddatei);
    const SymmetrieAus symmetrie(m_Scanner, art == Bilddatei);

    m_Anzeige.ArchivierenMoeglich(false);
    m_AktuelleScheibe->SetSOID(m_SchuetzenOID);
    std::error_code fehler;
    fs::remove(programFolder() / "newimage.bmp", fehler);
    Logamsg("Auswertung gestartet");
    m_Anzeige.Zwischendurch();

    std::string datei;
    if (art == Bilddatei) {
        if (!bilddatei.empty()) {
            datei = bilddatei;
        } else if (!m_Vorgabedatei.empty() && fs::exists(m_Vorgabedatei, fehler)) {
            datei = m_Vorgabedatei;
        } else {
            datei = BilddateiWaehlen();
        }
    }

    m_FernBildGenommen = true;
    BildHolenUndAuswerten(datei);
    // Every card of the sheet is the current shooter's.
    for (int i = 0; i < m_Streifen.Count(); ++i)
        m_Streifen.Items(i)->SetSOID(m_SchuetzenOID);

    m_Anzeige.AnzeigeNeuAufbauen();
    Logamsg("Auswertung beendet");

    if (m_Streifen.Count() < 2) {
        TScheibe* scheibe = m_Streifen.Items(0);
        if (!scheibe)
            throw std::runtime_error("keine Scheibe im Streifen");
        ZeigeScheibe(scheibe);
        const int soll = m_Streifen.Einstellungen().SchussProScheibe;
        const int anzahl = scheibe->Schuesse().Count();
        if (anzahl < soll) {
            if (m_Fernmodus) {
                m_Anzeige.BatchLog("RIQ erkennt zuwenig Treffer !");
            } else if (m_Dienste.JaNeinFrage("Achtung \nAuswertung erkennt zuwenig Treffer !\n"
                           + std::to_string(soll - anzahl) + " Treffer setzen !")) {
                // The after-evaluation runs once the missing hits are set.
                m_Anzeige.SchussmodusBeginnen();
                return;
            }
        } else if (anzahl > soll) {
            Logamsg("Auswertung erkennt zuviele Treffer (" + std::to_string(anzahl)
                + ") ! Scheibe kann nicht gewertet werden !");
            if (m_Fernmodus)
                m_Anzeige.BatchLog("RIQ erkennt zuviele Treffer !");
            else
                throw std::runtime_error("Achtung \nAuswertung erkennt zuviele Treffer (" + std::to_string(anzahl)
                    + ")!" + "\n" + "Scheibe kann nicht gewertet werden !");
        }
    } else {
        m_Anzeige.ScheibenAnzahl(m_Streifen.Count());
        m_StreifenGesamt = &m_Streifen.Durchschnittsscheibe();
        ZeigeScheibe(m_StreifenGesamt);
        const int soll = m_Streifen.Einstellungen().SchussProScheibe;
        bool falsch = false;
        for (int i = 0; i < m_Streifen.Count(); ++i)
            falsch = falsch || m_Streifen.Items(i)->Schuesse().Count() != soll;
        if (falsch) {
            if (m_Fernmodus)
                m_Anzeige.BatchLog("RIQ erkennt falsche Schussanzahl !");
            else
                m_Dienste.Meldung("Für eine oder mehrere Scheiben wurde die falsche Anzahl Schüsse detektiert !\n"
                                  "Sie sind rot markiert !");
        }
        m_Streifen.Beobachter().Notify();
    }

    NachAuswertungAusfuehren();

    if (m_Fernmodus) {
        const int ring = m_Streifen.Einstellungen().RingAuswertung;
        m_Anzeige.BatchLog("ergebnis:" + m_AktuelleScheibe->TrefferText(ring));
        m_Anzeige.BatchLog("ergebnis:" + FloatToStr(m_AktuelleScheibe->Summe(ring)));
    }
}

void TAuswertungsAblauf::BildHolenUndAuswerten(const std::string& datei)
{
    const int art = m_Streifen.Auswertung().Ansteuerung().value_or(Bilddatei);
    const fs::path ordner = programFolder();
    Bitmap32 bild;
    if (art == Bilddatei) {
        if (!m_Fernmodus) {
            const int typ = m_AktuelleScheibe->Typ();
            const std::vector<std::string> zeile { "file=" + datei, "comand=interpret",
                typ == 1       ? "typ=LP"
                    : typ == 2 ? "typ=LG"
                    : typ == 5 ? "typ=KK"
                               : "typ=?",
                "schuss=" + std::to_string(m_Streifen.Einstellungen().SchussProScheibe) };
            m_Batchzeile = joinCommaText(zeile);
        }
        // "neue Scheibe" has read the picture already, before it reset the sheet.
        const std::string endung = KleineEndung(datei);
        if (!m_VorabDatei.empty() && m_VorabDatei == datei) {
            bild = std::move(m_VorabBild);
            m_VorabDatei.clear();
        } else {
            bild = BilddateiLesen(datei);
        }
        if (!bild.empty())
            ArbeitsbildAnlegen(bild, endung == "bmp" ? fs::path(datei) : fs::path(), ordner / "work.bmp");
        m_Bildpfad = datei;
        if (!bild.empty())
            m_Anzeige.BildZeigen(ordner / "work.bmp");
    } else if (art == Scanner) {
        TScheibenTypModul* modul = m_Streifen.Modul();
        if (!modul)
            throw std::runtime_error("moduletype nicht gesetzt");
        if (!m_Scanner)
            throw std::runtime_error("kein RIQ-Scanner verfügbar !");
        double x = modul->ScanbereichX();
        double y = modul->ScanbereichY();
        if (m_Scanner->IstSymmetrisch() && modul->ScheibenProScan() == 10) {
            x = 7;
            y = 59;
        } else if (m_Scanner->IstSymmetrisch() && modul->ScheibenProScan() == 5) {
            x = 7;
            y = 35;
        }
        m_Scanner->Scannen(bild, x, y);
        const fs::path scan = ordner / (modul->Name() + ".bmp");
        const SaveResult gesichert = writeBmpFile(bild, scan);
        if (!gesichert.error.empty())
            Logamsg(gesichert.error);
        ArbeitsbildAnlegen(bild, gesichert.error.empty() ? scan : fs::path(), ordner / "work.bmp");
        m_Bildpfad = scan.string();
        m_Anzeige.BildZeigen(scan);
    }

    ZeigeScheibe(m_NeueScheibe.get());
    m_NeueScheibe->Schuesse().Clear();
    m_Anzeige.Zwischendurch();
    try {
        m_Streifen.Auswerten(bild);
    } catch (const EZuwenigScheiben& e) {
        // A wrong "Scheiben pro scan" need not cost the cards found: the operator may take
        // them. A batch line or a remote command keeps the error, nobody is there to ask.
        if (e.Gefunden() < 1 || m_Fernmodus || m_Fernauftrag)
            throw;
        if (!m_Dienste.JaNeinFrage(std::string(e.what()) + "\nEingestellt ist \"Scheiben pro scan\": "
                + m_Streifen.LayoutText() + ".\nMit den " + std::to_string(e.Gefunden())
                + " gefundenen Scheiben auswerten ?"))
            throw EAbort(e.what());
        m_Streifen.GefundeneEinlesen();
    }
    if (m_Anzeige.WettkampfLaeuft())
        WettkampfBilderSichern(bild);
    // What a module had to tell the operator while its run still went on.
    for (const std::string& meldung : m_Streifen.Meldungen()) {
        if (m_Fernmodus)
            m_Anzeige.BatchLog(meldung);
        else
            m_Dienste.Meldung(meldung);
    }
}

std::string TAuswertungsAblauf::EigenerWettkampfName(const fs::path& ordner)
{
    const std::time_t jetzt = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm zeit {};
    localtime_r(&jetzt, &zeit);
    char text[40] {};
    std::strftime(text, sizeof text, "Wettkampf_%Y%m%d_%H%M%S", &zeit);
    const std::string basis = text;
    std::string name = basis;
    std::error_code fehler;
    for (int n = 2; fs::exists(ordner / (name + ".jpg"), fehler) || fs::exists(ordner / (name + "_1.jpg"), fehler); ++n)
        name = basis + "-" + std::to_string(n);
    return name;
}

void TAuswertungsAblauf::WettkampfBilderSichern(const Bitmap32& bild)
{
    const fs::path programm = programFolder();
    const fs::path ordner = programm / "wettkampfscheiben";
    const fs::path neu = programm / "newimage.bmp";
    std::error_code fehler;
    // The card counts without its picture: nothing here stops the evaluation.
    try {
        // The archive window finds a card's original by its remark alone, so the remark is
        // the picture's name: the card number the operator typed, or, without numbered
        // cards, a name no earlier picture has.
        std::string name = m_WettkampfScheibe ? m_WettkampfBemerkung : std::string();
        if (name.empty())
            name = EigenerWettkampfName(ordner);
        const int anzahl = m_Streifen.Count();
        for (int i = 0; i < anzahl; ++i)
            m_Streifen.Items(i)->SetBemerkung(anzahl < 2 ? name : name + "_" + std::to_string(i + 1));
        // A number that would lead out of the folder names the card, but no file.
        if (!OriginalBildPfad(name)) {
            Logamsg("Wettkampfbild nicht gesichert, ungültige Scheibennummer: " + name);
            fs::remove(neu, fehler);
            return;
        }
        fs::create_directories(ordner, fehler);
        for (int i = 0; i < anzahl; ++i) {
            const fs::path eigenes = anzahl < 2 ? neu : programm / ("lgscheibe_" + std::to_string(i) + ".bmp");
            ImageResult gelesen;
            if (fs::exists(eigenes, fehler))
                gelesen = readBmpFile(eigenes);
            const Bitmap32& original = gelesen.ok() && !gelesen.bitmap.empty() ? gelesen.bitmap : bild;
            if (original.empty())
                continue;
            const SaveResult gesichert
                = writeJpegFile(original, ordner / (m_Streifen.Items(i)->Bemerkung() + ".jpg"));
            if (!gesichert.error.empty())
                Logamsg(gesichert.error);
        }
    } catch (const std::exception& e) {
        Logamsg(e.what());
    }
    fs::remove(neu, fehler);
}

} // namespace riq
