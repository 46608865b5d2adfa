// Cell objects drawn on Wine's Direct3D 9 device behind the recording proxy: a kind's first instance
// of the frame goes through the normal draw, which sets up the shader and the buffers, and every other
// instance is drawn directly at its own transform with the same buffers (one indexed draw per strip
// for strip data). The test camera looks along +x at a 2 x 2 window: screen x is world y.
#include "MapTestSupport.h"

#include "client/map/CsGBCellObjMng.h"
#include "client/map/CsGBTerrainRoot.h"

#include "engine/dx9/DrawTestSupport.h"
#include "support/ByteWriter.h"
#include "support/TempDir.h"

#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/main/geometry/NiTriStrips.h"
#include "engine/main/geometry/NiTriStripsData.h"
#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr const char* KIND_PATH = "Data\\Cell\\Quad.nif";
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t FRAME_SIZE = 256;

// A red square of side 0.2 facing the camera at x = 5, as a list or as three strips.
NiGeometry* Square(bool bStrips)
{
    auto* pVertices = test::EngineArray<NiPoint3>({{5, -0.1f, -0.1f}, {5, -0.1f, 0.1f}, {5, 0.1f, -0.1f}, {5, 0.1f, 0.1f}});
    auto* pColors = test::EngineArray<NiColorRGBA>(4, NiColorRGBA(1, 0, 0, 1));
    if (bStrips)
    {
        auto* pLengths = test::EngineArray<uint16_t>({5, 6, 4});
        auto* pIndices = test::EngineArray<uint16_t>({0, 1, 2, 3, 3, 0, 1, 2, 3, 3, 3, 0, 1, 2, 3});
        return new NiTriStrips(new NiTriStripsData(4, pVertices, nullptr, pColors, nullptr, 0, 0, 9, 3, pLengths, pIndices));
    }
    auto* pIndices = test::EngineArray<uint16_t>({0, 1, 2, 2, 1, 3});
    return new NiTriShape(new NiTriShapeData(4, pVertices, nullptr, pColors, nullptr, 0, 0, 2, pIndices));
}

bool WriteKind(bool bStrips)
{
    return map_test::SaveModelFile(KIND_PATH, map_test::Node("Quad", {Square(bStrips)}));
}

// One kind, the instances in cell (0, 0) of a 2 x 2 grid, each moved along y.
std::vector<uint8_t> Block(const std::vector<float>& kOffsets)
{
    test::ByteWriter kOut;
    kOut.U32(1).FixedText(KIND_PATH, 160).F32(2).F32(5).F32(0.2f).F32(1.2f);
    kOut.U32(static_cast<uint32_t>(kOffsets.size()));
    for (float fY : kOffsets)
    {
        for (int nCopy = 0; nCopy < 2; ++nCopy) // trStatic, trBase
            kOut.F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(fY).F32(0).F32(1);
    }
    kOut.Zeros(4 * 3); // the three other cells hold none
    return kOut.Data();
}

class CellObjectDraw : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_kReal.IsValid())
            GTEST_SKIP() << "no Direct3D 9 device on this display: " << m_kReal.Error();
        m_spShader = new test::VertexColorShader();
        ASSERT_TRUE(m_spShader->Initialize());
        m_pRoot = new CsGBTerrainRoot; // becomes g_pTerrainRoot
        m_pRoot->Reset();
        CsGBTerrainRoot::sINFO& kInfo = m_pRoot->GetInfo();
        kInfo.nGridX = kInfo.nGridY = 21;
        kInfo.nCellSize = 50;
        kInfo.nCellObjectSize = 500;
        kInfo.nCellObjectRange = 20;
    }
    void TearDown() override
    {
        m_kMng.Release();
        delete m_pRoot;
    }

    // The cell's instances drawn in one frame; the device's indexed draws returned.
    std::vector<test::D3D9Call> DrawCell()
    {
        NiDX9Renderer& kRenderer = *m_kReal.Renderer();
        if (!test::BeginTestFrame(kRenderer, NiColorRGBA(0, 0, 0, 1)))
            return {};
        m_kReal.Device()->Log().Clear();
        bool bFirstDraw = true;
        m_nDrawn = m_kMng.GetCell(0, 0)->Draw(m_kMng, 0, bFirstDraw);
        std::vector<test::D3D9Call> kCalls = m_kReal.Device()->Log().Calls("DrawIndexedPrimitive");
        if (!test::EndTestFrame(kRenderer))
            return {};
        return kCalls;
    }
    void Load(const std::vector<uint8_t>& kBlock)
    {
        m_spMapRoot = map_test::NodeWithBlock("CellObjectInfo", kBlock);
        m_kMng.Load(m_spMapRoot);
    }

    test::TempDir m_kDir;
    test::ScopedCurrentDirectory m_kCwd{m_kDir.Path()};
    test::RealRenderer m_kReal;
    NiPointer<test::VertexColorShader> m_spShader;
    CsGBTerrainRoot* m_pRoot = nullptr;
    NiPointer<NiNode> m_spMapRoot;
    CsGBCellObjMng m_kMng;
    int32_t m_nDrawn = 0;
};

