// The animation property on an object whose actor model arrives through a load result: requests made
// before the load, the default idle start, the move factors, the idle variation, the control lock, the
// hit and reaction tests against the playing animation, and the object operations that go through it.
#include "LoaderTestSupport.h"
#include "ObjectTestSupport.h"

#include "client/object/CsC_AniProp.h"
#include "client/object/CsC_LoadSequence.h"
#include "client/object/CsC_ModelTable.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_SequencePlayer.h"
#include "client/object/sLOAD_RESULT.h"

#include "engine/animation/sequences/NiControllerSequence.h"
#include "engine/animation/sequences/NiKfmActor.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <vector>

using namespace object_test;

namespace {

// Gives the tests control over the walk and run distances. The value -1 means the class has none
// of its own, and the move factor then falls back to a default, as MoveSpeedFactors shows.
class AniOwner : public CsC_AvObject {
public:
    float GetWalkDistance() override { return fWalkDistance; }
    float GetRunDistance() override { return fRunDistance; }
    float GetBattleRunDistance() override { return -1.0f; }
    using CsC_AvObject::m_nLoadState;
    float fWalkDistance = -1.0f;
    float fRunDistance = -1.0f;
};

// Starts each test with an object that has an animation property but no actor, so that behaviour
// before a load can be tested; Load then brings the actor in. Actor and sequence table belong to
// the fixture and are handed over again on a second Load.
class AniPropTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The tests also play 901101 and 901301, which the actor has without being named here. An
        // id such as 905555, which it lacks, is used for refused requests.
        m_kFolder.WriteActor("a.kfm", { 901201, 901202, 901103, 901104, 901501, 901502, 901311, 901504, 901102 });
        m_spActor = NiKfmActor::CreateFromFile("a.kfm", false, true);
        ASSERT_NE(m_spActor, nullptr);
        m_kTable.LoadFromActor(m_spActor, 1);
        // The global table is empty here, so the one animation event in these tests is the one a
        // test adds by hand.
        g_pModelTable = &m_kModels;
        CsC_AvObject::sCREATE_INFO kCreate;
        // Without this flag the object would have no animation property, and the assertion below
        // would stop the test.
        kCreate.dwPropFlags = CsC_AvObject::PF_ANIMATION;
        m_kObject.Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
        m_pAni = m_kObject.GetAniProp();
        ASSERT_NE(m_pAni, nullptr);
    }
    void TearDown() override
    {
        // The object lets go of actor and table first; the table is then cleared while its pools
        // still exist, and the pools are destroyed last.
        m_kObject.ResetObject();
        g_pModelTable = nullptr;
        m_kTable.Clear();
        m_spActor = nullptr;
        CsC_LoadSequence::DestroyPools();
        CsC_DestroyLoadRecordPools();
        CsC_DestroyPropertyPools();
    }
    // The actor arrives as the loader hands it over; the next update applies it.
    void Load()
    {
        // The record takes a reference on the block and shares the fixture's actor and table. The
        // request must be counted before the result is set, and the zero-length update applies the
        // result without moving the clock.
        sLOAD_KFM* pRecord = sLOAD_KFM::FreeList().Take();
        pRecord->pRefBlock = &m_kBlock;
        pRecord->spActor = m_spActor;
        pRecord->pSequences = &m_kTable;
        m_kBlock.AddRef();
        m_kObject.AddLoadRequest();
        m_kObject.SetLoadResult(pRecord);
        m_kObject.LoadComplete(1, 1);
        m_kObject.Update(0.0f);
        ASSERT_TRUE(m_kObject.IsLoaded());
    }

    FakeWorld m_kWorld;
    FakeCameraView m_kCamera;
    ScopedTestClock m_kClock;
    SceneFolder m_kFolder;
    NiPointer<NiKfmActor> m_spActor;
    CsC_ModelTable m_kModels;
    CsC_LoadSequence m_kTable;
    sREF_BLOCK m_kBlock;
    AniOwner m_kObject;
    CsC_AniProp* m_pAni = nullptr;
};

} // namespace

