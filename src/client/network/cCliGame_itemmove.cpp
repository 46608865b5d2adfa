// Item move and split requests (3904, 3907) with the checks the client makes before asking the server:
// no moves during a map move or while trading or selling, and the binding rules that either refuse a
// move, ask the player to confirm it first (the message box keeps both positions for its answer) or
// let it go out.
#include "client/network/cCliGame.h"

#include "client/network/GameProtocol.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsTamerMng.h"
#include "client/table/cItemData.h"

#include <array>
#include <string>

namespace {

constexpr int32_t kContainerSize = 1000;
constexpr int32_t kInven = 0;
constexpr int32_t kEquip = 1000;
constexpr int32_t kWarehouse = 2000;
constexpr int32_t kFourth = 4000;
constexpr int32_t kSpecial = 5000;
constexpr int32_t kSharedWarehouse = 9000;

constexpr int kMsgTradeOpen = 30028;
constexpr int kMsgPersonalStoreOpen = 30357;
constexpr int kMsgConfirmMove = 30175;       // a bound item: move it anyway?
constexpr int kMsgConfirmUnstarted = 30176;  // the same for an item whose use period has not begun
constexpr int kMsgBoundToWarehouse = 30501;
constexpr int kMsgWrongTamerKind = 30556;    // with a text of the own tamer's record
constexpr int kMsgOtherTamer = 30557;        // with the name of the tamer the item requires

constexpr int32_t kTimeNone = -1;
constexpr uint8_t kConfirming = 1; // the item record's bind kind that asks before a move

// The wearer types an equip refusal speaks about, and which text of the own tamer's record names them.
constexpr int32_t kFirstCheckedGroup = 2;
constexpr int32_t kLastCheckedGroup = 17;
constexpr int32_t kLastFirstTextGroup = 3;
constexpr int32_t kLastSecondTextGroup = 5;

int32_t ContainerOf(int32_t nPosition) { return nPosition / kContainerSize * kContainerSize; }

// The slot at a position and its item record.
struct sMOVE_SLOT
{
    cItemData kItem{};
    const CsItemMng::sINFO* pInfo = nullptr;
    bool bFound = false; // a slot holding an item

