// The region banner keeper and the achievement banner list.
#include "client/windows/hud/cAchieveBannerList.h"
#include "client/windows/hud/cRegionBanner.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectProp.h"
#include "client/object/CsC_EffectTable.h"
#include "client/object/CsC_ObjectPools.h"
#include "client/object/CsC_Property.h"
#include "client/object/sLOAD_RESULT.h"
#include "pack/PackPathHash.h"

#include "support/ByteWriter.h"
#include "support/client/FakeCharacters.h"
#include "support/ui/FontTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

namespace {

// Steps banners through fade-in, hold and fade-out with chosen time steps and checks their state,
// alpha and lifetime. The region keeper holds at most a current and a previous banner, and a new
// name pushes the current one into fading out. The achievement list is a queue in which a banner
// starts to fade in only once the one ahead of it is fading out. Both advance only through Update,
// which takes seconds.
class cRegionBannerTest : public test::FontTest {
protected:
    cRegionBanner m_kRegion;
};

TEST_F(cRegionBannerTest, TheSameNameTwiceIsOneBanner)
{
    m_kRegion.SetRegionName(L"Harbour", cRegionBanner::KIND_MAP);
    const sBANNER_RECORD* pFirst = m_kRegion.GetCurrent();
    // The name alone decides: the repeated call is ignored although its kind differs, so the first
    // kind stays.
    m_kRegion.SetRegionName(L"Harbour", cRegionBanner::KIND_REGION);
    EXPECT_EQ(m_kRegion.GetCurrent(), pFirst);
    EXPECT_EQ(m_kRegion.GetPrevious(), nullptr);
    EXPECT_EQ(m_kRegion.GetCurrent()->nKind, cRegionBanner::KIND_MAP);
}

TEST_F(cRegionBannerTest, AnEmptyNameDoesNothing)
{
    m_kRegion.SetRegionName(L"", cRegionBanner::KIND_MAP);
    EXPECT_EQ(m_kRegion.GetCurrent(), nullptr);
    EXPECT_TRUE(m_kRegion.GetLastName().empty());
}

TEST_F(cRegionBannerTest, AThirdNameDeletesTheBannerStillFadingOutAndFadesTheSecondOut)
{
    m_kRegion.SetRegionName(L"A", cRegionBanner::KIND_MAP);
    m_kRegion.Update(0.5f);
    m_kRegion.SetRegionName(L"B", cRegionBanner::KIND_REGION);
    ASSERT_NE(m_kRegion.GetPrevious(), nullptr);
    EXPECT_EQ(m_kRegion.GetPrevious()->nState, sBANNER_RECORD::STATE_FADE_OUT);
    // Fading out takes 2 of alpha per second, so this step removes just 0.2 and the first banner
    // is still there when the third name arrives.
    m_kRegion.Update(0.1f);
    ASSERT_NE(m_kRegion.GetPrevious(), nullptr) << "A still fades out";
    const sBANNER_RECORD* pB = m_kRegion.GetCurrent();

    // There is room for only one banner fading out, so the third name must drop the first before
    // the second can take its place.
    m_kRegion.SetRegionName(L"C", cRegionBanner::KIND_REGION);
    EXPECT_EQ(m_kRegion.GetPrevious(), pB) << "A is gone at once, B fades out";
    EXPECT_EQ(pB->nState, sBANNER_RECORD::STATE_FADE_OUT);
    EXPECT_EQ(m_kRegion.GetLastName(), L"C");
}

TEST_F(cRegionBannerTest, ABannerFadesInHoldsOneAndAHalfSecondsAndFadesOutTwiceAsFast)
{
    m_kRegion.SetRegionName(L"Harbour", cRegionBanner::KIND_REGION);
    // The step is longer than the fade-in of one second, but the surplus is not taken off the
    // hold, which starts at its full 1.5.
    m_kRegion.Update(1.25f);
    ASSERT_EQ(m_kRegion.GetCurrent()->nState, sBANNER_RECORD::STATE_HOLD);
    EXPECT_FLOAT_EQ(m_kRegion.GetCurrent()->fHold, 1.5f);
    // The time left over after the hold is not spent on the fade either. The next 0.25 s therefore
    // brings alpha from 1 to 0.5, and another 0.3 s would take 0.6 and ends the banner.
    m_kRegion.Update(1.75f);
    EXPECT_EQ(m_kRegion.GetCurrent()->nState, sBANNER_RECORD::STATE_FADE_OUT);
    m_kRegion.Update(0.25f);
    EXPECT_FLOAT_EQ(m_kRegion.GetCurrent()->fAlpha, 0.5f);
    m_kRegion.Update(0.3f);
    EXPECT_EQ(m_kRegion.GetCurrent(), nullptr) << "an ended region banner is deleted";
}

TEST_F(cRegionBannerTest, AnotherKindRunsItsStatesAndIsNeverDrawn)
{
    // A kind other than the two named ones gets no picture, so Render answers false in each state,
    // while the timing still runs and ends the banner.
    m_kRegion.SetRegionName(L"Elsewhere", 2);
    EXPECT_FALSE(m_kRegion.GetCurrent()->bPicture);
    EXPECT_FALSE(m_kRegion.Render());
    m_kRegion.Update(1.25f);
    EXPECT_EQ(m_kRegion.GetCurrent()->nState, sBANNER_RECORD::STATE_HOLD);
    EXPECT_FALSE(m_kRegion.Render());
    m_kRegion.Update(2.0f);
    m_kRegion.Update(0.6f);
    EXPECT_EQ(m_kRegion.GetCurrent(), nullptr);
}

TEST(cRegionBannerPlace, ThePictureIsRightAlignedUpTo1024PixelsAndCentredAbove)
{
    // Up to 1024 the x is the width minus 1024, so 800 gives -224 and the left part is cut off.
    // Above that it is half the difference: 1280 gives 128 and 1600 gives 288.
    const struct
    {
        int nWidth;
        int x;
    } kCases[] = {{800, -224}, {1024, 0}, {1280, 128}, {1600, 288}};
    for (const auto& kCase : kCases) {
        const CsPoint kPos = cRegionBanner::GetPicturePos(kCase.nWidth, 768);
        EXPECT_EQ(kPos.x, kCase.x) << kCase.nWidth;
        EXPECT_EQ(kPos.y, 192);
    }
}

// The list, with the player's tamer carrying its effects and the effect table holding the achievement
// effect (g_pEffectTable while the test runs).
class cAchieveBannerListTest : public test::FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        test::ByteWriter kFile;
        // Builds an effect table of one record in memory: the count, the hash of the path, the
        // path in a fixed-length field, then the remaining values. The order and widths must match
        // what LoadFromBytes reads.
        kFile.I32(1);
        kFile.I32(static_cast<int32_t>(PackPathHash(cAchieveBannerList::kEffect)))
            .FixedText(cAchieveBannerList::kEffect, sEFFECT_INFO::kFileChars);
        kFile.I32(0).I32(0).F32(1.0f).U32(0).F32(0.0f).F32(0.0f).F32(0.0f); // no sounds, fixed scale 1
        ASSERT_TRUE(m_kEffects.LoadFromBytes(kFile.Data()));
        m_pSavedEffects = std::exchange(g_pEffectTable, &m_kEffects);
        CsC_AvObject::sCREATE_INFO kCreate;
        // Asks for the effect property on the tamer, the place where the test later counts the
        // attached effects.
        kCreate.dwPropFlags = CsC_AvObject::PF_EFFECT;
        m_kTamer.Init(1, 1, 0.0f, 0.0f, 0.0f, 0.0f, &kCreate);
        m_kSeam.pTamer = &m_kTamer;
    }
    void TearDown() override
    {
        // The tamer lets go of its effects first, while the table and the object pools still
        // exist. The pools go only after that.
        m_kTamer.ResetObject();
        g_pEffectTable = m_pSavedEffects;
        CsC_DestroyObjectPools();
        CsC_DestroyLoadRecordPools();
        CsC_DestroyPropertyPools();
        FontTest::TearDown();
    }

    const sBANNER_RECORD& Banner(size_t n) const
    {
        // The list holds pointers and is walked from its start, so n must be below the current
        // size.
        return **std::next(m_kList.GetBanners().begin(), static_cast<long>(n));
    }
    // The table effects of the achievement on the player's tamer.
    int TamerAchievementEffects() const
    {
        const sEFFECT_INFO* pInfo = g_pEffectTable->Find(cAchieveBannerList::kEffect);
        const CsC_EffectProp* pEffects = m_kTamer.GetEffectProp();
        int nCount = 0;
        // Compares record pointers, so effects from other table entries are not counted. A missing
        // record or a tamer without the property gives 0.
        for (int32_t i = 0; pInfo != nullptr && pEffects != nullptr && i < pEffects->GetTableEffectCount(); ++i)
            nCount += pEffects->GetTableEffect(i).pInfo == pInfo ? 1 : 0;
        return nCount;
    }

    cAchieveBannerList m_kList;
    CsC_EffectTable m_kEffects;
    CsC_AvObject m_kTamer;
    test::FakeCharacters m_kSeam; // the player's tamer as the character service tells it

