// The world's effect holder: effects played at a point, and the marbles that burst from a point, arc to
// the ground around it and fly into their target (a marble model written by the test, the fake world's
// sloped ground and recording node holders).
#include "client/object/CsC_EffectObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/world/scenes/CEffectMng.h"

#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"

#include "support/TempDir.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

// Steps the effect holder by hand through the life of a marble: launch along an arc, homing into a
// target, arrival, return to a pool. The fixture puts a model into a temporary folder, makes that
// the working directory and creates the holder, so each test starts with no marbles and a loaded
// target. Tests watch a marble through a reference while it is in flight and turn to the holder's
// counts once it has gone back to the pool. The integer power function behind the expected homing
// speed is checked at the end.
constexpr float kPi = 3.14159265358979f;

// A character the marbles fly into; its load state is the test's to set.
class MarbleTarget : public CsC_AvObject
{
public:
    void SetLoaded(bool bLoaded) { m_nLoadState = bLoaded ? kLoadedState : 0; }
};

class EffectMngTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The working directory changes before the holder is created, because the model is found
        // by a path relative to it. The model must also be on disk by then, as Create is what
        // loads it.
        m_pCwd = std::make_unique<test::ScopedCurrentDirectory>(m_kFolder.Path());
        WriteMarbleModel();
        m_pHolder = CEffectMng::Create();
        ASSERT_NE(m_pHolder, nullptr);
        m_kTarget.SetPos(3000.0f, 0.0f, 0.0f);
        m_kTarget.SetLoaded(true);
    }
    void TearDown() override
    {
        // The holder goes while the world, camera and target it works with still exist. Leaving
        // the folder afterwards lets the temporary directory be removed, which Windows refuses for
        // a current directory.
        CEffectMng::Destroy();
        m_pCwd.reset();
    }

    void WriteMarbleModel()
    {
        std::filesystem::create_directories(m_kFolder.Path() / "Data" / "EtcObject");
        NiPointer<NiNode> spMarble = new NiNode;
        NifStream kStream;
        kStream.InsertTopObject(spMarble);
        ASSERT_TRUE(kStream.SaveFile((m_kFolder.Path() / "Data/EtcObject/Marble_Evo.nif").string().c_str()));
    }

    // One marble from the origin toward the target, brought into homing.
    const CEffectMng::sMARBLE& HomingMarble()
    {
        m_pHolder->AddMarbles(0, 0.0f, 0.0f, 0.0f, &m_kTarget, 1);
        m_pHolder->UpdateMarbles(0.5f); // 0.5 x 2.4 > 1
        const CEffectMng::sMARBLE& kMarble = m_pHolder->GetMarble(0);
        // EXPECT and not ASSERT, since a fatal assertion can stand only in a function that returns
        // void.
        EXPECT_EQ(kMarble.nState, CEffectMng::MARBLE_HOMING);
        return kMarble;
    }

    // Reads the position at each call, so it stays right after a test has moved the target.
    NiPoint3 TargetCentre() { return m_kTarget.GetPos() + NiPoint3(0.0f, 0.0f, m_kTarget.GetToolHeight() * 0.5f); }

    test::TempDir m_kFolder;
    std::unique_ptr<test::ScopedCurrentDirectory> m_pCwd;
    test::FakeWorld m_kWorld; // ground height x / 2 + y
    test::FakeCameraView m_kCamera;
    MarbleTarget m_kTarget;
    CEffectMng* m_pHolder = nullptr;
};

TEST_F(EffectMngTest, CreateMakesTheOneHolderWithItsMarbleModelAndDestroyClearsIt)
{
    EXPECT_EQ(g_pEffectMng, m_pHolder);
    EXPECT_EQ(CEffectMng::Create(), m_pHolder) << "a second create answers the same holder";
    EXPECT_EQ(m_pHolder->GetClassID(), 2);
    EXPECT_NE(m_pHolder->GetEffectProp(), nullptr);
    EXPECT_NE(m_pHolder->GetMarbleTemplate(), nullptr);

    CEffectMng::Destroy();
    EXPECT_EQ(g_pEffectMng, nullptr);
    // TearDown destroys once more after this test, so a call without a holder has to be harmless.
    CEffectMng::Destroy(); // nothing left to destroy
}

