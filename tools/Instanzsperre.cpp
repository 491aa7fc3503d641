#include "Instanzsperre.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace riq {

TInstanzsperre::TInstanzsperre(const std::filesystem::path& ordner)
{
    // The folder, not a file in it: nothing is left behind, and every path to the folder
    // (a link, a second mount) leads to the same lock.
    m_Fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_Fd < 0)
        return;
    if (::flock(m_Fd, LOCK_EX | LOCK_NB) != 0) {
        m_Erhalten = errno != EWOULDBLOCK;
        ::close(m_Fd);
        m_Fd = -1;
    }
}

TInstanzsperre::~TInstanzsperre()
{
    if (m_Fd >= 0)
        ::close(m_Fd);
}

} // namespace riq
