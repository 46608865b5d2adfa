// Item move requests: the checks a move passes before it is asked for, the locks and the pending count
// that keep a second move from starting, and the request itself (or the move at once without a game
// connection).
#include "client/world/playerdata/CDataMng.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/contents/AdaptWareHouse.h"
#include "client/world/IWorldHost.h"
#include "client/world/ICharacters.h"

#include <vector>

namespace {

constexpr int kMsgPositionBusy = 10004;
constexpr int kMsgNoEmptySlot = 11015;
constexpr int kMsgNotAllowed = 11016;
constexpr int kMsgNotStorable = 20204;
constexpr int kMsgConfirmEquip = 32000;

constexpr uint16_t kUnstorableGrade = 12; // items of this grade never go into the warehouse
constexpr int32_t kConfirmedEquipSlot = 11; // the one equipment slot weighed against the tamer

// Result codes of SendItemMove.
enum eMOVE_RESULT : int32_t {
    MOVE_SENT = 0,
    MOVE_SAME_PLACE = 1,
    MOVE_NOT_ALLOWED = 2,
    MOVE_NOT_STORABLE = 3,
    MOVE_DEVICE_OFF = 4,
    MOVE_DEVICE_ON = 5,
    MOVE_CLOSING = 6, // also: no part of an inventory stack may move
    MOVE_ACCESSORY_BUSY = 7, // also: no part of a warehouse stack may move
    MOVE_SHARE_NO_SPLIT = 8,
    MOVE_CONFIRMING = 9,
    MOVE_WAITING = 100,
};

// A slot can exist and still be empty: id 0 means no item.
bool HoldsItem(const cItemData* pItem) { return pItem != nullptr && pItem->GetId() != 0; }

bool IsStackContainer(int32_t nContainer)
{
    return nContainer == CDataMng::kPosInven || nContainer == CDataMng::kPosWarehouse ||
           nContainer == CDataMng::kPosShare;
}

} // namespace

