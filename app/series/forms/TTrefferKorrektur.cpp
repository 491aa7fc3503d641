/*
 * Hit correction on the evaluation page: a context menu acting on the selected hit of the shown
 * card, and a shot mode in which mouse moves drive a drawn cursor and a click sets or moves a hit.
 * TSchussMode only forwards pointer events to TTrefferKorrektur, which owns it and installs it on
 * the page through ModusSetzen. Its flags Verschieben and BisVollstaendig carry state from a menu
 * item to the next click. A change runs through SerieAktualisieren into the pass's copy of the
 * card, through Nachfuehren to booking or storing, and out through the signal geaendert. The card
 * is fetched anew from the workflow each time, since the menu may swap in the pass's copy.
 */
#include "TTrefferKorrektur.h"

#include "AuswertungsDaten.h"
#include "Nachmessung.h"
#include "NumberText.h"
#include "SeitenFormat.h"
#include "TAuswertungsAblauf.h"
#include "TAuswertungsSeite.h"
#include "TDurchgang.h"
#include "TDurchschnittsScheibe.h"
#include "TQtFensterDienste.h"
#include "TScheibe.h"
#include "TScheibenBild.h"
#include "TSchuss.h"
#include "TWettkampfBuchung.h"
#include "TZielStreifen.h"

#include <QAction>
#include <QMenu>

#include <cmath>
#include <cstdlib>
#include <exception>

