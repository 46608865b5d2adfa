// What the partner creature takes from the world around it: the loaded map (for the evolution limit
// areas), the world's effect holder (transition effects and absorb marbles) and the shared attack-range
// rule of the creature table.
#include "PelkoTestSupport.h"

#include "client/object/CsC_EffectObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/world/scenes/CEffectMng.h"
#include "support/TempDir.h"
#include "support/client/FakeWorld.h"

#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

using namespace pelko_test;

namespace {

// Gives the partner its creature tables and a fake world whose loaded map number the tests change.
// The partner reads the map on each Update, so a test only sets the number and updates again. The
// effect tests build on this fixture and add the holder; the range test needs nothing but the
// tables and a scale.
class PelkoWorldTest : public testing::Test
{
protected:
    PelkoTables m_kTables;
    test::FakeWorld m_kWorld;
};

// The world's effect holder with a marble model written by the test, destroyed with the fixture.
class PelkoEffectHolderTest : public PelkoWorldTest
{
protected:
    void SetUp() override
    {
        // The model is found by a path relative to the current directory, so the move into the
        // temporary folder has to come before the holder is created.
        m_pCwd = std::make_unique<test::ScopedCurrentDirectory>(m_kFolder.Path());
        std::filesystem::create_directories(m_kFolder.Path() / "Data" / "EtcObject");
        // An empty node is enough: the holder needs a model it can load, not one that shows
        // anything.
        NiPointer<NiNode> spMarble = new NiNode;
        NifStream kStream;
        kStream.InsertTopObject(spMarble);
        ASSERT_TRUE(kStream.SaveFile((m_kFolder.Path() / "Data/EtcObject/Marble_Evo.nif").string().c_str()));
        // Created after the file is written, because the marble model is looked for here.
        m_pHolder = CEffectMng::Create();
        ASSERT_NE(m_pHolder, nullptr);
        // Without the model the cases that expect no marbles would pass for the wrong reason.
        ASSERT_NE(m_pHolder->GetMarbleTemplate(), nullptr);
    }
    void TearDown() override
    {
        // One test has already destroyed the holder by now, so this call also runs when there is
        // none.
        CEffectMng::Destroy();
        // Leaves the temporary folder before the fixture removes it.
        m_pCwd.reset();
    }

    // Counts the effects that stand free in the world under the holder, as opposed to those on the
    // partner.
    int32_t HolderEffects() const { return m_pHolder->GetEffectProp()->GetFreeEffectCount(); }

    test::TempDir m_kFolder;
    std::unique_ptr<test::ScopedCurrentDirectory> m_pCwd;
    CEffectMng* m_pHolder = nullptr;
};

class Target : public CsC_AvObject
{
public:
    // Counts as loaded from the start, so it can serve as a target without any model being read.
    Target() { m_nLoadState = kLoadedState; }
};

} // namespace

// --- the loaded map ---

TEST_F(PelkoWorldTest, EachUpdateChecksTheLimitAreasOfTheMapTheWorldHasLoaded)
{
    TestPelko kPelko;
    kPelko.SetPos(10.0f, 10.0f, 0.0f); // inside the one area of kLimitMap

    // The partner keeps its place through all three updates; only the map number changes, so the
    // buff can come from nothing else.
    kPelko.Update(0.0f);
    EXPECT_FALSE(kPelko.GetBuffList()->HasBuff(CPelko::kLimitAreaBuff)) << "no map loaded, no area applies";

    m_kWorld.nMapID = kLimitMap + 1;
    kPelko.Update(0.0f);
    EXPECT_FALSE(kPelko.GetBuffList()->HasBuff(CPelko::kLimitAreaBuff)) << "another map has no such area";

    m_kWorld.nMapID = kLimitMap;
    kPelko.Update(0.0f);
    EXPECT_TRUE(kPelko.GetBuffList()->HasBuff(CPelko::kLimitAreaBuff));
}

// --- the world's effect holder ---

TEST_F(PelkoEffectHolderTest, ATransitionEffectIsLeftInTheWorldWhereThePartnerStood)
{
    TestPelko kPelko;
    kPelko.MarkLoaded();
    kPelko.SetScale(4.0f);
    kPelko.SetPos(100.0f, 200.0f, 30.0f);
    // Taken before the degeneration starts, so that the later move can be told apart from where
    // the effect began.
    const NiPoint3 kStood = kPelko.GetPos();

    ASSERT_TRUE(kPelko.StartDegeneration(kEvolved));
    ASSERT_EQ(HolderEffects(), 1);
    const CsC_EffectObject* pEffect = m_pHolder->GetEffectProp()->GetFreeEffect(0);
    EXPECT_EQ(pEffect->GetPos(), kStood);
    // The 0.01 cancels the model size of 100 and leaves the root of the scale: a scale of 4 gives
    // an effect of size 2.
    EXPECT_FLOAT_EQ(pEffect->GetScale(), std::sqrt(100.0f * kPelko.GetScale() * 0.01f)) << "model size 100";
    EXPECT_EQ(kPelko.GetEffectProp()->GetFreeEffectCount(), 0) << "not on the partner, whose model is replaced";

    kPelko.SetPos(500.0f, 0.0f, 0.0f);
    EXPECT_EQ(pEffect->GetPos(), kStood) << "the effect stays where it started";
}