// A nonzero pending count marks a move under way. It is set here together with the two locks, and
// ApplyItemMove or CancelItemMove clears all three. An nCount of 0 asks for the whole stack.
int32_t CDataMng::SendItemMove(int32_t nSrc, int32_t nDst, int32_t nCount)
{
    if (m_nPendingMoveCount != 0)
        return MOVE_WAITING;
    if (IsLockedPos(nSrc) || IsLockedPos(nDst)) {
        PrintMessageByCode(kMsgPositionBusy);
        return MOVE_WAITING;
    }
    if (nSrc == nDst)
        return MOVE_SAME_PLACE;
    if (!CanMoveItem(nSrc, nDst)) {
        PrintMessageByCode(kMsgNotAllowed);
        return MOVE_NOT_ALLOWED;
    }
    const int32_t nSource = ContainerOf(nSrc);
    const int32_t nTarget = ContainerOf(nDst);
    if (nSource == kPosInven && nTarget == kPosWarehouse) {
        const CsItemMng::sINFO* pInfo = m_kInven.GetItemTable(IndexOf(nSrc));
        // An item without a table entry passes this check.
        if (pInfo != nullptr && pInfo->GetGrade() == kUnstorableGrade) {
            PrintMessageByCode(kMsgNotStorable);
            return MOVE_NOT_STORABLE;
        }
    }
    // These two checks do more than test. CheckDeviceChange may already have sent chip moves when
    // it returns true, and CheckEquipRequirement may leave a question open with the positions
    // locked. Neither may be called just to ask whether a move is possible.
    if (nSource == kPosDevice) {
        if (!CheckDeviceChange(nSrc, nDst))
            return MOVE_DEVICE_OFF;
    } else if (nTarget == kPosDevice) {
        if (!CheckDeviceChange(nDst, nSrc))
            return MOVE_DEVICE_ON;
    } else if (nTarget == kPosEquip && !CheckEquipRequirement(nDst, nSrc)) {
        return MOVE_CONFIRMING;
    }
    if (net::g_pGame != nullptr && net::g_pGame->GetCloseFlag())
        return MOVE_CLOSING;
    if (GetWorldHost().IsAccessoryBusy())
        return MOVE_ACCESSORY_BUSY;

    const bool bStack = IsStackContainer(nSource);
    const bool bSingle = nSource == kPosEquip || nSource == kPosChip || nSource == kPosDevice ||
                         nSource == kPosTactics;
    // Any other container (the chip group included) has no move: nothing is locked or sent.
    if (!bStack && !bSingle)
        return MOVE_NOT_ALLOWED;

    // The locks must be in place before either path below, since ApplyItemMove releases them at
    // once when there is no connection.
    LockPos(nSrc);
    LockPos(nDst);
    if (bSingle) {
        // These places hold one item, so nCount is ignored.
        m_nPendingMoveCount = 1;
        if (net::g_pGame != nullptr)
            net::g_pGame->SendItemMove_3904(static_cast<int16_t>(nSrc), static_cast<int16_t>(nDst), true);
        else
            ApplyItemMove(nSrc, nDst);
        return MOVE_SENT;
    }

    const cItemData* pSource = GetItemPtr(nSrc);
    const auto nWhole = static_cast<int32_t>(pSource != nullptr ? pSource->GetCount() : 0);
    // With a stack of 50, an nCount of 0 gives 50 and is sent as a whole move below. An nCount of
    // 20 goes on to the split.
    m_nPendingMoveCount = nCount != 0 ? nCount : nWhole;
    if (net::g_pGame == nullptr) {
        ApplyItemMove(nSrc, nDst);
        return MOVE_SENT;
    }
    if (m_nPendingMoveCount == nWhole) {
        net::g_pGame->SendItemMove_3904(static_cast<int16_t>(nSrc), static_cast<int16_t>(nDst), true);
        return MOVE_SENT;
    }
    // The destination may take less than was asked. If 20 are asked and SplitCount returns 5, then
    // 5 is both sent and kept as the count to apply later.
    m_nPendingMoveCount = static_cast<int32_t>(SplitCount(nSrc, nDst, static_cast<uint32_t>(m_nPendingMoveCount)));
    if (m_nPendingMoveCount == 0) {
        // No request goes out, so no answer will come to release the locks. They have to be undone
        // here.
        UnlockPos(nSrc);
        UnlockPos(nDst);
        return nSource == kPosInven ? MOVE_CLOSING : nSource == kPosWarehouse ? MOVE_ACCESSORY_BUSY
                                                                               : MOVE_SHARE_NO_SPLIT;
    }
    net::g_pGame->SendItemSplit_3907(static_cast<int16_t>(nSrc), static_cast<int16_t>(nDst),
                                     static_cast<int16_t>(m_nPendingMoveCount));
    return MOVE_SENT;
}

// Gives how many of the n pieces may move. The source is passed as an index within its container,
// but the destination as a full position, because it may lie in another container.
uint32_t CDataMng::SplitCount(int32_t nSrc, int32_t nDst, uint32_t n)
{
    switch (ContainerOf(nSrc)) {
    case kPosInven:
        return m_kInven.GetMergeableCount(IndexOf(nSrc), nDst, n);
    case kPosWarehouse:
        return GetWareHouse().GetMergeCountFromWarehouse(IndexOf(nSrc), nDst, n);
    case kPosShare:
        return GetWareHouse().GetMergeCountFromShareWarehouse(IndexOf(nSrc), nDst, n);
    default:
        return 0;
    }
}

int32_t CDataMng::UsableSlotCount(int32_t nContainer)
{
    switch (nContainer) {
    case kPosInven:
        return static_cast<int32_t>(m_kInven.GetOpenSlotCount());
    case kPosWarehouse:
        return GetWareHouse().GetWarehouseSize();
    case kPosShare:
        return GetWareHouse().GetShareWarehouseSize();
    default:
        // CanMoveItem asks only about stack containers, so it never compares an index with this
        // value.
        return -1;
    }
}

