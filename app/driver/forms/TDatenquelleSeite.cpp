#include "TDatenquelleSeite.h"

#include "IObserver.h"
#include "Knopf.h"
#include "TAuswertungsAblauf.h"
#include "TModulListe.h"
#include "TNeueScheibe.h"
#include "TQtFensterDienste.h"
#include "TScheibenSetupFrame.h"
#include "TZielStreifen.h"
#include "TrefferNachmessen.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace riq {

// The page's ear at its settings frame: the frame holds it weakly, so it drops out with the page.
class TDatenquelleSeite::TRahmenBeobachter : public IObserver {
public:
    explicit TRahmenBeobachter(TDatenquelleSeite& seite)
        : m_Seite(seite)
    {
    }
    bool IsActive() override { return true; }
    void SubjectChanged(ISubject&) override { emit m_Seite.zustandGeaendert(); }

private:
    TDatenquelleSeite& m_Seite;
};

TDatenquelleSeite::TDatenquelleSeite(TModulListe& module, TQtFensterDienste& dienste, QWidget* parent)
    : QWidget(parent)
    , m_Module(module)
    , m_Dienste(dienste)
{
    setObjectName("DatenquelleTabSheet");
    auto* layout = new QHBoxLayout(this);

    auto* links = new QVBoxLayout;
    QuellenGroupBox = new QGroupBox("Scheibenauswertung", this);
    QuellenGroupBox->setObjectName("QuellenGroupBox");
    m_QuellenLayout = new QVBoxLayout(QuellenGroupBox);
    m_QuellenGruppe = new QButtonGroup(this);
    // Every change of the choice, also one made in code, reaches the workflow.
    connect(m_QuellenGruppe, &QButtonGroup::idToggled, this, [this](int, bool) { AnsteuerungAbgleichen(); });
    connect(m_QuellenGruppe, &QButtonGroup::idClicked, this, [this](int) {
        try {
            QuelleWaehlen();
        } catch (const std::exception& e) {
            FehlerZeigen(e);
        }
    });
    // The design-time items; start-up removes the first one.
    m_QuellenItems = { "Bilddatei", "Bilddatei", "Scanner" };
    QuellenNeuAufbauen(0);
    AutomatischCheckBox = new QCheckBox("automatisch", this);
    AutomatischCheckBox->setObjectName("AutomatischCheckBox");
    AutomatischCheckBox->setToolTip("jede ausgewertete Scheibe sofort archivieren");
    links->addWidget(QuellenGroupBox);
    links->addWidget(AutomatischCheckBox);
    links->addStretch();
    m_Links = links;

    auto* mitte = new QVBoxLayout;
    auto* einstellungen = new QGroupBox("Scheibeneinstellung", this);
    auto* einstellungenLayout = new QVBoxLayout(einstellungen);
    ScheibenSetupFrame = new TScheibenSetupFrame(einstellungen);
    m_RahmenBeobachter = std::make_shared<TRahmenBeobachter>(*this);
    ScheibenSetupFrame->Beobachter().Attach(m_RahmenBeobachter);
    einstellungenLayout->addWidget(ScheibenSetupFrame);
    auto* knoepfe = new QHBoxLayout;
    ScheibenEinstellungButton = Knopf("&Einstellung ändern", einstellungen, "ScheibenEinstellungButton");
    AbbruchButton = Knopf("A&bbruch", einstellungen, "AbbruchButton");
    AbbruchButton->setVisible(false);
    Button8 = Knopf("?", einstellungen, "Button8");
    Button8->setToolTip("Setup des aktuellen Auswerteprogramms");
    Button8->setMaximumWidth(40);
    knoepfe->addWidget(ScheibenEinstellungButton);
    knoepfe->addWidget(AbbruchButton);
    knoepfe->addStretch();
    knoepfe->addWidget(Button8);
    einstellungenLayout->addLayout(knoepfe);
    connect(ScheibenEinstellungButton, &QPushButton::clicked, this, &TDatenquelleSeite::ScheibenEinstellungButtonClick);
    connect(AbbruchButton, &QPushButton::clicked, this, &TDatenquelleSeite::AbbruchButtonClick);
    connect(Button8, &QPushButton::clicked, this, &TDatenquelleSeite::Button8Click);
    mitte->addWidget(einstellungen);
    mitte->addStretch();

    auto* rechts = new QVBoxLayout;
    auto* modus = new QGroupBox("Programmodus", this);
    auto* modusLayout = new QVBoxLayout(modus);
    ModusLabel = new QLabel("Einzelscheiben", modus);
    ModusLabel->setObjectName("ModusLabel");
    FreiButton = Knopf("freies Schießen", modus, "FreiButton");
    DurchgangButton = Knopf("Durchgang", modus, "DurchgangButton");
    WettkampfButton = Knopf("Wettkampf", modus, "WettkampfButton");
    Schuss30Button = Knopf("30 Schuss", modus, "Schuss30Button");
    Schuss40Button = Knopf("40 Schuss", modus, "Schuss40Button");
    modusLayout->addWidget(ModusLabel);
    // The active mode and pass length stay pressed; 30/40 wait for a mode that has passes.
    for (QPushButton* k : { FreiButton, DurchgangButton, WettkampfButton, Schuss30Button, Schuss40Button }) {
        k->setCheckable(true);
        modusLayout->addWidget(k);
    }
    Schuss30Button->setEnabled(false);
    Schuss40Button->setEnabled(false);
    // A click toggles the button by itself; what is pressed afterwards is what the window
    // made of the choice, which may be a refusal.
    const auto modusKnopf = [this](QPushButton* knopf, int modus) {
        connect(knopf, &QPushButton::clicked, this, [this, modus] {
            emit programmodusGewaehlt(modus);
            ProgrammodusZeigen(m_Programmodus);
        });
    };
    modusKnopf(FreiButton, TAuswertungsAblauf::FreiesSchiessen);
    modusKnopf(DurchgangButton, TAuswertungsAblauf::Durchgang);
    modusKnopf(WettkampfButton, TAuswertungsAblauf::Wettkampf);
    for (const auto& [knopf, schuss] : { std::pair(Schuss30Button, 30), std::pair(Schuss40Button, 40) })
        connect(knopf, &QPushButton::clicked, this, [this, schuss] {
            emit schussProDurchgangGewaehlt(schuss);
            SchussProDurchgangZeigen(m_SchussProDurchgang);
        });
    ProgrammodusZeigen(TAuswertungsAblauf::FreiesSchiessen);
    SchussProDurchgangZeigen(40);
    m_IntroButton = Knopf("Zum &Intro", this, "DatenquelleIntroButton");
    connect(m_IntroButton, &QPushButton::clicked, this, &TDatenquelleSeite::introGewaehlt);
    rechts->addWidget(modus);
    rechts->addStretch();
    rechts->addWidget(m_IntroButton);

    layout->addLayout(links, 1);
    layout->addLayout(mitte, 2);
    layout->addLayout(rechts, 1);
    connect(AutomatischCheckBox, &QCheckBox::toggled, this, [this](bool an) {
        if (m_Ablauf)
            m_Ablauf->SetAutoArchiv(an);
        emit zustandGeaendert();
    });

    // The developer's debug image path below the sources, shown by DebugQuelleZeigen.
    Edit1 = new QLineEdit("e:\\neuscheiben\\image005.jpg", QuellenGroupBox);
    Edit1->setObjectName("Edit1");
    Edit1->setMaximumWidth(320);
    m_QuellenLayout->addWidget(Edit1);
    Edit1->setVisible(false);
    Edit1->installEventFilter(this);
}

