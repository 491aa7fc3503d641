#include "TWettkampfSeite.h"

#include "AppLog.h"
#include "BerichtDrucken.h"
#include "IObserver.h"
#include "ProgramFolder.h"
#include "TAuswertungsAblauf.h"
#include "TDataModule1.h"
#include "TLigawettkampf.h"
#include "TQtFensterDienste.h"
#include "TScheibe.h"
#include "TSchuetzeForm.h"
#include "TTrefferKorrekturForm.h"
#include "TWettkampfGitter.h"

#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace riq {

namespace {

constexpr int Zeilenhoehe = 24;
const QColor Getoent(225, 232, 245); // positions 6 and 7, the substitutes' rows
const QColor Offen(255, 255, 0); // a series still to be shot

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QTableWidget* GitterAnlegen(int zeilen, const QString& name, QWidget* eltern)
{
    auto* gitter = new QTableWidget(zeilen, 7, eltern);
    gitter->setObjectName(name);
    gitter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gitter->setSelectionBehavior(QAbstractItemView::SelectRows);
    gitter->setSelectionMode(QAbstractItemView::SingleSelection);
    gitter->verticalHeader()->setVisible(false);
    gitter->verticalHeader()->setDefaultSectionSize(Zeilenhoehe);
    gitter->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gitter->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gitter->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gitter->setItemDelegate(new TWettkampfMaler(gitter));
    gitter->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int r = 0; r < zeilen; ++r)
        for (int c = 0; c < 7; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            gitter->setItem(r, c, item);
        }
    return gitter;
}

// Column widths of a team grid: position, name, four series, total; team 2 mirrored.
void SpaltenSetzen(QTableWidget* gitter, int mannschaft)
{
    const int breiten[7] = { 28, 150, 56, 56, 56, 56, 64 };
    for (int c = 0; c < 7; ++c)
        gitter->setColumnWidth(mannschaft == 2 ? 6 - c : c, breiten[c]);
    int breite = 2 * gitter->frameWidth();
    for (int b : breiten)
        breite += b;
    gitter->setFixedWidth(breite);
}

void HoeheSetzen(QTableWidget* gitter)
{
    // The header's own size hint is not final before the grid is shown: it gets a row's height.
    int hoehe = 2 * gitter->frameWidth() + gitter->rowCount() * Zeilenhoehe;
    if (!gitter->horizontalHeader()->isHidden()) {
        gitter->horizontalHeader()->setFixedHeight(Zeilenhoehe);
        hoehe += Zeilenhoehe;
    }
    gitter->setFixedHeight(hoehe);
}

bool ErgebnisseDa(const TLigawettkampf& wettkampf)
{
    for (const TMannschaft* team : { &wettkampf.Mannschaft1, &wettkampf.Mannschaft2 })
        for (int i = 0; i < team->Count(); ++i)
            if (team->Items(i)->Ergebnisse().Count() > 0)
                return true;
    return false;
}

QPushButton* Knopf(const QString& text, const QString& name, QWidget* eltern)
{
    auto* knopf = new QPushButton(text, eltern);
    knopf->setObjectName(name);
    return knopf;
}

} // namespace

TWettkampfSeite::TWettkampfSeite(
    TLigawettkampf& wettkampf, TDataModule1& daten, TQtFensterDienste& dienste, QWidget* parent)
    : QWidget(parent)
    , m_Wettkampf(wettkampf)
    , m_Daten(daten)
    , m_Dienste(dienste)
{
    setObjectName("WettkampfTabSheet");
    Aufbauen();
    m_Beobachter = std::make_shared<TRueckrufBeobachter>([this](ISubject&) { Geaendert(); });
    m_Wettkampf.Attach(m_Beobachter);
    SetSchussZahl(m_Wettkampf.SchuesseProSchuetze());
    Aktualisieren();
}

TWettkampfSeite::~TWettkampfSeite()
{
    m_Wettkampf.Detach(m_Beobachter.get());
}

// ---- building ----

