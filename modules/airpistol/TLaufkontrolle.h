#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace riq::lp {

// The time limit and the status texts of one evaluation run. The steps call CheckForTimeout
// in their loops, so a run ends at most one loop step after the limit has passed.
class TLaufkontrolle {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds Zeitlimit { 20 };

    // Starts the clock: the limit passes `limit` from now. Without a limit (the switch
    // "debug_1") CheckForTimeout never raises.
    void start(bool ohneZeitlimit, Clock::duration limit = Zeitlimit);
    // Throws std::runtime_error("timeout") once the limit has passed. Cheap enough for inner
    // loops: the clock is read on every 256th call only.
    void CheckForTimeout()
    {
        if ((++m_aufrufe & 255u) == 0 || m_sofortPruefen)
            pruefeUhr();
    }

    // Logs the status text at debug level and hands it to the status callback, if any.
    void Info(std::string_view text);
    void setStatusCallback(std::function<void(std::string_view)> callback) { m_status = std::move(callback); }

private:
    void pruefeUhr();

    Clock::time_point m_deadline {};
    bool m_aktiv = false;
    bool m_sofortPruefen = false; // a limit of zero is seen at the first check
    unsigned m_aufrufe = 0;
    std::function<void(std::string_view)> m_status;
};

} // namespace riq::lp
