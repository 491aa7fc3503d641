/*
 * Builds a form of the device's options and sends back only what the operator changed. The
 * constructor walks geraet.optionen(), skips what cannot be set as one value, and picks a check
 * box, a list or a line edit for each of the rest. Each Feld records the option, its input and the
 * text wert() read from that input at once. uebernehmen compares each input's current text with
 * that starting text and passes changed ones to setzeWert by option name; feld() finds an input by
 * name.
 */
#include "TOptionenForm.h"

#include "NumberText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace riq::scanner {

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// Only range options get a suffix with their two bounds in FloatToStr form after the label; lists
// and free values get nothing.
QString bereichText(const SaneOption& o)
{
    if (o.einschraenkung != SANE_CONSTRAINT_RANGE)
        return {};
    return qs(" (" + FloatToStr(o.minimum) + " … " + FloatToStr(o.maximum) + ")");
}

} // namespace

TOptionenForm::TOptionenForm(SaneGeraet& geraet, const std::string& scanner, QWidget* parent)
    : QDialog(parent)
    , m_geraet(geraet)
{
    setWindowTitle(QStringLiteral("Scanneroptionen"));
    auto* hinweis = new QLabel(qs("Einstellungen für " + scanner
                                   + ":\n300 dpi, 24 Bit Farbtiefe RGB, alle "
                                     "\"Bildoptimierungen\" deaktivieren und Ausschnitt passend legen."),
        this);
    hinweis->setWordWrap(true);

    auto* inhalt = new QWidget;
    auto* formular = new QFormLayout(inhalt);
    for (const SaneOption& o : geraet.optionen()) {
        // Buttons, inactive, read-only and multi-value options, and options without a name, get no
        // input, since each input is sent later by name and as one value.
        if (!o.aktiv() || !o.setzbar() || !o.einzelwert() || o.typ == SANE_TYPE_BUTTON || o.name.empty())
            continue;
        const QString jetzt = qs(geraet.text(o.name).value_or(""));
        Feld feld { o, nullptr, {} };
        if (o.typ == SANE_TYPE_BOOL) {
            auto* box = new QCheckBox;
            // A bool option shows as ticked only when the device reports the text "1".
            box->setChecked(jetzt == QLatin1String("1"));
            feld.eingabe = box;
        } else if (!o.texte.empty() || !o.werte.empty()) {
            auto* liste = new QComboBox;
            if (!o.texte.empty())
                for (const auto& t : o.texte)
                    liste->addItem(qs(t));
            else
                for (double w : o.werte)
                    liste->addItem(qs(FloatToStr(w)));
            const int index = liste->findText(jetzt);
            // A current value that is not among the choices is appended, so the list shows what
            // the device holds. With no current value, the last entry is selected.
            if (index < 0 && !jetzt.isEmpty())
                liste->addItem(jetzt);
            liste->setCurrentIndex(index >= 0 ? index : liste->count() - 1);
            feld.eingabe = liste;
        } else {
            auto* zeile = new QLineEdit(jetzt);
            // A SANE string size counts its terminating zero, so a size of 32 allows 31
            // characters; a size of 0 gives 0 rather than -1. Other types get 64.
            zeile->setMaxLength(o.typ == SANE_TYPE_STRING ? std::max(o.groesse - 1, 0) : 64);
            feld.eingabe = zeile;
        }
        feld.eingabe->setObjectName(qs(o.name));
        feld.eingabe->setToolTip(qs(o.beschreibung));
        // The starting text is read back through wert(), in the same form uebernehmen compares, so
        // an input the operator did not touch is not sent.
        feld.anfangswert = wert(feld);
        formular->addRow(qs((o.titel.empty() ? o.name : o.titel)) + bereichText(o), feld.eingabe);
        m_felder.push_back(std::move(feld));
    }
    auto* rollen = new QScrollArea(this);
    rollen->setWidget(inhalt);
    rollen->setWidgetResizable(true);

    auto* knoepfe = new QDialogButtonBox(this);
    knoepfe->addButton(QStringLiteral("&Scannen"), QDialogButtonBox::AcceptRole);
    knoepfe->addButton(QStringLiteral("A&bbruch"), QDialogButtonBox::RejectRole);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hinweis);
    layout->addWidget(rollen, 1);
    layout->addWidget(knoepfe);
    resize(520, 480);
}

QString TOptionenForm::wert(const Feld& feld) const
{
    // A check box reads as "ja" or "nein"; this is the text setzeWert receives for bool options.
    if (auto* box = dynamic_cast<QCheckBox*>(feld.eingabe))
        return box->isChecked() ? QStringLiteral("ja") : QStringLiteral("nein");
    if (auto* liste = dynamic_cast<QComboBox*>(feld.eingabe))
        return liste->currentText();
    if (auto* zeile = dynamic_cast<QLineEdit*>(feld.eingabe))
        return zeile->text();
    return {};
}

std::vector<std::string> TOptionenForm::uebernehmen()
{
    std::vector<std::string> abgelehnt;
    for (const Feld& feld : m_felder) {
        const QString neu = wert(feld);
        if (neu == feld.anfangswert)
            continue;
        const SetzErgebnis ergebnis = m_geraet.setzeWert(feld.option.name, neu.toStdString());
        // A refusal does not stop the loop; later changes are still sent, and every refusal text
        // is collected.
        if (!ergebnis.ok)
            abgelehnt.push_back(ergebnis.fehler);
    }
    return abgelehnt;
}

QWidget* TOptionenForm::feld(const std::string& optionName) const
{
    for (const Feld& f : m_felder)
        if (f.option.name == optionName)
            return f.eingabe;
    return nullptr;
}

} // namespace riq::scanner
