#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace riq::test {

// A line of /proc/self/status in KiB ("VmRSS:" now, "VmHWM:" the peak so far); −1 when it
// cannot be read.
inline int64_t statusKiB(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == name) {
            int64_t kib = -1;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

// How much memory, in bytes, f made a child process touch at its peak beyond what the child
// held when it started: the child starts with the parent's resident pages, and its peak counts
// from there. Measures what a step really takes, which a limit on the address space cannot do
// under AddressSanitizer (its shadow alone reserves terabytes). −1 when the child could not be
// started or did not end normally.
inline int64_t speicherZuwachs(const std::function<void()>& f)
{
    int rohr[2];
    if (::pipe(rohr) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(rohr[0]);
        const int64_t vorher = statusKiB("VmRSS:");
        f();
        const int64_t spitze = statusKiB("VmHWM:");
        const int64_t zuwachs = vorher < 0 || spitze < 0 ? -1 : (spitze - vorher) * 1024;
        const bool geschrieben = ::write(rohr[1], &zuwachs, sizeof zuwachs) == ssize_t(sizeof zuwachs);
        ::_exit(geschrieben ? 0 : 1);
    }
    ::close(rohr[1]);
    int64_t zuwachs = -1;
    if (pid < 0 || ::read(rohr[0], &zuwachs, sizeof zuwachs) != ssize_t(sizeof zuwachs))
        zuwachs = -1;
    ::close(rohr[0]);
    int status = 0;
    if (pid > 0 && (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0))
        zuwachs = -1;
    return zuwachs;
}

} // namespace riq::test
