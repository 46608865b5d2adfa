// The warehouse window's item handling: icons dropped on its slots and the bag's right click, each turned
// into at most one move request by the store rules.
#include "client/windows/commerce/cWarehouse.h"

#include "client/table/cItemData.h"
#include "client/ui/CCursor.h"
#include "client/windows/commerce/ItemSlotPass.h"
#include "client/windows/commerce/ItemWindowMouse.h"
#include "client/windows/commerce/WareHouseContents.h"
#include "client/world/playerdata/CDataMng.h"

#include "client/shell/IMessageBoxes.h"

namespace {

// Decides where a moved stack goes and whether a request is sent for it. OnDropIcon turns the slot
// under the pointer and the icon's kind into two positions, and StoreRule compares the items there
// to choose between a move, a swap, a merge and nothing. StoreFromInventory uses StoreRule for a
// given target and otherwise looks for a free slot itself. A position is a container base plus an
// index below 1000, so 2005 / 1000 * 1000 gives container 2000. The item data is only read here;
// moves leave as requests through g_pDataMng.
int32_t ContainerOf(int32_t nPos) { return nPos / 1000 * 1000; }

uint32_t MaxStackOf(const cItemData& kItem)
{
    const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(kItem.GetId());
    // An item without table data counts as not stackable, so a single one already makes a full
    // stack.
    return pInfo != nullptr ? cData_Inven::MaxStack(*pInfo) : 1;
}

// The source container of a dropped icon's kind; -1 for a kind no store takes.
int32_t SourceContainer(int nKind)
{
    switch (nKind) {
    case CCursor::ICON_INVENTORY:
        return CDataMng::kPosInven;
    case CCursor::ICON_WAREHOUSE:
        return CDataMng::kPosWarehouse;
    case CCursor::ICON_SHARED_WAREHOUSE:
        return CDataMng::kPosShare;
    default:
        return -1;
    }
}

} // namespace

bool cWarehouse::OnDropIcon(int nKind, int nPos, int nCount)
{
    const CsPoint kPoint = ItemWindowMouse::CursorPoint(*this);
    sSLOT_RECT* pTarget = nullptr;
    int32_t nTarget = 0;
    // The first slot hit ends this loop and also keeps the shared loop from starting, since both
    // test pTarget.
    for (int i = 0; i < kVisibleSlots && pTarget == nullptr; ++i) {
        if (m_aSlot[static_cast<size_t>(i)].PtInRect(kPoint.x, kPoint.y)) {
            pTarget = &m_aSlot[static_cast<size_t>(i)];
            // The scrolled row is included: at scroll position 3, slot 9 stands for index 30.
            nTarget = Position(WareHouseContents::STORE_WAREHOUSE, WarehouseIndexOf(i));
        }
    }
    for (int j = 0; j < kShareSlots && pTarget == nullptr; ++j) {
        if (m_aShareSlot[static_cast<size_t>(j)].PtInRect(kPoint.x, kPoint.y)) {
            pTarget = &m_aShareSlot[static_cast<size_t>(j)];
            nTarget = Position(WareHouseContents::STORE_SHARE, j);
        }
    }
    // Off both grids the drop is not handled, and the icon stays on the cursor.
    if (pTarget == nullptr)
        return false;

    const int32_t nSource = SourceContainer(nKind);
    // The target's lock is tested before the icon kind, so a locked target never leads to the
    // wrong-icon message.
    if (!ItemWindowMouse::RefuseLocked(nTarget)) {
        // The remainder lets nPos be a bare index or a full position: 12 and 2012 both give index
        // 12.
        if (nSource < 0)
            PrintMessageByCode(kMsgWrongIcon);
        else
            StoreRule(nSource + nPos % 1000, nTarget, nCount);
    }
    // Refused drops get here too. The icon is released without a request, so the item simply stays
    // where it was.
    ItemSlotPass::Reset(*pTarget);
    if (g_pCursor != nullptr)
        g_pCursor->ReleaseIcon();
    return true;
}

