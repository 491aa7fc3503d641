/*
 * Binds a module library's "auswertung" and optional "setstatuscallback" entries and runs one
 * evaluation through them. Binden clears both entries before loading, so a failed load leaves none
 * bound. Auswerten writes the command into the buffer and holds a StatusAnmeldung for exactly the
 * call, so module reports reach m_Status through StatusEmpfangen.
 */
#include "TImgProcess.h"

#include "ImageHandle.h"
#include "ScheibenFehler.h"

#include <stdexcept>

namespace riq {

void TImgProcess::Binden(const std::filesystem::path& datei)
{
    // Cleared first, so a failed rebind never keeps entries bound earlier.
    m_Auswertung = nullptr;
    m_SetStatusCallBack = nullptr;
    m_Handle = SharedLibrary::load(datei, SharedLibrary::Unload::Never);
    if (m_Handle.valid()) {
        m_Auswertung = m_Handle.bind<TDllAuswertung>("auswertung");
        m_SetStatusCallBack = m_Handle.bind<TDllSetStatusCallBack>("setstatuscallback");
    }
}

void TImgProcess::StatusEmpfangen(void* kontext, int32_t art, const char* text, int32_t position, int32_t anzahl)
{
    // Nothing may cross back into the module.
    try {
        const auto* prozess = static_cast<const TImgProcess*>(kontext);
        if (!prozess || !prozess->m_Status || !text)
            return;
        // Kinds other than rsMeldung and rsSchritt are dropped.
        if (art == rsMeldung)
            prozess->m_Status->Meldung(text);
        else if (art == rsSchritt)
            prozess->m_Status->Schritt(text, position, anzahl);
    } catch (...) {
    }
}

TImgProcess::StatusAnmeldung::StatusAnmeldung(const TImgProcess& prozess)
    : m_Prozess(prozess)
{
    if (m_Prozess.m_SetStatusCallBack && m_Prozess.m_Status) {
        // The process itself is the context the module hands back to StatusEmpfangen.
        m_Prozess.m_SetStatusCallBack(&TImgProcess::StatusEmpfangen, const_cast<TImgProcess*>(&m_Prozess));
        m_Angemeldet = true;
    }
}

TImgProcess::StatusAnmeldung::~StatusAnmeldung()
{
    if (m_Angemeldet)
        m_Prozess.m_SetStatusCallBack(nullptr, nullptr);
}

std::string TImgProcess::ModulText() const
{
    return m_Handle.file().filename().string();
}

void TImgProcess::Auswerten(Bitmap32& bild, std::span<char> puffer, const tAuswertungsDaten& einstellungen) const
{
    if (puffer.size() < 2)
        throw std::invalid_argument("Auswertungspuffer zu klein");
    // A module that cannot be asked is reported, never called through a null entry.
    if (!m_Handle.valid())
        throw EAuswertungsFehler("Modul " + ModulText() + " nicht geladen: " + m_Handle.error());
    if (!m_Auswertung)
        throw EAuswertungsFehler("Modul " + ModulText() + " hat keinen Einsprungpunkt \"auswertung\"");
    puffer[0] = m_Debug ? '.' : ' ';
    puffer[1] = '\0';
    RiqImage bildObjekt = makeRiqImage(bild);
    // The module works on a copy, so nothing it writes reaches the caller's settings.
    tAuswertungsDaten kopie = einstellungen;
    const StatusAnmeldung anmeldung(*this);
    // A 256-byte buffer passes 255, keeping the last byte for the terminator written next.
    m_Auswertung(&bildObjekt, puffer.data(), static_cast<int32_t>(puffer.size() - 1), &kopie);
    puffer.back() = '\0';
}

} // namespace riq
