/*
 * Builds the archive page around two lists. The result list is ListView1, filled by the search;
 * the selection list is ListView2, backed by m_Auswahl. A search checks the date, opens the table
 * handle lazily through Geoeffnet and runs ArchivSuchen. It shows the rows and keeps each one in
 * m_Zeilen by archive key, and ">" and ">>>" copy from there into m_Auswahl. Every list row
 * carries its key in column 0 under OidRolle: Schluessel reads it back, and a double-click sends
 * it out as karteOeffnen. The statistics, CSV, shooter and intro buttons only emit signals for the
 * window to handle.
 */
#include "TArchivSeite.h"

#include "QtText.h"
#include "ScheibenCodes.h"
#include "TDataModule1.h"
#include "TDbfTable.h"
#include "TQtFensterDienste.h"
#include "TSchuetze.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <map>

namespace riq {

namespace {

// The item data role under which each row's archive key is stored in column 0.
constexpr int OidRolle = Qt::UserRole;

// A flat, read-only list in which several whole rows can be selected. Uniform row heights let the
// view skip measuring each row.
QTreeWidget* Liste(const QStringList& spalten, QWidget* eltern)
{
    auto* liste = new QTreeWidget(eltern);
    liste->setHeaderLabels(spalten);
    liste->setRootIsDecorated(false);
    liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    liste->setUniformRowHeights(true);
    liste->header()->setStretchLastSection(true);
    return liste;
}

QPushButton* Knopf(const QString& text, QWidget* eltern, const char* name)
{
    auto* knopf = new QPushButton(text, eltern);
    knopf->setObjectName(name);
    return knopf;
}

// Walks the top-level rows in display order, collecting every key or only those of selected rows.
// An empty list gives an empty vector.
std::vector<std::int32_t> Schluessel(const QTreeWidget& liste, bool nurGewaehlte)
{
    std::vector<std::int32_t> oids;
    for (int i = 0; i < liste.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* zeile = liste.topLevelItem(i);
        if (!nurGewaehlte || zeile->isSelected())
            oids.push_back(zeile->data(0, OidRolle).toInt());
    }
    return oids;
}

} // namespace

TArchivSeite::TArchivSeite(TDataModule1& daten, TQtFensterDienste& dienste, QWidget* parent)
    : QWidget(parent)
    , m_Daten(daten)
    , m_Dienste(dienste)
{
    setObjectName("ArchivTabSheet");
    auto* haupt = new QHBoxLayout(this);

    // ---- left: results and the search ----
    auto* links = new QGroupBox("Scheiben im Archiv (passend zur Suche)", this);
    auto* lLayout = new QVBoxLayout(links);
    ListView1 = Liste({ "Datum", "Typ", "Schütze", "Bemerkung" }, links);
    ListView1->setObjectName("ListView1");
    lLayout->addWidget(ListView1, 1);
    BitBtn12 = Knopf("Löschen", links, "BitBtn12");
    BitBtn12->setToolTip("Datensatz löschen");
    lLayout->addWidget(BitBtn12, 0, Qt::AlignLeft);
    auto* suche = new QGroupBox("Suchkriterien", links);
    auto* sLayout = new QGridLayout(suche);
    SchuetzeEdit = new QLineEdit(suche);
    SchuetzeEdit->setObjectName("SchuetzeEdit");
    SchuetzeEdit->setReadOnly(true);
    SchuetzeEdit->setToolTip("Entf: ohne Schützen suchen");
    // Key presses in the read-only shooter field go through eventFilter, where Delete and
    // Backspace clear it.
    SchuetzeEdit->installEventFilter(this);
    BitBtn2 = Knopf("Schüt&ze", suche, "BitBtn2");
    SDatumEdit = new QLineEdit(suche);
    SDatumEdit->setObjectName("SDatumEdit");
    SDatumEdit->setPlaceholderText("TT.MM.JJJJ");
    SBemerkungEdit = new QLineEdit(suche);
    SBemerkungEdit->setObjectName("SBemerkungEdit");
    SearchButton = Knopf("&Suche", suche, "SearchButton");
    sLayout->addWidget(new QLabel("Schütze", suche), 0, 0);
    sLayout->addWidget(SchuetzeEdit, 0, 1);
    sLayout->addWidget(BitBtn2, 0, 2);
    sLayout->addWidget(new QLabel("Datum", suche), 1, 0);
    sLayout->addWidget(SDatumEdit, 1, 1);
    sLayout->addWidget(new QLabel("Bemerkung", suche), 2, 0);
    sLayout->addWidget(SBemerkungEdit, 2, 1);
    sLayout->addWidget(SearchButton, 2, 2);
    lLayout->addWidget(suche);
    haupt->addWidget(links, 3);

    // ---- between: into the selection ----
    auto* mitte = new QVBoxLayout;
    EinerButton = Knopf(">", this, "EinerButton");
    ZweiButton = Knopf(">>", this, "ZweiButton");
    AlleButton = Knopf(">>>", this, "AlleButton");
    EinerButton->setToolTip("gewählte Scheiben in die Statistik");
    ZweiButton->setToolTip("gewählte Scheiben in die Statistik");
    AlleButton->setToolTip("alle gefundenen Scheiben in die Statistik");
    mitte->addStretch();
    for (QPushButton* k : { EinerButton, ZweiButton, AlleButton }) {
        k->setFixedWidth(48);
        mitte->addWidget(k);
    }
    mitte->addStretch();
    haupt->addLayout(mitte);

    // ---- right: the selection ----
    auto* rechts = new QGroupBox("Scheiben die in die Statistik eingehen sollen", this);
    auto* rLayout = new QVBoxLayout(rechts);
    ListView2 = Liste({ "Datum", "Schütze", "Bemerkung" }, rechts);
    ListView2->setObjectName("ListView2");
    rLayout->addWidget(ListView2, 1);
    BitBtn16 = Knopf("Löschen", rechts, "BitBtn16");
    BitBtn16->setToolTip("Datensatz löschen");
    rLayout->addWidget(BitBtn16, 0, Qt::AlignLeft);
    auto* unten = new QHBoxLayout;
    BitBtn7 = Knopf("S&tatistik", rechts, "BitBtn7");
    BitBtn22 = Knopf("CSV\nExport", rechts, "BitBtn22");
    BitBtn24 = Knopf("CSV\nsetup", rechts, "BitBtn24");
    // Hidden from the start; like BitBtn7 and BitBtn22, it is enabled only once something enters
    // the selection.
    BitBtn24->hide();
    for (QPushButton* k : { BitBtn7, BitBtn22, BitBtn24 }) {
        k->setEnabled(false);
        k->setMinimumHeight(44);
        unten->addWidget(k);
    }
    unten->addStretch();
    rLayout->addLayout(unten);
    haupt->addWidget(rechts, 2);

    // ---- the page's button column ----
    auto* spalte = new QVBoxLayout;
    BitBtn18 = Knopf("S&tatistik", this, "BitBtn18");
    auto* intro = Knopf("Zum &Intro", this, "ArchivIntroButton");
    for (QPushButton* k : { BitBtn18, intro }) {
        k->setMinimumSize(150, 36);
        spalte->addWidget(k);
    }
    spalte->addStretch();
    haupt->addLayout(spalte);

    connect(SearchButton, &QPushButton::clicked, this, &TArchivSeite::SearchButtonClick);
    // Enter in the date or remark field searches as "&Suche" does.
    connect(SDatumEdit, &QLineEdit::returnPressed, this, &TArchivSeite::SearchButtonClick);
    connect(SBemerkungEdit, &QLineEdit::returnPressed, this, &TArchivSeite::SearchButtonClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TArchivSeite::schuetzeWaehlen);
    connect(EinerButton, &QPushButton::clicked, this, &TArchivSeite::EinerButtonClick);
    // ">" and ">>" run the same slot and so do the same thing.
    connect(ZweiButton, &QPushButton::clicked, this, &TArchivSeite::EinerButtonClick);
    connect(AlleButton, &QPushButton::clicked, this, &TArchivSeite::AlleButtonClick);
    connect(BitBtn12, &QPushButton::clicked, this, &TArchivSeite::BitBtn12Click);
    connect(BitBtn16, &QPushButton::clicked, this, &TArchivSeite::BitBtn16Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TArchivSeite::statistikGewuenscht);
    connect(BitBtn18, &QPushButton::clicked, this, &TArchivSeite::statistikGewuenscht);
    connect(BitBtn22, &QPushButton::clicked, this, &TArchivSeite::csvExportGewuenscht);
    connect(BitBtn24, &QPushButton::clicked, this, &TArchivSeite::csvSetupGewuenscht);
    connect(intro, &QPushButton::clicked, this, &TArchivSeite::introGewaehlt);
    // Both lists store the key in the same place, so a double-click in either one opens the card
    // the same way.
    for (QTreeWidget* liste : { ListView1, ListView2 })
        connect(liste, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* zeile) { emit karteOeffnen(zeile->data(0, OidRolle).toInt()); });
}

