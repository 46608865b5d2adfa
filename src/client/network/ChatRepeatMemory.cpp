/*
 * Checks a chat text against the last one let through; only a text that passes replaces the
 * remembered text and time.
 */
#include "client/network/ChatRepeatMemory.h"

#include <algorithm>
#include <cwchar>

bool ChatRepeatMemory::IsRepeat(std::wstring_view kText, uint32_t uNow)
{
    if (!m_bStarted) {
        m_bStarted = true;
        m_uTick = uNow;
    }
    const std::wstring_view kRemembered(m_szText, std::wcslen(m_szText));
    const bool bSameStart = kText.size() <= kRemembered.size() && kRemembered.substr(0, kText.size()) == kText;
    // Unsigned subtraction survives the tick wrapping: 0x10 - 0xFFFFFFF0 gives 0x20, 32 ms.
    if (bSameStart && uNow - m_uTick < RepeatMs)
        return true;
    m_uTick = uNow;
    const size_t uKept = std::min<size_t>(kText.size(), TextUnits - 1);
    std::copy_n(kText.data(), uKept, m_szText);
    m_szText[uKept] = L'\0';
    return false;
}
