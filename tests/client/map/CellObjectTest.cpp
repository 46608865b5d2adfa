// Cell objects: the grid over the map, the cells the camera's position puts in range, the cells that
// can be visible, the instances' random animation speeds and timers, the "CellObjectInfo" blocks that
// are missing, short or name a missing model, and the draws on the recording renderer: one normal draw
// per kind and frame, the other instances as direct draws at their transforms.
#include "MapTestSupport.h"

#include "client/map/CsGBCamera.h"
#include "client/map/CsGBCellObjMng.h"
#include "client/map/CsGBTerrainRoot.h"

#include "support/ByteWriter.h"
#include "support/TempDir.h"

#include "engine/animation/interpolators/NiQuatTransform.h"
#include "engine/animation/controllers/NiTransformController.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/main/geometry/NiGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using map_test::MapTest;

// Checks how cell objects are read from a binary block, picked by the camera and drawn. A test
// writes the small models it needs into a temporary current directory, builds a block and hands it
// to Load, which lays out the grid from the terrain root's settings. LookDownAt then places the
// camera, Update collects the visible cells and advances the animation, and Render draws those
// cells and empties the list, so the calls have to come in that order. The recording renderer
// keeps normal and direct draws apart for the checks.
constexpr const char* STONE_PATH = "Data\\Cell\\Stone.nif"; // a still model: "Stone" > "Pebble"
constexpr const char* GRASS_PATH = "Data\\Cell\\Grass.nif"; // "Grass" > "Sway" (turned by a controller) > "Blade"
// 255 * 50 = 12750 units divided by 500 is 25.5, cut to 25. The last 250 units of the map lie
// beyond the grid.
constexpr int32_t GRID_SIDE = 25;                           // cells of 500 over 255 x 50

// One kind's record as CellBlock writes it: the path, then the bounds of the timer in seconds,
// then the bounds of the speed. The defaults are the ranges that the animation test checks
// against.
struct sKIND_SPEC
{
    std::string path;
    float fTimeMin = 2.0f;
    float fTimeMax = 5.0f;
    float fSpeedMin = 0.2f;
    float fSpeedMax = 1.2f;
};
// Instances by (row, column, kind).
using Placement = std::map<std::tuple<int32_t, int32_t, int32_t>, std::vector<NiTransform>>;

// Writes 13 floats, 52 bytes: the rotation row by row, the translation, then the scale. An
// instance holds two of these, so it takes 104 bytes.
void WriteTransform(test::ByteWriter& kOut, const NiTransform& kTransform)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            kOut.F32(kTransform.m_Rotate.GetEntry(i, j));
    kOut.F32(kTransform.m_Translate.x).F32(kTransform.m_Translate.y).F32(kTransform.m_Translate.z);
    kOut.F32(kTransform.m_fScale);
}

// A "CellObjectInfo" block for a grid of the size: the kinds, then per cell and kind the instances
// (trStatic, and trBase one unit higher).
std::vector<uint8_t> CellBlock(const std::vector<sKIND_SPEC>& kKinds, int32_t nRows, int32_t nCols,
                               const Placement& kPlacement)
{
    test::ByteWriter kOut;
    kOut.U32(static_cast<uint32_t>(kKinds.size()));
    for (const sKIND_SPEC& kKind : kKinds)
        kOut.FixedText(kKind.path, 160).F32(kKind.fTimeMin).F32(kKind.fTimeMax).F32(kKind.fSpeedMin).F32(kKind.fSpeedMax);
    for (int32_t nRow = 0; nRow < nRows; ++nRow)
    {
        for (int32_t nCol = 0; nCol < nCols; ++nCol)
        {
            // The block carries no cell or kind numbers, so a position is known only by its order.
            // A count is written even when it is 0; leaving one out would shift the instances that
            // follow into the wrong cells.
            for (int32_t nKind = 0; nKind < static_cast<int32_t>(kKinds.size()); ++nKind)
            {
                auto it = kPlacement.find({nRow, nCol, nKind});
                // A named empty vector gives the reference below something to bind to without
                // copying the placement's list, and it lives as long as that reference.
                const std::vector<NiTransform> kNone;
                const std::vector<NiTransform>& kInstances = it != kPlacement.end() ? it->second : kNone;
                kOut.U32(static_cast<uint32_t>(kInstances.size()));
                for (const NiTransform& kInstance : kInstances)
                {
                    WriteTransform(kOut, kInstance);
                    NiTransform kBase = kInstance;
                    // The raised base transform makes the two distinguishable in the results:
                    // still kinds are expected at the static transform, animated ones one unit
                    // higher.
                    kBase.m_Translate.z += 1.0f;
                    WriteTransform(kOut, kBase);
                }
            }
        }
    }
    return kOut.Data();
}

