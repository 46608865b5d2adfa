// Keyboard layout changes, the editor's open and conversion state, and the few Chinese editors whose
// private notifications the game consumes.

#include "client/shell/ime/CIMEContext.h"

#include <array>

namespace {

// Version word of a file version: major in the top byte, the low byte of the minor below it.
constexpr uint32_t VersionWord(uint32_t dwMajor, uint32_t dwMinor)
{
    // Minor 1 of major 5 gives 0x05010000. The low 16 bits stay zero, which lets ComputeImeId put
    // the language there.
    return (dwMajor << 24) | ((dwMinor & 0xFF) << 16);
}

bool IsKnownChineseImeFile(const char* szFileName)
{
    static constexpr std::array<const char*, 5> kNames = {"TINTLGNT.IME", "CINTLGNT.IME", "MSTCIPHA.IME",
                                                          "PINTLGNT.IME", "MSSCIPYA.IME"};
    for (const char* szName : kNames) {
        // The comparison uses the fixed English (United States) locale, so the user's own casing
        // rules cannot change the result. The lengths of -1 mean that both names end at their zero
        // byte.
        if (CompareStringA(MAKELCID(0x0409, SORT_DEFAULT), NORM_IGNORECASE, szFileName, -1, szName, -1) ==
            CSTR_EQUAL)
            return true;
    }
    return false;
}

bool IsAcceptedChineseImeVersion(uint16_t wLanguage, uint32_t dwVersion)
{
    // The match is exact and depends on the language: 5.3 passes for 0x0804 but not for 0x0404.
    if (wLanguage == 0x0404) {
        for (uint32_t dwAccepted : {VersionWord(4, 2), VersionWord(4, 3), VersionWord(4, 4), VersionWord(5, 0),
                                    VersionWord(5, 1), VersionWord(5, 2), VersionWord(6, 0)})
            if (dwVersion == dwAccepted)
                return true;
    } else if (wLanguage == 0x0804) {
        for (uint32_t dwAccepted : {VersionWord(4, 1), VersionWord(4, 2), VersionWord(5, 3)})
            if (dwVersion == dwAccepted)
                return true;
    }
    return false;
}

}  // namespace

// Takes over a new layout. The layout and language members are set first because UpdateImeState,
// ComputeImeId and LoadIMEModule read them instead of taking parameters.
void CIMEContext::OnInputLangChange(HWND hWnd, WPARAM, HKL hLayout)
{
    m_hLayout = hLayout;
    // The low word of a layout handle is its language: 0xE0080404 gives 0x0404.
    m_wLanguage = LOWORD(reinterpret_cast<uintptr_t>(hLayout));
    m_wCodePage = CodePageFromLanguage(m_wLanguage);
    m_strText.clear();

    m_hContext = ImmGetContext(hWnd);
    if (m_hContext != nullptr)
        ImmReleaseContext(hWnd, m_hContext);

    m_bUnicodeIme = (ImmGetProperty(GetKeyboardLayout(0), IGP_PROPERTY) & IME_PROP_UNICODE) != 0 ? 1 : 0;

    // With m_bImeAllowed cleared, the UpdateImeState call below returns at once and m_nImeState
    // keeps its value.
    if (m_bForcedOff != 0) {
        // Composition then happens only in the edit windows, which keep contexts of their own.
        m_bImeAllowed = 0;
        ImmAssociateContext(hWnd, nullptr);
    }

    UpdateImeState(hWnd);
    ComputeImeId();
    LoadIMEModule(hWnd);
}

// Sets m_nImeState: 0 for no editor or a closed one, 1 for native input, 2 for a Chinese editor in
// alphanumeric mode.
void CIMEContext::UpdateImeState(HWND hWnd)
{
    if (m_bImeAllowed == 0)
        return;
    // When neither the edit box nor the chat wants the editor, the last state is kept unless the
    // editor is forced off.
    if (m_bEditWantsIme == 0 && m_bChatWantsIme == 0) {
        if (m_bForcedOff != 0)
            SetConversionAlphanumeric(hWnd);
        return;
    }
    if (m_bForcedOff != 0) {
        SetConversionAlphanumeric(hWnd);
        return;
    }

    const bool bIsIme = ImmIsIME(m_hLayout) != FALSE;
    HIMC hContext = ImmGetContext(hWnd);
    if (hContext == nullptr) {
        m_nImeState = 0;
        return;
    }
    // Chinese editors are judged by their conversion mode and the others by their open status, so
    // state 2 arises for Chinese layouts alone.
    if (IsChineseLayout()) {
        DWORD dwConversion = 0;
        DWORD dwSentence = 0;
        ImmGetConversionStatus(hContext, &dwConversion, &dwSentence);
        m_nImeState = !bIsIme ? 0 : ((dwConversion & IME_CMODE_NATIVE) != 0 ? 1 : 2);
    } else {
        m_nImeState = bIsIme && ImmGetOpenStatus(hContext) ? 1 : 0;
    }
    ImmReleaseContext(hWnd, hContext);
}

