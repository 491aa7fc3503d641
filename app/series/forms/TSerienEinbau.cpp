#include "TSerienEinbau.h"

#include "EScheibeInSerie.h"
#include "IHauptfenster.h"
#include "TAuswertungsAblauf.h"
#include "TAuswertungsSeite.h"
#include "TAuswertungsTab.h"
#include "TDatenquelleSeite.h"
#include "TDurchgang.h"
#include "TDurchschnittsScheibe.h"
#include "TQtFensterDienste.h"
#include "TSerienPanel.h"
#include "TSerienSeite.h"
#include "TSerieneinstellungForm.h"
#include "TZielStreifen.h"

#include <QAction>
#include <QMenu>

namespace riq {

TSerienEinbau::TSerienEinbau(IHauptfenster& fenster, bool panelImmer)
    : m_Fenster(fenster)
    , m_PanelImmer(panelImmer)
{
    TDurchgang& durchgang = fenster.AktuellerDurchgang();
    TAuswertungsSeite& auswertung = *fenster.AuswertungsTab().Seite;
    m_Seite = new TSerienSeite(durchgang, fenster.Dienste(), &fenster.Fenster());
    fenster.SeiteEinfuegen(*m_Seite, "Serienerfassung", IHauptfenster::TPlatz::Serie, false);
    m_Panel = new TSerienPanel(durchgang, fenster.Dienste(), &fenster.Fenster());
    m_Panel->setVisible(m_PanelImmer);
    auswertung.SetSerienPanel(m_Panel);

    Einstellungen1 = fenster.Menue("&Einstellungen").addAction("Serieneinstellung ...", this, &TSerienEinbau::EinstellungenZeigen);
    Einstellungen1->setObjectName("Einstellungen1");

    connect(&auswertung, &TAuswertungsSeite::serieAufnehmen, this, &TSerienEinbau::SerieAufnehmen);
    connect(m_Seite, &TSerienSeite::scheibeZeigen, this, [this](TScheibe* scheibe) {
        m_Fenster.ZeigeScheibe(scheibe);
        m_Fenster.SeiteZeigen(IHauptfenster::TPlatz::Auswertung);
    });
    connect(m_Seite, &TSerienSeite::scheibeWirdEntfernt, this, [this](TScheibe* scheibe) {
        if (scheibe == m_Fenster.AktuelleScheibe())
            m_Fenster.ZeigeScheibe(nullptr);
    });
    connect(m_Seite, &TSerienSeite::durchgangZurueckgesetzt, this, [this] {
        m_Fenster.Ablauf().DurchgangsScheibeVerlassen();
        m_Fenster.AktuelleScheibe()->Zuruecksetzen();
        m_Fenster.AktuelleScheibe()->Notify();
    });
    connect(m_Panel, &TSerienPanel::scheibeZeigen, this, [this](TScheibe* scheibe, const QString& ueberschrift) {
        m_Fenster.ZeigeScheibe(scheibe);
        if (!ueberschrift.isEmpty())
            m_Fenster.AuswertungsTab().Seite->SetUeberschrift(ueberschrift, true);
    });
    connect(m_Panel, &TSerienPanel::gesamtKopieren, this, [this] {
        // A combined card only borrows its shots: it cannot take copies of others.
        TScheibe* scheibe = m_Fenster.AktuelleScheibe();
        if (dynamic_cast<TDurchschnittsScheibe*>(scheibe))
            return;
        scheibe->UebernehmeVon(m_Fenster.AktuellerDurchgang().Gesamt(), true);
        scheibe->Notify();
    });

    fenster.BeiAenderung(IHauptfenster::TAenderung::Streifen, [this] {
        const int ringe = m_Fenster.Streifen().Einstellungen().RingAuswertung;
        m_Seite->SetRingauswertung(ringe);
        m_Panel->SetRingauswertung(ringe);
    });
    fenster.BeiAenderung(IHauptfenster::TAenderung::Programmodus, [this] { ProgrammodusZeigen(); });
}

// They show the pass, which goes after them.
TSerienEinbau::~TSerienEinbau()
{
    delete m_Seite;
    delete m_Panel;
}

void TSerienEinbau::ProgrammodusZeigen()
{
    const bool durchgang = m_Fenster.Programmodus() == TAuswertungsAblauf::Durchgang;
    m_Fenster.AuswertungsTab().Seite->SetSerieAufnehmenSichtbar(durchgang || m_PanelImmer);
    m_Fenster.SeiteSichtbar(IHauptfenster::TPlatz::Serie, durchgang);
    m_Panel->setVisible(durchgang || m_PanelImmer);
}

void TSerienEinbau::SerieAufnehmen()
{
    TDurchgang& durchgang = m_Fenster.AktuellerDurchgang();
    try {
        if (durchgang.Vollendet()) {
            if (!m_Fenster.Dienste().Nachfrage("Durchgang bereits vollendet !\nNeuen Durchgang starten ?"))
                return;
            if (!m_Fenster.Ablauf().DurchgangSichern())
                return;
            m_Fenster.Ablauf().DurchgangsScheibeVerlassen();
            durchgang.Zuruecksetzen();
        }
        // A card of another type is refused; the pass keeps its series.
        TScheibe& scheibe = *m_Fenster.AktuelleScheibe(); // after the restart, which may change it
        durchgang.TypFuerKarte(static_cast<std::uint8_t>(scheibe.Typ()));
        durchgang.Aufnehmen(scheibe);
        m_Fenster.AuswertungsTab().Seite->SetSerieAufnehmenAktiv(false);
    } catch (const EScheibeInSerie&) {
        // Already in the pass: nothing to add.
    } catch (const std::exception& e) {
        m_Fenster.FehlerZeigen(QString::fromStdString(e.what()));
    }
}

void TSerienEinbau::EinstellungenZeigen()
{
    // A new length frees the series with their cards: none of them may stay on show.
    m_Fenster.Ablauf().DurchgangsScheibeVerlassen();
    TDurchgang& durchgang = m_Fenster.AktuellerDurchgang();
    TSerieneinstellungForm dialog(durchgang, m_Fenster.Dienste(), &m_Fenster.Fenster());
    if (m_Fenster.Dienste().DialogAusfuehren(dialog)) {
        m_Fenster.SetDurchgangstyp(dialog.Durchgangstyp());
        m_Fenster.DatenquelleSeite().SchussProDurchgangZeigen(durchgang.SchussProDurchgang());
    }
}

} // namespace riq