NiTransform At(float fX, float fY, float fZ = 0.0f)
{
    NiTransform kTransform;
    kTransform.m_Translate = NiPoint3(fX, fY, fZ);
    return kTransform;
}

NiQuaternion QuarterTurnAboutZ()
{
    const float fHalf = 0.7853982f; // half of a quarter turn
    // A quaternion takes the half angle, with the scalar part first, so a quarter turn about z is
    // (0.7071, 0, 0, 0.7071).
    return NiQuaternion(std::cos(fHalf), 0.0f, 0.0f, std::sin(fHalf));
}

bool WriteStone()
{
    return map_test::SaveModelFile(STONE_PATH, map_test::Node("Stone", {map_test::Triangle("Pebble")}));
}

bool WriteGrass()
{
    NiTriShape* pBlade = map_test::Triangle("Blade");
    pBlade->SetTranslate(NiPoint3(0.0f, 0.0f, 3.0f));
    NiNode* pSway = map_test::Node("Sway", {pBlade});
    pSway->SetTranslate(NiPoint3(0.0f, 0.0f, 2.0f));
    auto* pController = new NiTransformController();
    // The interpolator holds one constant pose, so the expected result does not depend on the
    // animation time. Its translation repeats the node's own offset of 2, leaving the quarter turn
    // as the only change.
    pController->PutInterpolator(
        new NiTransformInterpolator(NiQuatTransform(NiPoint3(0.0f, 0.0f, 2.0f), QuarterTurnAboutZ(), 1.0f)), 0);
    pController->SetTarget(pSway);
    return map_test::SaveModelFile(GRASS_PATH, map_test::Node("Grass", {pSway}));
}

// The fixture shares its settings with the code under test through globals: the terrain root and
// the camera both become global objects when they are built. A test that needs other grid settings
// has to change them before Load.
class CellObjectTest : public MapTest
{
protected:
    CellObjectTest()
    {
        m_pRoot = new CsGBTerrainRoot; // becomes g_pTerrainRoot
        m_pRoot->Reset();
        CsGBTerrainRoot::sINFO& kInfo = m_pRoot->GetInfo();
        kInfo.nGridX = kInfo.nGridY = 256;
        kInfo.nCellSize = 50;
        kInfo.nCellObjectSize = 500;
        kInfo.nCellObjectRange = 20;
        m_kCamera.SetCollisionCheck(false);
        // A fixed seed gives the same sequence from std::rand on every run, so a failure can be
        // repeated.
        std::srand(11);
    }
    ~CellObjectTest() override
    {
        // Members are destroyed only after this body has run, so the manager is released by hand
        // while the terrain root still exists.
        m_kMng.Release();
        delete m_pRoot;
    }

    // The map root with the block (none for empty bytes), loaded.
    void Load(const std::vector<uint8_t>& kBlock)
    {
        // The root is kept in a member so that the node tree outlives the call to Load.
        m_spMapRoot = kBlock.empty() ? NiPointer<NiNode>(new NiNode) : map_test::NodeWithBlock("CellObjectInfo", kBlock);
        m_kMng.Load(m_spMapRoot);
    }

