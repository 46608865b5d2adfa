// The warehouse model: the adapter's binding, merge counts, applied moves, the game events and the flow
// hooks.
#include "WarehouseTestSupport.h"

#include "client/network/AchievePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/AdaptWareHouse.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"

#include "support/ByteWriter.h"
#include "support/net/game/FixedServerClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace test {
namespace {

// A content of another id that answers the warehouse questions all the same.
class OtherContents final : public IUIContentBase, public IWareHouseQuery
{
public:
    int GetContentsID() const override { return CONTENTS_STORE; }
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    bool ConnectContents(ContentsSystem*) override { return true; }
    void Update(float) override {}
    void OnRouterEvent(const int&) override {}
    void OnGameShow() override {}
    void OnGameHide() override {}
    // The sizes are 1, not 0, so an adapter that wrongly bound this content would give itself away
    // where the test expects the unbound answer 0.
    int GetWarehouseSize() const override { return 1; }
    int GetShareWarehouseSize() const override { return 1; }
    const cItemData* GetWarehouseItem(int) const override { return nullptr; }
    const cItemData* GetShareWarehouseItem(int) const override { return nullptr; }
    uint32_t GetMergeCountFromWarehouse(int32_t, int32_t, uint32_t) const override { return 0; }
    uint32_t GetMergeCountFromShareWarehouse(int32_t, int32_t, uint32_t) const override { return 0; }
    void MoveInvenToWarehouse(int32_t, int32_t, int32_t) override {}
    void MoveInvenToShareWarehouse(int32_t, int32_t, int32_t) override {}
    void MoveWarehouseToWarehouse(int32_t, int32_t, int32_t) override {}
    void MoveWarehouseToInven(int32_t, int32_t, int32_t) override {}
    void MoveWarehouseToShareWarehouse(int32_t, int32_t, int32_t) override {}
    void MoveShareWarehouseToShareWarehouse(int32_t, int32_t, int32_t) override {}
    void MoveShareWarehouseToInven(int32_t, int32_t, int32_t) override {}
    void MoveShareWarehouseToWarehouse(int32_t, int32_t, int32_t) override {}
    void EndWarehouseSort(int) override {}
    void EndShareWarehouseSort(int) override {}
};

// Adds an adapter bound to the model, with 20 warehouse and 14 shared slots. The helpers address a
// slot by container number and index, so one table of cases can cover the warehouse, the shared
// store and the bag alike.
class WareHouseContentsTest : public WarehouseTest
{
protected:
    void SetUp() override
    {
        WarehouseTest::SetUp();
        SetSizes(20, 14);
        ASSERT_TRUE(m_kAdapter.SetContents(m_pModel));
    }
    // A store slot (0 warehouse, 1 shared) or an inventory slot (2) set to a record.
    void Set(int nWhere, int nIndex, const cItemData& kItem)
    {
        if (nWhere == 2) {
            m_pData->GetInven().SetSlot(nIndex, kItem);
            return;
        }
        // PutStore makes the slot's record but takes only an id and a count. The assignment after
        // it brings in the rest of the item, without which an expired item would arrive as an
        // ordinary one. An empty item leaves a cleared record behind.
        PutStore(nWhere, nIndex, kItem.GetId(), kItem.GetCount());
        const_cast<cItemData&>(Store(nWhere, nIndex)) = kItem;  // with its time fields
    }
    const cItemData& At(int nWhere, int nIndex) { return nWhere == 2 ? Inven(nIndex) : Store(nWhere, nIndex); }
    static void Fire(int nEvent, void* pPayload) { g_pGameEventMng->FireEvent(nEvent, pPayload); }

