#include "Auswertungstest.h"

#include "AuswertungsDaten.h"
#include "CommaText.h"
#include "ImageHandle.h"
#include "ProgramFolder.h"

#include <dlfcn.h>

#include <exception>
#include <vector>

namespace riq::scanner {

namespace {

class Bibliothek {
public:
    explicit Bibliothek(const std::string& pfad)
        : m_handle(dlopen(pfad.c_str(), RTLD_NOW | RTLD_LOCAL))
    {
    }
    ~Bibliothek()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    Bibliothek(const Bibliothek&) = delete;
    Bibliothek& operator=(const Bibliothek&) = delete;
    void* handle() const { return m_handle; }

private:
    void* m_handle;
};

} // namespace

AuswertungstestErgebnis Auswertungstest(const Bitmap32& bild)
{
    AuswertungstestErgebnis ergebnis;
    try {
        const std::string pfad = (programFolder() / "files.so").string();
        Bibliothek files(pfad);
        if (!files.handle()) {
            const char* grund = dlerror();
            ergebnis.fehler = "kann " + pfad + " nicht laden" + (grund ? std::string(": ") + grund : std::string());
            return ergebnis;
        }
        const auto auswertung = reinterpret_cast<TDllAuswertung>(dlsym(files.handle(), "auswertung"));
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
        for (const std::string& item : splitCommaText(ergebnis.antwort)) {
            if (item.starts_with("NHD:"))
                ++ergebnis.treffer;
            else if (item.starts_with("Versatz:"))
                ergebnis.versatz = item;
        }
        if (ergebnis.antwort.find("Error:") != std::string::npos)
            ergebnis.fehler = ergebnis.antwort;
    } catch (const std::exception& e) {
        ergebnis.fehler = e.what();
    }
    return ergebnis;
}

} // namespace riq::scanner