TArchivSeite::~TArchivSeite() = default;

// Returns the cached handle once there is one. The new table lives in a local until OpenAlias
// succeeds, so a failure leaves m_Tabelle null and the next call tries again.
bool TArchivSeite::Geoeffnet()
{
    if (m_Tabelle)
        return true;
    try {
        auto tabelle = std::make_unique<TDbfTable>(m_Daten.CBEngine1);
        m_Daten.OpenAlias(*tabelle, "scheiben");
        m_Tabelle = std::move(tabelle);
        return true;
    } catch (const std::exception& e) {
        m_Dienste.Fehler("Das Archiv kann nicht geöffnet werden:\n" + Q(e.what()));
        return false;
    }
}

void TArchivSeite::Aktivieren()
{
    Geoeffnet();
    SearchButton->setFocus();
}

// ---- the search ----

void TArchivSeite::SetSuchSchuetze(std::int32_t oid, const QString& name)
{
    // A key of zero or below means any shooter, and then the name is dropped too, so the field
    // never shows a name without a key.
    m_SuchSchuetze = oid > 0 ? oid : 0;
    SchuetzeEdit->setText(m_SuchSchuetze > 0 ? name : QString());
}

bool TArchivSeite::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // "Schütze" takes no typing; Delete searches without a shooter again.
    if (objekt == SchuetzeEdit && ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Delete || taste == Qt::Key_Backspace)
            SetSuchSchuetze(0, {});
    }
    // The base result is returned, so the key still reaches the field; being read-only, it ignores
    // the typing itself.
    return QWidget::eventFilter(objekt, ereignis);
}

