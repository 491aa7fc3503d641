#include "TSchuetzeForm.h"

#include "TDataModule1.h"
#include "TQtFensterDienste.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <set>

namespace riq {

namespace {

constexpr int ZeilenHoehe = 40;
// The shooter's OID and its place in the form's list, kept with each row.
constexpr int OidRolle = Qt::UserRole;
constexpr int IndexRolle = Qt::UserRole + 1;
const QString DateiFilter = "csv (*.csv);;Textdatei (*.txt);;Alle (*)";

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string S(const QString& text)
{
    return text.toStdString();
}

} // namespace

// Draws a row on 40 pixels: the name at the top left, the club in bold from the middle, the
// first remark in italics below the name.
class TSchuetzeForm::TZeilenMaler : public QStyledItemDelegate {
public:
    TZeilenMaler(TSchuetzeForm& form)
        : QStyledItemDelegate(&form)
        , m_Form(form)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), ZeilenHoehe);
    }

    void paint(QPainter* maler, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TSchuetze* schuetze = m_Form.Schuetze(index.data(IndexRolle).toInt());
        if (!schuetze)
            return;
        maler->save();
        const bool gewaehlt = option.state & QStyle::State_Selected;
        maler->fillRect(option.rect, gewaehlt ? option.palette.highlight() : option.palette.base());
        maler->setPen(option.palette.mid().color());
        maler->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        maler->setPen(gewaehlt ? option.palette.highlightedText().color() : option.palette.text().color());
        const QRect r = option.rect.adjusted(4, 2, -4, -2);

        QFont schrift = option.font;
        schrift.setPointSize(8);
        maler->setFont(schrift);
        maler->drawText(QRect(r.left(), r.top(), r.width() / 2 - 4, r.height() / 2), Qt::AlignLeft | Qt::AlignTop,
            (Q(schuetze->Name()) + " " + Q(schuetze->Vorname())).trimmed());
        QFont kursiv = schrift;
        kursiv.setItalic(true);
        maler->setFont(kursiv);
        maler->drawText(QRect(r.left(), r.top() + 14, r.width() / 2 - 4, r.height() - 14), Qt::AlignLeft | Qt::AlignTop,
            Q(schuetze->Bem1()));
        QFont fett = option.font;
        fett.setBold(true);
        maler->setFont(fett);
        maler->drawText(QRect(r.left() + r.width() / 2, r.top(), r.width() / 2, r.height()),
            Qt::AlignLeft | Qt::AlignVCenter, Q(schuetze->Verein()));
        maler->restore();
    }

private:
    TSchuetzeForm& m_Form;
};

// The list as a drag source: a dragged row carries its shooter's OID.
class TSchuetzeForm::TListe : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QStringList mimeTypes() const override { return { MimeTyp }; }
    QMimeData* mimeData(const QList<QListWidgetItem*>& zeilen) const override
    {
        const QListWidgetItem* zeile = currentItem() ? currentItem() : (zeilen.isEmpty() ? nullptr : zeilen.front());
        if (!zeile)
            return nullptr;
        auto* daten = new QMimeData;
        daten->setData(MimeTyp, QByteArray::number(zeile->data(OidRolle).toInt()));
        return daten;
    }
};

TSchuetzeForm::TSchuetzeForm(TDataModule1& daten, TQtFensterDienste& dienste, QWidget* parent)
    : QDialog(parent)
    , m_Daten(daten)
    , m_Dienste(dienste)
{
    setObjectName("SchuetzeForm");
    setWindowTitle("Schützendaten");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    SeitenAufbauen();
    SetModus(Einzelwahl);
    ZustandSetzen(Blaettern);
}

TSchuetzeForm::~TSchuetzeForm() = default;

