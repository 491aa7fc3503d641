// The evaluation page's selection: a shot chosen by hovering, from the table or by the window,
// its labels and hint window, the program modes on the target, and the page's read-outs.

#include "TAuswertungsSeite.h"

#include "AuswertungsSeiteIntern.h"
#include "Farben.h"
#include "ScheibenZeichnung.h"
#include "SeitenFormat.h"
#include "THinweisFenster.h"
#include "TPrgMode.h"
#include "TScheibe.h"
#include "TScheibenBild.h"
#include "TSchuss.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace riq {

using namespace auswertungsseite;

namespace {

// The image hint of a selected shot: the borderline note, empty for any other hit. What the
// re-measurement found goes into the hint window beside the hit: two pop-ups saying it would
// cover each other.
QString BildHinweisVon(const TSchuss& schuss)
{
    return schuss.Grenzwertig() ? QString("grenzwertiger Schuss !") : QString();
}

// The colour a shot is drawn in when it is not selected, as the full drawing does, with unsure
// hits in the borderline colour.
TColor NormaleFarbe(const TSchuss& schuss)
{
    return schuss.Grenzwertig() || Unsicher(schuss) ? clGelb : clRot;
}

} // namespace

// ---- selection ----

void TAuswertungsSeite::TeilerPanelLeeren()
{
    m->ringLabel->setText("Ring:");
    m->teilerLabel->setText("Teiler: ???");
    m->bild->setToolTip(QString());
}

void TAuswertungsSeite::SchussWaehlen(TSchuss* schuss)
{
    TScheibe* scheibe = m->scheibe;
    if (schuss && (!scheibe || !GehoertZu(*scheibe, schuss)))
        schuss = nullptr; // a shot of another target cannot be shown here
    const bool geaendert = m->auswahl != schuss;
    TSchuss* alt = m->GueltigeAuswahl();
    const bool gezeichnet = scheibe && scheibe->Bild() == &m->bild->Bild();
    if (alt && gezeichnet)
        ZeichneTreffer(*scheibe, *alt, NormaleFarbe(*alt));
    m->auswahl = schuss;

    if (schuss) {
        if (gezeichnet)
            ZeichneTreffer(*scheibe, *schuss, clLimette);
        m->ringLabel->setText("Ring: " + QString::fromStdString(schuss->RingText(m->ringauswertung)));
        m->teilerLabel->setText("Teiler: " + ZahlText("%3.1f", scheibe->Teiler(*schuss)));
        m->bild->setToolTip(BildHinweisVon(*schuss));
    } else {
        TeilerPanelLeeren();
    }

    if (geaendert) {
        if (schuss) {
            const TPoint pos = schuss->BildPos();
            if (gezeichnet) {
                QPainter maler(&m->bild->Bild());
                maler.setPen(QPen(Qt::black, 1));
                maler.drawLine(pos.x, pos.y, pos.x + 30, pos.y - 30);
            }
            QString text = (schuss->ManuellGesetzt() || schuss->Korrigiert()) ? "manuell positioniert\nRing:"
                                                                              : "autom. positioniert\nRing:";
            text += ZahlText("%3.1f", std::trunc(schuss->Ring() * 10) / 10);
            if (!schuss->Kommentar().empty())
                text += "\n" + QString::fromStdString(schuss->Kommentar());
            if (const auto& nachmessung = schuss->Nachmessung()) {
                text += "\n" + NachmessText(*nachmessung);
                if (Unsicher(*schuss))
                    text += "\nunsicherer Treffer – bitte prüfen !";
            }
            const QPoint p = m->bild->mapToGlobal(QPoint(pos.x, pos.y));
            const int umbrueche = static_cast<int>(text.count('\n'));
            m->hinweis->Zeigen(
                text, QRect(QPoint(p.x() + 30, p.y() - 30), QPoint(p.x() + 190, p.y() + 2 + 23 * (umbrueche - 1))));
            m->hinweisTimer->start();
        } else {
            m->hinweisTimer->stop();
            m->hinweis->hide();
            Neuzeichnen(); // takes the pointer line away
        }
        emit schussGewaehlt(schuss);
    }
    m->bild->update();
}

TSchuss* TAuswertungsSeite::AusgewaehlterSchuss() const
{
    return m->GueltigeAuswahl();
}

void TAuswertungsSeite::HinweisAbgelaufen()
{
    m->hinweis->hide();
    Neuzeichnen();
}

void TAuswertungsSeite::HinweisVerbergen()
{
    m->hinweisTimer->stop();
    if (m->hinweis->isVisible())
        HinweisAbgelaufen();
}

