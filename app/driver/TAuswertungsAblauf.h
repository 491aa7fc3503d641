#pragma once

#include "Bitmap32.h"
#include "IAuswertungsAnzeige.h"
#include "IFensterDienste.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace riq {

class TDataModule1;
class TDbfTable;
class TDurchgang;
class TNeueScheibe;
class TRIQScanner;
class TScheibe;
class TScheibenListe;
class TZielStreifen;
class TAuswertungsAblauf;

// An operation the operator abandoned on purpose ("Auswahl abgebrochen !"): it ends the
// operation like any failure but shows nothing.
class EAbort : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A step that runs once an evaluation's result stands: where the pass books its series, a
// running league match its shooter's total, the export plug-ins their record. Two moments,
// each with an empty default, so a step takes the one it needs.
class INachAuswertung {
public:
    virtual ~INachAuswertung() = default;
    // Inside every evaluation (also of a batch line), after the hit-count checks and the
    // automatic archiving: AktuelleScheibe() is the evaluated target (a sheet card or the
    // sheet's combined card). A running league match books here. May throw; the evaluation
    // then ends with that error.
    virtual void NachAuswertung(TAuswertungsAblauf&) { }
    // After "neue Scheibe" evaluated a picture, also when the operator chose to set missing
    // hits by hand: the sheet's cards are final for now. The pass takes the sheet's cards
    // here, the export plug-ins get the result. May throw; "neue Scheibe" reports it.
    virtual void NeueScheibeAusgewertet(TAuswertungsAblauf&) { }
};

// The evaluation workflow of the main program, free of any window: "neue Scheibe" resets the
// sheet, takes a picture from a file or the scanner, has the sheet evaluate it, checks the
// number of hits, runs the after-evaluation steps (automatic archiving, then every step
// registered with NachAuswertungAnmelden) and sets the remote-control reply. The main window,
// its batch mode and riqcli all go through it; questions go to IFensterDienste, what is to be
// shown to IAuswertungsAnzeige.
class TAuswertungsAblauf {
public:
    // Program modes.
    enum : int { FreiesSchiessen = 0, Durchgang = 20, Wettkampf = 30 };
    // Input kinds, as the sheet's driver counts them.
    enum : int { RMIII = 0, Scanner = 1, Bilddatei = 2 };

    // A workflow on the sheet (not owned; must outlive the workflow, which takes over its
    // clear handler). dienste and anzeige are not owned either. Creates the new-target object
    // with the sheet's type and shots per card and shows it.
    TAuswertungsAblauf(TZielStreifen& streifen, IFensterDienste& dienste, IAuswertungsAnzeige& anzeige);
    ~TAuswertungsAblauf();
    TAuswertungsAblauf(const TAuswertungsAblauf&) = delete;
    TAuswertungsAblauf& operator=(const TAuswertungsAblauf&) = delete;

    // The scanner for the input kind Scanner (null: none; scanning then fails).
    void SetScanner(TRIQScanner* scanner) { m_Scanner = scanner; }
    // The tables that archiving writes to (null: archiving fails). offen says whether they
    // are open already; when not, archiving opens them first and reports what stands in the way.
    void SetDaten(TDataModule1* daten, bool offen);
    // The pass of pass mode (not owned; null: none, and pass mode books nothing). In pass mode
    // "neue Scheibe" offers to restart a complete pass and takes every evaluated sheet card
    // into it.
    void SetDurchgang(TDurchgang* durchgang) { m_Durchgang = durchgang; }
    TDurchgang* AktuellerDurchgang() const { return m_Durchgang; }
    // Before the pass frees cards (a new length, a restart, removing one): when the shown
    // target is a card of the pass or a series' combined card, the new-target object is shown
    // instead, so that nothing shows a freed card.
    void DurchgangsScheibeVerlassen();
    // Before a finished pass starts afresh: a pass holding cards that were never archived is
    // offered to the archive (one archive entry, each card stored with the remark + "_" + its
    // place in the pass); declined, it may go only when the operator agrees (in a batch line
    // or a remote command it goes, logged). False: the pass must stay. Throws "Abbruch durch
    // Benutzer" when the archive entry dialog is cancelled, and the table's errors.
    bool DurchgangSichern();
    // Adds a step to the after-evaluation (not owned; must outlive the workflow).
    void NachAuswertungAnmelden(INachAuswertung& schritt) { m_NachAuswertung.push_back(&schritt); }

    // ---- state ----

