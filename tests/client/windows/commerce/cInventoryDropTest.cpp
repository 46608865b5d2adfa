// Held icons dropped onto a bag, by icon kind: bag and warehouse items move (not while trading), worn
// items change places only with an item they could replace, kind 12 is only let go, anything else is
// refused; a drop beside every slot is not the bag's. Without a game server the moves apply at once.
#include "InventoryTestSupport.h"

#include <gtest/gtest.h>

namespace test {
namespace {

// Puts an icon on the cursor by hand, passes the drop to a bag through OnDropIcon and reads the
// player data to see where the item went. Bags 0 and 1 are both open, so a drop can cross from
// inventory slots 0 to 20 into those from 21 on. DropOn sets the cursor before the call, since the
// bag gets no slot argument and finds its target from the cursor position. Slots, messages and the
// cursor's icon are checked separately, because a refused move can still release the icon.
class InventoryDropTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        m_pBag = OpenBag(0);
        m_pSubBag = OpenBag(1);
        ASSERT_NE(m_pBag, nullptr);
        ASSERT_NE(m_pSubBag, nullptr);
    }

    // The cursor holds the icon over a slot of a bag, which gets the drop.
    bool DropOn(cInventory& kBag, int nSlot, int nKind, int nPos, int nCount)
    {
        // The icon gets the position modulo 1000, while OnDropIcon below gets it whole, with the
        // base offset that tells worn items and chips from bag slots. Bag position 3 is 3 in both.
        m_pCursor->SetIcon(nKind, nPos % 1000, nCount, nullptr);
        m_pCursor->SetPos(SlotCentre(kBag, nSlot));
        return kBag.OnDropIcon(nKind, nPos, nCount);
    }
    // Returns a reference into the player data, so a test can put an item on the tamer by
    // assignment.
    cItemData& Worn(int nSlot) { return *m_pData->GetEquip().GetSlot(nSlot); }

    cInventory* m_pBag = nullptr;
    cInventory* m_pSubBag = nullptr;
};

TEST_F(InventoryDropTest, ABagItemDroppedOnAnotherBagMovesThere)
{
    Put(3, kPotion, 5);
    ASSERT_TRUE(DropOn(*m_pSubBag, 0, CCursor::ICON_INVENTORY, 3, 5));
    EXPECT_EQ(Slot(21).GetId(), kPotion) << "bag 1's slot 0 is inventory slot 21";
    EXPECT_EQ(Slot(21).GetCount(), 5u);
    // Type 0 is how these tests recognise an empty slot.
    EXPECT_EQ(Slot(3).m_nType, 0u);
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE) << "the icon is let go";
}

TEST_F(InventoryDropTest, APartOfAStackMovesAsMuch)
{
    Put(3, kPotion, 5);
    ASSERT_TRUE(DropOn(*m_pSubBag, 0, CCursor::ICON_INVENTORY, 3, 2));
    // Two of the five were on the cursor, so 2 arrive and 5 - 2 = 3 stay behind.
    EXPECT_EQ(Slot(21).GetCount(), 2u);
    EXPECT_EQ(Slot(3).GetCount(), 3u);
}

TEST_F(InventoryDropTest, NoItemMovesOntoABagWhileTrading)
{
    OpenStub(77);
    for (int nKind : {1, 2, 3, 11}) {
        SCOPED_TRACE(nKind);
        // Cleared for each kind, so that the count of 1 below belongs to this drop alone.
        m_kMessages.kPrinted.clear();
        Put(3, kPotion, 5);
        // The drop returns false here, unlike the refusal of an unknown kind, which returns true.
        EXPECT_FALSE(DropOn(*m_pBag, 5, nKind, 3, 5));
        EXPECT_EQ(Printed(cInventory::kMsgTradeOpen), 1u);
        EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE) << "released all the same";
        EXPECT_EQ(Slot(5).m_nType, 0u);
        EXPECT_EQ(Slot(3).GetCount(), 5u);
    }
}

