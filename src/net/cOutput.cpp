/*
 * Sends text to one of four destinations, picked once in the constructor and kept as a member
 * function pointer. Formatted text, numbers and tokens are first turned into plain text and then
 * pass through Write, which calls the chosen writer. The log-file kind also builds its dated path,
 * and frames its output with banners from the constructor and destructor. The file is opened and
 * closed for each piece of text, under the library's log lock. Banners hold that lock around
 * several writes, so the same thread must be able to take it again.
 */
#include "net/cOutput.h"

#include "net/NetAssert.h"
#include "net/NetText.h"
#include "net/ProgramPath.h"
#include "net/cLock.h"
#include "net/cRegistry.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <share.h>

namespace {

// Includes the terminator; vsnprintf cuts longer text. The buffer is on the stack, so each
// formatted write needs this much room there.
constexpr size_t kMaxText = 8192;

// Takes the library's log lock for a scope (no lock while the log is stopped).
class cLogScope
{
public:
    // The pointer is fetched once and kept, so the destructor unlocks the same lock that was taken
    // here, whatever GetNetLogLock returns by then.
    cLogScope() : m_pLock(GetNetLogLock())
    {
        if (m_pLock != nullptr)
            m_pLock->Lock();
    }
    ~cLogScope()
    {
        if (m_pLock != nullptr)
            m_pLock->Unlock();
    }
    // A copy would unlock a second time for a single Lock.
    cLogScope(const cLogScope&) = delete;
    cLogScope& operator=(const cLogScope&) = delete;

private:
    cLock* m_pLock;
};

// Writes a text with every backslash doubled. The log has always been written by escaping '\' and '%'
// and printing the result through the run-time's formatted output, which turns "%%" back into "%" but
// leaves "\\" as it is; this gives the same bytes without an escaped copy that could outgrow a buffer.
void WriteEscaped(FILE* pFile, const char* szText)
{
    const char* pRun = szText;
    for (const char* p = szText; *p != '\0'; ++p) {
        if (*p == '\\') {
            // The run is written up to and including the backslash. For "a\b" this writes "a\",
            // and the last fwrite adds "\b", so the backslash comes out twice. Percent signs need
            // no handling here, since nothing is used as a format.
            fwrite(pRun, 1, static_cast<size_t>(p + 1 - pRun), pFile);
            pRun = p; // the backslash starts the next run, so it is written twice
        }
    }
    fwrite(pRun, 1, strlen(pRun), pFile);
}

// Guards WriteLog against itself: its error path logs, which writes through it again.
bool g_bInWriteLog = false;

} // namespace

cOutput::cOutput(int iKind)
    : m_usConsoleAttribute(0), m_iKind(iKind), m_pfnWriter(nullptr), m_bBeginWritten(false), m_bEndWritten(false)
{
    m_szLogFolder[0] = '\0';
    m_szLogFile[0] = '\0';

    if (m_iKind == KIND_LOGFILE) {
        char szModule[MAX_PATH];
        const DWORD dwLength = GetModuleFileNameA(nullptr, szModule, MAX_PATH);
        // A return of 0 is a failure and a return of MAX_PATH means the path was cut. Either way
        // the empty path makes BuildLogPaths fail, the file path stays empty and WriteLog drops
        // its text.
        if (dwLength == 0 || dwLength >= MAX_PATH)
            szModule[0] = '\0';
        SYSTEMTIME kToday;
        GetLocalTime(&kToday);
        // The date is taken once, so an object that lives past midnight keeps writing to the file
        // of the day it was made.
        if (BuildLogPaths(szModule, kToday.wYear, kToday.wMonth, kToday.wDay, m_szLogFolder, m_szLogFile))
            CreateDirectoryA(m_szLogFolder, nullptr);
    }

    // The writer must be set before the begin banner below, which goes through Write. A kind
    // outside the enum gets the console.
    switch (m_iKind) {
    case KIND_LOGFILE:
        m_pfnWriter = &cOutput::WriteLog;
        break;
    case KIND_FILE:
        m_pfnWriter = &cOutput::WriteFile;
        break;
    case KIND_DEBUGGER:
        m_pfnWriter = &cOutput::WriteToDebugger;
        break;
    default:
        m_pfnWriter = &cOutput::WriteToConsole;
        break;
    }

    CONSOLE_SCREEN_BUFFER_INFO kConsole;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &kConsole))
        m_usConsoleAttribute = kConsole.wAttributes;

    if (m_iKind == KIND_LOGFILE)
        WriteBeginBanner();
}

cOutput::~cOutput()
{
    if (m_iKind == KIND_LOGFILE)
        WriteEndBanner();
}

