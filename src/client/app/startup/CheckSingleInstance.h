#pragma once
// The single-instance check of start-up. Which of several copies runs is decided by one atomic test: the
// copy that takes the instance mutex named after this program's module file name (exactly,
// case-sensitive) runs, every other one is refused; a copy under another file name is not detected. The
// mutex is held until the process ends (a copy that crashes leaves it abandoned, which frees it).

#include <string>

#include <windows.h>

// One claim of a named instance mutex. Held claims of one name exclude each other across threads and
// processes; the claim is given up when the object is destroyed (on the thread that made it) or when
// that thread ends.
class CInstanceClaim
{
public:
    explicit CInstanceClaim(const std::wstring& strName);
    ~CInstanceClaim();
    CInstanceClaim(const CInstanceClaim&) = delete;
    CInstanceClaim& operator=(const CInstanceClaim&) = delete;

    // True when this object holds the name (no other claim did when it was made).
    bool IsHeld() const { return m_bHeld; }

private:
    HANDLE m_hMutex;
    bool m_bHeld;
};

// The mutex name of a program module ("Local\Orvanta.exe instance" for "Orvanta.exe").
std::wstring InstanceMutexName(const wchar_t* szModuleName);

// True when start-up may go on; this process then holds the instance claim until it ends. When another
// copy holds it: with bAskToClose false the already-running box is shown and the check fails; with it
// set it offers to end the nCount-th copy found in the process list and every further one (OK ends
// them, any other answer fails), then takes the claim they held. False without a message when this
// program's module name (or, to ask, the process list) cannot be read.
bool CheckSingleInstance(int nCount, bool bAskToClose);
