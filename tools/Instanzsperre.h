#pragma once

#include <filesystem>

namespace riq {

// One RIQ per program folder: an exclusive lock (flock) on the folder itself, held for the
// life of the object. Two programs on one folder would share its tables and the running match's
// file. The kernel drops the lock when the process ends, however it ends, so a crash never
// leaves the folder taken.
class TInstanzsperre {
public:
    // Tries once, without waiting.
    explicit TInstanzsperre(const std::filesystem::path& ordner);
    ~TInstanzsperre();
    TInstanzsperre(const TInstanzsperre&) = delete;
    TInstanzsperre& operator=(const TInstanzsperre&) = delete;

    // False when another process holds the folder. A folder that cannot be opened counts as
    // free: the program then fails where it needs the folder, with that step's message.
    bool Erhalten() const { return m_Erhalten; }

private:
    int m_Fd = -1;
    bool m_Erhalten = true;
};

} // namespace riq
