#pragma once
// The game's side of the input method editor (Hangul, Chinese, Japanese): follows the keyboard layout
// and the editor's open and conversion state, mirrors the text typed into the focused edit box, and
// tells the window procedure which editor messages it consumed. One instance, g_IMEContext, lives for
// the whole process. Main thread only.
//
// The game window is a Unicode window, so WM_CHAR carries a UTF-16 unit and is appended as it stands.
// The third string and the byte buffer (an editor's reading string and candidate list) are kept empty:
// nothing in the game shows them.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class CIMEContext {
public:
    // Reads the editor's composition data the way ImmGetCompositionStringW does (index GCS_COMPSTR,
    // GCS_RESULTSTR or GCS_COMPATTR; a null buffer asks for the size in bytes). Tests install their own:
    // a real composition cannot be started without a person at the keyboard.
    using CompositionReader = LONG(WINAPI*)(HIMC hContext, DWORD dwIndex, void* pBuffer, DWORD dwBufferBytes);
    static CompositionReader SetCompositionReader(CompositionReader pfnReader);  // null restores the real one

    using GetReadingStringProc = UINT(WINAPI*)(HIMC, UINT, LPWSTR, PINT, BOOL*, PUINT);
    using ShowReadingWindowProc = BOOL(WINAPI*)(HIMC, BOOL);

    CIMEContext() = default;
    CIMEContext(const CIMEContext&) = delete;
    CIMEContext& operator=(const CIMEContext&) = delete;
    ~CIMEContext();

    // True when the window procedure goes on with its default handling.
    bool MsgProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam);

    void OnInputLangChange(HWND hWnd, WPARAM wParam, HKL hLayout);
    bool OnChar(HWND hWnd, WPARAM wCharacter, LPARAM lParam);
    bool OnComposition(HWND hWnd, WPARAM wParam, LPARAM lFlags);
    bool OnNotify(HWND hWnd, WPARAM wCommand, LPARAM lData);

    void UpdateImeState(HWND hWnd);
    void SetInputMode(bool bEditWantsIme, int nMaxLength, const wchar_t* szInitialText);
    void SetChatWantsIme(bool bWants);
    void SetConversionNative(HWND hWnd);
    void SetConversionAlphanumeric(HWND hWnd);

    int AppendText(const wchar_t* szText, int nCount);
    // Enter in an edit box that takes line breaks: "\n" is added whatever the room left.
    void AppendLineBreak() { m_strText.push_back(L'\n'); }
    void GetText(std::wstring& strTarget) const { strTarget = m_strText; }
    void CopyText(wchar_t* szBuffer) const;
    int CopyTextN(wchar_t* szBuffer, int nCount) const;
    int CopyTextWithComposition(wchar_t* szBuffer) const;
    bool IsEditWantingIme() const { return m_bEditWantsIme != 0; }
    void Clear();

    // The code page of a language identifier (low 10 bits the primary language, next 6 the sub-language).
    static uint16_t CodePageFromLanguage(uint16_t wLanguage);
    // Of IMN_PRIVATE: whether an editor of this id consumes a private notification with this data.
    static bool IsPrivateNotifyConsumed(uint32_t dwImeId, LPARAM lData);

    const std::wstring& GetComposition() const { return m_strComposition; }
    int GetImeState() const { return m_nImeState; }
    uint16_t GetCodePage() const { return m_wCodePage; }
    uint16_t GetLanguage() const { return m_wLanguage; }
    uint32_t GetImeId() const { return m_dwImeId; }
    int GetTargetStart() const { return m_nTargetStart; }
    int GetTargetEnd() const { return m_nTargetEnd; }
    bool IsImeAllowed() const { return m_bImeAllowed != 0; }

    // Set directly by windows.
    uint8_t m_bNumbersOnly = 0;
    uint8_t m_bCloseCandidateWindow = 0;
    uint8_t m_bForcedOff = 0;

private:
    bool IsChineseLayout() const { return (m_wLanguage & 0x3FF) == 0x04; }
    // Reads the context's modes, clears and sets conversion bits and takes the state (nChineseState for
    // a Chinese layout, else open or closed); writes the modes back always or only in state 1.
    void ChangeConversion(HWND hWnd, DWORD dwClear, DWORD dwSet, int nChineseState, bool bWriteAlways);
    void ComputeImeId();
    void LoadIMEModule(HWND hWnd);
    void FreeIMEModule();
    void ClearComposition();
    std::vector<uint8_t> ReadCompositionData(HIMC hContext, DWORD dwIndex) const;
    std::wstring ReadCompositionString(HIMC hContext, DWORD dwIndex) const;
    bool IsTextFull() const { return static_cast<int>(m_strText.size()) >= m_nMaxLength; }

    std::wstring m_strText;
    std::wstring m_strComposition;
    std::wstring m_strReading;           // kept empty, see above
    std::vector<uint8_t> m_Candidates;  // kept empty, see above
    uint8_t m_bImeAllowed = 1;
    HIMC m_hContext = nullptr;  // not owned: released at once when taken
    int m_nTargetStart = 0;
    int m_nTargetEnd = 0;
    HKL m_hLayout = nullptr;
    uint16_t m_wLanguage = 0;
    uint16_t m_wCodePage = 0;
    uint8_t m_bUnicodeIme = 0;
    int m_nImeState = 0;  // 0 closed or no editor, 1 open, 2 open in alphanumeric mode (Chinese only)
    uint32_t m_dwImeId = 0;
    uint32_t m_dwImeFileVersionLow = 0;
    HMODULE m_hImeModule = nullptr;
    GetReadingStringProc m_pfnGetReadingString = nullptr;
    ShowReadingWindowProc m_pfnShowReadingWindow = nullptr;
    int m_nMaxLength = 20;
    uint8_t m_bEditWantsIme = 0;
    uint8_t m_bChatWantsIme = 0;
};

extern CIMEContext g_IMEContext;