void TSchuetzeForm::SeitenAufbauen()
{
    auto* haupt = new QHBoxLayout(this);

    auto* links = new QVBoxLayout;
    ListBox1 = new TListe(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setItemDelegate(new TZeilenMaler(*this));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setDragEnabled(true);
    ListBox1->setDragDropMode(QAbstractItemView::DragOnly);
    ListBox1->setMinimumWidth(360);
    ListBox1->installEventFilter(this);
    links->addWidget(ListBox1, 1);
    Panel2 = new QWidget(this);
    auto* teamLayout = new QHBoxLayout(Panel2);
    teamLayout->setContentsMargins(0, 0, 0, 0);
    BitBtn1 = new QPushButton("zu Mannschaft &1 hinzufügen", Panel2);
    BitBtn2 = new QPushButton("zu Mannschaft &2 hinzufügen", Panel2);
    teamLayout->addWidget(BitBtn1);
    teamLayout->addWidget(BitBtn2);
    links->addWidget(Panel2);
    auto* wahl = new QHBoxLayout;
    OKButton = new QPushButton("OK", this);
    Button2 = new QPushButton("A&bbruch", this);
    wahl->addStretch();
    wahl->addWidget(OKButton);
    wahl->addWidget(Button2);
    links->addLayout(wahl);
    haupt->addLayout(links, 1);

    auto* rechts = new QVBoxLayout;
    Seiten = new QTabWidget(this);
    Seiten->setObjectName("PageControl1");
    rechts->addWidget(Seiten, 1);
    CSVProtokollMemo = new QPlainTextEdit(this);
    CSVProtokollMemo->setObjectName("CSVProtokollMemo");
    CSVProtokollMemo->setReadOnly(true);
    CSVProtokollMemo->hide();
    rechts->addWidget(CSVProtokollMemo, 1);
    haupt->addLayout(rechts, 1);

    auto zeile = [](QFormLayout* form, const QString& text, QLineEdit*& feld, QWidget* eltern) {
        feld = new QLineEdit(eltern);
        feld->setMaxLength(80);
        form->addRow(text, feld);
    };

    // ---- "Suchen" ----
    auto* suchen = new QWidget(Seiten);
    suchen->setObjectName("TabSheet1");
    auto* sLayout = new QVBoxLayout(suchen);
    auto* sForm = new QFormLayout;
    zeile(sForm, "Vorname", SVNamEdit, suchen);
    zeile(sForm, "Name", SNNamEdit, suchen);
    zeile(sForm, "Bemerkung", SBem1Edit, suchen);
    zeile(sForm, "Bemerkung 2", SBem2Edit, suchen);
    SVereinEdit = new QComboBox(suchen);
    SVereinEdit->setEditable(true);
    SVereinEdit->setInsertPolicy(QComboBox::NoInsert);
    sForm->addRow("Verein", SVereinEdit);
    sLayout->addLayout(sForm);
    auto* sKnoepfe = new QHBoxLayout;
    SearchButton = new QPushButton("&Suche", suchen);
    auto* schliessen1 = new QPushButton("Schließen", suchen);
    schliessen1->setObjectName("Button3");
    sKnoepfe->addWidget(SearchButton);
    sKnoepfe->addStretch();
    sKnoepfe->addWidget(schliessen1);
    sLayout->addStretch();
    sLayout->addLayout(sKnoepfe);
    Seiten->addTab(suchen, "Suchen");

    // ---- "Bearbeiten" ----
    auto* bearbeiten = new QWidget(Seiten);
    bearbeiten->setObjectName("TabSheet2");
    auto* bLayout = new QVBoxLayout(bearbeiten);
    auto* bForm = new QFormLayout;
    zeile(bForm, "Vorname", SchuetzeVornameEdit, bearbeiten);
    zeile(bForm, "Name", SchuetzeNameEdit, bearbeiten);
    zeile(bForm, "Bemerkung", SchuetzeBem1Edit, bearbeiten);
    zeile(bForm, "Bemerkung 2", SchuetzeBem2Edit, bearbeiten);
    zeile(bForm, "Verein", VereinEdit, bearbeiten);
    bLayout->addLayout(bForm);
    auto* bKnoepfe = new QHBoxLayout;
    NewButton = new QPushButton("&Neu", bearbeiten);
    SaveButton = new QPushButton("S&peichern", bearbeiten);
    DelButton = new QPushButton("&Löschen", bearbeiten);
    DelButton->setEnabled(false);
    auto* schliessen2 = new QPushButton("Schließen", bearbeiten);
    schliessen2->setObjectName("Button1");
    for (QPushButton* k : { NewButton, SaveButton, DelButton })
        bKnoepfe->addWidget(k);
    bKnoepfe->addStretch();
    bKnoepfe->addWidget(schliessen2);
    bLayout->addStretch();
    bLayout->addLayout(bKnoepfe);
    Seiten->addTab(bearbeiten, "Bearbeiten");

    // ---- "CSV-Export/Import" ----
    auto* csv = new QWidget(Seiten);
    csv->setObjectName("SchuetzenCSVExportTabSheet");
    auto* cLayout = new QVBoxLayout(csv);
    cLayout->addWidget(new QLabel("Import/Export Datei:", csv));
    auto* dateiZeile = new QHBoxLayout;
    ImportExportLabeledEdit = new QLineEdit(csv);
    DefineImportExportFileButton = new QPushButton("..", csv);
    DefineImportExportFileButton->setFixedWidth(32);
    dateiZeile->addWidget(ImportExportLabeledEdit, 1);
    dateiZeile->addWidget(DefineImportExportFileButton);
    cLayout->addLayout(dateiZeile);
    auto* trenner = new QWidget(csv);
    auto* tLayout = new QVBoxLayout(trenner);
    tLayout->setContentsMargins(0, 0, 0, 0);
    tLayout->addWidget(new QLabel("Trennzeichen", trenner));
    RadioGroup1 = new QButtonGroup(this);
    const char* texte[] = { "; Semikolon", ", Komma", "Tab Tabulator", ". Punkt" };
    for (int i = 0; i < 4; ++i) {
        auto* knopf = new QRadioButton(texte[i], trenner);
        RadioGroup1->addButton(knopf, i);
        tLayout->addWidget(knopf);
    }
    RadioGroup1->button(0)->setChecked(true);
    cLayout->addWidget(trenner);
    cLayout->addWidget(new QLabel("Bemerkung für alle neu importierten Schützen", csv));
    ImportBemerkungLabeledEdit = new QLineEdit(csv);
    cLayout->addWidget(ImportBemerkungLabeledEdit);
    auto* cKnoepfe = new QHBoxLayout;
    // CSV is what they write and read; Excel is only one of the programs that open it.
    SchuetzenExportBitBtn = new QPushButton("CSV-Export", csv);
    SchuetzeImportBitBtn = new QPushButton("CSV-Import", csv);
    cKnoepfe->addWidget(SchuetzenExportBitBtn);
    cKnoepfe->addWidget(SchuetzeImportBitBtn);
    cKnoepfe->addStretch();
    cLayout->addStretch();
    cLayout->addLayout(cKnoepfe);
    Seiten->addTab(csv, "CSV-Export/Import");

    connect(SearchButton, &QPushButton::clicked, this, &TSchuetzeForm::SearchButtonClick);
    connect(schliessen1, &QPushButton::clicked, this, &QDialog::close);
    connect(schliessen2, &QPushButton::clicked, this, &QDialog::close);
    connect(NewButton, &QPushButton::clicked, this, &TSchuetzeForm::NewButtonClick);
    connect(SaveButton, &QPushButton::clicked, this, &TSchuetzeForm::SaveButtonClick);
    connect(DelButton, &QPushButton::clicked, this, &TSchuetzeForm::DelButtonClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TSchuetzeForm::Team1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TSchuetzeForm::Team2Click);
    connect(OKButton, &QPushButton::clicked, this, [this] { Auswaehlen(ListBox1->currentRow()); });
    connect(Button2, &QPushButton::clicked, this, [this] {
        if (OnSelect)
            OnSelect(nullptr);
    });
    connect(SchuetzenExportBitBtn, &QPushButton::clicked, this, &TSchuetzeForm::SchuetzenExportBitBtnClick);
    connect(SchuetzeImportBitBtn, &QPushButton::clicked, this, &TSchuetzeForm::SchuetzeImportBitBtnClick);
    connect(DefineImportExportFileButton, &QPushButton::clicked, this, [this] {
        const QString datei
            = m_Dienste.DateiSpeichern("Import/Export Datei", ImportExportLabeledEdit->text(), DateiFilter);
        if (!datei.isEmpty())
            ImportExportLabeledEdit->setText(datei);
    });
    connect(ListBox1, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* zeile) { ZeileGewaehlt(ListBox1->row(zeile)); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* zeile) { Auswaehlen(ListBox1->row(zeile)); });

    // Typing in a search field makes searching the default; typing in an edit field, saving.
    for (QLineEdit* feld : { SVNamEdit, SNNamEdit, SBem1Edit, SBem2Edit })
        connect(feld, &QLineEdit::textEdited, this, [this] { SearchButton->setDefault(true); });
    connect(SVereinEdit, &QComboBox::editTextChanged, this, [this] { SearchButton->setDefault(true); });
    for (QLineEdit* feld : { SchuetzeNameEdit, SchuetzeVornameEdit, SchuetzeBem1Edit, SchuetzeBem2Edit, VereinEdit })
        connect(feld, &QLineEdit::textEdited, this, [this] {
            // Typing with no shooter chosen begins a new one: "S&peichern" is there at once.
            if (m_Zustand == Blaettern)
                ZustandSetzen(NeuAnlegen);
            SaveButton->setDefault(true);
        });
}

