#pragma once

#include "AuswertungsDaten.h"
#include "Bitmap32.h"
#include "IErgebnisBogen.h"
#include "IAuswertungsStatus.h"
#include "IFensterDienste.h"
#include "TDurchschnittsScheibe.h"
#include "TImgProcess.h"
#include "TModulListe.h"
#include "TScheibenListe.h"
#include "TScheibenTypModul.h"
#include "TScheibenauswertung.h"
#include "TSubject.h"

#include <array>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace riq {

class TMultiImgProcess;
class TRIQScanner;

// An air-rifle sheet on which the module found fewer cards than the layout expects. what() is
// "Auswertung erkennt zuwenig Scheiben ! (" + found + " von " + expected + ")". The run's
// answers stay with the sheet, so that TZielStreifen::GefundeneEinlesen can still take the
// cards that were found.
class EZuwenigScheiben : public std::runtime_error {
public:
    EZuwenigScheiben(int gefunden, int erwartet);
    int Gefunden() const { return m_Gefunden; }
    int Erwartet() const { return m_Erwartet; }

private:
    int m_Gefunden;
    int m_Erwartet;
};

// What an evaluation does with the re-measurement of its hits (Nachmessung.h).
enum class TNachmessModus {
    Aus, // nothing is measured again (and nothing is paid for it)
    Anzeigen, // each shot carries its re-measurement; its own values stay the module's
    Uebernehmen, // the shots take the re-measured ring value, angle and distance as the evaluation's own
};

// The sheet of one scan: its target cards, the evaluation settings handed to the modules, the
// driver of the current input source, and the evaluation run from a picture to shots. There is
// exactly one sheet in the program (a second one cannot be made while the first lives).
class TZielStreifen : public TMultiScheibenListe, public IErgebnisBogen {
public:
    // One choice of "Scheiben pro scan" for the air-rifle module.
    struct TLayout {
        const char* Text;
        int ScheibenProScan;
        double ScanX; // centimetres
        double ScanY;
    };
    // The six layouts, by index: "(1) Einzel", "(5) 5-er Band", "(10) 2 x 5-er Band",
    // "(15) 3 x 5-er Band", "(20) 4 x 5-er Band", "(5) 5-er Band Wettkampf".
    static const std::array<TLayout, 6>& Layouts();
    // The layout index of a module's sheet: 1 → 0; 5 → 5 when ScanbereichX is above 7, else 1;
    // 10 → 2; 15 → 3; 20 → 4; -1 for any other count.
    static int LayoutIndexVon(const TModule& modul);

    // What the operator entered in the settings frame.
    struct TEingaben {
        std::string SchussProScheibe; // the text of the shots field
        std::string Scheibentyp; // a module name
        int ScheibenProScanIndex = 0; // layout index
        int RingauswertungIndex = 0; // 0 "ganze Ringe", 1 "zehntel Ringe"
        // At start-up the air-rifle module keeps the scan area read from "Scheibe.ini" when
        // that was stored for the layout's number of cards (an operator may have fitted it to
        // his scanner); the layout table's area is only taken for a layout the operator
        // chooses, or when nothing fitting was stored.
        bool ScanbereichBehalten = false;
    };

    // An empty sheet whose dialogs go through dienste (not owned; must outlive the sheet), with
    // a driver without input source, its settings read from "Einstellungen.ini" and a combined
    // card of kind 4. Throws std::logic_error "Zielstreifen is single" while another sheet lives.
    explicit TZielStreifen(IFensterDienste& dienste);
    ~TZielStreifen() override;

    // ---- settings ----

    const tAuswertungsDaten& Einstellungen() const { return m_Einstellungen; }
    void SetEinstellungen(const tAuswertungsDaten& einstellungen) { m_Einstellungen = einstellungen; }
    int ScheibenProScanIndex() const { return m_ScheibenProScanIndex; }
    // Reads [ImageInterpreter] of "Einstellungen.ini" (type text, layout index, ring mode text,
    // shots per card); missing keys give LP, -1, whole rings and 10. Never throws.
    void EinstellungenLaden();
    // Writes those four keys; throws std::runtime_error when the file cannot be written.
    void EinstellungenSpeichern() const;
    // Applies confirmed settings: shots per card (0, negative or not a number throws
    // "Schusszahl pro Scheibe kann nicht 0 sein !" before anything changes), the module of the
    // chosen type ("interner Fehler: Modultyp unbekannt !" for a type without module code,
    // "Modul:" + name + " nicht installiert !" when that module is not registered), the
    // layout, the ring mode; then a new driver for the same input kind (picture files when
    // there was none), and the rebuilt sheet. Observers are told.
    void EinstellungenUebernehmen(const TEingaben& eingaben, const TModulListe& module);
    // The setup dialog of the current input source's library on the sheet's settings, which
    // the sheet takes back when the library confirms them (TScheibenauswertung::Einstellungen).
    void ModulEinrichten() { m_Auswertung->Einstellungen(m_Einstellungen); }
    // Sets the shots per card of the sheet and every card.
    void SetzeSchussProScheibe(int n);

