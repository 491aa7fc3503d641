#include "TRIQExporter.h"

#include "TSchuetze.h"
#include "TScheibe.h"
#include "PruefPlugin.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace fs = std::filesystem;
using namespace riq;

namespace {

template <class T> T Lesen(const void* record, std::size_t offset)
{
    T wert;
    std::memcpy(&wert, static_cast<const char*>(record) + offset, sizeof wert);
    return wert;
}

class Wirt : public IExportWirt {
public:
    bool Scheibe(std::int32_t oid, TRIQExScheibe& ziel) override
    {
        gefragt = oid;
        ziel.OID = 77;
        return true;
    }
    bool Schuetze(std::int32_t oid, TRIQExSchuetze& ziel) override
    {
        gefragt = oid;
        TextFeld(ziel.Name, "Müller");
        return true;
    }
    std::int32_t gefragt = 0;
};

} // namespace

TEST(ExportRecords, CardRecordHasTheAgreedBytes)
{
    TScheibe karte(2);
    karte.setOID(4711);
    // Longer than a field: cut at 80 bytes, and 'ü' is one byte (0xFC) there.
    karte.SetBemerkung(std::string("Übung ") + std::string(100, 'x'));
    for (int i = 0; i < 103; ++i)
        karte.NeuerSchuss("", false, 0, 10.0 - i * 0.01);
    tAuswertungsDaten liste { stLP, raGanzeRinge, ka22, rbMittelpunkt, 10 };

    const TRIQExScheibe record = ScheibenRecord(karte, liste, 3);
    const void* roh = &record;
    EXPECT_DOUBLE_EQ(Lesen<double>(roh, 0), 10.0);
    EXPECT_DOUBLE_EQ(Lesen<double>(roh, 100 * 8), 9.0);
    EXPECT_EQ(Lesen<int32_t>(roh, 808), 103);
    EXPECT_EQ(Lesen<uint8_t>(roh, 812), 80);
    EXPECT_EQ(Lesen<uint8_t>(roh, 813), 0xDC); // 'Ü'
    EXPECT_EQ(Lesen<char>(roh, 812 + 80), 'x');
    EXPECT_EQ(Lesen<int32_t>(roh, 893), 3);
    EXPECT_EQ(Lesen<uint8_t>(roh, 897), stLG); // the card's own type
    EXPECT_EQ(Lesen<uint8_t>(roh, 898), raGanzeRinge);
    EXPECT_EQ(Lesen<uint8_t>(roh, 900), rbMittelpunkt);
    EXPECT_EQ(Lesen<int32_t>(roh, 901), 10);
    EXPECT_EQ(Lesen<int32_t>(roh, 905), 4711);
}

TEST(ExportRecords, ShooterRecordAndFewShots)
{
    TSchuetze s;
    s.setOID(12);
    s.SetName("Groß");
    s.SetVorname("Anna");
    s.SetVerein("SV Tell, 1880");
    s.SetBem1("€ und ✓");
    const TRIQExSchuetze record = SchuetzenRecord(&s);
    const void* roh = &record;
    EXPECT_EQ(Lesen<int32_t>(roh, 0), 12);
    EXPECT_EQ(Lesen<uint8_t>(roh, 4), 7); // "€ und ?": the tick has no Windows-1252 byte
    EXPECT_EQ(Lesen<uint8_t>(roh, 5), 0x80);
    EXPECT_EQ(Lesen<char>(roh, 4 + 7), '?');
    EXPECT_EQ(Lesen<uint8_t>(roh, 166), 4);
    EXPECT_EQ(Lesen<uint8_t>(roh, 166 + 4), 0xDF); // 'ß'
    EXPECT_EQ(Lesen<uint8_t>(roh, 247), 4);
    EXPECT_EQ(TextAusFeld(record.Verein), "SV Tell, 1880");
    // Unused bytes stay zero, so equal shooters give equal records.
    EXPECT_EQ(Lesen<char>(roh, 166 + 1 + 4), 0);

    const TRIQExSchuetze keiner = SchuetzenRecord(nullptr);
    EXPECT_EQ(+keiner.OID, -1);
    EXPECT_EQ(keiner.Name.Laenge, 0);

    TScheibe karte(1);
    karte.NeuerSchuss("", false, 0, 9.4);
    const TRIQExScheibe wenige = ScheibenRecord(karte, tAuswertungsDaten {}, 0);
    EXPECT_EQ(+wenige.Schussanzahl, 1);
    EXPECT_DOUBLE_EQ(+wenige.Ringe[0], 9.4);
    EXPECT_EQ(+wenige.Ringe[1], 0.0);
}