// ---- modes and states ----

void TSchuetzeForm::SetModus(int modus)
{
    m_Modus = modus == Mannschaft ? Mannschaft : Einzelwahl;
    const bool team = m_Modus == Mannschaft;
    ListBox1->setSelectionMode(team ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    ListBox1->setToolTip(team ? "Schützen markieren und auf die Schützenliste ''ziehen''" : QString());
    Panel2->setVisible(team);
    OKButton->setVisible(!team);
    Button2->setVisible(false);
}

void TSchuetzeForm::SetCSVAktiv(bool aktiv)
{
    m_CSVAktiv = aktiv;
    SchuetzenExportBitBtn->setEnabled(aktiv);
    SchuetzeImportBitBtn->setEnabled(aktiv);
}

void TSchuetzeForm::CSVSeiteZeigen()
{
    m_CSVSeiteZeigen = true;
    Seiten->setCurrentIndex(2);
}

void TSchuetzeForm::NeuerSchuetzeBeimZeigen()
{
    m_NeuBeimZeigen = true;
}

void TSchuetzeForm::ZustandSetzen(int zustand)
{
    m_Zustand = zustand;
    NewButton->setEnabled(zustand != NeuAnlegen);
    SaveButton->setEnabled(zustand != Blaettern);
}

TSchuetze* TSchuetzeForm::Schuetze(int zeile) const
{
    if (zeile < 0 || zeile >= Anzahl())
        return nullptr;
    return m_Schuetzen[static_cast<size_t>(zeile)].get();
}

TSchuetze* TSchuetzeForm::AktuellerSchuetze() const
{
    return Schuetze(ListBox1->currentRow());
}

// ---- the list ----

TSuchKriterien TSchuetzeForm::Kriterien() const
{
    return { S(SVNamEdit->text()), S(SNNamEdit->text()), S(SBem1Edit->text()), S(SBem2Edit->text()),
        S(SVereinEdit->currentText()) };
}

void TSchuetzeForm::ListeFuellen(const TSuchKriterien& kriterien)
{
    ListBox1->clear();
    m_Schuetzen.clear();
    const QString verein = SVereinEdit->currentText();
    SVereinEdit->clear();
    try {
        m_Schuetzen = SchuetzenSuchen(m_Daten, kriterien);
    } catch (const std::exception& e) {
        m_Dienste.Fehler(Q(e.what()));
    }
    std::set<std::string> vereine;
    for (size_t i = 0; i < m_Schuetzen.size(); ++i) {
        const TSchuetze& s = *m_Schuetzen[i];
        auto* zeile = new QListWidgetItem(Q(s.Name() + " " + s.Vorname() + " " + s.Verein()), ListBox1);
        zeile->setData(OidRolle, s.OID());
        zeile->setData(IndexRolle, static_cast<int>(i));
        if (vereine.insert(s.Verein()).second)
            SVereinEdit->addItem(Q(s.Verein()));
    }
    SVereinEdit->setEditText(verein);
}

void TSchuetzeForm::SearchButtonClick()
{
    ListeFuellen(Kriterien());
}

void TSchuetzeForm::ZeileGewaehlt(int zeile)
{
    const TSchuetze* s = Schuetze(zeile);
    if (!s)
        return;
    DelButton->setEnabled(true);
    SchuetzeNameEdit->setText(Q(s->Name()));
    SchuetzeVornameEdit->setText(Q(s->Vorname()));
    SchuetzeBem1Edit->setText(Q(s->Bem1()));
    SchuetzeBem2Edit->setText(Q(s->Bem2()));
    VereinEdit->setText(Q(s->Verein()));
    ZustandSetzen(Aendern);
}

void TSchuetzeForm::Auswaehlen(int zeile)
{
    TSchuetze* s = Schuetze(zeile);
    if (s && OnSelect)
        OnSelect(s);
}

// ---- editing ----

void TSchuetzeForm::NewButtonClick()
{
    ZustandSetzen(NeuAnlegen);
    for (QLineEdit* feld : { SchuetzeNameEdit, SchuetzeVornameEdit, SchuetzeBem1Edit, SchuetzeBem2Edit })
        feld->clear();
    ListeFuellen();
    ListBox1->clearSelection();
    ListBox1->setCurrentRow(-1);
    DelButton->setEnabled(false);
    SchuetzeVornameEdit->setFocus();
}

void TSchuetzeForm::SaveButtonClick()
{
    if (m_Zustand == Blaettern)
        return;
    TSchuetze neu;
    const TSchuetze* gewaehlt = AktuellerSchuetze();
    // Without a chosen row the shooter is stored as a new one.
    neu.setOID(m_Zustand == Aendern && gewaehlt ? gewaehlt->OID() : -1);
    neu.SetName(S(SchuetzeNameEdit->text()));
    neu.SetVorname(S(SchuetzeVornameEdit->text()));
    neu.SetBem1(S(SchuetzeBem1Edit->text()));
    neu.SetBem2(S(SchuetzeBem2Edit->text()));
    neu.SetVerein(S(VereinEdit->text()));
    if (neu.IsEmpty()) {
        m_Dienste.Fehler("Keine Daten !");
        return;
    }
    try {
        neu.Save(m_Daten.SchuetzeCBTable);
    } catch (const std::exception& e) {
        m_Dienste.Fehler(Q(e.what()));
        return;
    }
    ListeFuellen();
    if (Anzahl() == 0) {
        ZustandSetzen(Blaettern);
        return;
    }
    // The stored shooter stays chosen wherever its name sorts it.
    int zeile = Anzahl() - 1;
    for (int i = 0; i < Anzahl(); ++i)
        if (Schuetze(i)->OID() == neu.OID())
            zeile = i;
    ListBox1->setCurrentRow(zeile);
    ListBox1->setFocus();
    ZeileGewaehlt(zeile);
}

void TSchuetzeForm::DelButtonClick()
{
    std::vector<int> zeilen;
    for (const QModelIndex& index : ListBox1->selectionModel()->selectedRows())
        zeilen.push_back(index.row());
    if (zeilen.empty() && ListBox1->currentRow() >= 0)
        zeilen.push_back(ListBox1->currentRow());
    if (zeilen.empty())
        return;
    std::sort(zeilen.begin(), zeilen.end());
    const QString frage = zeilen.size() < 2 ? "Diesen Schützen (inklusive seiner Scheiben) löschen ?"
                                            : "Die markierten Schützen (inklusive ihrer Scheiben) löschen ?";
    if (!m_Dienste.Frage(frage))
        return;
    for (auto it = zeilen.rbegin(); it != zeilen.rend(); ++it) {
        try {
            SchuetzeLoeschen(m_Daten, Schuetze(*it)->OID());
        } catch (const std::exception& e) {
            m_Dienste.Fehler(Q(e.what()));
            break;
        }
    }
    SearchButtonClick();
    const int darueber = std::min(zeilen.front() - 1, Anzahl() - 1);
    const int zeile = std::max(darueber, Anzahl() > 0 ? 0 : -1);
    ListBox1->setCurrentRow(zeile);
    // The edit fields still hold the deleted shooter; left there, "S&peichern" would write him
    // over the highlighted one. They show the highlighted shooter, or nothing.
    if (zeile >= 0) {
        ZeileGewaehlt(zeile);
    } else {
        for (QLineEdit* feld : { SchuetzeNameEdit, SchuetzeVornameEdit, SchuetzeBem1Edit, SchuetzeBem2Edit, VereinEdit })
            feld->clear();
        ZustandSetzen(Blaettern);
    }
    // Another delete takes a deliberate click on a row, not a second press of the key.
    DelButton->setEnabled(false);
}

// ---- teams ----

void TSchuetzeForm::TeamHinzufuegen(int team)
{
    if (!OnAddToTeam)
        return;
    std::vector<int> zeilen;
    for (const QModelIndex& index : ListBox1->selectionModel()->selectedRows())
        zeilen.push_back(index.row());
    std::sort(zeilen.begin(), zeilen.end());
    for (int zeile : zeilen)
        if (TSchuetze* s = Schuetze(zeile))
            OnAddToTeam(team, *s);
}

void TSchuetzeForm::Team1Click()
{
    TeamHinzufuegen(1);
}

void TSchuetzeForm::Team2Click()
{
    TeamHinzufuegen(2);
}

// ---- CSV ----

TTrennzeichen TSchuetzeForm::Trennzeichen() const
{
    return static_cast<TTrennzeichen>(std::max(0, RadioGroup1->checkedId()));
}

void TSchuetzeForm::Protokoll(const QString& zeile)
{
    if (isVisible())
        CSVProtokollMemo->show();
    CSVProtokollMemo->appendPlainText(zeile);
}

QString TSchuetzeForm::ExportDatei()
{
    QString datei = ImportExportLabeledEdit->text().trimmed();
    if (!datei.isEmpty())
        return datei;
    m_Dienste.Hinweis("bitte Exportdatei angeben");
    datei = m_Dienste.DateiSpeichern("Exportdatei", QString(), DateiFilter);
    if (!datei.isEmpty() && QFileInfo(datei).suffix().isEmpty())
        datei += ".csv";
    return datei;
}

void TSchuetzeForm::SchuetzenExportBitBtnClick()
{
    SchuetzenExportBitBtn->setEnabled(false);
    Protokoll("starte Export");
    const char trenner = TrennzeichenZeichen(Trennzeichen());
    const QString datei = ExportDatei();
    auto ende = [this] { SchuetzenExportBitBtn->setEnabled(m_CSVAktiv); };
    if (datei.isEmpty()) {
        ende();
        return;
    }
    std::vector<const TSchuetze*> auswahl;
    std::vector<int> zeilen;
    for (const QModelIndex& index : ListBox1->selectionModel()->selectedRows())
        zeilen.push_back(index.row());
    std::sort(zeilen.begin(), zeilen.end());
    if (zeilen.empty()) {
        if (!m_Dienste.Frage("Sie haben keinen Schuetzen aus der Liste  markiert !\n"
                             "Möchten Sie alle Schuetzen der Liste exportieren ?",
                "Schützenauswahl")) {
            Protokoll("Abbruch");
            ende();
            return;
        }
        for (int i = 0; i < Anzahl(); ++i)
            zeilen.push_back(i);
    }
    for (int zeile : zeilen)
        auswahl.push_back(Schuetze(zeile));
    try {
        CsvExportieren(datei.toStdString(), auswahl, trenner);
    } catch (const std::exception& e) {
        Protokoll("*** Error:" + Q(e.what()));
        m_Dienste.Fehler(Q(e.what()));
        ende();
        return;
    }
    Protokoll("fertig");
    m_Dienste.Hinweis("Export beendet.");
    ende();
}

QString TSchuetzeForm::ImportDatei()
{
    QString datei = ImportExportLabeledEdit->text().trimmed();
    while (true) {
        if (!datei.isEmpty() && QFileInfo::exists(datei))
            return datei;
        if (!datei.isEmpty())
            m_Dienste.Hinweis("Importdatei:" + datei + " existiert nicht !");
        datei = m_Dienste.DateiOeffnen("Importdatei", QString(), DateiFilter);
        if (datei.isEmpty())
            return {};
        if (QFileInfo(datei).suffix().isEmpty())
            datei += ".csv";
        if (!QFileInfo::exists(datei))
            return {};
    }
}

void TSchuetzeForm::SchuetzeImportBitBtnClick()
{
    const QString datei = ImportDatei();
    if (datei.isEmpty())
        return;
    SchuetzeImportBitBtn->setEnabled(false);
    CSVProtokollMemo->clear();
    Protokoll("starte Import");
    try {
        CsvImportieren(m_Daten, datei.toStdString(), TrennzeichenZeichen(Trennzeichen()),
            S(ImportBemerkungLabeledEdit->text()), [this](const std::string& zeile) { Protokoll(Q(zeile)); });
    } catch (const std::exception& e) {
        Protokoll("*** Error:" + Q(e.what()));
        m_Dienste.Fehler(Q(e.what()));
    }
    SearchButtonClick();
    SchuetzeImportBitBtn->setEnabled(m_CSVAktiv);
}

// ---- showing, keys ----

void TSchuetzeForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SetCSVAktiv(m_CSVAktiv);
    if (m_CSVSeiteZeigen) {
        m_CSVSeiteZeigen = false;
        Seiten->setCurrentIndex(2);
        if (Anzahl() == 0)
            ListeFuellen();
        return;
    }
    if (m_NeuBeimZeigen) {
        m_NeuBeimZeigen = false;
        Seiten->setCurrentIndex(1);
        NewButtonClick();
        return;
    }
    Seiten->setCurrentIndex(0);
    ListeFuellen();
    if (Anzahl() == 0) {
        ListBox1->setCurrentRow(-1);
        // An empty register: the first thing to do is to enter a shooter.
        Seiten->setCurrentIndex(1);
        NewButtonClick();
    }
}

