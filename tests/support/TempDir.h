#pragma once
// A fresh folder under the system temp folder, removed with everything in it when the object dies.

#include <filesystem>
#include <string>

namespace test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return m_path / relative; }
    std::string Narrow() const { return m_path.string(); }  // for APIs taking a narrow path

    // Writes bytes to a file below the folder, creating its parent folders.
    std::filesystem::path WriteFile(const std::filesystem::path& relative, const void* data, size_t size) const;
    std::filesystem::path WriteFile(const std::filesystem::path& relative, const std::string& bytes) const;

private:
    std::filesystem::path m_path;
};

// Makes a folder the current directory for the lifetime of the object.
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::filesystem::path& folder);
    ~ScopedCurrentDirectory();
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

private:
    std::filesystem::path m_previous;
};

// Reads a whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

} // namespace test
