// Loads files.so from the folder this program lies in, exactly as the main program does (dlopen
// by absolute path, exports bound by name), evaluates the pictures named on the command line
// and prints one line per call: the boolean result, a tab, the result text. The tests copy it
// beside files.so into a temporary program folder, so that everything the module writes there
// (files.ini, work.bmp, logs) stays in that folder.
//
//   airpistol_probe [--typ N] [--schuss N] [--cmd TEXT] [--laenge N] [--roh] [--ohne-bild]
//                   [--ohne-daten] [--setup] [--setdebug] [--symbol NAME] [--entladen] [--qt]
//                   BILD...
//
// --roh hands the file's bytes to the module unchanged as the picture's BMP stream (for damaged
// files); otherwise the picture is read here first. --laenge is the buffer length argument; the
// probe checks that nothing is written past it. --entladen unloads the module at the end (the
// main program keeps it until it ends). --qt prints, after the calls, a line "1\tlibQt6" when
// any Qt library has been mapped into the process, "0\tlibQt6" otherwise: files.so must never
// bring Qt into a host that does not run it.

#include "AuswertungsDaten.h"
#include "BmpFormat.h"
#include "ImageHandle.h"
#include "ProgramFolder.h"
#include "SharedLibrary.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct RoheBytes {
    std::vector<std::byte> bytes;
};

int roheBytesSchreiben(void* handle, RiqBmpSink sink, void* context)
{
    const auto* roh = static_cast<const RoheBytes*>(handle);
    return sink(context, roh->bytes.data(), roh->bytes.size());
}

void ausgabe(bool ok, const char* text)
{
    std::printf("%d\t%s\n", ok ? 1 : 0, text);
}

bool qtGeladen()
{
    std::ifstream maps("/proc/self/maps");
    std::string zeile;
    while (std::getline(maps, zeile))
        if (zeile.find("libQt6") != std::string::npos)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    // Without --entladen the module stays mapped to the end of the process, as in the main
    // program; the switch is read first because the other switches already call the module.
    bool entladen = false;
    for (int i = 1; i < argc; ++i)
        entladen = entladen || std::strcmp(argv[i], "--entladen") == 0;
    riq::SharedLibrary modul = riq::SharedLibrary::load(riq::programFolder() / "files.so",
        entladen ? riq::SharedLibrary::Unload::OnRelease : riq::SharedLibrary::Unload::Never);
    if (!modul) {
        std::fprintf(stderr, "kann %s nicht laden: %s\n", modul.file().c_str(), modul.error().c_str());
        return 2;
    }
    auto auswertung = modul.bind<TDllAuswertung>("auswertung");
    auto setup = modul.bind<TDllSetup>("setup");
    auto setdebug = modul.bind<TDllSetDebug>("setdebug");
    if (!auswertung || !setup || !setdebug) {
        std::fprintf(stderr, "Exporte fehlen\n");
        return 2;
    }

    tAuswertungsDaten daten { stLP, 0, 0, 0, 10 };
    std::string cmd = " ";
    int laenge = 2047;
    bool roh = false, ohneDaten = false, qt = false;
    std::vector<std::string> bilder;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool wert = i + 1 < argc;
        if (a == "--typ" && wert)
            daten.Typ = uint8_t(std::stoi(argv[++i]));
        else if (a == "--schuss" && wert)
            daten.SchussProScheibe = std::stoi(argv[++i]);
        else if (a == "--cmd" && wert)
            cmd = argv[++i];
        else if (a == "--laenge" && wert)
            laenge = std::stoi(argv[++i]);
        else if (a == "--roh")
            roh = true;
        else if (a == "--entladen")
            continue;
        else if (a == "--qt")
            qt = true;
        else if (a == "--ohne-daten")
            ohneDaten = true;
        else if (a == "--ohne-bild")
            bilder.emplace_back();
        else if (a == "--setup") {
            tAuswertungsDaten kopie = daten;
            const bool r = setup(&kopie);
            ausgabe(r, std::memcmp(&kopie, &daten, sizeof daten) == 0 ? "unveraendert" : "veraendert");
        } else if (a == "--setdebug")
            ausgabe(setdebug(3), "setdebug");
        else if (a == "--symbol" && wert) {
            const char* name = argv[++i];
            ausgabe(modul.symbol(name) != nullptr, name);
        } else
            bilder.push_back(a);
    }

    for (const std::string& datei : bilder) {
        riq::Bitmap32 bild;
        RoheBytes bytes;
        RiqImage image {};
        RiqImage* zeiger = nullptr;
        if (roh) {
            std::string fehler;
            riq::readFileBytes(datei, bytes.bytes, fehler);
            image = RiqImage { &bytes, roheBytesSchreiben, nullptr };
            zeiger = &image;
        } else if (!datei.empty()) {
            riq::ImageResult gelesen = riq::loadPictureFile(datei);
            if (!gelesen.ok()) {
                std::fprintf(stderr, "%s\n", gelesen.error.c_str());
                return 2;
            }
            bild = std::move(gelesen.bitmap);
            image = riq::makeRiqImage(bild);
            zeiger = &image;
        }
        // The buffer holds the command and is guarded by marker bytes behind the capacity.
        const std::size_t kapazitaet = std::size_t(std::max(laenge, 0)) + 1;
        std::vector<char> puffer(kapazitaet + 64, '\x7f');
        std::memcpy(puffer.data(), cmd.c_str(), std::min(cmd.size() + 1, kapazitaet));
        puffer[kapazitaet - 1] = '\0';
        const bool ok = auswertung(zeiger, puffer.data(), laenge, ohneDaten ? nullptr : &daten);
        for (std::size_t i = kapazitaet; i < puffer.size(); ++i)
            if (puffer[i] != '\x7f') {
                std::printf("UEBERLAUF\n");
                return 3;
            }
        ausgabe(ok, puffer.data());
    }
    if (qt)
        ausgabe(qtGeladen(), "libQt6");
    std::fflush(stdout);
    if (entladen)
        modul.release();
    return 0;
}
