#pragma once

#include "TCBBasis.h"
#include "TSubject.h"
#include "TTrefferInfoList.h"

#include <cstdint>
#include <string>

namespace riq {

class TDataModule1;
class TDbfTable;

// A shooter of the register "Schuetze": surname, first name, two remarks and a club, each at
// most 80 characters in the table (UTF-8 here, Windows-1252 there). Archived cards point to
// their shooter by its OID. A shooter is a subject: the main window follows its current
// shooter through it.
class TSchuetze : public TCBBasis, public TSubject {
public:
    // An empty shooter, not stored (OID -1). datenbank: it lives in the register (every
    // shooter the register creates does).
    explicit TSchuetze(bool datenbank = true);

    const std::string& Name() const { return m_Name; }
    const std::string& Vorname() const { return m_Vorname; }
    const std::string& Bem1() const { return m_Bem1; }
    const std::string& Bem2() const { return m_Bem2; }
    const std::string& Verein() const { return m_Verein; }
    void SetName(std::string text) { m_Name = std::move(text); }
    void SetVorname(std::string text) { m_Vorname = std::move(text); }
    void SetBem1(std::string text) { m_Bem1 = std::move(text); }
    void SetBem2(std::string text) { m_Bem2 = std::move(text); }
    void SetVerein(std::string text) { m_Verein = std::move(text); }
    bool Datenbank() const { return m_Datenbank; }
    // The shooter's results in a league match; never stored in the register, and not copied
    // by Assign.
    TTrefferInfoList& Ergebnisse() { return m_Ergebnisse; }
    const TTrefferInfoList& Ergebnisse() const { return m_Ergebnisse; }

    // Copies OID and the five texts of the other shooter; with none: OID -1, Name "?" and the
    // other texts empty. Notifies the observers either way.
    void Assign(const TSchuetze* andere);
    // Whether all five texts are blank after trimming.
    bool IsEmpty() const;
    // First name, a blank and surname, trimmed at the start.
    std::string FullName() const;

    // SName, SVorname, SBem1, SBem2, VEREIN after the OID.
    void ReadFields(const TDbfTable& source) override;
    void WriteFields(TDbfTable& target) override;
    static void AddFields(TDbfTable& table);
    static void AddTags(TDbfTable& table);

private:
    std::string m_Name;
    std::string m_Vorname;
    std::string m_Bem1;
    std::string m_Bem2;
    std::string m_Verein;
    bool m_Datenbank;
    TTrefferInfoList m_Ergebnisse;
};

// "?" for an OID of 0 or less; otherwise surname, a blank and first name of the shooter with
// that OID in the register, trimmed; "? ?" when there is none. Never throws (a table that
// cannot be read counts as no such shooter).
std::string SchuetzenName(TDataModule1& daten, std::int32_t oid);

} // namespace riq
