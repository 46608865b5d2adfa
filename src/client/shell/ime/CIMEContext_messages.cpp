// The editor's window messages: which ones the window procedure passes on, typed characters, the
// composition and the editor's notifications.

#include "client/shell/ime/CIMEContext.h"

#include <algorithm>

// True lets the window procedure pass the message on, false holds it back. OnComposition and
// OnNotify report the opposite, namely whether they consumed the message, hence the negations.
bool CIMEContext::MsgProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    switch (uMessage) {
    case WM_CREATE:
        // Creation takes the same path as a layout change, so the layout members are filled in
        // before the first switch.
        OnInputLangChange(hWnd, 0, GetKeyboardLayout(0));
        return true;
    case WM_INPUTLANGCHANGE:
        OnInputLangChange(hWnd, wParam, reinterpret_cast<HKL>(lParam));
        return true;
    case WM_CHAR:
        OnChar(hWnd, wParam, lParam);
        return true;
    case WM_IME_STARTCOMPOSITION:
        return false;
    case WM_IME_ENDCOMPOSITION:
        ClearComposition();
        // The target range indexes the composition, so it is reset together with it.
        m_nTargetStart = 0;
        m_nTargetEnd = 0;
        return false;
    case WM_IME_COMPOSITION:
        return !OnComposition(hWnd, wParam, lParam);
    case WM_IME_SETCONTEXT:
        return true;
    case WM_IME_NOTIFY:
        return !OnNotify(hWnd, wParam, lParam);
    default:
        return true;
    }
}

bool CIMEContext::OnChar(HWND, WPARAM wCharacter, LPARAM)
{
    const wchar_t wch = static_cast<wchar_t>(wCharacter);
    switch (wch) {
    // Backspace is handled ahead of the length check, so a full text can still be shortened. The
    // empty test is needed because pop_back on an empty string is undefined.
    case 8:
        if (!m_strText.empty())
            m_strText.pop_back();
        return true;
    // Tab, line feed, carriage return, escape and delete add nothing to the text.
    case 9: case 10: case 13: case 27: case 127:
        return true;
    default:
        break;
    }
    if (IsTextFull())
        return true;
    if (m_bNumbersOnly != 0) {
        if (wch >= L'0' && wch <= L'9')
            m_strText.push_back(wch);
        return true;
    }
    if (wch >= 32)
        m_strText.push_back(wch);
    return true;
}

bool CIMEContext::OnComposition(HWND hWnd, WPARAM, LPARAM lFlags)
{
    // A numbers-only field takes its digits through OnChar; compositions and their results are
    // dropped here.
    if (m_bNumbersOnly != 0)
        return true;

    HIMC hContext = ImmGetContext(hWnd);
    // A message without a composition string, such as one that carries just the result, empties
    // the shown composition.
    if ((lFlags & GCS_COMPSTR) != 0 && !IsTextFull()) {
        m_strComposition = ReadCompositionString(hContext, GCS_COMPSTR);
    } else {
        ClearComposition();
        m_nTargetStart = 0;
        m_nTargetEnd = 0;
    }

    if ((lFlags & GCS_RESULTSTR) != 0 && !IsTextFull()) {
        const std::wstring strResult = ReadCompositionString(hContext, GCS_RESULTSTR);
        // The subtraction is unsigned, so m_strText must not be longer than m_nMaxLength here.
        // With a limit of 20 and 18 characters held, a result of 5 adds its first 2.
        const size_t nRoom = static_cast<size_t>(m_nMaxLength) - m_strText.size();
        m_strText.append(strResult, 0, std::min(nRoom, strResult.size()));
    }

    if ((lFlags & GCS_COMPATTR) != 0) {
        const std::vector<uint8_t> kAttributes = ReadCompositionData(hContext, GCS_COMPATTR);
        const size_t nCount = kAttributes.size();
        // Finds the run of clauses being converted, with one attribute byte per character. For
        // converted, target converted, target converted, converted, the range is 1 to 3, end
        // excluded. With no target, both ends equal nCount and the range is empty.
        size_t nStart = 0;
        while (nStart < nCount && kAttributes[nStart] != ATTR_TARGET_CONVERTED &&
               kAttributes[nStart] != ATTR_TARGET_NOTCONVERTED)
            ++nStart;
        size_t nEnd = nStart;
        while (nEnd < nCount && kAttributes[nEnd] == kAttributes[nStart])
            ++nEnd;
        m_nTargetStart = static_cast<int>(nStart);
        m_nTargetEnd = static_cast<int>(nEnd);
    }

    if (hContext != nullptr)
        ImmReleaseContext(hWnd, hContext);
    return true;
}

bool CIMEContext::OnNotify(HWND hWnd, WPARAM wCommand, LPARAM lData)
{
    switch (wCommand) {
    case IMN_CHANGECANDIDATE:
    case IMN_OPENCANDIDATE:
        // The system's candidate window is closed as soon as it opens or changes.
        if (m_bCloseCandidateWindow == 1) {
            HIMC hContext = ImmGetContext(hWnd);
            if (hContext != nullptr) {
                ImmNotifyIME(hContext, NI_CLOSECANDIDATE, 0, 0);
                ImmReleaseContext(hWnd, hContext);
            }
        }
        return true;
    case IMN_CLOSECANDIDATE:
        return true;
    // The state is refreshed, but false is returned so that MsgProc still passes the message on.
    case IMN_SETCONVERSIONMODE:
        UpdateImeState(hWnd);
        return false;
    case IMN_PRIVATE:
        // The reading string is kept empty (nothing shows it), so there is nothing to refresh.
        return IsPrivateNotifyConsumed(m_dwImeId, lData);
    default:
        return false;
    }
}
