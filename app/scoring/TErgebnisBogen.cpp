#include "TErgebnisBogen.h"

#include <memory>

namespace riq {

TErgebnisBogen::TErgebnisBogen(int typ, int n, bool mehrereScheiben, int schussProScheibe)
    : m_mehrere(mehrereScheiben)
    , m_typ(typ)
{
    for (int i = 0; i < n; ++i) {
        auto scheibe = std::make_unique<TScheibe>(typ);
        scheibe->SetSchussProScheibe(schussProScheibe);
        m_scheiben.Add(std::move(scheibe));
    }
}

int TErgebnisBogen::Scheibentyp() const
{
    const TScheibe* erste = m_scheiben.Items(0);
    return erste ? erste->Typ() : m_typ;
}

} // namespace riq
