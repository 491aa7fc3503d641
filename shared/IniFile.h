#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace riq {

// An ini file with the semantics the program's settings have always had on Windows:
// sections and keys compared without regard to case, the first of duplicates counts, values
// as raw text (blanks around them trimmed, one pair of enclosing quotes removed), and the file
// opened, read or written and closed within each operation, so that several modules and the
// main program can share one file. Text is kept byte for byte.
class TIniFile {
public:
    explicit TIniFile(std::filesystem::path fileName);

    const std::filesystem::path& fileName() const { return m_fileName; }

    // Reads a value; def when the file, the section or the key is missing.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // A decimal integer (or "$" + hex, "0x" + hex); def when missing or not a number.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    // Any integer other than 0 is true; def when missing or not a number.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    // A number with the locale's decimal separator; def when missing or not a number.
    double ReadFloat(std::string_view section, std::string_view key, double def) const;

    // Writes key=value into the section, creating file and section as needed. A key already
    // present keeps its place. Throws std::runtime_error with a German message when the file
    // cannot be written; the file is then left as it was.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteFloat(std::string_view section, std::string_view key, double value);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // Names of the sections, in file order.
    std::vector<std::string> ReadSections() const;
    // Names of the keys of one section, in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;
    // Lines "key=value" of one section, in file order.
    std::vector<std::string> ReadSectionValues(std::string_view section) const;

    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);

private:
    std::filesystem::path m_fileName;
};

} // namespace riq
