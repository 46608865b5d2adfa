#pragma once
// The critical log of a test: a fresh folder as the working folder and an open "Log\CriticalLog.txt"
// installed as g_pCriticalLog while the object lives (the previous log put back after), and the text
// written so far.

#include "base/CsLogFile.h"
#include "support/TempDir.h"

#include <string>
#include <utility>

namespace test {

class CriticalLogCapture {
public:
    CriticalLogCapture() : m_kCwd(m_kDir.Path())
    {
        m_kLog.Open(L"CriticalLog", false, true);
        m_pPrevious = std::exchange(g_pCriticalLog, &m_kLog);
    }
    ~CriticalLogCapture() { g_pCriticalLog = m_pPrevious; }
    CriticalLogCapture(const CriticalLogCapture&) = delete;
    CriticalLogCapture& operator=(const CriticalLogCapture&) = delete;

    // The log's bytes (code page 949, CR LF line ends).
    std::string Text() const { return ReadFileBytes(m_kDir / "Log" / "CriticalLog.txt"); }
    const TempDir& Folder() const { return m_kDir; }

private:
    TempDir m_kDir;
    ScopedCurrentDirectory m_kCwd;
    CsLogFile m_kLog;
    CsLogFile* m_pPrevious = nullptr;
};

} // namespace test
