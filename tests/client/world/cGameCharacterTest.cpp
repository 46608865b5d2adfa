// A world character as the game protocol's handlers see it: one adapter per object, each operation
// forwarded to the object.
#include "CharMngTestSupport.h"
#include "CharacterFakes.h"
#include "PelkoTestSupport.h"

#include "client/world/CCharMng.h"
#include "client/world/CharacterPools.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/cGameCharacter.h"
#include "client/world/cSkillList.h"
#include "client/world/cStateFlags.h"
#include "support/client/FakeWorld.h"

#include <gtest/gtest.h>

#include <vector>

using pelko_test::PelkoTables;
using pelko_test::kPlain;
using world_test::ScopedCharMng;

namespace {

// The partners the manager makes go back to the pools when it clears; the pools are emptied after each
// test so that no later test takes a partner made over these tables.
class GameCharacter : public testing::Test
{
protected:
    // The destructor body runs after the test body has ended and its ScopedCharMng has gone, but
    // before the members are destroyed, so the pools are emptied while m_kTables still exists.
    ~GameCharacter() override { DestroyCharacterPools(); }

    PelkoTables m_kTables;
    test::FakeWorld m_kWorld;
};

} // namespace

TEST_F(GameCharacter, EachObjectHasOneAdapterAndNullHasNone)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    cGameCharacter* pAdapter = cGameCharacter::Of(pPelko);
    ASSERT_NE(pAdapter, nullptr);
    EXPECT_EQ(cGameCharacter::Of(pPelko), pAdapter) << "the second look-up answers the same adapter";
    EXPECT_EQ(pAdapter->GetObject(), pPelko);
    EXPECT_EQ(cGameCharacter::ObjectOf(pAdapter), pPelko);
    EXPECT_EQ(cGameCharacter::Of(nullptr), nullptr);
    EXPECT_EQ(cGameCharacter::ObjectOf(nullptr), nullptr);
    // ObjectOf takes the interface type, so it can be handed a character that is not a
    // cGameCharacter. It has to notice this and answer null, not read an object pointer out of a
    // foreign instance.
    net::IGameCharacter kForeign;
    EXPECT_EQ(cGameCharacter::ObjectOf(&kForeign), nullptr) << "a character this world did not hand out";
}

TEST_F(GameCharacter, APartnerMadeByTheManagerAnswersItsIdentityAndPlace)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    net::IGameCharacter& kCharacter = *cGameCharacter::Of(pPelko);
    EXPECT_EQ(kCharacter.GetKind(), net::IGameCharacter::KIND_PELKO);
    EXPECT_EQ(kCharacter.GetModelID(), pPelko->GetModelID());
    EXPECT_STREQ(kCharacter.GetName(), L"Gabu");
    // The object's kind stands above the low 12 bits and its index within them. Kind 1 with index
    // 12 gives 4096 + 12 = 4108, or 0x100C.
    EXPECT_EQ(kCharacter.GetUID(), (1 << 12) | 12);
    float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
    ASSERT_TRUE(kCharacter.GetPosition(fX, fY));
    EXPECT_FLOAT_EQ(fX, 100.0f);
    EXPECT_FLOAT_EQ(fY, 20.0f);
    ASSERT_TRUE(kCharacter.GetWorldPosition(fX, fY, fZ));
    // CreatePelko was given only 100 and 20, so the third coordinate has to come from the world's
    // ground height at that point.
    EXPECT_FLOAT_EQ(fZ, m_kWorld.GetHeight(100.0f, 20.0f));
    EXPECT_FLOAT_EQ(kCharacter.GetHeading(), pPelko->GetRotation());
    EXPECT_FLOAT_EQ(kCharacter.GetHeight(), pPelko->GetToolHeight());
    // From here on the adapter is compared with the object itself and not with fixed values, so
    // the checks hold whatever the tables say about this partner.
    EXPECT_EQ(kCharacter.HasStatBlock(), pPelko->GetBaseStat() != nullptr);
    EXPECT_EQ(kCharacter.IsLoaded(), pPelko->IsLoaded());
    EXPECT_EQ(kCharacter.GetAttribute(), pPelko->GetAttribute());
}

