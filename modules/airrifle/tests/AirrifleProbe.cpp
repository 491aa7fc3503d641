// Loads RIQ_LG.so from the folder this program lies in and calls it as the main program does.
// The tests copy it beside RIQ_LG.so and files.so into a temporary program folder, so that the
// module finds files.so there and everything the run writes (card pictures, "CurrAimInfo.dat",
// logs) stays in that folder. One line per fact, fields separated by tabs:
//
//   airrifle_probe --scheiben N [--schuss N] BILD
//       the evaluation of riqcli and the main program (the evaluation workflow on a sheet of N
//       cards): "FEHLER\t<text>", or per card (its size from the card picture the module wrote)
//       "KARTE\t<index>\t<breite>x<hoehe>\t<roh>" and per shot
//       "SCHUSS\t<index>\t<abstand_mm>\t<winkel>\t<ring>"; then "KIPPWINKEL\t<value>"
//   airrifle_probe --roh [--text T] [--laenge N] [--bytes] [--ohne-bild] [--ohne-rueckruf]
//                  [--ohne-daten] [--entwickler] BILD
//       auswertfctMitCB (or with --entwickler auswertung) called directly, the buffer guarded
//       by marker bytes behind its capacity: "RUECKRUF\t<breite>x<hoehe>\t<text>" per card,
//       then "ERGEBNIS\t<0|1>\t<text>", or "UEBERLAUF" (exit 3) when a marker changed.
//       --bytes hands the file's bytes to the module unchanged (for damaged files).
//   airrifle_probe --symbole NAME...   "SYMBOL\t<0|1>\t<name>" per name, and setup/setdebug

#include "AuswertenStreifen.h"
#include "BmpFormat.h"
#include "ImageHandle.h"
#include "ProgramFolder.h"
#include "ScheibenInfoFile.h"
#include "SharedLibrary.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace riq;

