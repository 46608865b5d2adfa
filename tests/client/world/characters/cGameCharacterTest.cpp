// A world character as the game protocol's handlers see it: one adapter per object, each operation
// forwarded to the object.
#include "CharMngTestSupport.h"
#include "CharacterFakes.h"
#include "PelkoTestSupport.h"
#include "TamerTestSupport.h"

#include "client/network/GamePayloads.h"
#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_AttackProp.h"
#include "client/object/CsC_EffectProp.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CMonster.h"
#include "client/world/characters/cCharLabel.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/characters/CharacterPools.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/characters/cGameCharacter.h"
#include "client/world/skills/cSkillList.h"
#include "client/world/characters/cStateFlags.h"
#include "support/client/FakeWorld.h"

#include <gtest/gtest.h>

#include <memory>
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
    // The manager is a local of the test body, so it has already cleared and handed its partners
    // back when this runs. A destructor body also runs before the members are destroyed, so the
    // pooled objects are deleted while the tables and the world still exist.
    ~GameCharacter() override { DestroyCharacterPools(); }

    // The player's own tamer and partner: the manager never pools them, so the test frees them.
    struct sRELEASE
    {
        // Takes an object apart in order: PreDelete, then ResetObject, then the delete. The object
        // must no longer be known to a living manager at this point. A unique_ptr does not call
        // its deleter on null, so no null check is needed there; the direct call in the tamer test
        // comes after an assertion that the pointer is set.
        void operator()(CsC_AvObject* pObject) const
        {
            pObject->PreDelete();
            pObject->ResetObject();
            delete pObject;
        }
    };
    using OwnedObject = std::unique_ptr<CsC_AvObject, sRELEASE>;

    // Builds a part set that dresses a tamer in nothing: entry i holds i as its middle value and
    // zeros around it, so entry 3 is { 0, 3, 0 }. The array position and the stored index
    // therefore agree.
    static CsC_PartObject::PartSet NoParts()
    {
        // The empty braces zero the whole set first, so an entry outside the loop's range would
        // still hold defined values.
        CsC_PartObject::PartSet kParts{};
        for (int32_t i = 0; i < CsC_PartObject::kPartInfoCount; ++i)
            kParts[static_cast<size_t>(i)] = { 0, i, 0 };
        return kParts;
    }

    // Declared ahead of the world, so the tables are built first and destroyed last.
    PelkoTables m_kTables;
    test::FakeWorld m_kWorld;
};

} // namespace

TEST_F(GameCharacter, EachObjectHasOneAdapterAndNullHasNone)
{
    // The scope owns the manager for this test. It comes first in the body, so what the test makes
    // through it exists inside the manager's lifetime.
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
    // The interface can be instantiated by itself, so a pointer to it does not prove that a world
    // object stands behind it. ObjectOf has to tell its own adapters from such a stranger and
    // answer null for it.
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
    // The UID packs the object kind above bit 12 and the index below it: kind 1 and index 12 give
    // 4096 + 12 = 4108.
    EXPECT_EQ(kCharacter.GetUID(), (1 << 12) | 12);
    float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
    ASSERT_TRUE(kCharacter.GetPosition(fX, fY));
    EXPECT_FLOAT_EQ(fX, 100.0f);
    EXPECT_FLOAT_EQ(fY, 20.0f);
    // Reuses fX and fY, and adds the height. The partner was created from x and y alone, so the
    // expected z is what the fake world reports as ground height at (100, 20).
    ASSERT_TRUE(kCharacter.GetWorldPosition(fX, fY, fZ));
    EXPECT_FLOAT_EQ(fZ, m_kWorld.GetHeight(100.0f, 20.0f));
    EXPECT_FLOAT_EQ(kCharacter.GetHeading(), pPelko->GetRotation());
    EXPECT_FLOAT_EQ(kCharacter.GetHeight(), pPelko->GetToolHeight());
    // These three compare the adapter with the object rather than with fixed values, so they hold
    // whether or not the model has loaded or the partner has a stat block.
    EXPECT_EQ(kCharacter.HasStatBlock(), pPelko->GetBaseStat() != nullptr);
    EXPECT_EQ(kCharacter.IsLoaded(), pPelko->IsLoaded());
    EXPECT_EQ(kCharacter.GetAttribute(), pPelko->GetAttribute());
}

