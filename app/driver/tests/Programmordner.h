#pragma once

#include "TOhneFenster.h"
#include "TempDir.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace riq::test {

// A temporary program folder holding copies of the named modules; while it lives, the program
// folder of this process (programFolder()) is that folder. Names are file names in the program
// folder of the build ("files.so") or, with "test:" in front, in the test folder
// ("test:riq_testmodul_karten.so=RIQ_LG.so" copies under another name).
class Programmordner {
public:
    explicit Programmordner(std::initializer_list<std::string> module);
    ~Programmordner();
    Programmordner(const Programmordner&) = delete;
    Programmordner& operator=(const Programmordner&) = delete;

    const std::filesystem::path& pfad() const { return m_ordner.path(); }
    void kopieren(const std::string& modul);

private:
    TempDir m_ordner;
};

// The window services of a test: records messages, answers the RM III hint as told, and
// otherwise answers as riqcli does.
class TestFenster : public TOhneFenster {
public:
    bool RMIIIHilfeZeigen(bool& nichtMehrAnzeigen) override
    {
        ++rmIIIHilfen;
        nichtMehrAnzeigen = false;
        return rmIIIOk;
    }
    void Meldung(std::string_view text) override { meldungen.emplace_back(text); }

    bool rmIIIOk = true;
    int rmIIIHilfen = 0;
    std::vector<std::string> meldungen;
};

} // namespace riq::test
