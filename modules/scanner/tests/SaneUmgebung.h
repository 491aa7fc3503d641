#pragma once

#include "Bitmap32.h"
#include "SaneScan.h"
#include "TempDir.h"

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace riq::scanner::test {

// A private SANE setup and program folder for one test: SANE finds only the devices of the
// given dll.conf (in a configuration folder of the test program's own), and Scanner.ini,
// files.ini and pictures land in a temporary folder.
class SaneUmgebung {
public:
    explicit SaneUmgebung(const std::string& dllConf = "pnm\ntest\n");
    ~SaneUmgebung();
    SaneUmgebung(const SaneUmgebung&) = delete;
    SaneUmgebung& operator=(const SaneUmgebung&) = delete;

    const std::filesystem::path& ordner() const { return m_ordner.path(); }
    std::filesystem::path scannerIni() const;
    std::filesystem::path filesIni() const;

private:
    riq::test::TempDir m_ordner;
};

// The generated air-pistol card (17 cm square at 300 dpi), made once per test program.
const Bitmap32& testKarte();
// Writes the card as the PPM file the pnm device "scans".
std::filesystem::path karteAlsPpm(const std::filesystem::path& ordner);

// Product names of the two devices SANE lists twice each.
inline const std::string pnmName = "Noname PNM file reader";
inline const std::string testName = "Noname frontend-tester";

// Writes down everything a scan tells its host; answers warnings as told.
class Protokoll : public IScanRueckmeldung {
public:
    void Status(std::string_view text) override { status.emplace_back(text); }
    bool Warnung(std::string_view scanner, std::string_view schluessel, std::string_view meldung) override
    {
        warnungen.emplace_back(std::string(scanner), std::string(schluessel), std::string(meldung));
        return weiterNachWarnung;
    }
    bool Weiter() override { return ++weiterAufrufe <= erlaubteLesungen; }

    std::vector<std::string> warnungsSchluessel() const;
    bool hatStatus(std::string_view text) const;

    std::vector<std::string> status;
    std::vector<std::tuple<std::string, std::string, std::string>> warnungen;
    bool weiterNachWarnung = true;
    int weiterAufrufe = 0;
    int erlaubteLesungen = 1 << 30;
};

} // namespace riq::scanner::test
