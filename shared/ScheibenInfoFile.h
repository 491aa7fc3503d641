#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace riq {

// "CurrAimInfo.dat" in the program folder: small facts of the current evaluation (the strip
// tilt "kippwinkel") that a module passes to the main program beside its result text. Lines
// name=value, names compared without regard to case, the first match counts. Every call builds
// the file name afresh; nothing is cached.
class TScheibenInfoFile {
public:
    TScheibenInfoFile() = delete;

    // The program folder + "CurrAimInfo.dat".
    static std::filesystem::path fname();
    // Removes the file; a missing file is no error.
    static void Delete();
    // The value of the first line with that name; empty when the file or the name is missing.
    static std::string GetLine(std::string_view name);
    // Replaces the first line with that name by name=value, or appends it; an empty value
    // removes that line. Creates the file when missing. Throws std::runtime_error with a German
    // message when the file cannot be written.
    static void SetKey(std::string_view name, std::string_view value);
};

} // namespace riq
