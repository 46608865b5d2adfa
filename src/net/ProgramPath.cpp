/*
 * Derives two things from the executable's path: the working directory, which it sets and logs,
 * and a title made from the file name, which it caches.
 */
#include "net/ProgramPath.h"

#include "net/NetLog.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

char g_szProgramTitle[MAX_PATH];
bool g_bProgramTitleBuilt = false;

// The module path, or an empty text when it does not fit.
void GetModulePath(char (&szPath)[MAX_PATH])
{
    const DWORD dwLength = GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    // A path that does not fit returns the buffer size itself, so MAX_PATH means it was cut.
    if (dwLength == 0 || dwLength >= MAX_PATH)
        szPath[0] = '\0';
}

} // namespace

void SetCurDir2ExeFilePos()
{
    char szPath[MAX_PATH];
    GetModulePath(szPath);
    if (char* pSlash = strrchr(szPath, '\\'); pSlash != nullptr) {
        *pSlash = '\0';
        SetCurrentDirectoryA(szPath);
    }
    char szCurrent[MAX_PATH] = "";
    // Read back from the system, so the log shows the directory really in force even if the change
    // failed.
    const DWORD dwLength = GetCurrentDirectoryA(MAX_PATH, szCurrent);
    if (dwLength == 0 || dwLength >= MAX_PATH)
        szCurrent[0] = '\0';
    LogLine("SetCurDir2ExeFilePos TARGET(%s)", szCurrent);
}

const char* GetProgramTitle()
{
    if (!g_bProgramTitleBuilt) {
        char szPath[MAX_PATH];
        GetModulePath(szPath);
        g_szProgramTitle[0] = '\0';
        if (const char* pSlash = strrchr(szPath, '\\'); pSlash != nullptr)
            snprintf(g_szProgramTitle, sizeof(g_szProgramTitle), "./%s", pSlash + 1);
        // Set even when no title could be built, so an empty result is kept and not tried again.
        g_bProgramTitleBuilt = true;
    }
    return g_szProgramTitle;
}

void CopyProgramTitle(char* szBuffer, size_t uSize)
{
    if (szBuffer == nullptr || uSize == 0)
        return;
    snprintf(szBuffer, uSize, "%s", GetProgramTitle());
}