std::string zahl(double v)
{
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

void zeile(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
}

struct RoheBytes {
    std::vector<std::byte> bytes;
};

int roheBytesSchreiben(void* handle, RiqBmpSink sink, void* context)
{
    const auto* roh = static_cast<const RoheBytes*>(handle);
    return sink(context, roh->bytes.data(), roh->bytes.size());
}

int32_t rueckruf(RiqImage* bild, const char* text)
{
    const ImageResult gelesen = readRiqImage(bild);
    zeile("RUECKRUF\t" + std::to_string(gelesen.bitmap.width()) + "x" + std::to_string(gelesen.bitmap.height()) + "\t"
        + text);
    return 1;
}

int auswerten(const std::string& bild, int scheiben, int schuss)
{
    cli::StreifenAuswerter auswerter("LG", scheiben, schuss);
    const cli::BildErgebnis e = auswerter.auswerten(bild);
    if (e.fehler)
        zeile("FEHLER\t" + *e.fehler);
    for (const cli::ScheibenErgebnis& s : e.scheiben) {
        const ImageResult karte = readBmpFile(programFolder() / ("lgscheibe_" + std::to_string(s.index) + ".bmp"));
        const Bitmap32& b = karte.bitmap;
        zeile("KARTE\t" + std::to_string(s.index) + "\t" + std::to_string(b.width()) + "x" + std::to_string(b.height())
            + "\t" + s.roh);
        for (const cli::Schuss& schuss : s.schuesse)
            zeile("SCHUSS\t" + std::to_string(s.index) + "\t" + zahl(schuss.abstandMm) + "\t" + zahl(schuss.winkel)
                + "\t" + zahl(schuss.ring));
    }
    zeile("KIPPWINKEL\t" + TScheibenInfoFile::GetLine("kippwinkel"));
    return 0;
}

struct Roh {
    std::string text;
    int laenge = 1024;
    bool bytes = false, ohneBild = false, ohneRueckruf = false, ohneDaten = false, entwickler = false;
};

int roh(const SharedLibrary& modul, const std::string& datei, const Roh& r)
{
    Bitmap32 bild;
    RoheBytes bytes;
    RiqImage image {};
    if (r.bytes) {
        std::string fehler;
        readFileBytes(datei, bytes.bytes, fehler);
        image = RiqImage { &bytes, roheBytesSchreiben, nullptr };
    } else if (!r.ohneBild) {
        ImageResult gelesen = loadPictureFile(datei);
        if (!gelesen.ok()) {
            std::fprintf(stderr, "%s\n", gelesen.error.c_str());
            return 2;
        }
        bild = std::move(gelesen.bitmap);
        image = makeRiqImage(bild);
    }
    tAuswertungsDaten daten { stLG, raZentelRinge, 0, 0, 1 };
    const std::size_t kapazitaet = std::size_t(std::max(r.laenge, 0)) + 1;
    std::vector<char> puffer(kapazitaet + 64, '\x7f');
    std::memcpy(puffer.data(), r.text.c_str(), std::min(r.text.size() + 1, kapazitaet));
    puffer[kapazitaet - 1] = '\0';
    RiqImage* zeiger = r.ohneBild ? nullptr : &image;
    bool ok = false;
    if (r.entwickler) {
        const auto f = modul.require<TDllAuswertung>("auswertung");
        ok = f(zeiger, puffer.data(), r.laenge, r.ohneDaten ? nullptr : &daten);
    } else {
        const auto f = modul.require<TDllAuswertfctMitCB>("auswertfctMitCB");
        ok = f(zeiger, puffer.data(), r.laenge, r.ohneDaten ? nullptr : &daten, r.ohneRueckruf ? nullptr : rueckruf);
    }
    for (std::size_t i = kapazitaet; i < puffer.size(); ++i)
        if (puffer[i] != '\x7f') {
            zeile("UEBERLAUF");
            return 3;
        }
    zeile(std::string("ERGEBNIS\t") + (ok ? "1" : "0") + "\t" + puffer.data());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    std::vector<std::string> a(argv + 1, argv + argc);
    try {
        const SharedLibrary modul = SharedLibrary::open(programFolder() / "RIQ_LG.so");
        if (!a.empty() && a[0] == "--symbole") {
            for (std::size_t i = 1; i < a.size(); ++i) {
                const bool da = modul.symbol(a[i].c_str()) != nullptr;
                zeile(std::string("SYMBOL\t") + (da ? "1" : "0") + "\t" + a[i]);
            }
            tAuswertungsDaten daten { stLG, 0, 0, 0, 1 }, kopie = daten;
            const bool s = modul.require<TDllSetup>("setup")(&kopie);
            zeile(std::string("SETUP\t") + (s ? "1" : "0") + "\t"
                + (std::memcmp(&kopie, &daten, sizeof daten) == 0 ? "unveraendert" : "veraendert"));
            const bool d = modul.require<TDllSetDebug>("setdebug")(3);
            zeile(std::string("SETDEBUG\t") + (d ? "1" : "0"));
            return 0;
        }
        int scheiben = 1, schuss = 1;
        bool mitRoh = false;
        Roh r;
        std::string bild;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const bool wert = i + 1 < a.size();
            if (a[i] == "--scheiben" && wert)
                scheiben = std::stoi(a[++i]);
            else if (a[i] == "--schuss" && wert)
                schuss = std::stoi(a[++i]);
            else if (a[i] == "--roh")
                mitRoh = true;
            else if (a[i] == "--text" && wert)
                r.text = a[++i];
            else if (a[i] == "--laenge" && wert)
                r.laenge = std::stoi(a[++i]);
            else if (a[i] == "--bytes")
                r.bytes = true;
            else if (a[i] == "--ohne-bild")
                r.ohneBild = true;
            else if (a[i] == "--ohne-rueckruf")
                r.ohneRueckruf = true;
            else if (a[i] == "--ohne-daten")
                r.ohneDaten = true;
            else if (a[i] == "--entwickler")
                r.entwickler = true;
            else
                bild = a[i];
        }
        const int status = mitRoh ? roh(modul, bild, r) : auswerten(bild, scheiben, schuss);
        std::fflush(stdout);
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
