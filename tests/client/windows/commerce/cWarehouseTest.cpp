// The warehouse window: the store rules of drops, the grid beyond the size, picking up, taking out, the
// distance rules, the bag's right click while the warehouse is in use, and the server's list shown.
#include "WarehouseTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/network/port/IPlayerData.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cScrollBar.h"
#include "client/windows/commerce/InventoryItemRoute.h"

#include "support/ByteWriter.h"
#include "support/net/game/InitGameDataWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace test {
namespace {

// Drives an open warehouse window by hand: a test puts items into the stores or the bag, places
// the cursor over a slot and calls the window's mouse, drop or update methods itself. The outcome
// is read from the cursor's icon, the printed messages, the slot states and the frame the server
// receives. In icon ids and frames a bag slot is its plain index, the own warehouse counts from
// 2000 and the shared one from 9000. SetUp opens the window with 21 own and 14 shared slots. A
// request locks state in the data manager, so Answered has to run before a further request is
// tried.
class cWarehouseTest : public WarehouseTest
{
protected:
    void SetUp() override
    {
        WarehouseTest::SetUp();
        SetSizes(21, 14);
        m_pWindow = OpenWindow();
        ASSERT_NE(m_pWindow, nullptr);
    }
    // The frame the server receives next: a move (3904), a split (3907, with the count) or nothing (0).
    void ExpectSent(uint16_t nType, int32_t nFrom, int32_t nTo, int16_t nCount = 0)
    {
        // Type 0 stands for no frame at all; the marker shows that nothing came in ahead of it.
        if (nType == 0) {
            m_kNet.ExpectNothingBeforeMarker();
            return;
        }
        ByteWriter kBytes;
        // Both positions travel as 16-bit values, and only a split carries a count after them. A
        // move always means the whole stack.
        kBytes.U16(static_cast<uint16_t>(nFrom)).U16(static_cast<uint16_t>(nTo));
        if (nType == protocol::TypeItemSplit)
            kBytes.I16(nCount);
        m_kNet.ExpectNext(nType, kBytes.Data());
    }
    // Forgets a request in flight, as its answer would.
    void Answered()
    {
        // No server answers here, so a position left locked would turn the next drop on it into
        // message 10004, as the waiting-target case shows.
        m_pData->ClearPendingMove();
        m_pData->ClearLockList();
    }
    // One ore in every slot from 0 to nSize - 1 leaves neither a free slot nor a stack that stone
    // or wood could join.
    void FillStore(int nStore, int nSize)
    {
        for (int i = 0; i < nSize; ++i)
            PutStore(nStore, i, kOre, 1);
    }
    // The bag's item the fake player port also knows (the protocol's own checks read it there).
    void PutBagItem(int nIndex, uint32_t nItem, uint32_t nCount)
    {
        PutInven(nIndex, nItem, nCount);
        m_kNet.ports->data.slots[{net::IPlayerData::CONTAINER_INVEN, nIndex}] = Item(nItem, nCount);
    }

