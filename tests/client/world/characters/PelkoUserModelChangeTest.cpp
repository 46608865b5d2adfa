// The player's partner changing its model: a new form takes the running cooldowns of its skills from
// the start record, a mercenary swap takes the mercenary's base creature, evolution tree and cooldowns.
#include "CharMngTestSupport.h"
#include "CharacterFakes.h"
#include "PelkoUserTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/world/characters/cCharLabel.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/skills/cSkillList.h"
#include "support/client/FakeClientClock.h"
#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <cwchar>

using namespace user_test;

namespace {

constexpr int32_t kServerNow = 50000;
constexpr int32_t kMercenarySlot = 2;
constexpr uint32_t kUnknownBase = 32999; // a base creature the evolution table has no tree for
constexpr uint16_t kLevel10Slot = 2;     // the tree's slot of the kLevel10 form

class PelkoUserModelChange : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pSavedData = g_pDataMng;
        g_pDataMng = &m_kData;
        m_kScope.kManager.SetMyPelko(0, &m_kPartner);
        m_kPartner.MarkLoaded();
    }
    void TearDown() override
    {
        m_kScope.kManager.SetMyPelko(0, nullptr);
        g_pDataMng = m_pSavedData;
    }

    // The form's two skills with running cooldowns ending 30 and 60 seconds from now.
    static void GiveFormCooldowns(sCHAR_INFO& kRecord)
    {
        sEVOLUTION_SKILL_SLOT& kSkills = kRecord.aEvoSkill[3];
        kSkills.nKey = kLevel10Slot;
        kSkills.anSkill[0] = kFormSkillA;
        kSkills.anSkill[1] = kFormSkillB;
        kSkills.anExtra[0] = kServerNow + 30;
        kSkills.anExtra[1] = kServerNow + 60;
    }
    bool IsCooling(uint32_t nCode) const
    {
        const cSkillList& kSkills = *const_cast<Partner&>(m_kPartner).GetSkillList();
        const cSkillList::sSKILL* pEntry = kSkills.GetSkill(kSkills.FindSkillCode(static_cast<int32_t>(nCode)));
        return pEntry != nullptr && pEntry->IsCooling(g_dGameTime);
    }
    // The change was started toward a mercenary record, as the partner change answer starts it.
    void StartSwap(const sCHAR_INFO& kMercenary)
    {
        m_kData.GetTactics().SetRecord(kMercenarySlot, kMercenary);
        ASSERT_TRUE(m_kPartner.SetModelChange(kLevel10, kMercenarySlot, L"Merc", 1.0f, nullptr));
        ASSERT_EQ(m_kPartner.GetTacticsSlot(), kMercenarySlot);
    }

    PartnerTables m_kTables;
    test::FakeWorld m_kWorld;
    test::FakeClientClock m_kClock{ 1000 };
    test::FixedServerClock m_kServer{ kServerNow };
    test::SkillTable m_kSkills{ { world_test::Skill(kFormSkillA, 60000.0f), world_test::Skill(kFormSkillB, 60000.0f) },
                                {} };
    CDataMng m_kData;
    CDataMng* m_pSavedData = nullptr;
    world_test::ScopedCharMng m_kScope;
    Partner m_kPartner;
};

} // namespace

TEST_F(PelkoUserModelChange, ANewFormTakesBothCooldownsOfItsSkillsFromTheStartRecord)
{
    ASSERT_TRUE(m_kSkills.Loaded());
    GiveFormCooldowns(m_kData.GetPostLoad().GetPartnerRecord());
    m_kPartner.ChangeModel(kLevel10);
    ASSERT_EQ(m_kPartner.GetCurEvolSlotNumber(), kLevel10Slot);
    EXPECT_TRUE(IsCooling(kFormSkillA));
    EXPECT_TRUE(IsCooling(kFormSkillB));
    EXPECT_EQ(m_kPartner.GetBaseCreatureId(), static_cast<uint32_t>(kBase)) << "the same partner: the same tree";
}

TEST_F(PelkoUserModelChange, AFormWhoseCooldownsHaveEndedStartsReady)
{
    sCHAR_INFO& kRecord = m_kData.GetPostLoad().GetPartnerRecord();
    GiveFormCooldowns(kRecord);
    kRecord.aEvoSkill[3].anExtra[0] = kServerNow; // not a second ahead: over
    kRecord.aEvoSkill[3].nKey = kLevel10Slot + 1;  // another form's record is never read
    m_kPartner.ChangeModel(kLevel10);
    EXPECT_FALSE(IsCooling(kFormSkillA));
    EXPECT_FALSE(IsCooling(kFormSkillB));
}

// Reached as the character manager reaches it: through the partner class.
TEST_F(PelkoUserModelChange, AMercenarySwapTakesTheMercenarysTreeAndTheFirstCooldownOfEachPair)
{
    sCHAR_INFO kMercenary{};
    kMercenary.Init();
    kMercenary.kType = (static_cast<uint32_t>(kLevel10) << 15) | 5u;
    kMercenary.nBaseEvoUnit = kBase;
    GiveFormCooldowns(kMercenary);
    StartSwap(kMercenary);
    static_cast<CPelko&>(m_kPartner).ChangeModelEx(kLevel10, L"Merc");

    EXPECT_EQ(m_kPartner.GetPreviousBaseID(), static_cast<uint32_t>(kBase));
    EXPECT_EQ(m_kPartner.GetBaseCreatureId(), static_cast<uint32_t>(kBase));
    ASSERT_NE(m_kPartner.GetEvolTree(), nullptr);
    EXPECT_EQ(m_kPartner.GetCurEvolSlotNumber(), kLevel10Slot);
    EXPECT_STREQ(m_kPartner.GetLabel()->GetName(), L"Merc");
    EXPECT_TRUE(IsCooling(kFormSkillA));
    EXPECT_FALSE(IsCooling(kFormSkillB)) << "the second value of a pair is not carried over";
}

TEST_F(PelkoUserModelChange, AMercenaryOfAnotherTreeChangesTheBaseAndTheTreeWithIt)
{
    sCHAR_INFO kMercenary{};
    kMercenary.Init();
    kMercenary.kType = (static_cast<uint32_t>(kLevel10) << 15) | 5u;
    kMercenary.nBaseEvoUnit = kUnknownBase;
    StartSwap(kMercenary);
    ASSERT_NE(m_kPartner.GetEvolTree(), nullptr);
    static_cast<CPelko&>(m_kPartner).ChangeModelEx(kLevel10, L"Merc");

    EXPECT_EQ(m_kPartner.GetPreviousBaseID(), static_cast<uint32_t>(kBase));
    EXPECT_EQ(m_kPartner.GetBaseCreatureId(), kUnknownBase);
    EXPECT_EQ(m_kPartner.GetEvolTree(), nullptr) << "the tree follows the new base";
}
