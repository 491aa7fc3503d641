#pragma once

// What the window tests share: a temporary program folder with copies of the real modules,
// dialogs answered in advance, generated cards and screenshots.

#include "ImageHandle.h"
#include "ProgramFolder.h"
#include "TArchivEintragForm.h"
#include "TQtFensterDienste.h"
#include "TargetGenerator.h"
#include "TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace riq::test {

// Every dialog of the window answered from the test: texts are recorded with their kind
// ("Hinweis:", "Fehler:", "Frage:", "Eingabe:" with title|prompt), questions and file dialogs take the next prepared
// answer (no answer: No and cancel), the archive entry dialog presses OK unless told otherwise.
class TestDienste : public TQtFensterDienste {
public:
    void Hinweis(const QString& text) override { texte.push_back("Hinweis:" + text); }
    void Fehler(const QString& text) override { texte.push_back("Fehler:" + text); }
    bool Frage(const QString& text, const QString&) override
    {
        texte.push_back("Frage:" + text);
        return naechste(antworten, false);
    }
    bool Warnfrage(const QString& text, const QString& titel) override { return Frage(text, titel); }
    bool FrageVorgabeNein(const QString& text, const QString& titel) override { return Frage(text, titel); }
    std::optional<QString> Eingabe(const QString& titel, const QString& prompt, const QString&) override
    {
        texte.push_back("Eingabe:" + titel + "|" + prompt);
        if (eingaben.empty())
            return std::nullopt;
        QString wert = eingaben.front();
        eingaben.pop_front();
        return wert;
    }
    QString DateiOeffnen(const QString&, const QString& ordner, const QString& filter) override
    {
        dialogOrdner.push_back(ordner);
        dialogFilter.push_back(filter);
        return naechste(dateien, QString());
    }
    QString DateiSpeichern(const QString&, const QString& vorschlag, const QString& filter) override
    {
        return DateiOeffnen({}, vorschlag, filter);
    }
    bool DialogAusfuehren(QDialog& dialog) override
    {
        dialoge.push_back(dialog.windowTitle());
        return dialogAntwort ? dialogAntwort(dialog) : false;
    }
    bool ArchivEintragAbfragen(TArchivEintragForm& form) override
    {
        ++archivDialoge;
        if (!archivOk)
            return false;
        if (!bemerkung.isEmpty())
            form.SetBemerkung(bemerkung);
        form.Button1Click();
        return form.result() == QDialog::Accepted;
    }
    bool RMIIIHilfeZeigen(bool& nichtMehrAnzeigen) override
    {
        nichtMehrAnzeigen = false;
        return true;
    }

    // The recorded texts of one kind, without their prefix.
    std::vector<QString> von(const QString& art) const
    {
        std::vector<QString> gefunden;
        for (const QString& t : texte)
            if (t.startsWith(art + ":"))
                gefunden.push_back(t.mid(art.size() + 1));
        return gefunden;
    }

    std::vector<QString> texte;
    std::deque<bool> antworten;
    std::deque<QString> dateien;
    // Answers to text inputs, in order; none left: cancelled.
    std::deque<QString> eingaben;
    std::vector<QString> dialogOrdner;
    std::vector<QString> dialogFilter;
    bool archivOk = true;
    // Other dialogs of the window: their titles, and what the operator does in them (none:
    // cancel).
    std::vector<QString> dialoge;
    std::function<bool(QDialog&)> dialogAntwort;
    QString bemerkung;
    int archivDialoge = 0;

private:
    template <class T> static T naechste(std::deque<T>& liste, T sonst)
    {
        if (liste.empty())
            return sonst;
        T wert = liste.front();
        liste.pop_front();
        return wert;
    }
};

// A temporary program folder with copies of modules of the build's program folder; while it
// lives, programFolder() of this process is that folder.
class Programmordner {
public:
    explicit Programmordner(const std::vector<std::string>& module = { "files.so", "scanner.so" })
    {
        for (const auto& modul : module)
            kopieren(std::filesystem::path(RIQ_PROGRAM_DIR) / modul, modul);
        setExecutablePathForTesting(pfad() / "RIQ");
    }
    ~Programmordner() { setExecutablePathForTesting({}); }
    Programmordner(const Programmordner&) = delete;
    Programmordner& operator=(const Programmordner&) = delete;

    const std::filesystem::path& pfad() const { return m_ordner.path(); }
    QString datei(const std::string& name) const { return QString::fromStdString((pfad() / name).string()); }
    void kopieren(const std::filesystem::path& quelle, const std::string& ziel)
    {
        std::filesystem::copy_file(quelle, pfad() / ziel, std::filesystem::copy_options::overwrite_existing);
    }

private:
    TempDir m_ordner;
};

// An air-pistol card with `treffer` hits spread from ring 10 to ring 7, saved as datei.
inline void lpKarte(const std::filesystem::path& datei, int treffer, uint64_t seed = 5)
{
    std::vector<testgen::HolePosition> loecher;
    for (int i = 0; i < treffer; ++i)
        loecher.push_back(testgen::polarHole(5 + 3.0 * i, 72.0 * i));
    testgen::GeneratorOptions optionen;
    optionen.seed = seed;
    const auto karte = testgen::generateTarget(testgen::airPistolFace(), loecher, optionen);
    const auto gesichert = savePictureFile(karte.picture, datei);
    if (!gesichert.error.empty())
        throw std::runtime_error(gesichert.error);
}

// Answers the scanner module's scan dialog with this picture file, which SANE's pnm device then
// reads, every 20 ms while the timer lives.
inline void scanDateiEingeben(QTimer& eingabe, const QString& ppm)
{
    QObject::connect(&eingabe, &QTimer::timeout, [ppm] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (auto* datei = dialog->findChild<QLineEdit*>("filename")) {
            datei->setText(ppm);
            dialog->accept();
        }
    });
    eingabe.start(20);
}

// Saves the widget at 1280 × 800 into the test folder's "screenshots" and returns the path.
inline QString screenshot(QWidget& fenster, const QString& name, QString ordner = {})
{
    if (ordner.isEmpty())
        ordner = QString(RIQ_TEST_DIR) + "/screenshots";
    QDir().mkpath(ordner);
    fenster.resize(1280, 800);
    const QString datei = ordner + "/" + name + ".png";
    fenster.grab().save(datei);
    return datei;
}

} // namespace riq::test
