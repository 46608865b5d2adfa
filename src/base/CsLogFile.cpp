/*
 * Open fixes a path, and WriteTextLog then formats, converts and appends one line at a time to it.
 * The file is opened and closed again for every line, so no handle is kept between calls and
 * earlier lines are already handed to the system if the process ends abruptly.
 */
#include "base/CsLogFile.h"

#include "base/MultiByteCut.h"
#include "base/PathUtil.h"

#include <windows.h>

#include <share.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr UINT kLogCodePage = 949;
constexpr size_t kLineChars = 512;
constexpr size_t kLineBytes = 512;

// Converts to code page 949 and cuts the result at `kLineBytes` bytes without splitting a
// double-byte character.
std::string ToLogBytes(const wchar_t* szText)
{
    const int iLength = static_cast<int>(std::wcslen(szText));
    // The first call only measures. An empty text is handled apart because the conversion rejects
    // a zero length.
    const int iNeeded = iLength == 0 ? 0 : WideCharToMultiByte(kLogCodePage, 0, szText, iLength, nullptr, 0, nullptr, nullptr);
    if (iNeeded <= 0)
        return std::string();
    std::string bytes(static_cast<size_t>(iNeeded), '\0');
    WideCharToMultiByte(kLogCodePage, 0, szText, iLength, bytes.data(), iNeeded, nullptr, nullptr);
    bytes.resize(WholeCharacterPrefix(bytes.data(), bytes.size(), kLineBytes, kLogCodePage));
    return bytes;
}

} // namespace

CsLogFile* g_pCriticalLog = nullptr;

CsLogFile::CsLogFile()
    : m_bOpen(false)
    , m_szPath{}
{
}

void CsLogFile::Open(const wchar_t* szName, bool bStamped, bool bCreate)
{
    if (m_bOpen)
        return;
    // Open means that a path has been set, not that the file exists.
    m_bOpen = true;
    CreateDirectoryTreeW(L"Log");
    if (bStamped) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        // Local time 7 March, 09:05:02.045 gives the suffix "_0307_090502_045".
        _snwprintf(m_szPath, 259, L"Log\\%s_%0.2d%0.2d_%0.2d%0.2d%0.2d_%0.3d.txt", szName, now.wMonth, now.wDay,
                   now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    } else {
        _snwprintf(m_szPath, 259, L"Log\\%s.txt", szName);
    }
    // _snwprintf adds no terminator when the text is cut, so the last element is set here.
    m_szPath[259] = L'\0';
    if (bCreate) {
        if (FILE* pFile = _wfopen(m_szPath, L"wt"))
            std::fclose(pFile);
    }
}

void CsLogFile::Delete()
{
    if (m_bOpen)
        DeleteFileW(m_szPath);
}

void WriteTextLog(CsLogFile* pLog, const wchar_t* szFormat, ...)
{
    if (pLog == nullptr || !pLog->IsOpen())
        return;
    wchar_t szText[kLineChars] = {};
    va_list args;
    va_start(args, szFormat);
    _vsnwprintf(szText, kLineChars - 1, szFormat, args);
    va_end(args);
    szText[kLineChars - 1] = L'\0';

    std::string line = ToLogBytes(szText);
    // Added after the cut, so even a line of the full 512 bytes keeps its line end.
    line += '\n'; // text mode writes it as CR LF

    // _SH_DENYNO lets other programs read or write the file while it is open here.
    FILE* pFile = _wfsopen(pLog->GetPath(), L"at", _SH_DENYNO);
    if (pFile == nullptr)
        return;
    std::fwrite(line.data(), 1, line.size(), pFile);
    std::fclose(pFile);
}