    cWarehouse* m_pWindow = nullptr;
};

TEST_F(cWarehouseTest, DropsFollowTheStoreRules)
{
    struct Case
    {
        const char* what;
        // Runs after the common stock is laid out, so it adds to it; a null function means the
        // common stock is enough.
        std::function<void()> fnSetUp;
        // In the cases 1 is an icon from the bag, 2 one from the warehouse and 5 a kind the
        // warehouse refuses.
        int nKind;
        int nPos;
        int nCount;
        int nSlot;  // visible warehouse slot dropped on
        // 0 when the drop must send nothing. In the same way an nMessage of 0 leaves the printed
        // messages unchecked.
        uint16_t nFrame;
        int32_t nFrom;
        int32_t nTo;
        int16_t nSplit;
        int nMessage;
    };
    // The target positions follow from the stock. Wood in slot 0 and ore in slot 1 make slot 2 the
    // first free one, hence 2002 for the split of 3. Stone stacks hold 10, so a drop of 8 onto 6
    // sends a split of 4 and the other 4 stay in the bag.
    const Case kCases[] = {
        {"3 of 8 onto another item: the first free slot",
         [this] { PutStore(0, 1, kOre, 1); }, 1, 0, 3, 0, protocol::TypeItemSplit, 0, 2002, 3, 0},
        {"the whole stack onto another item: the server swaps", nullptr, 1, 0, 8, 0, protocol::TypeItemMove, 0, 2000,
         0, 0},
        {"from the bag onto a full stack of the same item: nothing",
         [this] { PutStore(0, 3, kStone, 10); }, 1, 0, 8, 3, 0, 0, 0, 0, 0},
        {"from the bag onto 6 of 10: the room left",
         [this] { PutStore(0, 3, kStone, 6); }, 1, 0, 8, 3, protocol::TypeItemSplit, 0, 2003, 4, 0},
        {"within the warehouse onto a full stack: sent",
         [this] {
             PutStore(0, 3, kStone, 10);
             PutStore(0, 4, kStone, 5);
         },
         2, 2004, 5, 3, protocol::TypeItemMove, 2004, 2003, 0, 0},
        {"no free slot for a part", [this] { FillStore(0, 21); }, 1, 0, 3, 5, 0, 0, 0, 0, 11037},
        {"an icon of another kind", nullptr, 5, 4000, 1, 6, 0, 0, 0, 0, 11018},
        {"a waiting target", [this] { m_pData->LockPos(2006); }, 1, 0, 8, 6, 0, 0, 0, 0, 10004},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Empties all 21 slots, because an earlier case may have filled the store.
        for (int i = 0; i < 21; ++i)
            PutStore(0, i, 0, 0);
        // The wood is the "other item" that drops on slot 0 meet; the 8 stones are the stack most
        // cases drag.
        PutStore(0, 0, kWood, 2);
        PutBagItem(0, kStone, 8);
        if (c.fnSetUp)
            c.fnSetUp();
        // Messages add up over the cases, so the count of one below holds only from an empty list.
        Printed().clear();
        PointAt(SlotCentre(c.nSlot));
        // The window answers true even when it refuses the drop: the icon was over a slot, so the
        // drop is used up and nobody else should handle it.
        EXPECT_TRUE(m_pWindow->OnDropIcon(c.nKind, c.nPos, c.nCount));
        ExpectSent(c.nFrame, c.nFrom, c.nTo, c.nSplit);
        if (c.nMessage != 0) {
            EXPECT_EQ(PrintedCount(c.nMessage), 1u);
        }
        EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE) << "the icon is released";
        Answered();
    }
    // Only a drop that misses every slot is handed back with false.
    PointAt({5, 5});
    EXPECT_FALSE(m_pWindow->OnDropIcon(1, 0, 8)) << "not over a slot";
}

TEST_F(cWarehouseTest, SlotsBeyondTheSizeAreClosedUpToTheMaximum)
{
    ASSERT_NE(m_pWindow->GetScrollBar(), nullptr);
    // The range counts rows, not slots, and comes from the maximum of 70 instead of the current
    // size of 21.
    EXPECT_EQ(m_pWindow->GetScrollBar()->GetRangeMax(), 10) << "maximum 70 / 7 rows";
    for (int i = 0; i < cWarehouse::kVisibleSlots; ++i)
        EXPECT_EQ(m_pWindow->LookOf(i), i < 21 ? cWarehouse::LOOK_OPEN : cWarehouse::LOOK_BLOCKED) << i;
    // Slot 30 is beyond the size but holds an item, so it must not look like an empty closed slot.
    PutStore(0, 30, kStone, 2);
    EXPECT_EQ(m_pWindow->LookOf(30), cWarehouse::LOOK_VEILED) << "an item beyond the size shows under the veil";
}