void TArchivSeite::SearchButtonClick()
{
    // The date is checked before the table is opened, so a bad date is reported even when the
    // archive cannot be opened. Either failure leaves ListView1 and m_Zeilen as they were.
    TArchivKriterien kriterien;
    kriterien.SOID = m_SuchSchuetze;
    const QString datum = SDatumEdit->text().trimmed();
    if (!datum.isEmpty()) {
        kriterien.Datum = DatumLesen(datum.toStdString());
        if (!kriterien.Datum) {
            m_Dienste.Fehler("„" + datum + "“ ist kein gültiges Datum.");
            return;
        }
        // The field is rewritten in DatumText's form, so the operator sees how the date was read.
        SDatumEdit->setText(Q(DatumText(kriterien.Datum)));
    }
    kriterien.Bemerkung = SBemerkungEdit->text().toStdString();
    if (!Geoeffnet())
        return;
    std::vector<TArchivZeile> zeilen;
    try {
        // A search that throws is reported, and the old results stay in place.
        zeilen = ArchivSuchen(*m_Tabelle, kriterien);
    } catch (const std::exception& e) {
        m_Dienste.Fehler(Q(e.what()));
        return;
    }
    ListView1->clear();
    // Caches shooter names per search. try_emplace reports a new key only the first time, so ten
    // rows from two shooters need just two SchuetzenName lookups.
    std::map<std::int32_t, QString> namen;
    QList<QTreeWidgetItem*> neu;
    neu.reserve(static_cast<qsizetype>(zeilen.size()));
    for (const TArchivZeile& z : zeilen) {
        auto [name, frisch] = namen.try_emplace(z.SOID);
        if (frisch)
            name->second = Q(SchuetzenName(m_Daten, z.SOID));
        auto* zeile = new QTreeWidgetItem(
            QStringList { Q(DatumText(z.Datum)), Q(ScheibentypText(z.Typ)), name->second, Q(z.Bemerkung) });
        zeile->setData(0, OidRolle, z.OID);
        zeile->setToolTip(0, QString::number(z.OID));
        neu.append(zeile);
    }
    // All rows are added in one call instead of one by one.
    ListView1->addTopLevelItems(neu);
    // The rows are moved into m_Zeilen only after the list is built from them; zeilen is not read
    // again. m_Zeilen then matches exactly the rows shown.
    m_Zeilen.clear();
    for (TArchivZeile& z : zeilen)
        m_Zeilen.emplace(z.OID, std::move(z));
}

