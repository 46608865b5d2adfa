/*
 * Gives a test a private folder below the served root, fills it with files and builds the
 * addresses that fetch them. An empty folder path marks an unusable object, so check IsAvailable
 * before writing or building an address.
 */
#include "LoopbackHttp.h"


#include <windows.h>

#include <cstdlib>
#include <fstream>

namespace test {

LoopbackHttp::LoopbackHttp(const std::string& name)
{
    const char* root = std::getenv("ORV_HTTP_ROOT");
    const char* port = std::getenv("ORV_HTTP_PORT");
    if (!root || !port || !*root || !*port) {
        m_problem = "ORV_HTTP_ROOT and ORV_HTTP_PORT are not set: run the tests through tools/test";
        return;
    }
    m_port = port;
    // Two objects of one name in the same process share this folder, and the first destroyed
    // removes it for both.
    m_prefix = name + "-" + std::to_string(GetCurrentProcessId());
    m_folder = std::filesystem::path(root) / m_prefix;
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    if (error) {
        m_problem = "cannot create " + m_folder.string();
        // The empty path makes IsAvailable false and leaves the destructor nothing to remove.
        m_folder.clear();
    }
}

LoopbackHttp::~LoopbackHttp()
{
    std::error_code error;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, error);
}

void LoopbackHttp::WriteFile(const std::string& relative, const std::string& bytes) const
{
    const std::filesystem::path path = m_folder / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::wstring LoopbackHttp::Base() const
{
    const std::string base = "http://127.0.0.1:" + m_port + "/" + m_prefix;
    // Widens char by char, which is right for ASCII only.
    return std::wstring(base.begin(), base.end());
}

std::wstring LoopbackHttp::Url(const std::string& relative) const
{
    const std::string url = "/" + relative;
    return Base() + std::wstring(url.begin(), url.end());
}

} // namespace test
