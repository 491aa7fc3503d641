#include "TAuswertungsTab.h"

#include "Knopf.h"
#include "QtText.h"
#include "ScheibenCodes.h"
#include "TAuswertungsAblauf.h"
#include "TAuswertungsSeite.h"
#include "TDurchschnittsScheibe.h"
#include "TNeueScheibe.h"
#include "TScheibenTypModul.h"
#include "TZielStreifen.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace riq {

namespace {

// The caption of a combined card by what it combines.
QString Durchschnittsueberschrift(const TDurchschnittsScheibe& gesamt)
{
    switch (gesamt.Art()) {
    case TDurchschnittsScheibe::EinzelScheibe:
        return "Durchschnittsscheibe (Scheibe)";
    case TDurchschnittsScheibe::Serie:
        return gesamt.Bemerkung().empty() ? "Durchschnittsscheibe (Serie)"
                                          : "Durchschnittsscheibe (Serie " + Q(gesamt.Bemerkung()) + ")";
    case TDurchschnittsScheibe::Durchgang:
        return "Durchschnittsscheibe (Durchgang)";
    case TDurchschnittsScheibe::Erfassung:
        return "Durchschnittsscheibe (Erfassung)";
    default:
        return "Durchschnittsscheibe";
    }
}

} // namespace

TAuswertungsTab::TAuswertungsTab(bool debugKnopf, QWidget* parent)
    : QWidget(parent)
{
    setObjectName("AuswertungTabSheet");
    auto* layout = new QHBoxLayout(this);
    Seite = new TAuswertungsSeite(this);
    Seite->setObjectName("AuswertungsSeite");
    layout->addWidget(Seite, 1);

    auto* rechts = new QVBoxLayout;
    ScheibeButton = Knopf("Scheibe", this, "ScheibeButton");
    ScheibeButton->setToolTip("neue Scheibe auswerten");
    InsArchivBitBtn = Knopf("&archivieren", this, "InsArchivBitBtn");
    InsArchivBitBtn->setEnabled(false);
    SchuetzeButton = Knopf("Schüt&ze", this, "SchuetzeButton");
    SchuetzeButton->setToolTip("Schützen suchen und auswählen");
    KorrekturButton = Knopf("Trefferkorrektur", this, "KorrekturButton");
    KorrekturButton->setToolTip(
        "Treffer verschieben, setzen, bestätigen oder löschen (auch mit der rechten Maustaste auf der Scheibe)");
    BitBtn8 = Knopf("Aus&druck", this, "BitBtn8");
    BitBtn8->setToolTip("die gezeigte Scheibe, die Scheiben des Scans oder den Durchgang drucken (mit Vorschau)");
    DebugButton = Knopf("Debug", this, "DebugButton");
    DebugButton->setVisible(debugKnopf);
    m_IntroButton = Knopf("Zum &Intro", this, "AuswertungIntroButton");
    connect(ScheibeButton, &QPushButton::clicked, this, &TAuswertungsTab::neueScheibeGewaehlt);
    connect(InsArchivBitBtn, &QPushButton::clicked, this, &TAuswertungsTab::archivierenGewaehlt);
    connect(m_IntroButton, &QPushButton::clicked, this, &TAuswertungsTab::introGewaehlt);
    connect(DebugButton, &QPushButton::clicked, this, &TAuswertungsTab::debugGewaehlt);
    connect(KorrekturButton, &QPushButton::clicked, this, &TAuswertungsTab::korrekturGewaehlt);
    connect(SchuetzeButton, &QPushButton::clicked, this, &TAuswertungsTab::schuetzeGewaehlt);
    connect(BitBtn8, &QPushButton::clicked, this, &TAuswertungsTab::druckenGewaehlt);
    for (QPushButton* k :
        { ScheibeButton, InsArchivBitBtn, SchuetzeButton, KorrekturButton, BitBtn8, DebugButton, m_IntroButton }) {
        k->setMinimumSize(150, 36);
        rechts->addWidget(k);
        if (k == InsArchivBitBtn)
            rechts->addSpacing(12);
    }
    rechts->addStretch();
    layout->addLayout(rechts);
}