TEST_F(cWarehouseTest, ARightClickedSharedItemFindsNoRoomInAFullBag)
{
    // Wood in every bag slot leaves the ore no free slot and no stack of its own kind to join.
    for (int i = 0; i < cData_Inven::kSlotCount; ++i)
        PutInven(i, kWood, 10);
    PutStore(1, 2, kOre, 3);
    PointAt(ShareSlotCentre(2), CCursor::SECONDARY_DOWN);
    // The release acts on the slot the press frame marked, so this frame has to run before
    // OnRButtonUp.
    m_pWindow->Update_ForMouse();
    ASSERT_EQ(m_pWindow->GetShareSlot(2)->nState, 4);
    EXPECT_TRUE(m_pWindow->OnRButtonUp(ShareSlotCentre(2)));
    EXPECT_EQ(PrintedCount(11015), 1u);
    // A refused release still clears the pressed state; the item stays where it was.
    EXPECT_EQ(m_pWindow->GetShareSlot(2)->nState, 0);
    EXPECT_EQ(Store(1, 2).GetCount(), 3u);
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(cWarehouseTest, ARightClickTakesTheStackIntoTheBagAndAWaitingSlotSaysSo)
{
    PutStore(0, 4, kOre, 3);
    PointAt(SlotCentre(4), CCursor::SECONDARY_DOWN);
    m_pWindow->Update_ForMouse();
    m_pData->LockPos(2004);
    EXPECT_TRUE(m_pWindow->OnRButtonUp(SlotCentre(4)));
    EXPECT_EQ(PrintedCount(10004), 1u);
    m_pData->UnlockPos(2004);

    // The cursor is still set to the button going down, so this frame presses the slot anew after
    // the refused release.
    m_pWindow->Update_ForMouse();
    EXPECT_TRUE(m_pWindow->OnRButtonUp(SlotCentre(4)));
    // The bag is empty, so the stack goes to bag index 0.
    ExpectSent(protocol::TypeItemMove, 2004, 0);
}

TEST_F(cWarehouseTest, ALeftClickPutsTheStackOnTheCursor)
{
    PutStore(0, 5, kOre, 3);
    PutStore(1, 1, kStone, 2);
    PointAt(SlotCentre(5), CCursor::PRIMARY_DOWN);
    m_pWindow->Update_ForMouse();
    EXPECT_TRUE(m_pWindow->OnLButtonUp(SlotCentre(5)));
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_WAREHOUSE);
    EXPECT_EQ(m_pCursor->GetIconId(), 2005);
    EXPECT_EQ(m_pCursor->GetIconCount(), 3);
    // The second half needs an empty cursor before it picks up from the shared store.
    m_pCursor->ReleaseIcon();

    PointAt(ShareSlotCentre(1), CCursor::PRIMARY_DOWN);
    m_pWindow->Update_ForMouse();
    EXPECT_TRUE(m_pWindow->OnLButtonUp(ShareSlotCentre(1)));
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_SHARED_WAREHOUSE);
    EXPECT_EQ(m_pCursor->GetIconId(), 9001);
}

TEST_F(cWarehouseTest, AStackDraggedOutOfItsSlotGoesOnTheCursor)
{
    PutStore(0, 5, kOre, 3);
    PointAt(SlotCentre(5), CCursor::PRIMARY_DOWN);
    m_pWindow->Update_ForMouse();
    // Holding the button inside the slot is not yet a drag; only leaving the slot while it is held
    // picks the stack up.
    PointAt(SlotCentre(5), CCursor::PRIMARY_HELD);
    m_pWindow->Update_ForMouse();
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE) << "still inside the slot";

    m_pData->LockPos(2005);
    PointAt(SlotCentre(6), CCursor::PRIMARY_HELD);
    m_pWindow->Update_ForMouse();
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE);
    EXPECT_EQ(PrintedCount(10004), 1u) << "a waiting slot stays";

    m_pData->UnlockPos(2005);
    // The refusal did not end the press: once the slot is unlocked, the same held position outside
    // it starts the drag.
    m_pWindow->Update_ForMouse();
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_WAREHOUSE);
    EXPECT_EQ(m_pCursor->GetIconId(), 2005);
    // The item stays in its slot, marked as held, while the cursor carries its icon.
    EXPECT_EQ(m_pWindow->GetSlot(5)->nState, sSLOT_RECT::HELD);
}

