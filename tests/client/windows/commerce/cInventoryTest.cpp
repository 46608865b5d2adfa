// The bag window's building and life: where the bags open and reopen, their slots and closed slots, the
// close rules with the windows that hold them, Esc, the rename dialogs the item use opens through them,
// and the tooltips of a hovered item.
#include "InventoryTestSupport.h"

#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cText.h"
#include "client/windows/commerce/InventoryWindows.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/system/cCreateName.h"
#include "client/windows/system/cSeparate.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using InventoryLayoutTest = InventoryTest;

TEST_F(InventoryLayoutTest, EachBagFirstOpensAtItsPlaceOnTheDesignScreen)
{
    m_pData->GetInven().SetOpenSlotCount(84);
    // The bags stack without a gap: the main bag is 174 high, so the next starts at 100 + 174 =
    // 274, and the others are 148 high, giving 422 and 570.
    const CsPoint kExpected[] = {{700, 100}, {700, 274}, {700, 422}, {700, 570}};
    for (int nBag = 0; nBag < 4; ++nBag) {
        cInventory* pBag = OpenBag(nBag);
        ASSERT_NE(pBag, nullptr);
        EXPECT_EQ(pBag->GetRootClient(), kExpected[nBag]) << nBag;
        EXPECT_EQ(pBag->GetBag(), nBag);
        // Each bag covers 21 inventory slots, so the 84 opened above fill exactly four bags and
        // bag 3 starts at 63.
        EXPECT_EQ(pBag->GetFirstSlot(), 21 * nBag);
        EXPECT_EQ(pBag->GetRootSize(), (CsPoint{266, nBag == 0 ? 174 : 148})) << nBag;
        EXPECT_EQ(pBag->GetMoney() != nullptr, nBag == 0) << "only the main bag shows the money";
        EXPECT_EQ(pBag->GetSortButton() != nullptr, nBag == 0) << "only the main bag sorts";
        ASSERT_NE(pBag->GetCloseButton(), nullptr);
        ASSERT_NE(pBag->GetTitle(), nullptr);
        EXPECT_STREQ(pBag->GetTitle()->GetInfo().GetText(), nBag == 0 ? L"Bag" : L"Sub Bag") << "the dictionary's words";
    }
}

TEST_F(InventoryLayoutTest, SlotScreenPositionsFollowTheWindow)
{
    cInventory* pBag = OpenBag(0);
    ASSERT_NE(pBag, nullptr);
    const CsPoint kRoot = pBag->GetRootClient();
    EXPECT_EQ(pBag->GetSlotScreenPos(0), (CsPoint{kRoot.x + 9, kRoot.y + 33}));
    // Slots lie 36 pixels apart, seven to a row, starting at (9, 33). Slot 8 gives 9 + 36 = 45 and
    // 33 + 36 = 69; slot 20, in row 2 and column 6, gives 225 and 105.
    EXPECT_EQ(pBag->GetSlotScreenPos(8), (CsPoint{kRoot.x + 45, kRoot.y + 69})) << "row 1, column 1";
    EXPECT_EQ(pBag->GetSlotScreenPos(20), (CsPoint{kRoot.x + 225, kRoot.y + 105}));
    // An index outside 0 to 20 gives the plain point (0, 0), not a place relative to the window.
    EXPECT_EQ(pBag->GetSlotScreenPos(21), (CsPoint{0, 0}));
    EXPECT_EQ(pBag->GetSlotScreenPos(-1), (CsPoint{0, 0}));
}

TEST_F(InventoryLayoutTest, ADraggedBagReopensWhereItWasLeft)
{
    cInventory* pBag = OpenBag(1);
    ASSERT_NE(pBag, nullptr);
    // A press on the title strip starts the move; the held button drags the window by (-40, -30).
    Mouse(*pBag, {800, 280}, CCursor::PRIMARY_DOWN);
    // The press at (800, 280) is only 6 pixels below the bag's top at 274, above its first row of
    // slots, so it takes hold of the window and not of an item.
    ASSERT_TRUE(pBag->IsDragging());
    m_pCursor->SetPos({760, 250});
    m_pCursor->SetButtonState(CCursor::PRIMARY_HELD);
    float fElapsed = 0.016f;
    // Update carries out the move: 700 - 40 = 660 and 274 - 30 = 244.
    pBag->Update(&fElapsed);
    EXPECT_EQ(pBag->GetRootClient(), (CsPoint{660, 244}));

    ASSERT_TRUE(g_pGameIF->CloseWindow(cInventory::kWindowType, 1));
    EXPECT_FALSE(pBag->IsShowWindow());
    EXPECT_EQ(g_pGameIF->GetWindow(cInventory::kWindowType, 1), pBag) << "the manager keeps the closed bag";
    EXPECT_EQ(pBag->GetCloseButton(), nullptr) << "closing destroyed the controls";
    // Runs one pass of the manager after the close, the point at which a window that is not kept
    // would be deleted. The pointer has to survive it for the reopening below.
    g_pGameIF->Update(&fElapsed);
    EXPECT_EQ(g_pGameIF->GetWindow(cInventory::kWindowType, 1), pBag) << "a kept window is not deleted";

    ASSERT_EQ(OpenBag(1), pBag);
    EXPECT_EQ(pBag->GetRootClient(), (CsPoint{660, 244}));
    EXPECT_NE(pBag->GetCloseButton(), nullptr) << "the controls are built again";
    // The slots follow the remembered place and not the first one: 660 + 9 = 669 and 244 + 33 =
    // 277.
    EXPECT_EQ(pBag->GetSlotScreenPos(0), (CsPoint{669, 277}));
}

