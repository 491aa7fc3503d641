// Evaluates one picture through the sheet and its modules, from the folder this program lies
// in: the tests copy it beside files.so and RIQ_LG.so into a temporary program folder, so that
// the modules find each other there as they do beside the main program. One line per fact:
//
//   riq_treiber_probe TYP LAYOUT SCHUSS BILD
//     "FEHLER\t<text>" or per card "SCHEIBE\t<t>\t<shots>" and per shot
//     "SCHUSS\t<t>\t<ring>\t<winkel>", then "GESAMT\t<shots of the combined card>"; before
//     them what the modules told while they ran: "BEGINN", "SCHRITT\t<text>\t<position>\t<anzahl>",
//     "MELDUNG\t<text>", "ENDE"

#include "ImageHandle.h"
#include "TModulListe.h"
#include "TOhneFenster.h"
#include "TZielStreifen.h"

#include <cstdio>
#include <string>

namespace {

// Writes what the modules tell, as the window's progress window would show it.
class StatusZeilen : public riq::IAuswertungsStatus {
public:
    void AuswertungBeginnt() override { std::printf("BEGINN\n"); }
    void Schritt(std::string_view text, int position, int anzahl) override
    {
        std::printf("SCHRITT\t%.*s\t%d\t%d\n", int(text.size()), text.data(), position, anzahl);
    }
    void Meldung(std::string_view text) override { std::printf("MELDUNG\t%.*s\n", int(text.size()), text.data()); }
    void AuswertungEndet() override { std::printf("ENDE\n"); }
};

} // namespace

int main(int argc, char** argv)
{
    using namespace riq;
    if (argc != 5) {
        std::fputs("riq_treiber_probe TYP LAYOUT SCHUSS BILD\n", stderr);
        return 2;
    }
    try {
        TOhneFenster fenster;
        TModulListe module = TModulListe::Registrieren();
        TZielStreifen streifen(fenster);
        StatusZeilen status;
        streifen.SetStatusAnzeige(&status);
        streifen.EinstellungenUebernehmen({ argv[3], argv[1], std::stoi(argv[2]), 1 }, module);
        ImageResult bild = loadPictureFile(argv[4]);
        if (!bild.ok())
            throw std::runtime_error(bild.error);
        streifen.Auswerten(bild.bitmap);
        for (int t = 0; t < streifen.Count(); ++t) {
            const TScheibe& scheibe = *streifen.Items(t);
            std::printf("SCHEIBE\t%d\t%d\n", t, scheibe.Schuesse().Count());
            for (const TSchuss& s : scheibe.Schuesse().Schuesse())
                std::printf("SCHUSS\t%d\t%.4f\t%.4f\n", t, s.Ring(), s.Winkel());
        }
        std::printf("GESAMT\t%d\n", streifen.Durchschnittsscheibe().Schuesse().Count());
    } catch (const std::exception& e) {
        std::printf("FEHLER\t%s\n", e.what());
    }
    return 0;
}
