/*
 * Formats log text on the caller's stack and hands it to the file writer, with one process-wide
 * lock keeping lines whole. Start-up creates the lock and the writers, shutdown detaches and
 * deletes them, and outside that span null pointers turn locking and writing into no-ops. Error
 * lines and traces are split into a begin call, which takes the lock and stores the function name,
 * and an end call, which uses the name and releases the lock. A begin without its end therefore
 * leaves the lock held. Traces go to the observer and not to the file.
 */
#include "net/NetLog.h"

#include "net/cLock.h"
#include "net/cOutput.h"

#include <windows.h>
#include <wininet.h>

#include <cstdio>
#include <cstring>

namespace {

// Doubles as the started flag: start-up and shutdown both test it to decide whether there is
// anything to do.
cLock* g_pLogLock = nullptr;
cOutput* g_pDebuggerOutput = nullptr;
cOutput* g_pFileOutput = nullptr;
cOutput* g_pConsoleOutput = nullptr;

// Function name of the error line being written; belongs to the thread that holds the log lock.
char g_szErrorFunction[128];
// The same for the debug trace being written.
char g_szTraceFunction[128];
NetTraceObserver g_pfnTraceObserver = nullptr;

constexpr size_t kMaxMessage = 8192;

// Does nothing while the log is stopped, so logging early or late does not need a check in the
// caller.
void LockLog()
{
    if (g_pLogLock != nullptr)
        g_pLogLock->Lock();
}

void UnlockLog()
{
    if (g_pLogLock != nullptr)
        g_pLogLock->Unlock();
}

void WriteRaw(const char* szText)
{
    if (g_pFileOutput != nullptr)
        g_pFileOutput->Write(szText);
}

// The three extra characters hold CR, LF and the terminator, so even a message of full length
// keeps its line end.
void FormatLineV(char (&szLine)[kMaxMessage + 3], const char* szFormat, va_list args)
{
    const int iLength = vsnprintf(szLine, kMaxMessage + 1, szFormat, args);
    // vsnprintf returns the length the text wanted, not what it stored. A 9000-character message
    // returns 9000 and is clamped to 8192, which puts CR at 8192, LF at 8193 and the zero at 8194,
    // the last element. A negative result (format failure) leaves just the line end.
    size_t uLength = iLength < 0 ? 0 : static_cast<size_t>(iLength);
    if (uLength > kMaxMessage)
        uLength = kMaxMessage;
    szLine[uLength] = '\r';
    szLine[uLength + 1] = '\n';
    szLine[uLength + 2] = '\0';
}

} // namespace

void LogErrorBegin(const char* /*szLocation*/, const char* szFunction)
{
    // Still held on return; LogErrorEndV releases it after using the stored name.
    LockLog();
    snprintf(g_szErrorFunction, sizeof(g_szErrorFunction), "%s", szFunction ? szFunction : "");
    SYSTEMTIME kNow;
    GetLocalTime(&kNow);
    char szTime[32];
    // 7 March, 14:05:09 gives "0307 140509 ", with the trailing space separating it from the
    // function name.
    snprintf(szTime, sizeof(szTime), "%02d%02d %02d%02d%02d ", kNow.wMonth, kNow.wDay, kNow.wHour, kNow.wMinute,
             kNow.wSecond);
    WriteRaw(szTime);
}

void LogErrorEnd(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    LogErrorEndV(szFormat, args);
    va_end(args);
}

void LogErrorEndV(const char* szFormat, va_list args)
{
    char szMessage[kMaxMessage + 1];
    vsnprintf(szMessage, sizeof(szMessage), szFormat, args);
    // Large enough that nothing is cut: at most 127 name characters, a space, 8192 message
    // characters, CR LF and the terminator make 8323, and the array has 8324.
    char szLine[sizeof(g_szErrorFunction) + kMaxMessage + 4];
    snprintf(szLine, sizeof(szLine), "%s %s\r\n", g_szErrorFunction, szMessage);
    WriteRaw(szLine);
    UnlockLog();
}

void LogLine(const char* szFormat, ...)
{
    char szLine[kMaxMessage + 3];
    va_list args;
    va_start(args, szFormat);
    // Formatted before the lock is taken, so other threads wait only for the write itself.
    FormatLineV(szLine, szFormat, args);
    va_end(args);
    LockLog();
    WriteRaw(szLine);
    UnlockLog();
}

void LogText(const char* szFormat, ...)
{
    char szText[kMaxMessage + 1];
    va_list args;
    va_start(args, szFormat);
    vsnprintf(szText, sizeof(szText), szFormat, args);
    va_end(args);
    LockLog();
    WriteRaw(szText);
    UnlockLog();
}

void LogLineNoLock(const char* szFormat, ...)
{
    char szLine[kMaxMessage + 3];
    va_list args;
    va_start(args, szFormat);
    FormatLineV(szLine, szFormat, args);
    va_end(args);
    WriteRaw(szLine);
}

void LogTraceBegin(const char* /*szLocation*/, const char* szFunction)
{
    LockLog();
    snprintf(g_szTraceFunction, sizeof(g_szTraceFunction), "%s", szFunction ? szFunction : "");
}

