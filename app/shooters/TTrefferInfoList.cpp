#include "TTrefferInfoList.h"

#include <numeric>

namespace riq {

int TTrefferInfoList::AddResult(const TTrefferInfo& eintrag)
{
    // 0 is a value entered by hand and -1 a card never stored: neither names one card.
    if (eintrag.ScheibenOID != 0 && eintrag.ScheibenOID != -1) {
        for (std::size_t i = 0; i < m_Eintraege.size(); ++i) {
            if (m_Eintraege[i].ScheibenOID == eintrag.ScheibenOID) {
                m_Eintraege[i].Wert = eintrag.Wert;
                return static_cast<int>(i);
            }
        }
    }
    m_Eintraege.push_back(eintrag);
    return Count() - 1;
}

double TTrefferInfoList::Summe() const
{
    return std::accumulate(m_Eintraege.begin(), m_Eintraege.end(), 0.0,
                           [](double summe, const TTrefferInfo& e) { return summe + e.Wert; });
}

} // namespace riq
