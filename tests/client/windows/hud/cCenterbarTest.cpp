// The centre bar's pads: inert while switched off, what they take, use by click, drag out, the count
// refresh and the settings record they live in.
#include "QuickSlotTestSupport.h"

#include "client/table/cItemData.h"
#include "client/ui/cGameInterface.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/QuickSlot.h"

#include "support/TempDir.h"

namespace test {
namespace {

// Drives the two pads of the centre bar with a simulated cursor and checks the entries they leave
// behind. The entries live in the settings record g_pResist->m_CenterBar, which the pads and the
// tests share, so a test can write an entry directly and see a pad act on it. An entry is a kind
// and an ID that packs the item's type with its count. Tests that need the pads to react must
// first call SwitchOn(true); clicks then go through Mouse and the button-up calls, and drags
// through Drop.
constexpr uint32_t kEmpty = sQUICKSLOT::kEmptyID;

class cCenterbarTest : public QuickSlotTest {
protected:
    void SetUp() override
    {
        QuickSlotTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked before the settings record is used.
        if (HasFatalFailure())
            return;
        // Entry 1 claims three potions, but the inventory holds none until a test calls GiveItem.
        Entries()[1] = {1, cItemData::PackType(kPotion, 3)};
    }
    static sQUICKSLOT::sENTRY* Entries() { return g_pResist->m_CenterBar.aSlot; }
    static void SwitchOn(bool bOn) { g_pResist->m_CenterBar.bShown = bOn ? 1 : 0; }
    // Kind and ID are paired so that one comparison checks both.
    static std::pair<uint32_t, uint32_t> EntryOf(int nIndex)
    {
        return {Entries()[nIndex].nKind, Entries()[nIndex].nID};
    }
};

TEST_F(cCenterbarTest, ThePadsStandBesideTheCentreWithMirroredRows)
{
    EXPECT_EQ(Pad(0).GetRootClient(), (CsPoint{317, 395}));
    EXPECT_EQ(Pad(1).GetRootClient(), (CsPoint{612, 395}));
    EXPECT_EQ(Pad(0).GetRootSize(), (CsPoint{99, 58}));
    // Within a pad the two rows are 12 pixels out of line. The right pad swaps the offsets of the
    // left one, 4 and 16, so the pair looks symmetrical.
    EXPECT_EQ(Pad(0).GetSlot(0).left, 4);
    EXPECT_EQ(Pad(0).GetSlot(3).left, 16);
    EXPECT_EQ(Pad(1).GetSlot(0).left, 16);
    EXPECT_EQ(Pad(1).GetSlot(3).left, 4);
    EXPECT_EQ(Pad(1).GetSlot(5).top, 33);
    EXPECT_EQ(Pad(1).GetEntry(0), &Entries()[6]) << "the right pad holds entries 6-11";
}

TEST_F(cCenterbarTest, WhileSwitchedOffAClickAtAPadReachesTheWorld)
{
    // The potion is really there, so the click below fails only because the bar is off.
    GiveItem(0, kPotion, 3);
    SwitchOn(false);
    EXPECT_EQ(Mouse(Pad(0), PadPoint(0, 1), CCursor::PRIMARY_DOWN), 0);
    EXPECT_FALSE(Pad(0).OnLButtonUp(PadPoint(0, 1)));
    Drop(PadPoint(0, 2), 1, 0);
    EXPECT_EQ(Entries()[2].nKind, 0u) << "no pad takes the drop";
    // The refused drop leaves the icon on the cursor, so it has to be let go here.
    m_pCursor->ReleaseIcon();
    EXPECT_TRUE(m_kUses.kPositions.empty());
}

TEST_F(cCenterbarTest, OnlyFilledSlotsTakeTheMouse)
{
    SwitchOn(true);
    EXPECT_NE(Mouse(Pad(0), PadPoint(0, 1), CCursor::PRIMARY_DOWN), 0);
    EXPECT_EQ(Pad(0).GetSlot(1).nState, cCenterbar::SLOT_LEFT);
    // Pressing elsewhere also takes slot 1 out of its pressed state, as the next check shows.
    EXPECT_EQ(Mouse(Pad(0), PadPoint(0, 2), CCursor::PRIMARY_DOWN), 0) << "an empty slot lets the click through";
    EXPECT_EQ(Pad(0).GetSlot(1).nState, cCenterbar::SLOT_NORMAL);
    // With an icon held, even an empty slot has to react, since it may be where the icon is
    // dropped.
    m_pCursor->SetIcon(CCursor::ICON_INVENTORY, 0, 1, nullptr);
    EXPECT_NE(Mouse(Pad(0), PadPoint(0, 2), CCursor::NONE), 0) << "every slot takes part while an icon is held";
    EXPECT_EQ(Pad(0).GetSlot(2).nState, cCenterbar::SLOT_OVER);
    // While an icon is held the frame uses a fixed alpha; once it is released, the player's own
    // setting applies again.
    EXPECT_FLOAT_EQ(cCenterbar::FrameAlpha(), 0.7f);
    m_pCursor->ReleaseIcon();
    EXPECT_FLOAT_EQ(cCenterbar::FrameAlpha(), g_pResist->m_CenterBar.fAlpha);
}

TEST_F(cCenterbarTest, AClickUsesTheFirstInventorySlotOfTheItem)
{
    SwitchOn(true);
    GiveItem(4, kPotion, 3);
    // A second stack further back, to show that the search stops at the first match. The entry's
    // count of 3 plays no part in which stack is used.
    GiveItem(6, kPotion, 1);
    Mouse(Pad(0), PadPoint(0, 1), CCursor::PRIMARY_DOWN);
    EXPECT_TRUE(Pad(0).OnLButtonUp(PadPoint(0, 1)));
    EXPECT_EQ(m_kUses.kPositions, (std::vector<int32_t>{CDataMng::kPosInven + 4}));
    EXPECT_EQ(Pad(0).GetSlot(1).nState, cCenterbar::SLOT_NORMAL);

    Mouse(Pad(0), PadPoint(0, 1), CCursor::SECONDARY_DOWN);
    EXPECT_TRUE(Pad(0).OnRButtonUp(PadPoint(0, 1))) << "the right click is the left click";
    EXPECT_EQ(m_kUses.kPositions.size(), 2u);
}

// The press and release hit a filled slot, but with no GiveItem before them the search for the
// potion finds nothing, and the release answers false.
TEST_F(cCenterbarTest, AnEntryWhoseItemLeftTheInventoryUsesNothing)
{
    SwitchOn(true);
    Mouse(Pad(0), PadPoint(0, 1), CCursor::PRIMARY_DOWN);
    EXPECT_FALSE(Pad(0).OnLButtonUp(PadPoint(0, 1)));
    EXPECT_TRUE(m_kUses.kPositions.empty());
}

TEST_F(cCenterbarTest, DropsByItemTypeAndIconKind)
{
    SwitchOn(true);
    GiveItem(0, kScroll, 2);
    GiveItem(1, kCard, 1);
    GiveItem(2, kTicket, 1);
    GiveItem(3, kPotion, 4);
    // The cursor's icon, the entry it carries if it has one, and the expected outcome. nMessage 0
    // means nothing is printed. nHeldKind is what stays on the cursor: 0 after an accepted drop,
    // the same kind after a refused one.
    struct sCASE
    {
        const char* szName;
        int nKind, nId, nSubKind, nSubId;
        std::pair<uint32_t, uint32_t> kAfter;
        int nMessage;
        int nHeldKind;
    };
    // For kind 1, nId is the inventory slot filled above. The last case carries the bare potion
    // type, and the entry still ends up with a count of 4, which comes from the inventory.
    const sCASE kCases[] = {
        {"a scroll (type 32)", 1, 0, 0, 0, {1, cItemData::PackType(kScroll, 2)}, 0, 0},
        {"a card (type 195)", 1, 1, 0, 0, {0, kEmpty}, 11014, 1},
        {"a ticket (type 201)", 1, 2, 0, 0, {0, kEmpty}, 11014, 1},
        {"a quick-slot entry", 8, 0, 1, kPotion, {0, kEmpty}, 11014, 8},
        {"an entry of a pad", 9, 1, 1, kPotion, {1, cItemData::PackType(kPotion, 4)}, 0, 0},
    };
    for (const sCASE& kCase : kCases) {
        SCOPED_TRACE(kCase.szName);
        m_kMessages.kPrinted.clear();
        // Slot 3 is emptied each time, so no case inherits the entry of the one before or turns
        // into a swap.
        Entries()[3] = {0, kEmpty};
        EXPECT_TRUE(Drop(PadPoint(0, 3), kCase.nKind, kCase.nId, 9, kCase.nSubKind, kCase.nSubId));
        EXPECT_EQ(EntryOf(3), kCase.kAfter);
        EXPECT_EQ(Printed(), kCase.nMessage != 0 ? std::vector<int>{kCase.nMessage} : std::vector<int>{});
        EXPECT_EQ(m_pCursor->GetIconKind(), kCase.nHeldKind);
        m_pCursor->ReleaseIcon();
    }

    // The quick-slot bar's own rules: the scroll is refused there, the card taken.
    m_kMessages.kPrinted.clear();
    Drop(SlotPoint(0, 0), 1, 0);
    EXPECT_EQ(Printed(), (std::vector<int>{11014}));
    EXPECT_EQ(Set(0).aSlot[0].nKind, 0u);
    m_pCursor->ReleaseIcon();
    Drop(SlotPoint(0, 0), 1, 1);
    EXPECT_EQ(Set(0).aSlot[0].nKind, 1u);
}

TEST_F(cCenterbarTest, ADropOnAFilledSlotHandsTheOldEntryToTheCursor)
{
    SwitchOn(true);
    GiveItem(0, kScroll, 2);
    // The drop succeeds and swaps: the scroll takes the slot while the potion that was there moves
    // to the cursor.
    EXPECT_TRUE(Drop(PadPoint(0, 1), 1, 0));
    EXPECT_EQ(EntryOf(1), (std::pair<uint32_t, uint32_t>{1, cItemData::PackType(kScroll, 2)}));
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_CENTER_BAR);
    EXPECT_EQ(m_pCursor->GetIconId(), 1);
    EXPECT_EQ(m_pCursor->GetSubOwner(), 9);
    EXPECT_EQ(m_pCursor->GetSubKind(), 1);
    // The cursor carries the item type alone; the count packed into the entry is left out.
    EXPECT_EQ(m_pCursor->GetSubId(), static_cast<int>(kPotion));
    // 100 pixels below the slot is outside the pad's slots. OnDropIcon is called directly, so the
    // pad's own hit test has to refuse.
    m_pCursor->SetPos({PadPoint(0, 1).x, PadPoint(0, 1).y + 100});
    EXPECT_FALSE(Pad(0).OnDropIcon(CCursor::ICON_INVENTORY, 0, 1)) << "outside the slots nothing is taken";
}

TEST_F(cCenterbarTest, LeavingAPressedSlotPicksItsItemUp)
{
    SwitchOn(true);
    Mouse(Pad(0), PadPoint(0, 1), CCursor::PRIMARY_DOWN);
    // The button is still held when the cursor reaches slot 4; that move starts the drag of slot
    // 1, where the press began.
    Mouse(Pad(0), PadPoint(0, 4), CCursor::PRIMARY_HELD);
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_CENTER_BAR);
    EXPECT_EQ(m_pCursor->GetIconId(), 1);
    EXPECT_EQ(m_pCursor->GetSubKind(), 1);
    EXPECT_EQ(m_pCursor->GetSubId(), static_cast<int>(kPotion));
    // The entry is emptied at the pick-up already and does not wait for a drop.
    EXPECT_EQ(EntryOf(1), (std::pair<uint32_t, uint32_t>{0, kEmpty}));
    EXPECT_FALSE(Pad(0).IsFilled(1));
}