TEST_F(InventoryDropTest, AWornItemChangesPlacesOnlyWithAnItemItCouldReplace)
{
    struct sCASE
    {
        const char* szName;
        uint32_t nInSlot;  // what lies in bag slot 5
        bool bSwapped;     // else the worn item went to the first empty slot
    };
    // The empty slot counts as an exchange: the sword lands in slot 5 and the worn place is left
    // with id 0, which is the row's own nInSlot.
    const sCASE kCases[] = {
        {"onto a potion", kPotion, false},
        {"onto a sword of the same type and sub type", kSecondSword, true},
        {"onto a lance of another sub type", kLance, false},
        {"onto an empty slot", 0, true},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.szName);
        // The cases touch slots 0, 1 and 5. Clearing 0 to 7 removes the sword that an earlier case
        // may have left in slot 1, which would move the first empty slot.
        for (int i = 0; i < 8; ++i)
            Slot(i) = cItemData{};
        Put(0, kRing);  // the first empty slot is 1
        if (kCase.nInSlot != 0)
            Put(5, kCase.nInSlot);
        Worn(0) = Item(kSword);
        ASSERT_TRUE(DropOn(*m_pBag, 5, CCursor::ICON_EQUIPMENT, CDataMng::kPosEquip + 0, 1));
        if (kCase.bSwapped) {
            EXPECT_EQ(Slot(5).GetId(), kSword);
            EXPECT_EQ(Worn(0).GetId(), kCase.nInSlot);
        } else {
            // The ring fills slot 0, so the sword that could not change places with slot 5 goes to
            // slot 1.
            EXPECT_EQ(Slot(1).GetId(), kSword);
            EXPECT_EQ(Slot(5).GetId(), kCase.nInSlot) << "left where it was";
            EXPECT_EQ(Worn(0).m_nType, 0u);
        }
        EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE);
    }
}

TEST_F(InventoryDropTest, ADeviceChipComparesTypesOnly)
{
    m_pData->GetVokar().SetUsableCounts(4, 0);
    struct sCASE
    {
        const char* szName;
        uint32_t nInSlot;
        bool bSwapped;
    };
    // A different sub type sends a worn sword to the first empty slot, yet a chip still changes
    // places; only a different type stops it.
    const sCASE kCases[] = {
        {"a chip of the same type, another sub type", kChipB, true},
        {"a chip of another type", kOtherChip, false},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.szName);
        for (int i = 0; i < 8; ++i)
            Slot(i) = cItemData{};
        Put(0, kRing);
        Put(5, kCase.nInSlot);
        *m_pData->GetVokar().GetChip(2) = Item(kChipA);
        ASSERT_TRUE(DropOn(*m_pBag, 5, CCursor::ICON_DEVICE, CDataMng::kPosChip + 2, 1));
        // One check covers both outcomes: chip A is in slot 5 after an exchange, otherwise in slot
        // 1, the first one free behind the ring.
        EXPECT_EQ((kCase.bSwapped ? Slot(5) : Slot(1)).GetId(), kChipA);
    }
}

TEST_F(InventoryDropTest, KindTwelveIsOnlyLetGoAndUnknownKindsAreRefused)
{
    Put(3, kPotion, 5);
    ASSERT_TRUE(DropOn(*m_pBag, 5, 12, 3, 5));
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE);
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
    EXPECT_EQ(Slot(5).m_nType, 0u);

    // This drop returns true just as kind 12 does, so the return value does not tell a refusal;
    // the printed message does.
    ASSERT_TRUE(DropOn(*m_pBag, 5, 9, 3, 5));
    EXPECT_EQ(Printed(cInventory::kMsgWrongIcon), 1u);
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE);
    EXPECT_EQ(Slot(3).GetCount(), 5u);
}

TEST_F(InventoryDropTest, ADropBesideEverySlotIsNotTheBags)
{
    Put(3, kPotion, 5);
    m_pCursor->SetIcon(CCursor::ICON_INVENTORY, 3, 5, nullptr);
    const CsPoint kRoot = m_pBag->GetRootClient();
    // The first row of slots starts 33 pixels below the root, so a point 10 pixels down is inside
    // the window but above every slot.
    m_pCursor->SetPos({kRoot.x + 100, kRoot.y + 10});  // the title strip
    EXPECT_FALSE(m_pBag->OnDropIcon(CCursor::ICON_INVENTORY, 3, 5));
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_INVENTORY) << "the icon stays held";
    EXPECT_EQ(Slot(3).GetCount(), 5u);
}

TEST_F(InventoryDropTest, ARefusedMoveLeavesBothSlots)
{
    Put(3, kPotion, 5);
    // Position 25 is slot 4 of bag 1, as 21 + 4 = 25, so the lock sits on the target of the drop
    // and not on its source.
    Put(25, kRing);
    m_pData->LockPos(25);
    ASSERT_TRUE(DropOn(*m_pSubBag, 4, CCursor::ICON_INVENTORY, 3, 5));
    EXPECT_EQ(Printed(cInventory::kMsgPositionBusy), 1u) << "the player data's own refusal";
    EXPECT_EQ(Slot(3).GetCount(), 5u);
    EXPECT_EQ(Slot(25).GetId(), kRing);
}

} // namespace
} // namespace test