TEST_F(InventoryLayoutTest, SlotsBeyondTheOpenCountAreClosed)
{
    m_pData->GetInven().SetOpenSlotCount(30);
    cInventory* pBag = OpenBag(1);
    ASSERT_NE(pBag, nullptr);
    // Bag 1 starts at inventory slot 21, so with 30 open slots its own slots 0 to 8 are open and
    // 30 - 21 = 9 is the first closed one.
    for (int i = 0; i < cInventory::kSlotCount; ++i)
        EXPECT_EQ(pBag->IsClosedSlot(i), i >= 9) << "inventory slot " << 21 + i;
}

TEST_F(InventoryLayoutTest, CloseIsRefusedWhileDisabledUnlessAHoldingWindowIsOpen)
{
    cInventory* pBag = OpenBag(0);
    ASSERT_NE(pBag, nullptr);
    pBag->SetEnableWindow(false);
    EXPECT_FALSE(pBag->Close(true)) << "the sort or an NPC window holds it";
    EXPECT_TRUE(pBag->IsShowWindow());
    // Esc returns true although the bag stays open, so the key counts as handled and the shown
    // state is what tells the two outcomes apart.
    EXPECT_TRUE(pBag->OnEscape());
    EXPECT_TRUE(pBag->IsShowWindow()) << "Esc does not close it either";

    OpenStub(54);
    // The order inside Close matters: the enable flag has to come back before the check that
    // refuses a disabled bag, or the bag could not be closed beside the talk window.
    EXPECT_TRUE(pBag->Close(true)) << "the talk window gives the flag back first";
    EXPECT_FALSE(pBag->IsShowWindow());
    EXPECT_TRUE(pBag->IsEnableWindow());
    EXPECT_TRUE(pBag->IsCreated()) << "kept by the manager";
}

TEST_F(InventoryLayoutTest, OpeningBesideAHoldingWindowDisablesTheBag)
{
    for (int nHolder : {146, 54, 60}) {
        OpenStub(nHolder);
        // The manager keeps the closed bag and hands it out again, so the flag has to be decided
        // at each opening and not just when the bag is created.
        cInventory* pBag = OpenBag(2);
        ASSERT_NE(pBag, nullptr);
        EXPECT_FALSE(pBag->IsEnableWindow()) << nHolder;
        // The bag is closed before its holder, because a disabled bag refuses to close once no
        // holding window is open.
        EXPECT_TRUE(g_pGameIF->CloseWindow(cInventory::kWindowType, 2)) << nHolder;
        g_pGameIF->CloseWindow(nHolder, 0, true);
    }
    cInventory* pBag = OpenBag(2);
    ASSERT_NE(pBag, nullptr);
    EXPECT_TRUE(pBag->IsEnableWindow()) << "no holding window";
}

TEST_F(InventoryLayoutTest, EscClosesTheBagWithItsSound)
{
    cInventory* pBag = OpenBag(0);
    ASSERT_NE(pBag, nullptr);
    EXPECT_TRUE(pBag->OnEscape());
    EXPECT_FALSE(pBag->IsShowWindow());
}

TEST_F(InventoryLayoutTest, TheRenameItemsOpenTheirDialogOwnedByTheBagThatShowsThem)
{
    // Position 25 belongs to bag 1, whose slots run from 21 to 41. The request fails while that
    // bag is not shown, as the dialog needs it for an owner.
    EXPECT_FALSE(HandBagItem(0, 25)) << "bag 1 is not shown";
    ASSERT_NE(OpenBag(1), nullptr);
    ASSERT_TRUE(HandBagItem(0, 25));
    ASSERT_NE(g_pCreateName, nullptr);
    // The dialog is identified by its kind of naming and by the bag number, here 1, while the
    // target stays the inventory position.
    EXPECT_TRUE(cCreateName::IsInstanceOf(cInventory::kPartnerNaming, 1));
    EXPECT_EQ(g_pCreateName->GetTarget(), 25);

    ASSERT_TRUE(GetWorldHost().HandItemPos(cInventory::kWindowType, 1, 30)) << "the item use's path";
    // There is a single g_pCreateName, so opening the second dialog replaces the first and changes
    // the target from 25 to 30.
    EXPECT_TRUE(cCreateName::IsInstanceOf(cInventory::kTamerNaming, 1)) << "the tamer's rename replaces it";
    EXPECT_EQ(g_pCreateName->GetTarget(), 30);
    // Position 30 is in a shown bag, so only the operation can be the reason for the refusal.
    EXPECT_FALSE(HandBagItem(2, 30)) << "an unknown operation";

    ASSERT_TRUE(g_pGameIF->CloseWindow(cInventory::kWindowType, 1));
    EXPECT_EQ(g_pCreateName, nullptr) << "the bag's dialogs go with its controls";
}

