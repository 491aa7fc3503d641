#include "Logger.h"

#include "IniFile.h"
#include "NumberText.h"
#include "ProgramFolder.h"
#include "SystemInfo.h"
#include "TFileLogger.h"
#include "TStandardLogDrain.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace riq {

std::unique_ptr<TLogger> MainLogger;
std::unique_ptr<TPrgEnv> PrgEnv;

namespace {

// Reads the threshold from the program's ini file and writes it back, so that the operator
// finds the key to change. A key that already stands as it would be written is left alone:
// each write replaces the file, on every start of every program.
int configuredLogLevel()
{
    TIniFile ini(executablePath().string() + ".ini");
    const int level = ini.ReadInteger("Logging", "Level", 0);
    try {
        if (ini.ReadString("Logging", "Level", "") != std::to_string(level))
            ini.WriteInteger("Logging", "Level", level);
    } catch (const std::exception&) {
        // A read-only program folder must not keep the program from starting.
    }
    return level;
}

// The update batch names a file in which each started version leaves a line.
void noteUpdateIn(const std::filesystem::path& file)
{
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec))
        return;
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return;
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Keep the file's own line ends; a last line without one gets one first.
    const std::string lineEnd = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    if (!text.empty() && text.back() != '\n')
        text += lineEnd;
    text += FormatDateTime("dd.mm.yyyy hh:nn:ss", std::chrono::system_clock::now())
        + " neue Version durch updatebatch gestartet" + lineEnd;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

void initialize(std::optional<std::vector<std::string>> arguments)
{
    LoggerFinalization();
    try {
        PrgEnv = arguments ? std::make_unique<TPrgEnv>(executablePath(), std::move(*arguments))
                           : std::make_unique<TPrgEnv>(executablePath());
        PrgEnv->setLogLevel(configuredLogLevel());
        PrgEnv->SetOSInfo(GetOSInfo());
        if (const auto level = StrToInt(PrgEnv->Value("DEBUGLEVEL")))
            PrgEnv->setLogLevel(*level);
        PrgEnv->setLcid(userDefaultLocaleName());

        MainLogger = std::make_unique<TLogger>();
        MainLogger->SetLogLeverl(PrgEnv->LogLevel());
        MainLogger->RegisterDrain(std::make_shared<TStandardLogDrain>());
        MainLogger->RegisterDrain(std::make_shared<TFileLogger>());
        MainLogger->Log("started !");
        if (PrgEnv->Switch("Updated")) {
            MainLogger->Log("with parameter /UPDATED ");
            noteUpdateIn(PrgEnv->Value("Updated"));
        }
        MainLogger->Log("OK .startup normally");
    } catch (const std::exception&) {
        // Start-up carries on with whatever could be set up; doLog copes without a logger.
    }
}

} // namespace

void LoggerInitialization()
{
    initialize(std::nullopt);
}

void LoggerInitialization(std::vector<std::string> Arguments)
{
    initialize(std::move(Arguments));
}

void LoggerFinalization()
{
    MainLogger.reset();
    PrgEnv.reset();
}

void doLog(std::string_view Msg)
{
    if (MainLogger)
        MainLogger->Log(Msg);
}

ELoggedException::ELoggedException(const std::string& Message)
    : std::runtime_error(Message)
{
    try {
        doLog("Exception:" + Message);
    } catch (const std::exception&) {
        // The exception matters more than its trace in the log.
    }
}

} // namespace riq
