#pragma once

#include <filesystem>
#include <string>

namespace riq {

// A shared object loaded at run time by absolute path (dlopen); the handle is released when
// this object goes, but the code stays mapped until the program ends (see Laden). Moving hands
// the handle on; the moved-from object holds none.
class TBibliothek {
public:
    TBibliothek() = default;
    ~TBibliothek();
    TBibliothek(TBibliothek&& andere) noexcept;
    TBibliothek& operator=(TBibliothek&& andere) noexcept;
    TBibliothek(const TBibliothek&) = delete;
    TBibliothek& operator=(const TBibliothek&) = delete;

    // Loads the file; a missing or unloadable file leaves the object without handle and keeps
    // the loader's reason in Fehler(). Never throws.
    static TBibliothek Laden(const std::filesystem::path& datei);

    bool Gueltig() const { return m_handle != nullptr; }
    // The export of that name, or null when there is none (or no library).
    void* Symbol(const char* name) const;
    // Binds an export as a function pointer of type F; null when it is missing.
    template <class F> F Binden(const char* name) const { return reinterpret_cast<F>(Symbol(name)); }

    // Releases the handle now; the entries bound from it must no longer be called.
    void Freigeben();

    const std::filesystem::path& Datei() const { return m_datei; }
    // The loader's message of a failed Laden.
    const std::string& Fehler() const { return m_fehler; }

private:
    void* m_handle = nullptr;
    std::filesystem::path m_datei;
    std::string m_fehler;
};

} // namespace riq