void TSchuetzeForm::hideEvent(QHideEvent* event)
{
    CSVProtokollMemo->hide();
    QDialog::hideEvent(event);
}

void TSchuetzeForm::closeEvent(QCloseEvent* event)
{
    ZustandSetzen(Blaettern);
    Panel2->hide();
    CSVProtokollMemo->hide();
    BitBtn2->show();
    QDialog::closeEvent(event);
}

void TSchuetzeForm::keyPressEvent(QKeyEvent* event)
{
    const int taste = event->key();
    if (taste == Qt::Key_Escape) {
        // Escape in the list is the event filter's. Anywhere else it closes as "Schließen"
        // does: sending the focus back to the list would make a loop that Escape never leaves.
        close();
        return;
    }
    if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
        if (ListBox1->hasFocus()) {
            Auswaehlen(ListBox1->currentRow());
            return;
        }
        if (Seiten->currentIndex() == 0) {
            SearchButtonClick();
            return;
        }
        if (Seiten->currentIndex() == 1 && SaveButton->isEnabled()) {
            SaveButtonClick();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

bool TSchuetzeForm::eventFilter(QObject* objekt, QEvent* ereignis)
{
    // The list eats Enter for its own editing; here it chooses the shooter.
    if (objekt == ListBox1 && ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            Auswaehlen(ListBox1->currentRow());
            return true;
        }
        if (taste == Qt::Key_Escape) {
            // From the list to the page's first field; the CSV page has none to go to.
            if (Seiten->currentIndex() == 0)
                SVNamEdit->setFocus();
            else if (Seiten->currentIndex() == 1)
                SchuetzeNameEdit->setFocus();
            else
                close();
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

} // namespace riq
