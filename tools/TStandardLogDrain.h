#pragma once

#include "ILoggerDrain.h"

namespace riq {

// The drain every logger starts with: it accepts every message and keeps none, so a logger is
// never without a drain even when no file can be written.
class TStandardLogDrain : public ILoggerDrain {
public:
    void LogMsg(std::string_view, TLogger*, const void*) override { }
    void LogMsg(int, std::string_view, TLogger*, const void*) override { }
};

} // namespace riq
