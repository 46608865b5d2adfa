#pragma once
// The network library's logging front end. Every line goes to the dated log file of the library's
// log writer (cOutput kind 0), which exists from the library's start-up to its shutdown; before and
// after that the functions below write nothing. The writer stamps nothing by itself: error lines carry
// their own time, plain lines none.
//
// Lines are serialised by the process-wide log lock. It is recursive: a thread that holds it (between
// LogErrorBegin and LogErrorEnd, or inside a writer) may log again.

#include <cstdarg>
#include <cstdio>

class cLock;
class cOutput;

#define NET_LOG_FORMAT(fmt, first) __attribute__((format(__MINGW_PRINTF_FORMAT, fmt, first)))

// One error line: LogErrorBegin takes the log lock, stores the function name and writes the local time
// ("MMDD hhmmss "); LogErrorEnd writes "<function> <message>\r\n" and releases the lock. Always call
// them as a pair, on the same thread. The location text is accepted and not written.
void LogErrorBegin(const char* szLocation, const char* szFunction);
void LogErrorEnd(const char* szFormat, ...) NET_LOG_FORMAT(1, 2);
void LogErrorEndV(const char* szFormat, va_list args);

// The formatted text and "\r\n", under the log lock.
void LogLine(const char* szFormat, ...) NET_LOG_FORMAT(1, 2);
// The formatted text unchanged (no line end), under the log lock.
void LogText(const char* szFormat, ...) NET_LOG_FORMAT(1, 2);
// The formatted text and "\r\n" without taking the lock: only for callers that already hold it.
void LogLineNoLock(const char* szFormat, ...) NET_LOG_FORMAT(1, 2);

// Debug traces: formatted and discarded in this build. The pair still takes and releases the log lock,
// so callers keep the same locking behaviour whether traces are written or not.
void LogTraceBegin(const char* szLocation, const char* szFunction);
void LogTraceEnd(const char* szFormat, ...) NET_LOG_FORMAT(1, 2);
void LogTraceText(const char* szFormat, ...) NET_LOG_FORMAT(1, 2);

// Receives every debug trace: the function named by LogTraceBegin ("" for LogTraceText) and the
// formatted text. The program installs none, so traces stay without output; tests install a recorder.
// Called under the log lock. NOT thread safe against traces being written: install in a test's set-up.
using NetTraceObserver = void (*)(const char* szFunction, const char* szText);
// Installs an observer (null: none) and returns the previous one.
NetTraceObserver SetNetTraceObserver(NetTraceObserver pfnObserver);

// Logs the calling thread's last error code (read first, before anything can change it) with the
// source location, the local time and the system's text for the code ("SCAN_ERROR" block).
void LogSystemError(const char* szFile, int iLine, const char* szFunction);

// Starts and stops the log: the log lock and the writers (debugger, dated file, console). Starting
// twice keeps the running log. The dated file gets its begin banner and processor block when it starts
// and its end banner when it stops.
void NetLogStartup();
void NetLogShutdown();

cLock* GetNetLogLock();     // null while the log is stopped
cOutput* GetNetLogOutput(); // the dated-file writer; null while the log is stopped

// Writes one error line with this function name (the pair above in one call).
#define NET_LOG_ERROR(function, ...)                                                                                   \
    do {                                                                                                               \
        LogErrorBegin(__FILE__, function);                                                                             \
        LogErrorEnd(__VA_ARGS__);                                                                                      \
    } while (0)
