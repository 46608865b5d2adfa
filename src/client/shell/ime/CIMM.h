#pragma once
// The input method manager's library, bound at run time. Only four internal entry points are kept; the
// reading-string support that used them lives in the input methods themselves, and the game never shows
// a reading window of its own. One instance, g_IMM, lives for the whole process.

#include <windows.h>

class CIMM {
public:
    using LockIMCProc = void* (WINAPI*)(HIMC);
    using UnlockIMCProc = BOOL(WINAPI*)(HIMC);
    using LockIMCCProc = void* (WINAPI*)(void*);
    using UnlockIMCCProc = BOOL(WINAPI*)(void*);

    CIMM() = default;
    CIMM(const CIMM&) = delete;
    CIMM& operator=(const CIMM&) = delete;
    virtual ~CIMM();

    // Loads "imm32.dll" from the system folder and looks up the entry points. Any failure leaves what
    // it could not get null; nothing is reported.
    void LoadImm32();

    HMODULE GetModule() const { return m_hModule; }
    LockIMCProc m_pfnLockIMC = nullptr;
    UnlockIMCProc m_pfnUnlockIMC = nullptr;
    LockIMCCProc m_pfnLockIMCC = nullptr;
    UnlockIMCCProc m_pfnUnlockIMCC = nullptr;

private:
    HMODULE m_hModule = nullptr;
};

extern CIMM g_IMM;
