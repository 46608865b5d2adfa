// The slot queries of tooltips and item use: whether an item's period ran out, whether its kind has a
// time limit, and its effect value from its record, its rate byte or the skill it carries.
#include "client/world/playerdata/GetItemEffectValue.h"

#include "client/table/CsItemMng_records.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/cItemData.h"

#include "CharacterFakes.h"
#include "TamerTestSupport.h"
#include "support/net/game/FixedServerClock.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

namespace {

// End times are written as offsets from this second, so a case reads directly as ended, ending now
// or still running.
constexpr int32_t kNow = 1800000000;

constexpr uint32_t kPotion = 900;      // kind 51, skill 7001 (effects 16, 5, 16), base 10
constexpr uint32_t kTimedPotion = 901; // the same with time-limit kind 2
constexpr uint32_t kRateItem = 902;    // kind 29: the rate byte
constexpr uint32_t kRankItem = 903;    // kind 110 without a rank record
constexpr uint32_t kTamerItem = 904;   // kind 180: tamer skill of skill 7002
constexpr uint32_t kLostSkill = 905;   // a skill the table lacks
constexpr uint32_t kKindOne = 906;     // time-limit kind 1
constexpr uint32_t kPlain = 907;       // no linked id
constexpr uint32_t kTimedNow = 908;    // time-limit kind 2 with a limit of 0 minutes

// The hundreds of nType give the kind the constants speak of: 5101 is kind 51, 2901 kind 29 and
// 18001 kind 180. nLinked is a skill code for the kinds that carry a skill.
CsItemMng::sINFO Record(uint32_t nID, int32_t nType, int32_t nLinked, uint8_t nTimeKind = 0, int32_t nMinutes = 0)
{
    CsItemMng::sINFO kInfo = tamer_test::ItemRecord(nID, 1, nType);
    kInfo.nSkillCode = nLinked;
    // The base value in every record here. The expected sums start from this 10, so changing it
    // changes nearly every expectation below.
    kInfo.nCol11 = 10;
    kInfo.nTimeKind = nTimeKind;
    kInfo.nUsePeriodMinutes = nMinutes;
    return kInfo;
}

std::vector<CsItemMng::sINFO> Items()
{
    return { Record(kPotion, 5101, 7001),      Record(kTimedPotion, 5101, 7001, 2, 30),
             Record(kRateItem, 2901, 7001),    Record(kRankItem, 11001, 77),
             Record(kTamerItem, 18001, 7002),  Record(kLostSkill, 5101, 7999),
             Record(kKindOne, 5101, 7001, 1),  Record(kPlain, 5101, 0),
             Record(kTimedNow, 5101, 7001, 2, 0) };
}

// The helper from the fakes takes effect types without their values, so the values are put in
// afterwards, index by index. aType[i] and aValue[i] must describe the same effect.
CsSkillMng::sINFO SkillWithValues(int32_t nCode, const int32_t (&aType)[3], const int32_t (&aValue)[3])
{
    CsSkillMng::sINFO kSkill = world_test::Skill(nCode, 0.0f, 2, { { aType[0], 1 }, { aType[1], 1 }, { aType[2], 1 } });
    for (int i = 0; i < 3; ++i)
        kSkill.aApply[i].nValue = aValue[i];
    return kSkill;
}

class ItemEffectValueTest : public testing::Test
{
protected:
    // Dereferences the lookup without a check, so the id must be one from Items(). The absent id
    // 999 goes through Slot instead, which builds a stack without asking for the record.
    const CsItemMng::sINFO& Info(uint32_t nID) { return *FindRecord(g_pItemMng->GetItemMap(), nID); }
    // An end time of 0 stands for no end time set, which is why it is the default: such a slot
    // does not run out even for kinds 2 and 3.
    cItemData Slot(uint32_t nID, int32_t nEndTime = 0, uint8_t nRate = 0)
    {
        cItemData kSlot = tamer_test::ItemStack(nID, 1);
        kSlot.m_nEndTime = nEndTime;
        kSlot.m_nRate = nRate;
        return kSlot;
    }

    tamer_test::ItemTable m_kItems{ tamer_test::ItemTable::sRECORDS{ Items() } };
    // Skill 7001 adds 3 + 4 = 7 through its two effects of type 16; its 50 belongs to type 5 and
    // would show at once if it were added. Skill 7002 adds 20 + 1 = 21. The tamer item links code
    // 7002, the skill that tamer skill 12 names, not the number 12.
    test::SkillTable m_kSkills{ { SkillWithValues(7001, { 16, 5, 16 }, { 3, 50, 4 }),
                                  SkillWithValues(7002, { 16, 16, 0 }, { 20, 1, 0 }) },
                                { world_test::TamerSkill(12, 7002) } };
};

} // namespace

