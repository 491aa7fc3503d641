#include "TQtFensterDienste.h"

#include "TArchivEintragForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace riq {

TQtFensterDienste::TQtFensterDienste(QWidget* eltern)
    : m_Eltern(eltern)
{
}

TQtFensterDienste::~TQtFensterDienste() = default;

bool TQtFensterDienste::RMIIIHilfeZeigen(bool& nichtMehrAnzeigen)
{
    QDialog dialog(m_Eltern);
    dialog.setWindowTitle("RMIII-Hilfe");
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel("Die RM III muss im Windowsfernsteuermodus sein,\n"
                            "bevor eine Auswertung gestartet wird.",
        &dialog);
    auto* nichtMehr = new QCheckBox("diesen Dialog nicht mehr anzeigen", &dialog);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(text);
    layout->addWidget(nichtMehr);
    layout->addWidget(knoepfe);
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok)
        nichtMehrAnzeigen = nichtMehr->isChecked();
    return ok;
}

void TQtFensterDienste::Meldung(std::string_view text)
{
    Hinweis(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

namespace {

QString QText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void TQtFensterDienste::FehlerMeldung(std::string_view text)
{
    Fehler(QText(text));
}

bool TQtFensterDienste::JaNeinFrage(std::string_view text)
{
    return Frage(QText(text));
}

bool TQtFensterDienste::Nachfrage(std::string_view text)
{
    return Warnfrage(QText(text), QStringLiteral("Nachfrage"));
}

bool TQtFensterDienste::VerwerfenBestaetigen(std::string_view frage)
{
    return FrageVorgabeNein(QText(frage));
}

std::string TQtFensterDienste::DateiWaehlen(std::string_view titel, std::string_view ordner, std::string_view filter)
{
    return DateiOeffnen(QText(titel), QText(ordner), QText(filter)).toStdString();
}

bool TQtFensterDienste::ArchivEintragErfragen(std::string& bemerkung, Zeitpunkt& datum)
{
    if (!m_ArchivEintragForm || !ArchivEintragAbfragen(*m_ArchivEintragForm))
        return false;
    bemerkung = m_ArchivEintragForm->Bemerkung().toStdString();
    const QDateTime mitternacht(m_ArchivEintragForm->Datum(), QTime(0, 0));
    datum = std::chrono::system_clock::from_time_t(mitternacht.toSecsSinceEpoch());
    return true;
}

void TQtFensterDienste::Hinweis(const QString& text)
{
    QMessageBox::information(m_Eltern, QStringLiteral("RIQ"), text);
}

void TQtFensterDienste::Fehler(const QString& text)
{
    QMessageBox::critical(m_Eltern, QStringLiteral("RIQ"), text);
}

bool TQtFensterDienste::Frage(const QString& text, const QString& titel)
{
    return QMessageBox::question(
               m_Eltern, titel.isEmpty() ? QStringLiteral("RIQ") : titel, text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

bool TQtFensterDienste::FrageVorgabeNein(const QString& text, const QString& titel)
{
    QMessageBox box(QMessageBox::Question, titel.isEmpty() ? QStringLiteral("RIQ") : titel, text,
        QMessageBox::Yes | QMessageBox::No, m_Eltern);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool TQtFensterDienste::Warnfrage(const QString& text, const QString& titel)
{
    QMessageBox box(QMessageBox::Warning, titel, text, QMessageBox::Yes | QMessageBox::No, m_Eltern);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> TQtFensterDienste::Eingabe(const QString& titel, const QString& prompt, const QString& vorgabe)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_Eltern, titel, prompt, QLineEdit::Normal, vorgabe, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString TQtFensterDienste::DateiOeffnen(const QString& titel, const QString& ordner, const QString& filter)
{
    return QFileDialog::getOpenFileName(m_Eltern, titel, ordner, filter);
}

QString TQtFensterDienste::DateiSpeichern(const QString& titel, const QString& vorschlag, const QString& filter)
{
    return QFileDialog::getSaveFileName(m_Eltern, titel, vorschlag, filter);
}

bool TQtFensterDienste::DialogAusfuehren(QDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

bool TQtFensterDienste::ArchivEintragAbfragen(TArchivEintragForm& form)
{
    return form.exec() == QDialog::Accepted;
}

} // namespace riq
