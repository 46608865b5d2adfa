// Floating damage numbers: numerals and their places, the life that is their alpha, the keyed motion
// under the number's own turn, the doubling pool, the world-view entry and a missing motion file.
#include "WorldQuadTestSupport.h"

#include "client/ui/CDamageNumberMng.h"

#include "support/ImageFileWriters.h"
#include "support/MessageBoxRecorder.h"
#include "support/animation/AnimatedModel.h"

#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/animation/keys/FloatKey.h"
#include "engine/animation/controllers/NiTransformController.h"
#include "engine/animation/keys/NiTransformData.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/animation/keys/PositionKey.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace test {
namespace {

// Runs the damage number manager against small motion and numeral files written to a temporary
// folder, and reads back what it would draw. The fixture writes the files and makes that folder
// current, but leaves creating the manager to the tests, so a test can rewrite or remove a file
// first. Numbers then go through Add, Update and Render. The drawn quads are read from the fake
// camera's visibility record, where the shape pointer tells which set and numeral was used.
constexpr float kPi = 3.14159265358979f;

template <class K>
AnimKey* TwoKeys(float fEnd, const typename K::ValueType& kFrom, const typename K::ValueType& kTo)
{
    // K::CONTENT picks the key type that is allocated, so the cast below holds only while CONTENT
    // matches K. Indexing goes through the typed pointer because the elements are K-sized.
    AnimKey* pKeys = AnimKeyOps::CreateKeys(K::CONTENT, AnimKeyType::Linear, 2);
    K* pTyped = static_cast<K*>(pKeys);
    pTyped[0].m_fTime = 0.0f;
    pTyped[0].SetValue(kFrom);
    pTyped[1].m_fTime = fEnd;
    pTyped[1].SetValue(kTo);
    return pKeys;
}

// The node comes back with no reference held: the caller has to attach it or put it in an
// NiPointer.
NiNode* Named(const char* pcName)
{
    auto* pNode = new NiNode();
    pNode->SetName(NiSharedString(pcName));
    return pNode;
}

class CDamageNumberMngTest : public WorldQuadTest<UITest> {
protected:
    void SetUp() override
    {
        WorldQuadTest<UITest>::SetUp();
        // The manager loads by relative path, so the folder must be current before any test calls
        // Create.
        m_pCwd = std::make_unique<ScopedCurrentDirectory>(m_kFolder.Path());
        for (const char* pcName : {"Number0.tga", "Number1.tga", "Number3.tga"})
            WriteNumerals(std::string("Data/interface/") + pcName);
        WriteMotion("Data/EtcObject/Damage.nif", 1.5f, NiPoint3(0.0f, 0.0f, 0.0f), true);
        WriteMotion("Data/EtcObject/DamageCri.nif", 1.5f, NiPoint3(0.0f, 0.0f, 0.0f), true);
        m_kCamera.bVisible = true;
        m_kCamera.kAxes = NiMat3::IDENTITY;  // right +y, up +x
    }
    void TearDown() override
    {
        // The manager goes before the working directory and the base fixture. A test may already
        // have destroyed it, so this can be a second Destroy in a row.
        CDamageNumberMng::Destroy();
        m_pCwd.reset();
        WorldQuadTest<UITest>::TearDown();
    }

    void WriteNumerals(const std::string& kPath)
    {
        TgaFile kTga;
        kTga.width = 12;
        kTga.height = 4;
        kTga.depth = 32;
        // In a TGA descriptor the low four bits give 8 alpha bits and 0x20 puts the first row at
        // the top. The pixels are 12 * 4 * 4 = 192 bytes of 0xFF, opaque white.
        kTga.descriptor = 0x28;
        kTga.pixels.assign(size_t(kTga.width) * kTga.height * 4, 0xFF);
        const std::vector<uint8_t> kBytes = kTga.Bytes();
        m_kFolder.WriteFile(kPath, kBytes.data(), kBytes.size());
    }

