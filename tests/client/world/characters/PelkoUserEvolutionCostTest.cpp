// What the player's partner's evolution uses up (the tree entry's item from the inventory and, for a
// pending joint evolution, the device chip of the entry's fusion chip type), and the mercenary frames of a
// joint form's partner.
#include "CharMngTestSupport.h"
#include "PelkoUserTestSupport.h"
#include "TamerTestSupport.h"

#include "client/world/playerdata/CDataMng.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeMessageBoxes.h"

#include <gtest/gtest.h>

using namespace user_test;

namespace {

constexpr uint32_t kOtherChip = 9201; // a device chip of another type
constexpr uint32_t kFusionChip = 9202;
constexpr int32_t kItemIndex = 3;
constexpr int32_t kHeld = 5;
constexpr int32_t kOtherChipIndex = 1;
constexpr int32_t kFusionChipIndex = 4;

// The last argument carries the chip's type in its hundreds. Divided by 100, the fusion chip's
// value gives kFusionChipType, with the 3 dropped, and the other chip's gives one more, so only
// one of the two fits the tree entry.
std::vector<CsItemMng::sINFO> Items()
{
    return { tamer_test::ItemRecord(kEvolutionItem, 50, 8801),
             tamer_test::ItemRecord(kOtherChip, 1, (kFusionChipType + 1) * 100),
             tamer_test::ItemRecord(kFusionChip, 1, kFusionChipType * 100 + 3) };
}

class PelkoUserEvolutionCostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before a test creates a partner, so that objects leaving the world are kept by
        // the hooks.
        m_kHooks.KeepDeleted();
        m_pSavedData = g_pDataMng;
        // The code under test reaches the bag and the device through the global, so it is pointed
        // at this fixture's own data.
        g_pDataMng = &m_kData;
        m_kData.GetInven().SetOpenSlotCount(21);
    }
    // Runs before the members are destroyed, so the global does not keep pointing at m_kData after
    // its end.
    void TearDown() override { g_pDataMng = m_pSavedData; }

    // Fills the bag and the device afresh.
    void Stock()
    {
        m_kData.GetInven().SetSlot(kItemIndex, tamer_test::ItemStack(kEvolutionItem, kHeld));
        // The unwanted chip sits at index 1, ahead of the fusion chip at index 4. Code that took
        // the first chip it met, without comparing types, would fail the test.
        m_kData.GetVokar().GetChip(kOtherChipIndex)->m_nType = cItemData::PackType(kOtherChip, 1);
        m_kData.GetVokar().GetChip(kFusionChipIndex)->m_nType = cItemData::PackType(kFusionChip, 1);
    }

    PartnerTables m_kTables;
    tamer_test::ItemTable m_kItems{ tamer_test::ItemTable::sRECORDS{ Items() } };
    test::FakeWorld m_kWorld;
    test::FakeClientClock m_kClock{ 1000 };
    test::FakeMessageBoxes m_kMessages;
    test::FakeWorldHost m_kHooks; // keeps the objects that leave the world
    test::FakePelkoTalk m_kSpeech; // what the partner says
    CDataMng m_kData;
    CDataMng* m_pSavedData = nullptr;
    world_test::ScopedPlayMode m_kMode{ 1 };
};

