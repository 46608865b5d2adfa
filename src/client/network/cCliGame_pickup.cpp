// Items on tamers: the pick-up request (3912), a tamer's equipment change as others see it (3910), money
// picked up (3911) and a pick-up the server refused (3913).
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameProtocol.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"

#include "client/shell/IMessageBoxes.h"

#include "client/table/cItemData.h"

#include "net/packet/cPacket.h"

#include <array>

namespace {

// The refusal reasons, their message and whether the own partner says it too.
struct sPICKUP_FAIL
{
    uint32_t nReason;
    int nCode;
    bool bPartnerSays;
};
// Reason 3 prints 30013 and has the partner say it too; reason 4 prints 11015 without the partner.
constexpr std::array<sPICKUP_FAIL, 3> kPickupFails = {{{2, 18001, true}, {3, 30013, true}, {4, 11015, false}}};
static_assert(kPickupFails.size() == 3, "reasons 2 to 4");


} // namespace

void cCliGame::SendPickUp_3912(uint16_t nItemUID)
{
    // While m_bMoving is set the request is dropped silently, with no message and no retry.
    if (m_bMoving != 0)
        return;
    SendValues(protocol::TypePickUp, nItemUID);
}

void cCliGame::RecvTamerEquip_3910()
{
    uint16_t nTamerIndex = 0;
    uint32_t nItemID = 0;
    uint16_t nCount = 0;
    uint8_t nRate = 0;
    uint16_t nOtherIndex = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvTamerEquip_3910", nTamerIndex, nItemID, nCount, nRate, nOtherIndex))
        return;
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(nItemID, nCount);
    kItem.m_nRate = nRate;
    net::IGameWorld& kWorld = net::GetGameWorld();
    // The reset goes to the other tamer when one is named, otherwise to the tamer that changes.
    // With tamer 12 and other 0, 12 is reset and then changed; with other 15, 15 is reset and 12
    // changed. The reset comes first so that the new item is applied last.
    if (net::IGameCharacter* pReset = kWorld.GetTamer(nOtherIndex != 0 ? nOtherIndex : nTamerIndex))
        pReset->ResetEquipment();
    if (net::IGameCharacter* pTamer = kWorld.GetTamer(nTamerIndex))
        pTamer->ChangeEquipment(kItem);
}

void cCliGame::RecvPickupFail_3913()
{
    uint32_t nReason = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvPickupFail_3913", nReason))
        return;
    // A reason outside the table prints nothing, yet the steps after the loop still run.
    for (const sPICKUP_FAIL& kFail : kPickupFails) {
        if (kFail.nReason != nReason)
            continue;
        PrintMessageByCode(kFail.nCode);
        if (kFail.bPartnerSays)
            net::GetGameWindows().ShowPelkoTalk(kFail.nCode, nullptr);
    }
    net::IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser();
    if (pTamer == nullptr)
        return;
    // Done for any refusal, so the tamer does not stay locked on a pick-up that was turned down.
    pTamer->SetAllControlLocks(false);
    pTamer->ClearPickupTarget();
}

// Amount and extra are added in 64 bits, so 4000000000 + 1000000000 gives 5000000000 instead of
// wrapping at 32. The bonus is passed on separately and is not part of that sum.
void cCliGame::RecvCoinGain_3911()
{
    uint16_t nPickerID = 0;
    uint32_t nAmount = 0;
    uint32_t nBonus = 0;
    uint32_t nExtra = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvCoinGain_3911", nPickerID, nAmount, nBonus, nExtra))
        return;
    // The player's tamer keeps the purse: it takes the gain whoever picked it up.
    if (net::IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser())
        pTamer->OnMoneyPicked(nPickerID, static_cast<uint64_t>(nAmount) + nExtra, nBonus);
}
