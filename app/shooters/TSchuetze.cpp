#include "TSchuetze.h"

#include "SchuetzeTabelle.h"
#include "TDataModule1.h"
#include "TDbfTable.h"

#include <exception>
#include <string_view>

namespace riq {

namespace {

// Blanks and control characters count as empty, as they do wherever the register trims.
bool leer(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view trimLeft(std::string_view text)
{
    while (!text.empty() && leer(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view trim(std::string_view text)
{
    text = trimLeft(text);
    while (!text.empty() && leer(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

TSchuetze::TSchuetze(bool datenbank)
    : m_Datenbank(datenbank)
{
    m_OID = -1;
}

void TSchuetze::Assign(const TSchuetze* andere)
{
    if (andere) {
        if (andere != this) {
            m_OID = andere->m_OID;
            m_Name = andere->m_Name;
            m_Vorname = andere->m_Vorname;
            m_Bem1 = andere->m_Bem1;
            m_Bem2 = andere->m_Bem2;
            m_Verein = andere->m_Verein;
        }
    } else {
        m_OID = -1;
        m_Name = "?";
        m_Vorname.clear();
        m_Bem1.clear();
        m_Bem2.clear();
        m_Verein.clear();
    }
    Notify();
}

bool TSchuetze::IsEmpty() const
{
    for (const std::string* text : { &m_Name, &m_Vorname, &m_Bem1, &m_Bem2, &m_Verein })
        if (!trim(*text).empty())
            return false;
    return true;
}

std::string TSchuetze::FullName() const
{
    return std::string(trimLeft(m_Vorname + " " + m_Name));
}

void TSchuetze::ReadFields(const TDbfTable& source)
{
    TCBBasis::ReadFields(source);
    m_Name = source.FieldAsString("SName");
    m_Vorname = source.FieldAsString("SVorname");
    m_Bem1 = source.FieldAsString("SBem1");
    m_Bem2 = source.FieldAsString("SBem2");
    m_Verein = source.FieldAsString("VEREIN");
}

void TSchuetze::WriteFields(TDbfTable& target)
{
    TCBBasis::WriteFields(target);
    target.ReplaceString("SName", m_Name);
    target.ReplaceString("SVorname", m_Vorname);
    target.ReplaceString("SBem1", m_Bem1);
    target.ReplaceString("SBem2", m_Bem2);
    target.ReplaceString("VEREIN", m_Verein);
}

void TSchuetze::AddFields(TDbfTable& table)
{
    SchuetzeTabelle::AddFields(table);
}

void TSchuetze::AddTags(TDbfTable& table)
{
    SchuetzeTabelle::AddTags(table);
}

std::string SchuetzenName(TDataModule1& daten, std::int32_t oid)
{
    if (oid <= 0)
        return "?";
    try {
        // A handle of its own, so the register handle keeps its tag and position for whoever
        // is walking it while a card's shooter is named.
        TDbfTable tabelle(daten.CBEngine1);
        daten.OpenAlias(tabelle, "schuetze");
        TSchuetze schuetze;
        schuetze.setOID(oid);
        if (!schuetze.Load(tabelle, true))
            return "? ?";
        return std::string(trim(schuetze.Name() + " " + schuetze.Vorname()));
    } catch (const std::exception&) {
        // a register that cannot be read names nobody; the card itself is still shown
        return "? ?";
    }
}

} // namespace riq
