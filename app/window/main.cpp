// The main program RIQ: program folder, logging, one RIQ per folder, "/svn", "/INSTALL", then the
// main window.

#include "AppLog.h"
#include "Instanzsperre.h"
#include "Logger.h"
#include "ProgramFolder.h"
#include "Programmstart.h"
#include "TMainForm.h"
#include "TQtFensterDienste.h"

#include <QApplication>
#include <QMessageBox>

#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Settings, tables, pictures and logs live beside the program.
    std::error_code fehler;
    std::filesystem::current_path(riq::programFolder(), fehler);

    QApplication app(argc, argv);
    QApplication::setApplicationName("RIQ");
    riq::DeutscheUebersetzungLaden(app);
    const std::vector<std::string> argumente(argv, argv + argc);
    riq::LoggingSession logging(argumente);
    // Before anything touches the folder's files: "/INSTALL" would rename the running
    // program's tables, and two programs would write one match file.
    const auto sperre = riq::ProgrammordnerBelegen(
        riq::programFolder(), [](const QString& text) { QMessageBox::critical(nullptr, "RIQ", text); });
    if (!sperre)
        return 1;
    riq::ShrinkAppLog();

    for (int i = riq::SvnAnzahl(argumente); i > 0; --i)
        QMessageBox::information(nullptr, "RIQ", riq::SvnText());

    if (argumente.size() > 1 && argumente[1] == "/INSTALL")
        riq::TabellenUmbenennen(riq::programFolder(), QDateTime::currentDateTime());

    try {
        riq::TMainForm fenster(argumente);
        fenster.show();
        return QApplication::exec();
    } catch (const std::exception& e) {
        riq::Logamsg(e.what());
        QMessageBox::critical(nullptr, "RIQ", QString::fromStdString(e.what()));
        return 1;
    }
}
