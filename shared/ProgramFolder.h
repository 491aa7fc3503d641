#pragma once

#include <filesystem>

namespace riq {

// Full path of the running executable. Inside a loaded module this is the host program, so
// every copy of the shared units finds the same settings, tables and logs.
std::filesystem::path executablePath();

// The folder of the running executable: the program is a portable folder and keeps its
// settings, tables, pictures and logs there.
std::filesystem::path programFolder();

// Lets a test pretend the executable lives elsewhere (a temporary folder), so that every path
// derived from it lands there. An empty path restores the real executable.
void setExecutablePathForTesting(std::filesystem::path fake);

} // namespace riq