TEST_F(PelkoUserEvolutionCostTest, AnEvolutionTakesItsItemAndAJointOneItsFusionChip)
{
    // One row is one evolution. nJointSlot 0 stands for no pending joint evolution, and nItemsLeft
    // and bFusionChipLeft are what must remain afterwards.
    struct sCASE
    {
        const char* szWhat;
        uint32_t nTarget;
        int32_t nFlag;
        int32_t nJointSlot;
        uint32_t nItemsLeft;
        bool bFusionChipLeft;
    };
    const sCASE aCases[] = {
        { "the entry's item and count", kLevel10, 0, 0, kHeld - kEvolutionItemCount, true },
        { "flag 1 uses nothing up", kLevel10, 1, 0, kHeld, true },
        { "an entry without an item", kLevel20, 0, 0, kHeld, true },
        { "a pending joint evolution: the chip of the type", kJoint, 0, 4, kHeld, false },
        { "no joint evolution pending: the chip stays", kJoint, 0, 0, kHeld, true },
        { "flag 1 keeps the chip too", kJoint, 1, 4, kHeld, true },
    };
    for (const sCASE& kCase : aCases) {
        SCOPED_TRACE(kCase.szWhat);
        // Earlier rows use up items and the chip, so each row starts again from kHeld units and
        // both chips.
        Stock();
        Partner kPartner;
        kPartner.MarkLoaded();
        kPartner.SetJointSlot(kCase.nJointSlot);
        // The start succeeds in all rows, also where nothing is used up, so the rows differ only
        // in what is left.
        ASSERT_TRUE(kPartner.StartEvolution(kCase.nTarget, kCase.nFlag));
        EXPECT_EQ(m_kData.GetInven().GetSlot(kItemIndex)->GetCount(), kCase.nItemsLeft);
        // Comparing the id covers both outcomes: a chip that was used up no longer reports
        // kFusionChip.
        EXPECT_EQ(m_kData.GetVokar().GetChip(kFusionChipIndex)->GetId() == kFusionChip, kCase.bFusionChipLeft);
        EXPECT_EQ(m_kData.GetVokar().GetChip(kOtherChipIndex)->GetId(), kOtherChip) << "another type stays";
    }
}

TEST_F(PelkoUserEvolutionCostTest, AnEvolutionTakesNoMoreThanTheBagHolds)
{
    // One unit instead of the kHeld that Stock would give. The evolution still starts, and the
    // count must stop at zero instead of wrapping around.
    m_kData.GetInven().SetSlot(kItemIndex, tamer_test::ItemStack(kEvolutionItem, 1));
    Partner kPartner;
    kPartner.MarkLoaded();
    ASSERT_TRUE(kPartner.StartEvolution(kLevel10, 0));
    EXPECT_EQ(m_kData.GetInven().GetSlot(kItemIndex)->GetId(), 0u) << "the last unit went, the slot is empty";
}

TEST_F(PelkoUserEvolutionCostTest, APendingJointFormShowsItselfInTheFramesOfItsJointPartner)
{
    // Builds a record whose base creature is the part that matters. The u suffix is needed:
    // 0x12345 has 17 bits, and shifted by 15 it fills all 32 bits (0x91A28000), which would not
    // fit a signed int.
    const auto Mercenary = [](uint32_t nBaseEvoUnit) {
        sCHAR_INFO kRecord{};
        kRecord.kType = 0x12345u << 15;
        kRecord.nBaseEvoUnit = nBaseEvoUnit;
        return kRecord;
    };
    cData_Tactics& kTactics = m_kData.GetTactics();
    // Three records, one match: slot 0 has another base creature, slot 1 has the right one, and
    // slot 4 has the right one but lies outside the frames. The expected list below therefore
    // holds slot 1 alone.
    kTactics.SetRecord(0, Mercenary(kLevel20));
    kTactics.SetRecord(1, Mercenary(kBase)); // the joint entry's partner
    kTactics.SetRecord(4, Mercenary(kBase)); // beyond the three frames
    Partner kPartner;
    // Drops whatever was recorded up to here, so that the checks see only what OnPartnerBound
    // reports.
    m_kHooks.kTactics.clear();

    kPartner.OnPartnerBound(0);
    EXPECT_TRUE(m_kHooks.kTactics.empty()) << "no joint evolution pending";
    // The pending joint slot is the only thing changed between the two calls, so it alone accounts
    // for the frame being shown.
    kPartner.SetJointSlot(4);
    kPartner.OnPartnerBound(0);
    const std::vector<std::pair<int32_t, uint32_t>> kExpected = { { 1, kJoint } };
    EXPECT_EQ(m_kHooks.kTactics, kExpected);
}

} // namespace
