/*
 * Checks the Qt drawing of target cards by drawing onto square black images and reading pixels
 * back at positions computed from the card's scale, centre and offset. The tests cover ring fills,
 * ring numbers, shot colours per state, auto zoom, the mean point with its crosshair, drawing
 * without a picture, and the direction rose. A global gtest environment creates one
 * QGuiApplication before the first test, because text drawing needs it. Pixel maps internal units
 * to pixels the way the drawing is expected to, so each expectation checks the geometry as well as
 * the colour.
 */
#include "ScheibenZeichnung.h"
#include "TDurchschnittsScheibe.h"
#include "TScheibe.h"
#include "TTreffer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <memory>
#include <numbers>
#include <ostream>

namespace riq {
namespace {

// Drawing text needs a QGuiApplication; one lives for the whole test program.
class QtUmgebung : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Static, because QGuiApplication keeps referring to argc and argv for its whole lifetime;
        // locals would dangle once SetUp returns.
        static int argc = 1;
        static char name[] = "scoring_tests";
        static char* argv[] = { name, nullptr };
        m_app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // Destroys the application after the last test has run.
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QGuiApplication> m_app;
};

// gtest takes the environment over.
[[maybe_unused]] const auto* const qtUmgebung = ::testing::AddGlobalTestEnvironment(new QtUmgebung);

// Every test starts from an all-black canvas, so any other colour found afterwards was painted by
// the drawing.
QImage Bild(int breite)
{
    QImage bild(breite, breite, QImage::Format_RGB32);
    bild.fill(Qt::black);
    return bild;
}

// The pixel r internal units from the centre of the last drawing, in direction grad.
QColor Pixel(const TScheibe& karte, const QImage& bild, double r, double grad)
{
    const double s = karte.Massstab();
    // The angle runs clockwise from straight up: sin gives the x offset, and minus cos gives the y
    // offset because image rows grow downward. For example, 90 degrees and r 100 is 100 units
    // right of the centre.
    const double b = grad * std::numbers::pi / 180;
    const double x = s * (karte.Zentrum().X + r * std::sin(b)) + karte.Versatz();
    const double y = s * (karte.Zentrum().Y - r * std::cos(b)) + karte.Versatz();
    // Rounds to the nearest pixel, so positions match the drawing to within half a pixel.
    return bild.pixelColor(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// Counts pixels of exactly this colour, to tell whether something in it was drawn at all.
int Anzahl(const QImage& bild, QColor farbe)
{
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            n += bild.pixelColor(x, y) == farbe;
    return n;
}

// grund is the card background, equal to QFarbe(0xC0F0F0) as the Farben test checks; silber is the
// colour expected inside the inner rings.
const QColor grund(0xF0, 0xF0, 0xC0);
const QColor silber(0xC0, 0xC0, 0xC0);

TEST(Farben, WindowsValuesAreBgr)
{
    // QFarbe reads a Windows value as 0x00BBGGRR: the low byte is red, so 0x123456 becomes red
    // 0x56, green 0x34, blue 0x12.
    EXPECT_EQ(QFarbe(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(QFarbe(0xC0F0F0), grund);
    EXPECT_EQ(QFarbe(0x123456), QColor(0x56, 0x34, 0x12));
}

// One sample point: the card type, a distance from the centre, and the colour expected there.
struct RingFall {
    int typ;
    double radius; // internal units from the centre
    QColor farbe;
};

// Lets gtest print a readable case name in failure messages.
std::ostream& operator<<(std::ostream& os, const RingFall& f)
{
    return os << "Typ " << f.typ << " r=" << f.radius;
}

class RingeTest : public ::testing::TestWithParam<RingFall> { };

TEST_P(RingeTest, FilledAndOutlinedRings)
{
    const auto& f = GetParam();
    TScheibe karte(f.typ);
    QImage bild = Bild(600);
    // Fitting scales the outer ring Radien()[10] to the picture width, leaves no offset, and makes
    // the card remember the picture it drew on.
    ZeichnenEinpassen(karte, bild);
    EXPECT_DOUBLE_EQ(karte.Massstab(), 600.0 / (2 * karte.Radien()[10]));
    EXPECT_EQ(karte.Versatz(), 0);
    EXPECT_EQ(karte.Bild(), &bild);
    // diagonals: the ring numbers stand on the axes
    EXPECT_EQ(Pixel(karte, bild, f.radius, 45), f.farbe) << f.typ << " r=" << f.radius;
    EXPECT_EQ(Pixel(karte, bild, f.radius, 225), f.farbe) << f.typ << " r=" << f.radius;
    // The corner lies outside the outer ring and must still show the background.
    EXPECT_EQ(bild.pixelColor(1, 1), grund);
}

// Each type is probed inside the silver area and just beyond its edge; radius 0 checks the centre
// itself.
INSTANTIATE_TEST_SUITE_P(Typen, RingeTest,
    ::testing::Values(RingFall { stLP, 0, silber }, RingFall { stLP, 250, silber }, RingFall { stLP, 340, grund },
        RingFall { stLP, 500, grund }, RingFall { stLG, 140, silber }, RingFall { stLG, 166, grund },
        // small bore: the black reaches 35 units beyond ring 4
        RingFall { stKK, 500, silber }, RingFall { stKK, 553, silber }, RingFall { stKK, 600, grund }));

TEST(Zeichnen, RingNumbersOnlyOnWidePictures)
{
    TScheibe karte(stLP);
    QImage breit = Bild(300);
    ZeichnenEinpassen(karte, breit);
    // 300 / 1728 means Radien[10] is 864 for stLP, so the whole card is 1728 units across.
    EXPECT_DOUBLE_EQ(karte.Massstab(), 300.0 / 1728);
    // Black pixels survive only where text is drawn: a 300-pixel picture must show ring numbers,
    // and a 200-pixel one must not.
    EXPECT_GT(Anzahl(breit, Qt::black), 0);
    QImage schmal = Bild(200);
    ZeichnenEinpassen(karte, schmal);
    EXPECT_EQ(Anzahl(schmal, Qt::black), 0);
}

// One shot state: its name, a function that sets only that state on a fresh shot, and the colour
// the shot must then be drawn in.
struct FarbFall {
    const char* zustand;
    void (*setzen)(TSchuss&);
    QColor farbe;
};

std::ostream& operator<<(std::ostream& os, const FarbFall& f)
{
    return os << f.zustand;
}

class TrefferFarbeTest : public ::testing::TestWithParam<FarbFall> { };

TEST_P(TrefferFarbeTest, EachStateHasItsColour)
{
    const auto& f = GetParam();
    TScheibe karte(stLP);
    // The same two values go to VektorAusSchuss below, which gives the position the drawn mark
    // must map back to.
    TSchuss& schuss = karte.NeuerSchuss("", false, 60, 5.0);
    f.setzen(schuss);
    QImage bild = Bild(600);
    ZeichnenEinpassen(karte, bild);
    const TPoint pos = schuss.BildPos();
    EXPECT_EQ(bild.pixelColor(pos.x, pos.y), f.farbe) << f.zustand;
    // The mark covers more than one pixel: its centre, and also the point two pixels right and two
    // up.
    EXPECT_EQ(bild.pixelColor(pos.x + 2, pos.y - 2), f.farbe) << f.zustand;
    // the pixel maps back onto the shot
    const TVektor v = karte.BildpunktZuVektor(pos);
    const TVektor soll = karte.VektorAusSchuss(60, 5.0);
    // The tolerance is one pixel's width in internal units (1 / scale) plus one unit, which
    // absorbs the rounding of the pixel position.
    EXPECT_LE(Abstand(v, soll), 1 / karte.Massstab() + 1) << f.zustand;
    // Hit testing within 20 units of the mapped-back point must find this very shot.
    EXPECT_EQ(karte.NaechsterSchuss(v, 20), &schuss);
}

INSTANTIATE_TEST_SUITE_P(Zustaende, TrefferFarbeTest,
    ::testing::Values(FarbFall { "normal", [](TSchuss&) {}, QColor(255, 0, 0) },
        FarbFall { "grenzwertig", [](TSchuss& s) { s.SetGrenzwertig(true); }, QColor(0, 255, 255) },
        FarbFall { "korrigiert", [](TSchuss& s) { s.SetKorrigiert(true); }, QColor(255, 128, 128) },
        FarbFall { "manuell", [](TSchuss& s) { s.SetManuellGesetzt(true); }, QColor(255, 192, 192) },
        FarbFall { "verschieben", [](TSchuss& s) { s.SetZumVerschieben(true); }, QColor(255, 0, 255) },
        FarbFall { "hervorgehoben", [](TSchuss& s) { s.SetHervorgehoben(true); }, QColor(255, 255, 0) },
        FarbFall { "unbestaetigt", [](TSchuss& s) { s.SetUnbestaetigt(true); }, QColor(127, 0, 0) }));

TEST(Zeichnen, SelectedShotAndHitRecord)
{
    TScheibe karte(stLP);
    TSchuss& schuss = karte.NeuerSchuss("", false, 300, 4.0);
    QImage bild = Bild(600);
    ZeichnenEinpassen(karte, bild);
    // Redrawing the selected shot in clLimette must show pure green at its position.
    ZeichneTreffer(karte, schuss, clLimette);
    EXPECT_EQ(bild.pixelColor(schuss.BildPos().x, schuss.BildPos().y), QColor(0, 255, 0));

    TTreffer treffer;
    treffer.X = 300;
    treffer.Y = 300;
    treffer.Grenzwertig = true;
    ZeichneTreffer(karte, treffer, clRot); // $0000FF xor $FF00FF = $FF0000, blue
    // At 135 degrees and 300·√2 units, Pixel lands 300 units right of the centre and 300 down,
    // where the record's X and Y put it.
    EXPECT_EQ(Pixel(karte, bild, 300 * std::sqrt(2.0), 135), QColor(0, 0, 255));
}

TEST(Zeichnen, AutoZoomOntoTheLowestShot)
{
    TDurchschnittsScheibe karte(stLP);
    karte.SetAutoZoom(true);
    karte.NeuerSchuss("", false, 10, 9.3);
    karte.NeuerSchuss("", false, 100, 7.5);
    QImage bild = Bild(600);
    Zeichnen(karte, bild, 0.1);
    // ring 7 is the lowest: the picture shows out to Radien[5], the outer edge of ring 5
    EXPECT_DOUBLE_EQ(karte.Massstab(), 600.0 / (2 * 461));
    // The offset moves the zoomed card so its centre stays mid-picture: (461 − 864) · 600 / 922 ≈
    // −262.25, rounded to −262. Then 0.651 · 864 − 262 ≈ 300.
    EXPECT_EQ(karte.Versatz(), static_cast<int>(std::nearbyint((461 - 864) * 600.0 / 922)));
    EXPECT_EQ(Pixel(karte, bild, 0, 0), silber);
    // The middle pixel maps back to the card centre.
    EXPECT_EQ(karte.BildpunktZuVektor(TPoint { 300, 300 }), (TVektor { 0, 0 }));

    // With a lowest value of 1.5 or 0.4, auto zoom must not apply: the drawing keeps the given
    // scale 0.1 and offset 0.
    for (double tief : { 1.5, 0.4 }) {
        TDurchschnittsScheibe ohne(stLP);
        ohne.SetAutoZoom(true);
        ohne.NeuerSchuss("", false, 10, 9.3);
        ohne.NeuerSchuss("", false, 10, tief);
        Zeichnen(ohne, bild, 0.1);
        EXPECT_EQ(ohne.Massstab(), 0.1) << tief;
        EXPECT_EQ(ohne.Versatz(), 0) << tief;
    }
}

TEST(Zeichnen, AverageOnlyAtScaleOneOrBelow)
{
    const QColor aqua(0, 255, 255);
    TScheibe karte(stLP);
    karte.NeuerSchuss("", false, 10, 9.3);
    karte.SetZeigeDurchschnitt(true);
    QImage bild = Bild(600);
    // A fitted 600-pixel picture has scale 600 / 1728 ≈ 0.35, which is below one, so the aqua mean
    // is drawn; at scale 1.02 it is not.
    ZeichnenEinpassen(karte, bild);
    EXPECT_GT(Anzahl(bild, aqua), 0);
    QImage gross = Bild(1800);
    Zeichnen(karte, gross, 1.02);
    EXPECT_EQ(Anzahl(gross, aqua), 0);
}

TEST(Zeichnen, MeanPointWithCrosshair)
{
    TScheibe karte(stLP);
    karte.NeuerSchuss("", false, 90, 10.0);
    karte.NeuerSchuss("", false, 90, 8.0); // mean (162, 0)
    QImage bild = Bild(600);
    ZeichnenEinpassen(karte, bild);
    ZeichneMittelpunkt(karte, clBlau, true);
    // 864 is the centre's X, so the mean's column is 0.347 · (864 + 162) ≈ 356.
    const int x = static_cast<int>(std::lround(karte.Massstab() * (864 + 162)));
    EXPECT_EQ(bild.pixelColor(x, 0), QColor(0, 255, 0));
    // The crosshair spans the picture: green at the top edge in the mean's column, and at the
    // right edge on row 300.
    EXPECT_EQ(bild.pixelColor(599, 300), QColor(0, 255, 0));
    // Beside the crossing, the mean mark itself shows in clBlau, read back as pure blue.
    EXPECT_EQ(bild.pixelColor(x + 2, 302), QColor(0, 0, 255));
}

// Drawing calls on a card with no picture, onto a null QImage, or for a card of type 0 must return
// without crashing.
TEST(Zeichnen, NothingToDrawOnIsNoFailure)
{
    TScheibe karte(stLP);
    TSchuss& schuss = karte.NeuerSchuss("", false, 10, 9.3);
    ZeichneTreffer(karte, schuss, clRot);
    ZeichneMittelpunkt(karte, clRot, true);
    QImage leer;
    Zeichnen(karte, leer, 1);
    // Drawing onto a null image leaves the card without a picture.
    EXPECT_EQ(karte.Bild(), nullptr);
    TScheibe ohneTyp(0);
    ohneTyp.NeuerSchuss("", false, 10, 9.3);
    QImage bild = Bild(100);
    ZeichnenEinpassen(ohneTyp, bild);
    ZeichneRichtungsrose(ohneTyp, leer);
}

TEST(Richtungsrose, CellsDeepenWithTheirShots)
{
    TScheibe karte(stLP);
    karte.NeuerSchuss("", false, 45, 5.0);
    karte.NeuerSchuss("", false, 50, 6.0);
    karte.NeuerSchuss("", false, 200, 7.0);
    karte.NeuerSchuss("", false, 300, 10.9);
    // the spokes reach 50 pixels, beyond the outer circle of a 120-pixel picture (radius 40)
    QImage bild = Bild(120);
    // The rose is centred at (60, 60); zelle samples the point grad degrees clockwise from up and
    // r pixels out.
    ZeichneRichtungsrose(karte, bild);
    const auto zelle = [&](double grad, double r) {
        const double b = grad * std::numbers::pi / 180;
        return bild.pixelColor(
            static_cast<int>(std::lround(60 + r * std::sin(b))), static_cast<int>(std::lround(60 - r * std::cos(b))));
    };
    // two shots at most per cell: a step of 100 per shot
    EXPECT_EQ(zelle(45, 30), QColor(255, 0, 0));
    EXPECT_EQ(zelle(180, 30), QColor(255, 100, 100));
    EXPECT_EQ(zelle(0, 0), QColor(255, 100, 100));
    EXPECT_EQ(zelle(90, 30), QColor(255, 200, 200));
    EXPECT_EQ(zelle(0, 30), QColor(255, 200, 200));
    // Outside the rose the picture is filled white.
    EXPECT_EQ(bild.pixelColor(1, 1), QColor(255, 255, 255));

    TScheibe leer(stLP);
    // Drawing an empty card on the same picture repaints every cell, so the earlier shots leave no
    // trace.
    ZeichneRichtungsrose(leer, bild);
    EXPECT_EQ(zelle(45, 30), QColor(255, 200, 200));

    // On a larger picture the cells stay apart as well.
    QImage gross = Bild(300);
    ZeichneRichtungsrose(karte, gross);
    // On 300 pixels the rose is centred at (150, 150), and points 60 or 85 pixels out fall in the
    // expected cells.
    EXPECT_EQ(gross.pixelColor(150 + 60, 150 - 60), QColor(255, 0, 0));
    EXPECT_EQ(gross.pixelColor(150 + 85, 150), QColor(255, 200, 200));
    EXPECT_EQ(gross.pixelColor(150, 150 + 85), QColor(255, 100, 100));
}

} // namespace
} // namespace riq
