// The game client's chat senders: the shout with a shout item (1074).
#include "client/network/cCliGame.h"

#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IPlayerData.h"

#include "client/shell/ShellGlobals.h"
#include "client/table/CsCuidMng.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/table/cItemData.h"

#include "net/packet/cPacket.h"

#include <string>

namespace {

// The shout items by item class: the first two are used up one at a time, the others are timed.
constexpr uint16_t kShoutCountedFirst = 165;
constexpr uint16_t kShoutCountedLast = 166;
constexpr uint16_t kShoutTimedFirst = 167;
constexpr uint16_t kShoutTimedLast = 169;

// After a shout: the shout item's slot loses one counted item or restarts its timed item's cooldown.
void UseShoutItem(uint32_t nInvenIndex)
{
    cItemData kItem{};
    if (!net::GetPlayerData().GetItemSlot(net::IPlayerData::CONTAINER_INVEN, static_cast<int32_t>(nInvenIndex), kItem) ||
        g_pItemMng == nullptr)
        return;
    const CsItemMng::sINFO* pInfo = FindRecord(g_pItemMng->GetItemMap(), kItem.GetId());
    if (pInfo == nullptr)
        return;
    if (pInfo->nClass >= kShoutCountedFirst && pInfo->nClass <= kShoutCountedLast) {
        net::TakeOneInvenItem(static_cast<int32_t>(nInvenIndex));
    } else if (pInfo->nClass >= kShoutTimedFirst && pInfo->nClass <= kShoutTimedLast) {
        if (CsItemMng::sCOOLDOWN* pCooldown = g_pItemMng->GetTimeGroup(*pInfo))
            pCooldown->dLastStart = g_dGameTime;
    }
}

} // namespace

void cCliGame::SendShout(const wchar_t* szText, uint32_t nInvenIndex)
{
    std::wstring kText = szText != nullptr ? szText : L"";
    if (g_pCuidMng != nullptr)
        g_pCuidMng->FilterChat(kText);
    m_Packet.Begin(protocol::TypeShout);
    PushWideCString(m_Packet, kText.c_str());
    m_Packet.push(nInvenIndex);
    m_Packet.Finish();
    SendGuarded();
    UseShoutItem(nInvenIndex);
}