    TZielStreifen& Streifen() { return m_Streifen; }
    // The target shown: never null after construction.
    TScheibe* AktuelleScheibe() const { return m_AktuelleScheibe; }
    TNeueScheibe& NeueScheibe() { return *m_NeueScheibe; }
    // Whether scheibe is the sheet's combined card as last shown.
    bool IstStreifenGesamt(const TScheibe* scheibe) const { return scheibe && scheibe == m_StreifenGesamt; }
    int Programmodus() const { return m_Programmodus; }
    void SetProgrammodus(int modus) { m_Programmodus = modus; }
    // Archive every evaluated target at once ("automatisch").
    bool AutoArchiv() const { return m_AutoArchiv; }
    void SetAutoArchiv(bool an) { m_AutoArchiv = an; }
    // Set while a batch line runs: messages go to the batch log, not into dialogs.
    bool Fernmodus() const { return m_Fernmodus; }
    void SetFernmodus(bool an) { m_Fernmodus = an; }
    // Set while a remote command has "neue Scheibe" run: it opens no dialog at all, as nobody
    // at the sender can answer one and one left standing would hold every later command.
    // Questions are answered No (the discard question Yes, logged), messages are logged, the
    // archive entry takes an empty remark and today, and errors are kept for the sender
    // (FernFehler). It evaluates only where the operator's "Scheibe" would evaluate at once:
    // not in match mode, nor when a finished pass would have to start afresh.
    bool Fernauftrag() const { return m_Fernauftrag; }
    void SetFernauftrag(bool an) { m_Fernauftrag = an; }
    // What the last "neue Scheibe" run for a remote command came to: whether a picture was
    // taken up for evaluation (read from its file or scanned; the command's file may go then,
    // also when the evaluation failed), and why it was not carried out or what failed (empty:
    // evaluated without error).
    bool FernBildGenommen() const { return m_FernBildGenommen; }
    const std::string& FernFehler() const { return m_FernFehler; }
    // A picture file used instead of asking while it exists (automatic mode).
    const std::string& Vorgabedatei() const { return m_Vorgabedatei; }
    void SetVorgabedatei(std::string datei) { m_Vorgabedatei = std::move(datei); }
    // The batch line recorded by the last evaluation of a picture file.
    const std::string& Batchzeile() const { return m_Batchzeile; }
    // The picture of the last evaluation.
    const std::string& Bildpfad() const { return m_Bildpfad; }
    // The reply of the last "neue Scheibe" for remote control: code 100 and the hit text of
    // the sheet's combined card.
    int AntwortCode() const { return m_AntwortCode; }
    const std::string& AntwortText() const { return m_AntwortText; }
    // The key of the current shooter, whose cards are evaluated and archived (0: none).
    int SchuetzenOID() const { return m_SchuetzenOID; }
    void SetSchuetzenOID(int oid) { m_SchuetzenOID = oid > 0 ? oid : 0; }
    // The input kind the operator chose (RMIII, Scanner, Bilddatei).
    int Ansteuerung() const { return m_Ansteuerung; }
    void SetAnsteuerung(int art) { m_Ansteuerung = art; }

    // ---- actions ----

    // Binds the chosen input kind to the sheet's driver; throws what the driver throws.
    void QuelleWaehlen();
    // "neue Scheibe": resets the sheet and the shown target, deletes the pictures and the
    // target info file of the last run and, with auswerten, evaluates a new picture. A picture
    // file is chosen and read before anything is reset; an evaluated card that is neither
    // archived nor in the pass goes only after "Die Scheibe ist nicht archiviert. Trotzdem
    // verwerfen ?" (VerwerfenBestaetigen; not asked in Fernmodus or for a remote command,
    // where it is logged). Never throws: a failure is reported (FehlerMelden), an abort shows
    // nothing; the remote-control reply is set on every way out.
    void NeueScheibeAusfuehren(bool auswerten);
    // The next card of a running league match, once the competition page has chosen the
    // shooter: "neue Scheibe" with evaluation, the new card carrying bemerkung (the card
    // number) as its remark. Never throws, as NeueScheibeAusfuehren.
    void WettkampfScheibeAuswerten(const std::string& bemerkung);
    // The evaluation of one picture (a file: bilddatei, else Vorgabedatei, else the operator
    // chooses; or the scanner), the hit-count checks and the after-evaluation. Throws EAbort
    // when the operator cancels the file choice, and every error of reading, scanning and
    // evaluating (the cards keep what was read).
    void ScheibeAuswerten(const std::string& bilddatei = {});
    // The after-evaluation of the shown target: enables archiving, archives with AutoArchiv
    // and runs the registered steps. Also run when a correction is finished. Throws what
    // archiving and the steps throw.
    void NachAuswertungAusfuehren();
    // Stores the target in the archive under its key (a new record without one); throws the
    // table's errors.
    void ScheibeSpeichern(TScheibe& scheibe);
    // "&archivieren" for the shown target: the whole sheet for its combined card (after a
    // question), else the shown card, asking before overwriting. Throws "Abbruch durch
    // Benutzer" when the archive entry dialog is cancelled, and the table's errors. True when
    // something was stored, false when the operator declined.
    bool Archivieren();
    // One line of a batch file ("file=...,comand=...,typ=...,schuss=...,result=..."): logged
    // item by item, evaluated in Fernmodus; a failure is logged, never raised.
    void BatchzeileAusfuehren(const std::string& zeile);

