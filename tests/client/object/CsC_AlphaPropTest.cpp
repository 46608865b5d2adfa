// The fade property (fade in and out in frame steps, one-off alphas, distance fading with its band, the
// geometry entries that take the alpha, the object's removal fade and camera test) and the
// scripted-movement property (the server-time start in the loop, wrapping, and the owner following its
// path).
#include "EntryWorld.h"

#include "client/object/CsC_AlphaProp.h"
#include "client/object/CsC_MoveControlProp.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/sLOAD_RESULT.h"

#include "client/table/CsMoveObject.h"

#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <memory>

using namespace object_test;

namespace {

// Fixes the fade distance at 9000, the number the distance test builds its camera positions
// around.
class FadeOwner : public TestObject {
public:
    float GetFadeDistance() override { return 9000.0f; }
};

// Lets a test choose the server time from which scripted movement takes its starting point.
class ClockWorld : public EntryWorld {
public:
    int32_t GetFrameServerTime() override { return nServerTime; }
    int32_t nServerTime = 0;
};

class AlphaPropTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Adds entries of kinds 1 to 6 in order. Alphas depends on that order, since it finds a
        // kind at index kind - 1.
        for (int32_t nKind = 1; nKind <= 6; ++nKind)
            m_kWorld.Add(nKind);
        m_pObject = std::make_unique<FadeOwner>();
        m_pObject->Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
        m_pAlpha = m_pObject->GetAlphaProp();
        ASSERT_NE(m_pAlpha, nullptr);
    }
    void TearDown() override
    {
        // The object is reset while the pools still exist, so that what it holds can go back to
        // them before they are destroyed.
        m_pObject->ResetObject();
        m_pObject.reset();
        CsC_DestroyLoadRecordPools();
        CsC_DestroyPropertyPools();
    }
    // Hands the object an empty scene node the way a finished load would. The request is counted
    // before the result is set, and the block gets a reference for the record that points to it.
    // The result takes effect in the object's next Update.
    void Load()
    {
        sLOAD_NIF* pRecord = sLOAD_NIF::FreeList().Take();
        pRecord->pRefBlock = &m_kBlock;
        pRecord->spRoot = new NiNode;
        m_kBlock.AddRef();
        m_pObject->AddLoadRequest();
        m_pObject->SetLoadResult(pRecord);
        m_pObject->LoadComplete(1, 1);
    }
    const std::vector<float>& Alphas(int32_t nKind) const { return (*m_kWorld.pEntries)[static_cast<size_t>(nKind - 1)]->kAlphas; }

    ClockWorld m_kWorld;
    FakeCameraView m_kCamera;
    ScopedTestClock m_kClock;
    sREF_BLOCK m_kBlock;
    std::unique_ptr<FadeOwner> m_pObject;
    CsC_AlphaProp* m_pAlpha = nullptr;
};

} // namespace

// The first update and the six in the loop leave the alpha below 1; the eighth reaches it and ends
// the fade.
TEST_F(AlphaPropTest, AFadeInTakesEightFramesAtATenthOfASecond)
{
    EXPECT_EQ(m_pAlpha->GetFadeMode(), CsC_AlphaProp::FADE_IN) << "every object fades in after its load";
    EXPECT_EQ(m_pAlpha->GetAlpha(), 0.0f);
    Load();
    m_pObject->Update(0.1f);
    EXPECT_EQ(m_kCamera.nVisibleTests, 0) << "a fully faded object is not tested against the camera";
    for (int i = 1; i < 7; ++i)
        m_pObject->Update(0.1f);
    EXPECT_EQ(m_pAlpha->GetFadeMode(), CsC_AlphaProp::FADE_IN);
    EXPECT_LT(m_pAlpha->GetAlpha(), 1.0f);
    m_pObject->Update(0.1f);
    EXPECT_EQ(m_pAlpha->GetAlpha(), 1.0f);
    EXPECT_EQ(m_pAlpha->GetFadeMode(), CsC_AlphaProp::FADE_NONE);
    // Eight updates ran, but the first began at alpha 0 and skipped the camera test, which leaves
    // seven.
    EXPECT_EQ(m_kCamera.nVisibleTests, 7);

    // Entries of kinds 1 and 6 receive no alpha at all; kinds 2 to 5 do. A new kind has to be put
    // on one side or the other.
    for (int32_t nKind : { 1, 6 })
        EXPECT_TRUE(Alphas(nKind).empty()) << nKind;
    for (int32_t nKind = 2; nKind <= 5; ++nKind) {
        ASSERT_EQ(Alphas(nKind).size(), 9u) << "the load's 0, then one per frame";
        EXPECT_EQ(Alphas(nKind).front(), 0.0f);
        EXPECT_EQ(Alphas(nKind).back(), 1.0f);
    }
}

