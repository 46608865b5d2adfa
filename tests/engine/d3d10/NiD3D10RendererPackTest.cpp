// Packing lines, triangle shapes, strips and skinned shapes into Direct3D 10 buffers.
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NiD3D10GeometryData.h"
#include "engine/main/geometry/NiLinesData.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/main/geometry/NiTriStripsData.h"
#include "engine/main/scene/NiNode.h"
#include "support/engine/TestRenderer.h"

namespace {

using Decl = NiShaderDeclaration;
using test::D3D10RendererFixture;
using test::EngineArray;
using test::Positions;

class NiD3D10RendererPackTest : public D3D10RendererFixture {
protected:
    // One position of three floats makes a vertex 12 bytes, which PositionX() and the buffer size
    // checks below rely on.
    NiD3D10VertexDescriptionPtr m_spPositions = Describe({{Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3}});

    // Reads 16-bit indices from the start of group 0's index buffer, so the result spans all
    // primitives stored there and ignores their start indices.
    std::vector<uint16_t> Indices(const NiD3D10GeometryData& geometry, size_t count)
    {
        return Contents<uint16_t>(geometry.GetD3DIndexBuffer(0), 0, count);
    }
    // Takes every third float, the x of each vertex. The count is in vertices, so 3 * count floats
    // are read. Distinct x values are enough to tell which source vertex landed in which slot.
    std::vector<float> PositionX(const NiD3D10GeometryData& geometry, size_t count)
    {
        std::vector<float> x;
        const std::vector<float> floats = Contents<float>(geometry.GetD3DVertexBuffer(0), 0, 3 * count);
        for (size_t i = 0; i < floats.size(); i += 3) {
            x.push_back(floats[i]);
        }
        return x;
    }
};

TEST_F(NiD3D10RendererPackTest, AStaticTriangleShapeMakesItsBuffersOnceUnlessForced)
{
    NiPointer<NiTriShapeData> data = new NiTriShapeData(3, EngineArray(Positions(3)), nullptr, nullptr, nullptr, 0, 0,
                                                        1, EngineArray<uint16_t>({0, 1, 2}));
    // Set before the first pack because the consistency decides the buffer usage: static data end
    // up in an immutable buffer.
    data->SetConsistency(NiGeometryData::STATIC);
    NiD3D10GeometryData geometry(1);

    EXPECT_TRUE(m_pkRenderer->PackTriShapes(&geometry, data, nullptr, m_spPositions, false));
    // The baseline for the later counts. It must be above zero, or the check that the second pack
    // makes no buffers would pass with nothing packed at all.
    const size_t made = m_pkDevice->Log().Count("CreateBuffer");
    ASSERT_GT(made, 0u);
    EXPECT_EQ(Fake(geometry.GetD3DVertexBuffer(0))->Desc().Usage, D3D10_USAGE_IMMUTABLE);
    EXPECT_EQ(PositionX(geometry, 3), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(Indices(geometry, 3), (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(geometry.GetIndexFormat(0), DXGI_FORMAT_R16_UINT);
    EXPECT_EQ(geometry.GetIndexCount(0), 3u);

    EXPECT_TRUE(m_pkRenderer->PackTriShapes(&geometry, data, nullptr, m_spPositions, false));
    EXPECT_EQ(m_pkDevice->Log().Count("CreateBuffer"), made) << "static data are packed once";

    // The vertex is edited without marking the data as changed, so the force flag alone has to
    // bring about the repack. An immutable buffer cannot be written again, hence the new one.
    data->GetVertices()[1].x = 42.0f;
    EXPECT_TRUE(m_pkRenderer->PackTriShapes(&geometry, data, nullptr, m_spPositions, true));
    EXPECT_GT(m_pkDevice->Log().Count("CreateBuffer"), made) << "immutable buffers are made anew";
    EXPECT_EQ(PositionX(geometry, 3), (std::vector<float>{0, 42, 2})) << "the force flag repacks";
}

TEST_F(NiD3D10RendererPackTest, LinesJoinTheVerticesWhoseFlagIsSet)
{
    struct Case {
        std::initializer_list<uint8_t> flags;
        std::vector<uint16_t> indices;
    };
    // Flag i joins vertex i to the next one, and the last vertex wraps round to 0. Four set flags
    // give a closed loop ending in 3, 0, while {1, 0, 1, 0} leaves the separate segments 0-1 and
    // 2-3.
    const Case cases[] = {
        {{1, 1, 1, 1}, {0, 1, 1, 2, 2, 3, 3, 0}},
        {{1, 0, 1, 0}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        NiPointer<NiLinesData> data =
            new NiLinesData(4, EngineArray(Positions(4)), nullptr, nullptr, nullptr, 0, 0, EngineArray(c.flags));
        NiD3D10GeometryData geometry(1);

        EXPECT_TRUE(m_pkRenderer->PackLines(&geometry, data, m_spPositions, false));

        EXPECT_EQ(geometry.GetIndexCount(0), c.indices.size());
        EXPECT_EQ(Indices(geometry, c.indices.size()), c.indices);
        EXPECT_EQ(PositionX(geometry, 4), (std::vector<float>{0, 1, 2, 3}));
        EXPECT_EQ(data->GetChangeMarks(), 0u) << "the marks are taken";
    }
}

TEST_F(NiD3D10RendererPackTest, EachStripIsAPrimitiveStartingAfterTheLast)
{
    // Strips of 5 and 4 indices hold 3 + 2 = 5 triangles, the count passed before the number of
    // strips.
    NiPointer<NiTriStripsData> data =
        new NiTriStripsData(9, EngineArray(Positions(9)), nullptr, nullptr, nullptr, 0, 0, 5, 2,
                            EngineArray<uint16_t>({5, 4}), EngineArray<uint16_t>({0, 1, 2, 3, 4, 5, 6, 7, 8}));
    NiD3D10GeometryData geometry(1);

    EXPECT_TRUE(m_pkRenderer->PackTriShapes(&geometry, data, nullptr, m_spPositions, false));

    ASSERT_EQ(geometry.GetPrimitiveCount(), 2u);
    EXPECT_EQ(geometry.GetStartIndex(0), 0u);
    // The second strip starts where the first one's 5 indices end. Both lie in one stream of 9
    // two-byte indices, 18 bytes, and are told apart by start index and count.
    EXPECT_EQ(geometry.GetStartIndex(1), 5u);
    EXPECT_EQ(geometry.GetIndexCount(0), 5u);
    EXPECT_EQ(geometry.GetIndexCount(1), 4u);
    EXPECT_EQ(geometry.GetIndexStream(0), geometry.GetIndexStream(1)) << "one index stream for all";
    EXPECT_EQ(geometry.GetIndexStream(0)->GetSize(), 18u) << "9 indices";
    EXPECT_EQ(Indices(geometry, 9), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(NiD3D10RendererPackTest, PackingWithoutDataOrDescriptionFails)
{
    NiD3D10GeometryData geometry(1);
    NiPointer<NiLinesData> lines = new NiLinesData;

    // A missing geometry, data or vertex description must each give false. The null skin in the
    // triangle call is no error in itself, as the unskinned tests above pass one too.
    EXPECT_FALSE(m_pkRenderer->PackLines(nullptr, lines, m_spPositions, false));
    EXPECT_FALSE(m_pkRenderer->PackLines(&geometry, nullptr, m_spPositions, false));
    EXPECT_FALSE(m_pkRenderer->PackTriShapes(&geometry, nullptr, nullptr, m_spPositions, false));
    EXPECT_FALSE(m_pkRenderer->PackLines(&geometry, lines, nullptr, false));
}

TEST_F(NiD3D10RendererPackTest, NothingIsPackedWhileAnotherRendererIsCurrent)
{
    NiPointer<NiLinesData> data = new NiLinesData(2, EngineArray(Positions(2)), nullptr, nullptr, nullptr, 0, 0,
                                                  EngineArray<uint8_t>({1, 0}));
    // A nonzero mark lets the last check tell marks left alone from marks taken. Keeping them
    // after a refused pack means the change is still pending for a later one.
    data->MarkAsChanged(0x1);
    NiD3D10GeometryData geometry(1);
    // Constructing this renderer makes it the current one in place of m_pkRenderer, so it has to
    // stay alive during the pack call.
    test::TestRenderer other;

    EXPECT_FALSE(m_pkRenderer->PackLines(&geometry, data, m_spPositions, false));

    EXPECT_EQ(m_pkDevice->Log().Count("CreateBuffer"), 0u);
    EXPECT_EQ(data->GetChangeMarks(), 0x1u);
}

// Adds a skin of two partitions, three vertices and one triangle each, to the packing helpers.
// Protected inheritance still lets the test bodies use its members, since TEST_F derives each test
// from this class.
class NiD3D10RendererSkinPackTest : public NiD3D10RendererPackTest, protected test::TwoPartitionSkin {};

TEST_F(NiD3D10RendererSkinPackTest, EachPartitionIsAGroupWithTheRunningBaseVertex)
{
    // Two groups, one for each partition.
    NiD3D10GeometryData geometry(2);

    EXPECT_TRUE(m_pkRenderer->PackTriShapes(&geometry, m_spData, m_spSkin, m_spPositions, false));

    ASSERT_EQ(geometry.GetPrimitiveCount(), 2u);
    EXPECT_EQ(geometry.GetFirstPrimitive(1), 1u);
    EXPECT_EQ(geometry.GetGroupPrimitiveCount(0), 1u);
    EXPECT_EQ(geometry.GetBaseVertex(0), 0);
    // Partition 0 puts three vertices into the shared buffer, so partition 1's begin at 3. The
    // draw adds this base to each index.
    EXPECT_EQ(geometry.GetBaseVertex(1), 3);
    EXPECT_EQ(geometry.GetStartIndex(1), 3u);
    EXPECT_EQ(geometry.GetIndexCount(1), 3u);
    std::vector<float> expected;
    for (int p = 0; p < 2; ++p) {
        for (int v = 0; v < 3; ++v) {
            // The vertex map turns a partition's own vertex number into one of the mesh, so the
            // buffer holds the vertices in partition order, not mesh order.
            expected.push_back(m_spData->GetVertices()[Partitions()[p].m_pusVertexMap[v]].x);
        }
    }
    EXPECT_EQ(PositionX(geometry, 6), expected);
    // The triangle lists are joined unchanged. Adding 3 to the second list as well would apply the
    // base vertex twice.
    std::vector<uint16_t> indices(Partitions()[0].m_pusTriList, Partitions()[0].m_pusTriList + 3);
    indices.insert(indices.end(), Partitions()[1].m_pusTriList, Partitions()[1].m_pusTriList + 3);
    EXPECT_EQ(Indices(geometry, 6), indices);
}

TEST_F(NiD3D10RendererSkinPackTest, APartitionNamingAVertexPastTheMeshIsSkipped)
{
    // One bad entry in the map drops the whole partition, not just the vertex, yet the pack still
    // succeeds with what remains.
    Partitions()[0].m_pusVertexMap[2] = 6;
    NiD3D10GeometryData geometry(2);

    EXPECT_TRUE(m_pkRenderer->PackTriShapes(&geometry, m_spData, m_spSkin, m_spPositions, false));

    ASSERT_EQ(geometry.GetPrimitiveCount(), 1u);
    // The skipped partition keeps its group, now empty, so partition 1 is still found in group 1.
    // Its primitive moves up to number 0, with base vertex 0 because no vertices precede it.
    EXPECT_EQ(geometry.GetGroupPrimitiveCount(0), 0u);
    EXPECT_EQ(geometry.GetGroupPrimitiveCount(1), 1u);
    EXPECT_EQ(geometry.GetBaseVertex(0), 0);
    EXPECT_EQ(geometry.GetVertexBuffer(0)->GetSize(), 3u * 12) << "only the usable partition's vertices";
    EXPECT_EQ(PositionX(geometry, 1)[0], m_spData->GetVertices()[Partitions()[1].m_pusVertexMap[0]].x);
}

} // namespace
