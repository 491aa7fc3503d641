#include "TArchivEintragForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace riq {

namespace {

// The locale's short date format, but always with a four-digit year: a two-digit year would
// come back from the text as a year of the 1900s.
QString DatumsFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains("yyyy"))
        format.replace("yy", "yyyy");
    return format;
}

} // namespace

TArchivEintragForm::TArchivEintragForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("Archiveintrag");
    setObjectName("TArchivEintragForm");
    BemerkungLabeledEdit = new QLineEdit(this);
    BemerkungLabeledEdit->setObjectName("BemerkungLabeledEdit");
    BemerkungLabeledEdit->setMinimumWidth(260);
    DatumLabeledEdit = new QLineEdit(this);
    DatumLabeledEdit->setObjectName("DatumLabeledEdit");
    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton("Abbruch", this);
    Button2->setObjectName("Button2");
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    auto* felder = new QFormLayout;
    felder->addRow("Bemerkung", BemerkungLabeledEdit);
    felder->addRow("Datum", DatumLabeledEdit);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(Button1);
    knoepfe->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(felder);
    layout->addLayout(knoepfe);

    // Typing in a field makes "OK" the button Enter presses.
    for (QLineEdit* feld : { BemerkungLabeledEdit, DatumLabeledEdit })
        connect(feld, &QLineEdit::textEdited, this, [this] { Button1->setDefault(true); });
    connect(DatumLabeledEdit, &QLineEdit::textChanged, this, [this] { Faerben(); });
    connect(Button1, &QPushButton::clicked, this, &TArchivEintragForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    SetDatum(QDate::currentDate());
}

TArchivEintragForm::~TArchivEintragForm() = default;

QString TArchivEintragForm::Bemerkung() const
{
    return BemerkungLabeledEdit->text();
}

void TArchivEintragForm::SetBemerkung(const QString& text)
{
    BemerkungLabeledEdit->setText(text);
}

QDate TArchivEintragForm::Datum() const
{
    return DatumAusText(DatumLabeledEdit->text());
}

void TArchivEintragForm::SetDatum(const QDate& datum)
{
    DatumLabeledEdit->setText(DatumsText(datum));
    Faerben();
}

QString TArchivEintragForm::DatumsText(const QDate& datum)
{
    return QLocale().toString(datum, DatumsFormat());
}

QDate TArchivEintragForm::DatumAusText(const QString& text)
{
    const QString format = DatumsFormat();
    QDate datum = QLocale().toDate(text.trimmed(), format);
    if (!datum.isValid()) {
        // Also accept the two-digit year the locale itself would write, in this century.
        QString kurz = format;
        kurz.replace("yyyy", "yy");
        datum = QLocale().toDate(text.trimmed(), kurz);
        if (datum.isValid() && datum.year() < 2000)
            datum = datum.addYears(100);
    }
    return datum;
}

void TArchivEintragForm::Faerben()
{
    const bool heute = Datum() == QDate::currentDate();
    DatumLabeledEdit->setStyleSheet(heute ? "background-color: #C0DCC0;" : "background-color: #FFFF00;");
}

void TArchivEintragForm::Button1Click()
{
    const QDate datum = Datum();
    if (!datum.isValid()) {
        m_FehlerText = "'" + DatumLabeledEdit->text() + "' ist kein gültiges Datum";
        if (m_FehlerMelder)
            m_FehlerMelder(m_FehlerText);
        return;
    }
    m_FehlerText.clear();
    SetDatum(datum);
    accept();
}

} // namespace riq