void TWettkampfSeite::Aufbauen()
{
    auto* haupt = new QVBoxLayout(this);
    auto* oben = new QGridLayout;
    haupt->addLayout(oben);

    oben->addWidget(MannschaftAufbauen(1), 0, 0, 2, 1, Qt::AlignTop);
    oben->addWidget(MannschaftAufbauen(2), 0, 2, 2, 1, Qt::AlignTop);

    // The standing sits between the teams, its rows level with theirs.
    auto* mitte = new QVBoxLayout;
    auto* titel = new QLabel("Stand", this);
    titel->setAlignment(Qt::AlignCenter);
    titel->setFixedHeight(Mannschaft1NameButton->sizeHint().height());
    mitte->addWidget(titel);
    ZwischenstandStringGrid = new QTableWidget(8, 2, this);
    ZwischenstandStringGrid->setObjectName("ZwischenstandStringGrid");
    ZwischenstandStringGrid->setHorizontalHeaderLabels({ "M 1", "M 2" });
    ZwischenstandStringGrid->setVerticalHeaderLabels({ "1", "2", "3", "4", "5", "6", "7", "Punkte" });
    ZwischenstandStringGrid->verticalHeader()->setDefaultSectionSize(Zeilenhoehe);
    ZwischenstandStringGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ZwischenstandStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ZwischenstandStringGrid->setSelectionMode(QAbstractItemView::NoSelection);
    ZwischenstandStringGrid->setFocusPolicy(Qt::NoFocus);
    ZwischenstandStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ZwischenstandStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ZwischenstandStringGrid->setItemDelegate(new TWettkampfMaler(ZwischenstandStringGrid));
    QFont fett = ZwischenstandStringGrid->font();
    fett.setBold(true);
    ZwischenstandStringGrid->setFont(fett);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            item->setBackground(Qt::white);
            ZwischenstandStringGrid->setItem(r, c, item);
        }
    ZwischenstandStringGrid->setColumnWidth(0, 44);
    ZwischenstandStringGrid->setColumnWidth(1, 44);
    ZwischenstandStringGrid->setFixedWidth(
        88 + ZwischenstandStringGrid->verticalHeader()->sizeHint().width() + 2 * ZwischenstandStringGrid->frameWidth());
    HoeheSetzen(ZwischenstandStringGrid);
    mitte->addWidget(ZwischenstandStringGrid);
    mitte->addStretch();
    oben->addLayout(mitte, 0, 1, 2, 1);
    oben->setColumnStretch(3, 1);

    // Start, loading and what is going on.
    auto* unten = new QHBoxLayout;
    haupt->addLayout(unten, 1);
    auto* knoepfe = new QVBoxLayout;
    StartWettkampfBitBtn = Knopf("Wettkampf\nbeginnen", "StartWettkampfBitBtn", this);
    StartWettkampfBitBtn->setMinimumSize(150, 56);
    QFont gross = StartWettkampfBitBtn->font();
    gross.setBold(true);
    StartWettkampfBitBtn->setFont(gross);
    WettkampfladenButton = Knopf("Wettkampf laden", "WettkampfladenButton", this);
    knoepfe->addWidget(StartWettkampfBitBtn);
    knoepfe->addWidget(WettkampfladenButton);
    knoepfe->addSpacing(12);
    BitBtn14 = Knopf("Aus&druck", "BitBtn14", this);
    VorschauCheckBox = new QCheckBox("Vorschau", this);
    VorschauCheckBox->setObjectName("VorschauCheckBox");
    VorschauCheckBox->setChecked(true);
    knoepfe->addWidget(BitBtn14);
    knoepfe->addWidget(VorschauCheckBox);
    knoepfe->addStretch();
    unten->addLayout(knoepfe);

    auto* info = new QVBoxLayout;
    // A new operator does not know where to choose: the request says how.
    BlinkLabel = new QLabel(QString::fromUtf8("Bitte Schütze auswählen\n(Doppelklick auf den Schützen)"), this);
    BlinkLabel->setObjectName("BlinkLabel");
    BlinkLabel->setAlignment(Qt::AlignCenter);
    QFont blink = BlinkLabel->font();
    blink.setPointSize(blink.pointSize() + 4);
    blink.setBold(true);
    BlinkLabel->setFont(blink);
    // Both lines whole, however little room the protocol below leaves.
    BlinkLabel->setMinimumSize(BlinkLabel->sizeHint());
    BeschreibungLabel = new QLabel(this);
    BeschreibungLabel->setObjectName("BeschreibungLabel");
    ProtokollMemo = new QPlainTextEdit(this);
    ProtokollMemo->setObjectName("ProtokollMemo");
    ProtokollMemo->setReadOnly(true);
    info->addWidget(BlinkLabel);
    info->addWidget(BeschreibungLabel);
    info->addWidget(ProtokollMemo, 1);
    unten->addLayout(info, 1);

    BlinkTimer = new QTimer(this);
    BlinkTimer->setInterval(500);
    connect(BlinkTimer, &QTimer::timeout, this, [this] {
        if (!Laeuft()) {
            BlinkTimer->stop();
            return;
        }
        m_BlinkAn = !m_BlinkAn;
        BlinkLabel->setStyleSheet(m_BlinkAn ? "background: #c00000; color: white;" : "color: #c00000;");
    });

    connect(StartWettkampfBitBtn, &QPushButton::clicked, this, &TWettkampfSeite::StartWettkampfBitBtnClick);
    connect(WettkampfladenButton, &QPushButton::clicked, this, &TWettkampfSeite::WettkampfladenButtonClick);
    connect(BitBtn14, &QPushButton::clicked, this, [this] {
        WettkampfBerichtDrucken(m_Dienste, m_Wettkampf, m_RingModus, m_SchussProScheibe, VorschauCheckBox->isChecked());
    });
}

