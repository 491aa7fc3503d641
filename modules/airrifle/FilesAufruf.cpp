#include "FilesAufruf.h"

#include "CommaText.h"
#include "ImageHandle.h"
#include "NumberText.h"
#include "ProgramFolder.h"
#include "SharedLibrary.h"
#include "StatusRueckruf.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace riq::lg {

namespace {

int alsZahlOder(std::string_view text, int ohne)
{
    return StrToInt(text).value_or(ohne);
}

int alsZahl(std::string_view text)
{
    if (const std::optional<int> v = StrToInt(text))
        return *v;
    throw std::runtime_error("'" + std::string(text) + "' ist kein gültiger Integerwert");
}

// files.so's steps per card would drown this module's own ("bearbeite Scheibe n"); its
// notices are the operator's all the same and go on to the host.
void filesStatus(void*, int32_t art, const char* text, int32_t, int32_t)
{
    if (art == rsMeldung && text)
        modulStatus().meldung(text);
}

} // namespace

void TFilesPuffer::setText(std::string_view text)
{
    const std::size_t n = std::min(text.size(), std::size_t(Laenge));
    std::memcpy(m_text.data(), text.data(), n);
    m_text[n] = '\0';
}

std::string TFilesPuffer::text() const
{
    return std::string(m_text.data(), ::strnlen(m_text.data(), m_text.size()));
}

TDllAuswertung ladeFiles()
{
    // Never unloaded, so the entry point stays valid once the handle is gone; loading an
    // already loaded library only finds it again.
    const SharedLibrary files = SharedLibrary::open(programFolder() / "files.so", SharedLibrary::Unload::Never);
    const auto auswertung = files.require<TDllAuswertung>("auswertung");
    // The host may have registered its own callback with files.so; while this module calls it,
    // files.so tells this module instead. Optional, as for every host.
    if (const auto setzen = files.bind<TDllSetStatusCallBack>("setstatuscallback"))
        setzen(filesStatus, nullptr);
    return auswertung;
}

void filesAuswerten(TDllAuswertung auswertung, const Bitmap32& bild, TFilesPuffer& puffer, pAuswertungsDaten daten)
{
    // files.so gets the card lent: should it hand a picture back, that stays its own.
    TLeihbild leih(&bild);
    RiqImage image = makeRiqImage(leih);
    auswertung(&image, puffer.data(), TFilesPuffer::Laenge, daten);
    // Whatever files.so did, the text ends inside the buffer.
    puffer.data()[TFilesPuffer::Laenge] = '\0';
}

TPoint zentrumAusSuche(std::string_view antwort)
{
    TPoint p { -1, -1 };
    for (const std::string& item : splitCommaText(antwort)) {
        if (item.compare(0, 6, "Center") != 0)
            continue;
        const std::string wert = item.size() > 7 ? item.substr(7, 10) : std::string();
        const std::size_t strich = wert.find('/');
        const std::string_view x
            = strich == std::string::npos ? std::string_view() : std::string_view(wert).substr(0, strich);
        const std::string_view y = std::string_view(wert).substr(strich == std::string::npos ? 0 : strich + 1, 10);
        p = { alsZahlOder(x, -1), alsZahlOder(y, -1) };
    }
    return p;
}

TPoint zentrumAusAntwort(std::string_view antwort)
{
    const std::size_t center = antwort.find("Center:");
    // A reply without a centre (an error text of files.so) fails as a whole, so that its own
    // message stays visible in the conversion message.
    if (center == std::string_view::npos)
        throw std::runtime_error("'" + std::string(antwort) + "' ist kein gültiger Integerwert");
    std::string_view wert = antwort.substr(center + 7);
    wert = wert.substr(0, wert.find(','));
    const std::size_t strich = wert.find('/');
    if (strich == std::string_view::npos)
        return { alsZahl(std::string_view()), alsZahl(wert) };
    return { alsZahl(wert.substr(0, strich)), alsZahl(wert.substr(strich + 1)) };
}

} // namespace riq::lg
