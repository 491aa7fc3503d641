// The panels around the evaluation page's target: the caption, the information labels, and the
// multi-target panel with its target buttons.

#include "TAuswertungsSeite.h"

#include "AuswertungsSeiteIntern.h"
#include "TZielKnoepfe.h"
#include "TZielStreifen.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace riq {

namespace {

QString OhneWagenruecklauf(QString text)
{
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
}

} // namespace

// ---- caption and labels ----

void TAuswertungsSeite::SetUeberschrift(const QString& text, bool panelSichtbar)
{
    m->ueberschrift->setText(OhneWagenruecklauf(text));
    m->ueberschriftPanel->setVisible(panelSichtbar);
}

QString TAuswertungsSeite::Ueberschrift() const
{
    return m->ueberschrift->text();
}

void TAuswertungsSeite::SetNeueScheibePanelSichtbar(bool sichtbar)
{
    m->neueScheibePanel->setVisible(sichtbar);
    // The new-target object has no caption of its own: the page shows one title, also while
    // an evaluation runs and the window repaints before the result stands.
    if (sichtbar)
        m->ueberschriftPanel->setVisible(false);
}

void TAuswertungsSeite::SetInfoLabels(const QString& typText, const QString& schussText, const QString& ringText)
{
    m->typLabel->setText(typText);
    m->schussLabel->setText(schussText);
    m->ringModusLabel->setText(ringText);
}

void TAuswertungsSeite::SetTeilerPanelSichtbar(bool sichtbar)
{
    m->teilerPanel->setVisible(sichtbar);
}

void TAuswertungsSeite::SetTrefferInfoSichtbar(bool sichtbar)
{
    m->trefferInfoPanel->setVisible(sichtbar);
}

// ---- multi-target panel ----

void TAuswertungsSeite::SetMehrfachPanel(bool sichtbar, int anzahl)
{
    m->knoepfe->SetAnzahl(anzahl);
    m->knoepfe->setVisible(sichtbar && anzahl > 1);
}

void TAuswertungsSeite::ZielKnoepfeAktualisieren(const TZielStreifen& streifen)
{
    m->knoepfe->Aktualisieren(streifen);
}

void TAuswertungsSeite::ZielKnoepfeZuruecksetzen()
{
    m->knoepfe->Zuruecksetzen();
}

int TAuswertungsSeite::GewaehltesZiel() const
{
    return m->knoepfe->Gewaehlt();
}

void TAuswertungsSeite::SetGewaehltesZiel(int tag)
{
    m->knoepfe->SetGewaehlt(tag);
}

void TAuswertungsSeite::SetSerieAufnehmenSichtbar(bool sichtbar)
{
    m->knoepfe->SerieAufnehmenKnopf()->setVisible(sichtbar);
}

void TAuswertungsSeite::SetSerieAufnehmenAktiv(bool aktiv)
{
    m->knoepfe->SerieAufnehmenKnopf()->setEnabled(aktiv);
}

} // namespace riq
