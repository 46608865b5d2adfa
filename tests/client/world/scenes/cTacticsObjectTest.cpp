// The capture scene's display model: it waits for its model, then plays its planned animation from the
// start time and holds the pose at the end time; it loads urgently and is destroyed, never pooled.
#include "client/object/CsC_AniProp.h"
#include "client/world/characters/CharacterPools.h"
#include "client/world/scenes/cTacticsObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kCaptureAni = 901801;

// Opens the protected load state to the tests, so that they decide when the model counts as
// loaded.
class TestTactics : public cTacticsObject
{
public:
    explicit TestTactics(bool* pDestroyed = nullptr) : m_pDestroyed(pDestroyed)
    {
        sCREATE_INFO kCreate;
        // Asks for the animation property, whose clock and animation ID the tests read.
        kCreate.dwPropFlags = PF_ANIMATION;
        // 77 is the index a scene might pass; the object is expected to keep 0.
        InitFromTable(52001, 1.0f, 2.0f, 3.0f, 0.0f, 77, &kCreate);
    }
    // The cleanup calls run here, while the object is still whole. The flag is written last and
    // must outlive the object.
    ~TestTactics() override
    {
        PreDelete();
        ResetObject();
        if (m_pDestroyed != nullptr)
            *m_pDestroyed = true;
    }
    void MarkLoaded() { m_nLoadState = kLoadedState; }

    // The animation clock after each update of dt.
    std::vector<float> Run(int nFrames, float fDeltaTime)
    {
        // Each reading follows its update, so the first value already includes one step.
        std::vector<float> kClock;
        for (int i = 0; i < nFrames; ++i) {
            Update(fDeltaTime);
            kClock.push_back(GetAniProp()->GetAniTime());
        }
        return kClock;
    }

private:
    bool* m_pDestroyed;
};

} // namespace

TEST(cTacticsObject, WaitsForItsModelThenStartsThePlannedAnimation)
{
    TestTactics kObject;
    EXPECT_EQ(kObject.GetClassID(), 9);
    EXPECT_TRUE(kObject.IsUrgentLoad());
    EXPECT_EQ(kObject.m_nIDX, 0u) << "index 0 whatever the scene passes";
    kObject.SetAnimationPlan(kCaptureAni, 0.0f, 1.0f);

    kObject.Update(0.5f);
    EXPECT_TRUE(kObject.IsStartPending()) << "no model yet";
    EXPECT_NE(kObject.GetAniProp()->GetAniID(), kCaptureAni);
    EXPECT_FLOAT_EQ(kObject.GetTimer(), 0.5f) << "the timer runs meanwhile";

    // The plan set earlier is still pending, so the next update starts it without a second call.
    kObject.MarkLoaded();
    kObject.Update(0.25f);
    EXPECT_FALSE(kObject.IsStartPending());
    EXPECT_EQ(kObject.GetAniProp()->GetAniID(), kCaptureAni);
}

TEST(cTacticsObject, AnEndTimeOfZeroKeepsTheStartPose)
{
    TestTactics kObject;
    // The end is not after the start, so the clock never leaves 0.
    kObject.SetAnimationPlan(kCaptureAni, 0.0f, 0.0f);
    kObject.MarkLoaded();
    EXPECT_EQ(kObject.Run(3, 0.25f), (std::vector<float>{ 0.0f, 0.0f, 0.0f }));
}

TEST(cTacticsObject, ThePoseAdvancesUntilTheEndTimeAndHoldsThere)
{
    TestTactics kObject;
    kObject.SetAnimationPlan(kCaptureAni, 0.0f, 1.0f);
    kObject.MarkLoaded();
    // Steps of 0.25 are exact in binary, so whole lists can be compared with plain equality. The
    // fourth step reaches 1.0 and later ones change nothing.
    EXPECT_EQ(kObject.Run(6, 0.25f), (std::vector<float>{ 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f }));

    kObject.SetAnimationPlan(kCaptureAni, 0.5f, 0.0f);
    // The first plan has already started, so the new one is started by hand, after it has been
    // set.
    kObject.StartAnimation();
    EXPECT_EQ(kObject.Run(2, 0.25f), (std::vector<float>{ 0.5f, 0.5f })) << "an end before the start holds the start";
}

TEST(cTacticsObject, TheDeleteThreadDestroysItInsteadOfPoolingIt)
{
    bool bDestroyed = false;
    auto* pObject = new TestTactics(&bDestroyed);
    EXPECT_FALSE(IsPooledCharacterClass(pObject->GetClassID()));
    // Takes over the object and destroys it within the call, so pObject must not be used
    // afterwards.
    RecycleCharacterObject(pObject);
    EXPECT_TRUE(bDestroyed);
}