    // ---- the cards ----

    // Rebuilds the sheet for the module (not owned; the module list keeps it): ScheibenProScan
    // cards of its type (remark "Zielstreifen" when there are several), each observed by the
    // card observer; the driver's card becomes the first card; observers are told. anzahl > 0
    // makes that many places instead (fewer than the module expects; see GefundeneEinlesen).
    void Aufbauen(TScheibenTypModul& modul, int anzahl = 0);
    // Adds a card; throws std::runtime_error "maximale SCheibenzahl im Streifen erreicht !"
    // when the sheet already holds as many cards as the module expects.
    TScheibe& ScheibeAnfuegen(std::unique_ptr<TScheibe> scheibe);
    // The combined card rebuilt from copies of every card's shots, each commented
    // "Schuss: " + n + " auf Scheibe:" + t (both from 1); kind 4, the sheet's type.
    TDurchschnittsScheibe& Durchschnittsscheibe();

    TScheibenTypModul* Modul() const { return m_Modul; }
    void SetModul(TScheibenTypModul* modul) { m_Modul = modul; }
    TScheibenauswertung& Auswertung() { return *m_Auswertung; }
    // The lines of the last answer read.
    const std::vector<std::string>& Antwort() const { return m_Antwort; }
    // The module's whole answer text for each card of the last run, in card order (one for a
    // single card); what riqcli reports as the raw result.
    const std::vector<std::string>& Rohtexte() const { return m_Rohtexte; }

    // The observer attached to every card the sheet creates (held weakly by the cards).
    void SetScheibenBeobachter(std::shared_ptr<IObserver> beobachter) { m_ScheibenBeobachter = std::move(beobachter); }
    // The sheet's own observers, told after every rebuild.
    TSubject& Beobachter() { return m_Beobachter; }
    // The scanner whose symmetry the reading of results asks (not owned; may be null, then
    // "Scanner.ini" is read directly).
    void SetScanner(const TRIQScanner* scanner) { m_Scanner = scanner; }

    // What the main window's panels show: the target buttons (several cards expected) with
    // their height, and the multi-card panel after a run with several cards.
    bool PanelSichtbar() const { return m_PanelSichtbar; }
    int PanelHoehe() const { return m_PanelHoehe; }
    bool MehrfachPanelSichtbar() const { return m_MehrfachPanelSichtbar; }

    // ---- the evaluation run ----

    // Evaluates the picture: resets the cards, has the module of the sheet's type evaluate it
    // (air pistol files.so, small bore the module's library, air rifle the multi-card run) and
    // reads the answer into the cards. Returns whether a centre was found. A sheet that
    // GefundeneEinlesen made smaller first gets the layout's places again. Throws
    // EAuswertungsFehler with the whole text when an answer holds "Error:" or a module cannot
    // be called, EZuwenigScheiben "Auswertung erkennt zuwenig Scheiben ! (n von m)" /
    // std::runtime_error "Auswertung erkennt zuviele Scheiben !" for a wrong card count, and the errors of
    // ErgebnisEinlesen. Cards keep the shots read before a failure. A failure that comes with
    // notices of the module (see Meldungen) carries them in front of its own message, so the
    // operator learns the reason too.
    bool Auswerten(Bitmap32& bild);
    // After Auswerten failed with EZuwenigScheiben: the sheet gets as many places as cards
    // were found (until the next Auswerten) and reads that run's answers into them. Returns
    // whether a centre was found. Throws std::runtime_error when the last run left no cards
    // to take, and the errors of reading them (as Auswerten).
    bool GefundeneEinlesen();
    // The layout of "Scheiben pro scan" the current module is set to ("(15) 3 x 5-er Band");
    // for a count no layout has, that count of cards; empty without a module.
    std::string LayoutText() const;
    // Where the modules' status texts go while Auswerten runs (not owned; null: nowhere).
    void SetStatusAnzeige(IAuswertungsStatus* anzeige) { m_Status.anzeige = anzeige; }
    // The notices the module gave during the last Auswerten, for the operator (a strip laid in
    // too tilted on a symmetric scanner, why the centre search failed); empty for none.
    const std::vector<std::string>& Meldungen() const { return m_Status.meldungen; }