TEST_F(cWarehouseTest, WalkingAwayOrAFightClosesTheWindow)
{
    float fElapsed = 0.0f;
    // Opened by the item at (100, 100).
    m_pWindow->SetOpenPos(100.0f, 100.0f);
    // The limit is inclusive here: x = 1100 is exactly 1000 from the opening point and stays open,
    // 1101 closes.
    m_pSeam->kMyTamerPos = NiPoint3(1100.0f, 100.0f, 0.0f);
    m_pWindow->Update(&fElapsed);
    EXPECT_TRUE(Shown()) << "1000 away still serves";
    m_pSeam->kMyTamerPos = NiPoint3(1101.0f, 100.0f, 0.0f);
    m_pWindow->Update(&fElapsed);
    EXPECT_FALSE(Shown());

    // At an NPC: range 500, and the NPC window in use is 75.
    m_pWindow = OpenWindow();
    m_pWindow->SetNpc(&Npc());
    m_pSeam->kMyTamerPos = NiPoint3(499.0f, 0.0f, 0.0f);
    m_pWindow->Update(&fElapsed);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(m_kNpcObjects.GetWindowType(), cWarehouse::kWindowType);
    // At an NPC the limit is exclusive: 499 keeps the window open and 500 already closes it.
    m_pSeam->kMyTamerPos = NiPoint3(500.0f, 0.0f, 0.0f);
    m_pWindow->Update(&fElapsed);
    EXPECT_FALSE(Shown());

    // Without an NPC the partner's fight closes it.
    CsC_AvObject kPartner;
    m_pSeam->pPartner = &kPartner;
    m_pSeam->kBattleState[&kPartner] = 1;
    m_pSeam->kMyTamerPos = NiPoint3(0.0f, 0.0f, 0.0f);
    m_pWindow = OpenWindow();
    // The tamer stands on the opening point, so distance cannot be what closes the window.
    m_pWindow->SetOpenPos(0.0f, 0.0f);
    m_pWindow->Update(&fElapsed);
    EXPECT_FALSE(Shown());
    // kPartner is local to this test, so the seam must not keep its address after the test ends.
    m_pSeam->pPartner = nullptr;
}

TEST_F(cWarehouseTest, ABagItemRightClickedAtTheWarehouseFindsTheFirstFreeSlot)
{
    // The right click is routed to the warehouse because its window type is the one in use.
    m_kNpcObjects.SetWindowType(cWarehouse::kWindowType);
    PutBagItem(3, kStone, 4);
    PutStore(0, 0, kOre, 1);
    EXPECT_EQ(InventoryItemRoute::Route(3, 51), InventoryItemRoute::DONE);
    ExpectSent(protocol::TypeItemMove, 3, 2001);
    Answered();

    // With the own store full the search goes on in the shared one, where slot 0 is taken and 9001
    // is the first free position.
    FillStore(0, 21);
    PutStore(1, 0, kOre, 1);
    InventoryItemRoute::Route(3, 51);
    ExpectSent(protocol::TypeItemMove, 3, 9001);
    Answered();

    // Both stores are full now, so the click ends in a message and no frame.
    FillStore(1, 14);
    Printed().clear();
    InventoryItemRoute::Route(3, 51);
    EXPECT_EQ(PrintedCount(11037), 1u);
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(cWarehouseTest, TheServersListIsShownAndADropSendsTheMove)
{
    InitGameData kData;
    kData.warehouseSlots = 70;
    // The list's value of 7, not its 70 slots, becomes the warehouse size and replaces the 21 that
    // SetUp gave.
    kData.shareStashSlots = 14;
    kData.warehouseValue = 7;
    kData.warehouse[3] = ItemSlot(kStone, 4);
    m_kNet.Send(protocol::TypeInitGameData, kData.Build());
    // The frame arrives asynchronously; the model may be read only once it has been dispatched.
    ASSERT_TRUE(m_kNet.WaitDispatched());

    EXPECT_EQ(m_pModel->GetWarehouseSize(), 7);
    EXPECT_EQ(m_pWindow->GetContents(), m_pModel);
    const cItemData* pShown = m_pWindow->GetContents()->GetWarehouseItem(m_pWindow->WarehouseIndexOf(3));
    ASSERT_NE(pShown, nullptr);
    EXPECT_EQ(pShown->GetId(), kStone);
    EXPECT_EQ(pShown->GetCount(), 4u);
    // Slots 6 and 7 are the two sides of the new size: the last open slot and the first closed
    // one.
    EXPECT_EQ(m_pWindow->LookOf(6), cWarehouse::LOOK_OPEN);
    EXPECT_EQ(m_pWindow->LookOf(7), cWarehouse::LOOK_BLOCKED);

    PutBagItem(2, kWood, 5);
    PointAt(SlotCentre(1));
    EXPECT_TRUE(m_pWindow->OnDropIcon(CCursor::ICON_INVENTORY, 2, 5));
    ExpectSent(protocol::TypeItemMove, 2, 2001);
}

} // namespace
} // namespace test