QWidget* TWettkampfSeite::MannschaftAufbauen(int t)
{
    auto* box = new QWidget(this);
    auto* spalte = new QVBoxLayout(box);
    spalte->setContentsMargins(0, 0, 0, 0);
    const QString m = QString::number(t);

    auto* name = Knopf("Mannschaft " + m, "Mannschaft" + m + "NameButton", box);
    name->setFlat(true);
    name->setToolTip("Bezeichnung der Mannschaft für diesen Wettkampf");
    QFont fett = name->font();
    fett.setBold(true);
    fett.setPointSize(fett.pointSize() + 2);
    name->setFont(fett);
    (t == 1 ? Mannschaft1NameButton : Mannschaft2NameButton) = name;
    spalte->addWidget(name);

    QTableWidget* gitter = GitterAnlegen(7, t == 1 ? "Mannschaft1StringGrid" : "MannSchaft2StringGrid", box);
    (t == 1 ? Mannschaft1StringGrid : MannSchaft2StringGrid) = gitter;
    SpaltenSetzen(gitter, t);
    HoeheSetzen(gitter);
    spalte->addWidget(gitter);

    // The line-up: hidden while the match runs.
    auto* panel = new QWidget(box);
    panel->setObjectName("M" + m + "KnopfPanel");
    (t == 1 ? M1KnopfPanel : M2KnopfPanel) = panel;
    auto* reihen = new QGridLayout(panel);
    reihen->setContentsMargins(0, 0, 0, 0);
    auto* auswahl = Knopf(QString::fromUtf8("Schützenauswahl"), t == 1 ? "BitBtn13" : "BitBtn15", panel);
    auto* loeschen = Knopf(QString::fromUtf8("löschen"), t == 1 ? "DelBitBtn" : "DelM2BitBtn", panel);
    auto* hoch = Knopf(QString::fromUtf8("▲"), "HochM" + m + "BitBtn", panel);
    auto* runter = Knopf(QString::fromUtf8("▼"), "RunterM" + m + "BitBtn", panel);
    hoch->setToolTip("nach oben");
    runter->setToolTip("nach unten");
    auto* fertig = Knopf("Aufstellung beenden", "M" + m + "FertigBitBtn", panel);
    auto* laden = Knopf("Einlesen", "LoadM" + m + "BitBtn", panel);
    auto* speichern = Knopf("Speichern", "SaveM" + m + "BitBtn", panel);
    laden->setToolTip("Mannschaft aus einer Datei einlesen");
    speichern->setToolTip("Mannschaft in einer Datei speichern");
    reihen->addWidget(auswahl, 0, 0);
    reihen->addWidget(loeschen, 0, 1);
    reihen->addWidget(hoch, 0, 2);
    reihen->addWidget(runter, 0, 3);
    reihen->addWidget(fertig, 1, 0);
    reihen->addWidget(laden, 1, 1);
    reihen->addWidget(speichern, 1, 2, 1, 2);
    spalte->addWidget(panel);
    if (t == 1) {
        BitBtn13 = auswahl, DelBitBtn = loeschen, HochM1BitBtn = hoch, RunterM1BitBtn = runter;
        M1FertigBitBtn = fertig, LoadM1BitBtn = laden, SaveM1BitBtn = speichern;
    } else {
        BitBtn15 = auswahl, DelM2BitBtn = loeschen, HochM2BitBtn = hoch, RunterM2BitBtn = runter;
        M2FertigBitBtn = fertig, LoadM2BitBtn = laden, SaveM2BitBtn = speichern;
    }

    // The shoot-off, its manual entries on the outer side.
    auto* stechenTitel = new QLabel("Stechen", box);
    QFont titelSchrift = stechenTitel->font();
    titelSchrift.setBold(true);
    stechenTitel->setFont(titelSchrift);
    spalte->addWidget(stechenTitel);
    auto* stechenZeile = new QHBoxLayout;
    stechenZeile->setSpacing(2);
    QTableWidget* stechen = GitterAnlegen(3, "StechenM" + m + "StringGrid", box);
    stechen->horizontalHeader()->setVisible(false);
    (t == 1 ? StechenM1StringGrid : StechenM2StringGrid) = stechen;
    auto* eingaben = new QVBoxLayout;
    eingaben->setSpacing(0);
    eingaben->setContentsMargins(0, stechen->frameWidth(), 0, 0);
    for (int k = 0; k < 3; ++k) {
        auto* knopf = Knopf("Eingabe", QString("S%1M%2Button").arg(k + 1).arg(t), box);
        knopf->setToolTip("Treffereingabe ohne vorheriges scannen der Scheibe");
        knopf->setFixedSize(64, Zeilenhoehe);
        StechenButtons[static_cast<std::size_t>(k)][static_cast<std::size_t>(t - 1)] = knopf;
        eingaben->addWidget(knopf);
        connect(knopf, &QPushButton::clicked, this, [this, k, t] { Ausfuehren([&] { StechenEingabe(k, t); }); });
    }
    eingaben->addStretch();
    if (t == 1)
        stechenZeile->addLayout(eingaben);
    stechenZeile->addWidget(stechen, 0, Qt::AlignTop);
    if (t == 2)
        stechenZeile->addLayout(eingaben);
    stechenZeile->addStretch();
    spalte->addLayout(stechenZeile);

    // Team 1's columns are ordered for a match of 40 until SetSchussZahl says otherwise.
    SpaltenSetzen(stechen, t);
    HoeheSetzen(stechen);

    connect(name, &QPushButton::clicked, this, [this, t] { NameClick(t); });
    connect(auswahl, &QPushButton::clicked, this, [this, t] { SchuetzenauswahlClick(t); });
    connect(loeschen, &QPushButton::clicked, this, [this, t] { LoeschenClick(t); });
    connect(hoch, &QPushButton::clicked, this, [this, t] { Verschieben(t, -1); });
    connect(runter, &QPushButton::clicked, this, [this, t] { Verschieben(t, +1); });
    connect(fertig, &QPushButton::clicked, this, [this, t] { FertigClick(t); });
    connect(laden, &QPushButton::clicked, this, [this, t] { EinlesenClick(t); });
    connect(speichern, &QPushButton::clicked, this, [this, t] { SpeichernClick(t); });
    connect(gitter, &QTableWidget::cellDoubleClicked, this, [this, t](int zeile, int) { SchuetzeWaehlen(t, zeile); });
    connect(gitter, &QWidget::customContextMenuRequested, this, [this, t, gitter](QPoint punkt) {
        const int zeile = gitter->rowAt(punkt.y());
        if (zeile >= 0)
            MenueZeigen(t, zeile + 1, gitter->viewport()->mapToGlobal(punkt));
    });
    connect(stechen, &QTableWidget::cellClicked, this, [this, t](int zeile, int) {
        // The pair's row in the team grid follows.
        const int position = m_Wettkampf.StechenPaare()[static_cast<std::size_t>(zeile)];
        if (position > 0)
            Gitter(t)->setCurrentCell(position - 1, 0);
    });
    connect(stechen, &QTableWidget::cellDoubleClicked, this, [this, t](int zeile, int) { StechenDoppelklick(zeile, t); });
    connect(stechen, &QWidget::customContextMenuRequested, this, [this, t, stechen](QPoint punkt) {
        const int zeile = stechen->rowAt(punkt.y());
        if (zeile < 0)
            return;
        const int position = m_Wettkampf.StechenPaare()[static_cast<std::size_t>(zeile)];
        if (position > 0)
            MenueZeigen(t, position, stechen->viewport()->mapToGlobal(punkt));
    });
    gitter->installEventFilter(this);
    return box;
}

// ---- settings ----

void TWettkampfSeite::SetEinstellungen(int ringModus, int schussProScheibe)
{
    m_RingModus = ringModus == RingGanze ? RingGanze : RingZehntel;
    m_SchussProScheibe = schussProScheibe > 0 ? schussProScheibe : 1;
    // A match keeps the cards per series it was shot with (the start fixes them, a file brings
    // them); until it has results it follows the settings, so the description is right.
    if (m_Wettkampf.Zustand() != TLigawettkampf::Laeuft && !ErgebnisseDa(m_Wettkampf))
        m_Wettkampf.ScheibenProSerie = TLigawettkampf::ScheibenProSerieBei(m_SchussProScheibe);
    Aktualisieren();
}