TEST_F(AlphaPropTest, OneOffAlphasAndTheUpperBound)
{
    m_pAlpha->SetAlpha(CsC_AlphaProp::FADE_NONE, 0.5f);
    EXPECT_TRUE(Alphas(2).empty()) << "nothing reaches the geometry before the load";
    Load();
    // A zero-length frame applies the load, so the count taken next already includes the alphas
    // the load itself sends.
    m_pObject->Update(0.0f);
    const size_t nBefore = Alphas(2).size();
    m_pAlpha->SetAlpha(CsC_AlphaProp::FADE_NONE, 0.5f);
    // A one-off alpha reaches the geometry twice: once at the call and once in the next
    // PostUpdate, which then returns the mode to none.
    EXPECT_EQ(Alphas(2).size(), nBefore + 1);
    EXPECT_EQ(m_pAlpha->GetFadeMode(), CsC_AlphaProp::FADE_APPLY_ONCE);
    m_pAlpha->PostUpdate(0.1f);
    EXPECT_EQ(Alphas(2).size(), nBefore + 2);
    EXPECT_EQ(Alphas(2).back(), 0.5f);
    EXPECT_EQ(m_pAlpha->GetFadeMode(), CsC_AlphaProp::FADE_NONE);

    // A value above 1 is cut to 1 both in the property and in what the geometry receives.
    m_pAlpha->SetAlphaValue(1.7f);
    EXPECT_EQ(m_pAlpha->GetAlpha(), 1.0f);
    EXPECT_EQ(Alphas(2).back(), 1.0f);
}

TEST_F(AlphaPropTest, DistanceFadingHasAHundredUnitBand)
{
    Load();
    m_pObject->Update(0.0f);
    m_pAlpha->SetAlpha(CsC_AlphaProp::FADE_NONE, 1.0f);
    m_pAlpha->m_bDistanceFade = 1;
    struct Step {
        float fCamera;
        int32_t eMode;
        bool bOutOfRange;
    };
    // The order of the steps matters, because 8950 appears twice with different results. Beyond
    // 9000 the fade-out starts; back at 8950, inside the band from 8900 to 9000, the running mode
    // is kept; below 8900 the fade-in starts. Without the band, an object at the limit would
    // switch modes on small movements.
    const Step kSteps[] = {
        { 8950.0f, CsC_AlphaProp::FADE_NONE, false }, { 9001.0f, CsC_AlphaProp::FADE_OUT, true },
        { 8950.0f, CsC_AlphaProp::FADE_OUT, false },  { 8899.0f, CsC_AlphaProp::FADE_IN, false },
    };
    for (const Step& kStep : kSteps) {
        m_kCamera.kCameraPos = NiPoint3(kStep.fCamera, 0.0f, 0.0f);
        // Frames of 0.01 s are far too short to finish a fade, so each mode seen comes from the
        // distance and not from a fade ending.
        m_pAlpha->PostUpdate(0.01f);
        EXPECT_EQ(m_pAlpha->GetFadeMode(), kStep.eMode) << kStep.fCamera;
        EXPECT_EQ(m_pAlpha->IsOutOfRange(), kStep.bOutOfRange) << kStep.fCamera;
    }
}

TEST_F(AlphaPropTest, ARemovalFadeKeepsTheObjectUntilTheAlphaIsZero)
{
    Load();
    m_pAlpha->SetAlpha(CsC_AlphaProp::FADE_NONE, 1.0f);
    m_pObject->Update(0.0f);
    m_pObject->SetDeleteType(0);
    EXPECT_EQ(m_pAlpha->GetFadeMode(), CsC_AlphaProp::FADE_OUT);
    int32_t nFrames = 0;
    // IsDeleting stays true while the object must be kept for its fade. The limit of 100 frames
    // stops the loop if the alpha never reaches 0.
    while (m_pObject->IsDeleting(0.0f) && nFrames < 100) {
        EXPECT_GT(m_pAlpha->GetAlpha(), 0.0f);
        m_pObject->Update(0.1f);
        ++nFrames;
    }
    EXPECT_EQ(nFrames, 8);
    EXPECT_EQ(m_pAlpha->GetAlpha(), 0.0f);

    // Type 1 does not hold the object back, in contrast to type 0 with its fade.
    m_pObject->SetDeleteType(1);
    EXPECT_FALSE(m_pObject->IsDeleting(0.0f));
    m_pObject->SetDeleteType(5);
    EXPECT_TRUE(m_pObject->IsDeleting(0.0f)) << "the game class decides";
}

