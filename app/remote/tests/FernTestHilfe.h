#pragma once

// What the remote-control tests share: an application for the event loop, a private runtime
// folder and program folder per test, and a stand-in for the main window that records what
// the commands make it do.

#include "IFernsteuerbar.h"
#include "ProgramFolder.h"
#include "TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace riq::test {

inline QCoreApplication& anwendung()
{
    static int argc = 1;
    static char name[] = "remote_tests";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// Runs the event loop until bedingung holds; false when it never did (a hung test fails
// instead of hanging).
inline bool warteBis(const std::function<bool()>& bedingung)
{
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!bedingung()) {
        if (std::chrono::steady_clock::now() > ende)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The main window as remote control sees it. NeueScheibe records the picture it would
// evaluate and whether that file was there.
class TFensterAttrappe : public IFernsteuerbar {
public:
    explicit TFensterAttrappe(std::filesystem::path import)
        : import(std::move(import))
    {
    }
    void HinweisZeigen(const QString& text) override
    {
        hinweise.push_back(text.toStdString());
        hinweisSichtbar = true;
    }
    void HinweisVerbergen() override { hinweisSichtbar = false; }
    void AbweisungZeigen(const QString& meldung) override
    {
        abweisungen.push_back(meldung.toStdString());
        hinweisSichtbar = true;
    }
    void FehlerZeigen(const QString& meldung) override
    {
        fehler.push_back(meldung.toStdString());
        hinweisSichtbar = true;
    }
    bool Bereit() const override { return bereit; }
    void Zwischendurch() override { QCoreApplication::processEvents(); }
    TFernLauf NeueScheibe() override
    {
        auswertungen.push_back(vorgabe);
        dateiDa.push_back(!vorgabe.empty() && std::filesystem::exists(vorgabe));
        quelleBeimAuswerten.push_back(quelle);
        return beimAuswerten ? beimAuswerten() : TFernLauf { true, {} };
    }
    std::string ScanHindernis() const override { return hindernis; }
    int Eingabequelle() const override { return quelle; }
    void SetEingabequelle(int index) override { quelle = index; }
    void SetVorgabedatei(const QString& datei) override { vorgabe = datei.toStdString(); }
    std::filesystem::path Importordner() const override { return import; }

    std::filesystem::path import;
    bool bereit = true;
    std::string hindernis; // why a scan cannot run (empty: it can)
    int quelle = 1; // "Scanner"
    std::string vorgabe;
    bool hinweisSichtbar = false;
    std::vector<std::string> hinweise;
    std::vector<std::string> abweisungen;
    std::vector<std::string> fehler; // shown as failed evaluations
    // What "neue Scheibe" does and comes to (none: a picture evaluated without error); it
    // may let events run, as a dialog answered late would.
    std::function<TFernLauf()> beimAuswerten;
    std::vector<std::string> auswertungen; // the picture (a working copy) of each "neue Scheibe"
    std::vector<bool> dateiDa;
    std::vector<int> quelleBeimAuswerten;
};

// A private runtime folder and program folder for one test.
class FernTest : public testing::Test {
protected:
    FernTest()
    {
        anwendung();
        m_altXdg = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", laufzeit.path().c_str());
        setExecutablePathForTesting(programm.path() / "RIQ");
        std::filesystem::create_directory(programm.path() / "RIQImport");
    }
    ~FernTest() override
    {
        setExecutablePathForTesting({});
        qputenv("XDG_RUNTIME_DIR", m_altXdg);
    }
    std::filesystem::path importordner() const { return programm.path() / "RIQImport"; }

    TempDir laufzeit;
    TempDir programm;

private:
    QByteArray m_altXdg;
};

} // namespace riq::test
