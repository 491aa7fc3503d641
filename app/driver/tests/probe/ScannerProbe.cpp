// Takes a sheet from the scanner, as the main window does for the input kind "Scanner", and
// evaluates it through the sheet: scanner.so scans through SANE, whose pnm device "scans" the
// PPM file named on the command line. The tests copy this program beside scanner.so and
// files.so into a temporary program folder, with Scanner.ini asking for the device's own
// options ("GUI-aktiv"), so the file name is typed into that dialog as an operator would.
//
//   riq_scanner_probe TYP SCHUSS PPM
//     "ANSTEUERUNG\t<kind>", "BILD\t<width>\t<height>", per card "SCHEIBE\t<t>\t<shots>" and
//     per shot "SCHUSS\t<t>\t<ring>\t<winkel>"; "FEHLER\t<text>" ends it, or "ABBRUCH\t<text>"
//     when the failure has been told already. A message box of the scanner module is answered
//     with OK and reported as "MELDUNG\t<text>".

#include "TAuswertungsAblauf.h"
#include "TModulListe.h"
#include "TOhneFenster.h"
#include "TRIQScanner.h"
#include "TZielStreifen.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <charconv>
#include <cstdio>
#include <string>

namespace {

// QApplication takes the locale from the environment; the report stays readable under any.
std::string zahl(double wert)
{
    char puffer[64];
    const auto ende = std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, 4).ptr;
    return std::string(puffer, ende);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace riq;
    if (argc != 4) {
        std::fputs("riq_scanner_probe TYP SCHUSS PPM\n", stderr);
        return 2;
    }
    QApplication anwendung(argc, argv);
    const QString ppm = QString::fromLocal8Bit(argv[3]);

    // The device's options dialog gets the file name; every other dialog would be a failure
    // and is left to time out, which shows as a missing picture.
    QTimer eingabe;
    QObject::connect(&eingabe, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            std::printf("MELDUNG\t%s\n", box->text().toStdString().c_str());
            box->accept();
            return;
        }
        if (auto* datei = dialog->findChild<QLineEdit*>("filename")) {
            datei->setText(ppm);
            dialog->accept();
        }
    });
    eingabe.start(20);

    try {
        TOhneFenster fenster;
        TModulListe module = TModulListe::Registrieren();
        TZielStreifen streifen(fenster);
        streifen.EinstellungenUebernehmen({ argv[2], argv[1], 0, 1 }, module);
        streifen.Auswertung().AnsteuerungWaehlen(1);
        std::printf("ANSTEUERUNG\t%d\n", streifen.Auswertung().Ansteuerung().value_or(-1));

        TRIQScanner scanner;
        Bitmap32 bild;
        scanner.Scannen(bild, streifen.Modul()->ScanbereichX(), streifen.Modul()->ScanbereichY());
        std::printf("BILD\t%d\t%d\n", bild.width(), bild.height());
        streifen.Auswerten(bild);
        for (int t = 0; t < streifen.Count(); ++t) {
            const TScheibe& scheibe = *streifen.Items(t);
            std::printf("SCHEIBE\t%d\t%d\n", t, scheibe.Schuesse().Count());
            for (const TSchuss& s : scheibe.Schuesse().Schuesse())
                std::printf("SCHUSS\t%d\t%s\t%s\n", t, zahl(s.Ring()).c_str(), zahl(s.Winkel()).c_str());
        }
    } catch (const EAbort& e) {
        std::printf("ABBRUCH\t%s\n", e.what());
    } catch (const std::exception& e) {
        std::printf("FEHLER\t%s\n", e.what());
    }
    std::fflush(stdout);
    return 0;
}
