#pragma once

#include <QDateTime>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;

namespace riq {

class TInstanzsperre;

// The steps of program start that run before the main window exists.

// How many arguments (the program path at index 0 included) are exactly "/svn".
int SvnAnzahl(const std::vector<std::string>& argumente);
// The build message "/svn" shows: "SVNinfo\nsvn:193 \ndate:2014/10/01 21:40:14".
QString SvnText();
// "/INSTALL": renames "SCHUETZE.DBF", "SCHUETZE.MDX", "SCHEIBEN.DBF" and "SCHEIBEN.MDX" of the
// folder (in whatever case they are stored) by appending jetzt as "ddMMyyyyhhmmss" to the
// file name, so that fresh tables are made. Returns the new names; a file that cannot be
// renamed is logged and left.
std::vector<std::filesystem::path> TabellenUmbenennen(const std::filesystem::path& ordner, const QDateTime& jetzt);
// One RIQ per program folder: the lock for this run, or null when another program holds the
// folder; the operator is then told "RIQ läuft bereits in diesem Programmordner" through zeigen
// (and the application log), and the program ends.
std::unique_ptr<TInstanzsperre> ProgrammordnerBelegen(
    const std::filesystem::path& ordner, const std::function<void(const QString&)>& zeigen);
// Loads Qt's German translation so that its own buttons read "Ja", "Nein", "Abbrechen".
// False when no translation was found (the program then runs with English buttons).
bool DeutscheUebersetzungLaden(QApplication& app);

} // namespace riq
