#include "client/app/startup/CheckSingleInstance.h"

#include "client/shell/TranslateKorToEng.h"

#include "base/CsMessage.h"

#include <windows.h>

#include <tlhelp32.h>

#include <cwchar>
#include <memory>

namespace {

constexpr wchar_t kAlreadyRunning[] =
    L"오르반타가 이미 실행중에 있습니다.\n불법 프로그램 사용시 불이익을 당할 수 있습니다.";
constexpr wchar_t kAskToClose[] =
    L"하나 이상의 프로그램이 발견 되었습니다,\n이전 프로그램이 종료 됩니다 계속 하시겠습니까?";
// How long an ended copy may take to be gone (and its claim with it).
constexpr DWORD kEndedCopyWaitMs = 10000;

// Owns a Toolhelp snapshot handle.
class CSnapshot
{
public:
    CSnapshot(DWORD dwFlags, DWORD dwProcessID) : m_hSnapshot(CreateToolhelp32Snapshot(dwFlags, dwProcessID)) {}
    ~CSnapshot() { Close(); }
    CSnapshot(const CSnapshot&) = delete;
    CSnapshot& operator=(const CSnapshot&) = delete;

    bool IsValid() const { return m_hSnapshot != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_hSnapshot; }
    void Close()
    {
        if (IsValid())
            CloseHandle(m_hSnapshot);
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
    kModule.dwSize = sizeof(kModule);
    if (!Module32FirstW(kModules.Get(), &kModule))
        return false;
    wcsncpy(szName, kModule.szModule, 255);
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
        if (kModule.th32ProcessID != GetCurrentProcessId() && std::wcscmp(kModule.szModule, szName) == 0)
            return true;
    }
    return false;
}

// Ends every copy from the nCount-th found on, each after the user agreed; false when the user declines
// or the process list cannot be read. Waits for each ended copy to be gone, so that its claim is free.
bool OfferToEndOtherCopies(int nCount, const wchar_t* szOwnName)
{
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
        if (++nFound < nCount)
            continue;
        // Only the rights that ending it and waiting for its end need.
        const HANDLE hProcess = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, kProcess.th32ProcessID);
        if (hProcess == nullptr)
            continue;
        if (CsMessageW(MB_OKCANCEL, L"%s", TranslateKorToEng(kAskToClose)) != IDOK) {
            CloseHandle(hProcess);
            return false;
        }
        if (TerminateProcess(hProcess, 0))
            WaitForSingleObject(hProcess, kEndedCopyWaitMs);
        CloseHandle(hProcess);
    }
    return true;
}

// This process's claim, held until the process ends.
std::unique_ptr<CInstanceClaim> g_pInstanceClaim;

bool ClaimInstance(const wchar_t* szOwnName)
{
    g_pInstanceClaim = std::make_unique<CInstanceClaim>(InstanceMutexName(szOwnName));
    if (g_pInstanceClaim->IsHeld())
        return true;
    g_pInstanceClaim.reset();
    return false;
}

} // namespace

CInstanceClaim::CInstanceClaim(const std::wstring& strName)
    : m_hMutex(CreateMutexW(nullptr, FALSE, strName.c_str()))
    , m_bHeld(false)
{
    if (m_hMutex == nullptr)
        return;
    // Taking the mutex is the atomic test: of two copies asking at once exactly one gets it. A mutex whose
    // holder ended without giving it up (a crashed copy) is abandoned and taken like a free one.
    const DWORD dwWait = WaitForSingleObject(m_hMutex, 0);
    m_bHeld = dwWait == WAIT_OBJECT_0 || dwWait == WAIT_ABANDONED;
}

CInstanceClaim::~CInstanceClaim()
{
    if (m_hMutex == nullptr)
        return;
    if (m_bHeld)
        ReleaseMutex(m_hMutex);
    CloseHandle(m_hMutex);
}

std::wstring InstanceMutexName(const wchar_t* szModuleName)
{
    return std::wstring(L"Local\\") + szModuleName + L" instance";
}

bool CheckSingleInstance(int nCount, bool bAskToClose)
{
    if (g_pInstanceClaim != nullptr)
        return true;
    wchar_t szOwnName[256] = {};
    if (!ReadOwnModuleName(szOwnName))
        return false;
    if (ClaimInstance(szOwnName))
        return true;
    if (!bAskToClose) {
        CsMessageW(MB_OK, L"%s", TranslateKorToEng(kAlreadyRunning));
        return false;
    }
    return OfferToEndOtherCopies(nCount, szOwnName) && ClaimInstance(szOwnName);
}
