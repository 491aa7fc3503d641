#include "TFileLogger.h"

#include "Logger.h"
#include "ProgramFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace riq {

namespace {

constexpr int defaultMaxLogfileSize = 100000;
constexpr std::string_view lineEnd = "\r\n";

} // namespace

TFileLogger::TFileLogger(NowFunction now)
    : m_now(std::move(now))
{
}

std::filesystem::path TFileLogger::LogFolder()
{
    // The daily files go into the executable's path + ".log.d". The plain application log
    // already is the executable's path + ".log" (the executable has no extension to replace),
    // so the folder cannot have that name as well.
    return std::filesystem::path(executablePath().string() + ".log.d");
}

std::filesystem::path TFileLogger::CurrentLogFile() const
{
    const auto folder = LogFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder / (FormatDateTime("yyyymmdd", nowFrom(m_now)) + ".log");
}

void TFileLogger::LogMsg(int, std::string_view Msg, TLogger* Logger, const void* Sender)
{
    LogMsg(Msg, Logger, Sender);
}

void TFileLogger::LogMsg(std::string_view Msg, TLogger*, const void*)
{
    try {
        const auto file = CurrentLogFile();
        const int limit = PrgEnv ? PrgEnv->GetMaxLogfileSize() : defaultMaxLogfileSize;
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        if (!ec && size > static_cast<std::uintmax_t>(std::max(limit, 0)))
            shrink(file, size, limit);

        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << Msg << lineEnd;
    } catch (const std::exception&) {
        // A log message that cannot be written is lost; the caller carries on.
    }
}

void TFileLogger::shrink(const std::filesystem::path& file, std::uintmax_t size, int limit) const
{
    const std::uintmax_t keep = std::min<std::uintmax_t>(static_cast<std::uintmax_t>(std::max(limit / 2, 0)), size);
    std::ifstream in(file, std::ios::binary);
    if (!in.seekg(static_cast<std::streamoff>(size - keep)))
        return;
    const std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();

    auto backup = file;
    backup.replace_extension();
    backup += "bkp";
    {
        std::ofstream out(backup, std::ios::binary | std::ios::trunc);
        out << "logile exceeds maxsize:" << limit << lineEnd
            << "shrinktime:" << FormatDateTime("dd.mm.yyyy hh:nn", nowFrom(m_now)) << " ..." << lineEnd << tail;
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(backup, ec);
            return;
        }
    }
    // Renaming over the log replaces it in one step, so a failure leaves the old log in place
    // rather than no log at all.
    std::error_code ec;
    std::filesystem::rename(backup, file, ec);
    if (ec)
        std::filesystem::remove(backup, ec);
}

} // namespace riq
