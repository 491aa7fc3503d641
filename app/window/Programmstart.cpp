#include "Programmstart.h"

#include "AppLog.h"
#include "BuildInfo.h"
#include "Instanzsperre.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <cctype>

namespace riq {

namespace fs = std::filesystem;

int SvnAnzahl(const std::vector<std::string>& argumente)
{
    return static_cast<int>(std::count(argumente.begin(), argumente.end(), "/svn"));
}

QString SvnText()
{
    return QString("SVNinfo\nsvn:") + BuildNummer + " \ndate:" + BuildDatum;
}

std::vector<fs::path> TabellenUmbenennen(const fs::path& ordner, const QDateTime& jetzt)
{
    static const char* const tabellen[] = { "SCHUETZE.DBF", "SCHUETZE.MDX", "SCHEIBEN.DBF", "SCHEIBEN.MDX" };
    const std::string zeit = jetzt.toString("ddMMyyyyhhmmss").toStdString();
    std::vector<fs::path> neu;
    std::error_code fehler;
    for (const auto& eintrag : fs::directory_iterator(ordner, fehler)) {
        if (!eintrag.is_regular_file(fehler))
            continue;
        std::string gross = eintrag.path().filename().string();
        std::transform(gross.begin(), gross.end(), gross.begin(), [](unsigned char c) { return std::toupper(c); });
        if (std::find(std::begin(tabellen), std::end(tabellen), gross) == std::end(tabellen))
            continue;
        fs::path ziel = eintrag.path();
        ziel += zeit;
        fs::rename(eintrag.path(), ziel, fehler);
        if (fehler)
            Logamsg("kann " + eintrag.path().string() + " nicht umbenennen: " + fehler.message());
        else
            neu.push_back(ziel);
    }
    std::sort(neu.begin(), neu.end());
    return neu;
}

std::unique_ptr<TInstanzsperre> ProgrammordnerBelegen(
    const fs::path& ordner, const std::function<void(const QString&)>& zeigen)
{
    auto sperre = std::make_unique<TInstanzsperre>(ordner);
    if (sperre->Erhalten())
        return sperre;
    const QString text = QString::fromUtf8("RIQ läuft bereits in diesem Programmordner");
    Logamsg(text.toStdString() + ": " + ordner.string());
    zeigen(text);
    return nullptr;
}

bool DeutscheUebersetzungLaden(QApplication& app)
{
    auto* uebersetzung = new QTranslator(&app);
    if (!uebersetzung->load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_",
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete uebersetzung;
        return false;
    }
    QApplication::installTranslator(uebersetzung);
    return true;
}

} // namespace riq
