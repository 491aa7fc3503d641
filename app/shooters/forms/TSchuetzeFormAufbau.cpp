// The shooter dialog's construction: the list with its row painter and drag source, the pages
// "Suchen", "Bearbeiten" and "CSV-Export/Import", and their connections.

#include "TSchuetzeForm.h"

#include "SchuetzeFormIntern.h"
#include "TQtFensterDienste.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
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

namespace riq {

using namespace schuetzeform;

namespace {

constexpr int ZeilenHoehe = 40;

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

} // namespace riq
