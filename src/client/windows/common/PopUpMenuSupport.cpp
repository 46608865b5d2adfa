/*
 * Small stateless helpers for pop-up menus. The cursor tests accept either button, while the text
 * and name helpers read global managers and fall back when one is missing. The whisper goes out as
 * a chat event.
 */
#include "client/windows/common/PopUpMenuSupport.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/windows/common/PopUpEvents.h"
#include "client/world/characters/CCharMng.h"

namespace popup_menu {

namespace {
constexpr int kWhisperLine = 3338;
}

bool IsPress(int nState)
{
    return nState == CCursor::PRIMARY_DOWN || nState == CCursor::SECONDARY_DOWN;
}

bool IsRelease(int nState)
{
    return nState == CCursor::PRIMARY_UP || nState == CCursor::SECONDARY_UP;
}

std::wstring UIText(const char* szKey)
{
    if (g_pUITextMng != nullptr)
        return g_pUITextMng->GetText(szKey);
    // Each char is widened on its own, so the fallback is readable only for plain ASCII keys.
    return std::wstring(szKey, szKey + std::char_traits<char>::length(szKey));
}

std::wstring OwnName()
{
    CsC_AvObject* pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    const wchar_t* szName = pTamer != nullptr ? pTamer->GetName() : nullptr;
    // A std::wstring must not be built from a null pointer, hence the empty string.
    return szName != nullptr ? std::wstring(szName) : std::wstring();
}

void Whisper(const std::wstring& strName)
{
    sCHAT_MSG kLine(kWhisperLine, 0, strName);
    FireGameEvent(popup_event::CHAT_LINE, &kLine);
}

} // namespace popup_menu
