/*
 * Builds the target button panel: a tag-0 "Scheiben der Bildverarbeitung" button, a tag-0 "S"
 * button and a grid of buttons tagged 1 to MaxZiele, five per row, plus the read-only "aktuelle"
 * field and the series button. Every button is kept in m_knoepfe with its tag, fill colour and
 * frame flag stored as Qt properties. Faerben, Zuruecksetzen, Aktualisieren and SetGewaehlt can
 * therefore recolour one aspect without losing the others. A click records the button, selects its
 * tag and then emits zielGewaehlt. Aktualisieren colours each card's button from the sheet.
 */
#include "TZielKnoepfe.h"

#include "NumberText.h"
#include "SeitenFormat.h"
#include "TSchuss.h"
#include "TZielStreifen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace riq {

namespace {

constexpr const char* TagEigenschaft = "tag";
constexpr const char* FarbeEigenschaft = "farbe";
constexpr const char* RahmenEigenschaft = "rahmenSchwarz";
constexpr int Spalten = 5;

QString CssFarbe(TColor farbe)
{
    // $00BBGGRR to #RRGGBB
    const unsigned r = farbe & 0xFF, g = (farbe >> 8) & 0xFF, b = (farbe >> 16) & 0xFF;
    return QString::asprintf("#%02x%02x%02x", r, g, b);
}

// A button without the property reads as tag 0.
int Tag(const QPushButton& knopf)
{
    return knopf.property(TagEigenschaft).toInt();
}

} // namespace

TZielKnoepfe::TZielKnoepfe(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("MehrfachPanel");
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->setSpacing(4);

    auto neuerKnopf = [this](const QString& text, int tag, QWidget* eltern) {
        auto* knopf = new QPushButton(text, eltern);
        knopf->setProperty(TagEigenschaft, tag);
        knopf->setCheckable(true);
        knopf->setFocusPolicy(Qt::NoFocus);
        connect(knopf, &QPushButton::clicked, this, [this, knopf] {
            // Remembered first, so that SetGewaehlt marks the clicked one of the two tag-0 buttons
            // rather than the last one.
            m_geklickt = knopf;
            SetGewaehlt(Tag(*knopf));
            emit zielGewaehlt(Tag(*knopf));
        });
        m_knoepfe.push_back(knopf);
        return knopf;
    };

    QPushButton* alle = neuerKnopf("Scheiben der Bildverarbeitung", 0, this);
    alle->setObjectName("ZielAlle");
    aussen->addWidget(alle);

    auto* mitte = new QHBoxLayout;
    mitte->setSpacing(4);
    QPushButton* s = neuerKnopf("S", 0, this);
    s->setObjectName("ZielS");
    s->setToolTip("Überlagerung aller im \nMoment erfasster Scheiben");
    s->setFixedWidth(28);
    s->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    mitte->addWidget(s);

    m_knopfHoehe = std::max(24, fontMetrics().height() + 10);
    m_flaeche = new QWidget(this);
    auto* raster = new QGridLayout(m_flaeche);
    raster->setContentsMargins(0, 0, 0, 0);
    raster->setSpacing(2);
    for (int tag = 1; tag <= MaxZiele; ++tag) {
        QPushButton* knopf = neuerKnopf(QString::number(tag), tag, m_flaeche);
        knopf->setObjectName(QString("Ziel%1").arg(tag));
        knopf->setFixedHeight(m_knopfHoehe);
        knopf->setMinimumWidth(30);
        // Example: tag 7 goes to row 1, column 1.
        raster->addWidget(knopf, (tag - 1) / Spalten, (tag - 1) % Spalten);
    }
    raster->setAlignment(Qt::AlignTop);
    mitte->addWidget(m_flaeche, 1);
    aussen->addLayout(mitte);

    auto* unten = new QHBoxLayout;
    auto* aktuelleLabel = new QLabel("aktuelle", this);
    m_aktuelle = new QLineEdit(this);
    m_aktuelle->setObjectName("aktuelle");
    m_aktuelle->setReadOnly(true);
    m_aktuelle->setFixedWidth(40);
    m_aktuelle->setAlignment(Qt::AlignCenter);
    unten->addWidget(aktuelleLabel);
    unten->addWidget(m_aktuelle);
    unten->addStretch(1);
    m_serie = new QPushButton("in die Serie aufnehmen", this);
    m_serie->setObjectName("SerieAddBitBtn");
    connect(m_serie, &QPushButton::clicked, this, &TZielKnoepfe::serieAufnehmen);
    unten->addWidget(m_serie);
    aussen->addLayout(unten);

    // Colours every button lime first, then shows all rows, then selects tag 0. Selecting tag 0
    // frames the "S" button black.
    Zuruecksetzen();
    SetAnzahl(MaxZiele);
    SetGewaehlt(0);
}

