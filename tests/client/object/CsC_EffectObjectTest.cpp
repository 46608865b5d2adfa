// Effect objects: the end of one-shot and delayed effects, the projectile's flight and impact with its
// event queues, targets that go away, the ending fade and the first step of a link.
#include "EffectTestSupport.h"
#include "LoaderTestSupport.h"

#include "support/TempDir.h"

#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_Property.h"
#include "client/object/sLOAD_RESULT.h"

#include "engine/main/scene/NiCamera.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <utility>
#include <vector>

using namespace object_test;

namespace {

// What the projectile's due events reached through the owner's reactions (CsC_OnProjectileHit,
// CsC_OnProjectileEvent): a hit shows on the target's effects with the flight description, another event
// plays the owner's event sound.
struct FiredEvent {
    bool bHit;
    CsC_AvObject* pObject; // the target for a hit, the owner for another event
    const char* szText;    // the event's text
    float fSpeed;          // the flight's speed a hit carries
};
// Both recording classes append here, so an index gives the order in which the reactions ran. The
// list outlives a single test, which is why SetUp empties it.
std::vector<FiredEvent> s_kFired;

// A model without controllers whose world bound is centred on its root: a camera child of radius 1.
NiNode* ModelWithExtent()
{
    auto* pRoot = new NiNode;
    auto* pMarker = new NiCamera;
    NiBound kBound;
    kBound.SetRadius(1.0f);
    pMarker->SetWorldBound(kBound);
    pRoot->AttachChild(pMarker);
    return pRoot;
}

// The target's effects: a hit event of value 1 shows there.
class RecordingEffects : public CsC_Property {
public:
    explicit RecordingEffects(CsC_AvObject* pObject) : CsC_Property(EFFECT), m_pObject(pObject) {}
    // The speed travels as the raw bits of a float inside an integer slot of the play state, so
    // bit_cast reads it back; a plain conversion would turn 1000.0 into a meaningless number.
    CsC_AvObject* AddAttackEffect(const char*, const CsC_LoadSequence::sTEXTKEY_EVENT* pEvent,
                                  const CsC_SequencePlayer::sPLAY_STATE* pState, float) override
    {
        s_kFired.push_back({ true, m_pObject, pEvent->szText, std::bit_cast<float>(pState->anValue[0]) });
        // No effect object is made for the hit, so the pool holds only the effects that a test
        // asked for itself.
        return nullptr;
    }

private:
    CsC_AvObject* m_pObject;
};

// An object whose event sounds are recorded, and which may carry the recording effects.
class SoundObject : public TestObject {
public:
    using CsC_AvObject::m_pProp;
    void* PlaySound(const char* szFile) override
    {
        s_kFired.push_back({ false, this, szFile, 0.0f });
        return nullptr;
    }
};

// The owner fires, the target receives, and effects come from the real pool. Every effect a test
// takes goes through NewEffect, because TearDown can only give back those listed in m_kEffects.
class EffectObjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        s_kFired.clear();
        // The flag is a global of the client, so its former value is kept and put back in TearDown
        // for the tests that run later.
        m_bSavedCharSound = std::exchange(g_bCharSound, uint8_t{ 1 });
        m_kOwner.Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, &m_kPlain);
    }
    void TearDown() override
    {
        g_bCharSound = m_bSavedCharSound;
        // The recording effects are a member of this fixture and did not come from a property
        // pool, so the slot is emptied before ResetObject can reach them.
        m_kTarget.m_pProp[CsC_Property::EFFECT] = nullptr;
        // Effects go first because they refer to the owner and the target. The pools are destroyed
        // last, once everything taken from them has been handed back.
        for (CsC_EffectObject* pEffect : m_kEffects) {
            pEffect->ResetObject();
            CsC_EffectObjectPool().Release(pEffect);
        }
        m_kOwner.ResetObject();
        m_kTarget.ResetObject();
        CsC_DestroyObjectPools();
        CsC_DestroyLoadRecordPools();
        CsC_DestroyPropertyPools();
    }
    CsC_EffectObject* NewEffect()
    {
        CsC_EffectObject* pEffect = CsC_AllocEffectObject();
        m_kEffects.push_back(pEffect);
        return pEffect;
    }
    // A loaded target at a point.
    void PlaceTarget(float fX, float fY)
    {
        m_kTarget.Init(2, 7, fX, fY, 0.0f, 0.0f, &m_kPlain);
        // The delivered root is only taken over by the next update, so a step of zero length
        // follows before the loaded state is checked.
        DeliverRoot(m_kTarget, BuildEffectModel(1.0f));
        m_kTarget.Update(0.0f);
        // A failed ASSERT in a helper leaves only the helper; the calling test carries on with a
        // target that is not loaded.
        ASSERT_TRUE(m_kTarget.IsLoaded());
    }
    // A projectile from the owner with speed 1000 toward the target, loaded, with one due hit event,
    // one due other event and one hit event due at 1 s.
    CsC_EffectObject* LaunchProjectile()
    {
        CsC_EffectObject* pEffect = NewEffect();
        // With a fade time of 1 s, the ending after an impact at engine time 10 runs until 11.
        m_kEntry.afParam[6] = 1.0f; // fade time
        CsC_EffectObject::sFLIGHT kFlight;
        kFlight.fSpeed = 1000.0f;
        pEffect->InitFromTable(&m_kOwner, &m_kEffectCreate, &m_kEntry, &kFlight);
        DeliverRoot(*pEffect, BuildEffectModel(5.0f));
        pEffect->ApplyPendingLoads();
        pEffect->SetTarget(&m_kTarget);
        // The entry and the events are passed by address and live in the fixture, so the addresses
        // stay valid for as long as the effect is used. A second launch in the same test fills the
        // same objects again.
        m_kHit.nValue = 1;
        std::snprintf(m_kHit.szText, sizeof(m_kHit.szText), "%s", "hit.nif");
        // In these tests the flight is over well before 1 s, so this event is still queued on
        // arrival and keeps the projectile in state 1 instead of letting it finish.
        m_kLateHit.fTime = 1.0f;
        m_kOther.nType = 2; // a sound
        std::snprintf(m_kOther.szText, sizeof(m_kOther.szText), "%s", "other.wav");
        pEffect->AddHitEvent(&m_kHit);
        pEffect->AddHitEvent(&m_kLateHit);
        pEffect->AddOtherEvent(&m_kOther);
        return pEffect;
    }

    // Declared first, so it is built before the objects below and destroyed after them. Tests set
    // the engine time through its dGameTime and read the number of loop calls from it.
    EffectWorld m_kWorld;
    // Collects the alpha values drawn for an effect in kAlphas, which is how the fade is observed.
    FakeCameraView m_kCamera;
    CsC_AvObject::sCREATE_INFO m_kPlain;
    CsC_AvObject::sCREATE_INFO m_kEffectCreate{ CsC_AvObject::PF_ANIMATION, 0, 0 };
    SoundObject m_kOwner;
    SoundObject m_kTarget;
    RecordingEffects m_kTargetEffects{ &m_kTarget };
    uint8_t m_bSavedCharSound = 0;
    CsC_EffectObject::sEVENT m_kEntry, m_kHit, m_kLateHit, m_kOther;
    std::vector<CsC_EffectObject*> m_kEffects;
};

} // namespace

