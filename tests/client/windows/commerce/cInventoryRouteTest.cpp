// Right clicks on a bag's items: where the item goes by the window in use (the NPC manager's interaction
// kind and the windows shown), the first use of an item whose time has not started, and a waiting
// position. Without a game server the item use applies at once (a sword goes onto the tamer).
#include "InventoryTestSupport.h"

#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/InventoryItemRoute.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

namespace test {
namespace {

// Right-clicks one bag slot under different window states and checks who gets the item: a
// registered taker, an event list, a message box or the item use itself. Shown windows such as 58
// come before the interaction kind, and the item is used when no route claims it. Registering a
// taker and showing its window are separate steps, and a taker hears nothing until its window is
// shown. The taker table is shared between tests, so each RecordingTaker puts back the entry it
// replaced.
constexpr int kSlot = 4;

// A window that takes right-clicked items, registered for its type while it lives.
class RecordingTaker final : public cInventoryItemTaker
{
public:
    // RegisterTaker returns the taker set before for this type. It is kept so that the destructor
    // can restore it.
    explicit RecordingTaker(int nType) : m_nType(nType), m_pReplaced(InventoryItemRoute::RegisterTaker(nType, this)) {}
    ~RecordingTaker() { InventoryItemRoute::RegisterTaker(m_nType, m_pReplaced); }
    // The table holds this object's address and the destructor restores an entry, so a copy would
    // restore it a second time.
    RecordingTaker(const RecordingTaker&) = delete;
    RecordingTaker& operator=(const RecordingTaker&) = delete;
    void TakeItem(int32_t nIndex) override { kTaken.push_back(nIndex); }

    // Declared before m_pReplaced, whose initialiser registers this object, so the list already
    // exists when the taker becomes reachable.
    std::vector<int32_t> kTaken;

private:
    int m_nType;
    cInventoryItemTaker* m_pReplaced;
};

class InventoryRouteTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        m_pBag = OpenBag(0);
        ASSERT_NE(m_pBag, nullptr);
    }
    // A right press and release on the slot.
    bool RightClick(int nSlot = kSlot)
    {
        // The press marks the slot; a release on a different slot is refused, so both use the same
        // one.
        MouseOnSlot(*m_pBag, nSlot, CCursor::SECONDARY_DOWN);
        return m_pBag->OnRButtonUp(SlotCentre(*m_pBag, nSlot));
    }
    bool SwordWorn() { return m_pData->GetEquip().GetSlot(0)->GetId() == kSword; }

    cInventory* m_pBag = nullptr;
};

TEST_F(InventoryRouteTest, WithNoWindowInUseTheItemIsUsed)
{
    for (int nKind : {54, 59, 60, 83, 114, 149, 177}) {
        SCOPED_TRACE(nKind);
        *m_pData->GetEquip().GetSlot(0) = cItemData{};
        // A sword makes the use visible without a server: it leaves the bag slot and turns up in
        // worn place 0, which is emptied before each pass.
        Put(kSlot, kSword);
        SetInteraction(nKind);
        EXPECT_TRUE(RightClick());
        EXPECT_TRUE(SwordWorn());
        EXPECT_EQ(Slot(kSlot).m_nType, 0u);
        EXPECT_EQ(m_pBag->GetSlot(kSlot)->nState, 0) << "the slot looked at is reset";
    }
}

TEST_F(InventoryRouteTest, AnItemWhoseTimeHasNotStartedAsksFirst)
{
    struct sCASE
    {
        uint32_t nItem;
        int nCode;  // 0: nothing is asked
    };
    const sCASE kCases[] = {{kStartBound, 30176}, {kStartFree, 30177}, {kStartOther, 0}};
    std::wstring strName;
    // The text is copied while the message is being printed, so the check below does not depend on
    // how long the pointer stays valid. A null pointer gives an empty name.
    m_kMessages.kOnPrint = [&strName](int, void* P1) {
        strName = P1 != nullptr ? static_cast<const wchar_t*>(P1) : L"";
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.nItem);
        m_kMessages.kPrinted.clear();
        m_kMessages.kBoxValues.clear();
        Put(kSlot, kCase.nItem).m_nUsePeriod = cItemData::kPeriodNotStarted;
        RightClick();
        // For this item neither question applies, so the checks on the name and the stored index
        // are skipped.
        if (kCase.nCode == 0) {
            EXPECT_TRUE(m_kMessages.kPrinted.empty());
            continue;
        }
        ASSERT_EQ(m_kMessages.kPrinted, std::vector<int>{kCase.nCode});
        EXPECT_EQ(strName, kCase.nItem == kStartBound ? L"Bound box" : L"Free box") << "the item's name";
        EXPECT_EQ(m_kMessages.kBoxValues, std::vector<int32_t>{kSlot}) << "the box keeps the index";
        EXPECT_EQ(Slot(kSlot).GetId(), kCase.nItem) << "nothing used yet";
    }
    // The hook refers to the local strName, so it has to be removed before the test returns and
    // that string is gone.
    m_kMessages.kOnPrint = nullptr;
}

