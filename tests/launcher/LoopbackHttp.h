#pragma once
// The test run's HTTP server on 127.0.0.1 (started by the test script): a folder of its own per test
// below the served root, files written there, and the addresses that fetch them.

#include <filesystem>
#include <string>

namespace test {

class LoopbackHttp {
public:
    // `name` becomes the folder below the served root (made unique per process).
    explicit LoopbackHttp(const std::string& name);
    ~LoopbackHttp();
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    // False (with the reason) when the test script's server is not announced in the environment.
    bool IsAvailable() const { return !m_folder.empty(); }
    const std::string& Problem() const { return m_problem; }

    void WriteFile(const std::string& relative, const std::string& bytes) const;
    // "http://127.0.0.1:<port>/<folder>" and the address of a file below it.
    std::wstring Base() const;
    std::wstring Url(const std::string& relative) const;

private:
    std::filesystem::path m_folder;
    std::string m_prefix;
    std::string m_port;
    std::string m_problem;
};

} // namespace test
