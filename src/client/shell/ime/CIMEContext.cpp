/*
 * Maps keyboard languages to code pages, reads the editor's composition data and keeps the text
 * typed into the focused edit box. SetInputMode starts a box by storing its length limit,
 * adjusting the conversion mode and replacing the text. AppendText then extends that text within
 * the limit, and the copy methods hand it out, with the unfinished composition if wanted.
 * Composition reads go through one function pointer shared by all instances.
 */
#include "client/shell/ime/CIMEContext.h"

#include "client/shell/ShellGlobals.h"

#include <algorithm>
#include <cwchar>

CIMEContext g_IMEContext;

namespace {

CIMEContext::CompositionReader s_pfnCompositionReader = nullptr;

// The character set a language's texts are written in, then its ANSI code page.
uint8_t CharsetFromLanguage(uint16_t wLanguage)
{
    // The low 10 bits choose the language and the upper 6 its variant. 0x0412 gives primary 0x12,
    // so Hangul and code page 949; 0x0804 gives primary 0x04 with sub-language 2, so simplified
    // Chinese and 936.
    const uint16_t wPrimary = wLanguage & 0x3FF;
    const uint16_t wSub = static_cast<uint16_t>(wLanguage >> 10);
    switch (wPrimary) {
    case 0x01: return ARABIC_CHARSET;
    case 0x02: case 0x19: case 0x22: case 0x23: return RUSSIAN_CHARSET;
    case 0x04:
        if (wSub == SUBLANG_CHINESE_TRADITIONAL)
            return CHINESEBIG5_CHARSET;
        if (wSub == SUBLANG_CHINESE_SIMPLIFIED)
            return GB2312_CHARSET;
        return ANSI_CHARSET;
    case 0x05: case 0x0E: case 0x15: case 0x18: case 0x1A: case 0x1B: case 0x24: case 0x2F:
        return EASTEUROPE_CHARSET;
    case 0x08: return GREEK_CHARSET;
    case 0x0D: return HEBREW_CHARSET;
    case 0x11: return SHIFTJIS_CHARSET;
    case 0x12: return HANGUL_CHARSET;
    case 0x1E: return THAI_CHARSET;
    case 0x1F: return TURKISH_CHARSET;
    case 0x25: case 0x26: case 0x27: return BALTIC_CHARSET;
    case 0x2A: return VIETNAMESE_CHARSET;
    default: return ANSI_CHARSET;
    }
}

uint16_t CodePageFromCharset(uint8_t byCharset)
{
    switch (byCharset) {
    case ARABIC_CHARSET: return 1256;
    case RUSSIAN_CHARSET: return 1251;  // Cyrillic texts are 1251; 1252 garbled every Cyrillic letter
    case CHINESEBIG5_CHARSET: return 950;
    case GB2312_CHARSET: return 936;
    case EASTEUROPE_CHARSET: return 1250;
    case GREEK_CHARSET: return 1253;
    case HEBREW_CHARSET: return 1255;
    case SHIFTJIS_CHARSET: return 932;
    case HANGUL_CHARSET: return 949;
    case THAI_CHARSET: return 874;
    case TURKISH_CHARSET: return 1254;
    case BALTIC_CHARSET: return 1257;
    case VIETNAMESE_CHARSET: return 1258;
    default: return 1252;
    }
}

}  // namespace

// Returns the raw pointer, null when the real function was in use, so passing the result back
// restores the earlier state.
CIMEContext::CompositionReader CIMEContext::SetCompositionReader(CompositionReader pfnReader)
{
    const CompositionReader pfnPrevious = s_pfnCompositionReader;
    s_pfnCompositionReader = pfnReader;
    return pfnPrevious;
}

std::vector<uint8_t> CIMEContext::ReadCompositionData(HIMC hContext, DWORD dwIndex) const
{
    const CompositionReader pfnRead = s_pfnCompositionReader != nullptr ? s_pfnCompositionReader
                                                                          : &ImmGetCompositionStringW;
    // The first call asks only for the size. Zero means no data and negative values are error
    // codes, so both end in an empty result.
    const LONG nBytes = pfnRead(hContext, dwIndex, nullptr, 0);
    if (nBytes <= 0)
        return {};
    std::vector<uint8_t> Data(static_cast<size_t>(nBytes));
    const LONG nRead = pfnRead(hContext, dwIndex, Data.data(), static_cast<DWORD>(nBytes));
    // The second call may deliver less or fail, so the vector shrinks to what was really read; a
    // larger answer cannot extend it.
    Data.resize(nRead > 0 ? std::min(static_cast<size_t>(nRead), Data.size()) : 0);
    return Data;
}

std::wstring CIMEContext::ReadCompositionString(HIMC hContext, DWORD dwIndex) const
{
    const std::vector<uint8_t> kData = ReadCompositionData(hContext, dwIndex);
    // The editor counts bytes, not characters: 6 bytes make 3 UTF-16 units, and an odd last byte
    // is dropped.
    std::wstring strValue(kData.size() / sizeof(wchar_t), L'\0');
    std::copy_n(kData.data(), strValue.size() * sizeof(wchar_t), reinterpret_cast<uint8_t*>(strValue.data()));
    return strValue;
}