TEST_F(cCenterbarTest, TheCountRefreshEmptiesAnEntryWhoseLastItemWasUsed)
{
    GiveItem(2, kPotion, 1);
    cCenterbar::RefreshCounts();
    // The entry said 3; the refresh writes the inventory's real count into the ID.
    EXPECT_EQ(EntryOf(1), (std::pair<uint32_t, uint32_t>{1, cItemData::PackType(kPotion, 1)}));
    // A count of zero takes the last potion away, and then the whole entry is cleared, not just
    // its count.
    GiveItem(2, kPotion, 0);
    m_pData->RefreshQuickSlotCounts();
    EXPECT_EQ(EntryOf(1), (std::pair<uint32_t, uint32_t>{0, kEmpty})) << "the player data's refresh";
}

TEST_F(cCenterbarTest, TheRecordIsSavedAndReadBackWithTheCharacter)
{
    TempDir kFolder;
    // Declared after the folder and so destroyed before it: the working directory leaves the
    // folder before the folder is removed.
    ScopedCurrentDirectory kInFolder(kFolder.Path());
    g_pResist->LoadAccount(L"tester");
    g_pResist->LoadServer(L"Server1");
    g_pResist->LoadCharacter(L"Hero");
    // The first and the last entry, one in each pad, so a record cut short at either end would
    // show.
    Entries()[0] = {1, cItemData::PackType(kPotion, 3)};
    Entries()[11] = {1, cItemData::PackType(kScroll, 1)};
    g_pResist->m_CenterBar.bShown = 1;
    g_pResist->m_CenterBar.fAlpha = 0.8f;
    g_pResist->SaveCenterBar();
    // A copy by value, because the live record is overwritten in the next step.
    const sCENTER_BAR kSaved = g_pResist->m_CenterBar;
    // Wiping the live record first proves that the values compared below come from the file.
    g_pResist->SetCenterBarDefaults();
    ASSERT_EQ(Entries()[0].nKind, 0u);
    g_pResist->LoadCenterBar(L"Hero");
    for (int i = 0; i < sCENTER_BAR::kSlotCount; ++i) {
        EXPECT_EQ(Entries()[i].nKind, kSaved.aSlot[i].nKind) << i;
        EXPECT_EQ(Entries()[i].nID, kSaved.aSlot[i].nID) << i;
    }
    EXPECT_EQ(g_pResist->m_CenterBar.bShown, 1);
    EXPECT_FLOAT_EQ(g_pResist->m_CenterBar.fAlpha, 0.8f);
}

} // namespace
} // namespace test