void TWettkampfSeite::SetSchussZahl(int schuss)
{
    m_Schuss = schuss == 30 ? 30 : 40;
    m_Wettkampf.SetSerienAnzahl(m_Schuss == 30 ? 3 : 4);
    // Headers follow the mirrored columns; an empty header over a column the match leaves out.
    for (int t : { 1, 2 }) {
        QStringList koepfe(7);
        koepfe[GitterSpalte(t, TGitterInhalt::Position, m_Schuss)] = "Nr.";
        koepfe[GitterSpalte(t, TGitterInhalt::Name, m_Schuss)] = "Name";
        for (int s = 0; s < m_Wettkampf.SerienAnzahl(); ++s)
            koepfe[SerienSpalte(t, s, m_Schuss)] = QString("Serie %1").arg(s + 1);
        koepfe[GitterSpalte(t, TGitterInhalt::Summe, m_Schuss)] = "Gesamt";
        Gitter(t)->setHorizontalHeaderLabels(koepfe);
    }
    Aktualisieren();
}

bool TWettkampfSeite::Laeuft() const
{
    return m_Laufmodus && m_Wettkampf.Zustand() == TLigawettkampf::Laeuft;
}

void TWettkampfSeite::BlinkenStarten()
{
    if (!Laeuft())
        return;
    if (!BlinkTimer->isActive())
        BlinkTimer->start();
}

bool TWettkampfSeite::Blinkt() const
{
    return BlinkTimer->isActive();
}

// ---- showing the match ----

void TWettkampfSeite::Geaendert()
{
    Aktualisieren();
    ProtokollZeilen();
}

void TWettkampfSeite::Aktualisieren()
{
    if (m_Aktualisiert)
        return;
    m_Aktualisiert = true;
    try {
        for (const int position : m_Wettkampf.StechenErmitteln(m_SchussProScheibe, m_RingModus)) {
            const TSchuetze* s1 = m_Wettkampf.Mannschaft1.Items(position - 1);
            const TSchuetze* s2 = m_Wettkampf.Mannschaft2.Items(position - 1);
            Logamsg("zum stechen hinzugefügt(1):" + (s1 ? s1->Name() : std::string()) + " "
                + (s2 ? s2->Name() : std::string()));
        }
        TeamFuellen(1);
        TeamFuellen(2);
        ZwischenstandFuellen();
        StechenFuellen();
        KnoepfeSetzen();
        BeschreibungLabel->setText(QString("Serie:%1 Schuss auf %2 Scheiben")
                .arg(m_Schuss / std::max(1, m_Wettkampf.SerienAnzahl()))
                .arg(m_Wettkampf.ScheibenProSerie));
    } catch (const std::exception& e) {
        Logamsg(std::string("Wettkampfseite: ") + e.what());
    }
    m_Aktualisiert = false;
}

void TWettkampfSeite::TeamFuellen(int t)
{
    QTableWidget* gitter = Gitter(t);
    const TMannschaft& team = m_Wettkampf.Mannschaft(t);
    const int n = m_Wettkampf.SerienAnzahl();
    const int proSerie = m_Wettkampf.ScheibenProSerie;
    const QString name = Q(team.Anzeigename());
    (t == 1 ? Mannschaft1NameButton : Mannschaft2NameButton)
        ->setText(name.trimmed().isEmpty() ? QString("Mannschaft %1").arg(t) : name);

    for (int r = 0; r < TMannschaft::MaxSchuetzen; ++r) {
        const TSchuetze* schuetze = team.Items(r);
        for (int c = 0; c < 7; ++c) {
            QTableWidgetItem* item = gitter->item(r, c);
            item->setText({});
            item->setBackground(r >= 5 ? Getoent : QColor(Qt::white));
            item->setForeground(Qt::black);
            item->setData(RotRahmenRolle, schuetze && schuetze == m_Wettkampf.currentSchuetze);
        }
        gitter->item(r, GitterSpalte(t, TGitterInhalt::Position, m_Schuss))->setText(QString::number(r + 1));
        if (!schuetze)
            continue;
        QTableWidgetItem* nameItem = gitter->item(r, GitterSpalte(t, TGitterInhalt::Name, m_Schuss));
        nameItem->setText(Q(schuetze->Name() + " " + schuetze->Vorname()));
        nameItem->setTextAlignment(Qt::AlignVCenter | (t == 1 ? Qt::AlignLeft : Qt::AlignRight));
        const int anzahl = schuetze->Ergebnisse().Count();
        for (int s = 0; s < n; ++s) {
            const int spalte = SerienSpalte(t, s, m_Schuss);
            if (spalte < 0)
                continue;
            QTableWidgetItem* item = gitter->item(r, spalte);
            if (anzahl > s * proSerie)
                item->setText(WertText(m_Wettkampf.SerienSumme(*schuetze, s, m_RingModus), m_RingModus));
            // The series still to be shot stand out while the match runs, until the shooter is
            // through; in the line-up every series would.
            if (m_Wettkampf.Zustand() == TLigawettkampf::Laeuft && anzahl < n * proSerie
                && anzahl < (s + 1) * proSerie) {
                item->setBackground(Offen);
                item->setForeground(Qt::blue);
            }
        }
        if (anzahl > 0)
            gitter->item(r, GitterSpalte(t, TGitterInhalt::Summe, m_Schuss))
                ->setText(" " + WertText(ErgebnisSumme(*schuetze, m_Wettkampf.RegulaereErgebnisse(), m_RingModus), m_RingModus));
    }
    gitter->viewport()->update();
}