TEST(ExportHost, DiscoversLoadsAndCallsPlugins)
{
    test::TempDir ordner;
    fs::copy_file(RIQ_PRUEF_PLUGIN, ordner / "RIQExPruef.so");
    fs::copy_file(RIQ_OHNE_CALL_PLUGIN, ordner / "RIQExOhneCall.so");
    fs::copy_file(RIQ_PRUEF_PLUGIN, ordner / "RIQExGross.SO"); // not exactly ".so"
    fs::copy_file(RIQ_PRUEF_PLUGIN, ordner / "AnderesPlugin.so");
    std::ofstream(ordner / "RIQExKaputt.so") << "kein ELF";

    std::vector<std::string> meldungen;
    std::vector<std::pair<int, std::string>> exportiert;
    TRIQExporterList liste;
    liste.Entdecken(
        ordner.path(), [&](int index, const std::string& name) { exportiert.emplace_back(index, name); },
        [&](const std::string& text) { meldungen.push_back(text); });

    // The broken file is reported with its name, the one without callExportFct with "mist";
    // both others are loaded.
    ASSERT_EQ(liste.Count(), 2);
    EXPECT_EQ(liste.Items(0).Datei().filename(), "RIQExOhneCall.so");
    EXPECT_EQ(liste.Items(1).Name(), "Pruef-Export");
    ASSERT_EQ(meldungen.size(), 2u);
    EXPECT_NE(meldungen[0].find("RIQExKaputt.so"), std::string::npos);
    EXPECT_EQ(meldungen[1], "mist");
    // Separators keep their index.
    EXPECT_EQ(liste.Items(1).SubItems(), (std::vector<std::string> { "Einrichten", "-", "Eine Scheibe" }));

    TRIQExporter& pruef = liste.Items(1);
    test::TPruefDaten& daten = test::PruefDaten(pruef);
    pruef.Export(2, 5, 6);
    EXPECT_EQ(daten.Index, 2);
    EXPECT_EQ(daten.ScheibenOID, 5);
    EXPECT_FALSE(daten.MitScheibe);
    EXPECT_EQ(exportiert, (std::vector<std::pair<int, std::string>> { { 2, "Pruef-Export" } }));

    // Without callExportFct an export only reports success.
    liste.Items(0).Export(0, -1, -1);
    EXPECT_EQ(exportiert.size(), 2u);

    // The automatic export hands both records and reports nothing.
    TRIQExScheibe karte {};
    karte.OID = 31;
    karte.Schussanzahl = 2;
    TRIQExSchuetze schuetze = SchuetzenRecord(nullptr);
    liste.Automatisch(karte, schuetze);
    EXPECT_EQ(daten.Index, -1);
    EXPECT_EQ(daten.ScheibenOID, 31);
    EXPECT_EQ(daten.SchuetzenOID, -1);
    EXPECT_TRUE(daten.MitScheibe && daten.MitSchuetze);
    EXPECT_EQ(std::memcmp(&daten.Scheibe, &karte, sizeof karte), 0);
    EXPECT_EQ(exportiert.size(), 2u);

    // The callbacks reach the registered host, and answer empty records without one.
    Wirt wirt;
    SetExportWirt(&wirt);
    TRIQExScheibe geholt {};
    daten.GetScheibe(9, &geholt);
    EXPECT_EQ(wirt.gefragt, 9);
    EXPECT_EQ(+geholt.OID, 77);
    TRIQExSchuetze geholterSchuetze {};
    daten.GetSchuetze(-1, &geholterSchuetze);
    EXPECT_EQ(TextAusFeld(geholterSchuetze.Name), "Müller");
    SetExportWirt(nullptr);
    daten.GetScheibe(9, &geholt);
    EXPECT_EQ(+geholt.OID, -1);
}
