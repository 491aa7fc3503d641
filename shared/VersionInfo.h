#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace riq {

// Every program and module of RIQ carries its version strings in an ELF section of its own
// (".riq_version", made by the build from riq_version_resource()), so that the strings can be
// read from any file by name, the running program's or a module's, as a version resource.

// The version-string indexes shared by the start-up list and the version dialog.
enum VersionIndex : int {
    viCompanyName = 0,
    viFileDescription = 1,
    viFileVersion = 2,
    viInternalName = 3,
    viLegalCopyright = 4,
    viLegalTradeMarks = 5,
    viOriginalFilename = 6,
    viProductName = 7,
    viProductVersion = 8,
    viComments = 9,
    viEmail = 10,
    viURL = 11,
};
inline constexpr int VersionIndexCount = 12;

// The key of an index in the version strings ("CompanyName" for 0); empty outside 0..11.
std::string versionKey(int index);

// One version string of a file. Nothing when the file is missing, is not an ELF file, has no
// version section or lacks the key; the value is taken as it stands (no trimming).
std::optional<std::string> LeseVersionsString(const std::filesystem::path& fileName, int index);

// The lines index + "=" + value for the indexes 0..11 in order, leaving out empty values.
std::vector<std::string> VersionStrings(const std::filesystem::path& fileName);

// The build number and date compiled into this build ("193", "2014/10/01 21:40:14").
std::string buildNumber();
std::string buildDate();

} // namespace riq