void TWettkampfSeite::ZwischenstandFuellen()
{
    const auto wertung = m_Wettkampf.Zwischenstand();
    for (int p = 0; p < TMannschaft::MaxSchuetzen; ++p) {
        const auto& zeile = wertung[static_cast<std::size_t>(p)];
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* item = ZwischenstandStringGrid->item(p, c);
            item->setText(zeile.Gezeigt ? QString::number(c == 0 ? zeile.Punkt1 : zeile.Punkt2) : QString());
            item->setForeground(p >= 5 ? QColor(Qt::gray) : QColor(Qt::black));
            item->setData(StechenRolle, c == 0 && zeile.Stechen);
        }
    }
    ZwischenstandStringGrid->item(7, 0)->setText(QString::number(m_Wettkampf.Mannschaft1.Punkte));
    ZwischenstandStringGrid->item(7, 1)->setText(QString::number(m_Wettkampf.Mannschaft2.Punkte));
    ZwischenstandStringGrid->viewport()->update();
}

void TWettkampfSeite::StechenFuellen()
{
    const auto& paare = m_Wettkampf.StechenPaare();
    const bool zeigen = m_Wettkampf.Zustand() == TLigawettkampf::Laeuft;
    // The shoot-off begins after the regular cards: the shots per shooter over shots per card.
    const int beginn = m_Wettkampf.SchuesseProSchuetze() / std::max(1, m_SchussProScheibe);
    const QLocale locale;
    for (int t : { 1, 2 }) {
        QTableWidget* gitter = StechenGitter(t);
        for (int k = 0; k < TLigawettkampf::StechenZeilen; ++k) {
            for (int c = 0; c < 7; ++c)
                gitter->item(k, c)->setText({});
            const int position = paare[static_cast<std::size_t>(k)];
            const TSchuetze* schuetze = position > 0 ? m_Wettkampf.Mannschaft(t).Items(position - 1) : nullptr;
            if (!zeigen || !schuetze)
                continue;
            gitter->item(k, GitterSpalte(t, TGitterInhalt::Position, m_Schuss))->setText(QString::number(position));
            gitter->item(k, GitterSpalte(t, TGitterInhalt::Name, m_Schuss))
                ->setText(Q(schuetze->Name() + " " + schuetze->Vorname()));
            const auto& ergebnisse = schuetze->Ergebnisse();
            for (int j = 0; j < 4; ++j) {
                const int spalte = SerienSpalte(t, j, m_Schuss);
                if (spalte < 0)
                    continue;
                const int i = beginn + j;
                gitter->item(k, spalte)->setText(i < ergebnisse.Count() ? locale.toString(ergebnisse[i].Wert, 'f', 1) : "0");
            }
            gitter->item(k, GitterSpalte(t, TGitterInhalt::Summe, m_Schuss))
                ->setText(locale.toString(StechenSumme(*schuetze, beginn), 'f', 1));
        }
        gitter->viewport()->update();
    }
}

void TWettkampfSeite::KnoepfeSetzen()
{
    const bool laeuft = Laeuft();
    const auto& paare = m_Wettkampf.StechenPaare();
    for (int t : { 1, 2 }) {
        const TMannschaft& team = m_Wettkampf.Mannschaft(t);
        const bool offen = !team.AufstellungBeendet;
        (t == 1 ? M1KnopfPanel : M2KnopfPanel)->setVisible(!laeuft);
        for (QPushButton* knopf : t == 1 ? std::array { BitBtn13, DelBitBtn, HochM1BitBtn, RunterM1BitBtn, M1FertigBitBtn }
                                         : std::array { BitBtn15, DelM2BitBtn, HochM2BitBtn, RunterM2BitBtn, M2FertigBitBtn })
            knopf->setEnabled(offen);
        (t == 1 ? LoadM1BitBtn : LoadM2BitBtn)->setEnabled(!laeuft);
        (t == 1 ? SaveM1BitBtn : SaveM2BitBtn)->setEnabled(!offen);
        for (int k = 0; k < TLigawettkampf::StechenZeilen; ++k) {
            const int position = paare[static_cast<std::size_t>(k)];
            StechenButtons[static_cast<std::size_t>(k)][static_cast<std::size_t>(t - 1)]->setEnabled(
                m_Wettkampf.Zustand() == TLigawettkampf::Laeuft && position > 0
                && !m_Wettkampf.PaarEntschieden(position, m_RingModus));
        }
    }
    StartWettkampfBitBtn->setText(laeuft ? "Wettkampf\nbeenden" : "Wettkampf\nbeginnen");
    StartWettkampfBitBtn->setEnabled(
        laeuft || (m_Wettkampf.Mannschaft1.AufstellungBeendet && m_Wettkampf.Mannschaft2.AufstellungBeendet));
    WettkampfladenButton->setEnabled(!laeuft);
    BlinkLabel->setVisible(laeuft);
    if (!laeuft) {
        BlinkTimer->stop();
        BlinkLabel->setStyleSheet({});
    }
}

void TWettkampfSeite::ProtokollZeilen()
{
    // The standing and the state once per change, not once per notification: a booked card
    // notifies more than once and the protocol is read by people.
    const char* stand = m_Wettkampf.Mannschaft1.Punkte > m_Wettkampf.Mannschaft2.Punkte ? "Mannschaft 1 führt"
        : m_Wettkampf.Mannschaft2.Punkte > m_Wettkampf.Mannschaft1.Punkte             ? "Mannschaft 2 führt"
                                                                                      : "unentschieden";
    const char* zustand = nullptr;
    switch (m_Wettkampf.Zustand()) {
    case TLigawettkampf::Aufstellung:
        zustand = "Mannschaftsaufstellung ... ";
        break;
    case TLigawettkampf::Beginnt:
        zustand = "Wettkampf beginnt ... ";
        break;
    case TLigawettkampf::Laeuft:
        zustand = "Wettkampf läuft ... ";
        break;
    case TLigawettkampf::Beendet:
        zustand = "Wettkampf beendet.";
        break;
    default:
        break;
    }
    const auto& protokoll = m_Wettkampf.Protokoll;
    const bool schonDa = zustand && protokoll.size() >= 2 && protokoll[protokoll.size() - 2] == stand
        && protokoll.back() == zustand;
    if (zustand && !schonDa) {
        m_Wettkampf.AddProtokoll(stand);
        m_Wettkampf.AddProtokoll(zustand);
    }
    QStringList text;
    for (const std::string& zeile : m_Wettkampf.Protokoll)
        text << Q(zeile);
    if (ProtokollMemo->toPlainText() != text.join('\n')) {
        ProtokollMemo->setPlainText(text.join('\n'));
        ProtokollMemo->verticalScrollBar()->setValue(ProtokollMemo->verticalScrollBar()->maximum());
    }
}