TEST_F(EffectMngTest, AnEffectAtAPointIsPlayedByTheEffectPropertyUntilTheReset)
{
    CsC_EffectObject* pEffect = m_pHolder->AddEffectAt("System\\Pelko_Evo.nif", 10.0f, 20.0f, 30.0f, 2.0f);
    ASSERT_NE(pEffect, nullptr);
    EXPECT_FLOAT_EQ(pEffect->GetScale(), 2.0f);
    EXPECT_EQ(m_pHolder->GetEffectProp()->GetFreeEffectCount(), 1);

    m_pHolder->Reset();
    EXPECT_EQ(m_pHolder->GetEffectProp()->GetFreeEffectCount(), 0);
}

TEST_F(EffectMngTest, AddMarblesAddsExactlyTheCountAskedForWhenItCanShowThem)
{
    struct sCASE
    {
        int32_t nKind;
        int32_t nCount;
        bool bTarget;
        int32_t nAdded;
    };
    const sCASE kCases[] = {
        {0, 0, true, 0},  {0, -2, true, 0}, {1, 3, true, 0}, // no count, or a kind without a pool
        {0, 3, false, 0},                                    // nobody to fly to
        {0, 3, true, 3},  {0, 1, true, 1},
    };
    for (const sCASE& kCase : kCases) {
        // Without the reset the marbles of an earlier case would be added to the count of the
        // next.
        m_pHolder->Reset();
        m_pHolder->AddMarbles(kCase.nKind, 0.0f, 0.0f, 0.0f, kCase.bTarget ? &m_kTarget : nullptr, kCase.nCount);
        EXPECT_EQ(m_pHolder->GetMarbleCount(), kCase.nAdded) << "kind " << kCase.nKind << ", count " << kCase.nCount;
    }
}

TEST_F(EffectMngTest, WithoutTheMarbleModelNoMarbleIsMade)
{
    // The holder from SetUp already has its model, so it is destroyed and made anew once the file
    // is gone. A missing model still gives a holder, one that ignores requests for marbles.
    CEffectMng::Destroy();
    std::filesystem::remove(m_kFolder.Path() / "Data/EtcObject/Marble_Evo.nif");
    m_pHolder = CEffectMng::Create();
    ASSERT_NE(m_pHolder, nullptr);
    EXPECT_EQ(m_pHolder->GetMarbleTemplate(), nullptr);
    EXPECT_FALSE(m_pHolder->LoadMarble());

    m_pHolder->AddMarbles(0, 0.0f, 0.0f, 0.0f, &m_kTarget, 4);
    EXPECT_EQ(m_pHolder->GetMarbleCount(), 0);
}

