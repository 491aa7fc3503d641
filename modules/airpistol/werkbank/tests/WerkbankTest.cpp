// The developer window: the Qt-free loader that files.so holds (Werkbank.h), the plug-in
// files_werkbank.so it loads, and the interactive run of files.so in a Qt host from end to end.

#include "Werkbank.h"
#include "Befehl.h"
#include "BmpFormat.h"
#include "CommaText.h"
#include "HoleSets.h"
#include "ProgramFolder.h"
#include "TargetGenerator.h"
#include "TempDir.h"
#include "WerkbankBild.h"

#include <QApplication>
#include <QGraphicsView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

using namespace riq;
using namespace riq::lp;

namespace {

namespace fs = std::filesystem;

// The loader looks for the plug-in in the program folder: here the build's, where it lies.
class MitPlugin {
public:
    // The executable path is set to a file "werkbank_tests" in the folder where the built
    // FILES_WERKBANK_SO lies, so the loader's program folder becomes that folder. The destructor's
    // empty path undoes this, so each test starts and ends with the default.
    MitPlugin() { setExecutablePathForTesting(fs::path(FILES_WERKBANK_SO).parent_path() / "werkbank_tests"); }
    ~MitPlugin() { setExecutablePathForTesting({}); }
};

// Without any application, and with a headless one, there is no window to show.
TEST(Werkbank, NoWindowWithoutQApplication)
{
    // The test first has no application at all, then only a QCoreApplication. Even with the
    // plug-in findable, neither case is a QApplication, so both calls must answer false.
    const MitPlugin plugin;
    EXPECT_FALSE(werkbankMoeglich());
    EXPECT_FALSE(werkbankZeigen("Auswertung", {}, "OK"));

    // QCoreApplication keeps a reference to argc and uses argv for its lifetime. These locals are
    // destroyed after core, in reverse order of declaration, so they outlive it.
    int argc = 1;
    char name[] = "werkbank_tests";
    char* argv[] = { name, nullptr };
    QCoreApplication core(argc, argv);
    EXPECT_FALSE(werkbankMoeglich());
    EXPECT_FALSE(werkbankZeigen("Auswertung", {}, "OK"));
}

TEST(Werkbank, PictureConversionKeepsColoursAndDropsAlpha)
{
    // The picture is filled opaque black. Row 0 gets pure red, green and blue. Row 1 gets a
    // half-transparent pixel and a fully transparent white one, to show that alpha is ignored.
    Bitmap32 b(3, 2, 0xFF000000u);
    b.setPixel(0, 0, 0xFFFF0000u);
    b.setPixel(1, 0, 0xFF00FF00u);
    b.setPixel(2, 0, 0xFF0000FFu);
    b.setPixel(0, 1, 0x80123456u); // area-of-interest pixels carry alpha 128
    b.setPixel(2, 1, 0x00FFFFFFu);
    const QImage img = werkbankBild(b.bits(), b.width(), b.height());
    ASSERT_EQ(img.size(), QSize(3, 2));
    // The pixel is changed only after conversion. Expecting the old black at (1,1) proves the
    // QImage does not share the bitmap's memory.
    b.setPixel(1, 1, 0xFFABCDEFu); // the image is a copy of its own
    // Every other pixel must come back with alpha forced to 0xFF. For example, 0x80123456 reads
    // 0xFF123456 and 0x00FFFFFF reads 0xFFFFFFFF.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(img.pixel(x, y), (y == 1 && x == 1 ? 0xFF000000u : b.pixel(x, y) | 0xFF000000u)) << x << "," << y;
    // Null pixels or a zero width give a null image rather than a crash.
    EXPECT_TRUE(werkbankBild(nullptr, 3, 2).isNull());
    EXPECT_TRUE(werkbankBild(b.bits(), 0, 2).isNull());
}

class WerkbankFenster : public ::testing::Test {
protected:
    // These are static because the QApplication keeps argc by reference for the whole suite,
    // longer than this function runs.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "werkbank_tests";
        static char* argv[] = { name, nullptr };
        s_app = std::make_unique<QApplication>(argc, argv);
    }
    static void TearDownTestSuite() { s_app.reset(); }

