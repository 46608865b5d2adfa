#pragma once
// The network library's log writer. A kind chooses where text goes:
//   0  appended to the dated log file "<program folder>\log\<program name>YYYYMMDD.log"
//   1  appended to the log file path, with an assertion report when it cannot be opened
//      (the path is only built for kind 0, so nothing uses this kind)
//   2  the debugger output
//   3  the console
// A kind-0 writer frames its file with a begin banner and the processor block at construction and an
// end banner at destruction. The writers escape text the way the log has always looked: a percent sign
// comes out once, a backslash twice.

#include <cstdarg>

#include "net/NetLog.h"

class cOutput
{
public:
    enum eKind { KIND_LOGFILE = 0, KIND_FILE = 1, KIND_DEBUGGER = 2, KIND_CONSOLE = 3 };

    // Tokens of Put. Dates and times are the local time at the moment of writing.
    enum eToken {
        TOKEN_TAB = 0,
        TOKEN_CRLF = 1,
        TOKEN_YEAR = 2,  // "%04d"
        TOKEN_MONTH = 3, // "%02d", likewise day to second
        TOKEN_DAY = 4,
        TOKEN_HOUR = 5,
        TOKEN_MINUTE = 6,
        TOKEN_SECOND = 7,
        TOKEN_DATE = 8,          // "%04d-%02d-%02d"
        TOKEN_DATE_COMPACT = 9,  // "%04d%02d%02d"
        TOKEN_TIME = 10,         // "%02d:%02d:%02d"
        TOKEN_TIME_COMPACT = 11, // "%02d%02d%02d"
        TOKEN_DATETIME = 12,     // "%04d-%02d-%02d %02d:%02d:%02d"
        TOKEN_PROCESSOR = 13,    // the processor block
    };

    explicit cOutput(int iKind);
    ~cOutput();

    cOutput(const cOutput&) = delete;
    cOutput& operator=(const cOutput&) = delete;

    void Printf(const char* szFormat, ...) NET_LOG_FORMAT(2, 3); // at most 8191 characters
    void PrintfV(const char* szFormat, va_list args);
    cOutput& Write(const char* szText);
    cOutput& WriteInt(int iValue);
    cOutput& Put(int iToken);

    int GetKind() const { return m_iKind; }
    const char* GetLogFolder() const { return m_szLogFolder; }
    const char* GetLogFile() const { return m_szLogFile; }

    // The folder and file of a dated log for a program path and a date: "<folder of the program>\log"
    // and "<that folder>\<file name without extension>YYYYMMDD.log". Buffers are 260 characters;
    // false (with empty texts) when the program path has no folder or the result does not fit.
    static bool BuildLogPaths(const char* szModulePath, int iYear, int iMonth, int iDay, char (&szFolder)[260],
                              char (&szFile)[260]);

private:
    using Writer = void (cOutput::*)(const char* szText);

    void WriteLog(const char* szText);        // kind 0
    void WriteFile(const char* szText);       // kind 1
    void WriteToDebugger(const char* szText); // kind 2
    void WriteToConsole(const char* szText);  // kind 3

    void WriteBeginBanner();
    void WriteEndBanner();
    void WriteProcessorBlock();

    unsigned short m_usConsoleAttribute;
    int m_iKind;
    char m_szLogFolder[260];
    char m_szLogFile[260];
    Writer m_pfnWriter;
    bool m_bBeginWritten;
    bool m_bEndWritten;
};
