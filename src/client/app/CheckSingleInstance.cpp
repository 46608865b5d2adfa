/*
 * Looks for other processes that run a module with this program's module name and decides whether
 * start-up may continue. The own name is read first, then one snapshot of the process list is
 * walked, and a module snapshot is taken for each other process in it. Matches below nCount are
 * only counted; from that one on, the user is either told and refused or asked to have the process
 * ended. CSnapshot closes its handle on every return path.
 */
#include "client/app/CheckSingleInstance.h"

#include "client/shell/TranslateKorToEng.h"

#include "base/CsMessage.h"

#include <windows.h>

#include <tlhelp32.h>

#include <cwchar>

namespace {

constexpr wchar_t kAlreadyRunning[] =
    L"오르반타가 이미 실행중에 있습니다.\n불법 프로그램 사용시 불이익을 당할 수 있습니다.";
constexpr wchar_t kAskToClose[] =
    L"하나 이상의 프로그램이 발견 되었습니다,\n이전 프로그램이 종료 됩니다 계속 하시겠습니까?";

// Owns a Toolhelp snapshot handle.
class CSnapshot
{
public:
    CSnapshot(DWORD dwFlags, DWORD dwProcessID) : m_hSnapshot(CreateToolhelp32Snapshot(dwFlags, dwProcessID)) {}
    ~CSnapshot() { Close(); }
    CSnapshot(const CSnapshot&) = delete;
    CSnapshot& operator=(const CSnapshot&) = delete;

    // CreateToolhelp32Snapshot reports failure with INVALID_HANDLE_VALUE, not null, so a null test
    // would miss it.
    bool IsValid() const { return m_hSnapshot != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_hSnapshot; }
    void Close()
    {
        if (IsValid())
            CloseHandle(m_hSnapshot);
        // Marks the handle as closed, so the destructor does not close it again after an explicit
        // Close.
        m_hSnapshot = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_hSnapshot;
};

// The file name of this program's module (at most 255 characters); false when it cannot be read.
bool ReadOwnModuleName(wchar_t (&szName)[256])
{
    CSnapshot kModules(TH32CS_SNAPMODULE, GetCurrentProcessId());
    if (!kModules.IsValid())
        return false;
    MODULEENTRY32W kModule{};
    // Toolhelp requires dwSize to be filled in before the first call; otherwise Module32FirstW
    // fails.
    kModule.dwSize = sizeof(kModule);
    if (!Module32FirstW(kModules.Get(), &kModule))
        return false;
    wcsncpy(szName, kModule.szModule, 255);
    // wcsncpy writes no terminator when it copies a full 255 characters, so the last element is
    // set by hand.
    szName[255] = L'\0';
    return true;
}

// Whether another process runs a module of the given name. Processes whose modules cannot be listed
// count as not running it.
bool RunsModule(DWORD dwProcessID, const wchar_t* szName)
{
    CSnapshot kModules(TH32CS_SNAPMODULE, dwProcessID);
    if (!kModules.IsValid())
        return false;
    MODULEENTRY32W kModule{};
    kModule.dwSize = sizeof(kModule);
    for (BOOL bMore = Module32FirstW(kModules.Get(), &kModule); bMore;
         bMore = Module32NextW(kModules.Get(), &kModule)) {
        // The process id test matters for the list entry with id 0: a module snapshot of id 0
        // means the calling process, which would otherwise match its own name.
        if (kModule.th32ProcessID != GetCurrentProcessId() && std::wcscmp(kModule.szModule, szName) == 0)
            return true;
    }
    return false;
}

} // namespace

bool CheckSingleInstance(int nCount, bool bAskToClose)
{
    wchar_t szOwnName[256] = {};
    if (!ReadOwnModuleName(szOwnName))
        return false;
    CSnapshot kProcesses(TH32CS_SNAPPROCESS, 0);
    if (!kProcesses.IsValid())
        return false;

    int nFound = 0;
    PROCESSENTRY32W kProcess{};
    kProcess.dwSize = sizeof(kProcess);
    for (BOOL bMore = Process32FirstW(kProcesses.Get(), &kProcess); bMore;
         bMore = Process32NextW(kProcesses.Get(), &kProcess)) {
        if (kProcess.th32ProcessID == GetCurrentProcessId() || !RunsModule(kProcess.th32ProcessID, szOwnName))
            continue;
        // With nCount 2 and three matches, the first gives 1 < 2 and is passed over, while the
        // second and third (counts 2 and 3) are acted on.
        if (++nFound < nCount)
            continue;
        if (!bAskToClose) {
            // Closed before the box, so the snapshot is not held while the user reads it.
            kProcesses.Close();
            CsMessageW(MB_OK, L"%s", TranslateKorToEng(kAlreadyRunning));
            return false;
        }
        // Only the rights that ending it and reading its exit code need.
        const HANDLE hProcess =
            OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, kProcess.th32ProcessID);
        if (hProcess == nullptr)
            continue;
        // The process is opened before the question, and the open handle keeps its id from being
        // reused while the box is up, so OK ends the process that was found.
        if (CsMessageW(MB_OKCANCEL, L"%s", TranslateKorToEng(kAskToClose)) != IDOK) {
            CloseHandle(hProcess);
            return false;
        }
        if (TerminateProcess(hProcess, 0)) {
            DWORD dwExitCode = 0;
            GetExitCodeProcess(hProcess, &dwExitCode);
        }
        CloseHandle(hProcess);
    }
    return true;
}