void TZielKnoepfe::SetAnzahl(int anzahl)
{
    // A sheet evaluated with the cards found may hold a count no layout has (7 of 10): its
    // last row is cut short, and no button stands for a card the sheet does not hold.
    const int reihen = std::clamp((anzahl + Spalten - 1) / Spalten, 1, MaxZiele / Spalten);
    // Rows beyond the sheet's targets are cut off, as the operator has no use for them.
    m_flaeche->setFixedHeight(reihen * (m_knopfHoehe + 2));
    for (QPushButton* knopf : m_knoepfe)
        if (Tag(*knopf) > 0)
            knopf->setVisible(Tag(*knopf) <= anzahl);
}

void TZielKnoepfe::Faerben(QPushButton& knopf, TColor farbe, bool rahmenSchwarz)
{
    knopf.setProperty(FarbeEigenschaft, static_cast<uint>(farbe));
    knopf.setProperty(RahmenEigenschaft, rahmenSchwarz);
    const QString grund = CssFarbe(farbe);
    // Halves each channel. The mask clears each byte's low bit so that nothing shifts into the
    // next channel, e.g. 0x00FF80 becomes 0x007F40.
    const QString gedrueckt = CssFarbe(((farbe & 0xFEFEFE) >> 1));
    knopf.setStyleSheet(QString("QPushButton { background-color: %1; color: black; border: 2px solid %2;"
                                " border-radius: 3px; padding: 2px 6px; }"
                                " QPushButton:checked { background-color: %3; color: white; }")
                            .arg(grund, rahmenSchwarz ? "black" : CssFarbe(clSilber), gedrueckt));
}

TColor TZielKnoepfe::Farbe(const QPushButton& knopf)
{
    return knopf.property(FarbeEigenschaft).toUInt();
}

std::vector<QPushButton*> TZielKnoepfe::Knoepfe(int tag) const
{
    std::vector<QPushButton*> treffer;
    for (QPushButton* knopf : m_knoepfe)
        if (Tag(*knopf) == tag)
            treffer.push_back(knopf);
    return treffer;
}

QPushButton* TZielKnoepfe::LetzterKnopf(int tag) const
{
    const auto knoepfe = Knoepfe(tag);
    return knoepfe.empty() ? nullptr : knoepfe.back();
}

void TZielKnoepfe::Zuruecksetzen()
{
    for (QPushButton* knopf : m_knoepfe) {
        // Each button keeps its frame, so the selection mark survives the reset; tooltips of the
        // tag-0 buttons stay as they are.
        Faerben(*knopf, clLimette, knopf->property(RahmenEigenschaft).toBool());
        knopf->unsetCursor();
        if (Tag(*knopf) != 0)
            knopf->setToolTip(QString());
    }
}

void TZielKnoepfe::Aktualisieren(const TZielStreifen& streifen)
{
    const int modus = streifen.Einstellungen().RingAuswertung;
    const int soll = streifen.Einstellungen().SchussProScheibe;
    // Button k shows card k - 1 of the sheet; cards beyond MaxZiele have no button.
    const int anzahl = std::min(streifen.Count(), MaxZiele);
    for (int k = 1; k <= anzahl; ++k) {
        QPushButton* knopf = LetzterKnopf(k);
        const TScheibe* scheibe = streifen.Items(k - 1);
        if (!knopf || !scheibe)
            continue;
        const int schuesse = scheibe->Schuesse().Count();
        const bool falsch = schuesse != soll;
        // An unsure hit wants a look as a borderline hit does; a wrong count is the louder
        // alarm and keeps its red.
        const std::optional<double> guete = scheibe->KleinsteGuete();
        const bool unsicher = guete && *guete < NachmessGueteSchwelle;
        Faerben(*knopf, falsch ? clRot : unsicher ? clGelb : clLimette, knopf->property(RahmenEigenschaft).toBool());
        // Red and yellow buttons show the what's-this cursor, lime ones the arrow.
        knopf->setCursor(falsch || unsicher ? Qt::WhatsThisCursor : Qt::ArrowCursor);
        // Only the selected tag is checked. The frame set by SetGewaehlt is kept through its
        // property.
        knopf->setChecked(k == m_gewaehlt);
        QString hinweis = QString::fromStdString(
            "Punkte:" + FloatToStr(scheibe->Summe(modus)) + ", Schuss: " + std::to_string(schuesse));
        if (unsicher)
            hinweis += "\n" + UnsicherText(*guete);
        knopf->setToolTip(hinweis);
    }
}

void TZielKnoepfe::SetGewaehlt(int tag)
{
    m_gewaehlt = tag;
    m_aktuelle->setText(QString::number(tag));
    // Example: clicking "Scheiben der Bildverarbeitung" selects that button, whereas
    // SetGewaehlt(0) called from code picks "S", the last tag-0 button. m_geklickt is cleared so
    // that it applies to one call only.
    QPushButton* gewaehlt = (m_geklickt && Tag(*m_geklickt) == tag) ? m_geklickt : LetzterKnopf(tag);
    m_geklickt = nullptr;
    for (QPushButton* knopf : m_knoepfe) {
        // Colours stay; only the chosen button gets the black frame and the checked state. This
        // undoes the toggle a click left on other buttons.
        Faerben(*knopf, Farbe(*knopf), knopf == gewaehlt);
        knopf->setChecked(knopf == gewaehlt);
    }
}

} // namespace riq