    // The camera straight above the point at the distance, its frame run.
    void LookDownAt(float fX, float fY, float fDistance)
    {
        sCAMERA_SETUP kSetup;
        kSetup.s_fTargetX = fX;
        kSetup.s_fTargetY = fY;
        kSetup.s_fDist = fDistance;
        m_kCamera.Init(nullptr, &kSetup);
        // A step of 0 runs the camera's frame without moving the zoom. With a real time step the
        // distance would start easing away from the one asked for.
        m_kCamera.Update(0.0f);
    }

    size_t InstanceCount(int32_t nRow, int32_t nCol, int32_t nKind) const
    {
        const CsGBCellObjMng::sCELL* pCell = m_kMng.GetCell(nRow, nCol);
        // A cell outside the grid and a kind without a list both count as 0, so a placement that
        // ended early looks like an empty one here.
        if (pCell == nullptr || nKind >= pCell->m_Lists.GetSize())
            return 0;
        return static_cast<size_t>(pCell->m_Lists[nKind]->GetSize());
    }

    // The order matters: m_kCwd is built from this directory's path, so the directory comes first,
    // and it is destroyed after m_kCwd.
    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    CsGBTerrainRoot* m_pRoot = nullptr;
    CsGBCamera m_kCamera;
    NiPointer<NiNode> m_spMapRoot;
    CsGBCellObjMng m_kMng;
};

TEST_F(CellObjectTest, TheGridCoversTheMapInCellsOfTheCellSize)
{
    Load({});
    EXPECT_EQ(m_kMng.GetCols(), GRID_SIDE);
    EXPECT_EQ(m_kMng.GetRows(), GRID_SIDE);
    EXPECT_EQ(m_kMng.GetKindCount(), 0);
    const CsGBCellObjMng::sCELL* pFirst = m_kMng.GetCell(0, 0);
    ASSERT_NE(pFirst, nullptr);
    // A cell stores its centre, 500 / 2 = 250, and the radius of the circle around its square, 250
    // * sqrt(2) = 353.55. The last centre is 24 * 500 + 250 = 12250.
    EXPECT_FLOAT_EQ(pFirst->fX, 250.0f);
    EXPECT_FLOAT_EQ(pFirst->fY, 250.0f);
    EXPECT_NEAR(pFirst->fRadius, 353.55f, 0.01f);
    const CsGBCellObjMng::sCELL* pLast = m_kMng.GetCell(24, 24);
    ASSERT_NE(pLast, nullptr);
    EXPECT_FLOAT_EQ(pLast->fX, 12250.0f);
    EXPECT_EQ(m_kMng.GetCell(25, 0), nullptr);
}

TEST_F(CellObjectTest, TheCameraPutsTheCellsWithinTheRangeInView)
{
    Load({});
    struct Case
    {
        float fX;
        int32_t nBegin;
        int32_t nEnd; // exclusive
    };
    const Case akCases[] = {
        {1230.0f, 0, 22},   // c0 = 2: up to min(22, 25) - 1 = 21
        {12000.0f, 4, 25},  // c0 = 24: the grid's edge
        {0.0f, 0, 20},
        {-600.0f, 0, 19},   // c0 = -1: -1.2 truncated toward 0
    };
    for (const Case& kCase : akCases)
    {
        int32_t nColBegin, nColEnd, nRowBegin, nRowEnd;
        // The range runs from c0 - 20 up to but not including c0 + 20, cut to the grid. For 1230
        // that is -18 to 22, giving 0 to 22; for 12000 it is 4 to 44, giving 4 to 25. For -600,
        // rounding down instead of toward 0 would end at 18.
        m_kMng.GetRange(kCase.fX, kCase.fX, nColBegin, nColEnd, nRowBegin, nRowEnd);
        EXPECT_EQ(nColBegin, kCase.nBegin) << kCase.fX;
        EXPECT_EQ(nColEnd, kCase.nEnd) << kCase.fX;
        EXPECT_EQ(nRowBegin, kCase.nBegin) << kCase.fX;
        EXPECT_EQ(nRowEnd, kCase.nEnd) << kCase.fX;
    }
}