TEST_F(EffectMngTest, ANewMarbleLandsAroundItsStartWithinSixtyDegreesOfTheWayAwayFromTheTarget)
{
    const NiPoint3 kStart(100.0f, 200.0f, 50.0f);
    // Forty marbles give the ranges below many landing points to be tried on; the small tolerances
    // take up single precision rounding.
    m_pHolder->AddMarbles(0, kStart.x, kStart.y, kStart.z, &m_kTarget, 40);
    ASSERT_EQ(m_pHolder->GetMarbleCount(), 40);
    // The heading toward the target turns the model's front (-y) to it; the marbles leave along +y
    // turned by it, so they burst away from the target before they home in on it.
    const float fAwayAngle = std::atan2(kStart.y - m_kTarget.GetPos().y, kStart.x - m_kTarget.GetPos().x);
    for (int32_t i = 0; i < m_pHolder->GetMarbleCount(); ++i) {
        const CEffectMng::sMARBLE& kMarble = m_pHolder->GetMarble(i);
        EXPECT_EQ(kMarble.nState, CEffectMng::MARBLE_LAUNCH);
        EXPECT_EQ(kMarble.fTime, 0.0f);
        EXPECT_EQ(kMarble.kStart, kStart);
        EXPECT_EQ(kMarble.kPos, kStart);
        ASSERT_NE(kMarble.pNode->GetRoot(), nullptr) << "a clone of the marble model";
        EXPECT_NE(kMarble.pNode->GetRoot(), m_pHolder->GetMarbleTemplate());

        const NiPoint3 kFlat(kMarble.kLanding.x - kStart.x, kMarble.kLanding.y - kStart.y, 0.0f);
        EXPECT_GE(kFlat.Length(), 400.0f - 0.01f) << i;
        EXPECT_LE(kFlat.Length(), 600.0f + 0.01f) << i;
        // The remainder brings the difference into -180 to 180 degrees. Here the way away from the
        // target is about 176 degrees; a marble leaving at 236 is reported by atan2 as -124, a
        // plain difference of -300, which becomes 60 and is still within the limit.
        const float fOff = std::remainder(std::atan2(kFlat.y, kFlat.x) - fAwayAngle, 2.0f * kPi);
        EXPECT_LE(std::fabs(fOff), 60.0f * kPi / 180.0f + 1e-4f) << i;
        // The height is measured at the landing point, not at the start: at (-400, 200) the ground
        // is -200 + 200 = 0, so the marble lands between 50 and 210.
        const float fAboveGround = kMarble.kLanding.z - m_kWorld.GetHeight(kMarble.kLanding.x, kMarble.kLanding.y);
        EXPECT_GE(fAboveGround, 50.0f - 0.01f) << i;
        EXPECT_LE(fAboveGround, 210.0f + 0.01f) << i;

        // A Catmull-Rom curve runs from its second point to its third, and the outer two just bend
        // it. A guide 100 below the start makes the marble leave upward, and one 1000 to 3000
        // below the landing makes it come down steeply.
        EXPECT_EQ(kMarble.kLaunchGuide, NiPoint3(kStart.x, kStart.y, kStart.z - 100.0f));
        EXPECT_EQ(kMarble.kLandingGuide.x, kMarble.kLanding.x);
        EXPECT_EQ(kMarble.kLandingGuide.y, kMarble.kLanding.y);
        const float fDepth = kMarble.kLanding.z - kMarble.kLandingGuide.z;
        EXPECT_GE(fDepth, 1000.0f - 0.01f) << i;
        EXPECT_LE(fDepth, 3000.0f + 0.01f) << i;
    }
}

TEST_F(EffectMngTest, ALaunchingMarbleFollowsTheArcAndItsNodeFollowsIt)
{
    m_pHolder->AddMarbles(0, 0.0f, 0.0f, 0.0f, &m_kTarget, 1);
    const CEffectMng::sMARBLE& kMarble = m_pHolder->GetMarble(0);
    m_pHolder->UpdateMarbles(0.25f);

    // 0.25 x 2.4 = 0.6 of the arc. The comparison is exact because both sides are expected to come
    // from the same function with the same points.
    const NiPoint3 kExpected = CsC_CatmullRomPoint(kMarble.kLaunchGuide, kMarble.kStart, kMarble.kLanding,
                                                   kMarble.kLandingGuide, 0.25f * 2.4f);
    EXPECT_EQ(kMarble.nState, CEffectMng::MARBLE_LAUNCH);
    EXPECT_FLOAT_EQ(kMarble.fTime, 0.25f);
    EXPECT_EQ(kMarble.kPos, kExpected);
    EXPECT_EQ(kMarble.pNode->GetRoot()->GetTranslate(), kExpected);
}

TEST_F(EffectMngTest, AMarbleAtExactlyTheEndOfItsArcStaysInLaunchForThatUpdate)
{
    // The step whose time x 2.4 is exactly 1 in single precision.
    float fStep = 1.0f / 2.4f;
    // 1 / 2.4 is rounded, so the product may miss 1. The loops move the step one float at a time,
    // first up and then down, and the assertion after them confirms that the limit itself is
    // tested.
    while (fStep * 2.4f < 1.0f)
        fStep = std::nextafter(fStep, 1.0f);
    while (fStep * 2.4f > 1.0f)
        fStep = std::nextafter(fStep, 0.0f);
    ASSERT_EQ(fStep * 2.4f, 1.0f);

    m_pHolder->AddMarbles(0, 0.0f, 0.0f, 0.0f, &m_kTarget, 1);
    const CEffectMng::sMARBLE& kMarble = m_pHolder->GetMarble(0);
    m_pHolder->UpdateMarbles(fStep);
    EXPECT_EQ(kMarble.nState, CEffectMng::MARBLE_LAUNCH);
    EXPECT_LT((kMarble.kPos - kMarble.kLanding).Length(), 1e-3f) << "the arc's end";

    // Now the time x 2.4 is above 1. Homing counts its own time from 0, which its speed depends
    // on.
    m_pHolder->UpdateMarbles(0.001f);
    EXPECT_EQ(kMarble.nState, CEffectMng::MARBLE_HOMING);
    EXPECT_EQ(kMarble.fTime, 0.0f);
}