namespace {

// START (0, 0), a walk to (1000, 0) at 100 units/s with 901202, then a 5 s wait with 901101.
std::unique_ptr<CsMoveObject> WalkAndWait(float fLoopTime)
{
    // The walk takes 1000 / 100 = 10 s and the wait lasts until second 15. In a loop of 20 s that
    // leaves 5 s after the last action. SetValue means speed for the move but seconds for the
    // wait.
    auto pPath = std::make_unique<CsMoveObject>();
    pPath->SetLoopTime(fLoopTime);
    pPath->AddAction(CsMoveObject::CreateAction(CsMoveObject::ACT_START));
    std::unique_ptr<CsMoveObject::sACT_BASE> pMove = CsMoveObject::CreateAction(CsMoveObject::ACT_MOVE);
    pMove->SetX(1000);
    pMove->SetValue(100);
    pMove->SetAni(901202);
    pPath->AddAction(std::move(pMove));
    std::unique_ptr<CsMoveObject::sACT_BASE> pWait = CsMoveObject::CreateAction(CsMoveObject::ACT_WAIT);
    pWait->SetValue(5);
    pWait->SetAni(901101);
    pPath->AddAction(std::move(pWait));
    return pPath;
}

} // namespace

TEST_F(AlphaPropTest, ScriptedMovementFollowsTheServerClock)
{
    m_kWorld.nServerTime = 86410;
    // 86410 is 1440 full loops of 60 s plus 10 s. A loop time of zero or less gives 0, so there is
    // no division by it.
    EXPECT_FLOAT_EQ(GetLoopTimeAtServerTime(60.0f), 10.0f);
    EXPECT_EQ(GetLoopTimeAtServerTime(0.0f), 0.0f) << "no loop: no place in it";
    EXPECT_EQ(GetLoopTimeAtServerTime(-3.0f), 0.0f);

    CsC_MoveControlProp kMove;
    kMove.SetOwner(m_pObject.get());
    const std::unique_ptr<CsMoveObject> pSixty = WalkAndWait(60.0f);
    // The place in the loop is taken from the server clock at this call. The property gets a plain
    // pointer, so the path must outlive its use; the test keeps each one in a local.
    kMove.SetMoveObject(pSixty.get());
    EXPECT_FLOAT_EQ(kMove.GetTime(), 10.0f);

    // With the server clock at 0 the path starts at 0, so the times below come from Update alone:
    // 130 - 2 * 60 = 10.
    m_kWorld.nServerTime = 0;
    kMove.SetMoveObject(pSixty.get());
    kMove.Update(130.0f);
    EXPECT_FLOAT_EQ(kMove.GetTime(), 10.0f) << "130 s on a 60 s loop";

    const std::unique_ptr<CsMoveObject> pStill = WalkAndWait(0.0f);
    kMove.SetMoveObject(pStill.get());
    kMove.Update(5.0f);
    EXPECT_EQ(kMove.GetTime(), 0.0f) << "a loop of 0 keeps the object still";

    const std::unique_ptr<CsMoveObject> pTwenty = WalkAndWait(20.0f);
    kMove.SetMoveObject(pTwenty.get());
    // Drops animations requested earlier, so the list compared at the end holds just those the
    // path asks for.
    m_pObject->kAnimations.clear();
    // Five seconds at 100 units/s put the owner at x = 500, halfway along the walk and facing
    // along x.
    kMove.Update(5.0f);
    EXPECT_TRUE(kMove.IsMoving());
    EXPECT_FLOAT_EQ(m_pObject->GetPos().x, 500.0f);
    EXPECT_FLOAT_EQ(m_pObject->GetPos().z, 250.0f) << "on the terrain";
    EXPECT_FLOAT_EQ(m_pObject->GetDestRot(), CsC_HeadingOfDir(1.0f, 0.0f));
    // The time is now 12 s, past the 10 s walk and inside the wait, so the owner stands at the end
    // point. Each action requested its animation once, not once per frame.
    kMove.Update(7.0f);
    EXPECT_FALSE(kMove.IsMoving());
    EXPECT_FLOAT_EQ(m_pObject->GetPos().x, 1000.0f);
    EXPECT_EQ(m_pObject->kAnimations, (std::vector<int32_t>{ 901202, 901101 }));
    kMove.Reset();
    EXPECT_EQ(kMove.GetMoveObject(), nullptr);
}