TEST_F(InventoryRouteTest, TheNpcStoreAndTheTradeHearTheIndex)
{
    Put(kSlot, kPotion, 5);
    // Kind 55 sends the index as event 94 without its window being shown, while kind 77 below
    // sends event 105 only once its window is open.
    SetInteraction(55);
    RightClick();
    EXPECT_EQ(m_kEvents[94], std::vector<int32_t>{kSlot});

    SetInteraction(77);
    RightClick();
    EXPECT_TRUE(m_kEvents[105].empty()) << "the trade window is not shown";
    OpenStub(77);
    RightClick();
    EXPECT_EQ(m_kEvents[105], std::vector<int32_t>{kSlot});
    // Both routes pass on only the index; the stack itself stays in the bag untouched.
    EXPECT_EQ(Slot(kSlot).GetCount(), 5u);
}

TEST_F(InventoryRouteTest, TheItemWindowsInUseTakeTheItemWhileShown)
{
    Put(kSlot, kPotion, 5);
    for (int nKind : {64, 73, 74, 75}) {
        SCOPED_TRACE(nKind);
        RecordingTaker kTaker(nKind);
        SetInteraction(nKind);
        RightClick();
        EXPECT_TRUE(kTaker.kTaken.empty()) << "not shown";
        OpenStub(nKind);
        RightClick();
        EXPECT_EQ(kTaker.kTaken, std::vector<int32_t>{kSlot});
        // Closed so that the next kind starts with no item window shown.
        g_pGameIF->CloseWindow(nKind, 0, true);
    }
    SetInteraction(99);
    RightClick();
    EXPECT_EQ(Slot(kSlot).GetCount(), 5u) << "any other kind does nothing";
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
}

TEST_F(InventoryRouteTest, AShownEggOrTeamWindowTakesItBeforeTheInteraction)
{
    Put(kSlot, kSword);
    SetInteraction(55);
    RecordingTaker kScan(58);
    RecordingTaker kSale(57);
    RecordingTaker kTeam(134);
    // All three windows are shown at once. Closing the one that took the item lets the next click
    // reach the following one, which gives the order 58, 57, 134.
    OpenStub(134);
    OpenStub(57);
    OpenStub(58);
    RightClick();
    EXPECT_EQ(kScan.kTaken, std::vector<int32_t>{kSlot}) << "the egg scan first";
    g_pGameIF->CloseWindow(58, 0, true);
    RightClick();
    EXPECT_EQ(kSale.kTaken, std::vector<int32_t>{kSlot});
    g_pGameIF->CloseWindow(57, 0, true);
    RightClick();
    EXPECT_EQ(kTeam.kTaken, std::vector<int32_t>{kSlot});
    // Interaction 55 was set all along, so an item that slipped past these windows would have
    // appeared under event 94.
    EXPECT_TRUE(m_kEvents[94].empty()) << "the store heard nothing";
}

TEST_F(InventoryRouteTest, TheShownPersonalStoreTakesItBeforeAnything)
{
    Put(kSlot, kSword);
    RecordingTaker kStore(56);
    OpenStub(56);
    RightClick();
    EXPECT_EQ(kStore.kTaken, std::vector<int32_t>{kSlot});
    EXPECT_FALSE(SwordWorn()) << "not used";
}

TEST_F(InventoryRouteTest, TheAccessoryWindowRefusesWhatItCannotTake)
{
    // No taker is registered for window 136: it acts as a filter, stopping the sword with the busy
    // message and letting a ring go on to the item use.
    OpenStub(136);
    Put(kSlot, kSword);
    RightClick();
    EXPECT_EQ(Printed(cInventory::kMsgPositionBusy), 1u);
    EXPECT_FALSE(SwordWorn());

    // A ring passes on to its use.
    Put(kSlot, kRing);
    RightClick();
    EXPECT_EQ(Printed(cInventory::kMsgPositionBusy), 1u) << "a ring passes";
    EXPECT_EQ(Printed(11014), 1u) << "the item use's own answer: the ring is not appraised";
}

TEST_F(InventoryRouteTest, AWaitingPositionIsRefusedAndItsSlotReset)
{
    Put(kSlot, kSword);
    m_pData->LockPos(kSlot);
    // The refused click still returns true, so the message and the unworn sword are what show that
    // nothing was used.
    EXPECT_TRUE(RightClick());
    EXPECT_EQ(Printed(cInventory::kMsgPositionBusy), 1u);
    EXPECT_FALSE(SwordWorn());
    EXPECT_EQ(m_pBag->GetSlot(kSlot)->nState, 0);
}

TEST_F(InventoryRouteTest, AReleaseAwayFromThePressedSlotUsesNothing)
{
    Put(kSlot, kSword);
    MouseOnSlot(*m_pBag, kSlot, CCursor::SECONDARY_DOWN);
    // Pressed on slot 4 and released on slot 5: the call returns false, and the pressed state is
    // cleared all the same.
    EXPECT_FALSE(m_pBag->OnRButtonUp(SlotCentre(*m_pBag, kSlot + 1)));
    EXPECT_FALSE(SwordWorn());
    EXPECT_EQ(m_pBag->GetSlot(kSlot)->nState, 0);
}

} // namespace
} // namespace test
