// The pages, menus and widgets of the main window.

#include "TMainForm.h"

#include "AppLog.h"
#include "BuildInfo.h"
#include "IniFile.h"
#include "Logger.h"
#include "ProgramFolder.h"
#include "ScheibenCodes.h"
#include "ScheibenZeichnung.h"
#include "TArchivEintragForm.h"
#include "TAuswertungsSeite.h"
#include "TBildanzeigeForm.h"
#include "TDataModule1.h"
#include "TNeueScheibe.h"
#include "TObserverForm.h"
#include "TPrgEnv.h"
#include "TQtFensterDienste.h"
#include "TRIQScanner.h"
#include "TScheibenSetupFrame.h"
#include "TVersionDialogForm.h"
#include "TZielStreifen.h"
#include "VersionInfo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <random>

namespace riq {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QPushButton* Knopf(const QString& text, QWidget* eltern, const char* name)
{
    auto* knopf = new QPushButton(text, eltern);
    knopf->setObjectName(name);
    return knopf;
}

} // namespace

// ---- building the window ----

void TMainForm::SeitenAufbauen()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    setCentralWidget(PageControl1);

    IntroSeiteAufbauen();
    DatenquelleSeiteAufbauen();
    AuswertungSeiteAufbauen();

    // Pages of work still to come: present, but not yet usable.
    SerieTabSheet = new QWidget(this);
    WettkampfTabSheet = new QWidget(this);
    ArchivTabSheet = new QWidget(this);
    PageControl1->addTab(SerieTabSheet, "Serienerfassung");
    PageControl1->addTab(WettkampfTabSheet, "Wett&kampf");
    PageControl1->addTab(ArchivTabSheet, "Archi&v");
    for (QWidget* seite : { SerieTabSheet, WettkampfTabSheet, ArchivTabSheet })
        PageControl1->setTabEnabled(PageControl1->indexOf(seite), false);

    BatchSeiteAufbauen();

    StatusTreffer = new QLabel(this);
    StatusTreffer->setObjectName("StatusTreffer");
    StatusTreffer->setMinimumWidth(420);
    StatusLage = new QLabel(this);
    StatusLage->setObjectName("StatusLage");
    statusBar()->addWidget(StatusTreffer);
    statusBar()->addWidget(StatusLage, 1);
    connect(Seite, &TAuswertungsSeite::statusGeaendert, this, [this](const QString& text, const QString& lage) {
        StatusTreffer->setText(text);
        StatusLage->setText(lage); // the page sends it with its "Trefferlage:" prefix
    });
    connect(Seite, &TAuswertungsSeite::zielGewaehlt, this, [this](int tag) {
        try {
            Zielwahl(tag);
        } catch (const std::exception& e) {
            FehlerZeigen(Q(e.what()));
        }
    });
}

void TMainForm::IntroSeiteAufbauen()
{
    IntroTabSheet = new QWidget(this);
    IntroTabSheet->setObjectName("IntroTabSheet");
    auto* layout = new QHBoxLayout(IntroTabSheet);

    auto* links = new QVBoxLayout;
    IntroImage = new QLabel(IntroTabSheet);
    IntroImage->setObjectName("IntroImage");
    IntroImage->setAlignment(Qt::AlignCenter);
    IntroImage->setMinimumSize(420, 420);
    auto* titel = new QLabel("Automatische ScheibenAuswertung RIQ", IntroTabSheet);
    QFont f = titel->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    titel->setFont(f);
    titel->setAlignment(Qt::AlignCenter);
    VersionLabel = new QLabel(IntroTabSheet);
    VersionLabel->setObjectName("VersionLabel");
    VersionLabel->setAlignment(Qt::AlignCenter);
    CopyrightLabel = new QLabel(IntroTabSheet);
    CopyrightLabel->setObjectName("CopyrightLabel");
    CopyrightLabel->setAlignment(Qt::AlignCenter);
    links->addStretch();
    links->addWidget(titel);
    links->addWidget(IntroImage, 1);
    links->addWidget(VersionLabel);
    links->addWidget(CopyrightLabel);
    links->addStretch();

    auto* rechts = new QVBoxLayout;
    auto* zuDaten = Knopf("Datenquelle", IntroTabSheet, "IntroDatenquelleButton");
    auto* zuAuswertung = Knopf("Aus&wertung", IntroTabSheet, "IntroAuswertungButton");
    auto* zuSerie = Knopf("Serienerfassung", IntroTabSheet, "IntroSerieButton");
    auto* zuWettkampf = Knopf("Wett&kampf", IntroTabSheet, "IntroWettkampfButton");
    auto* zuArchiv = Knopf("Archi&v", IntroTabSheet, "IntroArchivButton");
    for (QPushButton* k : { zuSerie, zuWettkampf, zuArchiv })
        k->setEnabled(false);
    connect(zuDaten, &QPushButton::clicked, this, [this] { PageControl1->setCurrentWidget(DatenquelleTabSheet); });
    connect(zuAuswertung, &QPushButton::clicked, this, [this] { PageControl1->setCurrentWidget(AuswertungTabSheet); });
    rechts->addStretch();
    for (QPushButton* k : { zuDaten, zuAuswertung, zuSerie, zuWettkampf, zuArchiv }) {
        k->setMinimumSize(180, 40);
        rechts->addWidget(k);
    }
    rechts->addStretch();
    layout->addLayout(links, 1);
    layout->addLayout(rechts);
    PageControl1->addTab(IntroTabSheet, "Intro");
}