TEST_F(CellObjectTest, ABadCellSizeOrRangeGivesAnEmptyGrid)
{
    // A cell size of 0 could not divide the map, and a negative size or range describes no cells.
    // Update and Render still have to run on the empty grid.
    for (const auto& [nSize, nRange] : {std::pair{0, 20}, std::pair{-500, 20}, std::pair{500, -1}})
    {
        m_pRoot->GetInfo().nCellObjectSize = nSize;
        m_pRoot->GetInfo().nCellObjectRange = nRange;
        Load({});
        EXPECT_EQ(m_kMng.GetCols(), 0) << nSize << " " << nRange;
        EXPECT_EQ(m_kMng.GetRows(), 0) << nSize << " " << nRange;
        LookDownAt(250.0f, 250.0f, 2000.0f);
        m_kMng.Update(0.1f);
        m_kMng.Render();
        EXPECT_TRUE(m_pRenderer->m_kDrawn.empty());
    }
}

TEST_F(CellObjectTest, OnlyCellsWithInstancesBecomeVisible)
{
    ASSERT_TRUE(WriteStone());
    // Seen from 500 the range ends at cell 20 inclusive, so (20, 20) is within it and is left out
    // by the visibility test instead. Empty cells near (0, 0) are in view too, but are not listed.
    Load(CellBlock({{STONE_PATH}}, GRID_SIDE, GRID_SIDE, {{{0, 0, 0}, {At(250, 250)}}, {{20, 20, 0}, {At(10250, 10250)}}}));
    LookDownAt(500.0f, 500.0f, 3000.0f); // sees the cells around (0, 0), not (20, 20)
    m_kMng.Update(0.1f);
    ASSERT_EQ(m_kMng.GetVisible().GetSize(), 1);
    EXPECT_EQ(m_kMng.GetVisible()[0], m_kMng.GetCell(0, 0));
    EXPECT_FLOAT_EQ(m_kMng.GetCell(0, 0)->fZ, 50.0f) << "the camera target's height plus 50";
    m_kMng.Render();
    EXPECT_EQ(m_kMng.GetVisible().GetSize(), 0) << "emptied by the draw";
}

TEST_F(CellObjectTest, NoBlockGivesAnEmptyGridThatDrawsNothing)
{
    Load({});
    LookDownAt(250.0f, 250.0f, 2000.0f);
    m_kMng.Update(0.1f);
    EXPECT_EQ(m_kMng.GetVisible().GetSize(), 0);
    m_kMng.Render();
    EXPECT_TRUE(m_pRenderer->m_kDrawn.empty());
    EXPECT_TRUE(m_pRenderer->m_kRedrawn.empty());
}

TEST_F(CellObjectTest, CountsThatDoNotFitEndTheBlockWithoutReadingPastIt)
{
    ASSERT_TRUE(WriteStone());
    // A kind count of 1000 in a block of one kind record: no kind is read.
    test::ByteWriter kKinds;
    // A thousand records of 176 bytes would need 176000 bytes, while this block has 184 in total.
    // The count is rejected as a whole, and the one record present is not used.
    kKinds.U32(1000).FixedText(STONE_PATH, 160).F32(2).F32(5).F32(0.2f).F32(1.2f).U32(0);
    Load(kKinds.Data());
    EXPECT_EQ(m_kMng.GetKindCount(), 0);
    EXPECT_EQ(m_kMng.GetCols(), GRID_SIDE) << "the grid is still built";

    // Cell (0, 0) claims five instances and holds two: the placement ends there.
    test::ByteWriter kShort;
    // Five instances need 520 bytes and only 208 follow. The list is dropped completely, so the
    // count below is 0 and not 2, while the kind itself stays.
    kShort.U32(1).FixedText(STONE_PATH, 160).F32(2).F32(5).F32(0.2f).F32(1.2f).U32(5);
    for (int i = 0; i < 2; ++i)
    {
        WriteTransform(kShort, At(100, 100));
        WriteTransform(kShort, At(100, 100));
    }
    Load(kShort.Data());
    EXPECT_EQ(m_kMng.GetKindCount(), 1);
    EXPECT_EQ(InstanceCount(0, 0, 0), 0u);
    // A count of -1 reads as more than any block holds.
    test::ByteWriter kNegative;
    kNegative.U32(1).FixedText(STONE_PATH, 160).F32(2).F32(5).F32(0.2f).F32(1.2f).I32(-1);
    Load(kNegative.Data());
    EXPECT_EQ(InstanceCount(0, 0, 0), 0u);
}

