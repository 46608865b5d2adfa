#include "client/app/cWorldMarks.h"

#include "client/app/CInGameMng.h"
#include "client/app/GlobalGame.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_ModelTable.h"
#include "client/shell/ShellGlobals.h"
#include "client/world/cCharImage.h"

#include "engine/main/scene/NiDirectionalLight.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"

#include "support/ByteWriter.h"
#include "support/ImageFileWriters.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "support/client/FakeClientClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// An object of a chosen kind (partner 1, tamer 2, monster 4, NPC 5, employee 7).
class KindObject : public CsC_AvObject
{
public:
    explicit KindObject(int32_t nKind) : m_nKind(nKind) {}
    int32_t GetKind() override { return m_nKind; }

private:
    int32_t m_nKind;
};

class WorldMarksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pHolder = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
        EngineStartup(m_pHolder.get());
        m_kMarks.Init();
    }
    void TearDown() override
    {
        m_kMarks.Release();
        EngineShutdown();
        g_nPlayMode = 0;
    }

    std::unique_ptr<NiAllocatorHolder> m_pHolder;

    test::FakeClientClock m_kClock{1000};
    cWorldMarks m_kMarks;
};

TEST_F(WorldMarksTest, RingKindFollowsTheObjectKindAndPlayMode)
{
    struct sCASE
    {
        int32_t nKind;
        int32_t nPlayMode;
        bool bSameTeam;
        cWorldMarks::eRING eRing;
    };
    const sCASE kCases[] = {
        {1, 1, false, cWorldMarks::RING_FRIENDLY}, {1, 3, false, cWorldMarks::RING_FRIENDLY},
        {1, 2, true, cWorldMarks::RING_FRIENDLY},  {1, 2, false, cWorldMarks::RING_HOSTILE},
        {2, 1, false, cWorldMarks::RING_FRIENDLY}, {4, 1, false, cWorldMarks::RING_HOSTILE},
        {4, 2, false, cWorldMarks::RING_HOSTILE},  {5, 1, false, cWorldMarks::RING_FRIENDLY},
        {7, 2, false, cWorldMarks::RING_FRIENDLY}, {3, 1, false, cWorldMarks::RING_NONE},
        {0, 1, false, cWorldMarks::RING_NONE},     {6, 1, false, cWorldMarks::RING_NONE},
    };
    for (const sCASE& kCase : kCases)
        EXPECT_EQ(cWorldMarks::RingKindFor(kCase.nKind, kCase.nPlayMode, kCase.bSameTeam), kCase.eRing)
            << "kind " << kCase.nKind << " mode " << kCase.nPlayMode;
}

TEST_F(WorldMarksTest, AnObjectWithoutARingIsNotKeptAsTarget)
{
    KindObject kItem(3);
    m_kMarks.SetTarget(&kItem, false);
    EXPECT_EQ(m_kMarks.GetTarget(), nullptr);
    EXPECT_EQ(m_kMarks.GetRingKind(), cWorldMarks::RING_NONE);
}

TEST_F(WorldMarksTest, AShopEmployeeTargetGetsTheFriendlyRing)
{
    KindObject kEmployee(7);
    m_kMarks.SetTarget(&kEmployee, false);
    EXPECT_EQ(m_kMarks.GetTarget(), &kEmployee);
    EXPECT_EQ(m_kMarks.GetRingKind(), cWorldMarks::RING_FRIENDLY);
}

TEST_F(WorldMarksTest, ReleasingTheTargetClearsIt)
{
    KindObject kMonster(4);
    KindObject kOther(5);
    m_kMarks.SetTarget(&kMonster, false);
    m_kMarks.ReleaseObject(&kOther);
    EXPECT_EQ(m_kMarks.GetTarget(), &kMonster);
    m_kMarks.ReleaseObject(&kMonster);
    EXPECT_EQ(m_kMarks.GetTarget(), nullptr);
    EXPECT_EQ(m_kMarks.GetRingKind(), cWorldMarks::RING_NONE);
}

TEST_F(WorldMarksTest, TheOutlineStartsAt0Point6AndFadesOutOver3Point5Seconds)
{
    KindObject kMonster(4);
    KindObject kNpc(5);
    m_kMarks.SetMouseOver(&kMonster, 0.1f);
    EXPECT_FLOAT_EQ(m_kMarks.GetHighlightStrength(), 0.6f);
    EXPECT_EQ(m_kMarks.GetHighlightObject(), &kMonster);
    for (int i = 0; i < 34; ++i)
        m_kMarks.SetMouseOver(&kMonster, 0.1f);
    EXPECT_GT(m_kMarks.GetHighlightStrength(), 0.0f);
    EXPECT_EQ(m_kMarks.GetHighlightObject(), &kMonster);
    m_kMarks.SetMouseOver(&kMonster, 0.1f);
    m_kMarks.SetMouseOver(&kMonster, 0.1f);
    EXPECT_EQ(m_kMarks.GetHighlightStrength(), 0.0f);
    EXPECT_EQ(m_kMarks.GetHighlightObject(), nullptr);
    m_kMarks.SetMouseOver(&kNpc, 0.1f);
    EXPECT_FLOAT_EQ(m_kMarks.GetHighlightStrength(), 0.6f);
    EXPECT_EQ(m_kMarks.GetHighlightObject(), &kNpc);
}

