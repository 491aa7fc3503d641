#include "TAuswertungsAblauf.h"

#include "TDurchgang.h"

#include "AppLog.h"
#include "ArchivSuche.h"
#include "BmpFormat.h"
#include "CommaText.h"
#include "IniFile.h"
#include "JpegFormat.h"
#include "NumberText.h"
#include "ProgramFolder.h"
#include "ScheibenCodes.h"
#include "ScheibenInfoFile.h"
#include "TDataModule1.h"
#include "TDurchschnittsScheibe.h"
#include "TNeueScheibe.h"
#include "TRIQScanner.h"
#include "TZielStreifen.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <map>

namespace riq {

namespace fs = std::filesystem;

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

std::string KleineEndung(const std::string& datei)
{
    std::string endung = fs::path(datei).extension().string();
    if (!endung.empty())
        endung.erase(0, 1);
    std::transform(endung.begin(), endung.end(), endung.begin(), [](unsigned char c) { return std::tolower(c); });
    return endung;
}

// The items "key=value" of a batch line, by key.
std::map<std::string, std::string> BatchFelder(const std::string& zeile)
{
    std::map<std::string, std::string> felder;
    for (const std::string& item : splitCommaText(zeile)) {
        const auto gleich = item.find('=');
        if (gleich != std::string::npos)
            felder.emplace(item.substr(0, gleich), item.substr(gleich + 1));
    }
    return felder;
}

// The picture of a file: ".jpg" and ".bmp" (any case) are read; another extension gives no
// picture, and the module says so itself. Throws when the picture cannot be read.
Bitmap32 BilddateiLesen(const std::string& datei)
{
    const std::string endung = KleineEndung(datei);
    ImageResult gelesen;
    if (endung == "jpg")
        gelesen = readJpegFile(fs::path(datei));
    else if (endung == "bmp")
        gelesen = readBmpFile(fs::path(datei));
    if (!gelesen.ok())
        throw std::runtime_error(gelesen.error);
    return std::move(gelesen.bitmap);
}

std::string Wert(const std::map<std::string, std::string>& felder, const std::string& key)
{
    const auto it = felder.find(key);
    return it == felder.end() ? std::string() : it->second;
}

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

TAuswertungsAblauf::TAuswertungsAblauf(TZielStreifen& streifen, IFensterDienste& dienste, IAuswertungsAnzeige& anzeige)
    : m_Streifen(streifen)
    , m_Dienste(dienste)
    , m_Anzeige(anzeige)
    , m_NeueScheibe(std::make_unique<TNeueScheibe>(1))
{
    m_NeueScheibe->SetSchussProScheibe(m_Streifen.Einstellungen().SchussProScheibe);
    try {
        m_NeueScheibe->SetTyp(m_Streifen.Einstellungen().Typ);
    } catch (const std::exception&) {
        m_NeueScheibe->SetTyp(1);
    }
    m_AktuelleScheibe = m_NeueScheibe.get();
    // A cleared sheet whose card is shown makes the workflow show the new target.
    m_Streifen.SetClearHandler([this](TScheibenListe& liste) {
        bool betroffen
            = m_AktuelleScheibe == static_cast<TScheibe*>(&liste.Gesamt()) || IstStreifenGesamt(m_AktuelleScheibe);
        for (int i = 0; i < liste.Count() && !betroffen; ++i)
            betroffen = liste.Items(i) == m_AktuelleScheibe;
        if (betroffen)
            ZeigeScheibe(nullptr);
        m_StreifenGesamt = nullptr; // the sheet makes a new combined card when it is rebuilt
    });
}

TAuswertungsAblauf::~TAuswertungsAblauf()
{
    m_Streifen.SetClearHandler({});
}

void TAuswertungsAblauf::SetDaten(TDataModule1* daten, bool offen)
{
    m_Daten = daten;
    m_DatenOffen = daten && offen;
}

void TAuswertungsAblauf::QuelleWaehlen()
{
    m_Streifen.Auswertung().AnsteuerungWaehlen(m_Ansteuerung);
}

void TAuswertungsAblauf::FehlerMelden(std::string_view text)
{
    if (m_Fernmodus)
        m_Anzeige.BatchLog(text);
    else
        m_Dienste.FehlerMeldung(text);
}

// ---- "neue Scheibe" ----

void TAuswertungsAblauf::LetztenLaufLoeschen()
{
    const fs::path ordner = programFolder();
    std::error_code fehler;
    fs::remove(ordner / "work.bmp", fehler);
    for (const auto& eintrag : fs::directory_iterator(ordner, fehler)) {
        const std::string name = eintrag.path().filename().string();
        if (name.starts_with("lgscheibe_") && name.ends_with(".bmp"))
            fs::remove(eintrag.path(), fehler);
    }
    TScheibenInfoFile::Delete();
}

void TAuswertungsAblauf::NeueScheibeAusfuehren(bool auswerten)
{
    try {
        NeueScheibeSchritte(auswerten);
    } catch (const EAbort&) {
        // The operator cancelled: nothing to show.
    } catch (const std::exception& e) {
        FehlerMelden(e.what());
    }
    m_AntwortCode = 100;
    m_AntwortText = m_Streifen.Gesamt().TrefferText(m_Streifen.Einstellungen().RingAuswertung);
}

void TAuswertungsAblauf::WettkampfScheibeAuswerten(const std::string& bemerkung)
{
    m_WettkampfScheibe = true;
    m_WettkampfBemerkung = bemerkung;
    NeueScheibeAusfuehren(true);
    m_WettkampfScheibe = false;
}

void TAuswertungsAblauf::NeueScheibeSchritte(bool auswerten)
{
    // The consent and the picture read ahead belong to this run only.
    struct LaufEnde {
        TAuswertungsAblauf& ablauf;
        ~LaufEnde()
        {
            ablauf.m_VerwerfenBestaetigt = false;
            ablauf.m_VorabDatei.clear();
            ablauf.m_VorabBild = Bitmap32();
        }
    } ende { *this };
    m_VerwerfenBestaetigt = false;
    if (!DurchgangNeuStarten("Durchgang bereits vollendet !\nNeu starten ?"))
        return;
    QuelleWaehlen();
    // The picture is chosen and read before anything is reset: cancelling the choice or a
    // file that cannot be read leaves the card on show, perhaps not archived yet, as it was.
    std::string datei;
    std::error_code fehler;
    if (auswerten && m_Programmodus != Wettkampf
        && m_Streifen.Auswertung().Ansteuerung().value_or(Bilddatei) == Bilddatei) {
        datei = !m_Vorgabedatei.empty() && fs::exists(m_Vorgabedatei, fehler) ? m_Vorgabedatei : BilddateiWaehlen();
        m_VorabBild = BilddateiLesen(datei);
        m_VorabDatei = datei;
    }
    if (!StreifenVerwerfenErlaubt())
        return;
    m_Streifen.AlleZuruecksetzen();
    m_Anzeige.StreifenZurueckgesetzt();

    if (TScheibe* erste = m_Streifen.Items(0))
        m_NeueScheibe->UebernehmeVon(*erste, false);
    else
        m_NeueScheibe->Schuesse().Clear();
    ZeigeScheibe(m_NeueScheibe.get());

    const bool wettkampf = m_Anzeige.WettkampfLaeuft();
    if (m_Programmodus == Wettkampf && !wettkampf) {
        m_Dienste.Meldung("Bitte erst Wettkampf starten");
        m_Anzeige.WettkampfseiteZeigen();
        return;
    }
    if (!DurchgangNeuStarten("Durchgang bereits vollendet !\nNeuen Durchgang starten ?"))
        return;

    LetztenLaufLoeschen();
    m_Anzeige.SchussmodusVerlassen();
    m_AktuelleScheibe->Zuruecksetzen();
    m_Anzeige.AnzeigeNeuAufbauen();

    if (wettkampf && !m_WettkampfScheibe) {
        // The competition page evaluates the card once the operator has chosen the shooter.
        m_Anzeige.WettkampfseiteZeigen();
        return;
    }
    if (m_WettkampfScheibe)
        m_AktuelleScheibe->SetBemerkung(m_WettkampfBemerkung);

    if (auswerten) {
        QuelleWaehlen();
        ScheibeAuswerten(datei);
        if (m_Programmodus == Durchgang)
            InDenDurchgang();
        for (INachAuswertung* schritt : m_NachAuswertung)
            schritt->NeueScheibeAusgewertet(*this);
    }
    Zielwahl(m_Streifen.Count() < 2 ? 1 : 0);
}

bool TAuswertungsAblauf::DurchgangNeuStarten(std::string_view frage)
{
    if (m_Programmodus != Durchgang || !m_Durchgang || !m_Durchgang->Vollendet())
        return true;
    if (!m_Dienste.Nachfrage(frage))
        return false;
    if (!DurchgangSichern())
        return false;
    DurchgangsScheibeVerlassen();
    m_Durchgang->Zuruecksetzen();
    return true;
}

bool TAuswertungsAblauf::DurchgangSichern()
{
    if (!m_Durchgang)
        return true;
    std::vector<TSerienScheibe*> karten;
    bool offen = false;
    for (int i = 0; i < m_Durchgang->AnzahlSerien(); ++i)
        for (int j = 0; TSerienScheibe* karte = m_Durchgang->Ziel(i, j); ++j) {
            karten.push_back(karte);
            offen = offen || (karte->OID() <= 0 && karte->Schuesse().Count() > 0);
        }
    if (!offen)
        return true;
    if (m_Fernmodus || m_Fernauftrag
        || !m_Dienste.JaNeinFrage("Der Durchgang ist nicht archiviert.\nVor dem Neustart archivieren ?"))
        return VerwerfenErlaubt("Der Durchgang ist nicht archiviert. Trotzdem verwerfen ?");
    std::string bemerkung;
    IFensterDienste::Zeitpunkt datum {};
    if (!m_Dienste.ArchivEintragErfragen(bemerkung, datum))
        throw std::runtime_error("Abbruch durch Benutzer");
    for (size_t n = 0; n < karten.size(); ++n) {
        TSerienScheibe& karte = *karten[n];
        if (karte.OID() > 0 || karte.Schuesse().Count() == 0)
            continue;
        karte.SetDatum(datum);
        karte.SetBemerkung(bemerkung + "_" + std::to_string(n + 1));
        karte.Save(ArchivTabelle());
        ArchivGleicheNachfuehren(karte);
    }
    return true;
}

bool TAuswertungsAblauf::GingeVerloren(const TScheibe& karte) const
{
    if (karte.Schuesse().Count() == 0 || karte.OID() > 0)
        return false;
    // The copy in the pass is the card; the pass asks for itself before it goes.
    return !(m_Durchgang && m_Durchgang->FindeGleiche(karte));
}

bool TAuswertungsAblauf::StreifenVerwerfenErlaubt()
{
    for (int i = 0; i < m_Streifen.Count(); ++i)
        if (GingeVerloren(*m_Streifen.Items(i)))
            return VerwerfenErlaubt("Die Scheibe ist nicht archiviert. Trotzdem verwerfen ?");
    return true;
}

bool TAuswertungsAblauf::VerwerfenErlaubt(std::string_view frage)
{
    if (m_VerwerfenBestaetigt)
        return true;
    if (m_Fernmodus || m_Fernauftrag) {
        // Nobody at the screen can answer, and a remote run must not wait for an answer; its
        // client has each card's hits in its reply.
        Logamsg(std::string(frage) + " -> ohne Nachfrage verworfen (Fernsteuerung)");
        return true;
    }
    m_VerwerfenBestaetigt = m_Dienste.VerwerfenBestaetigen(frage);
    return m_VerwerfenBestaetigt;
}

void TAuswertungsAblauf::ArchivGleicheNachfuehren(const TScheibe& karte)
{
    if (karte.SerienID().IstNull())
        return;
    const auto uebernehmen = [&karte](TScheibe& andere) {
        if (&andere == &karte)
            return;
        andere.setOID(karte.OID());
        andere.SetBemerkung(karte.Bemerkung());
        andere.SetDatum(karte.Datum());
    };
    if (m_Durchgang)
        if (TSerienScheibe* kopie = m_Durchgang->FindeGleiche(karte))
            uebernehmen(*kopie);
    for (int i = 0; i < m_Streifen.Count(); ++i)
        if (m_Streifen.Items(i)->SerienID() == karte.SerienID())
            uebernehmen(*m_Streifen.Items(i));
}

void TAuswertungsAblauf::DurchgangsScheibeVerlassen()
{
    if (!m_Durchgang || !m_AktuelleScheibe)
        return;
    bool imDurchgang = m_Durchgang->Suche(*m_AktuelleScheibe).Serie >= 0;
    for (int i = 0; i < m_Durchgang->AnzahlSerien(); ++i)
        imDurchgang = imDurchgang || m_AktuelleScheibe == &m_Durchgang->Serien(i)->Gesamt();
    if (imDurchgang)
        ZeigeScheibe(m_NeueScheibe.get());
}

void TAuswertungsAblauf::InDenDurchgang()
{
    if (!m_Durchgang)
        return;
    // The pass follows the sheet: other shots per card or another type no longer fit the
    // copies it holds, and it starts its series afresh.
    const int schussProScheibe = m_Streifen.Einstellungen().SchussProScheibe;
    DurchgangsScheibeVerlassen();
    if (m_Durchgang->SchussProScheibe() != schussProScheibe)
        m_Durchgang->SetzeSchussProScheibe(schussProScheibe);
    // A pass that fills up in the middle of a sheet keeps what it took, and one of another
    // type refuses the sheet instead of emptying its series; either is reported once, and
    // the sheet is shown as usual.
    try {
        if (TScheibe* erste = m_Streifen.Items(0))
            m_Durchgang->TypFuerKarte(static_cast<std::uint8_t>(erste->Typ()));
        for (int i = 0; i < m_Streifen.Count(); ++i)
            m_Durchgang->Aufnehmen(*m_Streifen.Items(i));
    } catch (const std::exception& e) {
        FehlerMelden(e.what());
    }
}

std::string TAuswertungsAblauf::BilddateiWaehlen()
{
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

void TAuswertungsAblauf::NachAuswertungAusfuehren()
{
    // A running league match books its cards (a step of its own); only outside one is the
    // card archived on request or at once.
    if (!m_Anzeige.WettkampfLaeuft()) {
        m_Anzeige.ArchivierenMoeglich(true);
        if (m_AutoArchiv)
            Archivieren();
    }
    for (INachAuswertung* schritt : m_NachAuswertung)
        schritt->NachAuswertung(*this);
}

// ---- archiving ----

TDbfTable& TAuswertungsAblauf::ArchivTabelle()
{
    if (!m_Daten)
        throw std::runtime_error("Das Archiv ist nicht verfügbar.");
    if (!m_DatenOffen) {
        m_Daten->open(programFolder());
        m_DatenOffen = true;
    }
    return m_Daten->ArchivCBTable;
}

void TAuswertungsAblauf::ScheibeSpeichern(TScheibe& scheibe)
{
    scheibe.Save(ArchivTabelle());
}

bool TAuswertungsAblauf::Archivieren()
{
    m_Anzeige.SchussmodusVerlassen();
    TScheibe* scheibe = m_AktuelleScheibe;
    if (!scheibe)
        return false;
    std::string bemerkung;
    IFensterDienste::Zeitpunkt datum {};
    if (scheibe == m_StreifenGesamt) {
        if (!m_Dienste.JaNeinFrage("alle Scheiben auf einmal speichern ?"))
            return false;
        if (!m_Dienste.ArchivEintragErfragen(bemerkung, datum))
            throw std::runtime_error("Abbruch durch Benutzer");
        for (int i = m_Streifen.Count() - 1; i >= 0; --i) {
            TScheibe& karte = *m_Streifen.Items(i);
            karte.SetDatum(datum);
            karte.SetBemerkung(bemerkung + "_" + std::to_string(i + 1));
            karte.SetSOID(m_SchuetzenOID);
            karte.Save(ArchivTabelle());
            ArchivGleicheNachfuehren(karte);
        }
        m_Dienste.Meldung("Alle Scheiben gespeichert.");
        scheibe->Notify();
        return true;
    }
    if (dynamic_cast<TDurchschnittsScheibe*>(scheibe))
        return false;

    const auto schluessel = scheibe->OID();
    if (schluessel > 0) {
        if (m_Dienste.JaNeinFrage("Scheibe ist bereits im Archiv gespeichert !\nÜberschreiben ?")) {
            scheibe->Save(ArchivTabelle());
            return true;
        }
        scheibe->setOID(0);
        if (!m_Dienste.JaNeinFrage("Scheibe im Archiv speichern ?")) {
            scheibe->setOID(schluessel);
            return false;
        }
    }
    if (!m_Dienste.ArchivEintragErfragen(bemerkung, datum)) {
        // A cancelled copy leaves the card tied to the record it came from, so a later
        // "Überschreiben" still finds it.
        scheibe->setOID(schluessel);
        throw std::runtime_error("Abbruch durch Benutzer");
    }
    scheibe->SetBemerkung(bemerkung);
    scheibe->SetDatum(datum);
    scheibe->SetSOID(m_SchuetzenOID);
    scheibe->setOID(0);
    scheibe->Save(ArchivTabelle());
    ArchivGleicheNachfuehren(*scheibe);
    scheibe->Notify();
    return true;
}

// ---- batch lines ----

void TAuswertungsAblauf::BatchzeileAusfuehren(const std::string& zeile)
{
    m_Anzeige.BatchLog("line:" + zeile);
    const auto felder = BatchFelder(zeile);
    const std::string typ = Wert(felder, "typ");
    m_Anzeige.BatchLog("comand:" + Wert(felder, "comand"));
    m_Anzeige.BatchLog("file:" + Wert(felder, "file"));
    m_Anzeige.BatchLog("typ:" + typ);
    m_Anzeige.BatchLog("result:" + Wert(felder, "result"));
    m_Fernmodus = true;
    try {
        if (typ.find("LP") != std::string::npos)
            m_AktuelleScheibe->SetTyp(1);
        else if (typ.find("LG") != std::string::npos)
            m_AktuelleScheibe->SetTyp(2);
        QuelleWaehlen();
        ScheibeAuswerten(Wert(felder, "file"));
    } catch (const std::exception&) {
        m_Anzeige.BatchLog("Fehler bei Zeile:" + zeile);
        Logamsg("Batchmodefehler: Fehler bei Zeile:" + zeile);
    }
    m_Fernmodus = false;
}

// ---- showing targets ----

void TAuswertungsAblauf::ZeigeScheibe(TScheibe* scheibe)
{
    m_AktuelleScheibe = scheibe ? scheibe : m_NeueScheibe.get();
    m_Anzeige.ScheibeGezeigt(*m_AktuelleScheibe);
}

void TAuswertungsAblauf::Zielwahl(int tag)
{
    TScheibe* scheibe = nullptr;
    if (tag == 0) {
        // A rebuilt sheet brings a new combined card: remember the one shown.
        m_StreifenGesamt = &m_Streifen.Durchschnittsscheibe();
        scheibe = m_StreifenGesamt;
    } else {
        scheibe = m_Streifen.Items(tag - 1);
    }
    if (!scheibe)
        return;
    ZeigeScheibe(scheibe);
    scheibe->Notify();
    const fs::path bild
        = tag < 0 ? programFolder() / "work.bmp" : programFolder() / ("lgscheibe_" + std::to_string(tag - 1) + ".bmp");
    std::error_code fehler;
    m_Anzeige.ZielGewaehlt(tag, fs::exists(bild, fehler) ? bild : fs::path());
}

} // namespace riq