bool CDataMng::IsPlaceEmpty(int32_t nDst)
{
    const int32_t nIndex = IndexOf(nDst);
    const sCHAR_INFO* pRecord = m_kTactics.GetRecord(nIndex);
    const bool bNoRecord = pRecord == nullptr || pRecord->kType.GetUID() == 0;
    const bool bNoChip = !HoldsItem(m_kVokar.GetChip(nIndex));
    switch (ContainerOf(nDst)) {
    case kPosInven:
    case kPosWarehouse:
    case kPosShare:
    case kPosChip:
        return !HoldsItem(GetItemPtr(nDst));
    case kPosEquip:
        return !HoldsItem(m_kEquip.GetSlot(nIndex)) && bNoRecord && bNoChip;
    case kPosTactics:
        return bNoRecord && bNoChip;
    default:
        return true;
    }
}

bool CDataMng::CanMoveItem(int32_t nSrc, int32_t nDst)
{
    const int32_t nSource = ContainerOf(nSrc);
    // An item in a slot beyond the usable size may still be taken out, but only to an empty place.
    // Onto an occupied one, the exchange would put the other item into the unusable slot. With 30
    // usable slots, index 32 can move out to an empty slot but cannot be swapped.
    if (IsStackContainer(nSource) && IndexOf(nSrc) >= UsableSlotCount(nSource) && !IsPlaceEmpty(nDst))
        return false;
    const int32_t nTarget = ContainerOf(nDst);
    // The destination must be usable in every case, even when it is empty.
    return !IsStackContainer(nTarget) || IndexOf(nDst) < UsableSlotCount(nTarget);
}

// Returns true when the move may go on at once. Slots other than kConfirmedEquipSlot pass without
// a look at the item.
bool CDataMng::CheckEquipRequirement(int32_t nDst, int32_t nSrc)
{
    if (IndexOf(nDst) != kConfirmedEquipSlot)
        return true;
    const cItemData* pItem = GetItemPtr(nSrc);
    if (!HoldsItem(pItem) || g_pItemMng == nullptr)
        return false;
    const CsItemMng::sXAI_INFO* pNeed = g_pItemMng->FindXaiInfo(pItem->GetId());
    uint16_t nSmall = 0;
    uint32_t nLarge = 0;
    if (pNeed == nullptr || !GetCharacters().GetTamerRequirementValues(nSmall, nLarge))
        return false;
    // Both values must reach the tamer's. With nLarge 1000 and nSmall 5, an item with gauge 1200
    // and crystal 5 passes, while gauge 1200 with crystal 4 brings up the question.
    if (static_cast<uint32_t>(pNeed->nGauge) >= nLarge && pNeed->nCrystal >= nSmall)
        return true;
    // The box's confirmation repeats the move; until it is answered no other move starts.
    PrintMessageByCode(kMsgConfirmEquip);
    // The order is source, then destination, the same as the parameters of SendItemMove.
    const int32_t anValues[] = { nSrc, nDst };
    GetMessageBoxes().KeepValuesInLastBox(anValues, 2);
    m_nPendingMoveCount = 1;
    LockPos(nSrc);
    LockPos(nDst);
    return false;
}