// At r = 0.5 the four weights are -1/16, 9/16, 9/16 and -1/16. For x that gives 6.25 + 0 + 56.25 -
// 12.5 = 50, and for y only p3 counts: 50 x -1/16 = -3.125. The curve therefore dips below the
// straight line between p1 and p2.
TEST(EffectCurveTest, CatmullRomRunsFromTheSecondToTheThirdPoint)
{
    const NiPoint3 p0(-100.0f, 0.0f, 0.0f), p1(0.0f, 0.0f, 0.0f), p2(100.0f, 0.0f, 0.0f), p3(200.0f, 50.0f, 0.0f);
    struct Case { float r; NiPoint3 kExpected; };
    const Case kCases[] = { { 0.0f, p1 }, { 1.0f, p2 }, { 0.5f, NiPoint3(50.0f, -3.125f, 0.0f) } };
    for (const Case& kCase : kCases) {
        const NiPoint3 kPoint = CsC_CatmullRomPoint(p0, p1, p2, p3, kCase.r);
        EXPECT_NEAR(kPoint.x, kCase.kExpected.x, 1e-4f) << kCase.r;
        EXPECT_NEAR(kPoint.y, kCase.kExpected.y, 1e-4f) << kCase.r;
    }
}

TEST_F(EffectObjectTest, AOneShotEffectEndsOnTheFirstUpdateAfterItsModelsLength)
{
    test::TempDir kDir;
    // The model goes through a file on disk, so the life time of 1.2 s has to be found in the
    // controllers that were read back, not in a value handed over by the test.
    WriteEffectNif((kDir.Path() / "oneshot.nif").string(), 1.2f);
    CsC_EffectObject* pEffect = NewEffect();
    pEffect->InitOnOwner(&m_kOwner, &m_kEffectCreate, 0);
    DeliverRoot(*pEffect, ReadNifRoot((kDir.Path() / "oneshot.nif").string()));

    // State 0 is running and 2 is finished. Steps of 0.25 add up without rounding, so 1.0 is the
    // last clock value below 1.2 and the fifth step is the first one beyond it.
    const int32_t kExpected[] = { 0, 0, 0, 0, 2 }; // clock 0.25 ... 1.0 runs, 1.25 ends
    for (int32_t eState : kExpected) {
        pEffect->Update(0.25f);
        EXPECT_EQ(pEffect->GetState(), eState) << "clock " << pEffect->GetEffectClock();
    }
    EXPECT_FLOAT_EQ(pEffect->GetLifeTime(), 1.2f) << "the longest controller of the written model";
    EXPECT_TRUE(pEffect->IsFinished());
}