TEST_F(AniPropTest, RequestsBeforeTheLoadAndTheDefaultStart)
{
    // Without a player a skill id is dropped and the id stays -1, while the move animation further
    // down is remembered. That difference decides what plays when the model arrives.
    m_kObject.SetAnimation(901311, 1.0f);
    EXPECT_EQ(m_pAni->GetAniID(), -1) << "a skill before the load is forgotten";
    Load();
    EXPECT_EQ(m_pAni->GetAniID(), 901101) << "nothing set: the idle animation";
    EXPECT_EQ(m_spActor->GetTargetID(), 901101);
    m_kObject.Update(0.1f);
    EXPECT_EQ(m_pAni->GetPlayer()->GetCurAni(), 901101);

    m_kObject.ChangeModel(1);
    EXPECT_EQ(m_pAni->GetPlayer(), nullptr) << "a model change drops the actor and the player";
    m_kObject.SetMoveAni();
    EXPECT_EQ(m_pAni->GetAniID(), 901202) << "remembered for the next model";
    // The same actor object is loaded again, so its target is first put back to idle. Otherwise a
    // target left over from before could make the last check pass.
    m_spActor->SetTargetSequence(901101);
    Load();
    EXPECT_EQ(m_pAni->GetAniID(), 901202);
    EXPECT_EQ(m_spActor->GetTargetID(), 901202);
}

TEST_F(AniPropTest, MoveSpeedFactors)
{
    m_kObject.SetMoveAni();
    // Before a load the speed is 0.002 * 400 = 0.8. Scale divides it: at scale 2 it is 0.4, so a
    // larger object moves its legs more slowly.
    EXPECT_FLOAT_EQ(m_pAni->GetMoveAniSpeed(), 0.8f) << "factor 0.002 before the load, speed 400";
    m_kObject.m_fScale = 2.0f;
    EXPECT_FLOAT_EQ(m_pAni->GetMoveAniSpeed(), 0.4f);
    m_kObject.m_fScale = 1.0f;

    Load();
    // With no run distance of its own the loaded object uses 1 / 550, so a move speed of 550 plays
    // at exactly 1, and at scale 2 at 0.5.
    EXPECT_FLOAT_EQ(m_pAni->GetMoveFactor(1), 1.0f / 550.0f);
    m_kObject.m_pBaseStat = new CsC_AvObject::sBASE_STAT(&m_kObject);
    m_kObject.m_pBaseStat->SetMoveSpeed(550.0f);
    EXPECT_FLOAT_EQ(m_pAni->GetMoveAniSpeed(), 1.0f) << "the clock runs at real time";
    m_kObject.m_fScale = 2.0f;
    EXPECT_FLOAT_EQ(m_pAni->GetMoveAniSpeed(), 0.5f);
    // The scale is still 2 here, which shows that neither scale nor move speed affects an
    // animation that is not a move.
    m_kObject.SetIdleAni();
    EXPECT_FLOAT_EQ(m_pAni->GetMoveAniSpeed(), 1.0f) << "other animations play at 1";

    // A class with its own run distance: one cycle (1 s) covers it.
    m_kObject.fRunDistance = 250.0f;
    // The model is loaded again so that the factors are worked out with the new run distance.
    // Index 1 becomes 1 / 250 while index 0 stays at 1 / 550.
    m_kObject.ChangeModel(1);
    Load();
    EXPECT_FLOAT_EQ(m_pAni->GetMoveFactor(1), 1.0f / 250.0f);
    EXPECT_FLOAT_EQ(m_pAni->GetMoveFactor(0), 1.0f / 550.0f);
    // Speed shortens the length, with an extra factor of 0.99: at speed 2 the result is 2 / 1.98,
    // about 1.01 s.
    EXPECT_FLOAT_EQ(m_pAni->GetAniLength(901301, 2.0f), 2.0f / (2.0f * 0.99f));
}

