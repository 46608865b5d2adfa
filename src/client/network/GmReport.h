#pragma once
// A text report of a game-master answer: a new text log "Log\<name>_MMDD_hhmmss_mmm.txt" (local time)
// that the handler fills line by line and then opens in Notepad through the shell's one launch routine.
// The file stays on disk afterwards. Main thread only.

#include "base/CsLogFile.h"

#include <cwchar>
#include <iterator>

class cGmReport
{
public:
    explicit cGmReport(const wchar_t* szName); // creates the (empty) file now

    // One line formatted like swprintf (at most 511 characters).
    template <typename... T> void Line(const wchar_t* szFormat, T... values)
    {
        wchar_t szLine[512];
        std::swprintf(szLine, std::size(szLine), szFormat, values...);
        Write(szLine);
    }
    void Write(const wchar_t* szLine);
    // Opens the report in Notepad; false when the launch routine refused it or the shell failed.
    bool Open() const;
    const wchar_t* GetPath() const { return m_kLog.GetPath(); }

private:
    CsLogFile m_kLog;
};
