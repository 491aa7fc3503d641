#include "AuswertenLG.h"

#include "ImageHandle.h"
#include "ScheibenInfoFile.h"

#include <array>
#include <stdexcept>

namespace riq::cli {

namespace {

// What the callback collects during one call of auswertfctMitCB.
struct Sammler {
    std::vector<std::string> antworten;
    std::vector<Bitmap32>* bilder = nullptr;
};

// The callback is a plain C function: it finds its collector through this one process-wide
// reference, set just before the call, so only one strip evaluation may run at a time.
Sammler* aktiverSammler = nullptr;

class SammlerAktiv {
public:
    explicit SammlerAktiv(Sammler& s) { aktiverSammler = &s; }
    ~SammlerAktiv() { aktiverSammler = nullptr; }
    SammlerAktiv(const SammlerAktiv&) = delete;
    SammlerAktiv& operator=(const SammlerAktiv&) = delete;
};

int32_t karteErhalten(RiqImage* bild, const char* antwort)
{
    try {
        if (!aktiverSammler)
            return 0;
        aktiverSammler->antworten.emplace_back(antwort ? antwort : "");
        if (aktiverSammler->bilder) {
            ImageResult gelesen = readRiqImage(bild);
            aktiverSammler->bilder->push_back(gelesen.ok() ? std::move(gelesen.bitmap) : Bitmap32());
        }
        return 1;
    } catch (...) {
        // Nothing may cross back into the module.
        return 0;
    }
}

} // namespace

std::string zuwenigScheibenMeldung(int gefunden, int erwartet)
{
    return "Auswertung erkennt zuwenig Scheiben ! (" + std::to_string(gefunden) + " von " + std::to_string(erwartet)
        + ")";
}

BildErgebnis auswertenLG(const ModulBibliothek& riqLG, const std::filesystem::path& bild, int scheibenProScan,
    int schussProScheibe, std::vector<Bitmap32>* kartenbilder)
{
    BildErgebnis ergebnis;
    ergebnis.bild = bild.string();
    try {
        ImageResult picture = loadPictureFile(bild);
        if (!picture.ok())
            throw std::runtime_error(picture.error);
        RiqImage image = makeRiqImage(picture.bitmap);

        tAuswertungsDaten daten {};
        daten.Typ = stLG;
        daten.RingAuswertung = raZentelRinge;
        daten.SchussProScheibe = schussProScheibe;

        // A new target starts without the tilt of the one before.
        TScheibenInfoFile::Delete();
        const auto mitRueckruf = reinterpret_cast<TDllAuswertfctMitCB>(riqLG.symbol("auswertfctMitCB"));
        // The main program's buffer: 1025 characters, passed empty, capacity 1024.
        std::array<char, 1025> text {};
        Sammler sammler;
        sammler.bilder = kartenbilder;
        {
            const SammlerAktiv aktiv(sammler);
            mitRueckruf(&image, text.data(), int32_t(text.size() - 1), &daten, karteErhalten);
        }
        text.back() = '\0';
        const std::string antwort = text.data();
        if (antwort.find("Error:") != std::string::npos)
            throw std::runtime_error(antwort);

        const int n = int(sammler.antworten.size());
        const int erwartet = std::max(scheibenProScan, 1);
        if (n < erwartet)
            throw std::runtime_error(zuwenigScheibenMeldung(n, erwartet));
        if (n > erwartet)
            throw std::runtime_error(ZuvieleScheibenMeldung);

        for (int t = 0; t < erwartet; ++t) {
            ScheibenErgebnis scheibe;
            scheibe.index = t;
            scheibe.roh = sammler.antworten[std::size_t(t)];
            // schuesseAusErgebnis fails with the reply when it holds "Error:".
            scheibe.schuesse = schuesseAusErgebnis(scheibe.roh);
            bewerten(scheibe, stLG);
            ergebnis.scheiben.push_back(std::move(scheibe));
        }
    } catch (const std::exception& e) {
        ergebnis.fehler = e.what();
        ergebnis.scheiben.clear();
    }
    return ergebnis;
}

} // namespace riq::cli
