#pragma once

#include "ProgramFolder.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace riq::test {

// The steps save "work.bmp" and read ini files in the program folder: for the tests that run
// the steps in this process, that folder is a fresh temporary one.
class TempProgramFolder {
public:
    TempProgramFolder() { setExecutablePathForTesting(m_dir / "airpistol_tests"); }
    ~TempProgramFolder() { setExecutablePathForTesting({}); }
    const std::filesystem::path& path() const { return m_dir.path(); }

private:
    TempDir m_dir;
};

} // namespace riq::test