bool cOutput::BuildLogPaths(const char* szModulePath, int iYear, int iMonth, int iDay, char (&szFolder)[260],
                            char (&szFile)[260])
{
    szFolder[0] = '\0';
    szFile[0] = '\0';
    const char* pSlash = szModulePath != nullptr ? strrchr(szModulePath, '\\') : nullptr;
    if (pSlash == nullptr)
        return false;
    const char* szName = pSlash + 1;
    // The search starts at the file name, so a dot in a folder name is not taken for the
    // extension. For "C:\App\Game.exe" the name length is 4 and the folder length 6; without a dot
    // the whole name is used.
    const char* pDot = strrchr(szName, '.');
    const int iNameLength = static_cast<int>(pDot != nullptr ? pDot - szName : static_cast<ptrdiff_t>(strlen(szName)));
    const int iFolderLength = static_cast<int>(pSlash - szModulePath);

    const int iFolder = snprintf(szFolder, sizeof(szFolder), "%.*s\\log", iFolderLength, szModulePath);
    // snprintf returns the length the full text would have had, so a value of 260 or more means it
    // was cut. A cut path is cleared rather than used, as it would name another place.
    if (iFolder < 0 || static_cast<size_t>(iFolder) >= sizeof(szFolder)) {
        szFolder[0] = '\0';
        return false;
    }
    const int iFile = snprintf(szFile, sizeof(szFile), "%s\\%.*s%04d%02d%02d.log", szFolder, iNameLength, szName, iYear,
                               iMonth, iDay);
    if (iFile < 0 || static_cast<size_t>(iFile) >= sizeof(szFile)) {
        szFolder[0] = '\0';
        szFile[0] = '\0';
        return false;
    }
    return true;
}

void cOutput::Printf(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    PrintfV(szFormat, args);
    va_end(args);
}

void cOutput::PrintfV(const char* szFormat, va_list args)
{
    char szText[kMaxText];
    vsnprintf(szText, sizeof(szText), szFormat, args);
    // The finished text is passed on as data, so a percent sign that came from an argument is not
    // read as a format again.
    Write(szText);
}

cOutput& cOutput::Write(const char* szText)
{
    if (szText != nullptr && m_pfnWriter != nullptr)
        (this->*m_pfnWriter)(szText);
    return *this;
}

cOutput& cOutput::WriteInt(int iValue)
{
    // Enough for the longest value, "-2147483648", which takes 11 characters and a terminator.
    char szText[16];
    snprintf(szText, sizeof(szText), "%d", iValue);
    return Write(szText);
}