TAuswertungsTab::~TAuswertungsTab() = default;

void TAuswertungsTab::BearbeitenZustandSetzen(bool bearbeiten)
{
    ScheibeButton->setEnabled(!bearbeiten);
    KorrekturButton->setEnabled(!bearbeiten);
    SchuetzeButton->setEnabled(!bearbeiten);
    BitBtn8->setEnabled(!bearbeiten);
    if (bearbeiten)
        InsArchivBitBtn->setEnabled(false);
    m_IntroButton->setEnabled(!bearbeiten);
    Seite->SetSerieAufnehmenAktiv(!bearbeiten);
}

void TAuswertungsTab::ScheibeGeaendert(TScheibe& scheibe, TAuswertungsAblauf& ablauf, bool bearbeiten)
{
    const TZielStreifen& streifen = ablauf.Streifen();
    const bool neu = &scheibe == &ablauf.NeueScheibe();
    QString ueberschrift;
    Seite->Aktualisieren();
    // A combined card has no shots per card of its own: it shows the sheet's.
    const int schuss
        = scheibe.SchussProScheibe() > 0 ? scheibe.SchussProScheibe() : streifen.Einstellungen().SchussProScheibe;
    Seite->SetInfoLabels(Q(ScheibentypText(scheibe.Typ())), QString::number(schuss) + " Schuss",
        Q(RingAuswertungText(streifen.Einstellungen().RingAuswertung)));
    // The empty new-target object is no result: there is nothing to archive while it shows.
    InsArchivBitBtn->setEnabled(scheibe.OID() <= 0 && !neu && !bearbeiten);

    if (auto* gesamt = dynamic_cast<TDurchschnittsScheibe*>(&scheibe)) {
        ueberschrift = Durchschnittsueberschrift(*gesamt);
        const TScheibe* erste = streifen.Items(0);
        InsArchivBitBtn->setEnabled(ablauf.IstStreifenGesamt(&scheibe) && erste && erste->OID() <= 0 && !bearbeiten);
        Seite->SetSerieAufnehmenAktiv(false);
    }
    if (ueberschrift.isEmpty())
        ueberschrift = Q(scheibe.Bemerkung());
    const int position = streifen.IndexOf(scheibe);
    if (position >= 0)
        ueberschrift = "Erfassungsscheibe Nummer: " + QString::number(position + 1);
    if (scheibe.AusArchiv() && scheibe.Datum()) {
        const auto sekunden
            = std::chrono::duration_cast<std::chrono::seconds>(scheibe.Datum()->time_since_epoch()).count();
        ueberschrift = "Archivscheibe vom " + QDateTime::fromSecsSinceEpoch(sekunden).date().toString("dd.MM.yyyy");
    }
    Seite->SetUeberschrift(ueberschrift, !ueberschrift.isEmpty() && !neu);
    Seite->SetNeueScheibePanelSichtbar(neu);
}

void TAuswertungsTab::StreifenZeigen(const TZielStreifen& streifen, const TScheibe& neueScheibe)
{
    // The sheet's own places: a sheet evaluated with fewer cards than its layout has only
    // those, and no button may stand for a card it does not hold.
    const int anzahl = streifen.Count() > 0 ? streifen.Count()
        : streifen.Modul()                  ? std::max(streifen.Modul()->ScheibenProScan(), 1)
                                            : 1;
    Seite->SetMehrfachPanel(anzahl > 1, anzahl);
    Seite->MassstabEinpassen(&neueScheibe);
    const auto& e = streifen.Einstellungen();
    Seite->SetInfoLabels(Q(ScheibentypText(neueScheibe.Typ())),
        QString::number(neueScheibe.SchussProScheibe()) + " Schuss", Q(RingAuswertungText(e.RingAuswertung)));
    Seite->SetRingauswertung(e.RingAuswertung);
    Seite->ZielKnoepfeAktualisieren(streifen);
}

} // namespace riq