TEST_F(GameCharacter, ThePartnersStatsAndPlaceChangeThroughTheAdapter)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    // The checks below go through this pointer directly, so the test stops here if the partner has
    // no stat block.
    ASSERT_NE(pPelko->GetBaseStat(), nullptr);
    net::IGameCharacter& kCharacter = *cGameCharacter::Of(pPelko);
    kCharacter.SetHP(77);
    EXPECT_EQ(pPelko->GetBaseStat()->GetHP(), 77);
    kCharacter.SetMoveSpeed(640.0f);
    EXPECT_FLOAT_EQ(pPelko->GetBaseStat()->GetMoveSpeed(), 640.0f);
    kCharacter.SetLevel(33);
    EXPECT_EQ(pPelko->GetBaseStat()->m_nLevel, 33);
    // Written on the block and read through the adapter, because the two use different units: 1500
    // in the block is answered as 1500 / 1000 = 1.5.
    pPelko->GetBaseStat()->SetAttackSpeed(1500);
    EXPECT_FLOAT_EQ(kCharacter.GetAttackInterval(), 1.5f);
    EXPECT_FLOAT_EQ(kCharacter.GetAttackRange(), pPelko->GetAttackRange());
    // The adapter takes x and y only. The z checked below must therefore be looked up again for
    // the new place, not kept from (100, 20).
    kCharacter.SetPos(40.0f, 10.0f);
    EXPECT_FLOAT_EQ(pPelko->GetPos().x, 40.0f);
    EXPECT_FLOAT_EQ(pPelko->GetPos().y, 10.0f);
    EXPECT_FLOAT_EQ(pPelko->GetPos().z, m_kWorld.GetHeight(40.0f, 10.0f)) << "on the ground";
    kCharacter.SetScale(2.0f);
    EXPECT_FLOAT_EQ(pPelko->GetScale(), 2.0f);
}

// Walks one bare test object per class id through the adapter. The kind that the adapter reports
// follows the class id, while the UID is built from the object kind, so 11 and 12 share UID kind 1
// and still answer different adapter kinds.
TEST_F(GameCharacter, KindsAreTheObjectClassIdsOfEveryTable)
{
    ScopedCharMng kScope;
    struct sCASE
    {
        int32_t nClassID;
        uint32_t uKind;
        int32_t nExpected;
    };
    // Class id, object kind for the UID, and the adapter kind expected from them.
    const sCASE kCases[] = {
        { 11, 1, net::IGameCharacter::KIND_PELKO_USER }, { 12, 1, net::IGameCharacter::KIND_PELKO },
        { 13, 2, net::IGameCharacter::KIND_TAMER_USER }, { 14, 2, net::IGameCharacter::KIND_TAMER },
        { 15, 4, net::IGameCharacter::KIND_MONSTER },
    };
    // Counts up with the cases so that no two objects share an index. The first UID is 4096 + 1 =
    // 4097 and the last is 4 * 4096 + 5 = 16389.
    uint32_t nIDX = 1;
    for (const sCASE& kCase : kCases) {
        world_test::TestCharacter* pObject = kScope.Make(kCase.nClassID, kCase.uKind, nIDX);
        net::IGameCharacter* pCharacter = cGameCharacter::Of(pObject);
        EXPECT_EQ(pCharacter->GetKind(), kCase.nExpected) << kCase.nClassID;
        EXPECT_EQ(pCharacter->GetUID(), (kCase.uKind << 12) | nIDX) << kCase.nClassID;
        EXPECT_STREQ(pCharacter->GetName(), L"") << "a nameless object answers the empty name";
        EXPECT_FALSE(pCharacter->HasStatBlock());
        pCharacter->SetHP(5); // nothing to write: no stat block
        pCharacter->SetMoveSpeed(5.0f);
        ++nIDX;
    }
}

// Writes through the adapter and checks the partner's own list, then the adapter's answer, so a
// copy kept in the adapter alone would not pass.
TEST_F(GameCharacter, BuffsAndControlLocksReachThePartnersOwnRecords)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    net::IGameCharacter& kCharacter = *cGameCharacter::Of(pPelko);
    const uint32_t nBuff = CPelko::kLimitAreaBuff;
    EXPECT_FALSE(kCharacter.HasBuff(nBuff));
    kCharacter.AddBuff(nBuff, 0, 0, 1, 0);
    EXPECT_TRUE(pPelko->GetBuffList()->HasBuff(nBuff));
    EXPECT_TRUE(kCharacter.HasBuff(nBuff));
    kCharacter.RemoveBuff(nBuff);
    EXPECT_FALSE(pPelko->GetBuffList()->HasBuff(nBuff));

    // Lock 1 is set and released by itself; setting all the locks together is covered by the
    // identity and stats test.
    kCharacter.SetControlLock(1, true);
    EXPECT_TRUE(pPelko->IsControlLocked(1));
    kCharacter.SetControlLock(1, false);
    EXPECT_FALSE(pPelko->IsControlLocked(1));
}

TEST_F(GameCharacter, AnObjectWithoutABuffListTakesNoBuff)
{
    ScopedCharMng kScope;
    // A bare object of class 15 has no buff list. Adding and removing must return without touching
    // one, and the query between them must still answer false.
    net::IGameCharacter& kCharacter = *cGameCharacter::Of(kScope.Make(15, 4, 3));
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
    // Puts the scale at a known 1.0 before the server's answer of 1.5, so the two values checked
    // afterwards, current and base, can be told apart.
    kCharacter.SetScale(1.0f);
    kCharacter.SetCurrentScale(1.5f);
    EXPECT_FLOAT_EQ(kCharacter.GetScale(), pPelko->GetScale());
    EXPECT_FLOAT_EQ(pPelko->GetScale(), 1.5f);
    EXPECT_FLOAT_EQ(pPelko->m_fOrgScale, 1.0f) << "the base scale is kept";
    // The model size is set directly on the object because the adapter is only asked to read it
    // here.
    pPelko->m_fModelSize = 80.0f;
    EXPECT_FLOAT_EQ(kCharacter.GetModelSize(), 80.0f);
}

