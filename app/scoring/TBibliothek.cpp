#include "TBibliothek.h"

#include <dlfcn.h>
#include <utility>

namespace riq {

TBibliothek::~TBibliothek()
{
    Freigeben();
}

TBibliothek::TBibliothek(TBibliothek&& andere) noexcept
    : m_handle(std::exchange(andere.m_handle, nullptr))
    , m_datei(std::move(andere.m_datei))
    , m_fehler(std::move(andere.m_fehler))
{
}

TBibliothek& TBibliothek::operator=(TBibliothek&& andere) noexcept
{
    if (this != &andere) {
        Freigeben();
        m_handle = std::exchange(andere.m_handle, nullptr);
        m_datei = std::move(andere.m_datei);
        m_fehler = std::move(andere.m_fehler);
    }
    return *this;
}

TBibliothek TBibliothek::Laden(const std::filesystem::path& datei)
{
    TBibliothek bibliothek;
    bibliothek.m_datei = datei;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(datei, ec)) {
        bibliothek.m_fehler = datei.string() + " nicht gefunden";
        return bibliothek;
    }
    // RTLD_LOCAL: the modules carry their own copies of the shared units and must not bind
    // each other's (or the host's) symbols. RTLD_NODELETE: a module once loaded stays mapped
    // until the program ends, as the evaluation libraries always have; releasing a handle
    // never unmaps code that a module's static objects, its Qt windows or a pending callback
    // may still reach.
    bibliothek.m_handle = ::dlopen(datei.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!bibliothek.m_handle) {
        const char* grund = ::dlerror();
        bibliothek.m_fehler = grund ? grund : datei.string();
    }
    return bibliothek;
}

void* TBibliothek::Symbol(const char* name) const
{
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

void TBibliothek::Freigeben()
{
    if (m_handle)
        ::dlclose(std::exchange(m_handle, nullptr));
}

} // namespace riq
