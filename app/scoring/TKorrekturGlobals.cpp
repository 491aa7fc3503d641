#include "TKorrekturGlobals.h"

#include "IniFile.h"
#include "ProgramFolder.h"

namespace riq {

std::unique_ptr<TKorrekturGlobals> KorrekturGlobals;

TKorrekturGlobals::TKorrekturGlobals()
    : TKorrekturGlobals(std::filesystem::path(executablePath().string() + ".ini"))
{
}

TKorrekturGlobals::TKorrekturGlobals(const std::filesystem::path& iniDatei)
{
    try {
        TIniFile ini(iniDatei);
        m_KorrekturLG = ini.ReadFloat("Korrektur", "LG", 0);
        m_KorrekturLP = ini.ReadFloat("Korrektur", "LP", 0);
    } catch (...) {
        // An unreadable ini file leaves both corrections at 0, as a missing one does.
        m_KorrekturLG = 0;
        m_KorrekturLP = 0;
    }
}

} // namespace riq
