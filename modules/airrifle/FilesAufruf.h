#pragma once

#include "AuswertungsDaten.h"
#include "Bitmap32.h"
#include "TPoint.h"

#include <array>
#include <string>
#include <string_view>

namespace riq::lg {

// The strip module has every card evaluated by the air-pistol module files.so, loaded from the
// program folder and called through its export, as the main program calls it.

inline constexpr const char* KeinZentrum = "kein Zentrum für OCR-Suche erkannt !";

// The text buffer handed to files.so: 2048 characters. Its capacity is passed as 2047, so that
// files.so's terminator still lies inside the buffer. Between calls it keeps the last reply,
// which is no command, so the next card is evaluated fully.
class TFilesPuffer {
public:
    static constexpr int Laenge = 2047;
    void setText(std::string_view text);
    // The text up to its first zero character.
    std::string text() const;
    char* data() { return m_text.data(); }

private:
    std::array<char, Laenge + 1> m_text {};
};

// Binds auswertung of files.so in the program folder. The library is loaded when needed and
// never unloaded, as the main program keeps it. While this module calls it, files.so tells its
// notices to this module (which hands them on to the host) instead of to the host directly.
// Throws std::runtime_error with a German message when the file cannot be loaded or lacks the
// export.
TDllAuswertung ladeFiles();

// Evaluates picture with files.so: the buffer holds the command on entry and the reply after.
void filesAuswerten(TDllAuswertung auswertung, const Bitmap32& bild, TFilesPuffer& puffer, pAuswertungsDaten daten);

// The centre of a "cmd:only center" reply: of the last item beginning with "Center", the ten
// characters after "Center:", x before the first "/" and y after it; each −1 when it is not an
// integer, both −1 without such an item.
TPoint zentrumAusSuche(std::string_view antwort);

// The centre of a card's full reply: the text after the first "Center:" up to the next ",",
// x before "/" and y after it. Throws std::runtime_error with the conversion message
// ("'...' ist kein gültiger Integerwert") when either is not an integer.
TPoint zentrumAusAntwort(std::string_view antwort);

} // namespace riq::lg