TEST_F(GameCharacter, ThePartnersStatsAndPlaceChangeThroughTheAdapter)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    // The checks below write to the stat block and read it directly, so the test stops here if the
    // partner has none.
    ASSERT_NE(pPelko->GetBaseStat(), nullptr);
    net::IGameCharacter& kCharacter = *cGameCharacter::Of(pPelko);
    kCharacter.SetHP(77);
    EXPECT_EQ(pPelko->GetBaseStat()->GetHP(), 77);
    kCharacter.SetMoveSpeed(640.0f);
    EXPECT_FLOAT_EQ(pPelko->GetBaseStat()->GetMoveSpeed(), 640.0f);
    kCharacter.SetLevel(33);
    EXPECT_EQ(pPelko->GetBaseStat()->m_nLevel, 33);
    // The stat block keeps the attack speed in thousandths of what the adapter answers: 1500 in
    // the block is an interval of 1.5.
    pPelko->GetBaseStat()->SetAttackSpeed(1500);
    EXPECT_FLOAT_EQ(kCharacter.GetAttackInterval(), 1.5f);
    EXPECT_FLOAT_EQ(kCharacter.GetAttackRange(), pPelko->GetAttackRange());
    // SetPos takes no height. The object must be put on the ground of the new place, so z is
    // looked up again for 40, 10 and the height from the old place is not kept.
    kCharacter.SetPos(40.0f, 10.0f);
    EXPECT_FLOAT_EQ(pPelko->GetPos().x, 40.0f);
    EXPECT_FLOAT_EQ(pPelko->GetPos().y, 10.0f);
    EXPECT_FLOAT_EQ(pPelko->GetPos().z, m_kWorld.GetHeight(40.0f, 10.0f)) << "on the ground";
    kCharacter.SetScale(2.0f);
    EXPECT_FLOAT_EQ(pPelko->GetScale(), 2.0f);
}

TEST_F(GameCharacter, KindsAreTheObjectClassIdsOfEveryTable)
{
    ScopedCharMng kScope;
    struct sCASE
    {
        int32_t nClassID;
        uint32_t uKind;
        int32_t nExpected;
    };
    // Classes 11 and 12 share UID kind 1, and 13 and 14 share kind 2, so the UID cannot tell the
    // player's own character from another one. GetKind therefore has to follow the class id.
    const sCASE kCases[] = {
        { 11, 1, net::IGameCharacter::KIND_PELKO_USER }, { 12, 1, net::IGameCharacter::KIND_PELKO },
        { 13, 2, net::IGameCharacter::KIND_TAMER_USER }, { 14, 2, net::IGameCharacter::KIND_TAMER },
        { 15, 4, net::IGameCharacter::KIND_MONSTER },
    };
    uint32_t nIDX = 1;
    for (const sCASE& kCase : kCases) {
        world_test::TestCharacter* pObject = kScope.Make(kCase.nClassID, kCase.uKind, nIDX);
        net::IGameCharacter* pCharacter = cGameCharacter::Of(pObject);
        EXPECT_EQ(pCharacter->GetKind(), kCase.nExpected) << kCase.nClassID;
        // Each case has its own index. The first object answers (1 << 12) | 1 = 0x1001 and the
        // last one (4 << 12) | 5 = 0x4005.
        EXPECT_EQ(pCharacter->GetUID(), (kCase.uKind << 12) | nIDX) << kCase.nClassID;
        EXPECT_STREQ(pCharacter->GetName(), L"") << "a nameless object answers the empty name";
        EXPECT_FALSE(pCharacter->HasStatBlock());
        // These two calls have no result to compare. They pass by returning, which needs the
        // adapter to test for a stat block before it writes.
        pCharacter->SetHP(5); // nothing to write: no stat block
        pCharacter->SetMoveSpeed(5.0f);
        ++nIDX;
    }
}

TEST_F(GameCharacter, BuffsAndControlLocksReachThePartnersOwnRecords)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    net::IGameCharacter& kCharacter = *cGameCharacter::Of(pPelko);
    const uint32_t nBuff = CPelko::kLimitAreaBuff;
    EXPECT_FALSE(kCharacter.HasBuff(nBuff));
    // The buff is added and removed through the adapter but also looked up in the partner's own
    // list, so an adapter that only remembered the buff itself would fail.
    kCharacter.AddBuff(nBuff, 0, 0, 1, 0);
    EXPECT_TRUE(pPelko->GetBuffList()->HasBuff(nBuff));
    EXPECT_TRUE(kCharacter.HasBuff(nBuff));
    kCharacter.RemoveBuff(nBuff);
    EXPECT_FALSE(pPelko->GetBuffList()->HasBuff(nBuff));

    kCharacter.SetControlLock(1, true);
    EXPECT_TRUE(pPelko->IsControlLocked(1));
    kCharacter.SetControlLock(1, false);
    EXPECT_FALSE(pPelko->IsControlLocked(1));
}

