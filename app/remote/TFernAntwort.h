#pragma once

#include <mutex>
#include <string>
#include <utility>

namespace riq {

// The reply of remote control: the code and text of the last "neue Scheibe", written on the
// user-interface thread when an evaluation ends and read by the TCP server's connection
// thread. Both fields go together under one lock, so a reader never sees a new code with an
// old text. Beside them, why a scan cannot run now: the connection thread answers with it at
// once instead of handing over a command that would only open a dialog on the operator's
// screen.
class TFernAntwort {
public:
    void Setzen(int code, std::string text)
    {
        const std::lock_guard sperre(m_Sperre);
        m_Code = code;
        m_Text = std::move(text);
    }
    // Code 0 and an empty text until the first evaluation.
    std::pair<int, std::string> Lesen() const
    {
        const std::lock_guard sperre(m_Sperre);
        return { m_Code, m_Text };
    }
    // Why "scan" cannot run now (empty: it can); kept current by the window.
    void SetHindernis(std::string grund)
    {
        const std::lock_guard sperre(m_Sperre);
        m_Hindernis = std::move(grund);
    }
    std::string Hindernis() const
    {
        const std::lock_guard sperre(m_Sperre);
        return m_Hindernis;
    }

private:
    mutable std::mutex m_Sperre;
    int m_Code = 0;
    std::string m_Text;
    std::string m_Hindernis;
};

} // namespace riq