TEST_F(CellObjectTest, AKindWithoutItsModelKeepsItsIndexSoTheNextKindsInstancesStayItsOwn)
{
    ASSERT_TRUE(WriteStone());
    Load(CellBlock({{"Data\\Cell\\Missing.nif"}, {STONE_PATH}}, GRID_SIDE, GRID_SIDE,
                   {{{0, 0, 0}, {At(100, 100)}}, {{0, 0, 1}, {At(200, 200), At(300, 300)}}}));
    ASSERT_EQ(m_kMng.GetKindCount(), 2);
    // The missing model leaves a kind without geometry. Removing the kind would make its instance
    // be read as the stone's, so its place and its count of 1 are kept.
    EXPECT_EQ(m_kMng.GetKind(0)->m_pGeometry, nullptr);
    ASSERT_NE(m_kMng.GetKind(1)->m_pGeometry, nullptr);
    EXPECT_STREQ(m_kMng.GetKind(1)->szPath, STONE_PATH);
    EXPECT_EQ(InstanceCount(0, 0, 0), 1u);
    EXPECT_EQ(InstanceCount(0, 0, 1), 2u);

    LookDownAt(250.0f, 250.0f, 2000.0f);
    m_kMng.Update(0.1f);
    m_kMng.Render();
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Pebble", "Pebble"})) << "the model-less kind draws nothing";
}

TEST_F(CellObjectTest, OneNormalDrawPerKindAndFrameThenADirectDrawPerInstance)
{
    ASSERT_TRUE(WriteStone());
    const std::vector<NiTransform> kFive = {At(100, 100), At(150, 100), At(200, 100), At(250, 100), At(300, 100)};
    // The flag for the first draw covers the whole frame, not one cell: the only instance in (0,
    // 1) is already a direct draw.
    Load(CellBlock({{STONE_PATH}}, GRID_SIDE, GRID_SIDE, {{{0, 0, 0}, kFive}, {{0, 1, 0}, {At(700, 100)}}}));
    LookDownAt(500.0f, 250.0f, 3000.0f);
    m_kMng.Update(0.1f);
    ASSERT_EQ(m_kMng.GetVisible().GetSize(), 2);
    m_kMng.Render();

    EXPECT_EQ(m_pRenderer->CallCount("Do_RenderShape"), 1u) << "only the kind's first instance";
    ASSERT_EQ(m_pRenderer->m_kRedrawn.size(), 5u) << "four in the first cell, one in the second";
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(m_pRenderer->m_kRedrawn[i], kFive[i + 1]) << i;
    EXPECT_EQ(m_pRenderer->m_kRedrawn[4], At(700, 100));
    // The direct draws are handed over in one call per cell, five transforms in two calls.
    EXPECT_EQ(m_pRenderer->CallCount("RedrawGeometryAt"), 2u);
    // Direct draws get their transforms as arguments and leave the geometry's own world transform
    // where the normal draw put it.
    EXPECT_EQ(m_kMng.GetKind(0)->m_pGeometry->GetWorldTransform(), kFive[0]) << "the normal draw's transform";
}

