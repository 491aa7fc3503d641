// The grids of the competition page: each team's column (its grid, line-up buttons and shoot-off
// rows) built, the team grids and the standing filled, and each result's card behind the grids.

#include "TWettkampfSeite.h"

#include "TDataModule1.h"
#include "TLigawettkampf.h"
#include "TQtFensterDienste.h"
#include "TScheibe.h"
#include "TTrefferKorrekturForm.h"
#include "TWettkampfGitter.h"
#include "WettkampfSeiteIntern.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace riq {

using namespace wettkampfseite;

namespace {

const QColor Getoent(225, 232, 245); // positions 6 and 7, the substitutes' rows
const QColor Offen(255, 255, 0); // a series still to be shot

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

} // namespace

// ---- building a team's column ----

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

// ---- the team grids and the standing ----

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

} // namespace riq
