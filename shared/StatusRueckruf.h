#pragma once

#include "AuswertungsDaten.h"

#include <string_view>

namespace riq {

// The module side of the optional export "setstatuscallback": the host's status callback as a
// module keeps it between calls. Telling never fails the run: without a callback nothing
// happens, and whatever the host does wrong stays on its side.
class TStatusRueckruf {
public:
    void setzen(TDllStatusCallBack callback, void* context) noexcept
    {
        m_callback = callback;
        m_context = context;
    }
    bool gesetzt() const noexcept { return m_callback != nullptr; }

    // A step of the run (rsSchritt); position -1 leaves the host's progress bar alone.
    void schritt(std::string_view text, int position = -1, int anzahl = -1) const noexcept;
    // A notice for the operator (rsMeldung), shown by the host after the run.
    void meldung(std::string_view text) const noexcept;

private:
    void melden(int art, std::string_view text, int position, int anzahl) const noexcept;

    TDllStatusCallBack m_callback = nullptr;
    void* m_context = nullptr;
};

// The one status callback of the module this is linked into.
TStatusRueckruf& modulStatus() noexcept;

} // namespace riq
