#pragma once

#include "AuswertungsDaten.h"
#include "Bitmap32.h"
#include "IAuswertungsStatus.h"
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

    // Loads the library and binds "auswertung" and, when the module has it, the optional
    // "setstatuscallback". A missing or unloadable file leaves the process unbound (Gebunden()
    // false); never throws.
    virtual void Binden(const std::filesystem::path& datei);

    // Whether the library is loaded (its entries may still be missing).
    bool Gebunden() const { return m_Handle.valid(); }
    const SharedLibrary& Handle() const { return m_Handle; }
    TDllAuswertung Auswertung() const { return m_Auswertung; }

    // Where the module's status texts and notices go during the calls that follow (not owned;
    // null: nowhere). Registered with the module for each call and withdrawn after it, so the
    // module never holds a pointer past the call; a module without "setstatuscallback" tells
    // nothing.
    void SetStatus(IAuswertungsStatus* status) { m_Status = status; }
    bool HatStatusExport() const { return m_SetStatusCallBack != nullptr; }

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

    // Registers the status callback with the module while it lives.
    class StatusAnmeldung {
    public:
        explicit StatusAnmeldung(const TImgProcess& prozess);
        ~StatusAnmeldung();
        StatusAnmeldung(const StatusAnmeldung&) = delete;
        StatusAnmeldung& operator=(const StatusAnmeldung&) = delete;

    private:
        const TImgProcess& m_Prozess;
        bool m_Angemeldet = false;
    };

    SharedLibrary m_Handle;

private:
    static void StatusEmpfangen(void* kontext, int32_t art, const char* text, int32_t position, int32_t anzahl);

    TDllAuswertung m_Auswertung = nullptr;
    TDllSetStatusCallBack m_SetStatusCallBack = nullptr;
    IAuswertungsStatus* m_Status = nullptr;
    bool m_Debug = false;
};

} // namespace riq