    // A motion of the length: a transform controller on "Scene Root" holding the keyed step (the same at
    // both ends) and scale 1, under a root whose first child has a child (unless bInner is false).
    void WriteMotion(const std::string& kPath, float fLength, const NiPoint3& kStep, bool bInner)
    {
        NiPointer<NiNode> spRoot = Named("Scene Root");
        NiNode* pChild = Named("Number");
        spRoot->AttachChild(pChild);
        if (bInner)
            pChild->AttachChild(Named("Inner"));
        auto* pData = new NiTransformData();
        // Equal keys at both ends give the same step at any time within the length, so a test need
        // not work out an interpolated value.
        pData->ReplacePositionKeys(TwoKeys<PositionKey>(fLength, kStep, kStep), 2, AnimKeyType::Linear);
        pData->ReplaceScaleKeys(TwoKeys<FloatKey>(fLength, 1.0f, 1.0f), 2, AnimKeyType::Linear);
        auto* pController = new NiTransformController();
        pController->PutInterpolator(new NiTransformInterpolator(pData), 0);
        pController->SetTarget(spRoot);
        pController->SetKeyTimes(0.0f, fLength);
        std::filesystem::create_directories(m_kFolder.Path() / "Data" / "EtcObject");
        // A failed ASSERT in a helper leaves only the helper; the calling test still runs on.
        ASSERT_TRUE(WriteNifFile((m_kFolder.Path() / kPath).string(), {spRoot}));
    }

    // Set and numeral of a quad drawn (-1, -1 for another object).
    std::pair<int, int> NumeralOf(const NiAVObject* pObject) const
    {
        for (int s = 0; s < CDamageNumberMng::kSets; ++s) {
            for (int d = 0; d < sNUMERAL_SET::kNumerals; ++d) {
                // Quads are told apart by the address of their shape, and a numeral without a quad
                // is passed over.
                const CBillboard* pQuad = g_pDamageNumberMng->GetSet(s).GetNumeral(d);
                if (pQuad != nullptr && pQuad->GetShape() == pObject)
                    return {s, d};
            }
        }
        return {-1, -1};
    }