TDatenquelleSeite::~TDatenquelleSeite() = default;

void TDatenquelleSeite::SetAblauf(TAuswertungsAblauf* ablauf)
{
    m_Ablauf = ablauf;
    AnsteuerungAbgleichen();
}

void TDatenquelleSeite::FehlerZeigen(const std::exception& e)
{
    if (m_Ablauf)
        m_Ablauf->FehlerMelden(e.what());
}

bool TDatenquelleSeite::eventFilter(QObject* objekt, QEvent* event)
{
    if (objekt == Edit1 && event->type() == QEvent::MouseButtonDblClick) {
        const QString datei = m_Dienste.DateiOeffnen("Debug-Bild", Edit1->text(), "Bilddateien (*.bmp *.jpg)");
        if (!datei.isEmpty())
            Edit1->setText(datei);
        return true;
    }
    return QWidget::eventFilter(objekt, event);
}

// ---- input source ----

int TDatenquelleSeite::QuellenIndex() const
{
    return m_QuellenGruppe->checkedId();
}

void TDatenquelleSeite::SetQuellenIndex(int index)
{
    if (QAbstractButton* knopf = m_QuellenGruppe->button(index)) {
        knopf->setChecked(true);
    } else if (QAbstractButton* gewaehlt = m_QuellenGruppe->checkedButton()) {
        m_QuellenGruppe->setExclusive(false);
        gewaehlt->setChecked(false);
        m_QuellenGruppe->setExclusive(true);
    }
}