    // What Auswerten does with the re-measurement of the hits it read; Aus for a new sheet.
    // Anzeigen and Uebernehmen attach a TNachmessung to every shot of an air-pistol, small-bore
    // or air-rifle card read from a "V 2.0" result (Guete 0 and the module's values for a hit
    // whose hole could not be measured, none at all when the module's frame could not be
    // placed in the picture). Uebernehmen also gives each shot whose re-measurement is sure
    // (Guete ≥ NachmessGueteSchwelle) the re-measured ring value, angle and distance (not
    // marked as corrected by hand) and clears its borderline flag; an unsure one keeps the
    // module's values and is only marked for a look.
    TNachmessModus NachmessModus() const { return m_NachmessModus; }
    void SetNachmessModus(TNachmessModus modus) { m_NachmessModus = modus; }

    // ---- IErgebnisBogen ----

    TScheibenListe& Scheiben() override { return *this; }
    TVektor Zentrum() const override { return m_Auswertung->Zentrum(); }
    void SetZentrum(const TVektor& zentrum) override { m_Auswertung->SetZentrum(zentrum); }
    bool ScannerSymmetrisch() const override;
    bool MehrereScheiben() const override { return m_MehrfachLauf; }
    int Scheibentyp() const override;

    // "Einstellungen.ini" in the program folder.
    static std::filesystem::path EinstellungsDatei();

private:
    // Hands the modules' steps to the window and keeps their notices.
    struct TStatusWeiterleitung : IAuswertungsStatus {
        IAuswertungsStatus* anzeige = nullptr;
        std::vector<std::string> meldungen;
        void AuswertungBeginnt() override;
        void Schritt(std::string_view text, int position, int anzahl) override;
        void Meldung(std::string_view text) override;
        void AuswertungEndet() override;
    };

    bool AuswertenLauf(Bitmap32& bild);
    bool MehrfachAuswerten(Bitmap32& bild, const tAuswertungsDaten& einstellungen);
    // Reads the first anzahl answers of the multi-card run into the cards 0 .. anzahl - 1.
    bool AntwortenEinlesen(TMultiImgProcess& prozess, int anzahl);
    int ErwarteteScheiben() const;
    // Re-measures the shots from ersterSchuss on of card t, read from the answer zeilen of the
    // module that evaluated bild (and may have turned it upright: modulDreht; files.so does so
    // with a whole air-pistol card, never with a card RIQ_LG cut out). Never throws.
    void Nachmessen(
        const Bitmap32& bild, std::span<const std::string> zeilen, int t, int ersterSchuss, bool modulDreht);

    IFensterDienste& m_Dienste;
    TScheibenTypModul* m_Modul = nullptr;
    tAuswertungsDaten m_Einstellungen {};
    std::unique_ptr<TScheibenauswertung> m_Auswertung;
    std::vector<std::string> m_Antwort;
    std::vector<std::string> m_Rohtexte;
    std::shared_ptr<IObserver> m_ScheibenBeobachter;
    int m_ScheibenProScanIndex = -1;
    TSubject m_Beobachter;
    const TRIQScanner* m_Scanner = nullptr;
    std::unique_ptr<TDurchschnittsScheibe> m_Durchschnitt;
    // files.so for air-pistol cards, loaded at the first one and kept while the sheet lives.
    std::unique_ptr<TImgProcess> m_LPProzess;
    bool m_PanelSichtbar = false;
    int m_PanelHoehe = 0;
    bool m_MehrfachPanelSichtbar = false;
    bool m_MehrfachLauf = false;
    // Cards found by the last multi-card run that had too few (0: none to take).
    int m_Gefunden = 0;
    // Set while the sheet has fewer places than its layout (GefundeneEinlesen).
    bool m_Verkleinert = false;
    TNachmessModus m_NachmessModus = TNachmessModus::Aus;
    TStatusWeiterleitung m_Status;
};

} // namespace riq