TEST_F(GameCharacter, EndingCooldownsEndsOnlyTheRunningOnesOfThatCharacter)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    // Eight consecutive skill codes, 1000001 to 1000008, form the table from which the partner's
    // list is built below.
    std::vector<CsSkillMng::sINFO> kBasicActions;
    for (int32_t nCode = 1000001; nCode <= 1000008; ++nCode)
        kBasicActions.push_back(world_test::Skill(nCode));
    // Must be in place before the list is built and must stay alive while the list is used, so it
    // is a local of the whole test.
    const world_test::GameTables kSkillTable(kBasicActions, {}, {});
    cSkillList& kSkills = *pPelko->GetSkillList();
    kSkills.BuildTamerList(pPelko, nullptr, 0);
    // Slots 0 and 1 are dereferenced next, so a shorter list has to stop the test here.
    ASSERT_GE(kSkills.GetCount(), 2);
    cSkillList::sSKILL& kCooling = *kSkills.GetSkill(0);
    // Starts at the current game time and lasts 30, so it is still running when the adapter is
    // asked to end cooldowns.
    kCooling.dCoolStart = g_dGameTime;
    kCooling.dCoolLength = 30.0;
    cSkillList::sSKILL& kDone = *kSkills.GetSkill(1);
    // Started 60 ago with a length of 30, so it ran out 30 ago. Its start time is kept as a
    // witness: ending cooldowns must not rewrite it.
    kDone.dCoolStart = g_dGameTime - 60.0;
    kDone.dCoolLength = 30.0;

    cGameCharacter::Of(kScope.Make(15, 4, 3))->EndSkillCooldowns(); // no skill list of its own: nothing
    EXPECT_TRUE(kCooling.IsCooling(g_dGameTime));

    cGameCharacter::Of(pPelko)->EndSkillCooldowns();
    EXPECT_FALSE(kCooling.IsCooling(g_dGameTime));
    // A cooldown is ended by putting its start back to the never-used mark, which makes the slot
    // look as if the skill had not been cast, rather than by shortening its length.
    EXPECT_EQ(kCooling.dCoolStart, cSkillList::kNeverUsed);
    EXPECT_EQ(kDone.dCoolStart, g_dGameTime - 60.0) << "a finished cooldown is left as it was";
}

TEST_F(GameCharacter, TheServersConditionValueReachesThePartnersConditionFlags)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    cGameCharacter::Of(pPelko)->ApplyConditionValue(cStateFlags::LABEL_REFRESH);
    EXPECT_EQ(pPelko->GetCondition()->GetFlags(), uint32_t(cStateFlags::LABEL_REFRESH));
}

