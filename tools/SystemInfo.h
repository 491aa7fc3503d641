#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace riq {

// What the program environment asks of the system: names, the operating system, the command
// line and the version strings compiled into a program file. None of these throws.

// The numeric file version "a.b.c.d": major, minor, release, build.
struct TBuildInfo {
    std::uint16_t V1 = 0;
    std::uint16_t V2 = 0;
    std::uint16_t V3 = 0;
    std::uint16_t V4 = 0;
};

// A description of the running system, e.g.
// "Linux 6.1.0-18-amd64 x86_64 (Debian GNU/Linux 12 (bookworm))": the kernel's name, release
// and machine, then the distribution's PRETTY_NAME when an os-release file names one.
// "Error" when the kernel cannot be asked.
std::string GetOSInfo();

// The four words of the file's "FileVersion" string, a word that is missing or not a number
// in 0..65535 being 0. Nothing when the file has no version strings or no "FileVersion".
std::optional<TBuildInfo> GetBuildInfo(const std::filesystem::path& FileName);

// Fills InternalName and FileVersion from the file's version strings, both trimmed (empty when
// absent). True when both are non-empty.
bool GetFileInfo(const std::filesystem::path& FileName, std::string& InternalName, std::string& FileVersion);

// The host name; empty when the system does not tell it.
std::string GetComputerNetName();

// The name of the effective user, from the user database or else $USER or $LOGNAME;
// "Unknown" when none of them tells it.
std::string GetUserFromWindows();

// The arguments the process was started with, index 0 being the program as it was called.
// Read from /proc/self/cmdline, so that code inside a loaded module sees the host's arguments.
// Empty when that cannot be read.
std::vector<std::string> processArguments();

// The user's locale as the environment sets it (LC_ALL, else LC_NUMERIC, else LANG), "C" when
// none is set.
std::string userDefaultLocaleName();

} // namespace riq