TEST_F(AniPropTest, TheIdleVariationRunsOnlyWhileIdle)
{
    Load();
    // A fixed seed makes the run repeatable with the same random generator; the checks below rely
    // on proportions and ranges, not on exact draws.
    std::srand(7);
    std::vector<int32_t> kSeen;
    float fSince = 0.0f;
    std::vector<float> kGaps;
    // The limit of 20000 frames is 1000 s. Thirty variations at up to 17 s apart need about 510 s,
    // so the loop ends by count unless variations stop coming.
    for (int i = 0; i < 20000 && kSeen.size() < 30; ++i) {
        m_kObject.Update(0.05f);
        fSince += 0.05f;
        if (m_pAni->GetAniID() != 901101) {
            kSeen.push_back(m_pAni->GetAniID());
            kGaps.push_back(fSince);
            fSince = 0.0f;
            // Returns to idle at once. Otherwise the same variation would be counted again in the
            // next frame, and the next gap would not start from idle.
            m_kObject.SetIdleAni();
        }
    }
    ASSERT_EQ(kSeen.size(), 30u);
    int32_t nShake = 0;
    for (const int32_t nAni : kSeen) {
        ASSERT_TRUE(nAni == 901103 || nAni == 901104) << nAni;
        nShake += nAni == 901103 ? 1 : 0;
    }
    EXPECT_GT(nShake, 30 - nShake) << "901103 twice as often as 901104";
    for (const float fGap : kGaps) {
        // The gap between variations lies between 8 and 17 s. The 0.1 s of slack covers two frames
        // of 0.05 s and the rounding in the sum.
        EXPECT_GE(fGap, 8.0f - 0.1f);
        EXPECT_LE(fGap, 17.0f + 0.1f);
    }

    m_kObject.SetMoveAni();
    // 400 frames of 0.05 s make 20 s, longer than the longest gap of 17 s, so an idle variation
    // would have shown up by now.
    for (int i = 0; i < 400; ++i)
        m_kObject.Update(0.05f);
    EXPECT_EQ(m_pAni->GetAniID(), 901202) << "no variation while moving";
}

TEST_F(AniPropTest, ALockedSlotOneIgnoresEveryRequest)
{
    Load();
    // The lock refuses a direct request and, in the 20 s that follow, the property's own idle
    // variation too. The current animation simply goes on.
    m_kObject.SetControlLock(1, 1);
    m_kObject.SetMoveAni();
    EXPECT_EQ(m_pAni->GetAniID(), 901101);
    for (int i = 0; i < 400; ++i)
        m_kObject.Update(0.05f);
    EXPECT_EQ(m_pAni->GetAniID(), 901101) << "not even the idle variation";
    m_kObject.SetControlLock(1, 0);
    m_kObject.SetMoveAni();
    EXPECT_EQ(m_pAni->GetAniID(), 901202);
    // The refused request leaves the id as it was, so a wrong id does not stop or reset what is
    // playing.
    m_kObject.SetAnimation(905555, 1.0f);
    EXPECT_EQ(m_pAni->GetAniID(), 901202) << "an id the actor has no sequence for is refused";
}