TEST_F(WorldMarksTest, AGateEffectStopsAtItsLongestControllerTime)
{
    m_kMarks.SetGateEffectLength(1.0f);
    m_kMarks.AddGateEffect(NiPoint3(1, 2, 3), -2.0f);
    EXPECT_EQ(m_kMarks.AdvanceGateEffects(0.5f).size(), 1u);
    EXPECT_EQ(m_kMarks.AdvanceGateEffects(0.4f).size(), 1u);
    EXPECT_TRUE(m_kMarks.AdvanceGateEffects(0.1f).empty());
    EXPECT_EQ(m_kMarks.GetGateEffectCount(), 0u);
}

TEST_F(WorldMarksTest, TheCharacterLightHasTheGivenColoursAndTurn)
{
    NiDirectionalLight* pLight = m_kMarks.GetCharacterLight();
    ASSERT_NE(pLight, nullptr);
    EXPECT_FLOAT_EQ(pLight->GetAmbientColor().r, 0.9f);
    EXPECT_FLOAT_EQ(pLight->GetDiffuseColor().g, 0.3f);
    const float a = -0.785398163f;
    const NiMat3& kRot = pLight->GetRotate();
    EXPECT_NEAR(kRot.GetEntry(0, 0), std::cos(a), 1e-6f);
    EXPECT_NEAR(kRot.GetEntry(0, 2), -std::sin(a), 1e-6f);
    EXPECT_NEAR(kRot.GetEntry(2, 0), std::sin(a), 1e-6f);
    EXPECT_NEAR(kRot.GetEntry(1, 1), 1.0f, 1e-6f);
    NiDirectionalLight kPlain;
    kPlain.Update(0.0f);
    EXPECT_EQ(pLight->GetRevisionID(), kPlain.GetRevisionID() + 2);
}

TEST_F(WorldMarksTest, NpcMarkScaleAndHeightFollowTheDistance)
{
    const float fPerspective = 0.0135f;
    for (float d : {100.0f, 1000.0f, 10000.0f}) {
        for (uint32_t nKind : {1u, 0x10000000u}) {
            const float fFactor = cWorldMarks::NpcMarkSizeFactor(nKind);
            const float fProduct = 15.0f * d * d;
            const float t = std::pow(fProduct, 0.33333334f) * fPerspective * 0.36f * fFactor;
            const float fHeight = t > 1.0f ? 50.0f + 90.0f + 40.0f * std::sqrt(t) : 50.0f + 90.0f + 40.0f * t;
            float fScale = 0.0f;
            float fRaised = 0.0f;
            cWorldMarks::NpcMarkPlacement(d, fPerspective, fFactor, 50.0f, fScale, fRaised);
            EXPECT_FLOAT_EQ(fScale, t) << d;
            EXPECT_FLOAT_EQ(fRaised, fHeight) << d;
        }
    }
    EXPECT_EQ(cWorldMarks::NpcMarkSizeFactor(0x10000001u), 2.0f);
    EXPECT_EQ(cWorldMarks::NpcMarkSizeFactor(8u), 0.0f);
}

TEST_F(WorldMarksTest, NpcMarksAreDrawnOnceAndUnknownKindsSkipped)
{
    m_kMarks.AddNpcMark(7, NiPoint3(1, 2, 3), 16);
    m_kMarks.AddNpcMark(8, NiPoint3(1, 2, 3), 8);
    std::vector<sNPC_MARK> kDrawn;
    m_kMarks.FlushNpcMarks(kDrawn);
    ASSERT_EQ(kDrawn.size(), 1u);
    EXPECT_EQ(kDrawn[0].nNpcID, 7u);
    m_kMarks.FlushNpcMarks(kDrawn);
    EXPECT_TRUE(kDrawn.empty());
    EXPECT_EQ(g_pMarkPool->GetFreeCount(), g_pMarkPool->GetCapacity());
}

TEST(MarkPoolTest, GrowsEightSixteenThirtyTwo)
{
    cMarkPool kPool;
    std::vector<sNPC_MARK*> kTaken;
    std::vector<size_t> kCapacities{kPool.GetCapacity()};
    for (int i = 0; i < 17; ++i) {
        kTaken.push_back(kPool.Take());
        if (kPool.GetCapacity() != kCapacities.back())
            kCapacities.push_back(kPool.GetCapacity());
    }
    EXPECT_EQ(kCapacities, (std::vector<size_t>{8, 16, 32}));
    for (sNPC_MARK* pMark : kTaken)
        kPool.Give(pMark);
    EXPECT_EQ(kPool.GetCapacity(), 32u);
    EXPECT_EQ(kPool.GetFreeCount(), 32u);
}

