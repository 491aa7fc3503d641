#include "TPrgEnv.h"

#include "IniFile.h"
#include "Logger.h"
#include "ProgramFolder.h"
#include "SystemInfo.h"

#include <system_error>

namespace riq {

namespace {

constexpr int defaultMaxLogfileSize = 100000;

// The ini file of a described file. Linux programs have no extension, so a dot in the
// executable's name belongs to the name and ".ini" is appended ("RIQ" -> "RIQ.ini"); other
// files ("files.so") trade their extension for ".ini".
std::filesystem::path iniFileNameFor(const std::filesystem::path& file)
{
    if (file == executablePath())
        return std::filesystem::path(file.string() + ".ini");
    return std::filesystem::path(file).replace_extension(".ini");
}

} // namespace

TPrgEnv::TPrgEnv()
    : TPrgEnv(executablePath())
{
}

TPrgEnv::TPrgEnv(std::filesystem::path FileName)
    : TPrgEnv(std::move(FileName), processArguments())
{
}

TPrgEnv::TPrgEnv(std::filesystem::path FileName, std::vector<std::string> Arguments)
    : m_Filename(std::move(FileName))
    , m_Arguments(std::move(Arguments))
{
    doLog("PrgEnv creation checking for " + m_Filename.string());
    std::error_code ec;
    if (!std::filesystem::exists(m_Filename, ec) || std::filesystem::is_directory(m_Filename, ec)) {
        Setvalid(false);
        return;
    }
    m_inifilename = iniFileNameFor(m_Filename);
    m_fMaxLogFilesize = PrivateGetMaxLogfileSize();
    GetFileInfo(m_Filename, m_FInternalName, m_FVersion);
    const auto written = std::filesystem::last_write_time(m_Filename, ec);
    if (!ec)
        m_Datum = written;
    if (const auto build = GetBuildInfo(m_Filename)) {
        m_V1 = build->V1;
        m_V2 = build->V2;
        m_V3 = build->V3;
        m_V4 = build->V4;
    }
    Setvalid(true);
}

int TPrgEnv::IndexOfSwitch(std::string_view Name) const
{
    for (size_t i = 0; i < m_Arguments.size(); ++i) {
        const std::string_view argument = m_Arguments[i];
        if (!argument.empty() && (argument.front() == '-' || argument.front() == '/') && argument.substr(1) == Name)
            return static_cast<int>(i);
    }
    return -1;
}

bool TPrgEnv::Switch(std::string_view Name) const
{
    return IndexOfSwitch(Name) >= 0;
}

std::string TPrgEnv::Value(std::string_view Name) const
{
    const int index = IndexOfSwitch(Name);
    if (index < 0 || static_cast<size_t>(index) + 1 >= m_Arguments.size())
        return {};
    return m_Arguments[static_cast<size_t>(index) + 1];
}

int TPrgEnv::PrivateGetMaxLogfileSize() const
{
    if (m_inifilename.parent_path().lexically_normal() != programFolder().lexically_normal())
        return defaultMaxLogfileSize;
    TIniFile ini(m_inifilename);
    const int size = ini.ReadInteger("Logging", "MaxLogfileSize", defaultMaxLogfileSize);
    try {
        // Written back for the operator to find, unless it stands so already: each write
        // replaces the file, on every start.
        if (ini.ReadString("Logging", "MaxLogfileSize", "") != std::to_string(size))
            ini.WriteInteger("Logging", "MaxLogfileSize", size);
    } catch (const std::exception&) {
        // A read-only program folder must not keep the program from starting.
    }
    return size;
}

std::string TPrgEnv::PCName()
{
    return GetComputerNetName();
}

std::string TPrgEnv::WinUser()
{
    return GetUserFromWindows();
}

std::string TPrgEnv::ApplicationName()
{
    return executablePath().filename().string();
}

std::filesystem::path TPrgEnv::CommonAppDataDir()
{
    return programFolder() / "";
}

} // namespace riq