void cWarehouse::StoreFromInventory(int nIndex, int nTarget, int nCount)
{
    if (nTarget >= 0) {
        // nTarget is a warehouse index, not a position, so a caller cannot name a shared slot this
        // way.
        StoreRule(CDataMng::kPosInven + nIndex, Position(WareHouseContents::STORE_WAREHOUSE, nTarget), nCount);
        return;
    }
    if (m_kContents == nullptr || g_pDataMng == nullptr)
        return;
    // The bag's right click looks for room: the warehouse first, then the shared warehouse.
    int32_t nFree = m_kContents->FindEmptyWarehouseSlot();
    // nFree is first an index and then becomes a position. The shared store is searched only when
    // the warehouse has no free slot.
    if (nFree >= 0) {
        nFree = Position(WareHouseContents::STORE_WAREHOUSE, nFree);
    } else if ((nFree = m_kContents->FindEmptyShareWarehouseSlot()) >= 0) {
        nFree = Position(WareHouseContents::STORE_SHARE, nFree);
    } else {
        PrintMessageByCode(kMsgNoFreeSlot);
        return;
    }
    // The target is known to be empty, so StoreRule is not needed. The count goes out as 0
    // whatever nCount was; StoreRule also treats 0 as the whole stack.
    g_pDataMng->SendItemMove(CDataMng::kPosInven + nIndex, nFree, 0);
}

int32_t cWarehouse::FirstFreeOf(int32_t nTarget) const
{
    const bool bWarehouse = ContainerOf(nTarget) == CDataMng::kPosWarehouse;
    // Missing contents count as no room and lead to the same message as a full store.
    const int nFree = m_kContents == nullptr ? -1
                      : bWarehouse           ? m_kContents->FindEmptyWarehouseSlot()
                                             : m_kContents->FindEmptyShareWarehouseSlot();
    if (nFree < 0) {
        PrintMessageByCode(kMsgNoFreeSlot);
        return -1;
    }
    return Position(bWarehouse ? WareHouseContents::STORE_WAREHOUSE : WareHouseContents::STORE_SHARE, nFree);
}

void cWarehouse::StoreRule(int32_t nSource, int32_t nTarget, int nCount)
{
    if (g_pDataMng == nullptr)
        return;
    const cItemData* pSource = g_pDataMng->GetItemPtr(nSource);
    // The source may have become empty since the icon was picked up; then nothing is sent.
    if (pSource == nullptr)
        return;
    const cItemData* pTarget = g_pDataMng->GetItemPtr(nTarget);
    if (pTarget == nullptr) {
        g_pDataMng->SendItemMove(nSource, nTarget, nCount);
        return;
    }
    const auto nWhole = static_cast<int>(pSource->GetCount());
    if (pTarget->GetId() != pSource->GetId()) {
        // The whole stack changes places with the other item (the server swaps); a part needs room.
        if (nCount == 0 || nCount == nWhole) {
            g_pDataMng->SendItemMove(nSource, nTarget, nCount);
        } else if (const int32_t nFree = FirstFreeOf(nTarget); nFree >= 0) {
            g_pDataMng->SendItemMove(nSource, nFree, nCount);
        }
        return;
    }
    const auto nMax = static_cast<int>(MaxStackOf(*pTarget));
    const auto nHeld = static_cast<int>(pTarget->GetCount());
    // Onto a full stack from elsewhere nothing moves; within one store the request still goes out.
    const bool bSameStore = ContainerOf(nSource) == ContainerOf(nTarget);
    if (nHeld == nMax && !bSameStore)
        return;
    if (nHeld != nMax && nMax < nHeld + nWhole)
        nCount = nMax - nHeld;
    // With a maximum of 99, 40 held and 20 in the source, everything fits and the carried count
    // goes out unchanged.
    g_pDataMng->SendItemMove(nSource, nTarget, nCount);
}
