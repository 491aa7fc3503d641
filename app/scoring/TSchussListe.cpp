#include "TSchussListe.h"

#include <stdexcept>
#include <string>

namespace riq {

TSchussListe::~TSchussListe() = default;

TSchuss& TSchussListe::Add(std::unique_ptr<TSchuss> schuss)
{
    if (!schuss)
        throw std::invalid_argument("TSchussListe::Add ohne Schuss");
    TSchuss* roh = schuss.get();
    m_items.push_back(Eintrag { roh, std::move(schuss) });
    return *roh;
}

TSchuss& TSchussListe::AddGeliehen(TSchuss& schuss)
{
    m_items.push_back(Eintrag { &schuss, nullptr });
    return schuss;
}

void TSchussListe::Clear()
{
    // Moved out first, so that a shot's destruction never sees a half-cleared list.
    auto alt = std::move(m_items);
    m_items.clear();
}

TSchuss& TSchussListe::Items(int i) const
{
    if (i < 0 || i >= Count())
        throw std::out_of_range("Schussindex außerhalb des gültigen Bereichs (" + std::to_string(i) + ")");
    return *m_items[static_cast<size_t>(i)].schuss;
}

int TSchussListe::IndexOf(const TSchuss& schuss) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].schuss == &schuss)
            return static_cast<int>(i);
    return -1;
}

bool TSchussListe::Besitzt(int i) const
{
    return i >= 0 && i < Count() && m_items[static_cast<size_t>(i)].besitz != nullptr;
}

bool TSchussListe::Remove(const TSchuss& schuss)
{
    for (size_t i = m_items.size(); i-- > 0;) {
        if (m_items[i].schuss == &schuss) {
            auto eintrag = std::move(m_items[i]);
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
            return true; // an owned shot is freed as eintrag goes
        }
    }
    return false;
}

std::unique_ptr<TSchuss> TSchussListe::Kopie(const TSchuss& quelle, bool korrigiert)
{
    auto kopie = std::make_unique<TSchuss>(quelle.Kommentar(), quelle.Grenzwertig(), quelle.Winkel(), quelle.Ring());
    kopie->SetUnbestaetigt(quelle.Unbestaetigt());
    if (quelle.AbstandGemessen())
        kopie->SetAbstandMm(quelle.AbstandMm());
    kopie->SetNachmessung(quelle.Nachmessung());
    kopie->SetKorrigiert(korrigiert);
    return kopie;
}

void TSchussListe::CopyFrom(const TSchussListe& andere)
{
    std::vector<std::unique_ptr<TSchuss>> kopien;
    kopien.reserve(andere.m_items.size());
    for (const auto& e : andere.m_items)
        kopien.push_back(Kopie(*e.schuss, e.schuss->Korrigiert() || e.schuss->ManuellGesetzt()));
    Clear();
    for (auto& k : kopien)
        Add(std::move(k));
}

void TSchussListe::AppendCopiesOf(const TSchussListe& andere)
{
    std::vector<std::unique_ptr<TSchuss>> kopien;
    kopien.reserve(andere.m_items.size());
    for (const auto& e : andere.m_items)
        kopien.push_back(Kopie(*e.schuss, e.schuss->Korrigiert()));
    for (auto& k : kopien)
        Add(std::move(k));
}

} // namespace riq
