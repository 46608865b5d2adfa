// Quick-slot pages: putting items and skills into entries, the kind check, handing a replaced entry to
// the cursor and re-counting the item entries.
#include "client/world/playerdata/QuickSlot.h"

#include "client/ui/CCursor.h"
#include "client/world/playerdata/CDataMng.h"

#include "TamerTestSupport.h"
#include "support/client/FakeMessageBoxes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr uint32_t kPotion = 600; // class 51: allowed
constexpr uint32_t kOre = 601;    // class 52: not allowed

sQUICKSLOT EmptyPage()
{
    // An empty entry is a pair, the kind KIND_EMPTY and the id kEmptyID, and tests compare both
    // halves. Every entry is therefore written out instead of being left at the zeros of the
    // initialiser.
    sQUICKSLOT kPage{};
    for (sQUICKSLOT::sENTRY& kEntry : kPage.aSlot)
        kEntry = {QuickSlot::KIND_EMPTY, sQUICKSLOT::kEmptyID};
    return kPage;
}

// Item entries hold id and count packed into one value, so a single comparison with this result
// checks both.
uint32_t ItemValue(uint32_t nID, uint32_t nCount) { return cItemData::PackType(nID, nCount); }

// The quick-slot functions take an inventory slot number but no inventory, so the fixture has to
// put its own player data behind g_pDataMng for the length of a test.
class QuickSlotTest : public testing::Test
{
protected:
    QuickSlotTest()
    {
        m_pSaved = g_pDataMng;
        g_pDataMng = &m_kData;
        // With 21 slots open, slots 0 to 20 are usable and slot 40, filled in a later test, lies
        // outside them.
        m_kData.GetInven().SetOpenSlotCount(21);
        m_pCursor = std::make_unique<CCursor>();
    }
    ~QuickSlotTest() override
    {
        // The cursor is destroyed while g_pDataMng still names the data it was created with. The
        // global is put back before m_kData itself is destroyed, so it does not dangle.
        m_pCursor.reset();
        g_pDataMng = m_pSaved;
    }

    tamer_test::ItemTable m_kItems{tamer_test::ItemTable::sRECORDS{
        {tamer_test::ItemRecord(kPotion, 99, 5101), tamer_test::ItemRecord(kOre, 99, 5201)}}};
    CDataMng m_kData;
    // This must stay below m_kData, because members are initialised in the order of declaration
    // and the reference is taken from that object.
    cData_Inven& m_kInven = m_kData.GetInven();
    CDataMng* m_pSaved = nullptr;
    test::FakeMessageBoxes m_kMessages;
    std::unique_ptr<CCursor> m_pCursor;
    sQUICKSLOT m_kPage = EmptyPage();
};

TEST_F(QuickSlotTest, AnItemOfAClassNotListedIsRefusedWithAMessage)
{
    m_kInven.SetSlot(0, tamer_test::ItemStack(kOre, 5));
    // The arguments are the inventory slot, the owner passed on to the cursor, the page and the
    // entry index.
    EXPECT_EQ(QuickSlot::SetQuickSlotItem(0, 1, m_kPage, 0), QuickSlot::REFUSED);
    EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{QuickSlot::kMsgNotAllowed});
    EXPECT_EQ(m_kPage.aSlot[0].nKind, QuickSlot::KIND_EMPTY);
}

TEST_F(QuickSlotTest, AnItemEntryShowsTheCountOfEveryInventorySlot)
{
    m_kInven.SetSlot(0, tamer_test::ItemStack(kPotion, 5));
    cItemData kTimed = tamer_test::ItemStack(kPotion, 3);
    kTimed.m_nEndTime = 1000;
    m_kInven.SetSlot(4, kTimed);
    // The expected count is 5 + 3 + 2 = 10: a stack with an end time and a stack outside the open
    // slots both count, although slot 0 was the one placed.
    m_kInven.SetSlot(40, tamer_test::ItemStack(kPotion, 2)); // beyond the open slots

    EXPECT_EQ(QuickSlot::SetQuickSlotItem(0, 1, m_kPage, 2), QuickSlot::WAS_EMPTY);
    EXPECT_EQ(m_kPage.aSlot[2].nKind, QuickSlot::KIND_ITEM);
    EXPECT_EQ(m_kPage.aSlot[2].nID, ItemValue(kPotion, 10));
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_NONE);
}

