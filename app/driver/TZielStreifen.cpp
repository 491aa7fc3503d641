/*
 * Drives one target sheet from its settings to shots. The settings are read from and written to
 * the program folder's ini file. EinstellungenUebernehmen picks the type module and layout and
 * rebuilds the cards through Aufbauen. Auswerten hands a picture to the library of the sheet's
 * type and reads each answer into the cards with ErgebnisEinlesen; air-rifle pictures go through
 * the multi-card process, whose answers AntwortenEinlesen takes one card at a time, and a run that
 * finds too few cards leaves its count in m_Gefunden for GefundeneEinlesen. After each reading
 * Nachmessen may add a re-measurement to the new shots, and the combined card is rebuilt on every
 * way out of a run.
 */
#include "TZielStreifen.h"

#include "AppLog.h"
#include "CommaText.h"
#include "ErgebnisEinlesen.h"
#include "IniFile.h"
#include "Logger.h"
#include "Nachmessung.h"
#include "NumberText.h"
#include "ProgramFolder.h"
#include "ResultText.h"
#include "ScheibenCodes.h"
#include "ScheibenFehler.h"
#include "TMultiScheibenModul.h"
#include "TRIQScanner.h"

#include <algorithm>
#include <stdexcept>

namespace riq {

namespace {

// The one sheet of the program.
const TZielStreifen* einzigerStreifen = nullptr;

constexpr const char* Abschnitt = "ImageInterpreter";

// True when the marker appears anywhere in the answer, not only at its start; single-card and
// multi-card reading both treat such an answer as a failed evaluation.
bool HatFehler(std::string_view text)
{
    return text.find("Error:") != std::string_view::npos;
}

// Gesamt refers to the cards' shots; reading appends to the cards directly, so Gesamt is
// brought up to date on every way out, a failure included (the shots read so far stay).
struct GesamtNachfuehren {
    TZielStreifen& streifen;
    ~GesamtNachfuehren() { streifen.GesamtNeuAufbauen(); }
};

} // namespace

EZuwenigScheiben::EZuwenigScheiben(int gefunden, int erwartet)
    : std::runtime_error("Auswertung erkennt zuwenig Scheiben ! (" + std::to_string(gefunden) + " von "
          + std::to_string(erwartet) + ")")
    , m_Gefunden(gefunden)
    , m_Erwartet(erwartet)
{
}

const std::array<TZielStreifen::TLayout, 6>& TZielStreifen::Layouts()
{
    static const std::array<TLayout, 6> layouts { {
        { "(1) Einzel", 1, 10, 10 },
        { "(5) 5-er Band", 5, 7, 29 },
        { "(10) 2 x 5-er Band", 10, 14, 29 },
        { "(15) 3 x 5-er Band", 15, 21, 29 },
        { "(20) 4 x 5-er Band", 20, 21, 29 },
        { "(5) 5-er Band Wettkampf", 5, 21, 29 },
    } };
    return layouts;
}

// Five cards per scan stand for two layouts, told apart by the scan width: the band layout is 7
// wide and the competition layout 21, so a five-card module 21 wide maps to index 5 and one 7 wide
// to index 1.
int TZielStreifen::LayoutIndexVon(const TModule& modul)
{
    switch (modul.ScheibenProScan()) {
    case 1:
        return 0;
    case 5:
        return modul.ScanbereichX() > 7 ? 5 : 1;
    case 10:
        return 2;
    case 15:
        return 3;
    case 20:
        return 4;
    default:
        return -1;
    }
}

TZielStreifen::TZielStreifen(IFensterDienste& dienste)
    : m_Dienste(dienste)
{
    // Checked before anything is built, and the pointer is set only as the last step, so a
    // constructor that throws never stays registered as the one sheet.
    if (einzigerStreifen)
        throw std::logic_error("Zielstreifen is single");
    m_Auswertung = std::make_unique<TScheibenauswertung>(nullptr, m_Dienste);
    m_Durchschnitt = std::make_unique<TDurchschnittsScheibe>(0);
    m_Durchschnitt->SetArt(TDurchschnittsScheibe::Erfassung);
    m_Durchschnitt->SetAutoZoom(true);
    Gesamt().SetArt(TDurchschnittsScheibe::Erfassung);
    EinstellungenLaden();
    einzigerStreifen = this;
}

TZielStreifen::~TZielStreifen()
{
    // Only the registered sheet clears the pointer, so destroying another instance leaves the live
    // sheet's registration alone.
    if (einzigerStreifen == this)
        einzigerStreifen = nullptr;
}

std::filesystem::path TZielStreifen::EinstellungsDatei()
{
    return programFolder() / "Einstellungen.ini";
}

void TZielStreifen::EinstellungenLaden()
{
    const TIniFile ini(EinstellungsDatei());
    m_Einstellungen.Typ = ScheibentypAusText(ini.ReadString(Abschnitt, "ScheibenTyp", "Luftpistole"));
    // -1 marks that no layout index was stored yet.
    m_ScheibenProScanIndex = ini.ReadInteger(Abschnitt, "ScheibenProScan", -1);
    m_Einstellungen.RingAuswertung = RingAuswertungAusText(ini.ReadString(Abschnitt, "Ringauswertung", "ganze Ringe"));
    m_Einstellungen.SchussProScheibe = ini.ReadInteger(Abschnitt, "SchussproScheibe", 10);
}

void TZielStreifen::EinstellungenSpeichern() const
{
    TIniFile ini(EinstellungsDatei());
    ini.WriteString(Abschnitt, "ScheibenTyp", ScheibentypText(m_Einstellungen.Typ));
    ini.WriteInteger(Abschnitt, "ScheibenProScan", m_ScheibenProScanIndex);
    ini.WriteString(Abschnitt, "Ringauswertung", RingAuswertungText(m_Einstellungen.RingAuswertung));
    ini.WriteInteger(Abschnitt, "SchussproScheibe", m_Einstellungen.SchussProScheibe);
}

void TZielStreifen::EinstellungenUebernehmen(const TEingaben& eingaben, const TModulListe& module)
{
    // StrToInt yields no value for text that is not a number; that case and values up to zero both
    // throw here, before any setting or the module changes.
    const auto schuesse = StrToInt(eingaben.SchussProScheibe);
    if (!schuesse || *schuesse <= 0)
        throw std::runtime_error("Schusszahl pro Scheibe kann nicht 0 sein !");

    const int typ = module.TypcodeVon(eingaben.Scheibentyp);
    // The module is looked up again when the type changes, and also when the sheet has none
    // yet or one of another type (the type read from the settings file is not a module).
    if (typ != m_Einstellungen.Typ || !m_Modul || m_Modul->Typ() != typ) {
        const std::string name = ModulnameVonTyp(typ);
        if (name.empty())
            throw std::runtime_error("interner Fehler: Modultyp unbekannt !");
        auto* modul = dynamic_cast<TScheibenTypModul*>(module.NachName(name));
        if (!modul)
            throw std::runtime_error("Modul:" + name + " nicht installiert !");
        m_Modul = modul;
    }

    if (m_Modul->Kuerzel() == "LG") {
        const auto& layouts = Layouts();
        // An index outside the six layouts leaves the module's card count and scan area as they
        // are.
        if (eingaben.ScheibenProScanIndex >= 0 && eingaben.ScheibenProScanIndex < static_cast<int>(layouts.size())) {
            const TLayout& layout = layouts[static_cast<size_t>(eingaben.ScheibenProScanIndex)];
            // Scheibe.ini holds an area only for more than one card.
            const bool behalten = eingaben.ScanbereichBehalten && layout.ScheibenProScan > 1
                && m_Modul->ScheibenProScan() == layout.ScheibenProScan;
            // Example: index 2 sets 10 cards, and the area becomes 14 x 29 unless the operator
            // asked to keep it and the module already had 10 cards.
            m_Modul->SetScheibenProScan(layout.ScheibenProScan);
            if (!behalten)
                m_Modul->SetScanbereich(layout.ScanX, layout.ScanY);
        }
    } else {
        // Modules other than the air-rifle one are set to one card per scan.
        m_Modul->SetScheibenProScan(1);
    }

    m_Einstellungen.Typ = static_cast<TScheibentyp>(typ);
    m_Einstellungen.SchussProScheibe = *schuesse;
    m_ScheibenProScanIndex = eingaben.ScheibenProScanIndex;
    // Any index other than 0 selects tenth rings.
    m_Einstellungen.RingAuswertung = eingaben.RingauswertungIndex == 0 ? raGanzeRinge : raZentelRinge;

    // The old driver's input kind carries over to the new one, with picture files when none was
    // chosen; the old driver is released before the new one is made.
    const int art = m_Auswertung->Ansteuerung().value_or(TScheibenauswertung::Bilddatei);
    m_Auswertung.reset();
    m_Auswertung = std::make_unique<TScheibenauswertung>(nullptr, m_Dienste);
    m_Auswertung->AnsteuerungWaehlen(art);

    // Rebuilding makes cards of the new type and shot count and tells the observers.
    Aufbauen(*m_Modul);
}

void TZielStreifen::SetzeSchussProScheibe(int n)
{
    m_Einstellungen.SchussProScheibe = n;
    // After the shot count changes on every card, the driver is handed the first card again.
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetSchussProScheibe(n);
    m_Auswertung->SetScheibe(Items(0));
}

int TZielStreifen::ErwarteteScheiben() const
{
    // At least one card is expected, also when no module is set or the module reports zero or
    // fewer per scan.
    return m_Modul ? std::max(m_Modul->ScheibenProScan(), 1) : 1;
}

TScheibe& TZielStreifen::ScheibeAnfuegen(std::unique_ptr<TScheibe> scheibe)
{
    // The limit follows the module: a sixth card for a five-card band throws and leaves the sheet
    // unchanged.
    if (Count() >= ErwarteteScheiben())
        throw std::runtime_error("maximale SCheibenzahl im Streifen erreicht !");
    TScheibe& neu = Add(std::move(scheibe));
    neu.Attach(m_ScheibenBeobachter);
    return neu;
}

void TZielStreifen::Aufbauen(TScheibenTypModul& modul, int anzahl)
{
    m_Modul = &modul;
    // The driver lets go of its card before Clear removes the cards it may point to.
    m_Auswertung->SetScheibe(nullptr);
    Gesamt().Zuruecksetzen();
    Clear();
    // The combined card takes the module's type, even before the first card arrives.
    Gesamt().SetTyp(modul.Typ());
    // Example: with five cards expected, anzahl 3 gives three places and marks the sheet reduced;
    // anzahl 0 or 8 gives all five.
    const int n = anzahl > 0 ? std::min(anzahl, ErwarteteScheiben()) : ErwarteteScheiben();
    m_Verkleinert = n < ErwarteteScheiben();
    // Because the found count is cleared here, a count left by a short run must be read before
    // rebuilding, as GefundeneEinlesen does.
    m_Gefunden = 0;
    for (int i = 0; i < n; ++i) {
        auto scheibe = std::make_unique<TScheibe>(modul.Typ());
        if (n > 1)
            scheibe->SetBemerkung("Zielstreifen");
        scheibe->SetSchussProScheibe(m_Einstellungen.SchussProScheibe);
        ScheibeAnfuegen(std::move(scheibe));
    }
    // Integer division: 15 cards give a panel height of 90, 7 cards give 30, and a single card
    // gives 0 with the panel hidden.
    m_PanelSichtbar = n > 1;
    m_PanelHoehe = (n / 5) * 30;
    // A fresh combined card of the module's type replaces the old one, so no shots of the previous
    // type carry over.
    m_Durchschnitt = std::make_unique<TDurchschnittsScheibe>(modul.Typ());
    m_Durchschnitt->SetArt(TDurchschnittsScheibe::Erfassung);
    m_Durchschnitt->SetAutoZoom(true);
    m_Auswertung->SetScheibe(Items(0));
    m_Beobachter.Notify();
}

TDurchschnittsScheibe& TZielStreifen::Durchschnittsscheibe()
{
    TDurchschnittsScheibe& gesamt = *m_Durchschnitt;
    // Rebuilt from scratch on each call, so it holds the cards' shots as they are now; the type is
    // only taken over when the settings' type has a geometry or is 0.
    gesamt.Schuesse().Clear();
    if (HatGeometrie(m_Einstellungen.Typ) || m_Einstellungen.Typ == 0)
        gesamt.SetTyp(m_Einstellungen.Typ);
    gesamt.SetArt(TDurchschnittsScheibe::Erfassung);
    for (int t = 0; t < Count(); ++t) {
        const TSchussListe& schuesse = Items(t)->Schuesse();
        for (int s = 0; s < schuesse.Count(); ++s) {
            const TSchuss& quelle = schuesse.Items(s);
            auto kopie = std::make_unique<TSchuss>(
                "Schuss: " + std::to_string(s + 1) + " auf Scheibe:" + std::to_string(t + 1), quelle.Grenzwertig(),
                quelle.Winkel(), quelle.Ring());
            // A copy counts as corrected when its source was corrected or set by hand.
            kopie->SetKorrigiert(quelle.Korrigiert() || quelle.ManuellGesetzt());
            kopie->SetHervorgehoben(quelle.Hervorgehoben());
            // The distance is copied only when it was measured; otherwise the copy keeps its own
            // default.
            if (quelle.AbstandGemessen())
                kopie->SetAbstandMm(quelle.AbstandMm());
            kopie->SetNachmessung(quelle.Nachmessung());
            gesamt.Schuesse().Add(std::move(kopie));
        }
    }
    return gesamt;
}

bool TZielStreifen::ScannerSymmetrisch() const
{
    // Without a scanner, the symmetry is read from the scanner settings.
    return m_Scanner ? m_Scanner->IstSymmetrisch() : TRIQScanner::SymmetrischLautEinstellungen();
}

int TZielStreifen::Scheibentyp() const
{
    const TScheibe* scheibe = m_Auswertung->Scheibe();
    // The driver's card decides the type while the driver has one; before that the settings' type
    // is used.
    return scheibe ? scheibe->Typ() : m_Einstellungen.Typ;
}

void TZielStreifen::TStatusWeiterleitung::AuswertungBeginnt()
{
    // Notices of the previous run are dropped at the start; they are collected even when no
    // display is set.
    meldungen.clear();
    if (anzeige)
        anzeige->AuswertungBeginnt();
}

void TZielStreifen::TStatusWeiterleitung::Schritt(std::string_view text, int position, int anzahl)
{
    if (anzeige)
        anzeige->Schritt(text, position, anzahl);
}

void TZielStreifen::TStatusWeiterleitung::Meldung(std::string_view text)
{
    meldungen.emplace_back(text);
    if (anzeige)
        anzeige->Meldung(text);
}

void TZielStreifen::TStatusWeiterleitung::AuswertungEndet()
{
    if (anzeige)
        anzeige->AuswertungEndet();
}

bool TZielStreifen::Auswerten(Bitmap32& bild)
{
    m_Status.AuswertungBeginnt();
    // Its destructor reports the end to the display on every way out, exceptions from the run
    // included.
    struct Ende {
        TStatusWeiterleitung& status;
        ~Ende() { status.AuswertungEndet(); }
    } ende { m_Status };
    // Why a step failed comes first; what it ended with follows.
    const auto mitMeldungen = [this](const char* fehler) {
        std::string text;
        for (const std::string& meldung : m_Status.meldungen)
            text += meldung + "\n";
        return text + fehler;
    };
    // Only EAuswertungsFehler gains the notices; EZuwenigScheiben and other errors pass through
    // unchanged, as does an EAuswertungsFehler when there were no notices. Example: notices A and
    // B with error E become A, newline, B, newline, E.
    try {
        return AuswertenLauf(bild);
    } catch (const EAuswertungsFehler& e) {
        if (m_Status.meldungen.empty())
            throw;
        throw EAuswertungsFehler(mitMeldungen(e.what()));
    }
}

bool TZielStreifen::AuswertenLauf(Bitmap32& bild)
{
    // The cards a short sheet was read into were for that picture only.
    if (m_Verkleinert && m_Modul)
        Aufbauen(*m_Modul);
    // Cleared before any module runs, so only a run that throws EZuwenigScheiben leaves a count
    // for GefundeneEinlesen.
    m_Gefunden = 0;
    AlleZuruecksetzen();
    // Declared after the cards are reset, so the combined card is rebuilt from whatever shots the
    // cards hold when the run returns or throws.
    const GesamtNachfuehren nachfuehren { *this };
    m_Durchschnitt->Schuesse().Clear();
    m_Antwort.clear();
    m_Rohtexte.clear();
    m_MehrfachPanelSichtbar = false;
    m_Auswertung->DebugSetzen();

    // Zero-filled, so the text read back through data() ends at the first zero byte when the
    // library writes less than the buffer.
    std::array<char, 2048> puffer {};
    // The libraries get a const copy of the settings taken at the start of the run.
    const tAuswertungsDaten einstellungen = m_Einstellungen;
    switch (m_Einstellungen.Typ) {
    case stLP:
        if (!m_LPProzess) {
            m_LPProzess = std::make_unique<TImgProcess>();
            m_LPProzess->Binden(programFolder() / "files.so");
        }
        m_LPProzess->SetStatus(&m_Status);
        // Debug output is on only when a program environment exists and its DBG.1 switch is set.
        m_LPProzess->SetDebug(PrgEnv && PrgEnv->Switch("DBG.1"));
        m_LPProzess->Auswerten(bild, puffer, einstellungen);
        break;
    case stKK:
        if (!m_Modul || m_Modul->Typ() != stKK)
            throw EAuswertungsFehler("Modul:Kleinkaliber nicht installiert !");
        m_Modul->Prozess().SetStatus(&m_Status);
        m_Modul->Prozess().Auswerten(bild, puffer, einstellungen);
        break;
    case stLG:
        // Air-rifle runs read their answers themselves and leave here without the single-answer
        // reading below.
        return MehrfachAuswerten(bild, einstellungen);
    default:
        // Other types call no library; the empty buffer text goes through the reading below.
        break;
    }

    const std::string text = puffer.data();
    m_Rohtexte.push_back(text);
    // The raw text and its lines are kept and logged before the error check, so a failing answer
    // still shows in Rohtexte and the log.
    m_Antwort = splitCommaText(text);
    LogStrings(m_Antwort);
    if (HatFehler(text))
        throw EAuswertungsFehler(text);
    // The shot count before reading lets Nachmessen take only the shots this answer added; true
    // tells it the module may have turned the picture.
    const int vorher = Items(0) ? Items(0)->Schuesse().Count() : 0;
    const bool zentrum = ErgebnisEinlesen(m_Antwort, *this, 0);
    Nachmessen(bild, m_Antwort, 0, vorher, true);
    return zentrum;
}

bool TZielStreifen::MehrfachAuswerten(Bitmap32& bild, const tAuswertungsDaten& einstellungen)
{
    auto* modul = dynamic_cast<TMultiScheibenModul*>(m_Modul);
    if (!modul)
        throw EAuswertungsFehler("Modul:Luftgewehr nicht installiert !");
    TMultiImgProcess& prozess = modul->MultiProzess();
    prozess.SetStatus(&m_Status);
    // Card pictures are kept only when re-measurement is on, since AntwortenEinlesen re-measures
    // only cards that have a picture.
    prozess.SetKartenbilderBehalten(m_NachmessModus != TNachmessModus::Aus);
    const int n = prozess.AuswertenMitRueckruf(bild, einstellungen);
    const int erwartet = ErwarteteScheiben();
    // The found count is stored before throwing so GefundeneEinlesen can take those cards; too
    // many cards throw a plain error and leave the count at 0.
    if (n < erwartet) {
        m_Gefunden = n;
        throw EZuwenigScheiben(n, erwartet);
    }
    if (n > erwartet)
        throw std::runtime_error("Auswertung erkennt zuviele Scheiben !");
    return AntwortenEinlesen(prozess, erwartet);
}

bool TZielStreifen::GefundeneEinlesen()
{
    auto* modul = dynamic_cast<TMultiScheibenModul*>(m_Modul);
    // Copied before Aufbauen, which resets the found count to 0.
    const int anzahl = m_Gefunden;
    if (!modul || anzahl <= 0)
        throw std::runtime_error("Keine gefundenen Scheiben zum Auswerten vorhanden !");
    // The sheet stays reduced to this many places until the next Auswerten rebuilds the full
    // layout.
    Aufbauen(*modul, anzahl);
    const GesamtNachfuehren nachfuehren { *this };
    m_Durchschnitt->Schuesse().Clear();
    m_Antwort.clear();
    m_Rohtexte.clear();
    // Reads from the module's multi-card process that the short run used.
    return AntwortenEinlesen(modul->MultiProzess(), anzahl);
}

std::string TZielStreifen::LayoutText() const
{
    if (!m_Modul)
        return {};
    const int index = LayoutIndexVon(*m_Modul);
    // Example: a module at 7 cards per scan matches no layout and yields "7 Scheiben".
    if (index < 0)
        return std::to_string(m_Modul->ScheibenProScan()) + " Scheiben";
    return Layouts()[static_cast<size_t>(index)].Text;
}

bool TZielStreifen::AntwortenEinlesen(TMultiImgProcess& prozess, int anzahl)
{
    m_MehrfachPanelSichtbar = m_Modul && m_Modul->ScheibenProScan() > 1;

    // Sets the run flag for the length of the reading and clears it on every way out, so
    // MehrereScheiben reports true to ErgebnisEinlesen only while multi-card answers are read.
    struct MehrfachLauf {
        bool& flag;
        explicit MehrfachLauf(bool& f)
            : flag(f)
        {
            flag = true;
        }
        ~MehrfachLauf() { flag = false; }
    } lauf(m_MehrfachLauf);

    bool zentrum = false;
    for (int t = 0; t < anzahl; ++t) {
        const std::string& antwort = prozess.NaechsteAntwort();
        m_Rohtexte.push_back(antwort);
        m_Antwort = splitCommaText(antwort);
        // The raw text is kept before the error check, so a failing card's answer still appears in
        // Rohtexte.
        if (HatFehler(antwort))
            throw EAuswertungsFehler(antwort);
        LogStrings(m_Antwort);
        // An answer that opens with the RM III marker ends the loop after this card, so later
        // cards get no answer.
        const bool rmIII = !m_Antwort.empty() && m_Antwort.front() == "RM III result";
        const int vorher = Items(t) ? Items(t)->Schuesse().Count() : 0;
        // ErgebnisEinlesen is called first so each card is read even after an earlier card found a
        // centre; the result is true when any card did.
        zentrum = ErgebnisEinlesen(m_Antwort, *this, t) || zentrum;
        // Card pictures exist only when MehrfachAuswerten kept them; false tells Nachmessen that
        // the cut-out card was not turned.
        if (static_cast<size_t>(t) < prozess.Kartenbilder().size())
            Nachmessen(prozess.Kartenbilder()[static_cast<size_t>(t)], m_Antwort, t, vorher, false);
        if (rmIII)
            break;
    }
    return zentrum;
}

void TZielStreifen::Nachmessen(
    const Bitmap32& bild, std::span<const std::string> zeilen, int t, int ersterSchuss, bool modulDreht)
{
    // Nothing is measured in mode Aus; in the other modes every failure below is caught and
    // logged, and the module's values stay.
    if (m_NachmessModus == TNachmessModus::Aus)
        return;
    try {
        TScheibe* scheibe = Items(t);
        // Only cards read from a "V 2.0" answer are re-measured.
        if (!scheibe || zeilen.empty() || zeilen.front() != "V 2.0")
            return;
        const ResultItems items = readResultText(joinCommaText(zeilen));
        TSchussListe& schuesse = scheibe->Schuesse();
        const int anzahl = schuesse.Count() - ersterSchuss;
        // The new shots must match the answer's polar hits one to one, in order; a mismatch, a
        // missing exact centre or no new shots skips the card without a log entry.
        if (!items.exactCentre || anzahl <= 0 || static_cast<size_t>(anzahl) != items.polarHits.size())
            return;
        // 300 dpi is assumed when the answer gives no resolution.
        const int dpi = items.resolution.value_or(300);
        const FloatPoint zentrum { items.exactCentre->x, items.exactCentre->y };
        const double kaliber = KaliberMm(scheibe->Typ());
        // files.so cuts this much around an air-pistol disc; the frame search checks it.
        constexpr int LPSchnitt = 1890;
        const double spiegel = SpiegelRadiusMm(scheibe->Typ());
        const auto rahmen = LPRahmenFinden(bild, dpi, zentrum, items.offset.value_or(TPoint {}), LPSchnitt,
            items.polarHits, kaliber, spiegel, modulDreht);
        if (!rahmen) {
            doLog("Nachmessung: Treffer nicht im Bild wiedergefunden");
            return;
        }
        const auto neu = TrefferNachmessen(bild, *rahmen, dpi, zentrum, items.polarHits, kaliber, spiegel);
        // Shot ersterSchuss + i pairs with polar hit i and re-measured hit i; with 3 shots before
        // and 5 new, shots 3 to 7 take hits 0 to 4.
        for (int i = 0; i < anzahl; ++i) {
            TSchuss& schuss = schuesse.Items(ersterSchuss + i);
            const auto k = static_cast<size_t>(i);
            const TNachmessung n = NachmessungFuerSchuss(schuss, items.polarHits[k], neu[k], scheibe->Typ());
            schuss.SetNachmessung(n);
            // An unsure re-measurement does not overrule the module: the hit keeps its values
            // and is marked for a look, where the operator can still take it by hand.
            if (m_NachmessModus == TNachmessModus::Uebernehmen && neu[k].Gefunden && n.Guete >= NachmessGueteSchwelle) {
                schuss.SetRing(n.Ring);
                schuss.SetWinkel(n.Winkel);
                schuss.SetAbstandMm(n.AbstandMm);
                schuss.SetGrenzwertig(false);
            }
        }
    } catch (const std::exception& e) {
        // The module's own values stand; the re-measurement is an addition to them.
        doLog(std::string("Nachmessung nicht möglich: ") + e.what());
    } catch (...) {
        doLog("Nachmessung nicht möglich");
    }
}

} // namespace riq
