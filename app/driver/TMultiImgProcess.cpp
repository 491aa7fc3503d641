/*
 * Extends the image process with the library's callback entry. AuswertenMitRueckruf hands a
 * picture to auswertfctMitCB, and the plain C callback scheibeGemeldet routes each reported card
 * back into the running object through a file-local pointer guarded by LaufenderProzess. Answers,
 * and optionally card pictures, accumulate in vectors that NaechsteAntwort then reads in order.
 */
#include "TMultiImgProcess.h"

#include "ImageHandle.h"
#include "ScheibenFehler.h"

#include <array>
#include <stdexcept>

namespace riq {

namespace {

// The process whose auswertfctMitCB call is running: the C callback has no user pointer.
TMultiImgProcess* laufenderProzess = nullptr;

// Scope guard: sets the file-local pointer for one call and clears it when the scope ends, even
// when the call throws; a second registration while one is active throws.
class LaufenderProzess {
public:
    explicit LaufenderProzess(TMultiImgProcess& prozess)
    {
        if (laufenderProzess)
            throw std::logic_error("Es läuft bereits eine Auswertung mehrerer Scheiben");
        laufenderProzess = &prozess;
    }
    // The destructor runs only for a guard whose constructor completed, so it only clears a
    // pointer it set itself.
    ~LaufenderProzess() { laufenderProzess = nullptr; }
    LaufenderProzess(const LaufenderProzess&) = delete;
    LaufenderProzess& operator=(const LaufenderProzess&) = delete;
};

// Returns 1 when the card was recorded, and 0 when no evaluation is running or recording threw.
int32_t scheibeGemeldet(RiqImage* bild, const char* antwort)
{
    // Nothing may cross back into the module.
    try {
        if (laufenderProzess) {
            laufenderProzess->AntwortAufnehmen(antwort ? antwort : "");
            if (laufenderProzess->KartenbilderBehalten()) {
                ImageResult gelesen = readRiqImage(bild);
                // An unreadable picture still gets an empty entry, so pictures stay aligned with
                // answers by index.
                laufenderProzess->KartenbildAufnehmen(gelesen.ok() ? std::move(gelesen.bitmap) : Bitmap32 {});
            }
            return 1;
        }
    } catch (...) {
    }
    return 0;
}

} // namespace

void TMultiImgProcess::Binden(const std::filesystem::path& datei)
{
    TImgProcess::Binden(datei);
    // A failed load leaves the entry null instead of binding from an invalid handle.
    m_AuswertungMitCB = m_Handle.valid() ? m_Handle.bind<TDllAuswertfctMitCB>("auswertfctMitCB") : nullptr;
}

int TMultiImgProcess::AuswertenMitRueckruf(Bitmap32& bild, const tAuswertungsDaten& einstellungen)
{
    // Reset before the checks, so even a throwing call leaves empty results and a fresh read
    // position.
    m_Antworten.clear();
    m_Kartenbilder.clear();
    m_Leseindex = -1;
    if (!m_Handle.valid())
        throw EAuswertungsFehler("Modul " + ModulText() + " nicht geladen: " + m_Handle.error());
    if (!m_AuswertungMitCB)
        throw EAuswertungsFehler("Modul " + ModulText() + " hat keinen Einsprungpunkt \"auswertfctMitCB\"");

    // The library is told 1024 bytes, which keeps the last of the 1025 bytes for the terminator.
    std::array<char, 1025> puffer {};
    RiqImage bildObjekt = makeRiqImage(bild);
    tAuswertungsDaten kopie = einstellungen;
    {
        // The guards live in an inner block, so the process pointer and status registration end
        // before the buffer is inspected.
        const LaufenderProzess lauf(*this);
        const StatusAnmeldung anmeldung(*this);
        m_AuswertungMitCB(&bildObjekt, puffer.data(), static_cast<int32_t>(puffer.size() - 1), &kopie, scheibeGemeldet);
    }
    // Guarantees a terminator whatever the library wrote, so building the string stops inside the
    // buffer.
    puffer.back() = '\0';
    const std::string text = puffer.data();
    if (text.find("Error:") != std::string::npos)
        throw EAuswertungsFehler(text);
    // This is the count of answers the callback collected during this call.
    return static_cast<int>(m_Antworten.size());
}

const std::string& TMultiImgProcess::NaechsteAntwort()
{
    // The index starts at -1, so the first call returns answer 0; past the end, every further call
    // increments again and throws.
    ++m_Leseindex;
    if (m_Leseindex < 0 || m_Leseindex >= static_cast<int>(m_Antworten.size()))
        throw std::out_of_range("keine weitere Antwort der Auswertung");
    return m_Antworten[static_cast<size_t>(m_Leseindex)];
}

} // namespace riq