cOutput& cOutput::Put(int iToken)
{
    // Handled apart because the block is made of many writes and does not fit the single small
    // text built below.
    if (iToken == TOKEN_PROCESSOR) {
        WriteProcessorBlock();
        return *this;
    }
    SYSTEMTIME t;
    // Each call reads the clock anew, so a date and a time put separately can fall on either side
    // of midnight. TOKEN_DATETIME takes both from one reading.
    GetLocalTime(&t);
    char szText[32] = "";
    switch (iToken) {
    case TOKEN_TAB:
        snprintf(szText, sizeof(szText), "\t");
        break;
    case TOKEN_CRLF:
        snprintf(szText, sizeof(szText), "\r\n");
        break;
    case TOKEN_YEAR:
        snprintf(szText, sizeof(szText), "%04d", t.wYear);
        break;
    case TOKEN_MONTH:
        snprintf(szText, sizeof(szText), "%02d", t.wMonth);
        break;
    case TOKEN_DAY:
        snprintf(szText, sizeof(szText), "%02d", t.wDay);
        break;
    case TOKEN_HOUR:
        snprintf(szText, sizeof(szText), "%02d", t.wHour);
        break;
    case TOKEN_MINUTE:
        snprintf(szText, sizeof(szText), "%02d", t.wMinute);
        break;
    case TOKEN_SECOND:
        snprintf(szText, sizeof(szText), "%02d", t.wSecond);
        break;
    case TOKEN_DATE:
        snprintf(szText, sizeof(szText), "%04d-%02d-%02d", t.wYear, t.wMonth, t.wDay);
        break;
    case TOKEN_DATE_COMPACT:
        snprintf(szText, sizeof(szText), "%04d%02d%02d", t.wYear, t.wMonth, t.wDay);
        break;
    case TOKEN_TIME:
        snprintf(szText, sizeof(szText), "%02d:%02d:%02d", t.wHour, t.wMinute, t.wSecond);
        break;
    case TOKEN_TIME_COMPACT:
        snprintf(szText, sizeof(szText), "%02d%02d%02d", t.wHour, t.wMinute, t.wSecond);
        break;
    case TOKEN_DATETIME:
        snprintf(szText, sizeof(szText), "%04d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                 t.wSecond);
        break;
    default:
        return *this;
    }
    return Write(szText);
}

void cOutput::WriteLog(const char* szText)
{
    cLogScope kScope;
    // The flag is shared by all objects but is read and changed inside the log scope. Text that
    // arrives while it is set is dropped.
    if (g_bInWriteLog || m_szLogFile[0] == '\0')
        return;
    g_bInWriteLog = true;
    // Repeated on each write so that a folder deleted during the run comes back; the failure for
    // an existing folder is ignored.
    CreateDirectoryA(m_szLogFolder, nullptr);
    // Binary mode keeps "\r\n" from becoming "\r\r\n", and the sharing mode lets other programs
    // open the file meanwhile. If the open fails, the text is lost without a report.
    if (FILE* pFile = _fsopen(m_szLogFile, "ab", _SH_DENYNO); pFile != nullptr) {
        if (ferror(pFile)) {
            g_bInWriteLog = false; // let the error report itself reach the log
            LogSystemError(__FILE__, __LINE__, "cOutput::WriteLog");
            g_bInWriteLog = true;
        } else {
            WriteEscaped(pFile, szText);
        }
        fclose(pFile);
    }
    g_bInWriteLog = false;
}

void cOutput::WriteFile(const char* szText)
{
    cLogScope kScope;
    FILE* pFile = _fsopen(m_szLogFile, "ab", _SH_DENYNO);
    if (pFile == nullptr) {
        ShowAssertBox(__FILE__, "pFile != NULL", "cannot open the log file [%s]", m_szLogFile);
        return;
    }
    // Written as it stands: unlike in WriteLog, backslashes are not doubled.
    fputs(szText, pFile);
    fclose(pFile);
}

void cOutput::WriteToDebugger(const char* szText)
{
    OutputDebugStringA(szText);
}

void cOutput::WriteToConsole(const char* szText)
{
    WriteEscaped(stdout, szText);
    // Shows the text at once even when standard output is buffered, as it is when redirected to a
    // file.
    fflush(stdout);
}

void cOutput::WriteBeginBanner()
{
    if (m_bBeginWritten)
        return;
    m_bBeginWritten = true;
    {
        // Held over the whole chain so that another thread using the log lock cannot write into
        // the middle of the banner. It ends before the processor block, which reads the registry
        // first and then takes the lock itself.
        cLogScope kScope;
        Put(TOKEN_CRLF).Put(TOKEN_CRLF).Put(TOKEN_TAB).Write("*** BEGIN ").Put(TOKEN_DATE).Write(" ");
        Put(TOKEN_TIME).Write(" ").Write(GetProgramTitle()).Write(" ").Write(" ***").Put(TOKEN_CRLF).Put(TOKEN_CRLF);
    }
    WriteProcessorBlock();
}

void cOutput::WriteEndBanner()
{
    if (m_bEndWritten)
        return;
    m_bEndWritten = true;
    cLogScope kScope;
    Put(TOKEN_CRLF).Put(TOKEN_CRLF).Put(TOKEN_TAB).Write("*** END   ").Put(TOKEN_DATE).Write(" ");
    Put(TOKEN_TIME).Write(" ").Write(GetProgramTitle()).Write(" ").Write(" ***").Put(TOKEN_CRLF).Put(TOKEN_CRLF);
}

void cOutput::WriteProcessorBlock()
{
    char szName[256];
    char szIdentifier[64];
    char szVendor[64];
    unsigned long dwMhz = 0;
    {
        cRegistry kKey("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", HKEY_LOCAL_MACHINE, REG_OPTION_VOLATILE);
        // Each text is copied before the next GetString overwrites the key's buffer. Missing
        // values come back as empty texts or 0, so the block is still written.
        snprintf(szName, sizeof(szName), "%s", kKey.GetString("ProcessorNameString"));
        dwMhz = kKey.GetDword("~MHz");
        snprintf(szIdentifier, sizeof(szIdentifier), "%s", kKey.GetString("Identifier"));
        snprintf(szVendor, sizeof(szVendor), "%s", kKey.GetString("VendorIdentifier")); // read, not written
        kKey.Close();
    }
    // Some processors pad their name with spaces on the left.
    TrimLeftSpaces(szName);
    SYSTEM_INFO kSystem;
    GetSystemInfo(&kSystem);

    cLogScope kScope;
    Put(TOKEN_CRLF).Write(szName).Put(TOKEN_CRLF);
    // With 3600 and 8 this gives "cpu clock info 3600MHz x 8EA"; the count is of logical
    // processors, not of chips.
    Write("cpu clock info ").WriteInt(static_cast<int>(dwMhz)).Write("MHz x ");
    WriteInt(static_cast<int>(kSystem.dwNumberOfProcessors)).Write("EA").Put(TOKEN_CRLF);
    Write(szIdentifier).Put(TOKEN_CRLF).Put(TOKEN_CRLF);
}
