// A Qt host of files.so: starts a QApplication, loads files.so from the folder this program
// lies in (dlopen by absolute path, as the main program does), evaluates one picture with the
// command text given, and answers the developer window when it comes up by pressing the named
// button ("OK" or "Abbrechen"). Prints one line: the boolean result, a tab, the result text;
// and "fenster\t1" or "fenster\t0" for whether a window appeared. The tests copy it beside
// files.so and files_werkbank.so into a temporary program folder.
//
//   werkbank_probe [--cmd TEXT] [--knopf OK|Abbrechen] BILD

#include "AuswertungsDaten.h"
#include "ImageHandle.h"
#include "ProgramFolder.h"
#include "SharedLibrary.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Presses the button once the modal window is up; gives up after about ten seconds, closing
// every window, so that a broken window fails the test instead of hanging it.
void amFenster(const QString& knopf, bool& gesehen, int versuche = 1000)
{
    QTimer::singleShot(10, [knopf, &gesehen, versuche] {
        QWidget* fenster = QApplication::activeModalWidget();
        if (!fenster) {
            if (versuche > 0)
                amFenster(knopf, gesehen, versuche - 1);
            else
                QApplication::closeAllWindows();
            return;
        }
        gesehen = true;
        for (QPushButton* b : fenster->findChildren<QPushButton*>())
            if (b->text() == knopf) {
                b->click();
                return;
            }
        fenster->close();
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::string cmd = ".";
    QString knopf = QStringLiteral("OK");
    std::string bild;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--cmd" && i + 1 < argc)
            cmd = argv[++i];
        else if (a == "--knopf" && i + 1 < argc)
            knopf = QString::fromUtf8(argv[++i]);
        else
            bild = a;
    }

    riq::SharedLibrary modul = riq::SharedLibrary::load(riq::programFolder() / "files.so");
    if (!modul) {
        std::fprintf(stderr, "kann %s nicht laden: %s\n", modul.file().c_str(), modul.error().c_str());
        return 2;
    }
    auto auswertung = modul.bind<TDllAuswertung>("auswertung");
    riq::ImageResult gelesen = riq::loadPictureFile(bild);
    if (!auswertung || !gelesen.ok()) {
        std::fprintf(stderr, "auswertung oder Bild fehlt: %s\n", gelesen.error.c_str());
        return 2;
    }
    RiqImage image = riq::makeRiqImage(gelesen.bitmap);

    tAuswertungsDaten daten { stLP, 0, 0, 0, 10 };
    std::vector<char> puffer(2048, '\0');
    std::memcpy(puffer.data(), cmd.c_str(), std::min(cmd.size(), puffer.size() - 1));
    bool gesehen = false;
    amFenster(knopf, gesehen);
    const bool ok = auswertung(&image, puffer.data(), 2047, &daten);
    std::printf("%d\t%s\nfenster\t%d\n", ok ? 1 : 0, puffer.data(), gesehen ? 1 : 0);
    std::fflush(stdout);
    // files.so is unloaded while the application still runs, as a host drops a module.
    modul.release();
    return 0;
}
