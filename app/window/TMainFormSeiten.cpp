// The main window's page host and menu bar: its own pages, menus and entries, the places the
// areas put their pages and entries into, and a shooter dragged onto the pages.

#include "TMainForm.h"

#include "AppLog.h"
#include "BuildInfo.h"
#include "ProgramFolder.h"
#include "QtText.h"
#include "TAuswertungsSeite.h"
#include "TAuswertungsTab.h"
#include "TBatchSeite.h"
#include "TBildanzeigeForm.h"
#include "TDatenquelleSeite.h"
#include "TIntroSeite.h"
#include "TQtFensterDienste.h"
#include "TSchuetzeForm.h"
#include "TTrefferKorrektur.h"
#include "TVersionDialogForm.h"
#include "TZielStreifen.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace riq {

namespace fs = std::filesystem;

// ---- the page host ----

void TMainForm::SeitenAufbauen()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    setCentralWidget(PageControl1);

    m_Intro = new TIntroSeite(this);
    m_AuswertungsTab = new TAuswertungsTab(m_SwitchDBG, this);
    m_Batch = new TBatchSeite(*m_Dienste, this);
    SeiteEinfuegen(*m_Intro, "Intro", TPlatz::Start);
    SeiteEinfuegen(*m_AuswertungsTab, "Aus&wertung", TPlatz::Auswertung);
    SeiteEinfuegen(*m_Batch, "Batchmode", TPlatz::Batch, false);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        for (const auto& [platz, seite] : m_Seiten) {
            if (seite != PageControl1->currentWidget())
                continue;
            const auto [von, bis] = m_BeimZeigen.equal_range(platz);
            for (auto it = von; it != bis; ++it)
                it->second();
        }
    });

    connect(m_Intro, &TIntroSeite::datenquelleGewaehlt, this, [this] { SeiteZeigen(TPlatz::Datenquelle); });
    connect(m_Intro, &TIntroSeite::auswertungGewaehlt, this, [this] { SeiteZeigen(TPlatz::Auswertung); });
    connect(m_Intro, &TIntroSeite::serieGewaehlt, this, [this] { SeiteZeigen(TPlatz::Serie); });
    connect(m_Intro, &TIntroSeite::wettkampfGewaehlt, this, [this] { SeiteZeigen(TPlatz::Wettkampf); });
    connect(m_Intro, &TIntroSeite::archivGewaehlt, this, [this] { SeiteZeigen(TPlatz::Archiv); });
    connect(m_Batch, &TBatchSeite::sichtbarGewuenscht, this, [this](bool sichtbar) { SeiteSichtbar(TPlatz::Batch, sichtbar); });
    connect(m_Batch, &TBatchSeite::nachVorne, this, [this] { SeiteZeigen(TPlatz::Batch); });
    connect(m_Batch, &TBatchSeite::introGewaehlt, this, [this] { SeiteZeigen(TPlatz::Start); });

    StatusTreffer = new QLabel(this);
    StatusTreffer->setObjectName("StatusTreffer");
    StatusTreffer->setMinimumWidth(420);
    StatusLage = new QLabel(this);
    StatusLage->setObjectName("StatusLage");
    StatusBild = new QLabel(this);
    StatusBild->setObjectName("StatusBild");
    statusBar()->addWidget(StatusTreffer);
    statusBar()->addWidget(StatusLage, 1);
    statusBar()->addPermanentWidget(StatusBild);
}

void TMainForm::SeiteEinfuegen(QWidget& seite, const QString& titel, TPlatz platz, bool sichtbar)
{
    // Before the first page of a later place.
    const auto danach = m_Seiten.upper_bound(platz);
    const int index = danach == m_Seiten.end() ? PageControl1->count() : PageControl1->indexOf(danach->second);
    m_Seiten[platz] = &seite;
    PageControl1->insertTab(index, &seite, titel);
    PageControl1->setTabVisible(index, sichtbar);
}

void TMainForm::SeiteZeigen(TPlatz platz)
{
    if (const auto it = m_Seiten.find(platz); it != m_Seiten.end())
        PageControl1->setCurrentWidget(it->second);
}

void TMainForm::SeiteSichtbar(TPlatz platz, bool sichtbar)
{
    if (const auto it = m_Seiten.find(platz); it != m_Seiten.end())
        PageControl1->setTabVisible(PageControl1->indexOf(it->second), sichtbar);
}

void TMainForm::BeimZeigen(TPlatz platz, std::function<void()> tun)
{
    m_BeimZeigen.emplace(platz, std::move(tun));
}

void TMainForm::BeiAenderung(TAenderung was, std::function<void()> tun)
{
    m_Aenderungen.emplace(was, std::move(tun));
}

void TMainForm::Melden(TAenderung was)
{
    const auto [von, bis] = m_Aenderungen.equal_range(was);
    for (auto it = von; it != bis; ++it)
        it->second();
}

void TMainForm::Statusmeldung(const QString& text)
{
    statusBar()->showMessage(text, 5000);
}

