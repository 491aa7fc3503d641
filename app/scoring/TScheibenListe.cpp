#include "TScheibenListe.h"

#include "ENoMixScheibe.h"

#include <algorithm>
#include <stdexcept>

namespace riq {

TScheibenListe::TScheibenListe()
    : m_Gesamt(std::make_unique<TDurchschnittsScheibe>(0))
{
    m_Gesamt->SetAutoZoom(true);
}

TScheibenListe::~TScheibenListe()
{
    // Gesamt goes first, while the shots it refers to still exist.
    m_Gesamt.reset();
}

void TScheibenListe::SchuesseInGesamt(const TScheibe& scheibe)
{
    for (TSchuss& s : scheibe.Schuesse().Schuesse())
        m_Gesamt->Schuesse().AddGeliehen(s);
    m_Gesamt->SetSOID(scheibe.SOID());
}

TScheibe& TScheibenListe::Aufnehmen(Eintrag eintrag)
{
    TScheibe& scheibe = *eintrag.scheibe;
    if (m_Gesamt->Typ() == 0 || m_items.empty())
        m_Gesamt->SetTyp(scheibe.Typ());
    SchuesseInGesamt(scheibe);
    m_items.push_back(std::move(eintrag));
    if (scheibe.Typ() != 0 && scheibe.Typ() != m_Gesamt->Typ())
        throw ENoMixScheibe();
    return scheibe;
}

TScheibe& TScheibenListe::Add(std::unique_ptr<TScheibe> scheibe)
{
    if (!scheibe)
        throw std::invalid_argument("TScheibenListe::Add ohne Scheibe");
    TScheibe* roh = scheibe.get();
    return Aufnehmen(Eintrag { roh, std::move(scheibe) });
}

TScheibe& TScheibenListe::AddGeliehen(TScheibe& scheibe)
{
    return Aufnehmen(Eintrag { &scheibe, nullptr });
}

TScheibe* TScheibenListe::Items(int i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(i)].scheibe;
}

int TScheibenListe::IndexOf(const TScheibe& scheibe) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].scheibe == &scheibe)
            return static_cast<int>(i);
    return -1;
}

TScheibe* TScheibenListe::Last() const
{
    return m_items.empty() ? nullptr : m_items.back().scheibe;
}

std::unique_ptr<TScheibe> TScheibenListe::Extract(int i)
{
    if (i < 0 || i >= Count())
        return nullptr;
    auto eintrag = std::move(m_items[static_cast<size_t>(i)]);
    m_items.erase(m_items.begin() + i);
    GesamtNeuAufbauen();
    return std::move(eintrag.besitz);
}

void TScheibenListe::Clear()
{
    if (m_clearHandler)
        m_clearHandler(*this);
    m_Gesamt->Zuruecksetzen();
    auto alt = std::move(m_items);
    m_items.clear();
}

void TScheibenListe::Delete(int i)
{
    if (i < 0 || i >= Count())
        return;
    m_Gesamt->Zuruecksetzen();
    m_items[static_cast<size_t>(i)].scheibe->Zuruecksetzen();
    auto eintrag = std::move(m_items[static_cast<size_t>(i)]);
    m_items.erase(m_items.begin() + i);
    for (const auto& e : m_items)
        SchuesseInGesamt(*e.scheibe);
}

void TScheibenListe::AlleZuruecksetzen()
{
    m_Gesamt->Schuesse().Clear();
    for (const auto& e : m_items)
        e.scheibe->Zuruecksetzen();
}

void TScheibenListe::GesamtNeuAufbauen()
{
    m_Gesamt->Schuesse().Clear();
    for (const auto& e : m_items)
        SchuesseInGesamt(*e.scheibe);
}

int TScheibenListe::GemeinsameSOID() const
{
    if (m_items.empty())
        return -1;
    const int soid = m_items.front().scheibe->SOID();
    for (const auto& e : m_items)
        if (e.scheibe->SOID() != soid)
            return -1;
    return soid;
}

double TScheibenListe::HoechsteSumme() const
{
    double hoechste = 0;
    for (const auto& e : m_items)
        hoechste = std::max(hoechste, e.scheibe->Summe(0));
    return hoechste;
}

double TScheibenListe::BesterTeiler() const
{
    double bester = 100000000;
    for (const auto& e : m_items)
        bester = std::min(bester, e.scheibe->BesterTeiler());
    return bester;
}

double TScheibenListe::GesamtSumme(int ringAuswertung) const
{
    double summe = 0;
    for (const auto& e : m_items)
        summe += e.scheibe->Summe(ringAuswertung);
    return summe;
}

} // namespace riq
