/*
 * Keeps a plain text log beside the executable: each message is appended with a time stamp, and at
 * start-up an oversized log is cut to its tail. The cut copies the last 5000 bytes into a ".tmp"
 * file, deletes the log and renames the copy. A ".tmp" left over from an earlier run also replaces
 * the log. Filesystem errors are swallowed through error codes or catch blocks.
 */
#include "AppLog.h"

#include "DateTimeText.h"
#include "ProgramFolder.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace riq {

namespace {

// Above this size in bytes the log is cut.
constexpr std::uintmax_t appLogLimit = 10000;
// Bytes kept from the log's end; this must stay below appLogLimit so that size - appLogKeep cannot
// wrap around.
constexpr std::uintmax_t appLogKeep = 5000;

std::filesystem::path tmpName()
{
    return std::filesystem::path(executablePath().string() + ".tmp");
}

// Writes the last bytes of the log into the ".tmp" file; a partial copy is removed again.
void copyTail(const std::filesystem::path& log, std::uintmax_t size, const std::filesystem::path& tmp)
{
    std::ifstream in(log, std::ios::binary);
    // size > appLogLimit > appLogKeep keeps the offset positive; e.g. a 12000-byte log is read
    // from byte 7000.
    if (!in.seekg(static_cast<std::streamoff>(size - appLogKeep)))
        return;
    const std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << tail;
    out.close();
    // Checked after close so that a failed final flush also counts; the partial copy is removed so
    // it cannot replace the log.
    if (!out) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
    }
}

} // namespace

std::filesystem::path LogFname()
{
    return std::filesystem::path(executablePath().string() + ".log");
}

void Logamsg(std::string_view Msg)
{
    try {
        std::ofstream out(LogFname(), std::ios::binary | std::ios::app);
        out << FormatDateTime("hh:nn ss dd.mm.yyyy", std::chrono::system_clock::now()) << Msg << '\n';
    } catch (const std::exception&) {
        // The application log is a diagnostic aid; losing a line must not disturb the work.
    }
}

void LogStrings(std::span<const std::string> Lines)
{
    for (const auto& line : Lines)
        Logamsg(line);
}

void ShrinkAppLog()
{
    try {
        const auto log = LogFname();
        const auto tmp = tmpName();
        std::error_code ec;
        const auto size = std::filesystem::file_size(log, ec);
        // An unreadable size (for example, no log yet) skips the copy, but a left-over ".tmp" is
        // still used below.
        if (!ec && size > appLogLimit)
            copyTail(log, size, tmp);
        // The rename happens only once the log is gone; if it fails, the ".tmp" stays and is tried
        // again on the next start.
        if (std::filesystem::is_regular_file(tmp, ec) && DeleteAppLog())
            std::filesystem::rename(tmp, log, ec);
    } catch (const std::exception&) {
        // The log stays as it is.
    }
}

bool DeleteAppLog()
{
    const auto log = LogFname();
    std::error_code ec;
    if (std::filesystem::is_directory(log, ec))
        return false;
    std::filesystem::remove(log, ec);
    // remove with an error code reports no error when the file is absent, so a missing log counts
    // as deleted.
    return !ec;
}

namespace applog {

ELoggedException::ELoggedException(const std::string& Message)
    : std::runtime_error(Message)
{
    Logamsg(Message);
}

} // namespace applog

} // namespace riq