std::vector<std::int32_t> TArchivSeite::Ergebnisse() const
{
    return Schluessel(*ListView1, false);
}

// ---- the selection ----

void TArchivSeite::EinerButtonClick()
{
    Hinzufuegen(false);
}

void TArchivSeite::AlleButtonClick()
{
    Hinzufuegen(true);
}

// With alle set, every result row is added; otherwise only the selected ones. A key missing from
// m_Zeilen is skipped. A key already in m_Auswahl is also skipped, found by a linear search. The
// shooter name is looked up again for each row added.
void TArchivSeite::Hinzufuegen(bool alle)
{
    for (std::int32_t oid : Schluessel(*ListView1, !alle)) {
        const auto gefunden = m_Zeilen.find(oid);
        if (gefunden == m_Zeilen.end())
            continue;
        const bool schonDa
            = std::any_of(m_Auswahl.begin(), m_Auswahl.end(), [oid](const TAuswahl& a) { return a.OID == oid; });
        if (schonDa)
            continue;
        const TArchivZeile& z = gefunden->second;
        TAuswahl auswahl { z.OID, z.SOID, z.Datum, z.Bemerkung, SchuetzenName(m_Daten, z.SOID) };
        auto* zeile = new QTreeWidgetItem(
            ListView2, QStringList { Q(DatumText(auswahl.Datum)), Q(auswahl.SName), Q(auswahl.Bemerkung) });
        zeile->setData(0, OidRolle, oid);
        zeile->setToolTip(0, QString::number(oid));
        m_Auswahl.push_back(std::move(auswahl));
        // Once there is a selection the statistics stay offered, also when it is emptied.
        BitBtn7->setEnabled(true);
        // The CSV buttons follow m_CSVAktiv as it is when a row is added; changing it later does
        // not touch buttons already enabled.
        if (m_CSVAktiv) {
            BitBtn22->setEnabled(true);
            BitBtn24->setEnabled(true);
        }
    }
}

void TArchivSeite::BitBtn12Click()
{
    const std::vector<std::int32_t> oids = Schluessel(*ListView1, true);
    // Nothing selected means no question and no table access.
    if (oids.empty() || !Geoeffnet())
        return;
    if (!m_Dienste.Frage("Diese Scheibe(n) aus dem Archiv löschen ?"))
        return;
    try {
        ArchivKartenLoeschen(*m_Tabelle, oids);
    } catch (const std::exception& e) {
        m_Dienste.Fehler(Q(e.what()));
    }
    // The rows are walked from the back, so taking one out does not shift the indexes still to be
    // visited. takeTopLevelItem hands the row over, and delete frees it.
    for (int i = ListView1->topLevelItemCount() - 1; i >= 0; --i)
        if (ListView1->topLevelItem(i)->isSelected())
            delete ListView1->takeTopLevelItem(i);
    for (std::int32_t oid : oids)
        m_Zeilen.erase(oid);
    // The whole selection is emptied, not just the rows of the deleted cards.
    m_Auswahl.clear();
    ListView2->clear();
}

void TArchivSeite::BitBtn16Click()
{
    const std::vector<std::int32_t> oids = Schluessel(*ListView2, true);
    if (oids.empty() || !m_Dienste.Frage("Diese Scheibe(n) aus der Statistik löschen ?"))
        return;
    // The rows are walked backwards as in BitBtn12Click. Each removed row also removes its entry
    // from m_Auswahl by key, so the list and the vector stay in step.
    for (int i = ListView2->topLevelItemCount() - 1; i >= 0; --i) {
        if (!ListView2->topLevelItem(i)->isSelected())
            continue;
        const std::int32_t oid = ListView2->topLevelItem(i)->data(0, OidRolle).toInt();
        std::erase_if(m_Auswahl, [oid](const TAuswahl& a) { return a.OID == oid; });
        delete ListView2->takeTopLevelItem(i);
    }
}

} // namespace riq