private:
    CsC_EffectTable* m_pSavedEffects = nullptr;
};

TEST_F(cAchieveBannerListTest, TheSecondFadesInOnlyOnceTheFirstFadesOut)
{
    m_kList.AddBanner(L"First done");
    m_kList.AddBanner(L"Second done");
    ASSERT_EQ(m_kList.GetBanners().size(), 2u);

    m_kList.Update(1.25f); // the first holds (3 s)
    EXPECT_EQ(Banner(0).nState, sBANNER_RECORD::STATE_HOLD);
    EXPECT_EQ(Banner(1).fAlpha, 0.0f);
    // 2.5 of the 3 seconds of hold pass, so the first banner still blocks the second.
    m_kList.Update(2.5f);
    EXPECT_EQ(Banner(1).fAlpha, 0.0f) << "still waiting while the first holds";
    // The second banner gets the whole step and not just the part after the hold ended, hence an
    // alpha of 0.75.
    m_kList.Update(0.75f); // the first's hold ends: the walk goes on to the second in the same step
    EXPECT_EQ(Banner(0).nState, sBANNER_RECORD::STATE_FADE_OUT);
    EXPECT_FLOAT_EQ(Banner(1).fAlpha, 0.75f);
    // In the same quarter second the first loses 0.5 and the second gains 0.25, which shows fading
    // out to be twice as fast.
    m_kList.Update(0.25f);
    EXPECT_FLOAT_EQ(Banner(0).fAlpha, 0.5f);
    EXPECT_FLOAT_EQ(Banner(1).fAlpha, 1.0f);
    m_kList.Update(0.3f);
    ASSERT_EQ(m_kList.GetBanners().size(), 1u) << "the first ended and was removed";
    // Index 0 now means the second banner, which moved up when the first was removed.
    EXPECT_EQ(Banner(0).nState, sBANNER_RECORD::STATE_HOLD);
}

TEST_F(cAchieveBannerListTest, EnteringTheHoldAttachesTheAchievementEffectToTheTamerOnce)
{
    m_kList.AddBanner(L"Done");
    m_kList.Update(0.5f);
    EXPECT_EQ(TamerAchievementEffects(), 0);
    // 0.5 + 0.75 s passes the one-second fade-in, so the banner enters its hold in this step and
    // the effect is attached. The further second stays inside the hold and must not add another.
    m_kList.Update(0.75f);
    ASSERT_EQ(TamerAchievementEffects(), 1) << "the effect \"system\\achievement0001.nif\" of the table";
    EXPECT_EQ(m_kTamer.GetEffectProp()->GetTableEffectCount(), 1);
    m_kList.Update(1.0f);
    EXPECT_EQ(TamerAchievementEffects(), 1);
}

TEST_F(cAchieveBannerListTest, AnEmptyTextAddsNothing)
{
    m_kList.AddBanner(L"");
    EXPECT_TRUE(m_kList.GetBanners().empty());
    EXPECT_FALSE(m_kList.Render());
}

} // namespace