TEST_F(CellObjectTest, AnimatedInstancesDrawTheirBaseTimesTheTurnedPoseAndRedrawTheirSpeedAndTimer)
{
    ASSERT_TRUE(WriteGrass());
    std::vector<NiTransform> kMany;
    for (int i = 0; i < 40; ++i)
        kMany.push_back(At(10.0f * static_cast<float>(i), 100));
    Load(CellBlock({{GRASS_PATH}}, GRID_SIDE, GRID_SIDE, {{{0, 0, 0}, kMany}}));
    const CsGBCellObjMng::sKIND& kKind = *m_kMng.GetKind(0);
    ASSERT_NE(kKind.m_pAniCtrl, nullptr);
    ASSERT_NE(kKind.m_pGeometry, nullptr);

    // Every timer runs out within 5 s: each instance draws a speed and a timer on the 0.01 steps.
    LookDownAt(250.0f, 250.0f, 2000.0f);
    // The longest timer stays below 5 seconds, so a single step of 5 makes every instance draw a
    // new speed and timer.
    m_kMng.Update(5.0f);
    const CsGBCellObjMng::InstanceList& kList = *m_kMng.GetCell(0, 0)->m_Lists[0];
    for (int32_t i = 0; i < kList.GetSize(); ++i)
    {
        const CsGBCellObjMng::sINSTANCE& kInstance = *kList[i];
        EXPECT_GE(kInstance.fSpeed, 0.2f - 1e-5f) << i;
        EXPECT_LT(kInstance.fSpeed, 1.2f) << i;
        // Dividing by the step size has to give a whole number; the small tolerance covers float
        // rounding.
        const float fSpeedSteps = (kInstance.fSpeed - 0.2f) * 100.0f;
        EXPECT_NEAR(fSpeedSteps, std::round(fSpeedSteps), 1e-3f) << i;
        EXPECT_GE(kInstance.fTimer, 2.0f - 1e-5f) << i;
        EXPECT_LT(kInstance.fTimer, 5.0f) << i;
        const float fTimerSteps = (kInstance.fTimer - 2.0f) * 100.0f;
        EXPECT_NEAR(fTimerSteps, std::round(fTimerSteps), 1e-3f) << i;
    }

    m_kMng.Render();
    // W = trBase x (the sway node's pose with the interpolated turn) x the blade's own transform.
    NiTransform kPose;
    kPose.m_Translate = NiPoint3(0.0f, 0.0f, 2.0f);
    QuarterTurnAboutZ().ToMatrix(kPose.m_Rotate);
    NiTransform kBlade;
    kBlade.m_Translate = NiPoint3(0.0f, 0.0f, 3.0f);
    // Instance 0 went through the normal draw, so the first direct draw belongs to instance 1. Its
    // base is at (10, 100, 1), and the offsets 2 and 3 along the turning axis bring the blade to
    // (10, 100, 6).
    NiTransform kBase = kMany[1];
    kBase.m_Translate.z += 1.0f;
    const NiTransform kExpected = kBase * kPose * kBlade;
    ASSERT_FALSE(m_pRenderer->m_kRedrawn.empty());
    const NiTransform& kDrawn = m_pRenderer->m_kRedrawn[0];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(kDrawn.m_Rotate.GetEntry(i, j), kExpected.m_Rotate.GetEntry(i, j), 1e-5f);
    EXPECT_NEAR((kDrawn.m_Translate - kExpected.m_Translate).Length(), 0.0f, 1e-4f);
}

TEST_F(CellObjectTest, ARandomStepIsTheLowerBoundForARangeBelowOneStep)
{
    struct Case
    {
        float fLow;
        float fHigh;
    };
    // A range of half a step, an empty one and a reversed one hold no whole step to choose from,
    // so each gives its lower bound.
    for (const Case& kCase : {Case{1.0f, 1.005f}, Case{2.0f, 2.0f}, Case{3.0f, 1.0f}})
        EXPECT_EQ(CsGBCellObjMng::RandomStep(kCase.fLow, kCase.fHigh), kCase.fLow) << kCase.fLow << " " << kCase.fHigh;
    for (int i = 0; i < 200; ++i)
    {
        // The range holds the steps 0.50, 0.51 and 0.52; the upper bound 0.53 is not an accepted
        // result.
        const float fValue = CsGBCellObjMng::RandomStep(0.5f, 0.53f);
        ASSERT_TRUE(std::fabs(fValue - 0.5f) < 1e-6f || std::fabs(fValue - 0.51f) < 1e-6f ||
                    std::fabs(fValue - 0.52f) < 1e-6f)
            << fValue;
    }
}

} // namespace
