#pragma once

#include <cstdint>
#include <vector>

namespace riq {

// One result of a shooter in a league match: the archived card it came from (0 for a value
// entered by hand) and the card's total in rings.
struct TTrefferInfo {
    std::int32_t ScheibenOID = 0;
    double Wert = 0;
};

// A shooter's league results in shooting order: the regular cards first, then the shoot-off.
class TTrefferInfoList {
public:
    // A result for a card already in the list (a key other than 0 and -1) replaces only that
    // entry's value, so a re-evaluated or corrected card is never counted twice; any other
    // result is appended. Returns the entry's index.
    int AddResult(const TTrefferInfo& eintrag);
    void Clear() { m_Eintraege.clear(); }
    int Count() const { return static_cast<int>(m_Eintraege.size()); }
    const TTrefferInfo& operator[](int i) const { return m_Eintraege.at(static_cast<std::size_t>(i)); }
    TTrefferInfo& operator[](int i) { return m_Eintraege.at(static_cast<std::size_t>(i)); }
    // The last entry; null when the list is empty.
    TTrefferInfo* Last() { return m_Eintraege.empty() ? nullptr : &m_Eintraege.back(); }
    const TTrefferInfo* Last() const { return m_Eintraege.empty() ? nullptr : &m_Eintraege.back(); }
    double Summe() const;

private:
    std::vector<TTrefferInfo> m_Eintraege;
};

} // namespace riq