    bool IsLocked() const { return kItem.m_nBound != 0; }
    bool IsConfirming() const { return pInfo != nullptr && pInfo->nBindKind == kConfirming; }
    int32_t WearerType() const { return pInfo != nullptr ? pInfo->nCol21 : 0; }
};

bool ContainerToPort(int32_t nContainer, net::IPlayerData::eContainer& eWhere)
{
    struct sMAP
    {
        int32_t nContainer;
        net::IPlayerData::eContainer eWhere;
    };
    constexpr std::array<sMAP, 6> kMap = {{
        {kInven, net::IPlayerData::CONTAINER_INVEN},
        {kEquip, net::IPlayerData::CONTAINER_EQUIP},
        {kWarehouse, net::IPlayerData::CONTAINER_WAREHOUSE},
        {kFourth, net::IPlayerData::CONTAINER_FOURTH},
        {kSpecial, net::IPlayerData::CONTAINER_SPECIAL},
        {kSharedWarehouse, net::IPlayerData::CONTAINER_SHARED_WAREHOUSE},
    }};
    for (const sMAP& kEntry : kMap) {
        if (kEntry.nContainer == nContainer) {
            eWhere = kEntry.eWhere;
            return true;
        }
    }
    return false;
}

sMOVE_SLOT ReadSlot(int32_t nPosition)
{
    sMOVE_SLOT kSlot;
    net::IPlayerData::eContainer eWhere;
    if (!ContainerToPort(ContainerOf(nPosition), eWhere))
        return kSlot;
    if (!net::GetPlayerData().GetItemSlot(eWhere, nPosition % kContainerSize, kSlot.kItem) || kSlot.kItem.GetId() == 0)
        return kSlot;
    kSlot.bFound = true;
    if (g_pItemMng != nullptr)
        kSlot.pInfo = FindRecord(g_pItemMng->GetItemMap(), static_cast<int32_t>(kSlot.kItem.GetId()));
    return kSlot;
}

// Steps every move and split takes first; false when the move was refused and cancelled.
bool MayMoveItems(bool bMoving, int32_t nFrom, int32_t nTo)
{
    IWindows& kWindows = GetWindows();
    bool bAllowed = !bMoving;
    if (bAllowed && kWindows.IsShowWindow(WT_TRADE)) {
        PrintMessageByCode(kMsgTradeOpen);
        bAllowed = false;
    } else if (bAllowed && kWindows.IsShowWindow(WT_PERSON_STORE)) {
        PrintMessageByCode(kMsgPersonalStoreOpen);
        bAllowed = false;
    }
    if (!bAllowed)
        net::GetPlayerData().CancelItemMove(nFrom, nTo);
    return bAllowed;
}

void Refuse(int nCode, int32_t nFrom, int32_t nTo)
{
    PrintMessageByCode(nCode);
    net::GetPlayerData().CancelItemMove(nFrom, nTo);
}

// What the binding rules decided about a move.
enum class eMoveCheck { SEND, CANCEL, WAIT, STOP };

// The question for a bound, unlocked item: the code names the item, the box keeps both positions for
// its answer, and the move waits for it.
eMoveCheck AskFirst(const sMOVE_SLOT& kSlot, int nCode, int32_t nFrom, int32_t nTo)
{
    std::wstring kName = kSlot.pInfo->szName;
    PrintMessageByCode(nCode, kName.data());
    const int32_t aValues[2] = {nFrom, nTo};
    GetMessageBoxes().KeepValuesInLastBox(aValues, 2);
    return eMoveCheck::WAIT;
}

// The question whose code follows the slot's remaining-time word; a bound item with any other time
// word moves without one.
eMoveCheck AskByTime(const sMOVE_SLOT& kSlot, int32_t nFrom, int32_t nTo)
{
    if (!kSlot.bFound || kSlot.IsLocked() || !kSlot.IsConfirming())
        return eMoveCheck::SEND;
    if (kSlot.kItem.m_nUsePeriod == kTimeNone)
        return AskFirst(kSlot, kMsgConfirmMove, nFrom, nTo);
    if (kSlot.kItem.m_nUsePeriod == cItemData::kPeriodNotStarted)
        return AskFirst(kSlot, kMsgConfirmUnstarted, nFrom, nTo);
    return eMoveCheck::SEND;
}

// The own tamer's record in the tamer table; null without one.
const CsTamerMng::sTAMER* TamerRecord(uint32_t nTamerID)
{
    if (g_pTamerMng == nullptr || nTamerID == 0)
        return nullptr;
    return FindRecord(g_pTamerMng->GetTamerMap(), static_cast<int32_t>(nTamerID));
}

// An item the own tamer cannot wear: the refusal names who can, then the move is cancelled.
eMoveCheck CheckWearer(const sMOVE_SLOT& kSlot, int32_t nFrom, int32_t nTo)
{
    const int32_t nGroup = kSlot.WearerType();
    net::IGameWorld& kWorld = net::GetGameWorld();
    net::IGameCharacter* pTamer = kWorld.GetTamerUser();
    if (pTamer == nullptr || nGroup < kFirstCheckedGroup || nGroup > kLastCheckedGroup)
        return eMoveCheck::SEND;
    const uint32_t nModelID = pTamer->GetModelID();
    if (kWorld.CanWearEx(nModelID, nGroup))
        return eMoveCheck::SEND;
    if (nGroup <= kLastSecondTextGroup) {
        const CsTamerMng::sTAMER* pOwn = TamerRecord(nModelID);
        std::wstring kText;
        if (pOwn != nullptr)
            kText = nGroup <= kLastFirstTextGroup ? pOwn->szText28 : pOwn->szText29;
        PrintMessageByCode(kMsgWrongTamerKind, kText.data());
    } else if (const CsTamerMng::sTAMER* pRequired = TamerRecord(kWorld.GetWearerModelID(nGroup))) {
        std::wstring kName = pRequired->szName;
        PrintMessageByCode(kMsgOtherTamer, kName.data());
    }
    net::GetPlayerData().CancelItemMove(nFrom, nTo);
    return eMoveCheck::CANCEL;
}

// The binding rules of a checked move, by the containers it joins.
eMoveCheck CheckMove(int32_t nFrom, int32_t nTo)
{
    const int32_t nSource = ContainerOf(nFrom);
    const int32_t nTarget = ContainerOf(nTo);
    const sMOVE_SLOT kSlot = ReadSlot(nFrom);
    if (nSource == kInven && nTarget == kFourth) {
        if (kSlot.WearerType() != 0 && net::GetPlayerData().FourthContainerRefuses()) {
            net::GetPlayerData().CancelItemMove(nFrom, nTo);
            return eMoveCheck::CANCEL;
        }
        return AskByTime(kSlot, nFrom, nTo);
    }
    if (nSource == kFourth && nTarget == kInven) {
        if (kSlot.bFound && !kSlot.IsLocked() && kSlot.IsConfirming())
            return AskFirst(kSlot, kMsgConfirmMove, nFrom, nTo);
        return eMoveCheck::SEND;
    }
    if ((nSource == kInven || nSource == kWarehouse) && nTarget == kSharedWarehouse) {
        if (!kSlot.bFound)
            return eMoveCheck::STOP;
        if (kSlot.IsLocked()) {
            Refuse(kMsgBoundToWarehouse, nFrom, nTo);
            return eMoveCheck::CANCEL;
        }
        return eMoveCheck::SEND;
    }
    if (nSource == kSharedWarehouse && (nTarget == kInven || nTarget == kWarehouse)) {
        const sMOVE_SLOT kTargetSlot = ReadSlot(nTo);
        if (kSlot.bFound && kTargetSlot.bFound && !kSlot.IsConfirming() && kTargetSlot.IsConfirming()) {
            Refuse(kMsgBoundToWarehouse, nFrom, nTo);
            return eMoveCheck::CANCEL;
        }
        return eMoveCheck::SEND;
    }
    if (nSource == kInven && nTarget == kEquip) {
        const eMoveCheck eWear = CheckWearer(kSlot, nFrom, nTo);
        return eWear != eMoveCheck::SEND ? eWear : AskByTime(kSlot, nFrom, nTo);
    }
    if (nSource == kInven && nTarget == kSpecial)
        return AskByTime(kSlot, nFrom, nTo);
    return eMoveCheck::SEND;
}

} // namespace

void cCliGame::SendItemMove_3904(int16_t nFrom, int16_t nTo, bool bCheck)
{
    if (!MayMoveItems(m_bMoving != 0, nFrom, nTo))
        return;
    if (bCheck && CheckMove(nFrom, nTo) != eMoveCheck::SEND)
        return;
    SendValues(protocol::TypeItemMove, static_cast<uint16_t>(nFrom), static_cast<uint16_t>(nTo));
}

void cCliGame::SendItemSplit_3907(int16_t nFrom, int16_t nTo, int16_t nCount)
{
    if (!MayMoveItems(m_bMoving != 0, nFrom, nTo))
        return;
    const int32_t nSource = ContainerOf(nFrom);
    if ((nSource == kInven || nSource == kWarehouse) && ContainerOf(nTo) == kSharedWarehouse) {
        const sMOVE_SLOT kSlot = ReadSlot(nFrom);
        if (kSlot.IsLocked() || kSlot.IsConfirming()) {
            Refuse(kMsgBoundToWarehouse, nFrom, nTo);
            return;
        }
    }
    SendValues(protocol::TypeItemSplit, static_cast<uint16_t>(nFrom), static_cast<uint16_t>(nTo), nCount);
}