TEST_F(EffectObjectTest, ALoopingEffectWithADelayEndsWhenTheDelayRunsOut)
{
    CsC_EffectObject* pEffect = NewEffect();
    pEffect->InitOnOwner(&m_kOwner, &m_kEffectCreate, CsC_EffectObject::AT_LOOP);
    pEffect->SetDelay(1.5f);
    // The test keeps its own reference, so it can still look at the controllers after the root has
    // been delivered to the effect.
    NiPointer<NiNode> spRoot = BuildEffectModel(0.2f);
    DeliverRoot(*pEffect, spRoot);

    // The first step already passes the model's length of 0.2 s, so staying in state 0 shows that
    // the loop flag switches that end off. The third step brings the clock to exactly 1.5, which
    // counts as run out.
    pEffect->Update(0.5f);
    EXPECT_EQ(m_kWorld.nLoopCalls, 1);
    EXPECT_EQ(CycleTypes(spRoot), std::vector<uint16_t>{ NiTimeController::LOOP });
    EXPECT_EQ(pEffect->GetState(), 0) << "a loop does not end with its model's length";
    pEffect->Update(0.5f);
    EXPECT_EQ(pEffect->GetState(), 0);
    pEffect->Update(0.5f);
    EXPECT_EQ(pEffect->GetState(), 2) << "1.5 s of delay";
}

TEST_F(EffectObjectTest, AProjectileArrivesAfterHalfItsFlightClockAndFiresItsDueEvents)
{
    PlaceTarget(500.0f, 0.0f);
    m_kTarget.m_pProp[CsC_Property::EFFECT] = &m_kTargetEffects; // taken away again before the target's reset
    CsC_EffectObject* pEffect = LaunchProjectile();
    ASSERT_NEAR(pEffect->GetFlightLength(), 500.0f, 1e-3f);
    EXPECT_EQ(pEffect->GetAttach() & CsC_EffectObject::AT_MODE_MASK, CsC_EffectObject::AT_FLIGHT);

    // The flight clock runs at twice the frame time: 1000 x 2t passes 500 once t passes 0.25 s.
    for (int i = 0; i < 4; ++i) {
        pEffect->Update(0.0625f);
        EXPECT_EQ(pEffect->GetState(), 0) << "frame time " << 0.0625f * static_cast<float>(i + 1);
        EXPECT_TRUE(s_kFired.empty());
    }
    EXPECT_NEAR(pEffect->GetPos().x, 500.0f, 1e-2f) << "at the aim point when the distance is flown";
    pEffect->Update(0.0625f);
    EXPECT_EQ(pEffect->GetState(), 1) << "arrived, a hit event still waits";
    // The due hit event comes first and the other event second, while the hit due at 1 s stays
    // queued. The order is part of what is checked, since the entries are read by index.
    ASSERT_EQ(s_kFired.size(), 2u);
    EXPECT_TRUE(s_kFired[0].bHit);
    EXPECT_STREQ(s_kFired[0].szText, "hit.nif");
    EXPECT_EQ(s_kFired[0].pObject, &m_kTarget) << "the hit shows on the target";
    EXPECT_FLOAT_EQ(s_kFired[0].fSpeed, 1000.0f) << "with the flight description";
    EXPECT_FALSE(s_kFired[1].bHit);
    EXPECT_STREQ(s_kFired[1].szText, "other.wav");
    EXPECT_EQ(s_kFired[1].pObject, &m_kOwner) << "the owner's event sound";
    EXPECT_EQ(pEffect->GetHitEventCount(), 1u);
}