int TDatenquelleSeite::AnsteuerungVonIndex(int index)
{
    switch (index) {
    case 0:
        return TAuswertungsAblauf::Bilddatei;
    case 1:
        return TAuswertungsAblauf::Scanner;
    default:
        return TAuswertungsAblauf::RMIII;
    }
}

void TDatenquelleSeite::QuellenNeuAufbauen(int index)
{
    for (QAbstractButton* knopf : m_QuellenGruppe->buttons()) {
        m_QuellenGruppe->removeButton(knopf);
        delete knopf;
    }
    for (int i = 0; i < m_QuellenItems.size(); ++i) {
        auto* knopf = new QRadioButton(m_QuellenItems[i], QuellenGroupBox);
        knopf->setObjectName(QString("Quelle%1").arg(i));
        m_QuellenGruppe->addButton(knopf, i);
        m_QuellenLayout->insertWidget(i, knopf);
    }
    SetQuellenIndex(index);
    AnsteuerungAbgleichen();
}

void TDatenquelleSeite::AnsteuerungAbgleichen()
{
    if (m_Ablauf)
        m_Ablauf->SetAnsteuerung(AnsteuerungVonIndex(QuellenIndex()));
    emit ansteuerungGeaendert();
}

void TDatenquelleSeite::QuelleWaehlen()
{
    AnsteuerungAbgleichen();
    if (m_Ablauf)
        m_Ablauf->QuelleWaehlen();
}

void TDatenquelleSeite::DebugQuelleZeigen(bool an)
{
    if (an && !m_QuellenItems.contains("Bilddatei")) {
        m_QuellenItems.prepend("Bilddatei");
        QuellenNeuAufbauen(QuellenIndex() + 1);
    } else if (!an && !m_QuellenItems.isEmpty() && m_QuellenItems.front() == "Bilddatei") {
        const int index = QuellenIndex();
        m_QuellenItems.removeFirst();
        QuellenNeuAufbauen(index > 0 ? index - 1 : 0);
    }
    Edit1->setVisible(an);
}

void TDatenquelleSeite::ModuleAnbieten()
{
    ScheibenSetupFrame->SetLayoutVorschlag([this] {
        const TModule* lg = m_Module.NachName("Luftgewehr");
        return lg ? TZielStreifen::LayoutIndexVon(*lg) : 0;
    });
    ScheibenSetupFrame->SetTypen(m_Module.Namen());
    if (m_Module.Count() > 1 && m_Module.NachName("RM - III"))
        m_QuellenItems.append("RM - III");
}

// ---- sheet settings ----

bool TDatenquelleSeite::Bearbeiten() const
{
    return ScheibenSetupFrame->Bearbeiten();
}

void TDatenquelleSeite::ScheibenEinstellungButtonClick()
{
    if (m_EinstellungenErlaubt && !m_EinstellungenErlaubt())
        return;
    try {
        if (!ScheibenSetupFrame->Bearbeiten()) {
            ScheibenSetupFrame->Merken();
            ScheibenSetupFrame->SetBearbeiten(true);
            return;
        }
        if (!m_Ablauf)
            return;
        // Without a layout the air-rifle sheet would keep whatever card count it had, and every
        // card of the next strip would turn red: the operator chooses first.
        if (ScheibenSetupFrame->LayoutFehlt()) {
            m_Dienste.Hinweis("Bitte unter \"Scheiben pro scan\" wählen, wie viele Scheiben ein Scan enthält.");
            ScheibenSetupFrame->LGScheibenComboBox->setFocus();
            return;
        }
        TZielStreifen& streifen = m_Ablauf->Streifen();
        TNeueScheibe& neue = m_Ablauf->NeueScheibe();
        streifen.EinstellungenUebernehmen(ScheibenSetupFrame->Eingaben(), m_Module);
        ScheibenSetupFrame->SetBearbeiten(false);
        QuelleWaehlen();
        if (TScheibe* erste = streifen.Items(0))
            neue.UebernehmeVon(*erste, false);
        else
            neue.Schuesse().Clear();
        m_Ablauf->ZeigeScheibe(&neue);
        neue.Zuruecksetzen();
        streifen.EinstellungenSpeichern();
        TrefferNachmessenSpeichern(ScheibenSetupFrame->NachmessenCheckBox->isChecked());
        streifen.SetNachmessModus(NachmessModus(true));
        m_Module.AlleSpeichern();
    } catch (const std::exception& e) {
        FehlerZeigen(e);
    }
}