    // Runs action on the modal dialog once it is up; gives up (closing every window, so a
    // broken dialog fails the test instead of hanging it) after about five seconds.
    static void amDialog(std::function<void(QWidget*)> action, int versuche = 500)
    {
        // The timer fires only while an event loop runs, that is, inside the dialog's exec. It
        // polls every 10 ms, and 500 tries make about five seconds.
        QTimer::singleShot(10, [action, versuche] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                action(dialog);
                // A failed ASSERT inside the action returns early and leaves the dialog open.
                // Closing it here lets exec return, so the test ends instead of hanging.
                if (dialog->isVisible()) // an assertion left early
                    dialog->close();
            } else if (versuche > 0) {
                amDialog(action, versuche - 1);
            } else {
                ADD_FAILURE() << "no modal dialog appeared";
                QApplication::closeAllWindows();
            }
        });
    }

    // This returns the first push button whose visible text matches, or nullptr when there is
    // none.
    static QPushButton* knopf(QWidget* dialog, const QString& text)
    {
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

    // Step 0 is large, 2000 × 1500 grey, for the fit-to-view check. Step 1 is small and white with
    // a single black pixel at (5, 7), for the pointer check.
    static std::vector<WerkbankSchritt> schritte()
    {
        std::vector<WerkbankSchritt> s;
        s.push_back({ "original", Bitmap32(2000, 1500, 0xFF808080u) });
        s.push_back({ "zweifarbig", Bitmap32(40, 30, 0xFFFFFFFFu) });
        s.back().bild.setPixel(5, 7, 0xFF000000u);
        return s;
    }

    static inline std::unique_ptr<QApplication> s_app;
    // Being a member, the plug-in setup exists for every test of the fixture and is reset after
    // each one.
    const MitPlugin m_plugin;
};

