#pragma once

#include "AuswertungsDaten.h"
#include "IObserver.h"
#include "TScheibe.h"
#include "TSerienScheibe.h"

#include <memory>
#include <vector>

namespace riq::test {

// A card of the given ring values (all at angle 0) for shooter 7.
template <typename TKarte = TScheibe> std::unique_ptr<TKarte> Karte(std::vector<double> ringe, int typ = stLP)
{
    auto karte = std::make_unique<TKarte>(typ);
    for (double r : ringe)
        karte->NeuerSchuss("", false, 0, r);
    karte->SetSOID(7);
    return karte;
}

inline std::unique_ptr<TSerienScheibe> Kopie(std::vector<double> ringe, int typ = stLP)
{
    return Karte<TSerienScheibe>(std::move(ringe), typ);
}

// Remembers every subject that told it of a change.
class Mitschrift : public IObserver {
public:
    bool IsActive() override { return true; }
    void SubjectChanged(ISubject& subject) override { subjekte.push_back(&subject); }
    std::vector<ISubject*> subjekte;
};

} // namespace riq::test