// ---- actions ----

void TWettkampfSeite::Ausfuehren(const std::function<void()>& aktion)
{
    try {
        aktion();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        m_Dienste.Fehler(QString::fromUtf8(e.what()));
    }
}

int TWettkampfSeite::GewaehlteZeile(int t) const
{
    return Gitter(t)->currentRow();
}

void TWettkampfSeite::SpeichernWennAktiv()
{
    // A match in progress lives in the current file; without one there is nothing to keep.
    if (m_Wettkampf.Zustand() != TLigawettkampf::Keiner)
        m_Wettkampf.SaveCurrent();
}

void TWettkampfSeite::SchuetzenauswahlClick(int t)
{
    if (!m_SchuetzeForm || m_Wettkampf.Mannschaft(t).AufstellungBeendet)
        return;
    m_SchuetzeForm->OnAddToTeam = [this](int mannschaft, TSchuetze& schuetze) { ZurMannschaft(mannschaft, schuetze); };
    // Open for picking the current shooter, it shows the register as it was then: shown
    // anew it reads it again, and in team mode.
    m_SchuetzeForm->hide();
    m_SchuetzeForm->SetModus(TSchuetzeForm::Mannschaft);
    if (QWidget* fenster = window())
        m_SchuetzeForm->move(fenster->geometry().center() - m_SchuetzeForm->rect().center());
    m_SchuetzeForm->show();
    m_SchuetzeForm->raise();
    m_SchuetzeForm->activateWindow();
}

void TWettkampfSeite::ZurMannschaft(int t, const TSchuetze& schuetze)
{
    Ausfuehren([&] {
        TMannschaft& team = m_Wettkampf.Mannschaft(t);
        if (team.AufstellungBeendet)
            return;
        m_Wettkampf.SetZustand(TLigawettkampf::Aufstellung);
        if (team.Count() < TMannschaft::MaxSchuetzen) {
            auto kopie = std::make_unique<TSchuetze>();
            kopie->Assign(&schuetze);
            team.AddSchuetze(std::move(kopie));
        }
        m_Wettkampf.SaveCurrent();
        Aktualisieren();
    });
}

void TWettkampfSeite::LoeschenClick(int t)
{
    Ausfuehren([&] {
        TMannschaft& team = m_Wettkampf.Mannschaft(t);
        const int zeile = GewaehlteZeile(t);
        if (team.AufstellungBeendet || zeile < 0 || zeile >= team.Count())
            return;
        if (team.Items(zeile) == m_Wettkampf.currentSchuetze)
            m_Wettkampf.currentSchuetze = nullptr;
        team.Entfernen(zeile);
        SpeichernWennAktiv();
        Aktualisieren();
    });
}

void TWettkampfSeite::Verschieben(int t, int richtung)
{
    Ausfuehren([&] {
        TMannschaft& team = m_Wettkampf.Mannschaft(t);
        const int zeile = GewaehlteZeile(t);
        const int ziel = zeile + richtung;
        if (team.AufstellungBeendet || zeile < 0 || zeile >= team.Count() || ziel < 0 || ziel >= team.Count())
            return;
        team.Tauschen(zeile, ziel);
        Gitter(t)->setCurrentCell(ziel, std::max(0, Gitter(t)->currentColumn()));
        SpeichernWennAktiv();
        Aktualisieren();
    });
}

QString TWettkampfSeite::Dateiname(const QString& datei, const QString& endung) const
{
    return datei.endsWith(endung, Qt::CaseInsensitive) ? datei : datei + endung;
}

void TWettkampfSeite::FertigClick(int t)
{
    Ausfuehren([&] {
        TMannschaft& team = m_Wettkampf.Mannschaft(t);
        if (team.Count() == 0)
            throw EWettkampf("Mannschaft nicht vollständig !");
        const QString vorschlag = QString::fromStdString((programFolder() / (team.Anzeigename() + ".crew")).string());
        const QString datei = m_Dienste.DateiSpeichern("Mannschaft speichern", vorschlag, "mannschaft (*.crew)");
        if (!datei.isEmpty())
            team.SaveToFile(Dateiname(datei, ".crew").toStdString());
        team.AufstellungBeendet = true;
        SpeichernWennAktiv();
        Aktualisieren();
    });
}

void TWettkampfSeite::EinlesenClick(int t)
{
    Ausfuehren([&] {
        if (Laeuft())
            return;
        const QString datei = m_Dienste.DateiOeffnen(
            "Mannschaft einlesen", QString::fromStdString(programFolder().string()), "Mannschaften (*.crew *.CREW)");
        if (datei.isEmpty())
            return;
        TMannschaft& team = m_Wettkampf.Mannschaft(t);
        team.LoadFromFile(datei.toStdString(), &m_Daten.SchuetzeCBTable);
        m_Wettkampf.SetZustand(TLigawettkampf::Aufstellung);
        m_Wettkampf.SaveCurrent();
        Aktualisieren();
    });
}

void TWettkampfSeite::SpeichernClick(int t)
{
    Ausfuehren([&] {
        TMannschaft& team = m_Wettkampf.Mannschaft(t);
        if (!team.AufstellungBeendet)
            return;
        const QString vorschlag = QString::fromStdString((programFolder() / (team.Anzeigename() + ".crew")).string());
        const QString datei = m_Dienste.DateiSpeichern("Mannschaft speichern", vorschlag, "mannschaft (*.crew)");
        if (!datei.isEmpty())
            team.SaveToFile(Dateiname(datei, ".crew").toStdString());
    });
}

