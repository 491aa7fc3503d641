#pragma once

#include "TPrgMode.h"

#include <QObject>
#include <QPoint>

#include <memory>

class QAction;
class QMenu;

namespace riq {

class TAuswertungsAblauf;
class TAuswertungsSeite;
class TQtFensterDienste;
class TScheibe;
class TSchuss;
class TTrefferKorrektur;
class TWettkampfBuchung;

// The shot mode: the system pointer is hidden over the target and the drawn shot cursor
// follows the mouse; a click sets a new hit or, with Verschieben, moves the hit chosen for
// moving. BisVollstaendig keeps asking until the card holds its number of hits.
class TSchussMode : public TPrgMode {
public:
    explicit TSchussMode(TTrefferKorrektur& korrektur)
        : m_Korrektur(korrektur)
    {
    }
    void MausBewegt(QPoint pixel) override;
    void MausGedrueckt(QPoint pixel) override;
    Qt::CursorShape Cursor() const override { return Qt::BlankCursor; }
    void Verlassen() override;

    bool Verschieben = false;
    bool BisVollstaendig = false;

private:
    TTrefferKorrektur& m_Korrektur;
};

// Hit correction on the evaluation page: the context menu "Schuss" of the target ("verschieben",
// "manuell setzen", "grafisch setzen", "Bestätigen", "nachmessen", "löschen", "Abbruch"), the shot mode and
// its click, and Escape. Every change of a card marks the hit corrected and is carried into
// the card's copy in the pass; a moved or re-measured hit of an archived card is stored at once.
//
// The menu grabs the pointer only while it is open, as every Qt menu does: there is no
// portable way on Linux desktops to keep the pointer inside the picture's scroll box.
class TTrefferKorrektur : public QObject {
    Q_OBJECT
public:
    // Works on the target the workflow shows on the page; questions go through dienste. The
    // owner sets the page back to its standard mode before it destroys this object.
    TTrefferKorrektur(
        TAuswertungsSeite& seite, TAuswertungsAblauf& ablauf, TQtFensterDienste& dienste, QObject* parent = nullptr);
    ~TTrefferKorrektur() override;

    // The booking of the league match (not owned; null: none). A card the running match has
    // booked is, after every correction here, stored and booked anew with its new total.
    void SetWettkampfBuchung(TWettkampfBuchung* buchung) { m_Buchung = buchung; }

    TSchussMode& SchussModus() { return *m_SchussModus; }
    bool SchussmodusAktiv() const;

    // "grafisch setzen" and the too-few-hits answer (bisVollstaendig): the shot mode starts.
    void SchussmodusBeginnen(bool bisVollstaendig);
    // Before archiving and before a new card: Verschieben ends, the cursor goes, the
    // standard mode returns and the card's observers hear of it.
    void SchussmodusVerlassen();
    // Escape: a running shot mode ends without a change; the hit chosen for moving stays
    // where it was, and the after-evaluation runs.
    void EscapeTaste();

    // The context menu of the target with its submenu "Schuss".
    QMenu* Menue() const { return m_Menue; }
    QAction* SchussMenue = nullptr;
    QAction* VerschiebenAct = nullptr;
    QAction* ManuellSetzenAct = nullptr;
    QAction* GrafischSetzenAct = nullptr;
    QAction* BestaetigenAct = nullptr;
    QAction* NachmessenAct = nullptr;
    QAction* LoeschenAct = nullptr;
    QAction* AbbruchAct = nullptr;
    // What opening the menu does before it shows: "Schuss" only for a card (never a combined
    // card); a card that has a copy in the pass gives way to the copy, so that corrections
    // land where the series count them. Enables the items by the selected hit: "nachmessen"
    // only for a hit whose re-measurement differs from its own values.
    void MenueVorbereiten();
    // Prepares and opens the menu at the global position.
    void MenueZeigen(QPoint global);

    void VerschiebenClick();
    void ManuellSetzenClick();
    void GrafischSetzenClick();
    void BestaetigenClick();
    // Takes the re-measured value of the selected hit as a correction.
    void NachmessenClick();
    void LoeschenClick();

    // The shot mode's click at a pixel of the drawn target.
    void Klick(QPoint pixel);
    // The shot cursor and the "Ring:"/"Teiler:" labels follow the pointer.
    void CursorBewegen(QPoint pixel);

signals:
    // The shown card's hits changed: the window refreshes what shows them (target buttons,
    // status bar, series); archiven says whether the card may be archived now.
    void geaendert(bool archivieren);

private:
    TScheibe* Scheibe() const;
    void ModusSetzen(bool schussmodus);
    // A hit set by hand ("m"), carried into the copy; the card is redrawn.
    void TrefferSetzen(TScheibe& scheibe, double winkel, double ring);
    // The card's copy in the pass takes its corrected hits.
    void SerieAktualisieren(TScheibe& scheibe);
    // An archived card keeps a correction at once; a failure is shown, the card stays changed.
    void ArchivSpeichern(TScheibe& scheibe);
    // Where a changed card goes from here: a card the running match has booked is stored and
    // booked anew; otherwise, with sofortSpeichern, an archived card is stored, and without,
    // the page notes a correction of an archived card that "&archivieren" has to store.
    // Failures are shown; the card stays changed.
    void Nachfuehren(TScheibe& scheibe, bool sofortSpeichern);
    void NachAuswertung();
    // A number typed by the operator; nothing (after a German message) when it is none.
    bool ZahlErfragen(const QString& titel, const QString& prompt, const QString& vorgabe, double& wert);

    TAuswertungsSeite& m_Seite;
    TAuswertungsAblauf& m_Ablauf;
    TQtFensterDienste& m_Dienste;
    TWettkampfBuchung* m_Buchung = nullptr;
    std::unique_ptr<TSchussMode> m_SchussModus;
    QMenu* m_Menue = nullptr;
};

} // namespace riq
