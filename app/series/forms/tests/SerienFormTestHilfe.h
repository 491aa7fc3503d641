#pragma once

// What the tests of the series pages share: the window's answered dialogs and temporary
// program folder, and a pass in LP filled with cards of chosen ring values.

#include "FensterTestHilfe.h"

#include "AuswertungsDaten.h"
#include "TDurchgang.h"
#include "TScheibe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace riq::test {

// An LP card with one shot per ring value, all at angle 0.
inline std::unique_ptr<TScheibe> Karte(const std::vector<double>& ringe)
{
    auto karte = std::make_unique<TScheibe>(stLP);
    for (double r : ringe)
        karte->NeuerSchuss("", false, 0, r);
    return karte;
}

// A pass of 40 shots at 5 per card (4 series of 2 cards) in a program folder of its own, the
// sheet cards it was given and the dialogs answered in advance.
class DurchgangFixture : public ::testing::Test {
protected:
    DurchgangFixture()
    {
        durchgang.SetzeSchussProDurchgang(40);
        durchgang.SetzeSchussProScheibe(5);
        durchgang.SetzeTyp(stLP);
    }
    // Evaluates a sheet card of five shots of the ring value into the pass.
    TSerienScheibe& Aufnehmen(double ring)
    {
        blaetter.push_back(Karte(std::vector<double>(5, ring)));
        return durchgang.Aufnehmen(*blaetter.back());
    }

    Programmordner ordner { {} };
    TestDienste dienste;
    std::vector<std::unique_ptr<TScheibe>> blaetter;
    TDurchgang durchgang;
};

} // namespace riq::test