void TWettkampfSeite::NameClick(int t)
{
    Ausfuehren([&] {
        // During the match the names stay as the teams started it (and readable).
        if (Laeuft())
            return;
        TMannschaft& team = m_Wettkampf.Mannschaft(t);
        const auto name = m_Dienste.Eingabe(
            QString::fromUtf8("Vereinsname für diesen Wettkampf"), "Neue Bezeichnung  eingeben", Q(team.Name));
        if (!name)
            return;
        // The files hold 80 characters of a name.
        team.Name = name->trimmed().left(80).toStdString();
        SpeichernWennAktiv();
        Aktualisieren();
    });
}

void TWettkampfSeite::StartWettkampfBitBtnClick()
{
    if (Laeuft())
        Beenden();
    else
        Ausfuehren([&] { Beginnen(); });
}

void TWettkampfSeite::Beginnen()
{
    TMannschaft& m1 = m_Wettkampf.Mannschaft1;
    TMannschaft& m2 = m_Wettkampf.Mannschaft2;
    if (m1.Count() == 0)
        throw EWettkampf("Mannschaft 1 ohne Teilnehmer !");
    if (m2.Count() == 0)
        throw EWettkampf("Mannschaft 2 ohne Teilnehmer !");
    if (m1.Count() < 5 || m2.Count() < 5) {
        // Short teams: the line-ups open again, so an operator who answers No can complete them.
        m1.AufstellungBeendet = false;
        m2.AufstellungBeendet = false;
        Aktualisieren();
        if (m1.Count() != m2.Count()
            && !m_Dienste.Warnfrage("Achtung:\nDie Mannschaften sind nicht gleich gross!\nDennoch beginnen ?", "Warnung"))
            return;
    }
    m_Wettkampf.SetSchuesseProSchuetze(m_Schuss);
    m_Wettkampf.SetSerienAnzahl(m_Schuss == 30 ? 3 : 4);
    m_Wettkampf.ScheibenProSerie = TLigawettkampf::ScheibenProSerieBei(m_SchussProScheibe);
    m_Wettkampf.ResetErgebnisse();
    m_Wettkampf.NummerierteScheiben = m_Dienste.Frage("Mit Wettkampfscheiben = Nummerierung der Scheiben");
    m1.AufstellungBeendet = true;
    m2.AufstellungBeendet = true;
    m_Wettkampf.SetZustand(TLigawettkampf::Beginnt);
    m_Wettkampf.SetZustand(TLigawettkampf::Laeuft);
    LaufmodusSetzen(true);
    if (m_SchuetzeForm)
        m_SchuetzeForm->hide();
    emit laufenGeaendert(true);
}

bool TWettkampfSeite::Beenden()
{
    bool beendet = false;
    Ausfuehren([&] {
        QMessageBox frage(QMessageBox::Question, "RIQ", "Wettkampf speichern",
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort, this);
        frage.setObjectName("WettkampfSpeichernFrage");
        frage.button(QMessageBox::Yes)->setText("Ja");
        frage.button(QMessageBox::No)->setText("Nein");
        frage.button(QMessageBox::Abort)->setText("Abbrechen");
        m_Dienste.DialogAusfuehren(frage);
        const auto antwort = frage.standardButton(frage.clickedButton());
        if (antwort == QMessageBox::Yes) {
            const QString vorschlag = QString::fromStdString(
                (programFolder() / (QDate::currentDate().toString("ddMMyyyy") + ".lwk").toStdString()).string());
            const QString datei = m_Dienste.DateiSpeichern("Wettkampf speichern", vorschlag, "Wettkampf (*.lwk *.LWK)");
            if (datei.isEmpty())
                throw EWettkampf("Wettkampf wurde nicht gespeichert !");
            // Kept as ended: loaded again, the evening is looked at, not carried on.
            m_Wettkampf.BeendetSpeichern(Dateiname(datei, ".lwk").toStdString());
        } else if (antwort != QMessageBox::No) {
            return;
        }
        m_Wettkampf.Clear();
        m_Wettkampf.Protokoll.clear();
        LaufmodusSetzen(false);
        m_Wettkampf.SetZustand(TLigawettkampf::Keiner);
        m_Wettkampf.Notify();
        m_Wettkampf.DeleteCurrent();
        Aktualisieren();
        beendet = true;
        emit laufenGeaendert(false);
    });
    return beendet;
}

void TWettkampfSeite::LaufmodusSetzen(bool laeuft)
{
    m_Laufmodus = laeuft;
    KnoepfeSetzen();
    if (laeuft)
        BlinkenStarten();
    Aktualisieren();
}

void TWettkampfSeite::SchuetzeWaehlen(int t, int zeile)
{
    Ausfuehren([&] {
        if (m_Wettkampf.Zustand() != TLigawettkampf::Laeuft)
            return;
        TSchuetze* schuetze = m_Wettkampf.Mannschaft(t).Items(zeile);
        if (!schuetze)
            return;
        m_Wettkampf.currentSchuetze = schuetze;
        emit schuetzeAktuell(schuetze);
        Aktualisieren();
        const int position = zeile + 1;
        const bool imStechen = m_Wettkampf.ImStechen(position);
        if (m_Wettkampf.AlleScheibenGebucht(*schuetze, m_SchussProScheibe) && !imStechen)
            throw EWettkampf("Auf diesen Schützen (" + schuetze->FullName() + ") sind bereits alle Scheiben gebucht");
        if (imStechen && m_Wettkampf.PaarEntschieden(position, m_RingModus))
            throw EWettkampf("Dieser Schütze (" + schuetze->FullName() + ") hat das Stechen bereits beendet !");
        BlinkTimer->stop();
        BlinkLabel->setStyleSheet({});
        QString nummer;
        if (m_Wettkampf.NummerierteScheiben) {
            const auto eingabe = m_Dienste.Eingabe("Scheibe", "Nummer:", {});
            nummer = eingabe ? eingabe->trimmed() : QString();
            if (nummer.isEmpty())
                throw EWettkampf("Ohne Scheibennummer kann die Scheibe nicht gewertet werden !");
        }
        emit scheibeAuswerten(nummer);
    });
}

