/*
 * Collects system facts for the program environment: the kernel and distribution name, the user,
 * the host name, the locale, the process's command line and version strings read from program
 * files. Each function returns a fallback value instead of throwing. trimmed and prettyName parse
 * text, and nonEmptyEnv treats a set but empty variable as unset. GetBuildInfo and GetFileInfo
 * both read LeseVersionsString, with missing or malformed parts turning into 0 or an empty string.
 */
#include "SystemInfo.h"

#include "NumberText.h"
#include "VersionInfo.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace riq {

namespace {

// Strips spaces, tabs, CR and LF from both ends only.
std::string trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

// The value of PRETTY_NAME in an os-release file (shell-style assignment, maybe quoted).
std::string prettyName(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    // The first PRETTY_NAME line wins, and a file that cannot be opened yields an empty text.
    while (std::getline(in, line)) {
        constexpr std::string_view key = "PRETTY_NAME=";
        if (!std::string_view(line).starts_with(key))
            continue;
        std::string_view value = std::string_view(line).substr(key.size());
        std::string result;
        char quote = 0;
        // An opening quote sets the closing character; an unquoted value runs to the end of the
        // line.
        if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
            quote = value.front();
            value.remove_prefix(1);
        }
        for (size_t i = 0; i < value.size(); ++i) {
            const char c = value[i];
            if (c == quote)
                break;
            // A backslash copies the next character literally except inside single quotes; e.g. "A
            // \"B\"" reads as A "B".
            if (c == '\\' && quote != '\'' && i + 1 < value.size())
                result += value[++i];
            else
                result += c;
        }
        return trimmed(result);
    }
    return {};
}

const char* nonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

std::string GetOSInfo()
{
    utsname system {};
    // Without uname there is nothing to build on, so the result is the fixed text "Error".
    if (uname(&system) != 0)
        return "Error";
    std::string info = std::string(system.sysname) + " " + system.release + " " + system.machine;
    std::string distribution = prettyName("/etc/os-release");
    // /usr/lib/os-release is consulted only when /etc/os-release gives no name.
    if (distribution.empty())
        distribution = prettyName("/usr/lib/os-release");
    if (!distribution.empty())
        info += " (" + distribution + ")";
    return info;
}

std::optional<TBuildInfo> GetBuildInfo(const std::filesystem::path& FileName)
{
    const auto text = LeseVersionsString(FileName, viFileVersion);
    if (!text)
        return std::nullopt;
    std::array<std::uint16_t, 4> words {};
    std::string_view rest = *text;
    for (auto& word : words) {
        const size_t dot = rest.find('.');
        const auto number = StrToInt(rest.substr(0, dot));
        // A word that does not parse or lies outside 0..65535 stays 0.
        if (number && *number >= 0 && *number <= 0xFFFF)
            word = static_cast<std::uint16_t>(*number);
        // Fewer than four parts leave the rest at 0: "3.1" gives 3, 1, 0, 0, and text after a
        // fourth dot is ignored.
        if (dot == std::string_view::npos)
            break;
        rest.remove_prefix(dot + 1);
    }
    return TBuildInfo { words[0], words[1], words[2], words[3] };
}

bool GetFileInfo(const std::filesystem::path& FileName, std::string& InternalName, std::string& FileVersion)
{
    // An absent version string becomes an empty text, so the result is false.
    InternalName = trimmed(LeseVersionsString(FileName, viInternalName).value_or(""));
    FileVersion = trimmed(LeseVersionsString(FileName, viFileVersion).value_or(""));
    return !InternalName.empty() && !FileVersion.empty();
}

std::string GetComputerNetName()
{
    std::array<char, 256> name {};
    // Passing one byte less than the zeroed buffer keeps a terminating zero even if the name is
    // cut.
    if (gethostname(name.data(), name.size() - 1) != 0)
        return {};
    return std::string(name.data());
}

std::string GetUserFromWindows()
{
    std::array<char, 4096> buffer {};
    passwd entry {};
    passwd* found = nullptr;
    // Each step stands in for the next: the user database first, then $USER, then $LOGNAME, and
    // finally "Unknown".
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name
        && *found->pw_name)
        return found->pw_name;
    if (const char* user = nonEmptyEnv("USER"))
        return user;
    if (const char* user = nonEmptyEnv("LOGNAME"))
        return user;
    return "Unknown";
}

std::vector<std::string> processArguments()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t start = 0;
    // Arguments are separated by NUL; the final NUL ends the loop without producing an empty extra
    // argument, while an empty argument in the middle is kept.
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        arguments.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

std::string userDefaultLocaleName()
{
    // The first set, non-empty variable wins, in this order of precedence.
    for (const char* name : { "LC_ALL", "LC_NUMERIC", "LANG" })
        if (const char* value = nonEmptyEnv(name))
            return value;
    return "C";
}

} // namespace riq
