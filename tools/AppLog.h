#pragma once

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace riq {

// The plain application log: one text file beside the program, shared by the main program and
// the modules, to which every line is appended with its time stamp. None of these functions
// ever fails its caller: a line that cannot be written is lost.

// The application log: the executable's path + ".log" ("RIQ" -> "RIQ.log").
std::filesystem::path LogFname();

// Appends "hh:nn ss dd.mm.yyyy" immediately followed by Msg and a line break ("\n").
void Logamsg(std::string_view Msg);

// Logamsg for each line, in order.
void LogStrings(std::span<const std::string> Lines);

// At start-up: a log larger than 10000 bytes keeps only its last 5000 (its first line may be
// cut), by way of the executable's path + ".tmp"; such a file left over from an earlier run
// also replaces the log.
void ShrinkAppLog();

// Deletes the application log; false when it exists and cannot be deleted.
bool DeleteAppLog();

namespace applog {

// An exception that leaves its message in the application log when it is made. It lives in
// its own namespace because riq::ELoggedException (Logger.h) is the one that writes into the
// structured log instead; the two are distinct exceptions of the same name.
class ELoggedException : public std::runtime_error {
public:
    explicit ELoggedException(const std::string& Message);
};

} // namespace applog

} // namespace riq
