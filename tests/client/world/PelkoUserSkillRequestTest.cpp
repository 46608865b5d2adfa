// The player's partner's skill requests as the loopback game server receives them: a plain skill goes
// as the skill request (1015), a skill that takes items as the partner action request (1120).
#include "CharMngTestSupport.h"
#include "PelkoUserTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/world/cSkillList.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeMessageHooks.h"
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

CsSkillMng::sINFO Skill(int32_t nCode, uint16_t nItemRequire)
{
    CsSkillMng::sINFO k{};
    k.nCode = nCode;
    k.nItemRequire = nItemRequire;
    return k;
}

class PelkoUserSkillRequestTest : public test::ReadyGameConnectionTest
{
protected:
    PartnerTables m_kTables;
    test::FakeWorld m_kWorld;
    test::FakeClientClock m_kClock{ 1000 };
    test::FakeMessageHooks m_kMessages;
    PartnerHooks m_kHooks;
    world_test::ScopedPlayMode m_kMode{ 1 };
    test::SkillTable m_kSkills{ { Skill(kPlainSkill, 0), Skill(kItemSkill, 1) }, {} };
};

TEST_F(PelkoUserSkillRequestTest, APlainSkillIsTheSkillRequestAndAnItemSkillThePartnerAction)
{
    ASSERT_TRUE(m_kSkills.Loaded());
    Partner kPartner;
    cSkillList& kList = *kPartner.GetSkillList();
    kList.AddSkill(kPlainSkill, 0);
    kList.AddSkill(kItemSkill, 0);
    ASSERT_NE(kList.GetSkillData(0), nullptr);
    ASSERT_NE(kList.GetSkillData(1), nullptr);
    const auto nOwnID = static_cast<uint16_t>(kPartner.GetID());

    ASSERT_TRUE(kPartner.UseSkill(0, kTargetID));
    ExpectNext(protocol::TypeSkill, PayloadBuilder().U8(0).U16(nOwnID).U16(kTargetID).Data());
    EXPECT_EQ(kPartner.GetBehaviourState(), CPelkoUser::BH_SKILL_WAIT);

    // The slot byte of the current form's tree entry: kBase stands in slot 1.
    ASSERT_TRUE(kPartner.UseSkill(1, kTargetID));
    ExpectNext(protocol::TypePartnerSkillAction,
               PayloadBuilder().U16(nOwnID).U8(1).I32(kItemSkill).U16(kTargetID).Data());
    ExpectNothingBeforeMarker();
}

} // namespace