// Moves out the chips that the device change leaves without a slot, then lets the caller move the
// device. nOtherPos is the bag position at the other end: it holds the incoming device, or is
// where the old one goes when it is empty.
bool CDataMng::CheckDeviceChange(int32_t /*nDevicePos*/, int32_t nOtherPos)
{
    const int32_t nInven = IndexOf(nOtherPos);
    const cItemData* pIncoming = m_kInven.GetSlot(nInven);
    const bool bIncoming = HoldsItem(pIncoming);
    // Chips at or above the new device's slot counts lose their slot; all of them when none comes in.
    int32_t nChipsKept = 0;
    int32_t nGroupKept = 0;
    if (bIncoming) {
        const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(pIncoming->GetId());
        // A device without a table entry counts as having no slots, so every chip leaves.
        nChipsKept = pInfo != nullptr ? pInfo->nChipSlotCount : 0;
        nGroupKept = pInfo != nullptr ? pInfo->nSecondGroupCount : 0;
    }
    std::vector<int32_t> kLeaving;
    for (int32_t i = nChipsKept; i < cData_Vokar::kChipCount; ++i)
        if (HoldsItem(m_kVokar.GetChip(i)))
            kLeaving.push_back(kPosChip + i);
    for (int32_t i = nGroupKept; i < cData_Vokar::kGroupCount; ++i)
        if (HoldsItem(m_kVokar.GetGroupSlot(i)))
            kLeaving.push_back(kPosChipGroup + i);

    // An incoming device frees its bag slot for the old one. Without it, the old device needs a
    // slot too: three leaving chips then need four empty slots. The count is checked before the
    // first chip moves, so a full bag leaves everything in place.
    const auto nNeeded = static_cast<int32_t>(kLeaving.size()) + (bIncoming ? 0 : 1);
    if (nNeeded > m_kInven.CountEmptySlots()) {
        PrintMessageByCode(kMsgNoEmptySlot);
        return false;
    }
    if (m_nPendingMoveCount != 0)
        return false;
    int32_t nEmpty = -1;
    for (const int32_t nChipPos : kLeaving) {
        // When the device only comes off, its own destination slot is excluded so that no chip is
        // sent there.
        nEmpty = m_kInven.FindEmptySlotExcept(nEmpty, bIncoming ? -1 : nInven);
        // SendItemMove refuses to start while the count is nonzero, and the previous chip's
        // request has just set it. The locks of the earlier chips stay in place. The nested call
        // cannot come back here, as it goes from a chip to the bag.
        m_nPendingMoveCount = 0;
        SendItemMove(nChipPos, nEmpty, 1);
    }
    // Cleared once more so that the device move in the calling SendItemMove starts from zero and
    // sets its own count.
    m_nPendingMoveCount = 0;
    return true;
}

void CDataMng::MoveToEmptySlot(int32_t nSrc)
{
    const int32_t nEmpty = m_kInven.FindEmptySlot(-1);
    if (nEmpty == cData_Inven::kNotFound) {
        PrintMessageByCode(kMsgNoEmptySlot);
        return;
    }
    // The count of 0 moves the whole stack. All the checks of SendItemMove still apply, and its
    // result code is dropped.
    SendItemMove(nSrc, nEmpty, 0);
}

const cItemData* CDataMng::GetItemPtr(int32_t nPos)
{
    const int32_t nIndex = IndexOf(nPos);
    const cItemData* pItem = nullptr;
    switch (ContainerOf(nPos)) {
    case kPosInven:
        // A bag slot is returned as it is, even with id 0, while the other containers give null
        // for an empty slot. Callers that need an item therefore test the result with HoldsItem.
        return m_kInven.GetSlot(nIndex);
    case kPosEquip:
        pItem = m_kEquip.GetSlot(nIndex);
        break;
    case kPosWarehouse:
        pItem = GetWareHouse().GetWarehouseItem(nIndex);
        break;
    case kPosShare:
        pItem = GetWareHouse().GetShareWarehouseItem(nIndex);
        break;
    case kPosChip:
        pItem = m_kVokar.GetChip(nIndex);
        break;
    case kPosDevice:
        pItem = nIndex == 0 ? &m_kEquip.GetDevice() : nullptr;
        break;
    default:
        break;
    }
    return HoldsItem(pItem) ? pItem : nullptr;
}

// Never fails: while no warehouse is bound, all callers share one static object. The binding is
// looked up on each call, so a reference should not be kept across a change of it.
AdaptWareHouse& CDataMng::GetWareHouse()
{
    static AdaptWareHouse s_kUnbound;
    return m_kShared.pWareHouse != nullptr ? *m_kShared.pWareHouse : s_kUnbound;
}
