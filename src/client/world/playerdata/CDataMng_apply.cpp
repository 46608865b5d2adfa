// The answer to an item move: the confirmed move applied by the pair of containers it joins, with its
// sound, or a refused move released.
#include "client/world/playerdata/CDataMng.h"

#include "client/shell/contents/AdaptWareHouse.h"
#include "client/ui/InterfaceResources.h"

#include "net/NetLog.h"

namespace {

// Interface sounds of a confirmed move.
constexpr int kSoundEquip = 8;    // something goes onto the tamer or the device
constexpr int kSoundMove = 10;    // between bags and warehouses
constexpr int kSoundUnequip = 11; // something comes off

// Pair key: source container and destination container, each / 1000.
constexpr int32_t Pair(int32_t nSource, int32_t nTarget) { return nSource / 1000 * 100 + nTarget / 1000; }

} // namespace

// Checks the index against the container's capacity, before ApplyByContainers uses it as a slot
// number. The bag is measured by its full slot count here, while CanMoveItem measures it by the
// open slots. Both warehouses are measured by their current size.
bool CDataMng::IsValidPosition(int32_t nPos)
{
    const int32_t nIndex = IndexOf(nPos);
    if (nIndex < 0)
        return false;
    switch (ContainerOf(nPos)) {
    case kPosInven:
        return nIndex < cData_Inven::kSlotCount;
    case kPosEquip:
        return nIndex < cData_Equip::kSlotCount;
    case kPosChip:
        return nIndex < cData_Vokar::kChipCount;
    case kPosDevice:
        return nIndex == 0;
    case kPosWarehouse:
        return nIndex < GetWareHouse().GetWarehouseSize();
    case kPosShare:
        return nIndex < GetWareHouse().GetShareWarehouseSize();
    default:
        return true; // no pair moves it; nothing is applied
    }
}

// Both locks and the pending count are released even when a position is out of range. Otherwise
// SendItemMove would keep answering MOVE_WAITING after a bad pair.
void CDataMng::ApplyItemMove(int32_t nSrc, int32_t nDst)
{
    UnlockPos(nSrc);
    UnlockPos(nDst);
    // This is the count SendItemMove stored: 1 for a single item, or the number of pieces of a
    // stack that move.
    const int32_t nCount = m_nPendingMoveCount;
    if (IsValidPosition(nSrc) && IsValidPosition(nDst))
        ApplyByContainers(nSrc, nDst, nCount);
    else
        NET_LOG_ERROR("CDataMng::ApplyItemMove", "position outside its container: %d -> %d", nSrc, nDst);
    m_nPendingMoveCount = 0;
}

// Turns both positions into slot indices and hands them to the container that knows the exchange.
// The caller must have checked the positions, as no index is tested here.
void CDataMng::ApplyByContainers(int32_t nSrc, int32_t nDst, int32_t nCount)
{
    const int32_t nFrom = IndexOf(nSrc);
    const int32_t nTo = IndexOf(nDst);
    AdaptWareHouse& kWareHouse = GetWareHouse();
    int nSound = kSoundMove;
    bool bWarehouseFollowUp = false;
    switch (Pair(ContainerOf(nSrc), ContainerOf(nDst))) {
    case Pair(kPosInven, kPosInven):
        m_kInven.MoveOrSplit(nFrom, nTo, static_cast<uint32_t>(nCount));
        break;
    case Pair(kPosInven, kPosEquip):
        // The equipment slot comes first and the bag slot second, whichever way the item goes.
        // That is why this case passes nTo, nFrom and the opposite case passes nFrom, nTo. The
        // chip cases follow the same order.
        m_kEquip.SwapWithInventory(m_kInven, nTo, nFrom);
        nSound = kSoundEquip;
        break;
    case Pair(kPosInven, kPosWarehouse):
        kWareHouse.MoveInvenToWarehouse(nFrom, nTo, nCount);
        bWarehouseFollowUp = true;
        break;
    case Pair(kPosInven, kPosChip):
        m_kVokar.SwapWithInventory(m_kInven, nTo, nFrom);
        nSound = kSoundEquip;
        break;
    case Pair(kPosInven, kPosDevice):
        // There is one device, so only the bag slot is passed.
        m_kEquip.SwapDeviceWithInventory(m_kInven, nFrom);
        nSound = kSoundEquip;
        break;
    case Pair(kPosInven, kPosShare):
        kWareHouse.MoveInvenToShareWarehouse(nFrom, nTo, nCount);
        bWarehouseFollowUp = true;
        break;
    case Pair(kPosEquip, kPosInven):
        m_kEquip.SwapWithInventory(m_kInven, nFrom, nTo);
        nSound = kSoundUnequip;
        break;
    case Pair(kPosWarehouse, kPosInven):
        kWareHouse.MoveWarehouseToInven(nFrom, nTo, nCount);
        bWarehouseFollowUp = true;
        break;
    case Pair(kPosWarehouse, kPosWarehouse):
        kWareHouse.MoveWarehouseToWarehouse(nFrom, nTo, nCount);
        break;
    case Pair(kPosWarehouse, kPosShare):
        kWareHouse.MoveWarehouseToShareWarehouse(nFrom, nTo, nCount);
        break;
    case Pair(kPosChip, kPosInven):
        m_kVokar.SwapWithInventory(m_kInven, nFrom, nTo);
        nSound = kSoundUnequip;
        break;
    case Pair(kPosChip, kPosChip):
        m_kVokar.SwapChips(nFrom, nTo);
        nSound = kSoundEquip;
        break;
    case Pair(kPosDevice, kPosInven):
        m_kEquip.SwapDeviceWithInventory(m_kInven, nTo);
        nSound = kSoundUnequip;
        break;
    case Pair(kPosShare, kPosInven):
        kWareHouse.MoveShareWarehouseToInven(nFrom, nTo, nCount);
        bWarehouseFollowUp = true;
        break;
    case Pair(kPosShare, kPosWarehouse):
        kWareHouse.MoveShareWarehouseToWarehouse(nFrom, nTo, nCount);
        break;
    case Pair(kPosShare, kPosShare):
        kWareHouse.MoveShareWarehouseToShareWarehouse(nFrom, nTo, nCount);
        break;
    default:
        return; // no such move: only the locks and the pending count are released
    }
    PlayInterfaceSound(nSound);
    // Only the four moves between the bag and a warehouse set this flag. Moves within or between
    // the warehouses leave the bag as it was.
    if (bWarehouseFollowUp)
        RefreshAfterItemChange(true);
}

// Nothing was applied when the move was requested, so there is no item to put back. Releasing a
// position that holds no lock does nothing. Sorts of the bag and of both warehouses are ended as
// well.
void CDataMng::CancelItemMove(int32_t nSrc, int32_t nDst)
{
    m_nPendingMoveCount = 0;
    UnlockPos(nSrc);
    UnlockPos(nDst);
    ClearSort();
    GetWareHouse().EndWarehouseSort(0);
    GetWareHouse().EndShareWarehouseSort(0);
}