TEST_F(ItemEffectValueTest, OnlyTimeLimitKindsTwoAndThreeRunOut)
{
    struct sCASE
    {
        uint8_t nTimeKind;
        int32_t nEndTime;
        int32_t nNow;
        bool bOver;
    };
    // For kinds 2 and 3 the rows follow "end <= now", with 0 as the exception. So -1 is over even
    // at time 0, and an end equal to now is already over. The other kinds stay valid whatever the
    // end time.
    const sCASE aCases[] = {
        { 2, -1, kNow, true },       { 2, kNow, kNow, true },      { 3, kNow - 1, kNow, true },
        { 2, kNow + 1, kNow, false }, { 2, 0, kNow, false },       { 1, -1, kNow, false },
        { 0, kNow - 1, kNow, false }, { 4, -1, kNow, false },      { 2, kNow, 0, false },
        { 2, -1, 0, true },
    };
    for (const sCASE& kCase : aCases) {
        // A copy, so changing the time kind does not reach the record in the shared table.
        CsItemMng::sINFO kInfo = Info(kPotion);
        kInfo.nTimeKind = kCase.nTimeKind;
        EXPECT_EQ(Slot(kPotion, kCase.nEndTime).IsTimeOver(kInfo, kCase.nNow), kCase.bOver)
            << "kind " << int{ kCase.nTimeKind } << ", end " << kCase.nEndTime << ", now " << kCase.nNow;
    }
}

TEST_F(ItemEffectValueTest, KindsOneToThreeHaveATimeLimit)
{
    // Having a time limit and running out are separate questions: kind 1 answers true here, yet
    // IsTimeOver is false for it.
    CsItemMng::sINFO kInfo = Info(kPotion);
    const bool aExpected[] = { false, true, true, true, false };
    for (uint8_t nKind = 0; nKind < 5; ++nKind) {
        kInfo.nTimeKind = nKind;
        EXPECT_EQ(ItemHasTimeLimit(kInfo), aExpected[nKind]) << int{ nKind };
    }
}

TEST_F(ItemEffectValueTest, SetExpiredMarksTheEndTimeEnded)
{
    // The slot has 100 seconds left, so it would not be over without the call.
    cItemData kSlot = Slot(kTimedPotion, kNow + 100);
    kSlot.SetExpired();
    EXPECT_EQ(kSlot.m_nEndTime, -1);
    EXPECT_TRUE(kSlot.IsTimeOver(Info(kTimedPotion), kNow));
}

TEST_F(ItemEffectValueTest, ASkillAddsOnlyItsEffectsOfTypeSixteen)
{
    // The 50 of the type 5 effect is left out; with it the sum would be 67.
    EXPECT_EQ(Slot(kPotion).GetEffectValue(kNow), 10 + 3 + 4);
    EXPECT_EQ(Slot(kTimedPotion, kNow + 60).GetEffectValue(kNow), 17);
}

TEST_F(ItemEffectValueTest, AnItemWhosePeriodRanOutGivesItsBaseValue)
{
    // The period takes away the skill's part but not the base: 17 falls to 10, not to 0.
    EXPECT_EQ(Slot(kTimedPotion, -1).GetEffectValue(kNow), 10);
    EXPECT_EQ(Slot(kKindOne, -1).GetEffectValue(kNow), 17) << "a kind 1 item never runs out";
}

TEST_F(ItemEffectValueTest, KindsAnswerTheirOwnValue)
{
    EXPECT_EQ(Slot(kRateItem, 0, 42).GetRate(), 42);
    // The rate replaces the sum. The record also has base 10 and links skill 7001, yet neither is
    // added to the 42.
    EXPECT_EQ(Slot(kRateItem, 0, 42).GetEffectValue(kNow), 42) << "kinds 28 to 30 answer the rate byte";
    EXPECT_EQ(Slot(kRankItem).GetEffectValue(kNow), 10) << "kind 110 without its rank record: the base value";
    EXPECT_EQ(Slot(kTamerItem).GetEffectValue(kNow), 10 + 20 + 1) << "kind 180 goes through the tamer skill";
    // A linked code without a skill record adds nothing and leaves the base value standing.
    EXPECT_EQ(Slot(kLostSkill).GetEffectValue(kNow), 10);
    EXPECT_EQ(Slot(kPlain).GetEffectValue(kNow), 10);
    EXPECT_EQ(Slot(999).GetEffectValue(kNow), 0) << "an item the table lacks";
}

TEST_F(ItemEffectValueTest, AFreshSlotTakesItsEndTimeFromTheServerClock)
{
    // The clock must be in place before the calls, since the end time of a fresh slot is counted
    // from it: 30 minutes give kNow + 1800, and 0 minutes give kNow itself, which already counts
    // as over.
    test::FixedServerClock kClock(kNow);
    EXPECT_EQ(GetItemEffectValue(kTimedPotion), 17) << "ends 30 minutes from now";
    EXPECT_EQ(GetItemEffectValue(kTimedNow), 10) << "ends now: over";
    EXPECT_EQ(GetItemEffectValue(kRateItem), 10) << "the base value is the fresh slot's rate byte";
    EXPECT_EQ(GetItemEffectValue(999), 0);
}