CIMEContext::~CIMEContext()
{
    FreeIMEModule();
}

uint16_t CIMEContext::CodePageFromLanguage(uint16_t wLanguage)
{
    return CodePageFromCharset(CharsetFromLanguage(wLanguage));
}

// The two groups of editors accept different data: for 0x04020404 a value of 2 is consumed and 16
// is not, while for 0x05000404 it is the reverse.
bool CIMEContext::IsPrivateNotifyConsumed(uint32_t dwImeId, LPARAM lData)
{
    switch (dwImeId) {
    case 0x04010804: case 0x04020404: case 0x04020804: case 0x04030404: case 0x04040404:
        return lData == 1 || lData == 2;
    case 0x05000404: case 0x05010404: case 0x05020404: case 0x05030804: case 0x06000404:
        return lData == 16 || lData == 17 || lData == 26 || lData == 27 || lData == 28;
    default:
        return false;
    }
}

// Leaves the typed text alone, whereas Clear drops it too but does not touch the candidates.
void CIMEContext::ClearComposition()
{
    m_strComposition.clear();
    m_strReading.clear();
    m_Candidates.clear();
}

void CIMEContext::Clear()
{
    m_strText.clear();
    m_strComposition.clear();
    m_strReading.clear();
}

void CIMEContext::SetInputMode(bool bEditWantsIme, int nMaxLength, const wchar_t* szInitialText)
{
    m_nMaxLength = nMaxLength;
    m_bEditWantsIme = bEditWantsIme ? 1 : 0;
    if (!bEditWantsIme)
        m_bNumbersOnly = 0;

    HWND hGameWindow = static_cast<HWND>(g_hAppWindow);
    // Forced off wins over the box's wish. Otherwise only state 1 is switched, so a closed editor,
    // or a Chinese one in alphanumeric mode, stays as it is.
    if (m_bForcedOff != 0)
        SetConversionAlphanumeric(hGameWindow);
    else if (m_nImeState == 1) {
        if (bEditWantsIme)
            SetConversionNative(hGameWindow);
        else
            SetConversionAlphanumeric(hGameWindow);
    }

    // The initial text is taken whole, without the length limit or the digit check that AppendText
    // applies.
    m_strText = szInitialText != nullptr ? szInitialText : L"";
    m_strComposition.clear();
    m_strReading.clear();
}

void CIMEContext::SetChatWantsIme(bool bWants)
{
    m_bChatWantsIme = bWants ? 1 : 0;
    if (m_bForcedOff == 0 && m_nImeState == 1)
        SetConversionNative(static_cast<HWND>(g_hAppWindow));
}

// Returns 0 when done, even if the text was cut at the limit. In numbers-only mode the first
// non-digit is returned and the digits before it stay: "12a4" adds "12" and returns 'a'.
// Otherwise, text that is already full returns its length.
int CIMEContext::AppendText(const wchar_t* szText, int nCount)
{
    // The loops run while the size is at most nRoom, so the text can reach m_nMaxLength itself:
    // with 20, a text of 19 still takes one more.
    const int nRoom = m_nMaxLength - 1;
    if (szText == nullptr)
        return 0;
    if (m_bNumbersOnly != 0) {
        for (int i = 0; i < nCount && szText[i] != L'\0' && static_cast<int>(m_strText.size()) <= nRoom; ++i) {
            if (szText[i] < L'0' || szText[i] > L'9')
                return szText[i];
            m_strText.push_back(szText[i]);
        }
        return 0;
    }
    if (static_cast<int>(m_strText.size()) > nRoom)
        return static_cast<int>(m_strText.size());
    for (int i = 0; i < nCount && szText[i] != L'\0' && static_cast<int>(m_strText.size()) <= nRoom; ++i)
        m_strText.push_back(szText[i]);
    return 0;
}

// The buffer must have room for the whole text and its terminator, since no capacity is passed.
void CIMEContext::CopyText(wchar_t* szBuffer) const
{
    std::wmemcpy(szBuffer, m_strText.c_str(), m_strText.size() + 1);
}

// Returns the full text length, not the number copied. A terminator is written only when the text
// is shorter than nCount: 5 characters need nCount 6. With nCount 0 it just reports the length.
int CIMEContext::CopyTextN(wchar_t* szBuffer, int nCount) const
{
    if (nCount > 0)
        std::wcsncpy(szBuffer, m_strText.c_str(), static_cast<size_t>(nCount));
    return static_cast<int>(m_strText.size());
}

int CIMEContext::CopyTextWithComposition(wchar_t* szBuffer) const
{
    std::wmemcpy(szBuffer, m_strText.data(), m_strText.size());
    // Only this second copy brings the terminator. A text of 3 and a composition of 2 write 6
    // units and return 5, so the buffer needs one more than the result.
    std::wmemcpy(szBuffer + m_strText.size(), m_strComposition.c_str(), m_strComposition.size() + 1);
    return static_cast<int>(m_strText.size() + m_strComposition.size());
}
