// Remote control of the main window as a range's software drives it: the TCP server switched
// on by its marker file, a generated card handed over through the local socket and evaluated
// by the real files.so, refused paths, and the settings of "RIQ.ini".

#include "FensterTestHilfe.h"
#include "Hauptfenster.h"

#include "SendeFernbefehl.h"
#include "TAutomatikHinweisForm.h"
#include "TDatenquelleSeite.h"
#include "TFernbefehl.h"
#include "TFernsteuerung.h"
#include "TDataModule1.h"
#include "TLigawettkampf.h"
#include "TSchuetze.h"
#include "TSchuetzeForm.h"
#include "TWettkampfSeite.h"
#include "TMainForm.h"
#include "TRIQRemoteCtrl.h"
#include "TScheibe.h"
#include "TTCPCtrlModule.h"
#include "TZielStreifen.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>

using namespace riq;
using riq::test::Programmordner;
namespace fs = std::filesystem;

namespace {

bool warteBis(const std::function<bool()>& bedingung)
{
    const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!bedingung()) {
        if (std::chrono::steady_clock::now() > ende)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// SendeFernbefehl as riqcli sends it, while the window's event loop runs here; the error
// text, empty when carried out.
std::string senden(std::uint8_t code, const fs::path& datei)
{
    const TFernbefehl befehl = FernbefehlBauen(code, datei.string());
    auto ergebnis = std::async(std::launch::async, [befehl] {
        try {
            SendeFernbefehl(befehl, 0);
            return std::string();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
    });
    EXPECT_TRUE(warteBis([&] { return ergebnis.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    return ergebnis.get();
}

std::string zeile(QTcpSocket& socket)
{
    for (int i = 0; i < 100 && !socket.canReadLine(); ++i)
        socket.waitForReadyRead(300);
    return socket.readLine().trimmed().toStdString();
}

// A league match of one shooter per team, started as the operator starts it.
void wettkampfBeginnen(test::Fenster& f)
{
    TMainForm& form = *f.form;
    for (const char* name : { "Adler", "Berger" }) {
        TSchuetze s;
        s.setOID(-1);
        s.SetName(name);
        s.SetVorname("A");
        s.SetVerein(name);
        s.Save(form.Daten().SchuetzeCBTable);
    }
    TWettkampfSeite& seite = form.WettkampfSeite();
    for (int t = 1; t <= 2; ++t) {
        (t == 1 ? seite.BitBtn13 : seite.BitBtn15)->click();
        TSchuetzeForm& dialog = form.SchuetzeForm();
        dialog.ListBox1->clearSelection();
        dialog.ListBox1->item(t - 1)->setSelected(true);
        (t == 1 ? dialog.BitBtn1 : dialog.BitBtn2)->click();
    }
    seite.M1FertigBitBtn->click();
    seite.M2FertigBitBtn->click();
    f.dienste->antworten.push_back(false); // no numbered cards
    seite.StartWettkampfBitBtn->click();
    ASSERT_TRUE(seite.Laeuft());
    f.dienste->texte.clear();
}

// A private runtime folder, so the test's receiver meets no other RIQ of this user.
class PrivaterLaufzeitordner {
public:
    PrivaterLaufzeitordner()
        : m_alt(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", m_ordner.path().c_str());
    }
    ~PrivaterLaufzeitordner() { qputenv("XDG_RUNTIME_DIR", m_alt); }

private:
    test::TempDir m_ordner;
    QByteArray m_alt;
};

} // namespace

TEST(Fernsteuerung, TcpScanAndACardFromTheImportFolder)
{
    PrivaterLaufzeitordner laufzeit;
    Programmordner ordner;
    std::ofstream(ordner.pfad() / "TCP_RIQ_Ctrl.so") << "nur die Datei zählt";
    test::Fenster f;
    TMainForm& form = *f.form;
    TFernsteuerung& fern = form.Fernsteuerung();
    ASSERT_NE(fern.TcpModul(), nullptr);
    ASSERT_EQ(fern.TcpModul()->LauschPort(), 9090);
    ASSERT_TRUE(fern.Empfaenger().Empfaengt());
    int erledigt = 0;
    QObject::connect(&fern.Empfaenger(), &TRIQRemoteCtrl::ausgefuehrt, [&] { ++erledigt; });

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, 9090);
    ASSERT_TRUE(client.waitForConnected(10000));
    for (int i = 0; i < 12; ++i)
        zeile(client);
    // A picture file is the input source: nothing to scan with. "scan" answers why (nothing
    // evaluated yet: code 0) and no file dialog opens where nobody at the sender sees it; the
    // local channel's scan command is refused the same way.
    const std::string keinScanner = "Scannen nicht möglich: als Datenquelle ist \"Bilddatei\" gewählt, nicht \"Scanner\"";
    ASSERT_EQ(form.DatenquelleSeite().QuellenIndex(), 0);
    client.write("SCAN\r\n");
    EXPECT_EQ(zeile(client), "99 " + keinScanner);
    EXPECT_EQ(senden(FernbefehlScannen, {}), "Fernbefehl abgewiesen: " + keinScanner);
    ASSERT_TRUE(warteBis([&] { return erledigt == 1; }));
    EXPECT_TRUE(f.dienste->dialogOrdner.empty());
    EXPECT_TRUE(f.dienste->von("Fehler").empty());

    const fs::path karte = ordner.pfad() / "RIQImport" / "karte.bmp";
    test::lpKarte(karte, 10);
    const int quelle = form.DatenquelleSeite().QuellenIndex();
    EXPECT_EQ(senden(FernbefehlBilddatei, karte), "");
    TScheibe* scheibe = form.Streifen().Items(0);
    ASSERT_NE(scheibe, nullptr);
    EXPECT_EQ(scheibe->Schuesse().Count(), 10);
    EXPECT_FALSE(fs::exists(karte));
    EXPECT_EQ(form.Vorgabedatei(), "");
    EXPECT_EQ(form.DatenquelleSeite().QuellenIndex(), quelle);
    EXPECT_FALSE(fern.Hinweis().isVisible());
    EXPECT_TRUE(f.dienste->dialogOrdner.empty());
    EXPECT_TRUE(f.dienste->von("Fehler").empty());
    ASSERT_EQ(form.AntwortCode(), 100);
    ASSERT_FALSE(form.AntwortText().isEmpty());

    // Choosing the scanner lifts the refusal at once, also for the TCP server's thread.
    form.DatenquelleSeite().SetQuellenIndex(1);
    EXPECT_EQ(fern.Antwort().Hindernis(), "");
    form.DatenquelleSeite().SetQuellenIndex(0);
    EXPECT_EQ(fern.Antwort().Hindernis(), keinScanner);

    // The reason alone: the hits of the card before belong to another command.
    client.write("scan\r\n");
    EXPECT_EQ(zeile(client), "99 " + keinScanner);
    client.write("exit\r\n");
    client.waitForDisconnected(10000);
    EXPECT_EQ(client.state(), QAbstractSocket::UnconnectedState);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(erledigt, 2);
    EXPECT_TRUE(f.dienste->dialogOrdner.empty());
}

TEST(Fernsteuerung, PathsOutsideTheImportFolderAreRefused)
{
    PrivaterLaufzeitordner laufzeit;
    Programmordner ordner;
    test::Fenster f;
    TMainForm& form = *f.form;
    TFernsteuerung& fern = form.Fernsteuerung();
    EXPECT_EQ(fern.TcpModul(), nullptr); // no marker file, no port
    const fs::path import = ordner.pfad() / "RIQImport";
    EXPECT_TRUE(fs::is_directory(import));

    const fs::path draussen = ordner.pfad() / "karte.bmp";
    test::lpKarte(draussen, 10);
    fs::create_symlink(draussen, import / "link.bmp");
    for (const fs::path& pfad : { draussen, import / "link.bmp", import / ".." / "karte.bmp" }) {
        const std::string fehler = senden(FernbefehlBilddatei, pfad);
        EXPECT_NE(fehler.find("nicht im Importordner"), std::string::npos) << fehler;
        EXPECT_TRUE(fern.Hinweis().isVisible());
        EXPECT_TRUE(fehler.ends_with(fern.Hinweis().TextLabel->text().toStdString())) << fehler;
    }
    test::screenshot(fern.Hinweis(), "fernbefehl_abgewiesen");
    EXPECT_TRUE(fs::exists(draussen));
    EXPECT_TRUE(fs::is_symlink(import / "link.bmp"));
    EXPECT_EQ(form.AntwortCode(), 0);
    EXPECT_TRUE(f.dienste->dialogOrdner.empty());

    // A file of the import folder that is not there: no file dialog where nobody at the
    // sender sees it, the sender hears why.
    EXPECT_EQ(senden(FernbefehlBilddatei, import / "fehlt.bmp"),
        "Fernbefehl abgewiesen: Bilddatei nicht gefunden: " + (import / "fehlt.bmp").string());
    EXPECT_TRUE(f.dienste->dialogOrdner.empty());
    EXPECT_EQ(form.AntwortCode(), 0);
    EXPECT_TRUE(fern.Hinweis().isVisible());
    EXPECT_TRUE(fs::exists(draussen));
}

TEST(Fernsteuerung, APictureDuringALeagueMatchIsNotEvaluatedAndStays)
{
    PrivaterLaufzeitordner laufzeit;
    Programmordner ordner;
    test::Fenster f;
    TMainForm& form = *f.form;
    TFernsteuerung& fern = form.Fernsteuerung();
    const fs::path karte = ordner.pfad() / "RIQImport" / "karte.bmp";
    test::lpKarte(karte, 10);

    form.ProgrammodusSetzen(TMainForm::Wettkampf);
    f.dienste->texte.clear();
    struct Fall {
        bool laeuft;
        std::string grund;
    };
    const Fall faelle[] = {
        { false, "Bitte erst Wettkampf starten" },
        { true, "Ein Wettkampf läuft, seine Scheiben werden auf der Wettkampfseite ausgewertet" },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.grund);
        if (fall.laeuft)
            wettkampfBeginnen(f);
        EXPECT_EQ(senden(FernbefehlBilddatei, karte), "Fernbefehl abgewiesen: " + fall.grund);
        EXPECT_TRUE(fs::exists(karte));
        EXPECT_EQ(form.Streifen().Items(0)->Schuesse().Count(), 0);
        EXPECT_EQ(fern.Hinweis().TextLabel->text().toStdString(), fall.grund);
        EXPECT_EQ(form.Vorgabedatei(), "");
        EXPECT_TRUE(f.dienste->texte.empty()) << f.dienste->texte.front().toStdString();
    }
    EXPECT_EQ(form.LigaWettkampf().Mannschaft1.Items(0)->Ergebnisse().Count(), 0);
}

TEST(Fernsteuerung, ABadPictureOpensNoDialogAndItsErrorGoesBack)
{
    PrivaterLaufzeitordner laufzeit;
    Programmordner ordner;
    test::Fenster f;
    TMainForm& form = *f.form;
    TFernsteuerung& fern = form.Fernsteuerung();
    const fs::path import = ordner.pfad() / "RIQImport";

    // A card first, so that there is a reply of an earlier evaluation.
    test::lpKarte(import / "karte.bmp", 10);
    ASSERT_EQ(senden(FernbefehlBilddatei, import / "karte.bmp"), "");
    ASSERT_FALSE(form.AntwortText().isEmpty());

    std::ofstream(import / "kaputt.bmp") << "BM kein Bild";
    const std::string fehler = senden(FernbefehlBilddatei, import / "kaputt.bmp");
    EXPECT_FALSE(fehler.empty());
    EXPECT_EQ(fehler.find("Fernbefehl abgewiesen"), std::string::npos) << fehler;
    // The error names the file that was sent, not the private copy the evaluation read.
    EXPECT_NE(fehler.find((import / "kaputt.bmp").string()), std::string::npos) << fehler;
    EXPECT_TRUE(f.dienste->texte.empty()) << f.dienste->texte.front().toStdString();
    EXPECT_TRUE(f.dienste->dialogOrdner.empty());
    // Tried and failed: the picture goes, the operator sees the error in the notice window.
    EXPECT_FALSE(fs::exists(import / "kaputt.bmp"));
    EXPECT_TRUE(fern.Hinweis().isVisible());
    EXPECT_EQ(fern.Hinweis().TitelLabel->text(), "Fernbefehl fehlgeschlagen");
    EXPECT_EQ(fern.Hinweis().TextLabel->text().toStdString(), fehler);
    EXPECT_EQ(form.Vorgabedatei(), "");

    // Too few hits: the question to set them by hand is not asked, the card stands as found.
    test::lpKarte(import / "zuwenig.bmp", 7);
    EXPECT_EQ(senden(FernbefehlBilddatei, import / "zuwenig.bmp"), "");
    EXPECT_LT(form.Streifen().Items(0)->Schuesse().Count(), 10);
    EXPECT_TRUE(f.dienste->texte.empty()) << f.dienste->texte.front().toStdString();
    EXPECT_FALSE(fs::exists(import / "zuwenig.bmp"));
    EXPECT_FALSE(fern.Hinweis().isVisible());
}

TEST(Fernsteuerung, RiqIniSetsTheImportFolderAndShowsTheArguments)
{
    PrivaterLaufzeitordner laufzeit;
    Programmordner ordner;
    const fs::path eigener = ordner.pfad() / "Eingang";
    std::ofstream(ordner.pfad() / "RIQ.ini") << "[RIQImport]\nPfad=" << eigener.string() << "\n[debug]\nactiv=1\n";
    test::Fenster f({ "RIQ", "eins", "zwei" });
    EXPECT_TRUE(fs::is_directory(eigener));
    EXPECT_EQ(f.form->Fernsteuerung().Importordner(), eigener);
    const std::vector<QString> erwartet { QString::fromStdString((ordner.pfad() / "RIQ").string()), "eins", "zwei" };
    EXPECT_EQ(f.dienste->von("Hinweis"), erwartet);
}
