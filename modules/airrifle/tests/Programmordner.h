#pragma once

#include "ProgramFolder.h"
#include "TempDir.h"

#include <filesystem>

namespace riq::lg::test {

// The steps write the target info file, pictures and log lines into the program folder: for the
// tests that run the steps in this process, that folder is a fresh temporary one.
class TempProgramFolder {
public:
    TempProgramFolder() { setExecutablePathForTesting(m_dir / "airrifle_tests"); }
    ~TempProgramFolder() { setExecutablePathForTesting({}); }
    const std::filesystem::path& path() const { return m_dir.path(); }
    std::filesystem::path operator/(const std::string& name) const { return m_dir / name; }

private:
    riq::test::TempDir m_dir;
};

} // namespace riq::lg::test
