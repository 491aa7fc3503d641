// The side windows of the main window: the debug observer window and the version dialog.

#include "TObserverForm.h"
#include "TScheibe.h"
#include "TVersionDialogForm.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QUrl>

#include <filesystem>

namespace riq {
namespace {

// ---- debug observer window ----

TEST(ObserverForm, LogsTargetNotificationsAndKeepsTheMemoShort)
{
    // Each Notify writes two lines, each with a running notification number in front. The memo is
    // cut so that only the newest lines remain.
    TObserverForm form;
    TScheibe scheibe(1);
    scheibe.SetBemerkung("Training");
    scheibe.NeuerSchuss("", false, 0, 9.5);
    scheibe.NeuerSchuss("", false, 90, 8.5);
    // Attaching after two shots means the first notification already reports two shots and two
    // hits.
    scheibe.Attach(form.Beobachter());

    scheibe.Notify();
    EXPECT_EQ(form.Zeilen(), QStringList({ "1  Schusszahl:2 Treffer:2", "1  Bemerkung:Training typ:Luftpistole" }));

    // Together with the first one, this makes 20 notifications.
    for (int i = 0; i < 19; ++i)
        scheibe.Notify();
    // At most 10 older lines survive each notification, then its two lines follow.
    const QStringList zeilen = form.Zeilen();
    // After the 20th notification, the ten lines of notifications 15 to 19 remain, followed by the
    // two lines of the 20th. That is MaxZeilen + 2 = 12 lines.
    ASSERT_EQ(zeilen.size(), TObserverForm::MaxZeilen + 2);
    EXPECT_EQ(zeilen.first(), "15  Schusszahl:2 Treffer:2");
    EXPECT_EQ(zeilen.last(), "20  Bemerkung:Training typ:Luftpistole");

    // A reported series adds its own line, with the number of targets.
    form.SerieGemeldet(3);
    EXPECT_EQ(form.Zeilen().last(), "Serie: scheiben:3");
}

TEST(ObserverForm, AClosedWindowDropsOutOfItsSubjects)
{
    // The target is declared outside the block so that it outlives the window.
    TScheibe scheibe(1);
    {
        TObserverForm form;
        scheibe.Attach(form.Beobachter());
        EXPECT_EQ(scheibe.ObserverCount(), 1);
    }
    // Destroying the window removes its observer from the target, so the later Notify reaches no
    // observer.
    EXPECT_EQ(scheibe.ObserverCount(), 0);
    scheibe.Notify(); // nobody left to tell, nothing breaks
}

// ---- "Info über ..." ----

TEST(VersionDialog, LinesOfAProgramFileWithAndWithoutVersionStrings)
{
    // A module of the build carries the version strings, comment included.
    const std::filesystem::path modul = std::filesystem::path(RIQ_PROGRAM_DIR) / "files.so";
    ASSERT_TRUE(std::filesystem::exists(modul));
    // The arguments are the extra text, no parent, and the program file whose version strings fill
    // the lines.
    TVersionDialogForm mit("Professional Edition 193", nullptr, modul);
    const QStringList z = mit.Zeilen();
    // With version strings present there are eight lines, and the extra text comes last.
    ASSERT_EQ(z.size(), 8) << z.join('|').toStdString();
    EXPECT_EQ(z[0], "RIQ");
    EXPECT_EQ(z[1], "Copyright :© RIQ-Entwicklerteam");
    EXPECT_TRUE(z[2].startsWith("Version :")) << z[2].toStdString();
    EXPECT_EQ(z[3], "RIQ Schießstand-Software");
    EXPECT_EQ(z[4], "Automatische ScheibenAuswertung");
    EXPECT_EQ(z[5], "email:" + TVersionDialogForm::StandardEmail);
    EXPECT_EQ(z[6], "http://" + TVersionDialogForm::StandardWeb);
    EXPECT_EQ(z[7], "Professional Edition 193");
    EXPECT_EQ(mit.windowTitle(), "Info über ...");
    // The screenshot goes into a folder beside the test program and is saved only after the folder
    // exists.
    const QString ordner = QCoreApplication::applicationDirPath() + "/screenshots";
    ASSERT_TRUE(QDir().mkpath(ordner));
    EXPECT_TRUE(mit.grab().save(ordner + "/info_ueber.png"));

    // The test program has none: built-in texts, no version and no comment line, no extra.
    TVersionDialogForm ohne("", nullptr, QCoreApplication::applicationFilePath().toStdString());
    EXPECT_EQ(ohne.Zeilen(),
        QStringList({ QCoreApplication::applicationName(), "Copyright :" + TVersionDialogForm::StandardCopyright,
            TVersionDialogForm::StandardFirma, "email:" + TVersionDialogForm::StandardEmail,
            "http://" + TVersionDialogForm::StandardWeb }));
}

TEST(VersionDialog, LinksOpenAndFailuresAreReported)
{
    TVersionDialogForm dialog("", nullptr, QCoreApplication::applicationFilePath().toStdString());
    QList<QUrl> geoeffnet;
    bool gelingt = true;
    QStringList fehler;
    // The opener is replaced so the test records every URL and decides through gelingt whether
    // opening succeeds.
    dialog.SetOeffner([&](const QUrl& url) {
        geoeffnet << url;
        return gelingt;
    });
    dialog.SetFehlerAnzeige([&](const QString& text) { fehler << text; });

    dialog.EmailOeffnen();
    dialog.WebOeffnen();
    EXPECT_EQ(geoeffnet,
        QList<QUrl>({ QUrl("mailto:" + TVersionDialogForm::StandardEmail),
            QUrl("http://" + TVersionDialogForm::StandardWeb) }));
    EXPECT_TRUE(fehler.isEmpty());

    // With a failing opener, each attempt reports one error through the error display. Each
    // message names what failed and then continues with "\nError:".
    gelingt = false;
    dialog.EmailOeffnen();
    dialog.WebOeffnen();
    ASSERT_EQ(fehler.size(), 2);
    EXPECT_TRUE(fehler[0].startsWith("Failed to send email\nError:"));
    EXPECT_TRUE(fehler[1].startsWith("Failed to connect to http://" + TVersionDialogForm::StandardWeb + "\nError:"));
    // A result of 0 means a failed link closes neither the dialog as accepted nor as rejected.
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
}

} // namespace
} // namespace riq