TEST_F(WerkbankFenster, OkAnswersTrue)
{
    EXPECT_TRUE(werkbankMoeglich());
    const auto steps = schritte();
    // If werkbankZeigen returned without opening a dialog, no event loop would run and the action
    // would never fire. Then gesehen stays false and the test fails.
    bool gesehen = false;
    amDialog([&](QWidget* dialog) {
        gesehen = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Auswertung"));
        auto* liste = dialog->findChild<QListWidget*>(QStringLiteral("schritte"));
        ASSERT_NE(liste, nullptr);
        ASSERT_EQ(liste->count(), 2);
        EXPECT_EQ(liste->item(0)->text(), QStringLiteral("original"));
        EXPECT_EQ(liste->currentRow(), 1); // opens on the last step
        auto* text = dialog->findChild<QPlainTextEdit*>(QStringLiteral("ergebnis"));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_EQ(text->toPlainText(), QStringLiteral("V 2.0,dpi:300,OK"));
        ASSERT_NE(knopf(dialog, QStringLiteral("Abbrechen")), nullptr);
        QPushButton* ok = knopf(dialog, QStringLiteral("OK"));
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
    // This blocks in the dialog's modal loop until the action clicks OK; true means the dialog was
    // accepted.
    EXPECT_TRUE(werkbankZeigen("Auswertung", steps, "V 2.0,dpi:300,OK"));
    EXPECT_TRUE(gesehen);
}

TEST_F(WerkbankFenster, AbbrechenAnswersFalse)
{
    amDialog([&](QWidget* dialog) {
        QPushButton* abbrechen = knopf(dialog, QStringLiteral("Abbrechen"));
        ASSERT_NE(abbrechen, nullptr);
        abbrechen->click();
    });
    EXPECT_FALSE(werkbankZeigen("Auswertung", schritte(), "Error:timeout"));
}

// The big first picture opens scaled to fit; each wheel notch zooms by 1.1, and the status
// line names the pixel under the pointer.
TEST_F(WerkbankFenster, WheelZoomsAndPointerShowsPixel)
{
    const auto steps = schritte();
    amDialog([&](QWidget* dialog) {
        auto* liste = dialog->findChild<QListWidget*>(QStringLiteral("schritte"));
        auto* ansicht = dialog->findChild<QGraphicsView*>(QStringLiteral("bildAnsicht"));
        ASSERT_NE(liste, nullptr);
        ASSERT_NE(ansicht, nullptr);
        // Before any step is chosen, the test expects a scale of 0.4 = 800 / 2000, which is the
        // 2000-pixel-wide first picture fitted to 800 pixels.
        EXPECT_DOUBLE_EQ(ansicht->transform().m11(), 800.0 / 2000);
        liste->setCurrentRow(0);
        ASSERT_FALSE(ansicht->scene()->items().isEmpty());
        EXPECT_EQ(ansicht->scene()->sceneRect(), QRectF(0, 0, 2000, 1500));

        const double vorher = ansicht->transform().m11();
        const QPointF mitte(ansicht->viewport()->width() / 2.0, ansicht->viewport()->height() / 2.0);
        // An angle delta of 120 is one wheel notch. One notch forward and two back are sent, so
        // 0.4 becomes 0.4 · 1.1 / 1.1 / 1.1 = 0.4 / 1.1.
        QWheelEvent hin(mitte, ansicht->viewport()->mapToGlobal(mitte), QPoint(), QPoint(0, 120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(ansicht->viewport(), &hin);
        EXPECT_NEAR(ansicht->transform().m11(), vorher * 1.1, 1e-12);
        QWheelEvent zurueck(mitte, ansicht->viewport()->mapToGlobal(mitte), QPoint(), QPoint(0, -120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(ansicht->viewport(), &zurueck);
        QApplication::sendEvent(ansicht->viewport(), &zurueck);
        EXPECT_NEAR(ansicht->transform().m11(), vorher / 1.1, 1e-12);

        liste->setCurrentRow(1);
        ansicht->resetTransform();
        ansicht->scale(10, 10);
        // At scale 10, scene point (5.5, 7.5) is the centre of pixel (5, 7). Rounding to whole
        // viewport pixels still lands inside that pixel.
        ansicht->centerOn(5.5, 7.5);
        const QPoint punkt = ansicht->mapFromScene(QPointF(5.5, 7.5));
        QMouseEvent bewegung(QEvent::MouseMove, QPointF(punkt), ansicht->viewport()->mapToGlobal(QPointF(punkt)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(ansicht->viewport(), &bewegung);
        auto* position = dialog->findChild<QLabel*>(QStringLiteral("position"));
        ASSERT_NE(position, nullptr);
        // The pointer lies on the one black pixel, so the intensity shown is 0.
        EXPECT_EQ(position->text(), QStringLiteral("x: 5  y: 7  Intensität: 0"));
        // Closing the dialog without OK makes werkbankZeigen answer false below.
        dialog->close();
    });
    EXPECT_FALSE(werkbankZeigen("Auswertung", steps, ""));
}

TEST_F(WerkbankFenster, OnlyOnTheApplicationsThread)
{
    EXPECT_TRUE(werkbankMoeglich());
    // Both flags start true, so the false expectations can only pass through what the calls on the
    // other thread return.
    bool moeglich = true, gezeigt = true;
    std::thread([&] {
        moeglich = werkbankMoeglich();
        gezeigt = werkbankZeigen("Auswertung", {}, "");
    }).join();
    EXPECT_FALSE(moeglich);
    EXPECT_FALSE(gezeigt);
}

// ---- files.so in a Qt host, from the probe's command to the interactive answer ----

struct Antwort {
    bool ok = false;
    std::string text;
    bool fenster = false;
};

class InteraktiverLauf : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The probe loads files.so from its own folder, so both go into the temporary folder.
        // files_werkbank.so is copied by each test that wants it.
        fs::copy_file(FILES_SO, ordner / "files.so");
        fs::copy_file(WERKBANK_PROBE, ordner / "werkbank_probe");
        testgen::GeneratorOptions o;
        // A fixed seed gives the same card on each run; the interactive tests expect ten hole
        // items from it.
        o.seed = 5;
        const auto& face = testgen::airPistolFace();
        ASSERT_TRUE(writeBmpFile(
            testgen::generateTarget(face, testgen::separateHoles(face, 10, 5), o).picture, ordner / "karte.bmp")
                        .ok());
    }

    Antwort lauf(const std::string& argumente)
    {
        // The offscreen platform lets the probe's QApplication start without a display. Both paths
        // are quoted in case they contain spaces.
        std::string befehl = "QT_QPA_PLATFORM=offscreen \"";
        befehl.append((ordner / "werkbank_probe").string()).append("\" ").append(argumente).append(" \"");
        befehl.append((ordner / "karte.bmp").string()).append("\"");
        Antwort a;
        const riq::test::BefehlsLauf lauf = riq::test::befehlAusfuehren(befehl);
        const std::string& ausgabe = lauf.ausgabe;
        EXPECT_EQ(0, lauf.status) << befehl << "\n" << ausgabe;
        // The first line carries the answer: ok before its tab, text after it. For example, "1\tV
        // 2.0,…,OK\nfenster\t1\n" gives ok true and text "V 2.0,…,OK". A tab after the first
        // newline means the line has no tab.
        const std::size_t tab = ausgabe.find('\t'), zeile = ausgabe.find('\n');
        if (tab == std::string::npos || zeile == std::string::npos || tab > zeile) {
            ADD_FAILURE() << "unexpected output: " << ausgabe;
            return a;
        }
        a.ok = ausgabe.substr(0, tab) == "1";
        a.text = ausgabe.substr(tab + 1, zeile - tab - 1);
        // The window flag is searched for anywhere in the output, not only on the second line.
        a.fenster = ausgabe.find("fenster\t1") != std::string::npos;
        return a;
    }

    test::TempDir ordner;
};

TEST_F(InteraktiverLauf, OkGivesTheShortInteractiveAnswer)
{
    fs::copy_file(FILES_WERKBANK_SO, ordner / "files_werkbank.so");
    const Antwort a = lauf("--cmd . --knopf OK");
    EXPECT_TRUE(a.fenster);
    EXPECT_TRUE(a.ok) << a.text;
    const auto items = splitCommaText(a.text);
    ASSERT_EQ(3u + 10u + 1u, items.size()) << a.text; // "V 2.0", dpi, NC, ten NHD, OK
    EXPECT_EQ("V 2.0", items[0]);
    EXPECT_EQ("dpi:300", items[1]);
    EXPECT_TRUE(items[2].starts_with("NC:")) << items[2];
    for (std::size_t i = 3; i < 13; ++i)
        EXPECT_TRUE(items[i].starts_with("NHD:")) << items[i];
    EXPECT_EQ("OK", items.back());
    EXPECT_EQ(std::string::npos, a.text.find("Center:"));
}

TEST_F(InteraktiverLauf, AbbrechenKeepsTheFullAnswer)
{
    fs::copy_file(FILES_WERKBANK_SO, ordner / "files_werkbank.so");
    // With Abbrechen the evaluation still succeeds, but the reply keeps all 26 items.
    const Antwort a = lauf("--cmd . --knopf Abbrechen");
    EXPECT_TRUE(a.fenster);
    EXPECT_TRUE(a.ok) << a.text;
    EXPECT_EQ(26u, splitCommaText(a.text).size()) << a.text;
}

// Without the plug-in, or with a broken one, a Qt host gets the answer of a host without
// windows; a plain run needs no window at all.
TEST_F(InteraktiverLauf, WithoutAWorkingPluginTheInteractiveRunAnswersAnError)
{
    // The first pass has no plug-in file, since SetUp copies none. The second writes a file
    // holding plain text, which cannot load as a library. The order matters because the file stays
    // once written.
    for (const char* plugin : { "", "kein ELF" }) {
        if (*plugin)
            test::writeFile(ordner / "files_werkbank.so", plugin);
        const Antwort a = lauf("--cmd .");
        EXPECT_FALSE(a.fenster) << plugin;
        EXPECT_FALSE(a.ok) << plugin;
        EXPECT_EQ("Error:Interaktive Auswertung nicht möglich: kein Fenster verfügbar", a.text) << plugin;
        // A command of a single space is expected to succeed without any window, even without a
        // working plug-in.
        const Antwort b = lauf("--cmd \" \"");
        EXPECT_FALSE(b.fenster) << plugin;
        EXPECT_TRUE(b.ok) << b.text;
    }
}

} // namespace
