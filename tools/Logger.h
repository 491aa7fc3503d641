#pragma once

#include "TLogger.h"
#include "TPrgEnv.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace riq {

// The structured logger and the environment of this deliverable. Each deliverable (the main
// program, each module) links its own copy and so has its own pair; both are null until
// LoggerInitialization ran and after LoggerFinalization.
extern std::unique_ptr<TLogger> MainLogger;
extern std::unique_ptr<TPrgEnv> PrgEnv;

// Sets up PrgEnv and MainLogger once per deliverable (the main program from main, a module
// when it is loaded): reads the log level from the executable's ini file, lets the switch
// DEBUGLEVEL override it, registers the standard and the file drain and logs the start.
// Arguments replaces the process's command line (index 0 being the program). A second call
// starts over. Never throws: whatever fails is left out.
void LoggerInitialization();
void LoggerInitialization(std::vector<std::string> Arguments);
// Frees MainLogger, then PrgEnv.
void LoggerFinalization();

// Initialisation for the lifetime of a scope, for main() and tests.
class LoggingSession {
public:
    LoggingSession() { LoggerInitialization(); }
    explicit LoggingSession(std::vector<std::string> Arguments) { LoggerInitialization(std::move(Arguments)); }
    ~LoggingSession() { LoggerFinalization(); }
    LoggingSession(const LoggingSession&) = delete;
    LoggingSession& operator=(const LoggingSession&) = delete;
};

// Logs the message at level 0 through MainLogger; does nothing while there is none.
void doLog(std::string_view Msg);

// An exception that leaves a trace in the structured log: "Exception:" + message is logged
// when it is made. A failure while logging does not keep the exception from being raised.
// (The application log has its own kind, applog::ELoggedException in AppLog.h.)
class ELoggedException : public std::runtime_error {
public:
    explicit ELoggedException(const std::string& Message);
};

} // namespace riq