void TMainForm::DatenquelleSeiteAufbauen()
{
    DatenquelleTabSheet = new QWidget(this);
    DatenquelleTabSheet->setObjectName("DatenquelleTabSheet");
    auto* layout = new QHBoxLayout(DatenquelleTabSheet);

    auto* links = new QVBoxLayout;
    QuellenGroupBox = new QGroupBox("Scheibenauswertung", DatenquelleTabSheet);
    QuellenGroupBox->setObjectName("QuellenGroupBox");
    m_QuellenLayout = new QVBoxLayout(QuellenGroupBox);
    m_QuellenGruppe = new QButtonGroup(this);
    // Every change of the choice, also one made in code, reaches the workflow.
    connect(m_QuellenGruppe, &QButtonGroup::idToggled, this, [this](int, bool) { AnsteuerungAbgleichen(); });
    connect(m_QuellenGruppe, &QButtonGroup::idClicked, this, [this](int) {
        try {
            QuelleWaehlen();
        } catch (const std::exception& e) {
            FehlerZeigen(Q(e.what()));
        }
    });
    // The design-time items; start-up removes the first one.
    m_QuellenItems = { "Bilddatei", "Bilddatei", "Scanner" };
    QuellenNeuAufbauen(0);
    AutomatischCheckBox = new QCheckBox("automatisch", DatenquelleTabSheet);
    AutomatischCheckBox->setObjectName("AutomatischCheckBox");
    AutomatischCheckBox->setToolTip("jede ausgewertete Scheibe sofort archivieren");
    links->addWidget(QuellenGroupBox);
    links->addWidget(AutomatischCheckBox);
    links->addStretch();

    auto* mitte = new QVBoxLayout;
    auto* einstellungen = new QGroupBox("Scheibeneinstellung", DatenquelleTabSheet);
    auto* einstellungenLayout = new QVBoxLayout(einstellungen);
    ScheibenSetupFrame = new TScheibenSetupFrame(einstellungen);
    ScheibenSetupFrame->Beobachter().Attach(m_Beobachter);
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
    connect(ScheibenEinstellungButton, &QPushButton::clicked, this, &TMainForm::ScheibenEinstellungButtonClick);
    connect(AbbruchButton, &QPushButton::clicked, this, &TMainForm::AbbruchButtonClick);
    connect(Button8, &QPushButton::clicked, this, &TMainForm::Button8Click);
    mitte->addWidget(einstellungen);
    mitte->addStretch();

    auto* rechts = new QVBoxLayout;
    auto* modus = new QGroupBox("Programmodus", DatenquelleTabSheet);
    auto* modusLayout = new QVBoxLayout(modus);
    ModusLabel = new QLabel("Einzelscheiben", modus);
    ModusLabel->setObjectName("ModusLabel");
    FreiButton = Knopf("freies Schießen", modus, "FreiButton");
    DurchgangButton = Knopf("Durchgang", modus, "DurchgangButton");
    WettkampfButton = Knopf("Wettkampf", modus, "WettkampfButton");
    Schuss30Button = Knopf("30 Schuss", modus, "Schuss30Button");
    Schuss40Button = Knopf("40 Schuss", modus, "Schuss40Button");
    modusLayout->addWidget(ModusLabel);
    for (QPushButton* k : { FreiButton, DurchgangButton, WettkampfButton, Schuss30Button, Schuss40Button }) {
        k->setEnabled(false);
        modusLayout->addWidget(k);
    }
    connect(FreiButton, &QPushButton::clicked, this, [this] { ProgrammodusSetzen(FreiesSchiessen); });
    connect(DurchgangButton, &QPushButton::clicked, this, [this] { ProgrammodusSetzen(Durchgang); });
    connect(WettkampfButton, &QPushButton::clicked, this, [this] { ProgrammodusSetzen(Wettkampf); });
    auto* zumIntro = Knopf("Zum &Intro", DatenquelleTabSheet, "DatenquelleIntroButton");
    connect(zumIntro, &QPushButton::clicked, this, [this] { PageControl1->setCurrentWidget(IntroTabSheet); });
    rechts->addWidget(modus);
    rechts->addStretch();
    rechts->addWidget(zumIntro);

    layout->addLayout(links, 1);
    layout->addLayout(mitte, 2);
    layout->addLayout(rechts, 1);
    PageControl1->addTab(DatenquelleTabSheet, "Datenquelle");
    connect(AutomatischCheckBox, &QCheckBox::toggled, this, [this](bool an) {
        if (m_Ablauf)
            m_Ablauf->SetAutoArchiv(an);
        BearbeitenZustandSetzen();
    });
}