// Sets a partner, a tamer and a bare object side by side. Many operations mean something for one
// class only, so the test checks both that the right record changes and that the other classes
// give their neutral answer.
TEST_F(GameCharacter, IdentityAndStatsReachTheTamersAndPartnersOwnRecords)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    CTamer* pTamer = kScope.kManager.CreateTamer(9, 80001, 10, 20, 0.0f, L"Sora", NoParts(), 0);
    ASSERT_NE(pTamer, nullptr);
    world_test::TestCharacter* pBare = kScope.Make(15, 4, 3);

    // Each condition word lands where that class keeps it; an object without one answers 0.
    struct sCONDITION
    {
        net::IGameCharacter* pCharacter;
        uint32_t nFlags;
        uint32_t nExpected;
    };
    // The partner and the tamer get different bits, 0x40 and 0x2, so a value landing on the wrong
    // object would show up. The bare object is given 0x40 and must still answer 0.
    const sCONDITION kConditions[] = {
        { cGameCharacter::Of(pPelko), 0x40u, 0x40u },
        { cGameCharacter::Of(pTamer), 0x2u, 0x2u },
        { cGameCharacter::Of(pBare), 0x40u, 0u },
    };
    for (const sCONDITION& kCase : kConditions) {
        kCase.pCharacter->SetCondition(kCase.nFlags);
        EXPECT_EQ(kCase.pCharacter->GetCondition(), kCase.nExpected) << kCase.pCharacter->GetKind();
    }
    // Reads the objects without the adapter. The partner keeps its flags in a condition object,
    // while the tamer answers the word itself, and the adapter has to cover both forms.
    EXPECT_EQ(pPelko->GetCondition()->GetFlags(), 0x40u);
    EXPECT_EQ(pTamer->GetCondition(), 0x2u);

    // A tamer names its partner's index, a partner its owner's.
    net::IGameCharacter& kTamer = *cGameCharacter::Of(pTamer);
    net::IGameCharacter& kPelko = *cGameCharacter::Of(pPelko);
    kTamer.SetLinkedIndex(12);
    EXPECT_EQ(pTamer->GetPartnerIndex(), 12);
    EXPECT_EQ(kTamer.GetLinkedIndex(), 12);
    // Index 9 is the tamer's own index, so this is the partner's owner link. It can be written
    // through the adapter but not read back through it, which is why the object is asked first.
    kPelko.SetLinkedIndex(9);
    EXPECT_EQ(pPelko->GetOwnerTamerIDX(), 9);
    EXPECT_EQ(kPelko.GetLinkedIndex(), 0xFFFF) << "only a tamer answers its link";
    EXPECT_EQ(cGameCharacter::Of(pBare)->GetLinkedIndex(), 0xFFFF);

    pTamer->GetStateFlags()->Set(CTamer::kSeatedFlag);
    EXPECT_EQ(kTamer.GetStateFlags(), uint32_t(CTamer::kSeatedFlag));
    EXPECT_EQ(kPelko.GetStateFlags(), 0u) << "a partner has no tamer state flags";

    kPelko.SetDieMark(true);
    EXPECT_EQ(pPelko->m_bDie, 1);
    kPelko.SetDieMark(false);
    EXPECT_EQ(pPelko->m_bDie, 0);

    // All three locks are checked in one expression each way: after setting, every one must be on,
    // and after clearing, a single one left on fails the test.
    kPelko.SetAllControlLocks(true);
    EXPECT_TRUE(pPelko->IsControlLocked(0) && pPelko->IsControlLocked(1) && pPelko->IsControlLocked(2));
    kPelko.SetAllControlLocks(false);
    EXPECT_FALSE(pPelko->IsControlLocked(0) || pPelko->IsControlLocked(1) || pPelko->IsControlLocked(2));

    // Whether a partner is fighting or an object is riding is not forced here; the adapter has to
    // agree with whatever the object says.
    EXPECT_EQ(kPelko.IsBattle(), pPelko->IsBattle());
    EXPECT_FALSE(kTamer.IsBattle()) << "only a partner answers the fight";
    EXPECT_EQ(kTamer.IsRiding(), pTamer->IsRide());
    EXPECT_EQ(kPelko.IsRiding(), pPelko->IsRide());

    // HP steps are clamped by the block: another partner's HP is a fraction of 255.
    struct sSTEP
    {
        int32_t nStart;
        int32_t nDelta;
        int32_t nExpected;
    };
    // Start, change, result. 100 + 20 is 120; 100 - 150 would be -50 and stops at 0; 250 + 30
    // would be 280 and stops at 255.
    const sSTEP kSteps[] = { { 100, 20, 120 }, { 100, -150, 0 }, { 250, 30, 255 } };
    for (const sSTEP& kStep : kSteps) {
        // The start value is written anew for each step, so the steps do not build on one another.
        pPelko->GetBaseStat()->SetHP(kStep.nStart);
        kPelko.AddHP(kStep.nDelta);
        EXPECT_EQ(pPelko->GetBaseStat()->GetHP(), kStep.nExpected) << kStep.nStart << " " << kStep.nDelta;
    }
    // Another partner keeps no DS, experience or gauge: nothing of its block moves.
    const int32_t nShown = pPelko->GetBaseStat()->GetKV();
    kPelko.AddDS(10);
    kPelko.SetExp(5);
    kPelko.SetGauge(3.0f);
    EXPECT_EQ(pPelko->GetBaseStat()->GetKV(), nShown);
}

// Uses the player's own partner and tamer, whose user stat blocks do keep DS, experience and a
// gauge, as the counterpart to the other player's partner that ignores the same calls.
TEST_F(GameCharacter, ThePlayersOwnBlocksTakeDsExperienceAndTheGauge)
{
    // Locals are destroyed in reverse order, so declaring this before the scope means the manager
    // is gone when the partner is freed. Swapping the two lines would delete the partner under a
    // living manager.
    OwnedObject pOwnPelko; // outlives the manager, which only lets it go
    ScopedCharMng kScope;
    pOwnPelko.reset(kScope.kManager.CreatePelkoUser(0, 3, kPlain, 100, 20, 0.0f, L"Main", kPlain));
    auto* pPelko = static_cast<CPelkoUser*>(pOwnPelko.get());
    ASSERT_NE(pPelko, nullptr);

    net::IGameCharacter& kPelko = *cGameCharacter::Of(pPelko);
    CPelkoUser::sUSER_STAT& kPelkoStat = *pPelko->GetUserStat();
    // Puts the ceiling at 100 and the start at 50 for the steps below.
    kPelkoStat.SetMaxKV(100);
    kPelkoStat.SetKV(50);
    // These steps do build on one another: 50 + 20 is 70, 70 + 50 would be 120 and stops at 100,
    // and 100 - 300 stops at 0.
    const int32_t nSteps[][2] = { { 20, 70 }, { 50, 100 }, { -300, 0 } }; // delta, DS after it
    for (const auto& kStep : nSteps) {
        kPelko.AddDS(kStep[0]);
        EXPECT_EQ(kPelkoStat.GetKV(), kStep[1]) << kStep[0];
    }
    // Larger than 32 bits can hold, so a narrowing anywhere between the adapter and the block
    // would change the number.
    kPelko.SetExp(123456789012ull);
    EXPECT_EQ(kPelkoStat.GetExp(), 123456789012ll);
    kPelko.SetGauge(42.5f);
    EXPECT_FLOAT_EQ(kPelkoStat.GetGauge(), 42.5f);

    CTamerUser* pTamer = kScope.kManager.CreateTamerUser(5, 80001, 10, 20, 0.0f, L"Taichi", NoParts(), 0);
    ASSERT_NE(pTamer, nullptr);
    net::IGameCharacter& kTamer = *cGameCharacter::Of(pTamer);
    kTamer.SetExp(77);
    // Copied out, like the DS value below, because the expectations come after the tamer has been
    // freed.
    const int64_t nTamerExp = pTamer->GetUserStat()->GetExp();
    pTamer->GetUserStat()->SetMaxKV(100);
    // Sets the amount that GetKV reads for the tamer, so adding 25 to these 10 gives the 35
    // expected at the end.
    pTamer->GetUserStat()->SetGauge2(10);
    kTamer.AddDS(25);
    const int32_t nTamerDS = pTamer->GetUserStat()->GetKV();
    // This tamer is freed while the manager still lives, unlike the partner above. The manager has
    // to forget it first, both in its table under index 5 and as the player's own tamer, or it
    // would keep a pointer to a deleted object when it clears.
    kScope.kManager.Tamers().Remove(5);
    kScope.kManager.SetMyTamer(nullptr);
    sRELEASE()(pTamer);
    EXPECT_EQ(nTamerExp, 77);
    EXPECT_EQ(nTamerDS, 35);
}