TEST_F(AniPropTest, HitAndReactionTestsFollowThePlayingAnimation)
{
    // Without a player the knock-back still has an id, but hit reactions are refused because
    // nothing is playing that they could interrupt.
    EXPECT_EQ(m_pAni->GetKnockBackAniID(), 901504) << "no player yet";
    EXPECT_FALSE(m_pAni->CanHitReact());
    Load();
    struct Case {
        int32_t nAni;
        bool bHitReact, bHitReactEx, bBreak;
        int32_t nKnockBack;
    };
    // The rows go from permissive to strict. Idle, run and hit animations allow every reaction;
    // 901301 refuses hit reactions but can still be broken off and knocked back; 901311 refuses
    // all of them and reports -1 for the knock-back.
    const Case kCases[] = {
        { 901101, true, true, true, 901504 },   { 901202, true, true, true, 901504 },
        { 901501, true, true, true, 901504 },   { 901311, false, false, false, -1 },
        { 901301, false, false, true, 901504 },
    };
    for (const Case& c : kCases) {
        m_kObject.SetAnimation(c.nAni, 1.0f);
        // SetAnimation sets the target; the player takes it up in an update. The tests read the
        // playing animation, so without this frame they would still see the previous case.
        m_kObject.Update(0.01f);
        ASSERT_EQ(m_pAni->GetPlayer()->GetCurAni(), c.nAni);
        EXPECT_EQ(m_pAni->CanHitReact(), c.bHitReact) << c.nAni;
        EXPECT_EQ(m_pAni->CanHitReactEx(), c.bHitReactEx) << c.nAni;
        EXPECT_EQ(m_pAni->CanBreakAni(), c.bBreak) << c.nAni;
        EXPECT_EQ(m_pAni->GetKnockBackAniID(), c.nKnockBack) << c.nAni;
    }

    // The next hit animation depends on the current one: 901501 is followed by 901502 and the
    // reverse, so consecutive hits alternate.
    m_kObject.SetAnimation(901501, 1.0f);
    m_kObject.Update(0.01f);
    EXPECT_EQ(m_pAni->GetHitAniID(), 901502);
    m_kObject.SetAnimation(901502, 1.0f);
    m_kObject.Update(0.01f);
    EXPECT_EQ(m_pAni->GetHitAniID(), 901501);
}

TEST_F(AniPropTest, KnockBackPlaysItsAnimationAndTheControlTimerTheFollowUp)
{
    Load();
    // Locks slot 1 beforehand, because a lock refuses ordinary requests; the knock-back has to get
    // past it.
    m_kObject.SetControlLock(1, 1);
    NiPoint3 kTarget;
    m_kObject.KnockBack(kTarget, 0.0f, -10.0f);
    EXPECT_EQ(m_pAni->GetAniID(), 901504) << "slot 1 is unlocked for the knock-back";
    EXPECT_TRUE(m_kObject.IsControlLocked(1)) << "and locked again by its timer";
    // The follow-up is due 1000 ms after the knock-back. At 999 ms nothing may change, and the one
    // further millisecond reaches the limit exactly. Both times an update is needed, since the
    // timer is checked there and not when the clock moves.
    m_kClock.Advance(999);
    m_kObject.Update(0.01f);
    EXPECT_EQ(m_pAni->GetAniID(), 901504);
    m_kClock.Advance(1);
    m_kObject.Update(0.01f);
    EXPECT_EQ(m_pAni->GetAniID(), 901102) << "one second later";

    // For a skill the knock-back id is -1, as in the table of the previous test, so the knock-back
    // leaves the running animation alone.
    m_kObject.SetAnimation(901311, 1.0f);
    m_kObject.Update(0.01f);
    m_kObject.KnockBack(kTarget, 0.0f, -10.0f);
    EXPECT_EQ(m_pAni->GetAniID(), 901311) << "a skill is not knocked out of its animation";
}

TEST_F(AniPropTest, HasAniEventValue100ReadsTheSequenceTable)
{
    EXPECT_FALSE(m_kObject.HasAniEventValue100(901301)) << "no actor yet";
    Load();
    EXPECT_FALSE(m_kObject.HasAniEventValue100(901301));
    // Takes the event from the pool and puts it straight into the table. TearDown clears the table
    // before it destroys the pools, so the event does not outlive its storage there.
    CsC_LoadSequence::sTEXTKEY_EVENT* pEvent = CsC_LoadSequence::EventFreeList().Take();
    pEvent->nValue = 100;
    m_kTable.GetSequenceInfo(901301)->kEvents.push_back(pEvent);
    EXPECT_TRUE(m_kObject.HasAniEventValue100(901301));
    // An id with no sequence in the table gives false, so a caller need not check first whether
    // the actor has it.
    EXPECT_FALSE(m_kObject.HasAniEventValue100(905555));
}