void TMainForm::AuswertungSeiteAufbauen()
{
    AuswertungTabSheet = new QWidget(this);
    AuswertungTabSheet->setObjectName("AuswertungTabSheet");
    auto* layout = new QHBoxLayout(AuswertungTabSheet);
    Seite = new TAuswertungsSeite(AuswertungTabSheet);
    Seite->setObjectName("AuswertungsSeite");
    layout->addWidget(Seite, 1);

    auto* rechts = new QVBoxLayout;
    ScheibeButton = Knopf("Scheibe", AuswertungTabSheet, "ScheibeButton");
    ScheibeButton->setToolTip("neue Scheibe auswerten");
    InsArchivBitBtn = Knopf("&archivieren", AuswertungTabSheet, "InsArchivBitBtn");
    InsArchivBitBtn->setEnabled(false);
    auto* schuetze = Knopf("Schüt&ze", AuswertungTabSheet, "SchuetzeButton");
    auto* korrektur = Knopf("Trefferkorrektur", AuswertungTabSheet, "KorrekturButton");
    schuetze->setEnabled(false);
    korrektur->setEnabled(false);
    DebugButton = Knopf("Debug", AuswertungTabSheet, "DebugButton");
    DebugButton->setVisible(m_SwitchDBG);
    auto* zumIntro = Knopf("Zum &Intro", AuswertungTabSheet, "AuswertungIntroButton");
    connect(ScheibeButton, &QPushButton::clicked, this, [this] { neueScheibeAction(true); });
    connect(InsArchivBitBtn, &QPushButton::clicked, this, &TMainForm::InsArchivBitBtnClick);
    connect(zumIntro, &QPushButton::clicked, this, [this] { PageControl1->setCurrentWidget(IntroTabSheet); });
    connect(DebugButton, &QPushButton::clicked, this, [this] { DebugMenu->menuAction()->setVisible(true); });
    for (QPushButton* k : { ScheibeButton, InsArchivBitBtn, schuetze, korrektur, DebugButton, zumIntro }) {
        k->setMinimumSize(150, 36);
        rechts->addWidget(k);
        if (k == InsArchivBitBtn)
            rechts->addSpacing(12);
    }
    rechts->addStretch();
    layout->addLayout(rechts);
    PageControl1->addTab(AuswertungTabSheet, "Aus&wertung");
}

void TMainForm::BatchSeiteAufbauen()
{
    BatchTabSheet = new QWidget(this);
    BatchTabSheet->setObjectName("BatchTabSheet");
    auto* layout = new QVBoxLayout(BatchTabSheet);
    BatchMemo = new QPlainTextEdit(BatchTabSheet);
    BatchMemo->setObjectName("BatchMemo");
    BatchMemo->setReadOnly(true);
    layout->addWidget(BatchMemo, 1);
    auto* knoepfe = new QHBoxLayout;
    auto* ende = Knopf("batchmode end", BatchTabSheet, "BatchEndeButton");
    auto* sichern = Knopf("save result", BatchTabSheet, "BatchSaveResultButton");
    connect(ende, &QPushButton::clicked, this, &TMainForm::BatchEndeClick);
    connect(sichern, &QPushButton::clicked, this, &TMainForm::SaveResultClick);
    knoepfe->addStretch();
    knoepfe->addWidget(sichern);
    knoepfe->addWidget(ende);
    layout->addLayout(knoepfe);
    PageControl1->addTab(BatchTabSheet, "Batchmode");
}

