/*
 * Gives tests a folder of their own, helpers to fill and read files, and a temporary change of the
 * current directory. Both classes undo their work in the destructor and ignore errors there. A
 * ScopedCurrentDirectory inside a TempDir should be declared after it, so that it leaves the
 * folder first: Windows does not remove a process's current directory.
 */
#include "support/TempDir.h"

#include <windows.h>

#include <atomic>
#include <fstream>

namespace test {

namespace {
std::atomic<unsigned> g_counter{0};
}

TempDir::TempDir()
{
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // create_directory returns false for a folder that already exists, so a taken name leads to
    // another try with the next counter value. The object therefore never adopts a folder with old
    // content.
    for (;;) {
        const std::string name = "orv-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(g_counter.fetch_add(1)) + "-" + std::to_string(GetTickCount());
        std::error_code error;
        if (std::filesystem::create_directory(base / name, error)) {
            m_path = base / name;
            break;
        }
    }
}

TempDir::~TempDir()
{
    // The error_code form keeps a file that is still open from throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

std::filesystem::path TempDir::WriteFile(const std::filesystem::path& relative, const void* data, size_t size) const
{
    const std::filesystem::path full = m_path / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return full;
}

std::filesystem::path TempDir::WriteFile(const std::filesystem::path& relative, const std::string& bytes) const
{
    return WriteFile(relative, bytes.data(), bytes.size());
}

// The old directory is stored before the change. If the change throws, the destructor does not run
// and the current directory is still the old one.
ScopedCurrentDirectory::ScopedCurrentDirectory(const std::filesystem::path& folder)
    : m_previous(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

ScopedCurrentDirectory::~ScopedCurrentDirectory()
{
    std::error_code error;
    std::filesystem::current_path(m_previous, error);
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace test