TEST_F(AniPropTest, RestartAndTheTestsOnTheCurrentId)
{
    EXPECT_EQ(m_pAni->RestartAnimation(), nullptr) << "no player: only the clock goes back";
    EXPECT_EQ(m_pAni->GetAniTime(), 0.0f);
    Load();
    m_kObject.SetAnimation(901501, 1.0f);
    m_kObject.Update(0.1f);
    EXPECT_TRUE(m_pAni->IsActionRunning()) << "a hit reaction that has not ended";
    // Gives the sequence a real last time. Without this update the check for -FLT_MAX could pass
    // even if the restart had reset nothing.
    m_spActor->Update(m_pAni->GetAniTime());
    NiControllerSequence* pSequence = m_pAni->RestartAnimation();
    ASSERT_NE(pSequence, nullptr);
    EXPECT_EQ(pSequence->GetLastTime(), -FLT_MAX);
    // The restart leaves the start time pending instead of setting it to the current clock.
    EXPECT_EQ(m_pAni->GetPlayer()->GetStartTime(), CsC_SequencePlayer::kPendingStart);

    m_kObject.SetAnimation(901311, 1.0f);
    EXPECT_FALSE(m_pAni->IsFreeAni()) << "a skill";
    EXPECT_FALSE(m_pAni->IsGroupAni());

    // Without a player the ids are only remembered, which is enough for these tests.
    struct Case {
        int32_t nAni;
        bool bFree, bGroup;
    };
    // The two answers are independent: 901803 is both free and a group animation, 901806 is free
    // without being one, and 901702 is neither.
    const Case kCases[] = { { 901101, true, false }, { 901702, false, false }, { 901803, true, true },
                            { 901806, true, false } };
    for (const Case& c : kCases) {
        // Drops the player before each request. With a player, ids the actor has no sequence for
        // would be refused and the id would stay at the previous case.
        m_pAni->FreeResource();
        m_pAni->SetAnimation(c.nAni, 0, 1.0f);
        ASSERT_EQ(m_pAni->GetAniID(), c.nAni);
        EXPECT_EQ(m_pAni->IsFreeAni(), c.bFree) << c.nAni;
        EXPECT_EQ(m_pAni->IsGroupAni(), c.bGroup) << c.nAni;
    }
}

TEST_F(AniPropTest, AdvanceAnimationBringsOnlyTheActorAndTheRootToTheObjectsClock)
{
    Load();
    NiNode* pRoot = m_kObject.GetRoot();
    ASSERT_NE(pRoot, nullptr);
    // Out of the world camera's view the frame moves the actor only when an animation starts.
    m_kCamera.bVisible = false;
    // The first hidden frame may still move the actor because an animation starts; the second then
    // advances the object's clock alone. The assertion below makes sure there is a lag for
    // AdvanceAnimation to close.
    m_kObject.Update(0.1f);
    m_kObject.Update(0.25f);
    const float fClock = m_pAni->GetAniTime();
    const float fPlayed = m_pAni->GetPlayer()->GetTime();
    ASSERT_LT(m_spActor->GetTime(), fClock) << "the frame left the actor behind";
    // Changes the local position without updating the node. The world position therefore follows
    // only if AdvanceAnimation updates the root.
    pRoot->SetTranslate(NiPoint3(4.0f, 5.0f, 6.0f));

    m_kObject.AdvanceAnimation();
    EXPECT_FLOAT_EQ(m_spActor->GetTime(), fClock);
    EXPECT_EQ(pRoot->GetWorldTranslate(), NiPoint3(4.0f, 5.0f, 6.0f)) << "the root updated at that time";
    // Clock and player must not move, or an extra call within a frame would make the animation run
    // ahead.
    EXPECT_FLOAT_EQ(m_pAni->GetAniTime(), fClock) << "the clock stays";
    EXPECT_FLOAT_EQ(m_pAni->GetPlayer()->GetTime(), fPlayed) << "the sequence player stays";
}