    // Shows a target (null: the new-target object).
    void ZeigeScheibe(TScheibe* scheibe);
    // Target button tag: 0 the sheet's combined card (rebuilt), n ≥ 1 the sheet's card n.
    void Zielwahl(int tag);
    // A failed operation: into the batch log in Fernmodus, else an error message.
    void FehlerMelden(std::string_view text);

private:
    class TDienstWeiche;

    void BildHolenUndAuswerten(const std::string& datei);
    // A reason or an error of a remote run, for its sender.
    void FernFehlerMerken(std::string_view text);
    // Whether a complete pass may be restarted (the operator says yes to frage); also true
    // outside pass mode or while the pass is not complete.
    void NeueScheibeSchritte(bool auswerten);
    // The open-file dialog for a picture, starting where the last one was taken (RIQ.ini
    // [ImportPfad]); throws EAbort when cancelled.
    std::string BilddateiWaehlen();
    bool DurchgangNeuStarten(std::string_view frage);
    // Whether the card would be lost with the sheet: it holds shots, is not archived (a
    // booked match card is) and has no copy in the pass.
    bool GingeVerloren(const TScheibe& karte) const;
    // Whether the sheet's cards may go: nothing would be lost, or VerwerfenErlaubt.
    bool StreifenVerwerfenErlaubt();
    // The operator's consent (asked once a "neue Scheibe"); given without asking in a batch
    // line or a remote command, logged.
    bool VerwerfenErlaubt(std::string_view frage);
    // A card just stored: its copy in the pass, or the sheet card of a copy, takes its key,
    // remark and date, so that neither counts as unarchived.
    void ArchivGleicheNachfuehren(const TScheibe& karte);
    void InDenDurchgang();
    TDbfTable& ArchivTabelle();
    void LetztenLaufLoeschen();
    // The cards of a running match get their remark (the card number asked at selection,
    // else a name of their own; "_" + place is added on a sheet of several) and their picture
    // in "wettkampfscheiben/" under that remark: what the archive window shows as the
    // original. The picture is "newimage.bmp" when a scanner left one, a strip card's own
    // "lgscheibe_<i>.bmp", else the picture evaluated. Failures are logged only.
    void WettkampfBilderSichern(const Bitmap32& bild);
    // "Wettkampf_" + date and time, with "-2", "-3", ... added while a picture of that name
    // is in folder already.
    static std::string EigenerWettkampfName(const std::filesystem::path& ordner);

    TZielStreifen& m_Streifen;
    // The window's dialogs, or no dialog during a remote run; m_Dienste is the switch.
    std::unique_ptr<TDienstWeiche> m_DienstWeiche;
    IFensterDienste& m_Dienste;
    IAuswertungsAnzeige& m_Anzeige;
    TRIQScanner* m_Scanner = nullptr;
    TDataModule1* m_Daten = nullptr;
    TDurchgang* m_Durchgang = nullptr;
    bool m_DatenOffen = false;
    std::vector<INachAuswertung*> m_NachAuswertung;

    std::unique_ptr<TNeueScheibe> m_NeueScheibe;
    TScheibe* m_AktuelleScheibe = nullptr;
    TScheibe* m_StreifenGesamt = nullptr; // the sheet's combined card since it was last shown
    int m_Programmodus = FreiesSchiessen;
    int m_Ansteuerung = Bilddatei;
    int m_SchuetzenOID = 0;
    bool m_AutoArchiv = false;
    bool m_Fernmodus = false;
    bool m_Fernauftrag = false;
    bool m_FernBildGenommen = false;
    std::string m_FernFehler;
    // While "neue Scheibe" runs: the operator agreed to drop what was not archived, and the
    // picture file read before the sheet was reset.
    bool m_VerwerfenBestaetigt = false;
    std::string m_VorabDatei;
    Bitmap32 m_VorabBild;
    std::string m_Vorgabedatei;
    std::string m_Batchzeile;
    std::string m_Bildpfad;
    int m_AntwortCode = 0;
    std::string m_AntwortText;
    // Set while the competition page has a card evaluated (WettkampfScheibeAuswerten).
    bool m_WettkampfScheibe = false;
    std::string m_WettkampfBemerkung;
};

} // namespace riq