TEST_F(EffectMngTest, AHomingMarbleMovesFiftyUnitsPerUpdateEvenWithoutTime)
{
    const CEffectMng::sMARBLE& kMarble = HomingMarble();
    for (int i = 0; i < 3; ++i) {
        const NiPoint3 kBefore = kMarble.kPos;
        const float fDistanceBefore = (TargetCentre() - kBefore).Length();
        // With no time passing the part of the speed that depends on time is 0, which leaves the
        // fixed 50 units.
        m_pHolder->UpdateMarbles(0.0f);
        EXPECT_EQ(kMarble.nState, CEffectMng::MARBLE_HOMING);
        EXPECT_NEAR((kMarble.kPos - kBefore).Length(), 50.0f, 1e-2f) << i;
        EXPECT_NEAR((TargetCentre() - kMarble.kPos).Length(), fDistanceBefore - 50.0f, 1e-2f) << "toward the centre";
        EXPECT_EQ(kMarble.pNode->GetRoot()->GetTranslate(), kMarble.kPos);
    }
}

TEST_F(EffectMngTest, AHomingMarbleSpeedsUpWithTheSixthPowerOfItsTime)
{
    const CEffectMng::sMARBLE& kMarble = HomingMarble();
    const NiPoint3 kBefore = kMarble.kPos;
    m_pHolder->UpdateMarbles(0.01f); // time 0.01
    // The step is added to the time before the speed is taken: 1.01 to the sixth is about 1.0615,
    // x 60 x 0.01 is 0.637, and with the fixed part the marble moves 50.637.
    EXPECT_NEAR((kMarble.kPos - kBefore).Length(), PowInt(1.01f, 6) * 60.0f * 0.01f + 50.0f, 1e-2f);
}

TEST_F(EffectMngTest, AnArrivedMarbleSitsInItsTargetForAFifthOfASecondThenGoesBackToThePool)
{
    m_kTarget.SetPos(700.0f, 0.0f, 0.0f);
    const CEffectMng::sMARBLE& kMarble = HomingMarble();
    // The bound of 40 turns a marble that does not arrive into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 40 && kMarble.nState == CEffectMng::MARBLE_HOMING; ++i)
        m_pHolder->UpdateMarbles(0.05f);
    ASSERT_EQ(kMarble.nState, CEffectMng::MARBLE_ARRIVED);
    EXPECT_LT((kMarble.kPos - TargetCentre()).Length(), 1e-2f) << "the last step ends in the centre";
    EXPECT_FLOAT_EQ(kMarble.fArriveTime, 0.2f);

    m_kTarget.SetPos(710.0f, 0.0f, 0.0f);
    // 0.1 of the 0.2 seconds is left after this update and nothing after the next. From then on
    // the record belongs to the pool, so the marble reference is no longer read.
    m_pHolder->UpdateMarbles(0.1f);
    ASSERT_EQ(m_pHolder->GetMarbleCount(), 1);
    EXPECT_EQ(kMarble.kPos, TargetCentre()) << "it follows the target";
    m_pHolder->UpdateMarbles(0.1f);
    EXPECT_EQ(m_pHolder->GetMarbleCount(), 0);
    EXPECT_EQ(m_pHolder->GetPooledMarbleCount(0), 1);
}

