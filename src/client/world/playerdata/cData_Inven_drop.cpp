// Dropping units of an inventory slot on the ground.
#include "client/world/playerdata/cData_Inven.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/network/port/IGameWindows.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"

#include <string>

namespace {

// Drops units of a slot after a chain of checks: the slot and its table record must exist, the
// position must not be locked and the item's drop kind must allow it. The request then goes out
// with the tamer's point, and the local slot is reduced without waiting for an answer. The refresh
// and the item-changed event come last, so both work on the reduced slot.
constexpr int kMsgPositionBusy = 10004;
constexpr int kMsgCannotDrop = 11012;
constexpr int kRemarkCannotDrop = 11012;
constexpr int kMsgDropped = 11021;

enum eDROP_KIND : uint16_t {
    DROP_NEVER = 0,     // silently kept
    DROP_ANNOUNCED = 1, // dropped with a message naming the item
    DROP_REFUSED = 2,   // refused with a message and the partner's remark
};

// The own tamer's position in whole units; the origin while there is none.
void OwnTamerPoint(int32_t& nX, int32_t& nY)
{
    nX = 0;
    nY = 0;
    const CsC_AvObject* pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    if (pTamer == nullptr)
        return;
    // The cast cuts the fraction toward zero: 12.9 becomes 12 and -12.9 becomes -12.
    nX = static_cast<int32_t>(pTamer->GetPos().x);
    nY = static_cast<int32_t>(pTamer->GetPos().y);
}

} // namespace

void cData_Inven::DropItem(int32_t nIndex, uint32_t n)
{
    cItemData* pSlot = GetSlot(nIndex);
    const CsItemMng::sINFO* pInfo = GetItemTable(nIndex);
    if (pSlot == nullptr || pInfo == nullptr)
        return;
    if (g_pDataMng != nullptr && g_pDataMng->IsLockedPos(nIndex)) {
        PrintMessageByCode(kMsgPositionBusy);
        return;
    }
    switch (pInfo->nDropKind) {
    case DROP_NEVER:
        return;
    case DROP_REFUSED:
        PrintMessageByCode(kMsgCannotDrop);
        net::GetGameWindows().ShowPelkoTalk(kRemarkCannotDrop, nullptr);
        return;
    case DROP_ANNOUNCED: {
        std::wstring kName = pInfo->szName;
        PrintMessageByCode(kMsgDropped, kName.data());
        break;
    }
    // Other kinds are dropped too, but without a message.
    default:
        break;
    }

    if (net::g_pGame != nullptr) {
        int32_t nX = 0;
        int32_t nY = 0;
        OwnTamerPoint(nX, nY);
        net::g_pGame->SendDropItem(static_cast<uint16_t>(nIndex), nX, nY, static_cast<int16_t>(n));
    }
    // Read before the decrease, because a slot that runs empty may no longer hold the id that the
    // event needs as its payload.
    uint32_t nChanged = pSlot->GetId();
    pSlot->DecreaseCount(n);
    if (g_pDataMng != nullptr)
        g_pDataMng->RefreshAfterItemChange(true);
    FireGameEvent(kEventItemChanged, &nChanged);
}