TEST_F(WorldMarksTest, FiguresAreQueuedForOneFrame)
{
    m_kMarks.AddFigure(NiPoint3(1, 2, 3), 0.5f, 0.25f, 2);
    std::vector<cWorldMarks::sFIGURE> kDrawn;
    m_kMarks.FlushFigures(kDrawn);
    ASSERT_EQ(kDrawn.size(), 1u);
    EXPECT_EQ(kDrawn[0].nKind, 2);
    EXPECT_EQ(m_kMarks.GetFigureCount(), 0u);
}

// Portraits of models written into a temporary Data folder.
class WorldMarksPortraitTest : public WorldMarksTest
{
protected:
    void SetUp() override
    {
        WorldMarksTest::SetUp();
        test::TgaFile kTga;
        kTga.pixels = {0, 0, 0};
        const std::vector<uint8_t> kBytes = kTga.Bytes();
        for (const char* szName : {"Data/Tamer/1001L.tga", "Data/Tamer/1001S.tga", "Data/Tamer/1001B.tga",
                                   "Data/Tamer/1002L.tga", "Data/Tamer/1002S.tga", "Data/Dummy/dummyL.tga",
                                   "Data/Dummy/dummyS.tga"})
            m_kDir.WriteFile(szName, kBytes.data(), kBytes.size());
        test::ByteWriter kFile;
        kFile.U32(3);
        for (uint32_t nID : {1001u, 1002u, 1003u})
            kFile.U32(nID)
                .FixedText("Data\\Tamer\\" + std::to_string(nID) + ".kfm", 160)
                .F32(1.0f)
                .F32(1.0f)
                .F32(1.0f)
                .I32(0)
                .Zeros(16);
        const std::string kText = kFile.Str();
        ASSERT_TRUE(m_kModels.LoadFromBytes(std::vector<uint8_t>(kText.begin(), kText.end())));
        g_pModelTable = &m_kModels;
    }
    void TearDown() override
    {
        WorldMarksTest::TearDown();
        g_pModelTable = nullptr;
    }

    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    CsC_ModelTable m_kModels;
};

TEST_F(WorldMarksPortraitTest, AModelWithoutASmallPictureHasNoSmallSprite)
{
    cCharImage* pFull = m_kMarks.GetPortrait(1001);
    cCharImage* pNoSmall = m_kMarks.GetPortrait(1002);
    ASSERT_NE(pFull, nullptr);
    ASSERT_NE(pNoSmall, nullptr);
    EXPECT_NE(pFull->GetSprite(cCharImage::SIZE_SMALL), nullptr);
    EXPECT_EQ(pNoSmall->GetSprite(cCharImage::SIZE_SMALL), nullptr);
    EXPECT_NE(pNoSmall->GetSprite(cCharImage::SIZE_LARGE), nullptr);
    cCharImage* pDummy = m_kMarks.GetPortrait(1003);
    ASSERT_NE(pDummy, nullptr);
    EXPECT_NE(pDummy->GetSprite(cCharImage::SIZE_MEDIUM), nullptr);
    EXPECT_EQ(m_kMarks.GetPortrait(1001), pFull);
    EXPECT_EQ(pFull->m_nRefCount, 2);
}

TEST_F(WorldMarksPortraitTest, AnUnknownModelShowsItsBoxAndHasNoPortrait)
{
    test::MessageBoxRecorder kBoxes;
    EXPECT_EQ(m_kMarks.GetPortrait(4242), nullptr);
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"4242 Model Is Not Exit In Model.dat");
    EXPECT_EQ(m_kMarks.GetPortrait(0), nullptr);
    EXPECT_EQ(kBoxes.Count(), 1u);
}

TEST_F(WorldMarksPortraitTest, AReleasedPortraitLivesAtLeastTheSweepPeriodAndOneSweepFreesOne)
{
    cCharImage* pFirst = m_kMarks.GetPortrait(1001);
    cCharImage* pSecond = m_kMarks.GetPortrait(1002);
    m_kMarks.ReleasePortrait(&pFirst);
    m_kMarks.ReleasePortrait(&pSecond);
    EXPECT_EQ(pFirst, nullptr);
    m_kClock.uNow += 180000; // exactly the period since the release: both stay
    m_kMarks.Update(0.0f);
    EXPECT_EQ(m_kMarks.GetPortraitCount(), 2u);
    m_kClock.uNow += 1; // within the period of that sweep: no new sweep yet
    m_kMarks.Update(0.0f);
    EXPECT_EQ(m_kMarks.GetPortraitCount(), 2u);
    m_kClock.uNow += 180000;
    m_kMarks.Update(0.0f);
    EXPECT_EQ(m_kMarks.GetPortraitCount(), 1u);
    m_kMarks.Update(0.0f); // a sweep that freed one lets the next call sweep at once
    EXPECT_EQ(m_kMarks.GetPortraitCount(), 0u);
}

TEST_F(WorldMarksPortraitTest, AHeldPortraitIsNeverSwept)
{
    cCharImage* pHeld = m_kMarks.GetPortrait(1001);
    ASSERT_NE(pHeld, nullptr);
    m_kClock.uNow += 10 * 180000;
    m_kMarks.Update(0.0f);
    m_kMarks.Update(0.0f);
    EXPECT_EQ(m_kMarks.GetPortraitCount(), 1u);
}

} // namespace
