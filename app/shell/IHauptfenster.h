#pragma once

#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace riq {

class TAuswertungsAblauf;
class TAuswertungsTab;
class TDataModule1;
class TDatenquelleSeite;
class TDurchgang;
class TQtFensterDienste;
class TRIQScanner;
class TScheibe;
class TSchuetze;
class TZielStreifen;

// What the main window lends the areas that plug into it: a place for their pages among the
// tabs, their menu items, the state every area shares (the workflow with its current card,
// the current shooter, the pass, the tables) with notices when it changes, the dialogs and
// the status bar. An area's install receives it once and keeps it; nothing else of the window
// is visible to an area, so a new area adds its own unit instead of growing the window.
class IHauptfenster {
public:
    // The tabs stand in this order, whichever area installs its page first.
    enum class TPlatz { Start, Datenquelle, Auswertung, Serie, Wettkampf, Archiv, Batch };
    // What an area may be told about when it changes.
    enum class TAenderung {
        Streifen, // the sheet's settings (ring mode, shots per card, target type)
        Schuetze, // the current shooter (another one, or his data)
        Programmodus, // free shooting, pass or match
    };

    // ---- pages and menus ----

    // The window itself: the parent of an area's pages, dialogs and tool windows.
    virtual QWidget& Fenster() = 0;
    // Puts an area's page into its tab at its place; hidden tabs keep their place.
    virtual void SeiteEinfuegen(QWidget& seite, const QString& titel, TPlatz platz, bool sichtbar = true) = 0;
    // Brings the page at a place to the front or hides its tab (nothing when none is there).
    virtual void SeiteZeigen(TPlatz platz) = 0;
    virtual void SeiteSichtbar(TPlatz platz, bool sichtbar) = 0;
    // Runs tun whenever the page at platz comes to the front.
    virtual void BeimZeigen(TPlatz platz, std::function<void()> tun) = 0;
    // A menu of the menu bar by its title ("&Datei", "&Einstellungen", ...); a new title gets
    // a new menu before "&Hilfe". With untermenue, that submenu of it, created before the
    // menu's closing entries ("&Beenden" in "&Datei").
    virtual QMenu& Menue(const QString& titel, const QString& untermenue = {}) = 0;
    // A short message in the status bar, gone after a few seconds.
    virtual void Statusmeldung(const QString& text) = 0;

    // ---- shared state and its notices ----

    virtual TAuswertungsAblauf& Ablauf() = 0;
    virtual TZielStreifen& Streifen() = 0;
    virtual TScheibe* AktuelleScheibe() = 0;
    // Shows a card on the evaluation page (null: the new-target object).
    virtual void ZeigeScheibe(TScheibe* scheibe) = 0;
    // The shooter whose cards are evaluated and archived now (OID 0 or less: none).
    virtual TSchuetze& AktuellerSchuetze() = 0;
    // The pass of pass mode and its kind kept at exit (0 for 30 shots, 1 for 40).
    virtual TDurchgang& AktuellerDurchgang() = 0;
    virtual void SetDurchgangstyp(int typ) = 0;
    virtual TDataModule1& Daten() = 0;
    virtual TRIQScanner& Scanner() = 0;
    // The page "Datenquelle" (input source, program mode, the sheet's settings) and the
    // evaluation page, where cards are shown, corrected and archived.
    virtual TDatenquelleSeite& DatenquelleSeite() = 0;
    virtual TAuswertungsTab& AuswertungsTab() = 0;
    // Runs tun after each such change, in the order the areas asked.
    virtual void BeiAenderung(TAenderung was, std::function<void()> tun) = 0;

    // The program mode, as the workflow counts them (TAuswertungsAblauf::FreiesSchiessen, ...).
    virtual int Programmodus() const = 0;
    // Switches the program mode; a running match is ended first on the operator's word.
    virtual void ProgrammodusSetzen(int modus) = 0;
    // "30 Schuss"/"40 Schuss" (any other number counts as 40).
    virtual void SchussProDurchgangSetzen(int schuss) = 0;
    // Whether the settings frame is being edited: the window's actions wait meanwhile.
    virtual bool Bearbeiten() const = 0;
    // Evaluates the next picture as "neue Scheibe" does; fern: for a remote command.
    virtual void neueScheibeAction(bool auswerten = true, bool fern = false) = 0;

    // ---- dialogs ----

    virtual TQtFensterDienste& Dienste() = 0;
    // An error box, or in remote mode a line of the batch log.
    virtual void FehlerZeigen(const QString& text) = 0;

protected:
    ~IHauptfenster() = default;
};

} // namespace riq