TEST_F(GameCharacter, LookAndEffectsReachThePartnersAndTamersOwnRecords)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    ASSERT_NE(pPelko->GetEnchantStat(), nullptr);
    CTamer* pTamer = kScope.kManager.CreateTamer(9, 80001, 10, 20, 0.0f, L"Sora", NoParts(), 0);
    ASSERT_NE(pTamer, nullptr);
    net::IGameCharacter& kPelko = *cGameCharacter::Of(pPelko);
    net::IGameCharacter& kTamer = *cGameCharacter::Of(pTamer);

    // The protocol's enchant record is the partner's eleven words in their order.
    sENCHANT_STAT kEnchant;
    kEnchant.nKind = 2;
    kEnchant.nAttack = 15;
    kEnchant.nCritical = 12;
    kEnchant.nEvasion = 6;
    kEnchant.nValue12 = 900;
    kPelko.SetEnchantStat(kEnchant);
    const CPelko::sENCHANT_STAT& kWords = *pPelko->GetEnchantStat();
    // The named fields land at fixed positions: kind in word 0, attack in word 1, critical in word
    // 3, evasion in word 5 and nValue12 in word 10. The other words must be 0.
    const int32_t nExpected[CPelko::kEnchantWords] = { 2, 15, 0, 12, 0, 6, 0, 0, 0, 0, 900 };
    for (int i = 0; i < CPelko::kEnchantWords; ++i)
        EXPECT_EQ(kWords.anWord[i], nExpected[i]) << "word " << i;
    EXPECT_EQ(pPelko->CountEnchant().nFull, 1) << "the attack level counts as an enchant level";
    sENCHANT_STAT kRead;
    kPelko.GetEnchantStat(kRead);
    EXPECT_EQ(kRead, kEnchant);
    // Carries a marker value of 3, so a getter that clears or fills the record for an object
    // without enchant data would be caught.
    sENCHANT_STAT kUntouched;
    kUntouched.nAttack = 3;
    kTamer.GetEnchantStat(kUntouched);
    EXPECT_EQ(kUntouched.nAttack, 3) << "a tamer has no enchant record: the record is left as it was";
    kTamer.SetEnchantStat(kEnchant); // nothing to write

    // Keyed effects go through the object's effect property; an object without one has none to remove.
    EXPECT_TRUE(kPelko.HasEffectProperty());
    CsC_EffectProp* pEffects = pPelko->GetEffectProp();
    ASSERT_NE(pEffects, nullptr);
    pEffects->AddKeyedEffect("Mark.nif", 7001, 0, false, 1.0f, 0.0f);
    pEffects->AddKeyedEffect("Mark.nif", 7002, 0, false, 1.0f, 0.0f);
    // Counted after both additions, because an effect may not have been made at all. The check
    // further down expects one fewer only if there was something to remove, and otherwise still 0.
    const int32_t nKeyed = pEffects->GetKeyedEffectCount();
    kPelko.RemoveKeyedEffect(7001);
    EXPECT_EQ(pEffects->FindKeyedEffect(7001), nullptr);
    EXPECT_EQ(pEffects->GetKeyedEffectCount(), nKeyed - (nKeyed > 0 ? 1 : 0));
    world_test::TestCharacter* pBare = kScope.Make(15, 4, 3);
    EXPECT_FALSE(cGameCharacter::Of(pBare)->HasEffectProperty());
    cGameCharacter::Of(pBare)->RemoveKeyedEffect(7002);
    EXPECT_EQ(cGameCharacter::Of(pBare)->GetAnimation(), 0u) << "no animation property";

    // The playing animation as the animation property knows it.
    pPelko->SetAnimation(901101, 1.0f);
    // The adapter answers an unsigned number while the property keeps its own type, hence the
    // cast. The id is compared with the property's answer, not with 901101 itself.
    EXPECT_EQ(kPelko.GetAnimation(), static_cast<uint32_t>(pPelko->GetAniProp()->GetAniID()));

    kTamer.ShowGuildName(L"Orvanta");
    EXPECT_STREQ(pTamer->GetLabel()->GetGuildName(), L"Orvanta");
    kPelko.ShowGuildName(L"None"); // a partner shows no guild
    EXPECT_STRNE(pPelko->GetLabel()->GetGuildName(), L"None");

    // The seal companion is the tamer's pet: made at its place and taken away again.
    kPelko.CreateSealCompanion(52001, 0.5f); // a partner has none
    // Removing comes before any companion was made, so it must cope with a tamer that has no pet.
    kTamer.RemoveSealCompanion();
    EXPECT_EQ(pTamer->GetPet(), nullptr);
    kTamer.CreateSealCompanion(52001, 0.5f);
    // The pet may not have been made. Its place and its removal are checked only when there is
    // one; without this test the next line would dereference null.
    if (pTamer->GetPet() != nullptr) {
        EXPECT_FLOAT_EQ(pTamer->GetPet()->GetPos().x, pTamer->GetPos().x);
        kTamer.RemoveSealCompanion();
        EXPECT_EQ(pTamer->GetPet(), nullptr);
    }
}