void TDatenquelleSeite::AbbruchButtonClick()
{
    if (m_Ablauf)
        m_Ablauf->Streifen().Beobachter().Notify();
    ScheibenSetupFrame->Wiederherstellen();
    ScheibenSetupFrame->SetBearbeiten(false);
}

void TDatenquelleSeite::Button8Click()
{
    try {
        QuelleWaehlen();
        if (!m_Ablauf)
            return;
        m_Ablauf->Streifen().ModulEinrichten();
        if (m_NachModulEinrichten)
            m_NachModulEinrichten();
    } catch (const std::exception& e) {
        FehlerZeigen(e);
    }
}

void TDatenquelleSeite::StreifenZeigen(TZielStreifen& streifen)
{
    ScheibenSetupFrame->SetMehrereScheiben(streifen.Modul() && streifen.Modul()->ScheibenProScan() > 1);
    const auto& e = streifen.Einstellungen();
    ScheibenSetupFrame->ZeigeEinstellungen(e.Typ, e.RingAuswertung, e.SchussProScheibe);
    if (const auto art = streifen.Auswertung().Ansteuerung()) {
        const int index = *art == TAuswertungsAblauf::RMIII ? 2 : *art == TAuswertungsAblauf::Scanner ? 1 : 0;
        if (index < m_QuellenItems.size())
            SetQuellenIndex(index);
    }
    ScheibenSetupFrame->SetLayoutIndex(streifen.ScheibenProScanIndex());
}

void TDatenquelleSeite::ScannerGeaendert(bool symmetrisch)
{
    if (ScheibenSetupFrame->LayoutsFuellen(symmetrisch)) {
        m_Dienste.Hinweis("Achtung\ndurch die Umsetzung des Scannerns wird\neine neue Scheibeneinstellung nötig !");
        emit nachVorne();
    }
}

void TDatenquelleSeite::SetSchuetzenAnzeige(QWidget* anzeige)
{
    // Below the input source and "automatisch", above the stretch.
    m_Links->insertWidget(2, anzeige);
}

// ---- program mode and editing state ----

void TDatenquelleSeite::ProgrammodusZeigen(int modus)
{
    m_Programmodus = modus;
    if (modus == TAuswertungsAblauf::Durchgang)
        ModusLabel->setText("Serienerfassung");
    else if (modus == TAuswertungsAblauf::Wettkampf)
        ModusLabel->setText("Wettkampf");
    else
        ModusLabel->setText("Einzelscheiben");
    DurchgangButton->setChecked(modus == TAuswertungsAblauf::Durchgang);
    WettkampfButton->setChecked(modus == TAuswertungsAblauf::Wettkampf);
    FreiButton->setChecked(!DurchgangButton->isChecked() && !WettkampfButton->isChecked());
}

void TDatenquelleSeite::SchussProDurchgangZeigen(int schuss)
{
    m_SchussProDurchgang = schuss == 30 ? 30 : 40;
    Schuss30Button->setChecked(m_SchussProDurchgang == 30);
    Schuss40Button->setChecked(m_SchussProDurchgang == 40);
}

void TDatenquelleSeite::BearbeitenZustandSetzen(int programmodus)
{
    const bool bearbeiten = Bearbeiten();
    ScheibenEinstellungButton->setText(bearbeiten ? "Speichern" : "&Einstellung ändern");
    AbbruchButton->setVisible(bearbeiten);
    QuellenGroupBox->setEnabled(!bearbeiten);
    m_IntroButton->setEnabled(!bearbeiten);
    const bool durchgaenge
        = programmodus == TAuswertungsAblauf::Durchgang || programmodus == TAuswertungsAblauf::Wettkampf;
    Schuss30Button->setEnabled(durchgaenge);
    Schuss40Button->setEnabled(durchgaenge);
}

} // namespace riq
