#pragma once
// Reads what the network library's dated log gained since a mark. The library writes the log of the
// running test program ("<folder of the test program>\log\<program name>YYYYMMDD.log").

#include "net/cOutput.h"
#include "net/NetLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace nettest {

inline std::string LogFilePath()
{
    cOutput* pOutput = GetNetLogOutput();
    return pOutput != nullptr ? std::string(pOutput->GetLogFile()) : std::string();
}

// The bytes of a file from an offset on (bulk read: the log of a day of test runs grows large).
inline std::string ReadFrom(const std::string& kPath, unsigned long long ullStart)
{
    std::ifstream kFile(kPath, std::ios::binary);
    if (!kFile)
        return std::string();
    kFile.seekg(0, std::ios::end);
    const std::streamoff llEnd = kFile.tellg();
    if (llEnd < 0 || static_cast<unsigned long long>(llEnd) <= ullStart)
        return std::string();
    std::string kBytes(static_cast<size_t>(static_cast<unsigned long long>(llEnd) - ullStart), '\0');
    kFile.seekg(static_cast<std::streamoff>(ullStart));
    kFile.read(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
    kBytes.resize(static_cast<size_t>(kFile.gcount()));
    return kBytes;
}

inline std::string ReadLog()
{
    return ReadFrom(LogFilePath(), 0);
}

// Marks the current end of the log; Tail() returns what was written after it.
class LogTail
{
public:
    LogTail() : m_kPath(LogFilePath()), m_ullStart(SizeOf(m_kPath)) {}

    std::string Tail() const { return ReadFrom(m_kPath, m_ullStart); }

    const std::string& Path() const { return m_kPath; }

private:
    static unsigned long long SizeOf(const std::string& kPath)
    {
        std::error_code kError;
        const auto ullSize = std::filesystem::file_size(kPath, kError);
        return kError ? 0 : ullSize;
    }

    std::string m_kPath;
    unsigned long long m_ullStart;
};

} // namespace nettest