TEST_F(GameCharacter, TheBuffListIsReadAndClearedThroughTheAdapter)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    net::IGameCharacter& kCharacter = *cGameCharacter::Of(pPelko);
    EXPECT_TRUE(kCharacter.GetBuffList().empty());
    const uint32_t nBuff = CPelko::kLimitAreaBuff;
    kCharacter.AddBuff(nBuff, 0, 0, 1, 0);
    // Held as a copy of its own, so the references stay readable whatever happens to the list
    // later.
    const std::vector<net::IGameCharacter::sBUFF_REF> kRefs = kCharacter.GetBuffList();
    ASSERT_EQ(kRefs.size(), 1u);
    // The size check above has established that the buff is in the list, so the look-up is
    // dereferenced at once. The record it leads to supplies the skill code and group that the
    // adapter's entry must repeat.
    const CsBuffMng::sBUFF_INFO* pRecord = pPelko->GetBuffList()->FindBuff(nBuff)->pBuff;
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(kRefs[0].nBuffID, nBuff);
    EXPECT_EQ(kRefs[0].nSkillCode, static_cast<uint32_t>(pRecord->GetSkillCode()));
    EXPECT_EQ(kRefs[0].nGroup, static_cast<int32_t>(pRecord->nGroup));

    kCharacter.ClearBuffs();
    EXPECT_FALSE(pPelko->GetBuffList()->HasBuff(nBuff));
    EXPECT_TRUE(kCharacter.GetBuffList().empty());
    // An object without a list answers an empty vector, so a caller can loop over the result
    // without asking first.
    EXPECT_TRUE(cGameCharacter::Of(kScope.Make(15, 4, 3))->GetBuffList().empty()) << "no buff list of its own";
}

TEST_F(GameCharacter, SkillsAreFoundStartedAndRemovedInTheCharactersOwnList)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    std::vector<CsSkillMng::sINFO> kSkillRecords;
    for (int32_t nCode = 1000001; nCode <= 1000008; ++nCode)
        kSkillRecords.push_back(world_test::Skill(nCode));
    // This code is in the skill table but not in the partner's list. It serves first as a known
    // skill the partner lacks and later as the one to add.
    kSkillRecords.push_back(world_test::Skill(2000001));
    const world_test::GameTables kSkillTable(kSkillRecords, {}, {});
    cSkillList& kSkills = *pPelko->GetSkillList();
    kSkills.BuildTamerList(pPelko, nullptr, 0);
    ASSERT_GE(kSkills.GetCount(), 2);
    net::IGameCharacter& kCharacter = *cGameCharacter::Of(pPelko);
    net::IGameCharacter& kBare = *cGameCharacter::Of(kScope.Make(15, 4, 3));

    // Taken from the built list instead of being written out, so the test does not depend on the
    // order in which the list was filled.
    const uint32_t nSecond = static_cast<uint32_t>(kSkills.GetSkillData(1)->nCode);
    struct sFIND
    {
        uint32_t nCode;
        int32_t nSlot;
    };
    // A skill in slot 1, a skill known to the table but missing from the list, and code 0. The
    // last two must both give -1, and HasSkill must follow from the slot being 0 or more.
    const sFIND kFinds[] = { { nSecond, 1 }, { 2000001, -1 }, { 0, -1 } };
    for (const sFIND& kFind : kFinds) {
        EXPECT_EQ(kCharacter.FindSkillSlot(kFind.nCode), kFind.nSlot) << kFind.nCode;
        EXPECT_EQ(kCharacter.HasSkill(kFind.nCode), kFind.nSlot >= 0) << kFind.nCode;
        EXPECT_EQ(kBare.FindSkillSlot(kFind.nCode), -1) << "no skill list of its own";
    }
    // One valid slot and the two nearest invalid ones: before the start, and the count itself,
    // which is one past the last slot. Invalid slots answer code 0.
    const int32_t kSlots[] = { 1, -1, kSkills.GetCount() };
    for (int32_t nSlot : kSlots)
        EXPECT_EQ(kCharacter.GetSkillCodeAt(nSlot), nSlot == 1 ? nSecond : 0u) << nSlot;

    kCharacter.StartSlotCooldownNow(1, 12.5f);
    // The start is compared exactly, not approximately, because the adapter must take over the
    // game clock's value unchanged.
    EXPECT_EQ(kSkills.GetSkill(1)->dCoolStart, g_dGameTime);
    EXPECT_DOUBLE_EQ(kSkills.GetSkill(1)->dCoolLength, 12.5);
    EXPECT_TRUE(kSkills.GetSkill(1)->IsCooling(g_dGameTime));
    kCharacter.StartSlotCooldownNow(kSkills.GetCount(), 5.0f); // past the list: nothing

    // A skill the server adds by code joins the list; removing it by code takes it out again.
    const int32_t nCount = kSkills.GetCount();
    kCharacter.AddSkill(2000001, 0);
    ASSERT_EQ(kSkills.GetCount(), nCount + 1);
    EXPECT_EQ(kCharacter.FindSkillSlot(2000001), nCount);
    EXPECT_FALSE(kSkills.GetSkill(nCount)->IsCooling(g_dGameTime)) << "no cooldown end was given";
    kCharacter.RemoveSkill(2000001);
    EXPECT_EQ(kSkills.GetCount(), nCount);
    EXPECT_FALSE(kCharacter.HasSkill(2000001));
    kCharacter.ResetSkillCooldowns(L"line"); // another player's partner: only the own partner resets
    // The 12.5 cooldown started on slot 1 earlier is still running because the game time has not
    // moved, so it shows that the reset changed nothing.
    EXPECT_TRUE(kSkills.GetSkill(1)->IsCooling(g_dGameTime));
}

