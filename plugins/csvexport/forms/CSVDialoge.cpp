/*
 * Answers the CSV export's questions with Qt dialogs when the process runs a QApplication, and
 * otherwise writes each question to standard error and answers it with "no" or nothing. Every
 * method checks for a window first, so the same plug-in works in a console program without
 * blocking. Problem hands back the edited file name only when the form ends with "erneut
 * versuchen".
 */
#include "CSVDialoge.h"
#include "TCSVSetupForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

#include <iostream>

namespace riq {

namespace {

// A QCoreApplication, or no application instance at all, casts to null, so only a widget
// application counts as having a window.
bool MitFenster() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// May be null when no window is active; the dialog is then top-level.
QWidget* Eltern() { return QApplication::activeWindow(); }

} // namespace

bool TCSVDialoge::Setup(TCSVEinstellungen& einstellungen)
{
    if (!MitFenster()) {
        std::cerr << "RIQExCSV: csv-setup braucht ein Programmfenster; die Einstellungen bleiben, wie sie sind.\n";
        return false;
    }
    TCSVSetupForm form(Eltern());
    form.Zeigen(einstellungen);
    // Only "speichern" writes back; cancelling or closing the window leaves the settings
    // untouched.
    if (form.exec() != QDialog::Accepted)
        return false;
    form.Uebernehmen(einstellungen);
    return true;
}

std::optional<std::string> TCSVDialoge::Problem(const std::string& text, const std::string& datei)
{
    if (!MitFenster()) {
        std::cerr << "RIQExCSV: " << text << "\n";
        return std::nullopt;
    }
    TTExportProblemForm form(QString::fromStdString(text), QString::fromStdString(datei), Eltern());
    // Closing the window ends the dialog with Rejected, which is neither code and so counts as
    // "abbruch".
    if (form.exec() != TTExportProblemForm::ErneutVersuchen)
        return std::nullopt;
    return form.sFilenameEdit1->text().toStdString();
}

bool TCSVDialoge::Frage(const std::string& text)
{
    if (!MitFenster()) {
        std::cerr << "RIQExCSV: " << text << " (ohne Programmfenster: nein)\n";
        return false;
    }
    QMessageBox box(QMessageBox::Warning, "Bestätigen", QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No,
                    Eltern());
    // Relabels the standard buttons in German; the result is still compared against
    // QMessageBox::Yes.
    box.button(QMessageBox::Yes)->setText("Ja");
    box.button(QMessageBox::No)->setText("Nein");
    return box.exec() == QMessageBox::Yes;
}

void TCSVDialoge::Meldung(const std::string& text)
{
    if (!MitFenster()) {
        std::cerr << "RIQExCSV: " << text << "\n";
        return;
    }
    QMessageBox box(QMessageBox::Information, "RIQExCSV", QString::fromStdString(text), QMessageBox::Ok, Eltern());
    box.exec();
}

} // namespace riq