void LogTraceEnd(const char* szFormat, ...)
{
    char szText[kMaxMessage + 1];
    va_list args;
    va_start(args, szFormat);
    vsnprintf(szText, sizeof(szText), szFormat, args);
    va_end(args);
    // Called before the unlock, because the shared function name may be overwritten as soon as
    // another thread can begin a trace.
    if (g_pfnTraceObserver != nullptr)
        g_pfnTraceObserver(g_szTraceFunction, szText);
    UnlockLog();
}

void LogTraceText(const char* szFormat, ...)
{
    char szText[kMaxMessage + 1];
    va_list args;
    va_start(args, szFormat);
    vsnprintf(szText, sizeof(szText), szFormat, args);
    va_end(args);
    // Unlike the begin and end pair, this leaves without touching the lock when no observer is
    // installed.
    if (g_pfnTraceObserver == nullptr)
        return;
    LockLog();
    g_pfnTraceObserver("", szText);
    UnlockLog();
}

NetTraceObserver SetNetTraceObserver(NetTraceObserver pfnObserver)
{
    NetTraceObserver pfnPrevious = g_pfnTraceObserver;
    g_pfnTraceObserver = pfnObserver;
    return pfnPrevious;
}

void LogSystemError(const char* szFile, int iLine, const char* szFunction)
{
    const DWORD dwError = GetLastError();
    if (szFunction == nullptr)
        szFunction = "";
    LockLog();

    SYSTEMTIME kNow;
    GetLocalTime(&kNow);
    char szLine[kMaxMessage + 3];
    snprintf(szLine, sizeof(szLine), "%s %d %s %04d-%02d-%02d %02d:%02d:%02d SCAN_ERROR\r\n", szFile ? szFile : "",
             iLine, szFunction, kNow.wYear, kNow.wMonth, kNow.wDay, kNow.wHour, kNow.wMinute, kNow.wSecond);
    WriteRaw(szLine);

    // For these WinINet codes the detail comes from the last server response instead of the system
    // message table.
    if (dwError == ERROR_INTERNET_TIMEOUT || dwError == ERROR_INTERNET_CONNECTION_ABORTED ||
        dwError == ERROR_INTERNET_CONNECTION_RESET) {
        char szResponse[1024] = "";
        DWORD dwResponseError = 0;
        // Goes in as the buffer size; the call replaces it with the length of the text.
        DWORD dwLength = sizeof(szResponse);
        if (!InternetGetLastResponseInfoA(&dwResponseError, szResponse, &dwLength))
            szResponse[0] = '\0';
        szResponse[sizeof(szResponse) - 1] = '\0';
        snprintf(szLine, sizeof(szLine), "ErrNo:%lu %s %s\r\n", dwError, szFunction, szResponse);
    } else {
        char szSystem[1024] = "";
        // No insert arguments are passed, so placeholders such as %1 must be left alone by the
        // formatter.
        const DWORD dwLength = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                              dwError, 0, szSystem, sizeof(szSystem), nullptr);
        // System messages already end in CR LF, which is why only the fallback text adds its own.
        if (dwLength > 0)
            snprintf(szLine, sizeof(szLine), "ErrNo:%lu %s %s", dwError, szFunction, szSystem);
        else
            snprintf(szLine, sizeof(szLine), "ErrNo:%lu %s unknown error\r\n", dwError, szFunction);
    }
    // Written under the same lock hold as the header line, so another thread cannot place a line
    // between the two.
    WriteRaw(szLine);
    UnlockLog();
}

void NetLogStartup()
{
    if (g_pLogLock != nullptr)
        return;
    g_pLogLock = new cLock();
    g_pDebuggerOutput = new cOutput(cOutput::KIND_DEBUGGER);
    g_pFileOutput = new cOutput(cOutput::KIND_LOGFILE);
    g_pConsoleOutput = new cOutput(cOutput::KIND_CONSOLE);
}

void NetLogShutdown()
{
    if (g_pLogLock == nullptr)
        return;
    // Detach the writers under the lock so no line reaches a writer being destroyed; the file writer
    // then writes its own end banner.
    g_pLogLock->Lock();
    cOutput* pConsoleOutput = g_pConsoleOutput;
    cOutput* pFileOutput = g_pFileOutput;
    cOutput* pDebuggerOutput = g_pDebuggerOutput;
    g_pConsoleOutput = g_pFileOutput = g_pDebuggerOutput = nullptr;
    // Released before the writers are deleted. The lock object itself goes last, so a thread that
    // logs during the deletions still finds a lock and simply sees no file writer.
    g_pLogLock->Unlock();
    delete pConsoleOutput;
    delete pFileOutput;
    delete pDebuggerOutput;
    cLock* pLock = g_pLogLock;
    g_pLogLock = nullptr;
    delete pLock;
}

cLock* GetNetLogLock()
{
    return g_pLogLock;
}

cOutput* GetNetLogOutput()
{
    return g_pFileOutput;
}