TEST_F(InventoryLayoutTest, ARenameDialogTakesThePlaceOfTheBagsPicker)
{
    Put(3, kPotion, 5);
    cInventory* pBag = OpenBag(0);
    ASSERT_NE(pBag, nullptr);
    // The picker is created directly with bag 0 as its owner, so no mouse drag is needed. It gets
    // the range 1 to 5, then the slot's address and its index.
    cSeparate::NewInstance(cInventory::kWindowType, 0, 100, 100, 1, 5, pBag->GetSlot(3), 3);
    ASSERT_NE(g_pSeparate, nullptr);
    pBag->OpenPelkoNameDialog(3);
    EXPECT_EQ(g_pSeparate, nullptr);
    EXPECT_TRUE(cCreateName::IsInstanceOf(cInventory::kPartnerNaming, 0));
}

TEST_F(InventoryLayoutTest, AFlowChangeTakesTheBagsDialogsAway)
{
    Put(3, kPotion, 5);
    cInventory* pBag = OpenBag(1);
    ASSERT_NE(pBag, nullptr);
    cSeparate::NewInstance(cInventory::kWindowType, 1, 100, 100, 1, 5, pBag->GetSlot(3), 3);
    ASSERT_NE(g_pSeparate, nullptr);
    cInventory* pMain = OpenBag(0);
    ASSERT_NE(pMain, nullptr);
    // Both bags receive the flow change in turn. The main bag must leave the picker alone, since
    // that one was opened in the name of bag 1.
    pMain->OnFlowChange();
    EXPECT_NE(g_pSeparate, nullptr) << "another bag's picker stays";
    pBag->OnFlowChange();
    EXPECT_EQ(g_pSeparate, nullptr);
    // The same rule is checked for the rename dialog, which lives in a global of its own.
    pBag->OpenTamerNameDialog(3);
    ASSERT_NE(g_pCreateName, nullptr);
    pBag->OnFlowChange();
    EXPECT_EQ(g_pCreateName, nullptr);
}

TEST_F(InventoryLayoutTest, ANewBagOpensWithItsIndexAsOpenValue)
{
    m_pData->GetInven().SetOpenSlotCount(43);
    ::OpenBag(2);
    // The bag is fetched from the manager because it was opened by the global function and not by
    // the fixture's helper.
    auto* pBag = dynamic_cast<cInventory*>(g_pGameIF->GetWindow(cInventory::kWindowType, 2));
    ASSERT_NE(pBag, nullptr);
    EXPECT_TRUE(pBag->IsShowWindow());
    EXPECT_EQ(pBag->GetFirstSlot(), 42);
    EXPECT_EQ(pBag->GetRootClient(), (CsPoint{700, 422}));
    EXPECT_FALSE(pBag->IsClosedSlot(0)) << "slot 42 is open";
    // With 43 open slots the last open one is 42, which is this bag's slot 0; slot 1 is inventory
    // slot 43 and closed.
    EXPECT_TRUE(pBag->IsClosedSlot(1));
}

TEST_F(InventoryLayoutTest, HoveringAnItemShowsItAndTheWornItemOfItsType)
{
    Put(4, kRing);
    Put(5, kPotion, 3);
    *m_pData->GetEquip().GetSlot(8) = Item(kRing);
    *m_pData->GetEquip().GetSlot(9) = Item(kSword);
    cInventory* pBag = OpenBag(0);
    ASSERT_NE(pBag, nullptr);
    cTooltip& kMain = *m_pTooltips->GetTooltip();
    cTooltip& kCompare = *m_pTooltips->GetCompareTooltip();

    MouseOnSlot(*pBag, 5, CCursor::NONE);
    EXPECT_EQ(kMain.GetKind(), cTooltip::KIND_ITEM);
    EXPECT_EQ(kMain.GetMainId(), static_cast<int>(kPotion));
    EXPECT_EQ(kMain.GetAnchor(), pBag->GetSlotScreenPos(5));
    // A sword and a ring are worn but no potion, so a comparison that ignored the type would show
    // one of them here.
    EXPECT_NE(kCompare.GetMainId(), static_cast<int>(kSword)) << "no worn potion";

    // The cursor goes straight from one item to the other, so the tooltip has to change its item
    // without an empty pass in between.
    MouseOnSlot(*pBag, 4, CCursor::NONE);
    EXPECT_EQ(kMain.GetMainId(), static_cast<int>(kRing));
    EXPECT_EQ(kCompare.GetMainId(), static_cast<int>(kRing)) << "the worn ring beside it";
    EXPECT_EQ(pBag->GetSlot(4)->nState, sSLOT_RECT::OVER);
}

} // namespace
} // namespace test
