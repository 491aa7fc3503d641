#include "Auswertungstest.h"

#include "AuswertungsDaten.h"
#include "ImageHandle.h"
#include "ProgramFolder.h"
#include "ResultText.h"
#include "SharedLibrary.h"

#include <exception>
#include <vector>

namespace riq::scanner {

AuswertungstestErgebnis Auswertungstest(const Bitmap32& bild)
{
    AuswertungstestErgebnis ergebnis;
    try {
        const auto pfad = programFolder() / "files.so";
        const SharedLibrary files = SharedLibrary::load(pfad);
        if (!files) {
            ergebnis.fehler = "kann " + pfad.string() + " nicht laden: " + files.error();
            return ergebnis;
        }
        const auto auswertung = files.bind<TDllAuswertung>("auswertung");
        if (!auswertung) {
            ergebnis.fehler = "files.so hat keine Funktion auswertung";
            return ergebnis;
        }
        Bitmap32 kopie = bild;
        RiqImage bildHandle = makeRiqImage(kopie);
        constexpr int32_t laenge = 2048;
        std::vector<char> text(size_t(laenge) + 1, '\0');
        text[0] = ' ';
        tAuswertungsDaten daten {};
        daten.Typ = stLP;
        daten.SchussProScheibe = 5;
        auswertung(&bildHandle, text.data(), laenge, &daten);
        text.back() = '\0';
        ergebnis.antwort = text.data();
        const ResultItems gelesen = readResultText(ergebnis.antwort);
        if (gelesen.failed()) {
            ergebnis.fehler = gelesen.error;
            return ergebnis;
        }
        ergebnis.treffer = static_cast<int>(gelesen.polarHits.size());
        if (gelesen.offset)
            ergebnis.versatz = "Versatz:" + std::to_string(gelesen.offset->x) + "/" + std::to_string(gelesen.offset->y);
    } catch (const std::exception& e) {
        // Also an item of the answer that does not convert: its message names the item.
        ergebnis.fehler = e.what();
    }
    return ergebnis;
}

} // namespace riq::scanner