namespace riq {

namespace {

// Whether taking the re-measurement over would change the hit: a hit that already carries
// its re-measured values (or has none) has nothing to take.
bool NachmessungAbweichend(const TSchuss& schuss)
{
    // True needs a re-measurement plus one of: a differing ring or angle, a hit without measured
    // distance, or a differing distance. Example: a hit of 9.8 with a re-measured ring of 10.1
    // yields true.
    const auto& n = schuss.Nachmessung();
    return n && (n->Ring != schuss.Ring() || n->Winkel != schuss.Winkel() || !schuss.AbstandGemessen()
        || n->AbstandMm != schuss.AbstandMm());
}

} // namespace

void TSchussMode::MausBewegt(QPoint pixel)
{
    m_Korrektur.CursorBewegen(pixel);
}

void TSchussMode::MausGedrueckt(QPoint pixel)
{
    m_Korrektur.Klick(pixel);
}

TTrefferKorrektur::TTrefferKorrektur(
    TAuswertungsSeite& seite, TAuswertungsAblauf& ablauf, TQtFensterDienste& dienste, QObject* parent)
    : QObject(parent)
    , m_Seite(seite)
    , m_Ablauf(ablauf)
    , m_Dienste(dienste)
    , m_SchussModus(std::make_unique<TSchussMode>(*this))
{
    // Parented to the page, so the page's destruction also takes the menu; the submenu's actions
    // call back into this object.
    m_Menue = new QMenu(&seite);
    m_Menue->setObjectName("PopupMenu1");
    QMenu* schuss = m_Menue->addMenu("Schuss");
    SchussMenue = schuss->menuAction();
    VerschiebenAct = schuss->addAction("verschieben", this, &TTrefferKorrektur::VerschiebenClick);
    ManuellSetzenAct = schuss->addAction("manuell setzen", this, &TTrefferKorrektur::ManuellSetzenClick);
    GrafischSetzenAct = schuss->addAction("grafisch setzen", this, &TTrefferKorrektur::GrafischSetzenClick);
    BestaetigenAct = schuss->addAction("Bestätigen", this, &TTrefferKorrektur::BestaetigenClick);
    NachmessenAct = schuss->addAction("nachmessen", this, &TTrefferKorrektur::NachmessenClick);
    LoeschenAct = schuss->addAction("löschen", this, &TTrefferKorrektur::LoeschenClick);
    schuss->addSeparator();
    // Closing the menu is all "Abbruch" has to do.
    AbbruchAct = schuss->addAction("Abbruch");
}

// The page may be gone already (the window's children go in their own order): the owner
// gives the page its standard mode back before it lets go of this object.
TTrefferKorrektur::~TTrefferKorrektur() = default;

// No cached card: the workflow is asked each time, as MenueVorbereiten may replace the shown card
// with the pass's copy.
TScheibe* TTrefferKorrektur::Scheibe() const
{
    return m_Ablauf.AktuelleScheibe();
}

bool TTrefferKorrektur::SchussmodusAktiv() const
{
    // Compares addresses, so the mode counts as active only while the page holds this very object.
    return &m_Seite.Modus() == m_SchussModus.get();
}

void TTrefferKorrektur::ModusSetzen(bool schussmodus)
{
    // Null hands the page its standard mode back.
    m_Seite.SetModus(schussmodus ? m_SchussModus.get() : nullptr);
}

void TSchussMode::Verlassen()
{
    // Negative coordinates take CursorBewegen's hiding branch, so the shot cursor disappears.
    m_Korrektur.CursorBewegen(QPoint(-10000, -1000));
}

// ---- the shot mode ----

void TTrefferKorrektur::SchussmodusBeginnen(bool bisVollstaendig)
{
    m_SchussModus->BisVollstaendig = bisVollstaendig;
    ModusSetzen(true);
}

void TTrefferKorrektur::SchussmodusVerlassen()
{
    m_SchussModus->Verschieben = false;
    m_SchussModus->BisVollstaendig = false;
    ModusSetzen(false);
    if (TScheibe* scheibe = Scheibe())
        scheibe->Notify();
}

void TTrefferKorrektur::EscapeTaste()
{
    // Escape outside the shot mode is left alone.
    if (!SchussmodusAktiv())
        return;
    m_SchussModus->Verschieben = false;
    m_SchussModus->BisVollstaendig = false;
    ModusSetzen(false);
    if (TScheibe* scheibe = Scheibe()) {
        TSchussListe& schuesse = scheibe->Schuesse();
        // Clears every move mark, so a hit chosen for moving stays at its old place with no mark
        // left.
        for (int i = 0; i < schuesse.Count(); ++i)
            schuesse.Items(i).SetZumVerschieben(false);
        scheibe->Notify();
    }
    m_Seite.Aktualisieren();
    NachAuswertung();
}

void TTrefferKorrektur::CursorBewegen(QPoint pixel)
{
    TScheibenBild& bild = *m_Seite.ScheibenBild();
    TScheibe* scheibe = Scheibe();
    // Negative coordinates or no card hide the cursor and leave the labels as they were.
    if (pixel.x() < 0 || pixel.y() < 0 || !scheibe) {
        bild.SchussCursorVerbergen();
        return;
    }
    // Cursor radius in pixels: a shot radius of 2.5 at display scale 1.0 gives lround(10.0) = 10.
    bild.SetSchussCursor(pixel, static_cast<int>(std::lround(scheibe->SchussRad() * 4 * m_Seite.Anzeigemassstab())));
    const TVektor v = scheibe->BildpunktZuVektor(TPoint { pixel.x(), pixel.y() });
    m_Seite.SetLageTexte("Ring: " + ZahlText("%3.1f", scheibe->RingwertAusVektor(v, false)),
        "Teiler: " + ZahlText("%3.1f", TScheibe::TeilerAusVektor(v)));
}

void TTrefferKorrektur::Klick(QPoint pixel)
{
    TScheibe* scheibe = Scheibe();
    if (!scheibe)
        return;
    const TVektor v = scheibe->BildpunktZuVektor(TPoint { pixel.x(), pixel.y() });
    const double ring = scheibe->RingwertAusVektor(v, true);
    const double winkel = TScheibe::WinkelAusVektor(v);

    // Moving: only the first hit marked for moving takes the clicked place; the loop stops after
    // it.
    if (m_SchussModus->Verschieben) {
        TSchussListe& schuesse = scheibe->Schuesse();
        for (int i = 0; i < schuesse.Count(); ++i) {
            TSchuss& schuss = schuesse.Items(i);
            if (!schuss.ZumVerschieben())
                continue;
            schuss.SetZumVerschieben(false);
            schuss.SetGrenzwertig(false);
            schuss.SetKommentar("v");
            schuss.SetKorrigiert(true);
            schuss.SetRing(ring);
            schuss.SetWinkel(winkel);
            // The hole the module measured is no longer where the operator put the hit:
            // neither its distance nor its re-measurement describes the hit any more, and
            // "nachmessen" must not take the hit back to where it was.
            schuss.SetAbstandMm(std::nullopt);
            schuss.SetNachmessung(std::nullopt);
            // With sofortSpeichern an archived card is stored at once, unless the running match's
            // booking takes the card.
            Nachfuehren(*scheibe, true);
            m_Seite.Aktualisieren();
            SerieAktualisieren(*scheibe);
            break;
        }
    } else {
        // Without Verschieben the click adds a new hand-set hit at the clicked angle and ring
        // value; Nachfuehren then only marks an archived card as unsaved.
        TrefferSetzen(*scheibe, winkel, ring);
        Nachfuehren(*scheibe, false);
    }
    m_Seite.ScheibenBild()->SchussCursorVerbergen();
    // The move request is used up by this click, whichever branch ran.
    m_SchussModus->Verschieben = false;

    if (m_SchussModus->BisVollstaendig) {
        ModusSetzen(false);
        scheibe->Notify();
        // Difference either way between the card's hits and the strip's shots per card: 8 hits
        // against 10 gives 2, and 12 against 10 also gives 2.
        const int fehlen = std::abs(scheibe->Schuesse().Count() - m_Ablauf.Streifen().Einstellungen().SchussProScheibe);
        if (fehlen != 0) {
            // Yes re-enters the shot mode for the next hit and reports the change as not yet
            // archivable (false); no, or a full card, ends the loop and runs the after-evaluation.
            if (m_Dienste.Frage("Noch " + QString::number(fehlen) + " Treffer setzen !")) {
                ModusSetzen(true);
                scheibe->Notify();
                emit geaendert(false);
                return;
            }
            m_SchussModus->BisVollstaendig = false;
            NachAuswertung();
        } else {
            m_SchussModus->BisVollstaendig = false;
            NachAuswertung();
            m_Dienste.Hinweis("Korrektur beendet ");
        }
    }
    // Without a yes above, every click ends the shot mode, so each further hit needs a new start.
    ModusSetzen(false);
    if (TScheibe* gezeigt = Scheibe())
        gezeigt->Notify();
    emit geaendert(true);
}

// ---- the context menu ----

void TTrefferKorrektur::MenueVorbereiten()
{
    TScheibe* scheibe = Scheibe();
    // A combined card (TDurchschnittsScheibe) gets no enabled Schuss submenu.
    const bool karte = scheibe && !dynamic_cast<TDurchschnittsScheibe*>(scheibe);
    SchussMenue->setEnabled(karte);
    if (karte) {
        if (TDurchgang* durchgang = m_Ablauf.AktuellerDurchgang()) {
            TScheibe* kopie = durchgang->FindeGleiche(*scheibe);
            // Only a distinct copy is shown instead; when the pass holds this very card nothing
            // changes.
            if (kopie && kopie != scheibe) {
                // The copy holds its hits in the card's order: the hit under the pointer
                // stays chosen.
                TSchuss* gewaehlt = m_Seite.AusgewaehlterSchuss();
                // Position of the selected hit in the old card, -1 when none or not found; an
                // index past the copy's end selects nothing.
                const int index = gewaehlt ? scheibe->Schuesse().IndexOf(*gewaehlt) : -1;
                m_Ablauf.ZeigeScheibe(kopie);
                kopie->Notify();
                if (index >= 0 && index < kopie->Schuesse().Count())
                    m_Seite.SchussWaehlen(&kopie->Schuesse().Items(index));
            }
        }
    }
    TSchuss* schuss = m_Seite.AusgewaehlterSchuss();
    // The page decides which of these items apply to the selected hit.
    VerschiebenAct->setEnabled(m_Seite.VerschiebenAktiv());
    LoeschenAct->setEnabled(m_Seite.LoeschenAktiv());
    BestaetigenAct->setEnabled(m_Seite.BestaetigenAktiv());
    NachmessenAct->setEnabled(schuss && NachmessungAbweichend(*schuss));
}

void TTrefferKorrektur::MenueZeigen(QPoint global)
{
    MenueVorbereiten();
    // The hint of the chosen hit would lie under the menu, or over it: the menu names the hit.
    m_Seite.HinweisVerbergen();
    m_Menue->popup(global);
}

void TTrefferKorrektur::VerschiebenClick()
{
    TScheibe* scheibe = Scheibe();
    TSchuss* schuss = m_Seite.AusgewaehlterSchuss();
    if (!scheibe || !schuss)
        return;
    // A borderline hit is not moved: its ring value is asked for and replaced, and the shot mode
    // does not start.
    if (schuss->Grenzwertig()) {
        double wert = 0;
        // Cancel or an invalid number leaves the hit unchanged.
        if (!ZahlErfragen("Neuer Wert", "Neuer Wert", QString::fromStdString(FloatToStr(schuss->Ring())), wert))
            return;
        schuss->SetRing(wert);
        schuss->SetGrenzwertig(false);
        if (m_Buchung && m_Buchung->Laeuft() && m_Ablauf.Streifen().IndexOf(*scheibe) >= 0) {
            // A card of the sheet in a running match: its after-evaluation books it anew,
            // with the sheet's combined card on show for a sheet of several cards.
            if (m_Ablauf.Streifen().Count() > 1)
                m_Ablauf.Zielwahl(0);
            NachAuswertung();
        } else {
            Nachfuehren(*scheibe, false);
        }
        m_Seite.Aktualisieren();
        SerieAktualisieren(*scheibe);
        emit geaendert(true);
        return;
    }
    // Otherwise the hit is marked and the shot mode armed; the next click in Klick moves it.
    m_SchussModus->Verschieben = true;
    schuss->SetZumVerschieben(true);
    m_Seite.Aktualisieren();
    ModusSetzen(true);
}

void TTrefferKorrektur::GrafischSetzenClick()
{
    // Unlike SchussmodusBeginnen this leaves BisVollstaendig as it is.
    ModusSetzen(true);
}

void TTrefferKorrektur::ManuellSetzenClick()
{
    TScheibe* scheibe = Scheibe();
    if (!scheibe)
        return;
    double ring = 0;
    double winkel = 0;
    // The angle is asked for only after a valid ring value; cancelling either question adds
    // nothing.
    if (!ZahlErfragen("Ringwert", ":", "1", ring) || !ZahlErfragen("Winkel", ":", "45", winkel))
        return;
    TrefferSetzen(*scheibe, winkel, ring);
    Nachfuehren(*scheibe, false);
    emit geaendert(true);
}

void TTrefferKorrektur::BestaetigenClick()
{
    TScheibe* scheibe = Scheibe();
    TSchuss* schuss = m_Seite.AusgewaehlterSchuss();
    if (!scheibe || !schuss)
        return;
    // To one decimal, half to even, as the question shows it.
    const double gerundet = std::nearbyint(schuss->Ring() * 10) / 10;
    // For a ring of 10.25 the question and the stored value both show 10.2.
    if (!m_Dienste.Frage("Diesen Schuss bestätigen\nWertung als:" + ZahlText("%3.1f", gerundet)))
        return;
    // Confirmation clears both marks and stores exactly the rounded value the question showed.
    schuss->SetUnbestaetigt(false);
    schuss->SetGrenzwertig(false);
    schuss->SetRing(gerundet);
    // The operator has looked: a doubtful re-measurement asks no more.
    if (std::optional<TNachmessung> nachmessung = schuss->Nachmessung()) {
        nachmessung->Geprueft = true;
        schuss->SetNachmessung(nachmessung);
    }
    Nachfuehren(*scheibe, false);
    m_Seite.Aktualisieren();
    SerieAktualisieren(*scheibe);
    // Labels and hint show the hit as it is now, without the mark.
    m_Seite.SchussWaehlen(nullptr);
    m_Seite.SchussWaehlen(schuss);
    scheibe->Notify();
    emit geaendert(true);
}

void TTrefferKorrektur::NachmessenClick()
{
    TScheibe* scheibe = Scheibe();
    TSchuss* schuss = m_Seite.AusgewaehlterSchuss();
    // The same test that enables the menu item, so a call without a differing re-measurement
    // changes nothing.
    if (!scheibe || !schuss || !NachmessungAbweichend(*schuss))
        return;
    NachmessungUebernehmen(*schuss);
    Nachfuehren(*scheibe, true);
    m_Seite.Aktualisieren();
    SerieAktualisieren(*scheibe);
    // Labels and hint show the value the hit has now.
    m_Seite.SchussWaehlen(schuss);
    scheibe->Notify();
    emit geaendert(true);
}

void TTrefferKorrektur::LoeschenClick()
{
    TScheibe* scheibe = Scheibe();
    TSchuss* schuss = m_Seite.AusgewaehlterSchuss();
    // The question names the hit by its value, as the hit's text shows it.
    if (scheibe && schuss
        && m_Dienste.Frage("Diesen Schuss (" + QString::fromStdString(schuss->RingText(raZentelRinge)) + ") löschen ?")) {
        // The page lets go of the hit before the card's list removes it.
        m_Seite.SchussWaehlen(nullptr);
        scheibe->Schuesse().Remove(*schuss);
        Nachfuehren(*scheibe, false);
        SerieAktualisieren(*scheibe);
        scheibe->Notify();
        emit geaendert(true);
    }
    // Runs also when the operator says no or nothing is selected.
    m_Seite.Aktualisieren();
}

// ---- helpers ----

void TTrefferKorrektur::TrefferSetzen(TScheibe& scheibe, double winkel, double ring)
{
    // The new hit gets the comment "m" and is flagged both hand-set and corrected.
    TSchuss& schuss = scheibe.NeuerSchuss("m", false, winkel, ring);
    schuss.SetManuellGesetzt(true);
    schuss.SetKorrigiert(true);
    SerieAktualisieren(scheibe);
    scheibe.Notify();
    m_Seite.Aktualisieren();
}

void TTrefferKorrektur::ArchivSpeichern(TScheibe& scheibe)
{
    // A card without a positive OID is not in the archive, so there is nothing to store.
    if (scheibe.OID() <= 0)
        return;
    try {
        m_Ablauf.ScheibeSpeichern(scheibe);
    } catch (const std::exception& e) {
        m_Dienste.Fehler(QString::fromStdString(e.what()));
    }
}

void TTrefferKorrektur::Nachfuehren(TScheibe& scheibe, bool sofortSpeichern)
{
    try {
        // A booking that takes the card (true) ends the handling here; an exception is shown and
        // nothing else is stored.
        if (m_Buchung && m_Buchung->KorrekturBuchen(m_Ablauf, scheibe))
            return;
    } catch (const std::exception& e) {
        m_Dienste.Fehler(QString::fromStdString(e.what()));
        return;
    }
    if (sofortSpeichern)
        ArchivSpeichern(scheibe);
    else if (scheibe.OID() > 0 && &scheibe == Scheibe())
        m_Seite.SetKorrekturUngespeichert(true);
}

void TTrefferKorrektur::SerieAktualisieren(TScheibe& scheibe)
{
    TDurchgang* durchgang = m_Ablauf.AktuellerDurchgang();
    // A card without a copy in the pass leaves the series alone.
    if (durchgang && durchgang->FindeGleiche(scheibe))
        durchgang->Aktualisieren(scheibe);
}

void TTrefferKorrektur::NachAuswertung()
{
    try {
        // Failures are shown, not thrown, so callers carry on with their refresh.
        m_Ablauf.NachAuswertungAusfuehren();
    } catch (const std::exception& e) {
        m_Dienste.Fehler(QString::fromStdString(e.what()));
    }
}

bool TTrefferKorrektur::ZahlErfragen(const QString& titel, const QString& prompt, const QString& vorgabe, double& wert)
{
    const std::optional<QString> text = m_Dienste.Eingabe(titel, prompt, vorgabe);
    // Cancel returns false without a message.
    if (!text)
        return false;
    const std::optional<double> zahl = EingabeZahl(*text);
    if (!zahl) {
        m_Dienste.Fehler("„" + *text + "“ ist keine gültige Zahl.\nDie Scheibe bleibt unverändert.");
        return false;
    }
    // wert is written only on success; on failure it keeps the caller's value.
    wert = *zahl;
    return true;
}

} // namespace riq
