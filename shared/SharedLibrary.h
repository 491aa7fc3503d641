#pragma once

#include <filesystem>
#include <string>

namespace riq {

// A shared object loaded at run time and released when this object goes: a module or plug-in
// by absolute path (dlopen, never through the loader's search path), a library of the system
// by its name. Every module, plug-in and optional library that a deliverable loads goes
// through this class. Moving hands the handle on; the moved-from object holds none.
class SharedLibrary {
public:
    // What releasing the handle does to the code.
    enum class Unload {
        // The library is unmapped when its last handle goes.
        OnRelease,
        // The library stays mapped until the process ends (RTLD_NODELETE): for modules whose
        // static objects, windows or pending callbacks may still be reached after the handle
        // is gone.
        Never,
    };

    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Loads the file. A missing file (message: path + " nicht gefunden") or one that does not
    // load (the loader's message) leaves the object without handle and the reason in error().
    // Never throws.
    static SharedLibrary load(const std::filesystem::path& file, Unload unload = Unload::OnRelease);
    // As load, but a failure throws std::runtime_error "kann " + file name + " nicht
    // laden/finden (" + reason + ")".
    static SharedLibrary open(const std::filesystem::path& file, Unload unload = Unload::OnRelease);
    // A library of the system by its file name alone ("libsane.so.1"), found through the
    // loader's search path as a linked one would be; for libraries that belong to the system,
    // never for modules. A failure leaves the loader's message in error(). Never throws.
    static SharedLibrary loadSystem(const std::string& name, Unload unload = Unload::OnRelease);

    bool valid() const { return m_handle != nullptr; }
    explicit operator bool() const { return valid(); }

    // The export of that name, or null when there is none (or no library).
    void* symbol(const char* name) const;
    // An export as a function pointer of type F; null when it is missing.
    template <class F> F bind(const char* name) const { return reinterpret_cast<F>(symbol(name)); }
    // An export as a function pointer of type F; throws std::runtime_error file name + " hat
    // keinen Einsprungpunkt \"" + name + "\"" when it is missing.
    template <class F> F require(const char* name) const { return reinterpret_cast<F>(requireSymbol(name)); }

    // Releases the handle now; entries bound from it must no longer be called (unless loaded
    // with Unload::Never).
    void release();

    const std::filesystem::path& file() const { return m_file; }
    // Why the last load failed; empty after a successful one.
    const std::string& error() const { return m_error; }

private:
    void* requireSymbol(const char* name) const;
    void loadHandle(const char* file, Unload unload);

    void* m_handle = nullptr;
    std::filesystem::path m_file;
    std::string m_error;
};

} // namespace riq
