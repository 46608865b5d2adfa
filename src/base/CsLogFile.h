#pragma once
// Text logs of the start-up code under the folder "Log" (relative to the working folder). Lines are
// written in code page 949 with CR LF endings. Written from the main thread.

class CsLogFile
{
public:
    CsLogFile();

    // Sets the path once (a second Open keeps the first path) and creates the folder "Log".
    // Stamped: "Log\<name>_MMDD_hhmmss_mmm.txt" from the local time, else "Log\<name>.txt".
    // With `bCreate` the file is created (or emptied) now; otherwise the first line creates it.
    void Open(const wchar_t* szName, bool bStamped, bool bCreate);
    // Deletes the file when the log is open.
    void Delete();

    bool IsOpen() const { return m_bOpen; }
    const wchar_t* GetPath() const { return m_szPath; }

private:
    bool m_bOpen;
    wchar_t m_szPath[260];
};

// Appends one formatted line (formatted into 512 wide characters, a longer text is cut; converted to
// code page 949, at most 512 bytes) to an open log. Nothing happens when the log is not open or the
// file cannot be opened. Wide format conventions of the Windows run-time: %s takes a wide string.
void WriteTextLog(CsLogFile* pLog, const wchar_t* szFormat, ...);

// The game client's critical-error log of this run ("Log\CriticalLog_<time>.txt"): null until the
// client's start-up opens it, then valid for the rest of the process. WriteTextLog accepts null.
extern CsLogFile* g_pCriticalLog;
