#pragma once

#include <string_view>

namespace riq {

class TLogger;

// A destination of the structured log. The logger keeps each drain by a shared pointer (the
// counted reference), so a drain lives as long as some logger or caller still holds it.
// Drains run on the logging thread without locks and must not throw.
class ILoggerDrain {
public:
    virtual ~ILoggerDrain() = default;

    // A message without a level. Logger and Sender may be null.
    virtual void LogMsg(std::string_view Msg, TLogger* Logger, const void* Sender) = 0;
    // The path the logger uses: Msg is the complete "<LogMsg ...>" line of a message that passed
    // the level filter.
    virtual void LogMsg(int Level, std::string_view Msg, TLogger* Logger, const void* Sender) = 0;
};

} // namespace riq