TEST_F(CellObjectDraw, FiveInstancesDrawOnceNormallyThenFourTimesDirectlyEachAtItsPlace)
{
    ASSERT_TRUE(WriteKind(false));
    const std::vector<float> kOffsets = {-0.8f, -0.4f, 0.0f, 0.4f, 0.8f};
    Load(Block(kOffsets));
    ASSERT_EQ(m_kMng.GetKindCount(), 1);
    NiGeometry* pGeometry = m_kMng.GetKind(0)->m_pGeometry;
    ASSERT_NE(pGeometry, nullptr);
    test::DrawWith(pGeometry, m_spShader);

    const std::vector<test::D3D9Call> kCalls = DrawCell();
    EXPECT_EQ(m_nDrawn, 5);
    ASSERT_EQ(kCalls.size(), 5u) << "one normal draw and four direct ones";
    for (const test::D3D9Call& kCall : kCalls)
    {
        EXPECT_EQ(kCall.args[0], D3DPT_TRIANGLELIST);
        EXPECT_EQ(kCall.args[5], 2) << "both triangles";
    }
    EXPECT_EQ(m_spShader->m_uiPreProcess, 1u) << "the shader's pipeline ran for the normal draw only";

    NiPixelDataPtr spFrame = m_kReal.Renderer()->TakeScreenShot(nullptr);
    ASSERT_NE(spFrame, nullptr);
    const uint32_t nMiddle = FRAME_SIZE / 2;
    for (float fY : kOffsets)
    {
        const auto nX = static_cast<uint32_t>((fY + 1.0f) * 0.5f * FRAME_SIZE);
        EXPECT_EQ(test::RgbAt(*spFrame, nX, nMiddle), RED) << "the instance at " << fY;
    }
    EXPECT_EQ(test::RgbAt(*spFrame, static_cast<uint32_t>(0.2f * FRAME_SIZE), nMiddle), 0u) << "between two";
}

TEST_F(CellObjectDraw, StripDataDrawsOneIndexedDrawPerStripForEveryInstance)
{
    ASSERT_TRUE(WriteKind(true));
    Load(Block({-0.5f, 0.5f}));
    NiGeometry* pGeometry = m_kMng.GetKind(0)->m_pGeometry;
    ASSERT_NE(pGeometry, nullptr);
    test::DrawWith(pGeometry, m_spShader);

    const std::vector<test::D3D9Call> kCalls = DrawCell();
    ASSERT_EQ(kCalls.size(), 6u) << "three strips for each of the two instances";
    const int64_t aExpected[3][2] = {{0, 3}, {5, 4}, {11, 2}}; // start index, primitives
    for (size_t i = 0; i < kCalls.size(); ++i)
    {
        EXPECT_EQ(kCalls[i].args[0], D3DPT_TRIANGLESTRIP) << i;
        EXPECT_EQ(kCalls[i].args[4], aExpected[i % 3][0]) << i;
        EXPECT_EQ(kCalls[i].args[5], aExpected[i % 3][1]) << i;
    }
}

} // namespace