// ---- the menu bar ----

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

    TAuswertungsSeite* seite = m_AuswertungsTab->Seite;
    QMenu* ansicht = menuBar()->addMenu("&Ansicht");
    BearbeitetesBildAct = ansicht->addAction("&Bearbeitetes Bild anzeigen");
    BearbeitetesBildAct->setCheckable(true);
    connect(BearbeitetesBildAct, &QAction::toggled, this, [this](bool an) { m_BildanzeigeForm->setVisible(an); });
    QAction* trefferinfo = ansicht->addAction("&Trefferinfo");
    trefferinfo->setCheckable(true);
    connect(trefferinfo, &QAction::toggled, seite, &TAuswertungsSeite::SetTrefferInfoSichtbar);

    // Filled by the areas; here for its place in the bar.
    menuBar()->addMenu("&Einstellungen");

    QMenu* auswertung = menuBar()->addMenu("Aus&wertung");
    auswertung->addAction(neueScheibeAct);
    auswertung->addAction("Trefferkorrektur", this,
        [this] { m_Korrektur->MenueZeigen(m_AuswertungsTab->Seite->mapToGlobal(QPoint(40, 40))); });
    for (const char* text : { "Schü&tzen", "S&tatistik", "&Drucken", "&Export", "&Fernsteuerung" })
        auswertung->addAction(text)->setEnabled(false);

    BatchmodeMenu = menuBar()->addMenu("Batchmode");
    BatchmodeMenu->setObjectName("BatchmodeMenu");
    BatchmodeMenu->addAction("Save To Batch", m_Batch, &TBatchSeite::SaveToBatchClick);
    BatchmodeMenu->addAction("Start Batch", m_Batch, &TBatchSeite::StartBatchClick);
    BatchmodeMenu->addAction("batchmode end", m_Batch, &TBatchSeite::BatchEndeClick);
    BatchmodeMenu->addAction("save result", m_Batch, &TBatchSeite::SaveResultClick);
    BatchmodeMenu->menuAction()->setVisible(false);

    DebugMenu = menuBar()->addMenu("debug");
    DebugMenu->setObjectName("DebugMenu");
    QAction* teiler = DebugMenu->addAction("Teileranzeige");
    teiler->setCheckable(true);
    teiler->setChecked(true);
    connect(teiler, &QAction::toggled, seite, &TAuswertungsSeite::SetTeilerPanelSichtbar);
    ExcelAct = DebugMenu->addAction("excel");
    ExcelAct->setShortcut(QKeySequence("Ctrl+E"));
    // The shortcut works while the debug menu is hidden too.
    addAction(ExcelAct);
    connect(ExcelAct, &QAction::triggered, this, [this] { SetCSVAktiv(!m_CSVAktiv); });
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
}

void TMainForm::SchussbildLaden()
{
    const fs::path datei = programFolder() / "schussbild.so";
    if (!fs::exists(datei))
        return;
    m_Schussbild = SharedLibrary::load(datei, SharedLibrary::Unload::Never);
    if (!m_Schussbild.valid()) {
        Logamsg("kann schussbild.dll nicht laden: " + m_Schussbild.error());
        FehlerZeigen("kann schussbild.dll nicht laden");
        return;
    }
    m_SchussbildExecute = m_Schussbild.bind<TSchussbildExecute>("execute");
    SchussbildAct->setVisible(true);
}

QMenu& TMainForm::Menue(const QString& titel, const QString& untermenue)
{
    QMenu* menue = nullptr;
    QAction* hilfe = nullptr;
    for (QAction* eintrag : menuBar()->actions()) {
        if (eintrag->menu() && eintrag->text() == titel)
            menue = eintrag->menu();
        if (eintrag->text() == "&Hilfe")
            hilfe = eintrag;
    }
    // A menu of its own goes before "&Hilfe", where an operator looks for it.
    if (!menue) {
        menue = new QMenu(titel, menuBar());
        menuBar()->insertMenu(hilfe, menue);
    }
    if (untermenue.isEmpty())
        return *menue;
    // A menu's closing entries ("&Beenden") follow its last separator.
    QAction* schluss = nullptr;
    for (QAction* eintrag : menue->actions()) {
        if (eintrag->menu() && eintrag->text() == untermenue)
            return *eintrag->menu();
        if (eintrag->isSeparator())
            schluss = eintrag;
    }
    auto* unter = new QMenu(untermenue, menue);
    menue->insertMenu(schluss, unter);
    return *unter;
}

void TMainForm::Einzelscheibenausdruck1Click()
{
    try {
        m_Intro->StartLogoWaehlen(*m_Dienste);
    } catch (const std::exception& e) {
        FehlerZeigen(Q(e.what()));
    }
}

// ---- dragging a shooter from the dialog's list ----

bool TMainForm::SchuetzenAblageErlaubt(QPoint punkt, const QObject* quelle, const QMimeData& daten) const
{
    if (!m_Schuetzen->AusDerListe(quelle, daten))
        return false;
    const QWidget* ziel = childAt(punkt);
    for (const QWidget* w = ziel; w; w = w->parentWidget()) {
        if (w == m_Intro || w == &m_Datenquelle->Seite() || w == m_AuswertungsTab->SchuetzeButton)
            return true;
        if (w == PageControl1->currentWidget())
            return false;
    }
    return true;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_Schuetzen->AusDerListe(event->source(), *event->mimeData()))
        event->acceptProposedAction();
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event)
{
    if (SchuetzenAblageErlaubt(event->position().toPoint(), event->source(), *event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    if (!SchuetzenAblageErlaubt(event->position().toPoint(), event->source(), *event->mimeData()))
        return;
    event->acceptProposedAction();
    m_Schuetzen->Gewaehlt(m_Schuetzen->Form().AktuellerSchuetze());
}

} // namespace riq