TEST_F(PelkoEffectHolderTest, EveryEvolutionStepThatShowsAnEffectPlaysItThroughTheHolder)
{
    TestPelko kPelko;
    kPelko.MarkLoaded();
    ASSERT_TRUE(kPelko.StartEvolution(kEvolved, 0));
    kPelko.UpdateEvolution(0.5f);
    EXPECT_EQ(HolderEffects(), 0) << "the effect waits for the first second";
    // The steps add up: 0.5 + 0.6 is 1.1 s, which passes the first second and starts the effect.
    kPelko.UpdateEvolution(0.6f);
    EXPECT_EQ(HolderEffects(), 1);
}

TEST_F(PelkoEffectHolderTest, WithoutAHolderTransitionsStillRunAndAbsorbsShowNothing)
{
    // Removes the holder that SetUp made, which also clears the global pointer the partner goes
    // by.
    CEffectMng::Destroy();
    ASSERT_EQ(g_pEffectMng, nullptr);
    TestPelko kPelko;
    kPelko.MarkLoaded();
    Target kTarget;
    // There is no result to compare; getting past this call without a holder is what is tested.
    kPelko.SpawnAbsorbEffect(1, &kTarget, 3);
    EXPECT_TRUE(kPelko.StartDegeneration(kEvolved));
    // True means finished, so half a second is enough for the degeneration, and the partner is
    // idle right after it.
    EXPECT_TRUE(kPelko.UpdateDegeneration(0.5f)) << "the degeneration ends on time without its effect";
    EXPECT_EQ(kPelko.GetBattleState(), CPelko::BS_IDLE);
}

TEST_F(PelkoEffectHolderTest, AnAbsorbSendsMarblesFromThePartnerIntoTheTarget)
{
    struct sCASE
    {
        int32_t nKind;
        int32_t nCount;
        int32_t nMarbles;
    };
    // Both 1 and 0 end up as marble kind 0, while kind 2 or a count of 0 gives no marbles.
    const sCASE kCases[] = {
        { 1, 3, 3 }, // kind 1 is the marble kind 0
        { 0, 2, 2 },
        { 2, 3, 0 }, // a kind the holder has no marbles of
        { 1, 0, 0 },
    };
    TestPelko kPelko;
    kPelko.SetPos(40.0f, -60.0f, 5.0f);
    Target kTarget;
    kTarget.SetPos(900.0f, 0.0f, 0.0f);
    for (const sCASE& kCase : kCases) {
        // Takes away the marbles of the case before; otherwise the second case would count 3 + 2 =
        // 5.
        m_pHolder->Reset();
        kPelko.SpawnAbsorbEffect(kCase.nKind, &kTarget, kCase.nCount);
        // Asserted because the loop below reads marbles by index up to this count.
        ASSERT_EQ(m_pHolder->GetMarbleCount(), kCase.nMarbles) << "kind " << kCase.nKind << ", count " << kCase.nCount;
        for (int32_t i = 0; i < kCase.nMarbles; ++i) {
            const CEffectMng::sMARBLE& kMarble = m_pHolder->GetMarble(i);
            EXPECT_EQ(kMarble.nKind, 0);
            EXPECT_EQ(kMarble.kStart, kPelko.GetPos());
            // The marble holds the target object itself, not the position the target had at the
            // start.
            EXPECT_EQ(kMarble.kTarget.Get(), &kTarget);
        }
    }
}

// --- the attack range ---

TEST_F(PelkoWorldTest, TheAttackRangeIsTheCreaturesRangeScaledOnlyForAttackTypeOne)
{
    struct sCASE
    {
        uint32_t nCreature;
        bool bScaled;
        float fRange;
    };
    // At a scale of 2.5 the first creature's 120 becomes 300, the second keeps its 120, and a
    // creature without a record has a range of 0.
    const sCASE kCases[] = {
        { kScaledRange, true, 120.0f },
        { kFixedRange, false, 120.0f },
        { 39999, false, 0.0f }, // no record
    };
    for (const sCASE& kCase : kCases) {
        TestPelko kPelko(kCase.nCreature);
        kPelko.SetScale(2.5f);
        // At a scale of 1 the scaled and the fixed rule give the same number, and the cases would
        // prove nothing.
        ASSERT_NE(kPelko.GetScale(), 1.0f);
        // Uses the scale the partner reports, so the expectation holds even if it keeps another
        // value than the one given.
        const float fExpected = kCase.bScaled ? kCase.fRange * kPelko.GetScale() : kCase.fRange;
        EXPECT_FLOAT_EQ(kPelko.GetAttackRange(), fExpected) << "creature " << kCase.nCreature;
    }
}