void TMainForm::MenuesAufbauen()
{
    neueScheibeAct = new QAction("Scheibe", this);
    neueScheibeAct->setObjectName("neueScheibeAction");
    neueScheibeAct->setToolTip("neue Scheibe auswerten");
    connect(neueScheibeAct, &QAction::triggered, this, [this] { neueScheibeAction(true); });

    QMenu* datei = menuBar()->addMenu("&Datei");
    StartLogoAct = datei->addAction("Start-Logo", this, &TMainForm::Einzelscheibenausdruck1Click);
    SchussbildAct = datei->addAction("Schussbildauswertung");
    SchussbildAct->setVisible(false); // only with schussbild.so, which is not delivered
    connect(SchussbildAct, &QAction::triggered, this, [this] {
        // The callee gets its own copy of the settings; what it does with them is its business.
        if (!m_SchussbildExecute)
            return;
        tAuswertungsDaten kopie = m_Streifen->Einstellungen();
        m_SchussbildExecute(&kopie);
    });
    datei->addSeparator();
    datei->addAction("&Beenden", this, &QWidget::close);

    QMenu* ansicht = menuBar()->addMenu("&Ansicht");
    BearbeitetesBildAct = ansicht->addAction("&Bearbeitetes Bild anzeigen");
    BearbeitetesBildAct->setCheckable(true);
    connect(BearbeitetesBildAct, &QAction::toggled, this, [this](bool an) { m_BildanzeigeForm->setVisible(an); });
    QAction* trefferinfo = ansicht->addAction("&Trefferinfo");
    trefferinfo->setCheckable(true);
    connect(trefferinfo, &QAction::toggled, this, [this](bool an) { Seite->SetTrefferInfoSichtbar(an); });

    QMenu* auswertung = menuBar()->addMenu("Aus&wertung");
    auswertung->addAction(neueScheibeAct);
    for (const char* text : { "Trefferkorrektur", "Schü&tzen", "S&tatistik", "&Drucken", "&Export", "&Fernsteuerung" })
        auswertung->addAction(text)->setEnabled(false);

    BatchmodeMenu = menuBar()->addMenu("Batchmode");
    BatchmodeMenu->setObjectName("BatchmodeMenu");
    BatchmodeMenu->addAction("Save To Batch", this, &TMainForm::SaveToBatchClick);
    BatchmodeMenu->addAction("Start Batch", this, &TMainForm::StartBatchClick);
    BatchmodeMenu->addAction("batchmode end", this, &TMainForm::BatchEndeClick);
    BatchmodeMenu->addAction("save result", this, &TMainForm::SaveResultClick);
    BatchmodeMenu->menuAction()->setVisible(false);

    DebugMenu = menuBar()->addMenu("debug");
    DebugMenu->setObjectName("DebugMenu");
    QAction* teiler = DebugMenu->addAction("Teileranzeige");
    teiler->setCheckable(true);
    teiler->setChecked(true);
    connect(teiler, &QAction::toggled, this, [this](bool an) { Seite->SetTeilerPanelSichtbar(an); });
    DebugMenu->menuAction()->setVisible(false);

    QMenu* hilfe = menuBar()->addMenu("&Hilfe");
    hilfe->addAction("Über ...", this, [this] {
        TVersionDialogForm dialog(QString("Professional Edition") + " " + BuildNummer, this);
        dialog.SetFehlerAnzeige([this](const QString& text) { m_Dienste->Fehler(text); });
        dialog.exec();
    });

    QToolBar* leiste = addToolBar("Werkzeuge");
    leiste->setObjectName("ToolBar1");
    leiste->setMovable(false);
    leiste->addAction(neueScheibeAct);

    // The developer's debug image path, shown by "e:debug".
    Edit1 = new QLineEdit("e:\\neuscheiben\\image005.jpg", this);
    Edit1->setObjectName("Edit1");
    Edit1->setMaximumWidth(320);
    m_QuellenLayout->addWidget(Edit1);
    Edit1->setVisible(false);
}

void TMainForm::QuellenNeuAufbauen(int index)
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

} // namespace riq
