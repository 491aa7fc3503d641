#include "ProgramFolder.h"

#include <system_error>

namespace riq {

namespace {
std::filesystem::path& fakeExecutable()
{
    static std::filesystem::path fake;
    return fake;
}
} // namespace

std::filesystem::path executablePath()
{
    if (!fakeExecutable().empty())
        return fakeExecutable();
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe;
}

std::filesystem::path programFolder()
{
    return executablePath().parent_path();
}

void setExecutablePathForTesting(std::filesystem::path fake)
{
    fakeExecutable() = std::move(fake);
}

} // namespace riq
