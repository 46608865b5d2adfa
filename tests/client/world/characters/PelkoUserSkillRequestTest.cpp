// The player's partner's skill requests as the loopback game server receives them: a plain skill goes
// as the skill request (1015), a skill that takes items as the partner action request (1120); and what a
// successful answer takes from the partner.
#include "CharMngTestSupport.h"
#include "PelkoUserTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/network/cCliGame.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/skills/cSkillList.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/net/game/GameConnection.h"
#include "support/net/game/GameTables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace user_test;
using test::PayloadBuilder;

constexpr int32_t kPlainSkill = 7101;
constexpr int32_t kItemSkill = 7102;
constexpr uint16_t kTargetID = 0x1234;

// Builds a skill record with all other fields zero. nItemRequire is what selects the request: 0
// leads to the plain skill request, 1 to the partner action.
CsSkillMng::sINFO Skill(int32_t nCode, uint16_t nItemRequire)
{
    CsSkillMng::sINFO k{};
    k.nCode = nCode;
    k.nItemRequire = nItemRequire;
    return k;
}

// Runs on the base fixture's ready connection, so the tests can compare the bytes that the
// loopback server receives with the expected payload.
class PelkoUserSkillRequestTest : public test::ReadyGameConnectionTest
{
protected:
    PelkoUserSkillRequestTest() { m_kHooks.KeepDeleted(); }

    PartnerTables m_kTables;
    test::FakeWorld m_kWorld;
    test::FakeClientClock m_kClock{ 1000 };
    test::FakeMessageBoxes m_kMessages;
    test::FakeWorldHost m_kHooks; // keeps the objects that leave the world
    test::FakePelkoTalk m_kSpeech; // what the partner says
    world_test::ScopedPlayMode m_kMode{ 1 };
    test::SkillTable m_kSkills{ { Skill(kPlainSkill, 0), Skill(kItemSkill, 1) }, {} };
};

TEST_F(PelkoUserSkillRequestTest, APlainSkillIsTheSkillRequestAndAnItemSkillThePartnerAction)
{
    ASSERT_TRUE(m_kSkills.Loaded());
    Partner kPartner;
    cSkillList& kList = *kPartner.GetSkillList();
    // The order of the AddSkill calls sets the indexes that UseSkill takes below: 0 is the plain
    // skill, 1 the item skill.
    kList.AddSkill(kPlainSkill, 0);
    kList.AddSkill(kItemSkill, 0);
    ASSERT_NE(kList.GetSkillData(0), nullptr);
    ASSERT_NE(kList.GetSkillData(1), nullptr);
    // Narrowed to 16 bits because both requests carry the partner's id as a U16.
    const auto nOwnID = static_cast<uint16_t>(kPartner.GetID());

    ASSERT_TRUE(kPartner.UseSkill(0, kTargetID));
    // Five bytes: a zero byte, then the partner's id and the target's id with two bytes each.
    ExpectNext(protocol::TypeSkill, PayloadBuilder().U8(0).U16(nOwnID).U16(kTargetID).Data());
    EXPECT_EQ(kPartner.GetBehaviourState(), CPelkoUser::BH_SKILL_WAIT);

    // The slot byte of the current form's tree entry: kBase stands in slot 1.
    ASSERT_TRUE(kPartner.UseSkill(1, kTargetID));
    // Nine bytes: own id (2), slot (1), skill code (4) and target (2). The skill goes out as its
    // code 7102, not as its list index 1.
    ExpectNext(protocol::TypePartnerSkillAction,
               PayloadBuilder().U16(nOwnID).U8(1).I32(kItemSkill).U16(kTargetID).Data());
    // Shows that the two calls sent one request each and nothing more.
    ExpectNothingBeforeMarker();
}

TEST_F(PelkoUserSkillRequestTest, ASuccessTakesTheCostsUnlessTheSkillFlagMeetsAnEffectOfKindTwo)
{
    CsSkillMng::sINFO kPlain = Skill(kPlainSkill, 0);
    kPlain.nRequiredValue = 30; // HP
    kPlain.nUseRequire2 = 20;   // KV
    CsSkillMng::sINFO kFree = Skill(kItemSkill, 0);
    kFree.nRequiredValue = 30;
    kFree.nUseRequire2 = 20;
    // The effect stands in the second entry, so looking at the first entry alone would miss it.
    // kPlain keeps zero in its effect types and so has no effect of kind 2.
    kFree.aApply[1].nType = 2;
    // Uses the same codes as the fixture's table, whose records cost nothing. The expected 30 HP
    // and 20 KV can only come from this one.
    const test::SkillTable kSkills{ { kPlain, kFree }, {} };
    ASSERT_TRUE(kSkills.Loaded());
    const double dSavedTime = g_dGameTime;
    // A recognisable time, so that the dCoolStart check below proves the cooldown began at the
    // moment of the answer. The old value is put back at the end.
    g_dGameTime = 77.0;

    struct sCASE
    {
        const char* szWhat;
        int32_t nIndex;
        uint8_t bFlag;
        int32_t nKVLeft;
        uint8_t bFlagAfter;
    };
    const sCASE aCases[] = {
        { "no flag: both costs", 1, 0, 480, 0 },
        { "the flag without an effect of kind 2: both costs", 0, 1, 480, 1 },
        { "the flag with an effect of kind 2: no KV, the flag used up", 1, 1, 500, 0 },
    };
    for (const sCASE& kCase : aCases) {
        SCOPED_TRACE(kCase.szWhat);
        // A new partner per row, because the costs, the flag and the cooldown of one row would
        // otherwise show up in the next.
        Partner kPartner;
        CPelkoUser::sUSER_STAT* pStat = kPartner.GetUserStat();
        ASSERT_NE(pStat, nullptr);
        pStat->SetMaxHP(1000);
        pStat->SetHP(1000);
        pStat->SetMaxKV(500);
        pStat->SetKV(500);
        cSkillList& kList = *kPartner.GetSkillList();
        kList.AddSkill(kPlainSkill, 0);
        kList.AddSkill(kItemSkill, 0);
        kPartner.SetSkillFlag(kCase.bFlag);

        EXPECT_TRUE(kPartner.OnSkillResult(1, kCase.nIndex));
        // HP falls from 1000 to 970 in all three rows: the flag waives the KV cost (500 instead of
        // 480) but not the HP cost.
        EXPECT_EQ(pStat->GetHP(), 970);
        EXPECT_EQ(pStat->GetKV(), kCase.nKVLeft);
        // The flag is spent only by a skill it applies to. In the second row the skill has no
        // effect of kind 2, so the flag stays 1 for a later one.
        EXPECT_EQ(kPartner.GetSkillFlag(), kCase.bFlagAfter);
        EXPECT_DOUBLE_EQ(kList.GetSkill(kCase.nIndex)->dCoolStart, 77.0) << "the cooldown starts";
    }
    g_dGameTime = dSavedTime;
}

TEST_F(PelkoUserSkillRequestTest, AFallenPartnerHoldsTheConnectionsSendsOnlyInOrdinaryPlay)
{
    for (const int32_t nMode : { 1, 2, 3 }) {
        SCOPED_TRACE(nMode);
        world_test::ScopedPlayMode kMode(nMode);
        // Without this reset the flag set in mode 1 would still be true in mode 2, where SetDie
        // has to leave it false.
        Game().SetCloseFlag(false);
        Partner kPartner;
        kPartner.SetDie(1);
        EXPECT_EQ(Game().GetCloseFlag(), nMode != 2);
    }
    // Mode 3 leaves the flag set, so it is cleared before the fixture takes the connection down.
    Game().SetCloseFlag(false);
}

} // namespace