TEST_F(GameCharacter, AnObjectWithoutABuffListTakesNoBuff)
{
    ScopedCharMng kScope;
    net::IGameCharacter& kCharacter = *cGameCharacter::Of(kScope.Make(15, 4, 3));
    // The add has nowhere to go and must be dropped, so the look-up after it still answers false.
    // The remove passes by returning.
    kCharacter.AddBuff(CPelko::kLimitAreaBuff, 0, 0, 1, 0);
    EXPECT_FALSE(kCharacter.HasBuff(CPelko::kLimitAreaBuff));
    kCharacter.RemoveBuff(CPelko::kLimitAreaBuff);
}

TEST_F(GameCharacter, TheScaleAnswerSetsTheCurrentScaleAndKeepsTheBase)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    net::IGameCharacter& kCharacter = *cGameCharacter::Of(pPelko);
    // SetScale sets the base scale too. Starting from 1.0 makes the two values differ once the
    // current scale becomes 1.5.
    kCharacter.SetScale(1.0f);
    kCharacter.SetCurrentScale(1.5f);
    EXPECT_FLOAT_EQ(kCharacter.GetScale(), pPelko->GetScale());
    EXPECT_FLOAT_EQ(pPelko->GetScale(), 1.5f);
    EXPECT_FLOAT_EQ(pPelko->m_fOrgScale, 1.0f) << "the base scale is kept";
    pPelko->m_fModelSize = 80.0f;
    EXPECT_FLOAT_EQ(kCharacter.GetModelSize(), 80.0f);
}

TEST_F(GameCharacter, EndingCooldownsEndsOnlyTheRunningOnesOfThatCharacter)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    std::vector<CsSkillMng::sINFO> kBasicActions;
    for (int32_t nCode = 1000001; nCode <= 1000008; ++nCode)
        kBasicActions.push_back(world_test::Skill(nCode));
    // The skill table has to be in place before BuildTamerList, which fills the partner's list
    // from the codes 1000001 to 1000008.
    const world_test::GameTables kSkillTable(kBasicActions, {}, {});
    cSkillList& kSkills = *pPelko->GetSkillList();
    kSkills.BuildTamerList(pPelko, nullptr, 0);
    // Entries 0 and 1 are dereferenced below, so the list must hold at least two.
    ASSERT_GE(kSkills.GetCount(), 2);
    cSkillList::sSKILL& kCooling = *kSkills.GetSkill(0);
    // This cooldown starts now and lasts 30 seconds, so it is running. The other one started 60
    // seconds ago with the same length and ended 30 seconds ago.
    kCooling.dCoolStart = g_dGameTime;
    kCooling.dCoolLength = 30.0;
    cSkillList::sSKILL& kDone = *kSkills.GetSkill(1);
    kDone.dCoolStart = g_dGameTime - 60.0;
    kDone.dCoolLength = 30.0;

    cGameCharacter::Of(kScope.Make(15, 4, 3))->EndSkillCooldowns(); // no skill list of its own: nothing
    EXPECT_TRUE(kCooling.IsCooling(g_dGameTime));

    cGameCharacter::Of(pPelko)->EndSkillCooldowns();
    EXPECT_FALSE(kCooling.IsCooling(g_dGameTime));
    // Ending a cooldown resets its start to kNeverUsed. The finished entry keeps its old start,
    // which shows that the walk tests each entry for a running cooldown before it writes.
    EXPECT_EQ(kCooling.dCoolStart, cSkillList::kNeverUsed);
    EXPECT_EQ(kDone.dCoolStart, g_dGameTime - 60.0) << "a finished cooldown is left as it was";
}

TEST_F(GameCharacter, TheServersConditionValueReachesThePartnersConditionFlags)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    cGameCharacter::Of(pPelko)->ApplyConditionValue(cStateFlags::LABEL_REFRESH);
    // The whole flag word is compared, so the value must arrive without any other flag being set
    // beside it.
    EXPECT_EQ(pPelko->GetCondition()->GetFlags(), uint32_t(cStateFlags::LABEL_REFRESH));
}
