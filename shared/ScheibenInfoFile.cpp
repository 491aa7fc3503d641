#include "ScheibenInfoFile.h"

#include "ProgramFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

namespace riq {

namespace {

std::vector<std::string> loadLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // A carriage return, a line feed or both end a line.
    while (std::getline(in, line, '\n')) {
        size_t start = 0;
        for (size_t cr; (cr = line.find('\r', start)) != std::string::npos; start = cr + 1)
            lines.push_back(line.substr(start, cr - start));
        if (start < line.size() || start == 0)
            lines.push_back(line.substr(start));
    }
    return lines;
}

bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::optional<size_t> findName(const std::vector<std::string>& lines, std::string_view name)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        auto eq = lines[i].find('=');
        if (sameName(std::string_view(lines[i]).substr(0, eq), name))
            return i;
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path TScheibenInfoFile::fname()
{
    return programFolder() / "CurrAimInfo.dat";
}

void TScheibenInfoFile::Delete()
{
    std::error_code ec;
    std::filesystem::remove(fname(), ec);
}

std::string TScheibenInfoFile::GetLine(std::string_view name)
{
    const auto lines = loadLines(fname());
    auto i = findName(lines, name);
    if (!i)
        return {};
    auto eq = lines[*i].find('=');
    return eq == std::string::npos ? std::string() : lines[*i].substr(eq + 1);
}

void TScheibenInfoFile::SetKey(std::string_view name, std::string_view value)
{
    const auto file = fname();
    auto lines = loadLines(file);
    auto i = findName(lines, name);
    if (value.empty()) {
        if (i)
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*i));
    } else {
        std::string line = std::string(name) + "=" + std::string(value);
        if (i)
            lines[*i] = std::move(line);
        else
            lines.push_back(std::move(line));
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines)
        out << line << "\r\n";
    out.flush();
    if (!out)
        throw std::runtime_error("Die Datei " + file.string() + " kann nicht geschrieben werden.");
}

} // namespace riq
