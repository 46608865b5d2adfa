/*
 * Loads the system's imm32.dll and fills the entry point pointers of g_IMM. LoadImm32 has to run
 * before they are used, and the destructor unloads the library.
 */
#include "client/shell/ime/CIMM.h"

#include <string>

CIMM g_IMM;

CIMM::~CIMM()
{
    if (m_hModule != nullptr)
        FreeLibrary(m_hModule);
}

void CIMM::LoadImm32()
{
    // A failed load leaves the handle null, so a later call tries again.
    if (m_hModule != nullptr)
        return;
    char szSystem[MAX_PATH] = {};
    const UINT nLength = GetSystemDirectoryA(szSystem, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, with no path written.
    if (nLength == 0 || nLength >= MAX_PATH)
        return;
    const std::string kPath = std::string(szSystem) + "\\imm32.dll";
    m_hModule = LoadLibraryA(kPath.c_str());
    if (m_hModule == nullptr)
        return;
    m_pfnLockIMC = reinterpret_cast<LockIMCProc>(reinterpret_cast<void*>(GetProcAddress(m_hModule, "ImmLockIMC")));
    m_pfnUnlockIMC =
        reinterpret_cast<UnlockIMCProc>(reinterpret_cast<void*>(GetProcAddress(m_hModule, "ImmUnlockIMC")));
    m_pfnLockIMCC =
        reinterpret_cast<LockIMCCProc>(reinterpret_cast<void*>(GetProcAddress(m_hModule, "ImmLockIMCC")));
    m_pfnUnlockIMCC =
        reinterpret_cast<UnlockIMCCProc>(reinterpret_cast<void*>(GetProcAddress(m_hModule, "ImmUnlockIMCC")));
}