TSchuss* TAuswertungsSeite::SchussBei(QPoint pixel) const
{
    TScheibe* scheibe = m->scheibe;
    if (!scheibe || scheibe->Bild() != &m->bild->Bild())
        return nullptr;
    const TVektor v = scheibe->BildpunktZuVektor(TPoint { pixel.x(), pixel.y() });
    return scheibe->NaechsterSchuss(v, 2 * scheibe->SchussRad() + 4);
}

void TAuswertungsSeite::SetKorrekturUngespeichert(bool ungespeichert)
{
    m->korrekturUngespeichert = ungespeichert && m->scheibe;
}

bool TAuswertungsSeite::KorrekturUngespeichert() const
{
    return m->korrekturUngespeichert;
}

void TStdMode::MausBewegt(QPoint pixel)
{
    m_Seite.MausUeberScheibe(pixel);
}

void TAuswertungsSeite::SetModus(TPrgMode* modus)
{
    if (!modus)
        modus = m->stdModus.get();
    if (modus != m->modus)
        m->modus->Verlassen();
    m->modus = modus;
    m->bild->setCursor(modus->Cursor());
}

TPrgMode& TAuswertungsSeite::Modus() const
{
    return *m->modus;
}

TStdMode& TAuswertungsSeite::StdModus() const
{
    return *m->stdModus;
}

void TAuswertungsSeite::SetSerienPanel(QWidget* panel)
{
    if (!panel)
        return;
    // Above the memo, which keeps the stretch.
    m->rechts->insertWidget(m->rechts->indexOf(m->trefferInfoPanel), panel);
}

void TAuswertungsSeite::MausUeberScheibe(QPoint pixel)
{
    TScheibe* scheibe = m->scheibe;
    if (!scheibe || scheibe->Bild() != &m->bild->Bild())
        return;
    if (TSchuss* naechster = SchussBei(pixel)) {
        SchussWaehlen(naechster);
        return;
    }
    const TVektor v = scheibe->BildpunktZuVektor(TPoint { pixel.x(), pixel.y() });
    m->ringLabel->setText("Ring: " + ZahlText("%3.1f", scheibe->RingwertAusVektor(v, false)));
    m->teilerLabel->setText("Teiler: " + ZahlText("%3.1f", TScheibe::TeilerAusVektor(v)));
}

void TAuswertungsSeite::SetLageTexte(const QString& ring, const QString& teiler)
{
    m->ringLabel->setText(ring);
    m->teilerLabel->setText(teiler);
}

void TAuswertungsSeite::TabellenZeileGewaehlt(int zeile)
{
    TScheibe* scheibe = m->scheibe;
    if (!scheibe)
        return;
    const int ring = zeile - 1;
    TSchussListe& liste = scheibe->Schuesse();
    for (int i = 0; i < liste.Count(); ++i) {
        TSchuss& schuss = liste.Items(i);
        schuss.SetHervorgehoben(static_cast<int>(GanzerRing(schuss.Ring())) == ring);
    }
    Neuzeichnen();
}

QString TAuswertungsSeite::RingText() const
{
    return m->ringLabel->text();
}

QString TAuswertungsSeite::TeilerText() const
{
    return m->teilerLabel->text();
}

QString TAuswertungsSeite::MemoText() const
{
    return m->memo->toPlainText();
}

QString TAuswertungsSeite::BildHinweis() const
{
    return m->bild->toolTip();
}

bool TAuswertungsSeite::VerschiebenAktiv() const
{
    return m->GueltigeAuswahl() != nullptr;
}

bool TAuswertungsSeite::LoeschenAktiv() const
{
    return m->GueltigeAuswahl() != nullptr;
}

bool TAuswertungsSeite::BestaetigenAktiv() const
{
    const TSchuss* auswahl = m->GueltigeAuswahl();
    return auswahl && (auswahl->Unbestaetigt() || auswahl->Grenzwertig() || auswahl->Unsicher());
}

TScheibenBild* TAuswertungsSeite::ScheibenBild() const
{
    return m->bild;
}

TTrefferTabelle* TAuswertungsSeite::TrefferTabelle() const
{
    return m->tabelle;
}

TZielKnoepfe* TAuswertungsSeite::ZielKnoepfe() const
{
    return m->knoepfe;
}

THinweisFenster* TAuswertungsSeite::HinweisFenster() const
{
    return m->hinweis;
}

QTimer* TAuswertungsSeite::HinweisTimer() const
{
    return m->hinweisTimer;
}

} // namespace riq
