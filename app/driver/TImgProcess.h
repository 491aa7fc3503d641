#pragma once

#include "AuswertungsDaten.h"
#include "Bitmap32.h"
#include "SharedLibrary.h"

#include <filesystem>
#include <span>

namespace riq {

// The bound evaluation entry "auswertung" of one module library.
class TImgProcess {
public:
    TImgProcess() = default;
    virtual ~TImgProcess() = default;
    TImgProcess(const TImgProcess&) = delete;
    TImgProcess& operator=(const TImgProcess&) = delete;

    // Loads the library and binds "auswertung". A missing or unloadable file leaves the process
    // unbound (Gebunden() false); never throws.
    virtual void Binden(const std::filesystem::path& datei);

    // Whether the library is loaded (its entries may still be missing).
    bool Gebunden() const { return m_Handle.valid(); }
    const SharedLibrary& Handle() const { return m_Handle; }
    TDllAuswertung Auswertung() const { return m_Auswertung; }

    bool Debug() const { return m_Debug; }
    void SetDebug(bool flag) { m_Debug = flag; }

    // Writes the command ("." in debug mode, else a blank, terminated) into the buffer and calls
    // auswertung with the picture, the buffer, its capacity (size - 1, room for the terminator)
    // and the settings. The buffer is terminated at its last byte afterwards, whatever the
    // module wrote. Throws EAuswertungsFehler, without calling anything, when the library is not
    // loaded or lacks "auswertung"; std::invalid_argument for a buffer of fewer than 2 bytes.
    void Auswerten(Bitmap32& bild, std::span<char> puffer, const tAuswertungsDaten& einstellungen) const;

protected:
    // The module's name for error texts.
    std::string ModulText() const;

    SharedLibrary m_Handle;

private:
    TDllAuswertung m_Auswertung = nullptr;
    bool m_Debug = false;
};

} // namespace riq