TEST_F(GameCharacter, ATamersPartChangesAndAPartnerStartsItsEvolution)
{
    ScopedCharMng kScope;
    CTamer* pTamer = kScope.kManager.CreateTamer(9, 80001, 10, 20, 0.0f, L"Sora", NoParts(), 0);
    ASSERT_NE(pTamer, nullptr);
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);

    // The arguments are the item, the part slot and the extra value: slot 1 then holds item 3001
    // with extra 4.
    cGameCharacter::Of(pTamer)->SetParts(3001, 1, 4);
    EXPECT_EQ(pTamer->GetPartInfo(1).nItemID, 3001u);
    EXPECT_EQ(pTamer->GetPartInfo(1).nExtra, 4);
    cGameCharacter::Of(pPelko)->SetParts(3002, 1, 0); // a partner wears no parts

    // The evolution starts at once on a loaded model, else it waits as the partner's first request.
    const size_t nRequests = pPelko->GetRequestCount();
    cGameCharacter::Of(pPelko)->StartModelChange(pelko_test::kEvolved, false);
    if (pPelko->IsLoaded()) {
        EXPECT_EQ(pPelko->GetPendingModelId(), pelko_test::kEvolved);
        EXPECT_TRUE(pPelko->IsEvolving());
    } else {
        // Must hold before the request is read: only then does index nRequests exist. With none
        // waiting before, the new one is at index 0.
        ASSERT_EQ(pPelko->GetRequestCount(), nRequests + 1);
        EXPECT_EQ(pPelko->GetRequest(nRequests)->nModelID, pelko_test::kEvolved);
    }
    cGameCharacter::Of(pTamer)->StartModelChange(pelko_test::kEvolved, false); // a tamer does not evolve
}

TEST_F(GameCharacter, TheHpMessagesWriteTheMonstersThreeFieldsInOrder)
{
    // A monster is created from its table record, so one is filled in with the id and model that
    // CreateMonster asks for below.
    CsMonsterMng::sINFO kRecord{};
    kRecord.nID = 61001;
    kRecord.nModelId = 61001;
    kRecord.nCol7 = 20;
    kRecord.fScale = 1.0f;
    // Declared before the manager's scope, so the record outlives the monster made from it.
    const tamer_test::MonsterTable kMonsters({ kRecord });
    ScopedCharMng kScope;
    CMonster* pMonster = kScope.kManager.CreateMonster(5, 61001, 10, 20, 0.0f, CMonster::ST_IDLE);
    ASSERT_NE(pMonster, nullptr);
    net::IGameCharacter& kMonster = *cGameCharacter::Of(pMonster);
    // Total and remaining HP are brought to 0, so the first case can show that writing one field
    // leaves the other two alone.
    pMonster->SetMaxHPValue(0);
    pMonster->SetHPValue(0);

    struct sCASE
    {
        int32_t nField;
        int64_t nValue;
        uint16_t nInfo;
        int32_t nTotal;
        int32_t nLeft;
    };
    // The cases run on the same monster without a reset, so each row lists all three fields as
    // they stand after it. For example, the third write puts 5000 - 1200 = 3800 in the remaining
    // HP and keeps 300 and 5000.
    const sCASE kCases[] = {
        { net::IGameCharacter::MONSTER_HP_VALUE, 300, 300, 0, 0 },
        { net::IGameCharacter::MONSTER_HP_TOTAL, 5000, 300, 5000, 0 },
        { net::IGameCharacter::MONSTER_HP_LEFT, 5000 - 1200, 300, 5000, 3800 },
        { net::IGameCharacter::MONSTER_HP_VALUE, 0, 0, 5000, 3800 },
        { 7, 99, 0, 5000, 3800 }, // no such field
    };
    for (const sCASE& kCase : kCases) {
        kMonster.SetMonsterField(kCase.nField, kCase.nValue);
        EXPECT_EQ(pMonster->GetHPInfo(), kCase.nInfo) << kCase.nField << " " << kCase.nValue;
        EXPECT_EQ(pMonster->GetMaxHPValue(), kCase.nTotal) << kCase.nField << " " << kCase.nValue;
        EXPECT_EQ(pMonster->GetHPValue(), kCase.nLeft) << kCase.nField << " " << kCase.nValue;
    }
    // The same call on an object of class 14, which has none of these fields, must simply return.
    cGameCharacter::Of(kScope.Make(14, 2, 3))->SetMonsterField(net::IGameCharacter::MONSTER_HP_TOTAL, 5); // no monster
}