TEST_F(EffectObjectTest, ATargetThatIsGoneFinishesTheProjectileAtOnceWithoutEvents)
{
    // Two ways to lose a target: the object stays but its model ID becomes 0, or the same object
    // is reset and set up again.
    enum class Gone { ModelZero, Recycled };
    for (Gone eGone : { Gone::ModelZero, Gone::Recycled }) {
        s_kFired.clear();
        PlaceTarget(500.0f, 0.0f);
        CsC_EffectObject* pEffect = LaunchProjectile();
        pEffect->Update(0.0625f);
        ASSERT_EQ(pEffect->GetState(), 0);
        if (eGone == Gone::ModelZero) {
            m_kTarget.m_nModelID = 0;
        } else {
            // Back to its pool and taken again for another character, fully loaded.
            m_kTarget.ResetObject();
            // The new occupant has the same address, the same Init arguments and a loaded model,
            // so none of these can tell the projectile that its target has changed. It must notice
            // the reset itself.
            PlaceTarget(500.0f, 0.0f);
        }
        // After this step only 250 of the 500 units are flown, so state 2 comes from the lost
        // target and not from an arrival.
        pEffect->Update(0.0625f);
        EXPECT_EQ(pEffect->GetState(), 2) << static_cast<int>(eGone);
        EXPECT_TRUE(s_kFired.empty()) << static_cast<int>(eGone);
        EXPECT_EQ(pEffect->GetTarget(), nullptr);
        // Leaves the target reset for the next pass, where PlaceTarget sets it up again, including
        // the model ID that the first case set to 0.
        m_kTarget.ResetObject();
    }
}

