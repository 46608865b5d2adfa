// Taking items out of a bag onto the cursor: pressed and dragged out, pressed and released, the split
// picker with Shift alone, the plain drag in every other case, a waiting position; and the slot states
// the mouse leaves.
#include "InventoryTestSupport.h"

#include "client/windows/system/cSeparate.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

namespace test {
namespace {

// Feeds cursor positions and button states to an open bag, one pass at a time, and checks where
// the stack ends up: on the cursor, in the split picker or still in its slot. The fixture opens
// bag 0, whose slot numbers equal the inventory positions, so kSlot serves as both. The tests read
// shared state after each pass: the slot's nState, the cursor's icon and the global g_pSeparate. A
// press has to come before the held or released step, because the state it leaves on the slot is
// what the later step acts on.
constexpr int kSlot = 3;

class InventoryDragTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        m_pBag = OpenBag(0);
        ASSERT_NE(m_pBag, nullptr);
    }

    // A press on the slot, then the held button moved onto the next slot.
    void PressAndDragOut()
    {
        // The press puts the slot into state 3, and the held pass over slot 4 then turns that
        // state into a drag. A failed ASSERT leaves only this helper; the calling test still runs
        // its own checks.
        MouseOnSlot(*m_pBag, kSlot, CCursor::PRIMARY_DOWN);
        ASSERT_EQ(m_pBag->GetSlot(kSlot)->nState, 3);
        MouseOnSlot(*m_pBag, kSlot + 1, CCursor::PRIMARY_HELD);
    }
    // Checks both ends of a drag: the icon names the slot by index and by address, and the slot
    // itself reads HELD. The null picker proves that the stack took the direct way, so this helper
    // does not suit a drag that opens the picker.
    void ExpectHeld(int nCount)
    {
        EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_INVENTORY);
        EXPECT_EQ(m_pCursor->GetIconId(), kSlot);
        EXPECT_EQ(m_pCursor->GetIconCount(), nCount);
        EXPECT_EQ(m_pCursor->GetIconSlot(), m_pBag->GetSlot(kSlot));
        EXPECT_EQ(m_pBag->GetSlot(kSlot)->nState, sSLOT_RECT::HELD);
        EXPECT_EQ(g_pSeparate, nullptr);
    }

    cInventory* m_pBag = nullptr;
};

TEST_F(InventoryDragTest, APressedStackDraggedOutGoesWholeOntoTheCursor)
{
    Put(kSlot, kPotion, 5);
    MouseOnSlot(*m_pBag, kSlot, CCursor::PRIMARY_DOWN);
    // Holding the button over the pressed slot is not a drag yet; the state stays 3 until the
    // cursor reaches another place.
    MouseOnSlot(*m_pBag, kSlot, CCursor::PRIMARY_HELD);
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE) << "still over its slot";
    EXPECT_EQ(m_pBag->GetSlot(kSlot)->nState, 3);
    MouseOnSlot(*m_pBag, kSlot + 1, CCursor::PRIMARY_HELD);
    ExpectHeld(5);
}

TEST_F(InventoryDragTest, LeavingTheWindowWithTheButtonHeldStartsTheDragToo)
{
    Put(kSlot, kPotion, 5);
    MouseOnSlot(*m_pBag, kSlot, CCursor::PRIMARY_DOWN);
    // The bag lies near x 700, so no slot is under this point and the drag has to start from the
    // pressed slot alone.
    m_pCursor->SetPos({10, 10});
    m_pCursor->SetButtonState(CCursor::PRIMARY_HELD);
    // The pass reports 0 and still puts the stack on the cursor, so the check for a pressed slot
    // must run even when the mouse is outside.
    EXPECT_EQ(m_pBag->Update_ForMouse(), 0) << "outside the window";
    ExpectHeld(5);
}

TEST_F(InventoryDragTest, APressAndAReleaseOnTheSlotPickTheStackUp)
{
    Put(kSlot, kPotion, 5);
    MouseOnSlot(*m_pBag, kSlot, CCursor::PRIMARY_DOWN);
    EXPECT_TRUE(m_pBag->OnLButtonUp(SlotCentre(*m_pBag, kSlot)));
    ExpectHeld(5);
    // Slot 3 is skipped because it is HELD now; a pressed or hover state left on any other slot
    // would show up here.
    for (int i = 0; i < cInventory::kSlotCount; ++i) {
        if (i != kSlot) {
            EXPECT_EQ(m_pBag->GetSlot(i)->nState, 0) << i;
        }
    }
}

TEST_F(InventoryDragTest, AReleaseElsewhereOrOnAnEmptySlotPicksNothing)
{
    // The press comes before anything lies in the slot, so the release matches the pressed slot
    // but finds no item to take.
    MouseOnSlot(*m_pBag, kSlot, CCursor::PRIMARY_DOWN);
    EXPECT_FALSE(m_pBag->OnLButtonUp(SlotCentre(*m_pBag, kSlot))) << "the slot is empty";
    Put(kSlot, kPotion, 5);
    MouseOnSlot(*m_pBag, kSlot, CCursor::PRIMARY_DOWN);
    // Pressed on slot 3 and released on slot 4: nothing is picked, and slot 3 drops from state 3
    // to 0, so no later release finds a stale press.
    EXPECT_FALSE(m_pBag->OnLButtonUp(SlotCentre(*m_pBag, kSlot + 1)));
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE);
    EXPECT_EQ(m_pBag->GetSlot(kSlot)->nState, 0) << "every slot looked at is reset";
}