TEST_F(GameCharacter, TheOwnPartnersEvolutionSlotsTakeTheServersBlockAndWord)
{
    OwnedObject pOwnPelko; // outlives the manager, which only lets it go
    ScopedCharMng kScope;
    pOwnPelko.reset(kScope.kManager.CreatePelkoUser(0, 3, kPlain, 100, 20, 0.0f, L"Main", kPlain));
    auto* pPelko = static_cast<CPelkoUser*>(pOwnPelko.get());
    ASSERT_NE(pPelko, nullptr);
    net::IGameCharacter& kPelko = *cGameCharacter::Of(pPelko);

    // The wire block: 17 slots of 14 bytes, the flag word at bytes 4 to 7.
    uint8_t aBlock[CPelkoUser::kSlotCount][14] = {};
    // Rows are addressed by slot number, so slots 1 and 2 are filled and row 0 stays blank. Byte 4
    // is the low byte of the flag word, and 1 there marks the slot as opened.
    aBlock[1][4] = 1;
    aBlock[2][4] = 1;
    // Byte 0 of row 2 arrives as the low byte of that slot's packed word, so the slot is expected
    // to hold 0x2A.
    aBlock[2][0] = 0x2A;
    kPelko.SetEvoSlots(2, aBlock);
    EXPECT_EQ(pPelko->GetSlotCount(), 2);
    ASSERT_NE(pPelko->GetEvolSlot(2), nullptr);
    EXPECT_TRUE(pPelko->GetEvolSlot(2)->IsOpened());
    EXPECT_EQ(pPelko->GetEvolSlot(2)->nPacked, 0x2Au);

    // The word set next belongs to the slot of the current entry, so the test needs this entry to
    // know where to look for it.
    const CsEvolutionMng::sEVO_SLOT* pEntry = pPelko->GetCurEvolEntry();
    ASSERT_NE(pEntry, nullptr) << "the tree's base is the current entry";
    kPelko.SetEvoSlotWord(0x1234567u);
    uint32_t nWord = 0;
    ASSERT_TRUE(kPelko.GetEvoSlotWord(nWord));
    EXPECT_EQ(nWord, 0x1234567u);
    // Reads the slot itself, so the word must have reached the partner's record and not just come
    // back from the adapter.
    EXPECT_EQ(pPelko->GetEvolSlot(pEntry->nSlotNumber)->nPacked, 0x1234567u);

    CPelko* pOther = kScope.kManager.CreatePelko(12, kPlain, 0, 0, 0.0f, L"Other");
    ASSERT_NE(pOther, nullptr);
    // Preset to 7 to show that a failed read leaves the caller's variable alone.
    nWord = 7;
    EXPECT_FALSE(cGameCharacter::Of(pOther)->GetEvoSlotWord(nWord)) << "only the own partner keeps slots";
    EXPECT_EQ(nWord, 7u);
    // Another player's partner has nowhere to put the block, so the call must return without
    // writing.
    cGameCharacter::Of(pOther)->SetEvoSlots(2, aBlock);
}

TEST_F(GameCharacter, TheAttackTargetIsTheAttackPropertysTarget)
{
    ScopedCharMng kScope;
    CPelko* pPelko = kScope.kManager.CreatePelko(12, kPlain, 100, 20, 0.5f, L"Gabu");
    ASSERT_NE(pPelko, nullptr);
    world_test::TestCharacter* pBare = kScope.Make(15, 4, 3);
    net::IGameCharacter& kPelko = *cGameCharacter::Of(pPelko);
    EXPECT_FALSE(cGameCharacter::Of(pBare)->HasAttackProperty());
    EXPECT_EQ(cGameCharacter::Of(pBare)->GetAttackTarget(), nullptr);

    // Fetched from the object itself, so that the target can be set where the fight keeps it and
    // then read through the adapter.
    CsC_AttackProp* pAttack = CsC_GetAttackProp(pPelko);
    ASSERT_NE(pAttack, nullptr) << "a partner attacks";
    EXPECT_TRUE(kPelko.HasAttackProperty());
    EXPECT_EQ(kPelko.GetAttackTarget(), nullptr);
    // The property stores an object, but the adapter answers a character. The comparison below
    // works because looking up the same object again gives the same adapter.
    pAttack->SetTarget(pBare, 100.0f, 0, 0);
    EXPECT_EQ(kPelko.GetAttackTarget(), cGameCharacter::Of(pBare));
}