TEST_F(EffectMngTest, AMarbleWhoseTargetIsUnloadedInFlightIsGoneWithinTwoUpdates)
{
    const CEffectMng::sMARBLE& kMarble = HomingMarble();
    m_kTarget.SetLoaded(false);
    const NiPoint3 kWhere = kMarble.kPos;
    // The loss of the target ends the flight through the arrived state. The second update removes
    // the marble although no time passes, so it does not wait out the fifth of a second.
    m_pHolder->UpdateMarbles(0.0f);
    ASSERT_EQ(m_pHolder->GetMarbleCount(), 1);
    EXPECT_EQ(kMarble.nState, CEffectMng::MARBLE_ARRIVED);
    EXPECT_EQ(kMarble.kPos, kWhere) << "it does not move toward an unloaded target";
    m_pHolder->UpdateMarbles(0.0f);
    EXPECT_EQ(m_pHolder->GetMarbleCount(), 0);
    EXPECT_EQ(m_pHolder->GetPooledMarbleCount(0), 1);
}

TEST_F(EffectMngTest, ResetPoolsEveryMarbleAndNewMarblesReuseThePooledNodes)
{
    m_pHolder->AddMarbles(0, 0.0f, 0.0f, 0.0f, &m_kTarget, 3);
    // SetNode calls stand for clones made. Of the three pooled records two are used again, which
    // leaves one in the pool and this count unchanged.
    const int32_t nNodesMade = m_kWorld.pLog->Count("SetNode");
    m_pHolder->Reset();
    EXPECT_EQ(m_pHolder->GetMarbleCount(), 0);
    EXPECT_EQ(m_pHolder->GetPooledMarbleCount(0), 3);

    m_pHolder->AddMarbles(0, 0.0f, 0.0f, 0.0f, &m_kTarget, 2);
    EXPECT_EQ(m_pHolder->GetMarbleCount(), 2);
    EXPECT_EQ(m_pHolder->GetPooledMarbleCount(0), 1);
    EXPECT_EQ(m_kWorld.pLog->Count("SetNode"), nNodesMade) << "no new clone while the pool has records";
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(m_pHolder->GetMarble(i).nState, CEffectMng::MARBLE_LAUNCH) << "a reused record starts afresh";
}

TEST_F(EffectMngTest, OnlyMarblesTheCameraSeesAreDrawn)
{
    m_pHolder->AddMarbles(0, 0.0f, 0.0f, 0.0f, &m_kTarget, 2);
    // Calls logged while the marbles were made are dropped, so the counts below come from Render
    // alone.
    m_kWorld.pLog->kCalls.clear();
    m_kCamera.bVisible = false;
    m_pHolder->Render();
    EXPECT_EQ(m_kWorld.pLog->Count("Render"), 0);
    EXPECT_EQ(m_kCamera.nVisibleTests, 2);

    m_kCamera.bVisible = true;
    m_pHolder->Render();
    EXPECT_EQ(m_kWorld.pLog->Count("Render"), 2);
}

TEST_F(EffectMngTest, UpdateMovesTheMarbles)
{
    m_pHolder->AddMarbles(0, 0.0f, 0.0f, 0.0f, &m_kTarget, 1);
    m_pHolder->Update(0.1f);
    EXPECT_FLOAT_EQ(m_pHolder->GetMarble(0).fTime, 0.1f);
}

TEST(PowIntTest, RaisesByRepeatedSquaringAndInvertsNegativePowers)
{
    struct sCASE
    {
        float fX;
        int32_t nPower;
        float fResult;
    };
    // Power 0 gives 1, an odd power keeps the sign of a negative base, and a negative power gives
    // the reciprocal: 2^-2 = 1 / 4. The sixth power is the one the homing speed needs.
    const sCASE kCases[] = {
        {2.0f, 0, 1.0f},    {2.0f, 1, 2.0f},   {2.0f, 6, 64.0f},  {1.5f, 6, 11.390625f},
        {-3.0f, 3, -27.0f}, {2.0f, -2, 0.25f}, {2.0f, 10, 1024.0f}, {10.0f, -1, 0.1f},
    };
    for (const sCASE& kCase : kCases)
        EXPECT_FLOAT_EQ(PowInt(kCase.fX, kCase.nPower), kCase.fResult) << kCase.fX << "^" << kCase.nPower;
}

} // namespace