TEST_F(EffectObjectTest, TheEndingFadeIsOpaqueUntilItsLastPartAndClamped)
{
    PlaceTarget(100.0f, 0.0f);
    CsC_EffectObject* pEffect = LaunchProjectile();
    m_kWorld.dGameTime = 10.0;
    pEffect->Update(0.1f); // flown 200 of 100: the impact at engine time 10
    ASSERT_EQ(pEffect->GetState(), 1);
    // Drops what was drawn during the flight, so that index 0 belongs to the first fade time
    // below.
    m_kCamera.kAlphas.clear();
    // With a fade of 1 s the alpha is the remaining time divided by 0.4. At 10.0 that is 1 / 0.4 =
    // 2.5, cut to 1; at 10.6 it is 0.4 / 0.4 = 1, where the ramp begins; at 11.0 it is 0.
    for (double dTime : { 10.0, 10.6, 11.0 }) {
        m_kWorld.dGameTime = dTime;
        // The step is zero, so the changing alpha can only come from the engine time and not from
        // the effect's own clock.
        pEffect->Update(0.0f);
    }
    ASSERT_EQ(m_kCamera.kAlphas.size(), 3u);
    EXPECT_FLOAT_EQ(m_kCamera.kAlphas[0], 1.0f) << "2.5 by the ramp, clamped";
    EXPECT_NEAR(m_kCamera.kAlphas[1], 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(m_kCamera.kAlphas[2], 0.0f);
}

TEST_F(EffectObjectTest, ALinkInAPooledEffectTakesItsLengthFromThePresentDistance)
{
    TestObject kA, kB;
    auto Place = [&](TestObject& kObject, float fX) {
        // Both objects are placed twice, so each is reset before it is set up at its new point.
        kObject.ResetObject();
        kObject.Init(3, 9, fX, 0.0f, 0.0f, 0.0f, &m_kPlain);
        DeliverRoot(kObject, ModelWithExtent());
        kObject.Update(0.0f);
    };
    auto LinkOnce = [&](CsC_EffectObject* pEffect) {
        pEffect->InitLink(&m_kOwner, &m_kEffectCreate, kA.GetPos());
        pEffect->SetLink(&kA, &kB);
        DeliverRoot(*pEffect, BuildEffectModel(1.0f));
        pEffect->ApplyPendingLoads();
        pEffect->Update(0.1f);
        // The expected length is measured between the two centres, not between the positions given
        // to Init, so the bounds of the delivered models take part in it.
        return (kB.GetCenterPos() - kA.GetCenterPos()).Length();
    };

    CsC_EffectObject* pEffect = NewEffect();
    Place(kA, 0.0f);
    Place(kB, 20000.0f);
    const float fFar = LinkOnce(pEffect);
    // Makes sure that the first length is far away from the second one; otherwise a length left
    // over from the first link could go unnoticed.
    ASSERT_GT(fFar, 10000.0f);
    EXPECT_FLOAT_EQ(pEffect->GetFlightLength(), fFar);
    pEffect->ResetObject(); // back to its pool, its flight length left as it was

    Place(kA, 0.0f);
    Place(kB, 300.0f);
    const float fNear = LinkOnce(pEffect);
    // For a distance of about 300 the scale is 300 / 875 = 0.34. Using the length kept from the
    // first link would give about 20000 / 875 = 22.9.
    EXPECT_FLOAT_EQ(pEffect->GetLinkScale(), fNear / 875.0f);
    EXPECT_EQ(pEffect->GetState(), 0);
    // TearDown resets only the fixture's owner and target, so these two locals are reset here.
    kA.ResetObject();
    kB.ResetObject();
}

TEST_F(EffectObjectTest, AFollowingEffectTakesItsPointAndHeadingFromTheFlags)
{
    m_kOwner.SetPos(100.0f, 0.0f, 10.0f);
    m_kOwner.SetRotation(1.5707964f, true); // facing -x
    using E = CsC_EffectObject;
    struct Case { uint32_t dwAttach; NiPoint3 kExpected; float fHeading; };
    // Half and top lift the point by 50 and 100 from the owner's z of 10. The offset (0, -10, 0)
    // is applied along the world axes unless the owner's heading is taken too; then the quarter
    // turn makes it (-10, 0, 0) and x becomes 90. AT_FOLLOW_ANI uses the half height without a
    // height flag.
    const Case kCases[] = {
        { E::AT_FOLLOW, NiPoint3(100.0f, 0.0f, 10.0f), 0.0f },
        { E::AT_FOLLOW | E::AT_SOURCE_HALF, NiPoint3(100.0f, 0.0f, 60.0f), 0.0f },
        { E::AT_FOLLOW | E::AT_SOURCE_TOP, NiPoint3(100.0f, 0.0f, 110.0f), 0.0f },
        { E::AT_FOLLOW | E::AT_OFFSET, NiPoint3(100.0f, -10.0f, 10.0f), 0.0f },
        { E::AT_FOLLOW | E::AT_OFFSET | E::AT_OWNER_HEADING, NiPoint3(90.0f, 0.0f, 10.0f), 1.5707964f },
        { E::AT_FOLLOW_ANI, NiPoint3(100.0f, 0.0f, 60.0f), 0.0f },
    };
    for (const Case& kCase : kCases) {
        CsC_EffectObject* pEffect = NewEffect();
        pEffect->InitOnOwner(&m_kOwner, &m_kEffectCreate, kCase.dwAttach);
        // Set in every case, although only those with AT_OFFSET may move; the others show that the
        // offset is ignored without the flag.
        pEffect->SetOffset(0.0f, -10.0f, 0.0f);
        // No model has been delivered at this point, so point and heading must be worked out
        // without one.
        pEffect->Update(0.0f);
        EXPECT_NEAR(pEffect->GetPos().x, kCase.kExpected.x, 1e-3f) << std::hex << kCase.dwAttach;
        EXPECT_NEAR(pEffect->GetPos().y, kCase.kExpected.y, 1e-3f) << std::hex << kCase.dwAttach;
        EXPECT_NEAR(pEffect->GetPos().z, kCase.kExpected.z, 1e-3f) << std::hex << kCase.dwAttach;
        EXPECT_NEAR(pEffect->GetRotation(), kCase.fHeading, 1e-5f) << std::hex << kCase.dwAttach;
    }
}
