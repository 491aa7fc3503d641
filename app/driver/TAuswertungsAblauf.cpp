#include "TAuswertungsAblauf.h"

#include "TDurchgang.h"

#include "AppLog.h"
#include "ArchivSuche.h"
#include "AuswertungsAblaufIntern.h"
#include "CommaText.h"
#include "NumberText.h"
#include "ProgramFolder.h"
#include "ScheibenCodes.h"
#include "ScheibenInfoFile.h"
#include "TDataModule1.h"
#include "TDurchschnittsScheibe.h"
#include "TNeueScheibe.h"
#include "TZielStreifen.h"

#include <ctime>
#include <map>

// The workflow's set-up, "neue Scheibe" with the pass around it, archiving, batch lines and
// the shown target; evaluating a picture (file or scanner) lives in TAuswertungsAblaufBild.cpp.

namespace riq {

namespace fs = std::filesystem;

using namespace auswertungsablauf;

namespace {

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

std::string Wert(const std::map<std::string, std::string>& felder, const std::string& key)
{
    const auto it = felder.find(key);
    return it == felder.end() ? std::string() : it->second;
}

} // namespace

// The workflow's dialogs: the window's own, except while a remote command runs (see
// SetFernauftrag).
class TAuswertungsAblauf::TDienstWeiche : public IFensterDienste {
public:
    TDienstWeiche(TAuswertungsAblauf& ablauf, IFensterDienste& fenster)
        : m_Ablauf(ablauf)
        , m_Fenster(fenster)
    {
    }
    bool RMIIIHilfeZeigen(bool& nichtMehrAnzeigen) override
    {
        if (!fern())
            return m_Fenster.RMIIIHilfeZeigen(nichtMehrAnzeigen);
        nichtMehrAnzeigen = false;
        return true;
    }
    void Meldung(std::string_view text) override
    {
        if (!fern())
            return m_Fenster.Meldung(text);
        Logamsg("Fernbefehl: " + std::string(text));
    }
    void FehlerMeldung(std::string_view text) override
    {
        if (!fern())
            return m_Fenster.FehlerMeldung(text);
        m_Ablauf.FernFehlerMerken(text);
    }
    bool JaNeinFrage(std::string_view text) override
    {
        if (!fern())
            return m_Fenster.JaNeinFrage(text);
        Logamsg("Fernbefehl: " + std::string(text) + " -> Nein");
        return false;
    }
    bool Nachfrage(std::string_view text) override
    {
        if (!fern())
            return m_Fenster.Nachfrage(text);
        return JaNeinFrage(text);
    }
    bool VerwerfenBestaetigen(std::string_view frage) override
    {
        if (!fern())
            return m_Fenster.VerwerfenBestaetigen(frage);
        Logamsg("Fernbefehl: " + std::string(frage) + " -> Ja");
        return true;
    }
    std::string DateiWaehlen(std::string_view titel, std::string_view ordner, std::string_view filter) override
    {
        if (!fern())
            return m_Fenster.DateiWaehlen(titel, ordner, filter);
        return {};
    }
    bool ArchivEintragErfragen(std::string& bemerkung, Zeitpunkt& datum) override
    {
        if (!fern())
            return m_Fenster.ArchivEintragErfragen(bemerkung, datum);
        // What the entry dialog holds when it opens: no remark, today.
        const std::time_t jetzt = std::time(nullptr);
        std::tm heute {};
        localtime_r(&jetzt, &heute);
        heute.tm_hour = heute.tm_min = heute.tm_sec = 0;
        datum = std::chrono::system_clock::from_time_t(std::mktime(&heute));
        bemerkung.clear();
        Logamsg("Fernbefehl: archiviert ohne Bemerkung, mit dem heutigen Datum");
        return true;
    }

private:
    bool fern() const { return m_Ablauf.m_Fernauftrag && !m_Ablauf.m_Fernmodus; }

    TAuswertungsAblauf& m_Ablauf;
    IFensterDienste& m_Fenster;
};

TAuswertungsAblauf::TAuswertungsAblauf(TZielStreifen& streifen, IFensterDienste& dienste, IAuswertungsAnzeige& anzeige)
    : m_Streifen(streifen)
    , m_DienstWeiche(std::make_unique<TDienstWeiche>(*this, dienste))
    , m_Dienste(*m_DienstWeiche)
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

void TAuswertungsAblauf::FernFehlerMerken(std::string_view text)
{
    Logamsg("Fernbefehl: " + std::string(text));
    if (!m_FernFehler.empty())
        m_FernFehler += "; ";
    m_FernFehler += text;
}

void TAuswertungsAblauf::NeueScheibeAusfuehren(bool auswerten)
{
    m_FernBildGenommen = false;
    m_FernFehler.clear();
    try {
        NeueScheibeSchritte(auswerten);
    } catch (const EAbort& e) {
        // The operator cancelled: nothing to show. A remote run has no operator, its sender
        // hears why.
        if (m_Fernauftrag)
            FernFehlerMerken(e.what());
    } catch (const std::exception& e) {
        FehlerMelden(e.what());
    }
    if (m_Fernauftrag && auswerten && !m_FernBildGenommen && m_FernFehler.empty())
        FernFehlerMerken("Fernbefehl nicht ausgeführt");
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
    // A remote command is refused where the operator's "Scheibe" would not evaluate at once:
    // during a match the competition page takes each card for the shooter chosen there. The
    // refusal comes before anything is read or reset, so the command's picture stays.
    if (m_Fernauftrag && (m_Programmodus == Wettkampf || m_Anzeige.WettkampfLaeuft())) {
        FernFehlerMerken(m_Anzeige.WettkampfLaeuft()
                ? "Ein Wettkampf läuft, seine Scheiben werden auf der Wettkampfseite ausgewertet"
                : "Bitte erst Wettkampf starten");
        return;
    }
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
        m_FernBildGenommen = true;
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
    if (m_Fernauftrag && !m_Fernmodus) {
        // Only the operator restarts a pass.
        FernFehlerMerken("Durchgang bereits vollendet !");
        return false;
    }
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