    AdaptWareHouse m_kAdapter;
};

// A refused SetContents must leave the adapter unbound, answering size 0 and null items. The same
// adapter then accepts the real model, so a refusal does not spoil it for later use.
TEST_F(WareHouseContentsTest, TheAdapterBindsOnlyTheWarehouseContent)
{
    AdaptWareHouse kAdapter;
    OtherContents kOther;
    EXPECT_FALSE(kAdapter.SetContents(nullptr));
    EXPECT_FALSE(kAdapter.SetContents(&kOther));
    EXPECT_EQ(kAdapter.GetWarehouseSize(), 0) << "unbound";
    EXPECT_EQ(kAdapter.GetWarehouseItem(0), nullptr);
    EXPECT_TRUE(kAdapter.SetContents(m_pModel));
    EXPECT_EQ(kAdapter.GetWarehouseSize(), 20);
    EXPECT_EQ(kAdapter.GetShareWarehouseSize(), 14);
    PutStore(1, 3, kOre, 2);
    ASSERT_NE(kAdapter.GetShareWarehouseItem(3), nullptr);
    EXPECT_EQ(kAdapter.GetShareWarehouseItem(3)->GetId(), kOre);
    EXPECT_EQ(kAdapter.GetWarehouseItem(-1), nullptr);
    // Index 25 lies past the 20 slots and was never given a record; like -1, it answers null
    // instead of an empty item.
    EXPECT_EQ(kAdapter.GetWarehouseItem(25), nullptr) << "an index without a record";
}

// The count asked for is cut to what the target can take. An empty target takes it all; the same
// item, if neither side has expired, takes up to the room left in its stack; anything else takes
// nothing.
TEST_F(WareHouseContentsTest, MergeCountsFollowTheTargetSlot)
{
    struct Case
    {
        const char* what;
        cItemData kSource;
        int nWhere;  // the target: 0 warehouse slot 5, 1 shared slot 5, 2 inventory slot 5
        cItemData kTarget;
        uint32_t nCount;
        uint32_t nExpected;
    };
    // Stones stack to 10. Asking 7 onto 6 leaves room for 10 - 6 = 4, so the answer is 4; asking 3
    // onto 6 stays below that room and answers 3. Onto a full 10 the room is 0.
    const Case kCases[] = {
        {"an empty target takes the count", Item(kStone, 7), 0, cItemData{}, 7, 7},
        {"another item takes nothing", Item(kStone, 7), 0, Item(kWood, 2), 7, 0},
        {"an expired target takes nothing", Item(kStone, 7), 2, Expired(kStone, 2), 7, 0},
        {"an expired source gives nothing", Expired(kStone, 7), 1, Item(kStone, 2), 7, 0},
        {"a full target takes nothing", Item(kStone, 7), 0, Item(kStone, 10), 7, 0},
        {"7 onto 6 of 10 fills it with 4", Item(kStone, 7), 2, Item(kStone, 6), 7, 4},
        {"3 onto 6 of 10 all go", Item(kStone, 7), 1, Item(kStone, 6), 3, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case runs from both stores, so a target in the warehouse or the shared store is met
        // once from its own store and once from the other.
        for (int nStore : {0, 1}) {
            Set(nStore, 0, c.kSource);
            Set(c.nWhere, 5, c.kTarget);
            // The target is a position that names its container: 2000 + slot for the warehouse,
            // 9000 + slot for the shared store, the bare slot for the bag. The source is a plain
            // slot index, since the method's name already tells its store.
            const int32_t nTarget = c.nWhere == 0 ? 2005 : c.nWhere == 1 ? 9005 : 5;
            const uint32_t nAnswer = nStore == 0 ? m_kAdapter.GetMergeCountFromWarehouse(0, nTarget, c.nCount)
                                                 : m_kAdapter.GetMergeCountFromShareWarehouse(0, nTarget, c.nCount);
            EXPECT_EQ(nAnswer, c.nExpected) << "from store " << nStore;
            // Source slot 0 and target slot 5 never coincide, even within one store. Both are
            // emptied so that the next pass does not meet this one's items.
            Set(nStore, 0, cItemData{});
            Set(c.nWhere, 5, cItemData{});
        }
    }
}

// These calls change the local slots directly, as after a server's answer. Both arguments are
// plain slot indexes, because the method's name gives the two containers.
TEST_F(WareHouseContentsTest, AppliedMovesSwapMergeOrCopy)
{
    using Move = std::function<void(AdaptWareHouse&)>;
    struct Case
    {
        const char* what;
        int nFrom;  // 0 warehouse, 1 shared, 2 inventory: slot 0
        cItemData kSource;
        int nTo;    // slot 1 of its container
        cItemData kTarget;
        Move fnMove;
        cItemData kSourceAfter;
        cItemData kTargetAfter;
    };
    // An empty target receives the count and the source keeps the rest: 2 of 5 leaves 3 and 2. The
    // same item with room is merged up to the stack limit: 7 onto 6 makes 10 and leaves 3. Another
    // item, an expired one or a full stack changes places with the source. A source that reaches
    // nothing is cleared.
    const Case kCases[] = {
        {"bag onto another item: swap", 2, Item(kStone, 5), 0, Item(kWood, 3),
         [](AdaptWareHouse& a) { a.MoveInvenToWarehouse(0, 1, 5); }, Item(kWood, 3), Item(kStone, 5)},
        {"bag onto an expired one: swap", 2, Item(kStone, 5), 1, Expired(kStone, 3),
         [](AdaptWareHouse& a) { a.MoveInvenToShareWarehouse(0, 1, 5); }, Expired(kStone, 3), Item(kStone, 5)},
        {"bag onto the same item: merged", 2, Item(kStone, 5), 0, Item(kStone, 3),
         [](AdaptWareHouse& a) { a.MoveInvenToWarehouse(0, 1, 5); }, cItemData{}, Item(kStone, 8)},
        {"bag into an empty slot: part copied", 2, Item(kStone, 5), 0, cItemData{},
         [](AdaptWareHouse& a) { a.MoveInvenToWarehouse(0, 1, 2); }, Item(kStone, 3), Item(kStone, 2)},
        {"bag into an empty slot: all copied, source cleared", 2, Item(kStone, 5), 1, cItemData{},
         [](AdaptWareHouse& a) { a.MoveInvenToShareWarehouse(0, 1, 5); }, cItemData{}, Item(kStone, 5)},
        {"store onto 6 of 10 with 7: filled, 3 stay", 0, Item(kStone, 7), 0, Item(kStone, 6),
         [](AdaptWareHouse& a) { a.MoveWarehouseToWarehouse(0, 1, 7); }, Item(kStone, 3), Item(kStone, 10)},
        {"store onto a full stack: swap", 1, Item(kStone, 4), 1, Item(kStone, 10),
         [](AdaptWareHouse& a) { a.MoveShareWarehouseToShareWarehouse(0, 1, 4); }, Item(kStone, 10), Item(kStone, 4)},
        {"store onto 2 with 3: all go", 1, Item(kStone, 3), 0, Item(kStone, 2),
         [](AdaptWareHouse& a) { a.MoveShareWarehouseToWarehouse(0, 1, 3); }, cItemData{}, Item(kStone, 5)},
        {"store into the bag: copied", 0, Item(kOre, 4), 2, cItemData{},
         [](AdaptWareHouse& a) { a.MoveWarehouseToInven(0, 1, 4); }, cItemData{}, Item(kOre, 4)},
        {"shared into the bag onto another: swap", 1, Item(kOre, 4), 2, Item(kWood, 1),
         [](AdaptWareHouse& a) { a.MoveShareWarehouseToInven(0, 1, 4); }, Item(kWood, 1), Item(kOre, 4)},
        {"warehouse to shared: part copied", 0, Item(kOre, 4), 1, cItemData{},
         [](AdaptWareHouse& a) { a.MoveWarehouseToShareWarehouse(0, 1, 1); }, Item(kOre, 3), Item(kOre, 1)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Set(c.nFrom, 0, c.kSource);
        Set(c.nTo, 1, c.kTarget);
        c.fnMove(m_kAdapter);
        EXPECT_EQ(At(c.nFrom, 0).m_nType, c.kSourceAfter.m_nType);
        // The time limit is checked on both sides because a swap must carry the time fields along:
        // the expired stone ends up in the bag still expired, and the fresh one in the store is
        // not.
        EXPECT_EQ(At(c.nFrom, 0).IsTimeLimited(), c.kSourceAfter.IsTimeLimited());
        EXPECT_EQ(At(c.nTo, 1).m_nType, c.kTargetAfter.m_nType);
        EXPECT_EQ(At(c.nTo, 1).IsTimeLimited(), c.kTargetAfter.IsTimeLimited());
        // Clears both slots in all three containers, whichever the case used, so the next case
        // starts from empty ones.
        for (int nWhere : {0, 1, 2})
            for (int i : {0, 1})
                Set(nWhere, i, cItemData{});
    }
}

// An entry is a slot, an amount to take off and an item id. Id 0 matches whatever the slot holds;
// any other id must equal the slot's item or the entry is skipped.
TEST_F(WareHouseContentsTest, PartialUpdatesLowerOrClearMatchingSlots)
{
    net::SlotUses kUses{{3, 2, 0}};
    Fire(WareHouseContents::EVENT_WAREHOUSE_USE, &kUses);
    EXPECT_EQ(m_pModel->GetWarehouseItem(3), nullptr) << "ignored while the warehouse is empty";

    PutStore(0, 3, kStone, 5);
    PutStore(0, 4, kStone, 5);
    // Slot 3 holds stone, so the entry for wood passes it by. Slot 4 matches and drops from 5 to 5
    // - 2 = 3.
    kUses = {{3, 2, kWood}, {4, 2, kStone}};
    Fire(WareHouseContents::EVENT_WAREHOUSE_USE, &kUses);
    EXPECT_EQ(Store(0, 3).GetCount(), 5u) << "another item id leaves the slot";
    EXPECT_EQ(Store(0, 4).GetCount(), 3u);
    // Amount 0 does not mean "take nothing": it clears the slot, here with 5 stones still in it.
    // Slot 4 goes from 3 to 0 and is cleared too. Slot 90 has no record and must not gain one.
    kUses = {{3, 0, 0}, {4, 3, 0}, {90, 1, 0}};
    Fire(WareHouseContents::EVENT_WAREHOUSE_USE, &kUses);
    EXPECT_EQ(Store(0, 3).m_nType, 0u) << "count 0 clears";
    EXPECT_EQ(Store(0, 4).m_nType, 0u) << "lowered to nothing";
    EXPECT_EQ(m_pModel->GetWarehouseItem(90), nullptr) << "no record made";

    PutStore(1, 2, kOre, 4);
    kUses = {{2, 1, kOre}};
    Fire(WareHouseContents::EVENT_SHARE_USE, &kUses);
    EXPECT_EQ(Store(1, 2).GetCount(), 3u);
}

TEST_F(WareHouseContentsTest, SlotEventsTouchOnlySlotsThatHaveARecord)
{
    PutStore(0, 1, kStone, 5);
    PutStore(1, 1, kOre, 5);
    // The payload is a pair of store and slot, with 0 for the warehouse and 1 for the shared
    // store. Both stores hold an item in slot 1, so clearing the wrong one would show.
    int32_t aShared[2] = {1, 1};
    Fire(WareHouseContents::EVENT_SLOT_CLEARED, aShared);
    EXPECT_EQ(Store(1, 1).m_nType, 0u);
    EXPECT_EQ(Store(0, 1).GetId(), kStone);

    // These two events mark the item without removing it: the first sets its use period to -1, the
    // second its end time, and the stone stays in the slot.
    int32_t aWarehouse[2] = {0, 1};
    Fire(WareHouseContents::EVENT_SLOT_TIME_ENDED, aWarehouse);
    EXPECT_EQ(Store(0, 1).m_nUsePeriod, -1);
    Fire(WareHouseContents::EVENT_SLOT_EXPIRED, aWarehouse);
    EXPECT_EQ(Store(0, 1).m_nEndTime, -1);
    EXPECT_EQ(Store(0, 1).GetId(), kStone);

    for (int nEvent : {58, 59, 62}) {
        // Store 2 is neither container and slot 300 has no record. Both pairs must be ignored,
        // without a record being made at 300.
        int32_t aUnknownStore[2] = {2, 1};
        int32_t aNoRecord[2] = {0, 300};
        Fire(nEvent, aUnknownStore);
        Fire(nEvent, aNoRecord);
        EXPECT_EQ(m_pModel->GetWarehouseItem(300), nullptr) << nEvent;
    }
    EXPECT_EQ(Store(0, 1).GetId(), kStone);

    // This payload is a bare item id, not a store and slot pair. The warehouse slots holding that
    // item are cleared, here both 1 and 6.
    int32_t nItem = kStone;
    PutStore(0, 6, kStone, 2);
    Fire(WareHouseContents::EVENT_ITEM_REMOVED, &nItem);
    EXPECT_EQ(Store(0, 1).m_nType, 0u);
    EXPECT_EQ(Store(0, 6).m_nType, 0u);
}

TEST_F(WareHouseContentsTest, QueriesAnswerTheSizeAndTheTimeItemsRemainingSeconds)
{
    // Queries answer by writing through the payload pointer. The odd starting values -5 and 77
    // tell an answer apart from an untouched variable.
    int32_t nSize = -5;
    Fire(WareHouseContents::EVENT_SIZE_QUERY, &nSize);
    EXPECT_EQ(nSize, 20);

    FixedServerClock kClock(1000);
    int32_t nLeft = 77;
    PutStore(0, 2, kStone, 1);
    Fire(WareHouseContents::EVENT_TIME_ITEM_QUERY, &nLeft);
    EXPECT_EQ(nLeft, 77) << "no time item: the caller's value stays";
    PutStore(0, 4, kTimeItem, 1);
    // m_nUsePeriod is read as an end time on the server clock. With the clock fixed at 1000 and
    // the end at 1600, 600 seconds remain.
    const_cast<cItemData&>(Store(0, 4)).m_nUsePeriod = 1600;
    Fire(WareHouseContents::EVENT_TIME_ITEM_QUERY, &nLeft);
    EXPECT_EQ(nLeft, 600);
}

// The event carries no wanted state, so the handler goes by whether the window is showing: the
// first event opens it, the second closes it.
TEST_F(WareHouseContentsTest, EventFortyNineTogglesTheGiftStorage)
{
    Fire(WareHouseContents::EVENT_GIFT_STORAGE, nullptr);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(WT_SERVER_REWARD));
    Fire(WareHouseContents::EVENT_GIFT_STORAGE, nullptr);
    EXPECT_FALSE(g_pGameIF->IsShowWindow(WT_SERVER_REWARD));
}

TEST_F(WareHouseContentsTest, EnteringTheGameMakesBothSortButtonsWaitAFullCooldown)
{
    cWarehouse* pWindow = OpenWindow();
    ASSERT_NE(pWindow, nullptr);
    float fElapsed = 0.0f;
    pWindow->Update(&fElapsed);
    EXPECT_TRUE(pWindow->GetSortButton()->IsEnable());

    // Entering the game stamps both sorts with the current game time, 1000, as if each had just
    // been started.
    m_pModel->OnGameShow();
    EXPECT_EQ(m_pModel->GetWarehouseSortTiming().dLastStart, 1000.0);
    EXPECT_EQ(m_pModel->GetShareWarehouseSortTiming().dLastStart, 1000.0);
    // After 19 seconds both buttons still wait; at exactly 20 they are enabled, so the limit
    // itself counts as over. fElapsed stays 0 throughout: the wait is measured by g_dGameTime, and
    // Update only refreshes the buttons.
    g_dGameTime = 1019.0;
    pWindow->Update(&fElapsed);
    EXPECT_FALSE(pWindow->GetSortButton()->IsEnable());
    EXPECT_FALSE(pWindow->GetShareSortButton()->IsEnable());
    g_dGameTime = 1020.0;
    pWindow->Update(&fElapsed);
    EXPECT_TRUE(pWindow->GetSortButton()->IsEnable());
    EXPECT_TRUE(pWindow->GetShareSortButton()->IsEnable());
}

TEST_F(WareHouseContentsTest, APauseStopsTheSortAndEnablesTheWindowWithoutOpeningOne)
{
    m_pModel->OnGameHide();
    EXPECT_EQ(g_pGameIF->GetWindow(cWarehouse::kWindowType), nullptr) << "no window is opened";

    // The sort needs a stack away from its final place; with an empty warehouse there would be
    // nothing to queue and no window to hold.
    PutStore(0, 5, kStone, 3);
    cWarehouse* pWindow = OpenWindow();
    ASSERT_NE(pWindow, nullptr);
    m_pModel->SortWarehouse();
    ASSERT_FALSE(pWindow->IsEnableWindow());
    m_pModel->OnGameHide();
    EXPECT_TRUE(m_pModel->GetWarehouseSortQueue().empty());
    EXPECT_TRUE(pWindow->IsEnableWindow());

    // No step of the first sort ran, so the stone is still in slot 5 for this one. Leaving the
    // game must drop the queue just as a pause does.
    m_pModel->SortWarehouse();
    m_pModel->OnGameLeave();
    EXPECT_TRUE(m_pModel->GetWarehouseSortQueue().empty());
}

// Asked to move 5 of 7 stones onto 6, the player data cuts the count to the room of 4 and sends
// that. The move is only requested: the target still shows 6, and the 4 are kept as the pending
// count.
TEST_F(WareHouseContentsTest, ThePlayerDataAsksTheMergeCountThroughItsBoundAdapter)
{
    PutStore(0, 0, kStone, 7);
    PutStore(0, 1, kStone, 6);
    EXPECT_EQ(m_pData->SendItemMove(2000, 2001, 5), 0);
    m_kNet.ExpectNext(protocol::TypeItemSplit, ByteWriter().U16(2000).U16(2001).I16(4).Data());
    EXPECT_EQ(m_pData->GetPendingMoveCount(), 4);
    ASSERT_NE(m_pData->GetItemPtr(2001), nullptr);
    EXPECT_EQ(m_pData->GetItemPtr(2001)->GetCount(), 6u);
}

} // namespace
} // namespace test