TEST_F(InventoryDragTest, ShiftAloneOpensTheSplitPickerForTheStack)
{
    Put(kSlot, kPotion, 5);
    KeyDown(VK_LSHIFT);
    ASSERT_TRUE(m_pInput->IsShiftDown());
    PressAndDragOut();
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE);
    ASSERT_NE(g_pSeparate, nullptr);
    // The picker's owner is the window type plus the bag number, here 0. Value A is the slot's
    // address and value B its index, which together identify the stack being split.
    EXPECT_TRUE(cSeparate::IsInstanceOf(cInventory::kWindowType, 0));
    EXPECT_EQ(g_pSeparate->GetMinimum(), 1);
    EXPECT_EQ(g_pSeparate->GetMaximum(), 5);
    EXPECT_EQ(g_pSeparate->GetValueA(), m_pBag->GetSlot(kSlot));
    EXPECT_EQ(g_pSeparate->GetValueB(), kSlot);

    // Its confirmation puts the chosen count on the cursor.
    g_pSeparate->Confirm();
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_INVENTORY);
    EXPECT_EQ(m_pCursor->GetIconId(), kSlot);
}

TEST_F(InventoryDragTest, EveryOtherCaseDragsThePlainStack)
{
    struct sCASE
    {
        const char* szName;
        uint32_t nCount;
        int32_t nEndTime;
        std::function<void()> fnKeys;
        uint32_t nModifier;  // the game input's code after the keys
    };
    // The first three rows hold Shift but fail another condition of the split: a count of 1 leaves
    // nothing to divide, the item has expired, or Ctrl has changed the modifier from 16 to 1. The
    // last row has no Shift at all.
    const sCASE kCases[] = {
        {"a stack of 1 with Shift", 1, 0, [this] { KeyDown(VK_LSHIFT); }, 16},
        {"an expired item with Shift", 5, 99999, [this] { KeyDown(VK_RSHIFT); }, 32},
        {"Shift then Ctrl", 5, 0, [this] { KeyDown(VK_LSHIFT); KeyDown(VK_LCONTROL); }, 1},
        {"no key", 5, 0, [] {}, 0},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.szName);
        // The case before ends with slot 3 HELD and its modifier set. The icon is let go so that a
        // press can bring the slot to state 3 again, and the reset keeps one case's Shift out of
        // the next.
        m_pCursor->ReleaseIcon();
        m_pInput->ResetModifier();
        // Put hands back the stored item by reference, so the end time is written into the bag's
        // own data.
        Put(kSlot, kPotion, kCase.nCount).m_nEndTime = kCase.nEndTime;
        kCase.fnKeys();
        EXPECT_EQ(m_pInput->GetModifier(), kCase.nModifier);
        PressAndDragOut();
        ExpectHeld(static_cast<int>(kCase.nCount));
    }
}

TEST_F(InventoryDragTest, AWaitingPositionStaysInTheBag)
{
    Put(kSlot, kPotion, 5);
    m_pData->LockPos(kSlot);
    PressAndDragOut();
    // The message count is never cleared in this test: one for the drag here, and two once the
    // click below has been refused as well.
    EXPECT_EQ(Printed(cInventory::kMsgPositionBusy), 1u);
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE);
    EXPECT_NE(m_pBag->GetSlot(kSlot)->nState, sSLOT_RECT::HELD);

    MouseOnSlot(*m_pBag, kSlot, CCursor::PRIMARY_DOWN);
    m_pBag->OnLButtonUp(SlotCentre(*m_pBag, kSlot));
    EXPECT_EQ(Printed(cInventory::kMsgPositionBusy), 2u) << "nor does a click take it";
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE);
}

TEST_F(InventoryDragTest, ThePressedSlotAndTheHoverFollowTheCursor)
{
    Put(kSlot, kPotion, 5);
    // The secondary button marks its slot with 4 where the primary one uses 3.
    MouseOnSlot(*m_pBag, kSlot, CCursor::SECONDARY_DOWN);
    EXPECT_EQ(m_pBag->GetSlot(kSlot)->nState, 4);
    MouseOnSlot(*m_pBag, kSlot + 1, CCursor::SECONDARY_HELD);
    EXPECT_EQ(m_pBag->GetSlot(kSlot)->nState, 4) << "kept while the button is held";
    EXPECT_EQ(m_pBag->GetSlot(kSlot + 1)->nState, sSLOT_RECT::OVER);
    MouseOnSlot(*m_pBag, kSlot + 2, CCursor::NONE);
    EXPECT_EQ(m_pBag->GetSlot(kSlot)->nState, 0);
    EXPECT_EQ(m_pBag->GetSlot(kSlot + 2)->nState, sSLOT_RECT::OVER);
    // A held slot keeps its state through every pass.
    m_pCursor->SetIcon(CCursor::ICON_INVENTORY, kSlot, 5, m_pBag->GetSlot(kSlot));
    MouseOnSlot(*m_pBag, kSlot, CCursor::NONE);
    EXPECT_EQ(m_pBag->GetSlot(kSlot)->nState, sSLOT_RECT::HELD);
    // Even a fresh press on the neighbouring slot, which resets ordinary states, must not clear
    // HELD while the cursor carries the icon.
    MouseOnSlot(*m_pBag, kSlot + 1, CCursor::PRIMARY_DOWN);
    EXPECT_EQ(m_pBag->GetSlot(kSlot)->nState, sSLOT_RECT::HELD);
}

} // namespace
} // namespace test