TEST_F(QuickSlotTest, AReplacedEntryGoesToTheCursorWithItsOwnerKindAndValue)
{
    m_kInven.SetSlot(0, tamer_test::ItemStack(kPotion, 5));
    // The upper bits are set so that the test can tell the whole value from the id. The cursor
    // must receive the plain 7.
    m_kPage.aSlot[3] = {QuickSlot::KIND_SKILL, 0xABC00000u | 7u};

    EXPECT_EQ(QuickSlot::SetQuickSlotItem(0, 2, m_kPage, 3), QuickSlot::REPLACED);
    EXPECT_EQ(m_pCursor->GetIconKind(), CCursor::ICON_QUICK_SLOT);
    EXPECT_EQ(m_pCursor->GetSubOwner(), 2);
    EXPECT_EQ(m_pCursor->GetSubKind(), static_cast<int>(QuickSlot::KIND_SKILL));
    EXPECT_EQ(m_pCursor->GetSubId(), 7);
    EXPECT_EQ(m_kPage.aSlot[3].nID, ItemValue(kPotion, 5));
}

TEST_F(QuickSlotTest, AnEntryIndexOutsideTheEightIsRefusedSilently)
{
    // The potion is an allowed item, so the refusals below come from the index alone. The valid
    // range is 0 to 7, and 8 and -1 lie just outside it. Unlike a refused kind, a bad index prints
    // no message.
    m_kInven.SetSlot(0, tamer_test::ItemStack(kPotion, 5));
    EXPECT_EQ(QuickSlot::SetQuickSlotItem(0, 1, m_kPage, 8), QuickSlot::REFUSED);
    EXPECT_EQ(QuickSlot::SetQuickSlotSkill(1, 0, 1, m_kPage, -1), QuickSlot::REFUSED);
    EXPECT_EQ(QuickSlot::PlaceQuickSlotEntry(1, QuickSlot::KIND_ITEM, kPotion, 1, m_kPage, 8),
              QuickSlot::REFUSED);
    EXPECT_TRUE(m_kMessages.kPrinted.empty());
}

struct sKIND_CASE
{
    int32_t nSetKind;
    int32_t nSkillKind;
    bool bAccepted;
};

class QuickSlotKindTest : public QuickSlotTest, public testing::WithParamInterface<sKIND_CASE>
{
};

TEST_P(QuickSlotKindTest, TheSkillKindMustSuitTheSet)
{
    const sKIND_CASE& kCase = GetParam();
    // The 4 between the two kinds is the skill's id and plays no part in the check. Each parameter
    // gets a new fixture, so an accepted skill always meets an empty entry.
    const int nAnswer = QuickSlot::SetQuickSlotSkill(kCase.nSetKind, 4, kCase.nSkillKind, m_kPage, 0);
    if (kCase.bAccepted) {
        EXPECT_EQ(nAnswer, QuickSlot::WAS_EMPTY);
        EXPECT_EQ(m_kPage.aSlot[0].nKind, QuickSlot::KIND_SKILL);
        EXPECT_TRUE(m_kMessages.kPrinted.empty());
    } else {
        EXPECT_EQ(nAnswer, QuickSlot::REFUSED);
        EXPECT_EQ(m_kPage.aSlot[0].nKind, QuickSlot::KIND_EMPTY);
        EXPECT_EQ(m_kMessages.kPrinted, std::vector<int>{QuickSlot::kMsgNotAllowed});
    }
}

// Equal kinds 1 and 3 match, but the rule is wider than equality: set 2 takes skill kinds 0 and 3,
// and set 0 takes skill kind 2. Set 0 is no wildcard, since it refuses skill kind 1.
INSTANTIATE_TEST_SUITE_P(Pairs, QuickSlotKindTest,
                         testing::Values(sKIND_CASE{1, 1, true}, sKIND_CASE{3, 3, true}, sKIND_CASE{2, 0, true},
                                         sKIND_CASE{0, 2, true}, sKIND_CASE{2, 3, true}, sKIND_CASE{1, 2, false},
                                         sKIND_CASE{2, 1, false}, sKIND_CASE{1, 3, false},
                                         sKIND_CASE{0, 1, false}));

