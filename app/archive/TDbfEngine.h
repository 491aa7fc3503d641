#pragma once

#include <filesystem>
#include <map>
#include <memory>

namespace riq {

class DbfFile;
class TDbfTable;

// The engine that table handles open their files through. A file is opened once per engine:
// a second handle on it shares the open file, its tags and its record locks, while any other
// engine or program finds it locked. The engine must outlive its handles.
class TDbfEngine {
public:
    TDbfEngine() = default;
    TDbfEngine(const TDbfEngine&) = delete;
    TDbfEngine& operator=(const TDbfEngine&) = delete;

    // How many handles of this engine have the file open (0 when it is closed).
    long HandlesOn(const std::filesystem::path& file) const;

private:
    friend class TDbfTable;
    std::shared_ptr<DbfFile> find(const std::filesystem::path& file) const;
    void add(const std::shared_ptr<DbfFile>& file);

    // keyed by the canonical path, so two spellings of one path meet
    std::map<std::filesystem::path, std::weak_ptr<DbfFile>> m_files;
};

} // namespace riq
