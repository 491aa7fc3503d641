// The reports of riqcli's command "bericht", behind one C export so that riqcli stays free of
// Qt: the same report code as the window's, painted into a PDF.

#include "riqbericht.h"

#include "AuswertungsDaten.h"
#include "BerichtPdf.h"
#include "Berichtstexte.h"
#include "ENoMixScheibe.h"
#include "ProgramFolder.h"
#include "TArchivScheibe.h"
#include "TDbfTable.h"
#include "TDruckForm.h"
#include "TLigawettkampf.h"
#include "TScheibenListe.h"
#include "TSchuetze.h"
#include "TWettKampfausdruckForm.h"

#include <QDate>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace riq {
namespace {

// Qt's notes about its own set-up (no runtime folder on a server, no screen) mean nothing to
// whoever runs riqcli; only its critical messages reach standard error.
void QtMeldung(QtMsgType art, const QMessageLogContext&, const QString& text)
{
    if (art == QtCriticalMsg || art == QtFatalMsg)
        std::fprintf(stderr, "riqbericht: %s\n", text.toLocal8Bit().constData());
}

class QtMeldungenLeise {
public:
    QtMeldungenLeise()
        : m_Vorher(qInstallMessageHandler(&QtMeldung))
    {
    }
    ~QtMeldungenLeise() { qInstallMessageHandler(m_Vorher); }
    QtMeldungenLeise(const QtMeldungenLeise&) = delete;
    QtMeldungenLeise& operator=(const QtMeldungenLeise&) = delete;

private:
    QtMessageHandler m_Vorher;
};

// A report needs fonts, and fonts need a QGuiApplication; riqcli has none, and no screen.
std::unique_ptr<QGuiApplication> QtStarten()
{
    if (QCoreApplication::instance())
        return {};
    static int argc = 3;
    static char name[] = "riqbericht";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = { name, platform, offscreen, nullptr };
    return std::make_unique<QGuiApplication>(argc, argv);
}

void TabelleOeffnen(TDbfTable& tabelle, const fs::path& datei, const char* art, void (*tags)(TDbfTable&))
{
    std::error_code ec;
    if (!fs::is_regular_file(datei, ec))
        throw std::runtime_error(std::string(art) + " nicht gefunden: " + datei.string());
    tabelle.ClearTagDefs();
    tags(tabelle);
    tabelle.Open(datei);
}

// The register riqcli was given: shooters by key, as the window names them.
class Register {
public:
    explicit Register(const char* datei)
    {
        if (datei && *datei) {
            TabelleOeffnen(m_Tabelle, datei, "Schützentabelle", &TSchuetze::AddTags);
            m_Offen = true;
        }
    }
    TDbfTable* Tabelle() { return m_Offen ? &m_Tabelle : nullptr; }
    bool Laden(std::int32_t oid, TSchuetze& schuetze)
    {
        if (!m_Offen || oid <= 0)
            return false;
        TSchuetze gelesen;
        gelesen.setOID(oid);
        if (!gelesen.Load(m_Tabelle, true))
            return false;
        schuetze.Assign(&gelesen);
        return true;
    }
    std::string Name(std::int32_t oid)
    {
        if (oid <= 0)
            return "?";
        TSchuetze schuetze;
        if (!Laden(oid, schuetze))
            return "? ?";
        return QString::fromStdString(schuetze.Name() + " " + schuetze.Vorname()).trimmed().toStdString();
    }

private:
    TDbfTable m_Tabelle;
    bool m_Offen = false;
};

int Kartenbericht(const RiqBerichtAuftrag& a)
{
    TDbfTable archiv;
    TabelleOeffnen(archiv, a.scheiben, "Archivtabelle", &TScheibe::AddTags);
    Register schuetzen(a.schuetzen);

    auto liste = std::make_unique<TScheibenListe>();
    bool gemischt = false;
    for (int i = 0; i < a.oidAnzahl; ++i) {
        auto scheibe = std::make_unique<TArchivScheibe>(stLP);
        scheibe->setOID(a.oids[i]);
        if (!scheibe->Load(archiv, true))
            throw std::runtime_error("Scheibe " + std::to_string(a.oids[i]) + " ist nicht im Archiv");
        scheibe->SetAutoZoom(true);
        try {
            liste->Add(std::move(scheibe));
        } catch (const ENoMixScheibe&) {
            gemischt = true; // the card stays in the list
        }
    }
    // Cards of several types have no combined card, as in the statistics window.
    if (gemischt)
        liste->Gesamt().Zuruecksetzen();

    TSchuetze aktueller;
    TDruckForm bericht;
    bericht.Layout = a.oidAnzahl == 1 && !a.liste ? TDruckForm::TLayout::Einzelscheibe : TDruckForm::TLayout::Liste;
    if (bericht.Layout == TDruckForm::TLayout::Liste)
        liste->Gesamt().SetAutoZoom(false);
    bericht.SetEigeneListe(std::move(liste));
    bericht.AktuellerSchuetze = &aktueller;
    if (schuetzen.Tabelle()) {
        bericht.SchuetzeLaden = [&](std::int32_t soid, TSchuetze& s) { return schuetzen.Laden(soid, s); };
        bericht.SchuetzenName = [&](std::int32_t soid) { return schuetzen.Name(soid); };
    }
    bericht.Versionszeile = Versionszeile(executablePath(), QDate::currentDate());
    return BerichtAlsPdf(a.pdf, QPageLayout::Portrait, QStringLiteral("Ausdruck"),
        [&](QPagedPaintDevice& geraet) { return bericht.Drucken(geraet); });
}

int Wettkampfbericht(const RiqBerichtAuftrag& a)
{
    const fs::path datei = a.wettkampf;
    Register schuetzen(a.schuetzen);
    // The program folder only matters for the current file, which is never written here.
    TLigawettkampf w(datei.has_parent_path() ? datei.parent_path() : fs::path("."));
    w.LoadFromFile(datei, schuetzen.Tabelle());
    w.SetSerienAnzahl(w.SchuesseProSchuetze() == 30 ? 3 : 4);
    // The shots per card the window takes from its target settings follow from the file.
    const int regulaer = w.RegulaereErgebnisse();
    const int schussProScheibe = regulaer > 0 ? std::max(1, w.SchuesseProSchuetze() / regulaer) : 1;
    w.StechenNachLaden();
    w.StechenErmitteln(schussProScheibe, RingZehntel);

    TWettKampfausdruckForm bericht(w);
    bericht.SchussProScheibe = schussProScheibe;
    bericht.Versionszeile = WettkampfVersionszeile(executablePath(), QDate::currentDate());
    bericht.Druckdatum = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    return BerichtAlsPdf(a.pdf, QPageLayout::Landscape, QStringLiteral("Ligawettkampf"),
        [&](QPagedPaintDevice& geraet) { return bericht.Drucken(geraet); });
}

void Melden(char* meldung, int groesse, const std::string& text)
{
    if (!meldung || groesse <= 0)
        return;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(groesse - 1));
    std::memcpy(meldung, text.data(), n);
    meldung[n] = '\0';
}

} // namespace
} // namespace riq

RIQ_EXPORT int RiqBerichtPdf(const RiqBerichtAuftrag* auftrag, char* meldung, int groesse)
{
    using namespace riq;
    Melden(meldung, groesse, "");
    try {
        if (!auftrag || !auftrag->pdf || (!auftrag->scheiben == !auftrag->wettkampf)
            || (auftrag->scheiben && (auftrag->oidAnzahl < 0 || (auftrag->oidAnzahl > 0 && !auftrag->oids))))
            throw std::invalid_argument("unvollständiger Auftrag");
        const QtMeldungenLeise leise;
        const auto app = QtStarten();
        return auftrag->scheiben ? Kartenbericht(*auftrag) : Wettkampfbericht(*auftrag);
    } catch (const std::exception& e) {
        Melden(meldung, groesse, e.what());
    } catch (...) {
        Melden(meldung, groesse, "unbekannter Fehler");
    }
    return 0;
}
