// The processed-image window.

#include "QtDruck.h"
#include "TBildanzeigeForm.h"
#include "TScheibe.h"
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

// ---- processed-image window ----

TEST(BildanzeigeForm, LoadsTurnsAndZooms)
{
    // A white 200x100 BMP named like a card picture.
    test::TempDir ordner;
    const std::filesystem::path datei = ordner / "lgscheibe_0.bmp";
    QImage quer(200, 100, QImage::Format_RGB32);
    quer.fill(Qt::white);
    ASSERT_TRUE(quer.save(QString::fromStdString(datei.string()), "BMP"));

    TBildanzeigeForm form;
    form.resize(400, 400);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(form.BildLaden(datei));
    EXPECT_EQ(form.Bild().size(), QSize(200, 100));
    // The zoom bar starts at 150 and the scale is position / 900, so 150 gives 1/6 and 900 gives
    // 1.0, as checked below.
    EXPECT_EQ(form.ZoomPosition(), 150);
    EXPECT_DOUBLE_EQ(form.Massstab(), 150.0 / 900);
    EXPECT_NEAR(form.windowOpacity(), 0.9, 0.01);

    // Drehen swaps width and height.
    form.Drehen();
    EXPECT_EQ(form.Bild().size(), QSize(100, 200));

    // A strip sheet: turned once after loading.
    form.SetAnzahlScheiben(5);
    ASSERT_TRUE(form.BildLaden(datei));
    EXPECT_EQ(form.Bild().size(), QSize(100, 200));

    form.SetZoomPosition(900);
    EXPECT_DOUBLE_EQ(form.Massstab(), 1.0);
    form.SetSkalierung(TBildanzeigeForm::TSkalierung::Einpassen);
    // Fitting into the 400x400 window raises the scale, and the zoom bar moves above 150 to match.
    EXPECT_GT(form.ZoomPosition(), 150) << "the zoom bar follows the fitted scale";

    // A damaged or missing file keeps what is shown.
    test::writeFile(ordner / "kaputt.bmp", "BM kaputt");
    EXPECT_FALSE(form.BildLaden(ordner / "kaputt.bmp"));
    EXPECT_FALSE(form.BildLaden(ordner / "fehlt.bmp"));
    EXPECT_EQ(form.Bild().size(), QSize(100, 200));
    EXPECT_EQ(form.Datei(), datei);
}

TEST(BildanzeigeForm, PictureOfATargetButton)
{
    test::TempDir ordner;
    QImage karte(60, 80, QImage::Format_RGB32);
    karte.fill(Qt::gray);
    ASSERT_TRUE(karte.save(QString::fromStdString((ordner / "lgscheibe_1.bmp").string()), "BMP"));
    ASSERT_TRUE(karte.scaled(120, 80).save(QString::fromStdString((ordner / "work.bmp").string()), "BMP"));

    TBildanzeigeForm form;
    form.resize(300, 300);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Tag 2 shows lgscheibe_1.bmp, one below the tag, stretched to fit.
    ASSERT_TRUE(form.ZielBildZeigen(2, ordner.path()));
    EXPECT_EQ(form.Datei(), ordner / "lgscheibe_1.bmp");
    EXPECT_EQ(form.Skalierung(), TBildanzeigeForm::TSkalierung::Strecken);

    // Tag -1 shows work.bmp, fitted instead of stretched.
    ASSERT_TRUE(form.ZielBildZeigen(-1, ordner.path()));
    EXPECT_EQ(form.Datei(), ordner / "work.bmp");
    EXPECT_EQ(form.Skalierung(), TBildanzeigeForm::TSkalierung::Einpassen);
    EXPECT_TRUE(form.grab().save(QCoreApplication::applicationDirPath() + "/screenshots/bildanzeige.png"));

    // No card picture for the combined target or a card the module did not cut out.
    EXPECT_FALSE(form.ZielBildZeigen(0, ordner.path()));
    EXPECT_FALSE(form.ZielBildZeigen(5, ordner.path()));
    EXPECT_EQ(form.Datei(), ordner / "work.bmp");
}

} // namespace
} // namespace riq