// Clears bits before setting bits, so a bit in both masks ends up set, and bits in neither mask
// survive. From 0x0B (native, katakana, full shape), SetConversionNative makes 0x09 and
// SetConversionAlphanumeric makes 0x08.
void CIMEContext::ChangeConversion(HWND hWnd, DWORD dwClear, DWORD dwSet, int nChineseState, bool bWriteAlways)
{
    HIMC hContext = ImmGetContext(hWnd);
    if (hContext == nullptr) {
        m_nImeState = 0;
        return;
    }
    DWORD dwConversion = 0;
    DWORD dwSentence = 0;
    ImmGetConversionStatus(hContext, &dwConversion, &dwSentence);
    dwConversion = (dwConversion & ~dwClear) | dwSet;
    m_nImeState = IsChineseLayout() ? nChineseState : (ImmGetOpenStatus(hContext) ? 1 : 0);
    // SetConversionAlphanumeric passes state 2 and no forced write, so a Chinese layout is not
    // written to, and another layout is written to when its editor is open.
    if (bWriteAlways || m_nImeState == 1)
        ImmSetConversionStatus(hContext, dwConversion, dwSentence);
    ImmReleaseContext(hWnd, hContext);
}

void CIMEContext::SetConversionNative(HWND hWnd)
{
    ChangeConversion(hWnd, IME_CMODE_KATAKANA, IME_CMODE_NATIVE, 1, true);
}

void CIMEContext::SetConversionAlphanumeric(HWND hWnd)
{
    // A Chinese editor keeps its conversion mode: it reports alphanumeric input through its state.
    ChangeConversion(hWnd, IME_CMODE_NATIVE | IME_CMODE_KATAKANA, 0, 2, false);
}

// Builds the id that OnNotify hands to IsPrivateNotifyConsumed. Both members are zeroed first, so
// every early return leaves the id at 0.
void CIMEContext::ComputeImeId()
{
    m_dwImeId = 0;
    m_dwImeFileVersionLow = 0;

    // In a 64-bit process a layout handle is wider than these constants; the cast keeps the low 32
    // bits so that the comparison works.
    const auto kLayout = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(m_hLayout));
    if (kLayout != 0xE0080404 && kLayout != 0xE0090404 && kLayout != 0xE00E0804)
        return;

    char szFileName[MAX_PATH] = {};
    if (ImmGetIMEFileNameA(m_hLayout, szFileName, MAX_PATH) == 0)
        return;
    const bool bReadingStringKnown = m_pfnGetReadingString != nullptr;
    // An editor that exports GetReadingString needs neither a known file name nor an accepted
    // version; without that export both checks apply.
    if (!bReadingStringKnown && !IsKnownChineseImeFile(szFileName))
        return;

    DWORD dwHandle = 0;
    const DWORD dwSize = GetFileVersionInfoSizeA(szFileName, &dwHandle);
    if (dwSize == 0)
        return;
    std::vector<uint8_t> Info(dwSize);
    if (!GetFileVersionInfoA(szFileName, 0, dwSize, Info.data()))
        return;
    // VerQueryValueA points pFixed into Info, so the buffer must outlive every read through it.
    VS_FIXEDFILEINFO* pFixed = nullptr;
    UINT nFixedSize = 0;
    if (!VerQueryValueA(Info.data(), "\\", reinterpret_cast<void**>(&pFixed), &nFixedSize) || pFixed == nullptr ||
        nFixedSize < sizeof(VS_FIXEDFILEINFO))
        return;

    const uint32_t dwVersion = VersionWord(HIWORD(pFixed->dwFileVersionMS), LOWORD(pFixed->dwFileVersionMS));
    if (!bReadingStringKnown && !IsAcceptedChineseImeVersion(m_wLanguage, dwVersion))
        return;
    // The two parts share no bits: language 0x0804 with version 5.3 gives 0x05030804.
    m_dwImeId = m_wLanguage | dwVersion;
    m_dwImeFileVersionLow = pFixed->dwFileVersionLS;
}

void CIMEContext::FreeIMEModule()
{
    if (m_hImeModule != nullptr) {
        // The handle is nulled after the release, so a second call does nothing.
        FreeLibrary(m_hImeModule);
        m_hImeModule = nullptr;
    }
}

void CIMEContext::LoadIMEModule(HWND hWnd)
{
    // The pointers are cleared before the old module is freed, so none is left pointing into
    // unloaded code, whichever return is taken.
    m_pfnGetReadingString = nullptr;
    m_pfnShowReadingWindow = nullptr;

    char szFileName[MAX_PATH] = {};
    if (ImmGetIMEFileNameA(m_hLayout, szFileName, MAX_PATH) == 0)
        return;
    FreeIMEModule();
    m_hImeModule = LoadLibraryA(szFileName);
    if (m_hImeModule == nullptr)
        return;
    // A missing export leaves its pointer null, which ComputeImeId and the test below check for.
    m_pfnGetReadingString = reinterpret_cast<GetReadingStringProc>(
        reinterpret_cast<void*>(GetProcAddress(m_hImeModule, "GetReadingString")));
    m_pfnShowReadingWindow = reinterpret_cast<ShowReadingWindowProc>(
        reinterpret_cast<void*>(GetProcAddress(m_hImeModule, "ShowReadingWindow")));
    if (m_pfnShowReadingWindow != nullptr) {
        // The editor's own reading window stays hidden.
        HIMC hContext = ImmGetContext(hWnd);
        m_pfnShowReadingWindow(hContext, FALSE);
        if (hContext != nullptr)
            ImmReleaseContext(hWnd, hContext);
    }
}
