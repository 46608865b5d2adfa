// The chat's sending by kind: normal, party, guild, whisper and shout, with their refusals.
#include "client/windows/social/ChatContents.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/event/GameEventMng.h"
#include "client/windows/common/PopUpEvents.h"
#include "client/world/characters/CCharMng.h"

#include <cwchar>
#include <vector>

namespace {

// Without an own character or its base stat the level counts as 0 in the shout test.
int32_t OwnTamerLevel()
{
    CsC_AvObject* const pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    return pTamer != nullptr && pTamer->GetBaseStat() != nullptr ? pTamer->GetBaseStat()->m_nLevel : 0;
}

} // namespace

// Sends by kind and prints the refusals it can decide locally. Without a connection the sending
// itself is skipped silently, but the party, guild and shout refusals still appear.
void ChatContents::SendChatText(const wchar_t* szText, int32_t nKind, const wchar_t* szTarget)
{
    if (szText == nullptr)
        return;
    cCliGame* const pGame = net::g_pGame;
    switch (nKind) {
    case KIND_NORMAL:
        // The sender keeps the repeat memory and prints the repeat line itself.
        if (pGame != nullptr)
            pGame->SendChat_1008(szText);
        break;
    case KIND_PARTY:
        if (m_pParty == nullptr || !m_pParty->IsInParty())
            PrintMessageByCode(kMsgNoParty);
        else if (pGame != nullptr)
            pGame->SendParty_2304(szText);
        break;
    case KIND_GUILD: {
        sGUILD_INFO kGuild;
        // The listener is expected to fill kGuild during this call; a name still empty afterwards
        // is taken as having no guild.
        if (g_pGameEventMng != nullptr)
            g_pGameEventMng->FireEvent(kEventGuildQuery, &kGuild);
        if (kGuild.strName.empty()) {
            PrintMessageByCode(kMsgNoGuild);
            break;
        }
        // The guild sender trims trailing blanks in place.
        std::vector<wchar_t> kText(szText, szText + std::wcslen(szText) + 1);
        if (pGame != nullptr)
            pGame->SendGuild_2114(kText.data());
        break;
    }
    case KIND_WHISPER:
        if (pGame != nullptr)
            pGame->SendWhisper_1009(szTarget, szText);
        break;
    case KIND_SHOUT: {
        int32_t nArgument = kShoutLevel;
        if (OwnTamerLevel() < kShoutLevel) {
            PrintMessageByCode(kMsgShoutLevel, &nArgument);
            break;
        }
        // Read before the gate is asked, so the waiting time below is counted from the tick seen
        // here. Unsigned subtraction keeps it right across a counter wrap.
        const uint32_t nSince = GetClientTick() - m_kShoutGate.m_uLastTick;
        if (m_kShoutGate.IsElapsed()) {
            if (pGame != nullptr)
                pGame->SendShout_1056(szText);
            break;
        }
        // The comparison stops the unsigned subtraction from wrapping to a huge wait.
        const uint32_t nLeft = m_nShoutInterval > nSince ? m_nShoutInterval - nSince : 0;
        // Whole seconds, rounded down: 2500 ms left gives 2.
        nArgument = static_cast<int32_t>(nLeft / 1000);
        // Less than a second left, such as 400 ms, is reported as 1 so that the message does not
        // ask for a wait of 0.
        if (nArgument == 0)
            nArgument = 1;
        PrintMessageByCode(kMsgShoutWait, &nArgument);
        break;
    }
    default:
        break;
    }
}
