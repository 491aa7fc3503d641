#include "StatusRueckruf.h"

#include <string>

namespace riq {

void TStatusRueckruf::schritt(std::string_view text, int position, int anzahl) const noexcept
{
    melden(rsSchritt, text, position, anzahl);
}

void TStatusRueckruf::meldung(std::string_view text) const noexcept
{
    melden(rsMeldung, text, -1, -1);
}

void TStatusRueckruf::melden(int art, std::string_view text, int position, int anzahl) const noexcept
{
    if (!m_callback)
        return;
    try {
        const std::string terminiert(text);
        m_callback(m_context, art, terminiert.c_str(), position, anzahl);
    } catch (...) {
        // A progress text is never worth the evaluation.
    }
}

TStatusRueckruf& modulStatus() noexcept
{
    static TStatusRueckruf status;
    return status;
}

} // namespace riq
