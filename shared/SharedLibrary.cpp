#include "SharedLibrary.h"

#include <dlfcn.h>
#include <stdexcept>
#include <utility>

namespace riq {

SharedLibrary::~SharedLibrary()
{
    release();
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
    , m_file(std::move(other.m_file))
    , m_error(std::move(other.m_error))
{
}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept
{
    if (this != &other) {
        release();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_file = std::move(other.m_file);
        m_error = std::move(other.m_error);
    }
    return *this;
}

SharedLibrary SharedLibrary::load(const std::filesystem::path& file, Unload unload)
{
    SharedLibrary library;
    library.m_file = file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        library.m_error = file.string() + " nicht gefunden";
        return library;
    }
    library.loadHandle(file.c_str(), unload);
    return library;
}

SharedLibrary SharedLibrary::loadSystem(const std::string& name, Unload unload)
{
    SharedLibrary library;
    library.m_file = name;
    library.loadHandle(name.c_str(), unload);
    return library;
}

void SharedLibrary::loadHandle(const char* file, Unload unload)
{
    // RTLD_LOCAL: the modules carry their own copies of the shared units and must not bind
    // each other's (or the host's) symbols.
    int flags = RTLD_NOW | RTLD_LOCAL;
    if (unload == Unload::Never)
        flags |= RTLD_NODELETE;
    m_handle = ::dlopen(file, flags);
    if (!m_handle) {
        const char* reason = ::dlerror();
        m_error = reason ? reason : file;
    }
}

SharedLibrary SharedLibrary::open(const std::filesystem::path& file, Unload unload)
{
    SharedLibrary library = load(file, unload);
    if (!library)
        throw std::runtime_error("kann " + file.filename().string() + " nicht laden/finden (" + library.m_error + ")");
    return library;
}

void* SharedLibrary::symbol(const char* name) const
{
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

void* SharedLibrary::requireSymbol(const char* name) const
{
    void* address = symbol(name);
    if (!address)
        throw std::runtime_error(m_file.filename().string() + " hat keinen Einsprungpunkt \"" + name + "\"");
    return address;
}

void SharedLibrary::release()
{
    if (m_handle)
        ::dlclose(std::exchange(m_handle, nullptr));
}

} // namespace riq
