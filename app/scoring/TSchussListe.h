#pragma once

#include "TSchuss.h"

#include <memory>
#include <ranges>
#include <vector>

namespace riq {

// An ordered list of shots. A shot handed over as std::unique_ptr belongs to the list and is
// freed when it leaves it (Remove, Clear, destruction). A shot added with AddGeliehen stays its
// owner's: the list only refers to it, and the owner must keep it alive while it is listed.
// The combined card of a target list borrows all its shots from the member cards this way.
class TSchussListe {
public:
    TSchussListe() = default;
    ~TSchussListe();
    TSchussListe(const TSchussListe&) = delete;
    TSchussListe& operator=(const TSchussListe&) = delete;

    // Appends the shot and takes it over; returns it. Throws std::invalid_argument for null.
    TSchuss& Add(std::unique_ptr<TSchuss> schuss);
    // Appends a shot that stays owned elsewhere.
    TSchuss& AddGeliehen(TSchuss& schuss);

    // Removes every shot, freeing the ones the list owns.
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Leer() const { return m_items.empty(); }
    // Shot i; throws std::out_of_range for an index outside 0..Count-1.
    TSchuss& Items(int i) const;
    // Position of this very shot (the first), or -1.
    int IndexOf(const TSchuss& schuss) const;
    // Whether shot i belongs to the list.
    bool Besitzt(int i) const;

    // Removes the last entry that is this very shot, freeing it when the list owns it.
    // Returns false when the shot is not in the list.
    bool Remove(const TSchuss& schuss);

    // Replaces the content by new owned copies of the other list's shots (comment, ring value,
    // angle, measured distance, borderline and confirmation flags); a copy is Korrigiert when
    // its source is Korrigiert or ManuellGesetzt. Copying a list into itself keeps its shots.
    void CopyFrom(const TSchussListe& andere);
    // Appends owned copies of the other list's shots (comment, ring value, angle, measured
    // distance, borderline, confirmation and Korrigiert flags), keeping what the list already
    // holds.
    void AppendCopiesOf(const TSchussListe& andere);

    // The shots in order, for range-for: every element is a TSchuss&.
    auto Schuesse() const
    {
        return m_items | std::views::transform([](const Eintrag& e) -> TSchuss& { return *e.schuss; });
    }

private:
    struct Eintrag {
        TSchuss* schuss = nullptr;
        std::unique_ptr<TSchuss> besitz; // null for a borrowed shot
    };

    static std::unique_ptr<TSchuss> Kopie(const TSchuss& quelle, bool korrigiert);

    std::vector<Eintrag> m_items;
};

} // namespace riq
