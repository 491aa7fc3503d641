// The average of a card as the operator reads it: in the summary and written into the drawn
// card, always with its decimal, in the locale's separator like every other number.

#include "NumericLocale.h"
#include "ScheibenZeichnung.h"
#include "TScheibe.h"

#include <QImage>

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace riq {
namespace {

struct DurchschnittFall {
    std::vector<double> ringe;
    const char* punkt;
    const char* komma;
};

std::ostream& operator<<(std::ostream& os, const DurchschnittFall& f)
{
    return os << "\"" << f.punkt << "\"";
}

class DurchschnittTextTest : public ::testing::TestWithParam<DurchschnittFall> { };

TEST_P(DurchschnittTextTest, SummaryLineKeepsTheDecimal)
{
    const auto& f = GetParam();
    TScheibe karte(stLP);
    for (double ring : f.ringe)
        karte.NeuerSchuss("", false, 180, ring);
    std::vector<std::string> zeilen;
    {
        test::NumericLocale c("C");
        karte.Zusammenfassung(zeilen, 0);
        EXPECT_EQ(zeilen.at(4), std::string("Durchschnitt:") + f.punkt);
    }
    {
        test::NumericLocale de(test::germanLocale);
        karte.Zusammenfassung(zeilen, 1);
        EXPECT_EQ(zeilen.at(4), std::string("Durchschnitt:") + f.komma);
    }
}

INSTANTIATE_TEST_SUITE_P(Faelle, DurchschnittTextTest,
    ::testing::Values(DurchschnittFall { { 10.0, 9.0, 5.0 }, "8.0", "8,0" }, // whole: was "8"
        DurchschnittFall { { 10.0, 9.0, 0.0 }, "6.3", "6,3" }, DurchschnittFall { {}, "0.0", "0,0" },
        DurchschnittFall { { 10.9, 10.9 }, "10.9", "10,9" }));

// The leftmost column of the drawn average (aqua); the text is centred, so its width moves it.
int TextAnfang(const std::vector<double>& ringe)
{
    TScheibe karte(stLP);
    for (double ring : ringe)
        karte.NeuerSchuss("", false, 180, ring); // below the centre, away from the text
    karte.SetZeigeDurchschnitt(true);
    QImage bild(600, 600, QImage::Format_RGB32);
    bild.fill(Qt::black);
    ZeichnenEinpassen(karte, bild);
    const QColor aqua(0, 255, 255);
    for (int x = 0; x < bild.width(); ++x)
        for (int y = 0; y < bild.height(); ++y)
            if (bild.pixelColor(x, y) == aqua)
                return x;
    return -1;
}

TEST(DurchschnittText, DrawnAverageKeepsTheDecimal)
{
    test::NumericLocale de(test::germanLocale);
    // "Durchschnitt:8,0" and "Durchschnitt:8,5" are equally wide; "Durchschnitt:8" is not.
    const int ganz = TextAnfang({ 8.0, 8.0 });
    ASSERT_GE(ganz, 0);
    EXPECT_EQ(ganz, TextAnfang({ 8.0, 9.0 }));
}

} // namespace
} // namespace riq
