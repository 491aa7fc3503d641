#include "TArchivEintragForm.h"

#include "ArchivSuche.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace riq {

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
    // Enter in either field is "OK", also when the offered remark is kept as it is.
    Button1->setDefault(true);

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

    BemerkungLabeledEdit->installEventFilter(this);
    connect(DatumLabeledEdit, &QLineEdit::textChanged, this, [this] { Faerben(); });
    connect(Button1, &QPushButton::clicked, this, &TArchivEintragForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    SetDatum(QDate::currentDate());
}

TArchivEintragForm::~TArchivEintragForm() = default;

void TArchivEintragForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is reused: without this the focus stays where the last "OK" left it, on
    // the button, and a new remark typed would go nowhere.
    BemerkungLabeledEdit->setFocus(Qt::OtherFocusReason);
    BemerkungLabeledEdit->selectAll();
    m_BemerkungAnbieten = true;
}

bool TArchivEintragForm::eventFilter(QObject* objekt, QEvent* event)
{
    if (objekt == BemerkungLabeledEdit) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // The field drops its selection when the window becomes active, after this event:
            // selecting again once that is done.
            if (m_BemerkungAnbieten)
                QMetaObject::invokeMethod(BemerkungLabeledEdit, &QLineEdit::selectAll, Qt::QueuedConnection);
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            m_BemerkungAnbieten = false;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(objekt, event);
}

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

// German numeric dates whatever the process locale: the window speaks German, and a locale
// of "C" would write "13 Dec 2026".
QString TArchivEintragForm::DatumsText(const QDate& datum)
{
    return datum.toString("dd.MM.yyyy");
}

QDate TArchivEintragForm::DatumAusText(const QString& text)
{
    // The archive search reads dates the same way ("1.2.14" is in this century).
    const auto datum = DatumLesen(text.toStdString());
    if (!datum)
        return {};
    return QDate(static_cast<int>(datum->year()), static_cast<int>(static_cast<unsigned>(datum->month())),
        static_cast<int>(static_cast<unsigned>(datum->day())));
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
