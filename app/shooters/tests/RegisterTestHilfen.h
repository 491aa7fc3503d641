#pragma once

#include "TDataModule1.h"
#include "TSchuetze.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace riq::test {

// A register in a temporary data folder, opened as the main window opens it.
class Register : public ::testing::Test {
protected:
    void SetUp() override { daten.open(ordner.path()); }

    std::int32_t neu(const std::string& name, const std::string& vorname, const std::string& verein = {},
        const std::string& bem1 = {}, const std::string& bem2 = {})
    {
        TSchuetze s;
        s.SetName(name);
        s.SetVorname(vorname);
        s.SetVerein(verein);
        s.SetBem1(bem1);
        s.SetBem2(bem2);
        s.Save(daten.SchuetzeCBTable);
        return s.OID();
    }

    TempDir ordner;
    TDataModule1 daten;
};

} // namespace riq::test
