#include "TOhneFenster.h"

#include "AppLog.h"

namespace riq {

bool TOhneFenster::RMIIIHilfeZeigen(bool& nichtMehrAnzeigen)
{
    nichtMehrAnzeigen = false;
    return true;
}

void TOhneFenster::Meldung(std::string_view text)
{
    Logamsg(text);
}

} // namespace riq