void TWettkampfSeite::StechenEingabe(int zeile, int t)
{
    Ausfuehren([&] {
        if (zeile < 0 || zeile >= TLigawettkampf::StechenZeilen)
            return;
        const int position = m_Wettkampf.StechenPaare()[static_cast<std::size_t>(zeile)];
        if (position <= 0 || m_Wettkampf.Zustand() != TLigawettkampf::Laeuft)
            return;
        if (m_Wettkampf.PaarEntschieden(position, m_RingModus))
            throw EWettkampf("Dieser Schütze hat das Stechen bereits beendet !");
        const auto text = m_Dienste.Eingabe("Manuelle Treffereingabe", "Ringe", "0");
        if (!text)
            return;
        const auto wert = RingwertAusText(*text);
        if (!wert)
            throw EWettkampf("'" + text->toStdString() + "' ist kein gültiger Gleitkommawert");
        m_Wettkampf.StechenEintragen(t, position, *wert);
        Geaendert();
    });
}

void TWettkampfSeite::StechenDoppelklick(int zeile, int t)
{
    if (m_Wettkampf.Zustand() != TLigawettkampf::Laeuft)
        return;
    StechenEingabe(zeile, t);
}

void TWettkampfSeite::WettkampfladenButtonClick()
{
    Ausfuehren([&] {
        if (Laeuft())
            return;
        const QString datei = m_Dienste.DateiOeffnen(
            "Wettkampf laden", QString::fromStdString(programFolder().string()), "Wettkampf (*.lwk *.LWK)");
        if (datei.isEmpty())
            return;
        m_Wettkampf.LoadFromFile(datei.toStdString(), &m_Daten.SchuetzeCBTable);
        NachLaden();
        emit wettkampfGeladen();
    });
}

void TWettkampfSeite::NachLaden()
{
    m_Wettkampf.Geladen();
    // The file's length decides the regular results, and with them who is in the shoot-off.
    SetSchussZahl(m_Wettkampf.SchuesseProSchuetze());
    m_Wettkampf.StechenNachLaden();
    // A finished match is shown, not carried on.
    if (m_Wettkampf.Zustand() == TLigawettkampf::Beendet)
        m_Wettkampf.SetZustand(TLigawettkampf::Keiner);
    LaufmodusSetzen(m_Wettkampf.Zustand() == TLigawettkampf::Laeuft);
    ProtokollZeilen();
}

// ---- a result's card ----

bool TWettkampfSeite::ErgebnisMenueFuellen(QMenu& menue, int t, int position)
{
    const TSchuetze* schuetze = m_Wettkampf.Mannschaft(t).Items(position - 1);
    if (!schuetze)
        return false;
    const auto& ergebnisse = schuetze->Ergebnisse();
    const QLocale locale;
    for (int i = 0; i < ergebnisse.Count(); ++i) {
        const std::int32_t oid = ergebnisse[i].ScheibenOID;
        QMenu* karte = menue.addMenu(
            QString("Scheibe &%1 Ringe:%2").arg(i + 1).arg(locale.toString(ergebnisse[i].Wert, 'f', 1)));
        QAction* anzeigen = karte->addAction("anzeigen");
        QAction* korrektur = karte->addAction("Trefferkorrektur");
        // A value entered by hand has no card behind it.
        anzeigen->setEnabled(oid > 0);
        korrektur->setEnabled(oid > 0);
        connect(anzeigen, &QAction::triggered, this, [this, oid] { emit karteAnzeigen(oid); });
        connect(korrektur, &QAction::triggered, this, [this, t, position, i] { Trefferkorrektur(t, position, i); });
    }
    return true;
}

void TWettkampfSeite::MenueZeigen(int t, int position, QPoint global)
{
    QMenu menue(this);
    if (ErgebnisMenueFuellen(menue, t, position) && !menue.isEmpty())
        menue.exec(global);
}

void TWettkampfSeite::Trefferkorrektur(int t, int position, int ergebnis)
{
    Ausfuehren([&] {
        TSchuetze* schuetze = m_Wettkampf.Mannschaft(t).Items(position - 1);
        if (!schuetze || ergebnis < 0 || ergebnis >= schuetze->Ergebnisse().Count())
            return;
        const std::int32_t oid = schuetze->Ergebnisse()[ergebnis].ScheibenOID;
        if (oid <= 0)
            return;
        TScheibe karte(1);
        karte.setOID(oid);
        if (!karte.Load(m_Daten.ArchivCBTable, true))
            throw EWettkampf("Die Scheibe " + std::to_string(oid) + " ist nicht mehr im Archiv.");
        TTrefferKorrekturForm dialog(karte, Q(schuetze->FullName()), ergebnis + 1, m_SchussProScheibe, m_Dienste, this);
        if (!m_Dienste.DialogAusfuehren(dialog))
            return;
        const double summe = TrefferKorrekturUebernehmen(dialog, karte, m_RingModus);
        // The card first: a result that names a card must never run ahead of it.
        karte.Save(m_Daten.ArchivCBTable);
        m_Wettkampf.ErgebnisKorrigieren(oid, summe);
        Geaendert();
        m_Dienste.Hinweis("Wettkampfdaten gespeichert");
    });
}

// ---- keys ----

bool TWettkampfSeite::eventFilter(QObject* objekt, QEvent* ereignis)
{
    for (int t : { 1, 2 }) {
        QTableWidget* gitter = Gitter(t);
        if (objekt != gitter)
            continue;
        if (ereignis->type() == QEvent::FocusIn || ereignis->type() == QEvent::FocusOut)
            gitter->viewport()->update();
        if (ereignis->type() != QEvent::KeyPress)
            break;
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            SchuetzeWaehlen(t, gitter->currentRow());
            return true;
        }
        // Across to the opponent on the same row.
        if ((t == 1 && taste == Qt::Key_Right) || (t == 2 && taste == Qt::Key_Left)) {
            QTableWidget* anderes = Gitter(3 - t);
            anderes->setCurrentCell(std::max(0, gitter->currentRow()), 0);
            anderes->setFocus();
            return true;
        }
        break;
    }
    return QWidget::eventFilter(objekt, ereignis);
}

} // namespace riq