    std::unique_ptr<ScopedCurrentDirectory> m_pCwd;
};

struct sDRAWN
{
    int nSet;
    int nDigit;
    // Distance from the number's place along the camera's right axis.
    float fOffset;
};

struct sCASE
{
    int32_t nValue;
    // The set handed to Add, which can differ from the one drawn: -250 is added with set 0 and
    // drawn from set 2, without a sign.
    int32_t nSet;
    std::vector<sDRAWN> kDrawn;
};

TEST_F(CDamageNumberMngTest, NumeralsAreDrawnMostSignificantFirstCentredOnThePlace)
{
    // Numerals stand 35 apart and the row is centred, so the first is at -35 * (n - 1) / 2: four
    // give -52.5, nine give -140. 2000000000 has ten digits and is drawn as nine nines.
    const sCASE akCases[] = {
        {7, 0, {{0, 7, 0.0f}}},
        {1234, 1, {{1, 1, -52.5f}, {1, 2, -17.5f}, {1, 3, 17.5f}, {1, 4, 52.5f}}},
        {-250, 0, {{2, 2, -35.0f}, {2, 5, 0.0f}, {2, 0, 35.0f}}},
        {2000000000, 1, {{1, 9, -140.0f}, {1, 9, -105.0f}, {1, 9, -70.0f}, {1, 9, -35.0f}, {1, 9, 0.0f},
                         {1, 9, 35.0f}, {1, 9, 70.0f}, {1, 9, 105.0f}, {1, 9, 140.0f}}},
    };
    CDamageNumberMng::Create();
    for (const sCASE& kCase : akCases) {
        ASSERT_TRUE(g_pDamageNumberMng->Add(kCase.nValue, 10.0f, 20.0f, 30.0f, 0.0f, kCase.nSet, 0));
        // Zero elapsed time updates the number before it is drawn without using up its life.
        ASSERT_TRUE(g_pDamageNumberMng->GetNumbers().back()->Update(0.0f));
        // Earlier numbers stay in the manager, so the record is emptied and just the newest number
        // is rendered.
        m_kCamera.kVisibility.clear();
        g_pDamageNumberMng->GetNumbers().back()->Render();
        ASSERT_EQ(m_kCamera.kVisibility.size(), kCase.kDrawn.size()) << "value " << kCase.nValue;
        for (size_t i = 0; i < kCase.kDrawn.size(); ++i) {
            const auto& kSeen = m_kCamera.kVisibility[i];
            const auto [nSet, nDigit] = NumeralOf(kSeen.pObject);
            EXPECT_EQ(nSet, kCase.kDrawn[i].nSet) << "value " << kCase.nValue << " numeral " << i;
            EXPECT_EQ(nDigit, kCase.kDrawn[i].nDigit) << "value " << kCase.nValue << " numeral " << i;
            // Identity camera: right is +y, up is +x; the place is (10, 20, 30 + 100).
            EXPECT_NEAR(kSeen.kCentre.y - 20.0f, kCase.kDrawn[i].fOffset, 1e-3f) << "value " << kCase.nValue;
            EXPECT_NEAR(kSeen.kCentre.z, 130.0f, 1e-3f);
        }
    }
}

TEST_F(CDamageNumberMngTest, ASetOrMotionOutsideItsRangeAddsNothing)
{
    CDamageNumberMng::Create();
    // 3 and -1 lie outside the sets; 2 and -1 below lie outside the two motions.
    EXPECT_FALSE(g_pDamageNumberMng->Add(5, 0.0f, 0.0f, 0.0f, 0.0f, 3, 0));
    EXPECT_FALSE(g_pDamageNumberMng->Add(5, 0.0f, 0.0f, 0.0f, 0.0f, -1, 0));
    EXPECT_FALSE(g_pDamageNumberMng->Add(5, 0.0f, 0.0f, 0.0f, 0.0f, 0, 2));
    EXPECT_FALSE(g_pDamageNumberMng->Add(5, 0.0f, 0.0f, 0.0f, 0.0f, 0, -1));
    EXPECT_TRUE(g_pDamageNumberMng->GetNumbers().empty());
}

TEST_F(CDamageNumberMngTest, TheLifeIsTheAlphaAndTheNumberLeavesAfterItsMotion)
{
    CDamageNumberMng::Create();
    ASSERT_TRUE(g_pDamageNumberMng->Add(7, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0));
    sDAMAGE_NUMBER* pNumber = g_pDamageNumberMng->GetNumbers().front();
    const CBillboard* pSeven = g_pDamageNumberMng->GetSet(0).GetNumeral(7);
    // The quad gets its alpha during Render, so that comes before the check and Update after it.
    // The 1.5 shows that alpha is not capped at 1.
    for (float fExpected : {1.5f, 1.0f, 0.5f}) {
        EXPECT_FLOAT_EQ(pNumber->fLife, fExpected);
        g_pDamageNumberMng->Render();
        EXPECT_FLOAT_EQ(pSeven->GetAlpha(), fExpected);
        g_pDamageNumberMng->Update(0.5f);
    }
    EXPECT_EQ(g_pDamageNumberMng->GetNumbers().size(), 1u) << "elapsed 1.5 has not passed the length";
    // Elapsed time becomes 2.0, past the 1.5 length, and the number is removed. pNumber is from
    // here on just an address to compare.
    g_pDamageNumberMng->Update(0.5f);
    EXPECT_TRUE(g_pDamageNumberMng->GetNumbers().empty());
    ASSERT_TRUE(g_pDamageNumberMng->Add(8, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0));
    EXPECT_EQ(g_pDamageNumberMng->GetNumbers().front(), pNumber) << "the freed record is taken again";
}

TEST_F(CDamageNumberMngTest, TheKeyedStepTurnsWithTheNumbersAngle)
{
    // Replaces the still motion from SetUp, so it has to come before Create.
    WriteMotion("Data/EtcObject/Damage.nif", 1.5f, NiPoint3(10.0f, 0.0f, 0.0f), true);
    CDamageNumberMng::Create();
    ASSERT_TRUE(g_pDamageNumberMng->Add(7, 1.0f, 2.0f, 3.0f, kPi / 2.0f, 0, 0));
    g_pDamageNumberMng->Update(0.1f);
    const NiPoint3& kPlace = g_pDamageNumberMng->GetNumbers().front()->kWorld.m_Translate;
    EXPECT_NEAR(kPlace.x, 1.0f, 1e-4f);
    // A quarter turn carries the step (10, 0, 0) to (0, -10, 0), so y goes from 2 to -8 while x
    // stays at 1.
    EXPECT_NEAR(kPlace.y, 2.0f - 10.0f, 1e-4f);
    EXPECT_NEAR(kPlace.z, 103.0f, 1e-4f);
}

TEST_F(CDamageNumberMngTest, SeventeenLiveNumbersTakeTwoBlocksOfThePool)
{
    CDamageNumberMng::Create();
    ASSERT_NE(g_pDamageNumberPool, nullptr);
    EXPECT_EQ(g_pDamageNumberPool->GetCapacity(), 16u) << "the first block is made with the pool";
    // No Update runs, so no record is freed: 16 numbers fill the first block and the 17th brings
    // in one of 32, 48 in total.
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(g_pDamageNumberMng->Add(i, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0));
    EXPECT_EQ(g_pDamageNumberPool->GetCapacity(), 16u + 32u);
    EXPECT_EQ(g_pDamageNumberPool->GetBlockCount(), 2u);
}

TEST_F(CDamageNumberMngTest, TheWorldViewEntryReachesTheManagerOnlyWhileItIsLoaded)
{
    ShowDamageNumber(0, 0, 5, 0.0f, 0.0f, 0.0f, 0.0f);  // no manager: nothing
    CDamageNumberMng::Create();
    ShowDamageNumber(0, 1, 5, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(g_pDamageNumberMng->GetNumbers().size(), 1u);
    CDamageNumberMng::Destroy();
    EXPECT_EQ(g_pDamageNumberMng, nullptr);
    EXPECT_EQ(g_pDamageNumberPool, nullptr);
    // After Destroy both globals are null, and the call must again do nothing.
    ShowDamageNumber(0, 1, 5, 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(CDamageNumberMngTest, AMissingMotionFileShowsTheDamagedFileBoxAndStopsLoading)
{
    std::filesystem::remove(m_kFolder.Path() / "Data" / "EtcObject" / "Damage.nif");
    // The recorder has to exist before Create, which is when the box is shown.
    MessageBoxRecorder kBoxes;
    CDamageNumberMng::Create();
    ASSERT_EQ(kBoxes.Count(), 1u);
    EXPECT_EQ(kBoxes.Boxes()[0].text, L"A file is damaged. Please uninstall the game and download it again.");
    EXPECT_FALSE(g_pDamageNumberMng->GetMotion(0).IsUsable());
    // DamageCri.nif is still there and sound, yet its motion stays unusable, so the Add with
    // motion 1 below is refused too.
    EXPECT_FALSE(g_pDamageNumberMng->GetMotion(1).IsUsable()) << "loading stopped at the first file";
    EXPECT_FALSE(g_pDamageNumberMng->Add(5, 0.0f, 0.0f, 0.0f, 0.0f, 0, 1));
    EXPECT_TRUE(g_pDamageNumberMng->GetNumbers().empty());
}

TEST_F(CDamageNumberMngTest, AMotionWithoutAGrandchildIsSkipped)
{
    // Only the second motion loses its inner node; the first still accepts numbers.
    WriteMotion("Data/EtcObject/DamageCri.nif", 1.5f, NiPoint3(0.0f, 0.0f, 0.0f), false);
    CDamageNumberMng::Create();
    EXPECT_TRUE(g_pDamageNumberMng->Add(5, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0));
    EXPECT_FALSE(g_pDamageNumberMng->Add(5, 0.0f, 0.0f, 0.0f, 0.0f, 0, 1));
    EXPECT_EQ(g_pDamageNumberMng->GetNumbers().size(), 1u);
}

} // namespace
} // namespace test
