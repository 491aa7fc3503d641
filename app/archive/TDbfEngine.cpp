/*
 * Keeps, per engine, a map from a normalised file path to the one open file that its handles
 * share. Entries are weak, so a file closes when its last handle lets go, and add drops expired
 * entries.
 */
#include "TDbfEngine.h"

#include "DbfFile.h"

#include <system_error>

namespace riq {

namespace {

// Falls back to the absolute path when weakly_canonical fails, so a key is still formed.
std::filesystem::path keyOf(const std::filesystem::path& file)
{
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(file, ec);
    return ec ? std::filesystem::absolute(file, ec) : canonical;
}

} // namespace

std::shared_ptr<DbfFile> TDbfEngine::find(const std::filesystem::path& file) const
{
    const auto it = m_files.find(keyOf(file));
    return it == m_files.end() ? nullptr : it->second.lock();
}

void TDbfEngine::add(const std::shared_ptr<DbfFile>& file)
{
    std::erase_if(m_files, [](const auto& entry) { return entry.second.expired(); });
    m_files[keyOf(file->path())] = file;
}

long TDbfEngine::HandlesOn(const std::filesystem::path& file) const
{
    const auto it = m_files.find(keyOf(file));
    // Each open handle holds one shared owner of the file, so the owner count is the number of
    // handles.
    return it == m_files.end() ? 0 : it->second.use_count();
}

} // namespace riq