TEST_F(QuickSlotTest, ASkillEntryKeepsTheUpperBitsOfItsValue)
{
    // The entry is empty by its kind, yet carries 0x00060000 above the id. Writing skill 5
    // replaces the id part and gives 0x00060005.
    m_kPage.aSlot[1] = {QuickSlot::KIND_EMPTY, 0x00060000u | sQUICKSLOT::kEmptyID};
    EXPECT_EQ(QuickSlot::SetQuickSlotSkill(1, 5, 1, m_kPage, 1), QuickSlot::WAS_EMPTY);
    EXPECT_EQ(m_kPage.aSlot[1].nID, 0x00060000u | 5u);
}

TEST_F(QuickSlotTest, ACarriedItemEntryIsCountedAndACarriedSkillIsKindChecked)
{
    m_kInven.SetSlot(1, tamer_test::ItemStack(kPotion, 12));
    // The carried value says one potion, but the entry must show the 12 in the inventory: the
    // carried count is not trusted.
    EXPECT_EQ(QuickSlot::PlaceQuickSlotEntry(1, QuickSlot::KIND_ITEM, ItemValue(kPotion, 1), 1, m_kPage, 5),
              QuickSlot::WAS_EMPTY);
    EXPECT_EQ(m_kPage.aSlot[5].nID, ItemValue(kPotion, 12));

    // Set 2 with skill kind 1 is a refused pair, and a refusal must leave the potion entry in
    // place. The next call passes set 1, which suits the same skill.
    EXPECT_EQ(QuickSlot::PlaceQuickSlotEntry(2, QuickSlot::KIND_SKILL, 3, 1, m_kPage, 5), QuickSlot::REFUSED);
    EXPECT_EQ(m_kPage.aSlot[5].nKind, QuickSlot::KIND_ITEM);
    EXPECT_EQ(QuickSlot::PlaceQuickSlotEntry(1, QuickSlot::KIND_SKILL, 3, 1, m_kPage, 5), QuickSlot::REPLACED);
    EXPECT_EQ(m_kPage.aSlot[5].nKind, QuickSlot::KIND_SKILL);
    // The id is masked out because placing a skill keeps the upper bits of the old value, which
    // here belonged to an item entry.
    EXPECT_EQ(m_kPage.aSlot[5].nID & QuickSlot::kIdMask, 3u);
    EXPECT_EQ(m_pCursor->GetSubId(), static_cast<int>(kPotion));
}

TEST_F(QuickSlotTest, ARecountUpdatesItemEntriesEmptiesGoneItemsAndLeavesSkills)
{
    m_kInven.SetSlot(0, tamer_test::ItemStack(kPotion, 7));
    m_kPage.aSlot[0] = {QuickSlot::KIND_ITEM, ItemValue(kPotion, 1)};
    // The inventory holds no ore, so the recount finds zero and must reset both the kind and the
    // id of this entry.
    m_kPage.aSlot[1] = {QuickSlot::KIND_ITEM, ItemValue(kOre, 4)};
    m_kPage.aSlot[2] = {QuickSlot::KIND_SKILL, 9};

    QuickSlot::RefreshQuickSlotItems(m_kPage);

    EXPECT_EQ(m_kPage.aSlot[0].nID, ItemValue(kPotion, 7));
    EXPECT_EQ(m_kPage.aSlot[1].nKind, QuickSlot::KIND_EMPTY);
    EXPECT_EQ(m_kPage.aSlot[1].nID, sQUICKSLOT::kEmptyID);
    EXPECT_EQ(m_kPage.aSlot[2].nKind, QuickSlot::KIND_SKILL);
    EXPECT_EQ(m_kPage.aSlot[2].nID, 9u);
}

TEST_F(QuickSlotTest, ACountBeyondWhatTheEntryHoldsShowsTheMostItCan)
{
    // A twentieth of the maximum in each of 21 slots adds up to about 1.05 times the maximum,
    // while no single stack exceeds it. The total must be capped before packing, or it would not
    // fit the count.
    for (int32_t i = 0; i < 21; ++i)
        m_kInven.SetSlot(i, tamer_test::ItemStack(kPotion, cItemData::MAX_COUNT / 20));
    m_kPage.aSlot[0] = {QuickSlot::KIND_ITEM, ItemValue(kPotion, 1)};
    QuickSlot::RefreshQuickSlotItems(m_kPage);
    EXPECT_EQ(m_kPage.aSlot[0].nID, ItemValue(kPotion, cItemData::MAX_COUNT));
}

} // namespace
