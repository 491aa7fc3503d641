/*
 * Implements the window services with fixed answers and log output, so no call waits for input.
 */
#include "TOhneFenster.h"

#include "AppLog.h"

namespace riq {

bool TOhneFenster::RMIIIHilfeZeigen(bool& nichtMehrAnzeigen)
{
    // false keeps the hint enabled for next time, and true lets the RM III choice go ahead.
    nichtMehrAnzeigen = false;
    return true;
}

void TOhneFenster::Meldung(std::string_view text)
{
    Logamsg(text);
}

void TOhneFenster::FehlerMeldung(std::string_view text)
{
    Logamsg(text);
}

bool TOhneFenster::JaNeinFrage(std::string_view text)
{
    // The logged text also records the automatic answer.
    Logamsg(std::string(text) + " -> Nein");
    return false;
}

std::string TOhneFenster::DateiWaehlen(std::string_view, std::string_view, std::string_view)
{
    return {};
}

bool TOhneFenster::ArchivEintragErfragen(std::string&, Zeitpunkt&)
{
    return false;
}

} // namespace riq
