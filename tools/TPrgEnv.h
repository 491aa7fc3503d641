#pragma once

#include <cstdint>
#include <filesystem>
#include <locale>
#include <string>
#include <string_view>
#include <vector>

namespace riq {

// The environment of a program file: its command-line switches and values, its ini file with
// the log settings, the computer and user names, the system description and the file's
// version. The global PrgEnv describes the running executable.
class TPrgEnv {
public:
    // Describes the running executable, with the process's command line.
    TPrgEnv();
    // Describes the given file, with the process's command line.
    explicit TPrgEnv(std::filesystem::path FileName);
    // Describes the given file with an explicit command line (index 0 being the program), for
    // a main program that passes argv and for tests.
    TPrgEnv(std::filesystem::path FileName, std::vector<std::string> Arguments);

    // Index of the first argument equal to "-" + Name or "/" + Name (case-sensitive), counting
    // the program itself as index 0; -1 when there is none.
    int IndexOfSwitch(std::string_view Name) const;
    bool Switch(std::string_view Name) const;
    // The argument after the switch; empty when the switch is absent or last.
    std::string Value(std::string_view Name) const;
    const std::vector<std::string>& Arguments() const { return m_Arguments; }

    // The byte limit of one daily log file (100000 unless the ini file says otherwise).
    int GetMaxLogfileSize() const { return m_fMaxLogFilesize; }
    int MaxLogFileSize() const { return GetMaxLogfileSize(); }
    // Reads the limit from section "Logging", key "MaxLogfileSize" of the ini file (default
    // 100000) and writes it back so the key exists; 100000 without reading when the ini file
    // lies outside the program folder. A write that fails is ignored.
    int PrivateGetMaxLogfileSize() const;

    // The computer's host name, empty when unknown.
    static std::string PCName();
    // The user name, "Unknown" when unknown.
    static std::string WinUser();
    // The file name of the running executable.
    static std::string ApplicationName();
    // Where data common to all users of the program lives: the program folder itself, since the
    // program is a portable folder. Nothing is created.
    static std::filesystem::path CommonAppDataDir();

    int LogLevel() const { return m_fLogLevel; }
    void setLogLevel(int Level) { m_fLogLevel = Level; }
    const std::string& OSInfo() const { return m_FOSInfo; }
    void SetOSInfo(std::string Info) { m_FOSInfo = std::move(Info); }
    bool valid() const { return m_Fvalid; }
    void Setvalid(bool Valid) { m_Fvalid = Valid; }

    const std::string& InternalName() const { return m_FInternalName; }
    const std::string& Version() const { return m_FVersion; }
    std::uint16_t V1() const { return m_V1; }
    std::uint16_t V2() const { return m_V2; }
    std::uint16_t V3() const { return m_V3; }
    std::uint16_t V4() const { return m_V4; }
    const std::filesystem::path& Filename() const { return m_Filename; }
    const std::filesystem::path& inifilename() const { return m_inifilename; }
    // Last-write time of the described file (the epoch when it did not exist).
    std::filesystem::file_time_type Datum() const { return m_Datum; }

    // Numbers written for machines use "." whatever the user's locale: the classic locale.
    const std::locale& formatSettings() const { return m_formatSettings; }
    // The user's locale name as the environment sets it (see userDefaultLocaleName).
    const std::string& lcid() const { return m_lcid; }
    void setLcid(std::string Name) { m_lcid = std::move(Name); }

private:
    std::string m_FDepends;
    std::string m_FInternalName;
    int m_fLogLevel = 0;
    std::string m_FVersion;
    std::string m_FWorkingDir;
    // Also the limit of an environment whose file is missing: a limit of 0 would cut the log
    // down to its header at every message.
    int m_fMaxLogFilesize = 100000;
    std::string m_FOSInfo;
    bool m_Fvalid = false;
    std::uint16_t m_V1 = 0;
    std::uint16_t m_V2 = 0;
    std::uint16_t m_V3 = 0;
    std::uint16_t m_V4 = 0;
    std::locale m_formatSettings = std::locale::classic();
    std::filesystem::path m_Filename;
    std::filesystem::path m_inifilename;
    std::string m_lcid;
    std::filesystem::file_time_type m_Datum {};
    std::vector<std::string> m_Arguments;
};

} // namespace riq
