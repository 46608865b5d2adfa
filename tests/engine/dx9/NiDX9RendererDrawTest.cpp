// Drawing on Wine's device through a vertex-colour shader: strips and lists (calls and pixels),
// volatile data, points, lines, screen textures, batches, precaching from another thread and
// skinned partitions that do not fit their mesh.
#include "DrawTestSupport.h"

#include "engine/dx9/NiD3DDefaultShader.h"
#include "engine/dx9/NiDX9BufferGroup.h"
#include "engine/dx9/NiDX9BufferGroupManager.h"
#include "engine/dx9/NiDX9BufferSlice.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/main/geometry/NiLines.h"
#include "engine/main/geometry/NiLinesData.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/geometry/NiParticles.h"
#include "engine/main/geometry/NiParticlesData.h"
#include "engine/main/geometry/NiScreenTexture.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/main/geometry/NiTriStrips.h"
#include "engine/main/geometry/NiTriStripsData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>
#include <cmath>
#include <thread>

using test::RealRenderer;
using test::VertexColorShader;

namespace {

// Compared with what test::RgbAt returns: red in the high byte, then green, then blue, with no
// alpha. The opaque vertex colour (1, 0, 0, 1) therefore reads back as 0xFF0000.
constexpr uint32_t kRedRgb = 0xFF0000;
constexpr uint32_t kBlackRgb = 0x000000;

// A full-screen quad at x = 5 as strips of 5, 6 and 4 indices (degenerate joins), in `color`.
NiPointer<NiTriStrips> MakeStrips(const NiColorRGBA& color)
{
    // The quad lies in the plane x = 5, with y and z running from -1 to 1. The arrays go to the
    // data object and are not freed here.
    auto* vertices = test::EngineArray<NiPoint3>({{5, -1, -1}, {5, -1, 1}, {5, 1, -1}, {5, 1, 1}});
    auto* colors = test::EngineArray<NiColorRGBA>(4, color);
    // The lengths add up to the 15 indices below. A strip of n indices makes n - 2 triangles, so
    // 5, 6 and 4 give 3 + 4 + 2 = 9, the triangle count passed to NiTriStripsData beside the strip
    // count of 3. Change the lengths and that 9 has to change too.
    auto* lengths = test::EngineArray<uint16_t>({5, 6, 4});
    // Split by length this reads 0 1 2 3 3, then 0 1 2 3 3 3, then 0 1 2 3. Each strip starts with
    // triangles 0-1-2 and 1-2-3 and so covers the whole quad; the repeated 3s add triangles
    // without area. The picture cannot tell how many strips were drawn, so the test has to count
    // calls.
    auto* indices = test::EngineArray<uint16_t>({0, 1, 2, 3, 3, 0, 1, 2, 3, 3, 3, 0, 1, 2, 3});
    return new NiTriStrips(new NiTriStripsData(4, vertices, nullptr, colors, nullptr, 0, 0, 9, 3, lengths, indices));
}

// The same quad as a list of two triangles.
NiPointer<NiTriShape> MakeQuad(const NiColorRGBA& color, float x = 5.0f)
{
    auto* vertices = test::EngineArray<NiPoint3>({{x, -1, -1}, {x, -1, 1}, {x, 1, -1}, {x, 1, 1}});
    auto* colors = test::EngineArray<NiColorRGBA>(4, color);
    // The triangles share the edge 1-2. The second is written 2, 1, 3 because a strip reverses the
    // winding of its odd triangles, so both quads face the same way.
    auto* indices = test::EngineArray<uint16_t>({0, 1, 2, 2, 1, 3});
    return new NiTriShape(new NiTriShapeData(4, vertices, nullptr, colors, nullptr, 0, 0, 2, indices));
}

// Returns the logged calls by value, so a test can go on checking them after the frame has ended.
// The arguments follow the Direct3D order: 0 primitive type, 1 base vertex, 2 lowest index, 3
// vertex count, 4 start index, 5 primitive count.
std::vector<test::D3D9Call> DrawCalls(test::RecordingDevice& device)
{
    return device.Log().Calls("DrawIndexedPrimitive");
}

// googletest builds a new fixture for each test, so each one starts with its own renderer, device
// log and shader.
class DrawFixture : public testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body. That is why the bodies use
    // Renderer() and Device() without checking the pointers behind them.
    void SetUp() override
    {
        ASSERT_TRUE(m_real.IsValid()) << m_real.Error();
        m_spShader = new VertexColorShader();
        ASSERT_TRUE(m_spShader->Initialize());
    }
    NiDX9Renderer& Renderer() { return *m_real.Renderer(); }
    test::RecordingDevice& Device() { return *m_real.Device(); }
    // The tests call this after EndTestFrame and check the result for null before they look at a
    // pixel.
    NiPixelDataPtr ReadBack() { return Renderer().TakeScreenShot(nullptr); }

    RealRenderer m_real;
    // Declared after m_real: members are destroyed in reverse order, so this reference to the
    // shader is released before the renderer goes away.
    NiPointer<VertexColorShader> m_spShader;
};

} // namespace

TEST_F(DrawFixture, StripsDrawOneCallPerStripInTheVertexColour)
{
    NiPointer<NiTriStrips> strips = MakeStrips(NiColorRGBA(1, 0, 0, 1));
    test::DrawWith(strips, m_spShader);
    ASSERT_TRUE(test::BeginTestFrame(Renderer(), NiColorRGBA(0, 0, 0, 1)));
    // Cleared once the frame has begun, so calls made by the frame start are not counted with
    // those of RenderTristrips.
    Device().Log().Clear();
    Renderer().RenderTristrips(strips);
    const std::vector<test::D3D9Call> calls = DrawCalls(Device());
    ASSERT_TRUE(test::EndTestFrame(Renderer()));

    ASSERT_EQ(calls.size(), 3u);
    // The start index is the sum of the lengths before the strip: 0, then 5, then 5 + 6 = 11. The
    // primitive count is the length less two: 3, 4, 2.
    const int64_t expected[3][2] = {{0, 3}, {5, 4}, {11, 2}};  // start index, primitives
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].args[0], D3DPT_TRIANGLESTRIP);
        EXPECT_EQ(calls[i].args[3], 4) << "vertex count";
        EXPECT_EQ(calls[i].args[4], expected[i][0]) << "strip " << i;
        EXPECT_EQ(calls[i].args[5], expected[i][1]) << "strip " << i;
    }
    NiPixelDataPtr pixels = ReadBack();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(test::RgbAt(*pixels, 128, 128), kRedRgb);
    // A pixel near a corner of the 256-pixel target, to show that the quad reaches the edges and
    // not just the centre.
    EXPECT_EQ(test::RgbAt(*pixels, 3, 250), kRedRgb);
}

TEST_F(DrawFixture, ListsDrawAndVolatileDataStaysDynamic)
{
    NiPointer<NiTriShape> quad = MakeQuad(NiColorRGBA(0, 1, 0, 1));
    test::DrawWith(quad, m_spShader);
    // Has to be set before PrecacheGeometry, whose handling of the object depends on it: volatile
    // data is accepted but the queue stays empty.
    quad->GetModelData()->SetConsistency(NiGeometryData::VOLATILE);
    EXPECT_TRUE(Renderer().PrecacheGeometry(quad, false, false)) << "accepted, nothing queued";
    EXPECT_EQ(Renderer().GetPrecacheEntryCount(), 0u);

    ASSERT_TRUE(test::BeginTestFrame(Renderer(), NiColorRGBA(0, 0, 0, 1)));
    Device().Log().Clear();
    Renderer().RenderShape(quad);
    const std::vector<test::D3D9Call> calls = DrawCalls(Device());
    ASSERT_TRUE(test::EndTestFrame(Renderer()));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0], D3DPT_TRIANGLELIST);
    EXPECT_EQ(calls[0].args[5], 2);
    auto* buffer = static_cast<NiDX9GeometryBufferData*>(quad->GetModelData()->GetRendererData());
    ASSERT_NE(buffer, nullptr);
    // The group is compared by pointer: after the draw the object's buffers must belong to the
    // renderer's one dynamic group.
    EXPECT_EQ(buffer->GetGroup(), Renderer().GetDynamicBufferGroup());
    NiPixelDataPtr pixels = ReadBack();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(test::RgbAt(*pixels, 100, 20), 0x00FF00u);
}

// The same two points are drawn twice, first without rotation angles and then with them. Besides
// the call and the pixels, the test reads the corner positions out of the vertex bytes logged when
// the buffer was unlocked.
TEST_F(DrawFixture, PointsAreCameraQuads)
{
    // One point without colours or angles, one with a quarter-turn angle.
    auto* vertices = test::EngineArray<NiPoint3>({{5, 0, 0}, {5, 0.5f, 0.5f}});
    NiPointer<NiParticlesData> data = new NiParticlesData(2, vertices, nullptr, nullptr, nullptr, 0, 0);
    data->SetRadii(test::EngineArray<float>({0.5f, 0.25f}));
    // A corner offset is scaled by radius times size: 0.5 * 1 for the first point and 0.25 * 2 for
    // the second. Both give s = 0.5, the value used in the positions below.
    data->SetSizes(test::EngineArray<float>({1.0f, 2.0f}));
    NiPointer<NiParticles> points = new NiParticles(data);
    test::DrawWith(points, m_spShader);

    ASSERT_TRUE(test::BeginTestFrame(Renderer(), NiColorRGBA(0, 0, 0, 1)));
    Device().Log().Clear();
    Renderer().RenderPoints(points);
    const std::vector<test::D3D9Call> unlocks = Device().Log().Calls("VertexBuffer::Unlock");
    const std::vector<test::D3D9Call> calls = DrawCalls(Device());
    ASSERT_TRUE(test::EndTestFrame(Renderer()));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[3], 8) << "four vertices per point";
    EXPECT_EQ(calls[0].args[5], 4) << "two triangles per point";
    NiPixelDataPtr pixels = ReadBack();
    ASSERT_NE(pixels, nullptr);
    // The first point covers y and z from -0.5 to 0.5, half of what the full-screen quad covers,
    // so the centre is white while pixel (5, 5) keeps the black background.
    EXPECT_EQ(test::RgbAt(*pixels, 128, 128), 0xFFFFFFu) << "no colours: white";
    EXPECT_EQ(test::RgbAt(*pixels, 5, 5), kBlackRgb);

    // The vertex bytes: right R = (0, 1, 0), up U = (0, 0, 1); A = (U + R) s, B = (U - R) s.
    ASSERT_FALSE(unlocks.empty());
    // The last unlock holds the points. A vertex takes nine floats: position at 0 to 2, packed
    // colour at 6 and texture u at 7. Two points of four vertices need 72 floats.
    const std::vector<float> floats = unlocks.back().DataAs<float>();
    ASSERT_GE(floats.size(), 9u * 8u);
    auto position = [&](uint32_t vertex) {
        return NiPoint3(floats[vertex * 9], floats[vertex * 9 + 1], floats[vertex * 9 + 2]);
    };
    // With s = 0.5, A is (0, 0.5, 0.5) and B is (0, -0.5, 0.5). P is (5, 0, 0), so P - A gives (5,
    // -0.5, -0.5) and P - B gives (5, 0.5, -0.5).
    EXPECT_EQ(position(0), NiPoint3(5, -0.5f, -0.5f));  // P - A
    EXPECT_EQ(position(1), NiPoint3(5, 0.5f, -0.5f));   // P - B
    EXPECT_EQ(position(2), NiPoint3(5, 0.5f, 0.5f));    // P + A
    EXPECT_EQ(position(3), NiPoint3(5, -0.5f, 0.5f));   // P + B
    // Vertex 3 lies at y = -0.5 and vertex 1 at y = 0.5, so u grows along the right vector R.
    EXPECT_FLOAT_EQ(floats[3 * 9 + 7], 0.0f);
    EXPECT_FLOAT_EQ(floats[1 * 9 + 7], 1.0f) << "texture u of vertex 1";
    uint32_t color = 0;
    // The colour is four packed bytes in a float's place. Its bits are copied out because
    // 0xFFFFFFFF read as a float is a NaN, which compares equal to nothing.
    std::memcpy(&color, &floats[6], 4);
    EXPECT_EQ(color, 0xFFFFFFFFu);

    // With angles the corners turn: a = pi / 2 gives A = (R - U) s and B = (U + R) s.
    data->SetRotationAngles(test::EngineArray<float>({0.0f, 1.5707963f}));
    ASSERT_TRUE(test::BeginTestFrame(Renderer(), NiColorRGBA(0, 0, 0, 1)));
    Device().Log().Clear();
    Renderer().RenderPoints(points);
    const std::vector<test::D3D9Call> turned = Device().Log().Calls("VertexBuffer::Unlock");
    ASSERT_TRUE(test::EndTestFrame(Renderer()));
    ASSERT_FALSE(turned.empty());
    const std::vector<float> after = turned.back().DataAs<float>();
    ASSERT_GE(after.size(), 9u * 8u);
    const NiPoint3 p(5, 0.5f, 0.5f);
    // Vertex 4 is the first corner of the second point. Its A is now (0, 0.5, -0.5), so P - A is
    // (5, 0, 1), where the unturned corner would be (5, 0, 0). The comparison allows 1e-5 because
    // the angle is a rounded pi / 2.
    const NiPoint3 a0(after[4 * 9], after[4 * 9 + 1], after[4 * 9 + 2]);  // P - A of point 1
    EXPECT_NEAR(a0.y, p.y - 0.5f, 1e-5f);
    EXPECT_NEAR(a0.z, p.z + 0.5f, 1e-5f);
}

TEST_F(DrawFixture, ManyPointsDrawInRuns)
{
    // 20000 points need 80000 vertices, more than 16-bit indices can address. The first run takes
    // 16383 points, which is 65532 vertices; the second takes the other 3617, which is 14468
    // vertices and 7234 triangles.
    constexpr uint32_t kPoints = 20000;
    // The points all sit in one place, since this test looks at the calls and reads no pixels.
    auto* vertices = test::EngineArray<NiPoint3>(kPoints, NiPoint3(5, 0, 0));
    NiPointer<NiParticlesData> data = new NiParticlesData(kPoints, vertices, nullptr, nullptr, nullptr, 0, 0);
    data->SetRadii(test::EngineArray<float>(kPoints, 0.01f));
    data->SetSizes(test::EngineArray<float>(kPoints, 1.0f));
    NiPointer<NiParticles> points = new NiParticles(data);
    test::DrawWith(points, m_spShader);

    ASSERT_TRUE(test::BeginTestFrame(Renderer(), NiColorRGBA(0, 0, 0, 1)));
    Device().Log().Clear();
    Renderer().RenderPoints(points);
    const std::vector<test::D3D9Call> calls = DrawCalls(Device());
    ASSERT_TRUE(test::EndTestFrame(Renderer()));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args[3], 4 * 16383);
    EXPECT_EQ(calls[0].args[5], 2 * 16383);
    EXPECT_EQ(calls[1].args[3], 4 * (kPoints - 16383));
    EXPECT_EQ(calls[1].args[5], 2 * (kPoints - 16383));
}

TEST_F(DrawFixture, LinesTakeTheirLayoutFromTheData)
{
    struct Case {
        bool colors;
        bool textures;
        // The vertex format expected for the arrays present: position in each case, with diffuse
        // colour and one texture set added when the data has them. The shader is the same
        // throughout, so a change of format can come from the data alone.
        DWORD fvf;
    };
    const Case cases[] = {{false, false, D3DFVF_XYZ},
                          {false, true, D3DFVF_XYZ | D3DFVF_TEX1},
                          {true, true, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1}};
    for (const Case& c : cases) {
        auto* vertices = test::EngineArray<NiPoint3>({{5, -1, 0}, {5, 0, 0}, {5, 1, 0}});
        // The last array holds one flag per vertex, which joins that vertex to the next one, and
        // the last vertex to the first. With 1, 0, 1 the segments are 0-1 and 2-0, while 1-2 is
        // left out.
        NiPointer<NiLinesData> data = new NiLinesData(
            3, vertices, nullptr, c.colors ? test::EngineArray<NiColorRGBA>(3, NiColorRGBA(1, 0, 0, 1)) : nullptr,
            c.textures ? test::EngineArray<NiPoint2>(3, NiPoint2(0.5f, 0.5f)) : nullptr, c.textures ? 1 : 0, 0,
            test::EngineArray<uint8_t>({1, 0, 1}));
        NiPointer<NiLines> lines = new NiLines(data);
        test::DrawWith(lines, m_spShader);
        ASSERT_TRUE(test::BeginTestFrame(Renderer(), NiColorRGBA(0, 0, 0, 1)));
        Device().Log().Clear();
        Renderer().RenderLines(lines);
        const std::vector<test::D3D9Call> calls = DrawCalls(Device());
        const std::vector<test::D3D9Call> fvfs = Device().Log().Calls("SetFVF");
        ASSERT_TRUE(test::EndTestFrame(Renderer()));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args[0], D3DPT_LINELIST);
        EXPECT_EQ(calls[0].args[5], 2) << "segments 0-1 and the closing 2-0";
        ASSERT_FALSE(fvfs.empty());
        // The last SetFVF before the log was copied is the one that counts; earlier ones may have
        // set another format.
        EXPECT_EQ(fvfs.back().args[0], int64_t(c.fvf));
    }
}

TEST_F(DrawFixture, ScreenTextureQuadsAreWrappedAndIndexed)
{
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty();
    NiPointer<NiScreenTexture> screen = new NiScreenTexture(texturing);
    NiScreenTexture::ScreenRect rect;
    rect.m_usPixLeft = 300;  // past the 256-pixel target: wraps to 44
    rect.m_usPixTop = 10;
    rect.m_usPixWidth = 20;
    rect.m_usPixHeight = 30;
    rect.m_kColor = NiColorRGBA(1, 0, 0, 1);
    screen->AddScreenRect(rect);
    // The second rectangle differs from the first in its left edge alone, so the buffers must hold
    // two quads of four vertices.
    rect.m_usPixLeft = 0;
    screen->AddScreenRect(rect);

    ASSERT_TRUE(test::BeginTestFrame(Renderer(), NiColorRGBA(0, 0, 0, 1)));
    Device().Log().Clear();
    Renderer().RenderScreenTexture(screen);
    const std::vector<test::D3D9Call> vertexUnlocks = Device().Log().Calls("VertexBuffer::Unlock");
    const std::vector<test::D3D9Call> indexUnlocks = Device().Log().Calls("IndexBuffer::Unlock");
    ASSERT_TRUE(test::EndTestFrame(Renderer()));

    ASSERT_FALSE(vertexUnlocks.empty());
    const std::vector<float> floats = vertexUnlocks.back().DataAs<float>();
    // Seven floats a vertex, four vertices a quad, two quads: 56 floats.
    ASSERT_GE(floats.size(), 7u * 8u);  // x, y, z, rhw, colour, u, v
    // Direct3D 9 puts pixel centres on whole coordinates, hence the half-pixel shift. Left is 300
    // - 256 - 0.5 = 43.5, top 10 - 0.5 = 9.5, bottom 10 + 30 - 0.5 = 39.5 and right 44 + 20 - 0.5
    // = 63.5.
    EXPECT_FLOAT_EQ(floats[0], 43.5f) << "left edge wrapped, shifted by -0.5";
    EXPECT_FLOAT_EQ(floats[1], 9.5f);
    EXPECT_FLOAT_EQ(floats[7 + 1], 39.5f) << "vertex 1: bottom edge";
    EXPECT_FLOAT_EQ(floats[14], 63.5f) << "vertex 2: right edge";
    ASSERT_FALSE(indexUnlocks.empty());
    const std::vector<uint16_t> indices = indexUnlocks.back().DataAs<uint16_t>();
    ASSERT_GE(indices.size(), 12u);
    // Each quad is the triangles 0-1-2 and 2-1-3; the second quad's indices are those of the first
    // plus 4.
    const uint16_t expected[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(indices[i], expected[i]) << i;
    }
    EXPECT_EQ(screen->GetRevisionID(), 0u);
}

// Remembers the states the geometry held each time its shader was asked for.
class StateRecordingMaterial : public test::ShaderHolderMaterial {
public:
    using test::ShaderHolderMaterial::ShaderHolderMaterial;
    // Records the query and passes it on unchanged, so the choice of shader stays with the base
    // class.
    bool IsShaderCurrent(NiShader* shader, NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* properties,
                         NiDynamicEffectState* effects, uint32_t extra) override
    {
        Record(geometry, properties, effects);
        return test::ShaderHolderMaterial::IsShaderCurrent(shader, geometry, skin, properties, effects, extra);
    }
    NiShaderPtr GetCurrentShader(NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* properties,
                                 NiDynamicEffectState* effects, uint32_t extra) override
    {
        Record(geometry, properties, effects);
        return test::ShaderHolderMaterial::GetCurrentShader(geometry, skin, properties, effects, extra);
    }

    // Filled in step with m_kSeenEffects: the same index in both lists belongs to the same query.
    // The pointers hold no reference, so a test has to keep the states alive itself while it
    // compares them.
    std::vector<NiPropertyState*> m_kSeenProperties;
    std::vector<NiDynamicEffectState*> m_kSeenEffects;

private:
    void Record(NiGeometry* geometry, NiPropertyState* properties, NiDynamicEffectState* effects)
    {
        // Checked at each query: the properties handed to the material must be the ones the
        // geometry holds at that moment, so swapping the argument without swapping the geometry's
        // state would fail here.
        EXPECT_EQ(properties, geometry->GetPropertyState().Get());
        m_kSeenProperties.push_back(properties);
        m_kSeenEffects.push_back(effects);
    }
};

TEST_F(DrawFixture, BatchChoosesItsShaderUnderTheBatchStatesAndGivesTheObjectItsOwnBack)
{
    NiPointer<NiTriShape> shape = MakeQuad(NiColorRGBA(1, 0, 0, 1));
    NiPointer<StateRecordingMaterial> material = new StateRecordingMaterial(m_spShader);
    shape->AddMaterial(material);
    NiPropertyStatePtr own = new NiPropertyState;
    NiDynamicEffectStatePtr ownEffects = new NiDynamicEffectState;
    // The shape gets states of its own, distinct from the batch's, so the checks at the end can
    // tell a restored state from one left behind by the batch.
    shape->SetBatchStates(own, ownEffects);
    NiPropertyStatePtr batchProperties = new NiPropertyState;
    NiDynamicEffectStatePtr batchEffects = new NiDynamicEffectState;

    ASSERT_TRUE(test::BeginTestFrame(Renderer(), NiColorRGBA(0, 0, 0, 1)));
    Renderer().BeginBatch(batchProperties, batchEffects);
    Renderer().AddToBatch(shape);
    // The shader is already chosen when AddToBatch returns, before EndBatch draws anything.
    EXPECT_EQ(Renderer().GetBatchShader(), m_spShader.Get());
    Renderer().EndBatch();
    ASSERT_TRUE(test::EndTestFrame(Renderer()));

    ASSERT_FALSE(material->m_kSeenProperties.empty());
    // The first query is the one that matters, since it must already see the batch's states and
    // not the shape's own.
    EXPECT_EQ(material->m_kSeenProperties.front(), batchProperties.Get());
    EXPECT_EQ(material->m_kSeenEffects.front(), batchEffects.Get());
    EXPECT_EQ(shape->GetPropertyState().Get(), own.Get());
    EXPECT_EQ(shape->GetEffectState(), ownEffects.Get());
}

TEST_F(DrawFixture, BatchWithoutAShaderDrawsNothing)
{
    NiPointer<NiTriShape> bare = MakeQuad(NiColorRGBA(1, 0, 0, 1));
    NiPointer<NiTriShape> shaded = MakeQuad(NiColorRGBA(1, 0, 0, 1));
    test::DrawWith(shaded, m_spShader);
    // The default material hands out the default shader only as the default implementation: without
    // that, nothing stands in for a missing shader.
    ASSERT_NE(Renderer().GetDefaultShader(), nullptr);
    // Without this the object that has no shader would get the default one and be drawn. The flag
    // is set back at the end of the test.
    Renderer().GetDefaultShader()->SetDefaultImplementation(false);

    ASSERT_TRUE(test::BeginTestFrame(Renderer(), NiColorRGBA(0, 0, 0, 1)));
    Device().Log().Clear();
    Renderer().BeginBatch(nullptr, nullptr);
    Renderer().AddToBatch(bare);
    // The batch has no shader yet and the object brings none, so the object is not entered and the
    // batch still has no shader.
    EXPECT_EQ(Renderer().GetBatchEntryCount(), 0u);
    EXPECT_EQ(Renderer().GetBatchShader(), nullptr);
    Renderer().EndBatch();
    EXPECT_EQ(DrawCalls(Device()).size(), 0u);

    Renderer().BeginBatch(nullptr, nullptr);
    // The order matters: the shaded object comes first and gives the batch its shader. Added
    // first, the bare one would be turned away as in the batch above.
    Renderer().AddToBatch(shaded);
    Renderer().AddToBatch(bare);  // drawn with the batch's shader
    EXPECT_EQ(Renderer().GetBatchEntryCount(), 2u);
    Renderer().EndBatch();
    // The log was last cleared before the first batch, which drew nothing, so both calls belong to
    // this one.
    EXPECT_EQ(DrawCalls(Device()).size(), 2u);
    EXPECT_EQ(Renderer().GetBatchEntryCount(), 0u);
    // EndBatch leaves neither entries nor a shader behind, so the next batch has to choose again.
    EXPECT_EQ(Renderer().GetBatchShader(), nullptr);
    ASSERT_TRUE(test::EndTestFrame(Renderer()));
    Renderer().GetDefaultShader()->SetDefaultImplementation(true);
}

TEST_F(DrawFixture, PrecacheSharesOneLockAndDropsUnkeptArrays)
{
    NiPointer<NiTriShape> first = MakeQuad(NiColorRGBA(1, 0, 0, 1), 5.0f);
    NiPointer<NiTriShape> second = MakeQuad(NiColorRGBA(1, 0, 0, 1), 6.0f);
    for (NiTriShape* shape : {first.Get(), second.Get()}) {
        test::DrawWith(shape, m_spShader);
        shape->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    }
    // The second quad keeps its positions and indices but not its colours; the first sets no keep
    // flags. The null checks at the end tell the two cases apart.
    second->GetModelData()->SetKeepFlags(NiGeometryData::KEEP_XYZ | NiGeometryData::KEEP_INDICES);
    // The renderer's static group gives every stream a buffer of its own; in a shared group the two
    // quads share one buffer, which is what one lock is for.
    NiDX9BufferGroupManager* manager = Renderer().GetBufferGroupManager();
    NiDX9BufferGroup* shared = manager->CreateGroup(NiDX9BufferGroup::SHARED);
    ASSERT_NE(shared, nullptr);
    // Both quads are given buffers in the shared group before they are precached, and the pointer
    // comparison below confirms that they still use them afterwards.
    ASSERT_TRUE(manager->EnsureGeometry(shared, first->GetModelData(), nullptr, false));
    ASSERT_TRUE(manager->EnsureGeometry(shared, second->GetModelData(), nullptr, false));
    ASSERT_TRUE(Renderer().PrecacheGeometry(first, false, false));
    ASSERT_TRUE(Renderer().PrecacheGeometry(second, false, false));
    // Precaching has only queued the two objects so far; their data is packed when the next frame
    // begins.
    EXPECT_EQ(Renderer().GetPrecacheEntryCount(), 2u);

    auto* a = static_cast<NiDX9GeometryBufferData*>(first->GetModelData()->GetRendererData());
    auto* b = static_cast<NiDX9GeometryBufferData*>(second->GetModelData()->GetRendererData());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->GetSlice(0), nullptr);
    ASSERT_NE(b->GetSlice(0), nullptr);
    EXPECT_EQ(a->GetSlice(0)->m_pkVB, b->GetSlice(0)->m_pkVB) << "one shared vertex buffer";

    // Cleared before the frame begins, unlike in the drawing tests, because the lock being counted
    // happens during the frame start.
    Device().Log().Clear();
    ASSERT_TRUE(test::BeginTestFrame(Renderer(), NiColorRGBA(0, 0, 0, 1)));  // packs what is queued
    EXPECT_EQ(Renderer().GetPrecacheEntryCount(), 0u);
    EXPECT_EQ(Device().Log().Count("VertexBuffer::Lock"), 1u) << "both under one lock";
    Renderer().RenderShape(first);
    Renderer().RenderShape(second);
    EXPECT_EQ(DrawCalls(Device()).size(), 2u);
    // The count covers the frame start and both draws, so a total still at one means neither draw
    // locked the buffer again.
    EXPECT_EQ(Device().Log().Count("VertexBuffer::Lock"), 1u) << "static data is not packed again";
    ASSERT_TRUE(test::EndTestFrame(Renderer()));

    EXPECT_EQ(first->GetModelData()->GetVertices(), nullptr) << "static data drops what it does not keep";
    EXPECT_EQ(first->GetModelData()->GetColors(), nullptr);
    EXPECT_EQ(static_cast<NiTriShapeData*>(first->GetModelData())->GetTriList(), nullptr);
    EXPECT_NE(second->GetModelData()->GetVertices(), nullptr) << "kept";
    EXPECT_EQ(second->GetModelData()->GetColors(), nullptr);
    EXPECT_NE(static_cast<NiTriShapeData*>(second->GetModelData())->GetTriList(), nullptr) << "kept";
    NiPixelDataPtr pixels = ReadBack();
    ASSERT_NE(pixels, nullptr);
    // The first quad's arrays are gone by now, so this colour can only come from the buffers.
    EXPECT_EQ(test::RgbAt(*pixels, 128, 128), kRedRgb) << "drawn from the precached buffers";
    // The shapes hold the data whose buffers lie in the shared group, so both are released before
    // the group is destroyed.
    first = nullptr;
    second = nullptr;
    EXPECT_TRUE(manager->DestroyGroup(shared)) << "empty once the objects are gone";
}

TEST_F(DrawFixture, PrecacheFromAnotherThreadIsPackedAtTheNextFrame)
{
    NiPointer<NiTriShape> shape = MakeQuad(NiColorRGBA(1, 0, 0, 1));
    test::DrawWith(shape, m_spShader);
    shape->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    shape->GetModelData()->SetKeepFlags(NiGeometryData::KEEP_ALL);

    // ok is written before done, so once the loop sees done the result is there to read. The
    // thread captures these locals by reference and is joined before they go out of scope.
    std::atomic<bool> done{false};
    std::atomic<bool> ok{false};
    std::thread loader([&] {
        ok = Renderer().PrecacheGeometry(shape, false, false);
        done = true;
    });
    uint32_t frames = 0;
    // Frames keep beginning and ending while the loader queues its object, so the two threads can
    // meet at any point. The number of frames depends on timing and may be zero.
    while (!done) {
        ASSERT_TRUE(test::BeginTestFrame(Renderer(), NiColorRGBA(0, 0, 0, 1)));
        ASSERT_TRUE(test::EndTestFrame(Renderer()));
        ++frames;
    }
    loader.join();
    ASSERT_TRUE(ok);
    // The loader may finish after the loop's last frame has begun. This further frame starts after
    // the join, so the object must have been picked up by now.
    ASSERT_TRUE(test::BeginTestFrame(Renderer(), NiColorRGBA(0, 0, 0, 1)));
    EXPECT_EQ(Renderer().GetPrecacheEntryCount(), 0u) << "picked up at the frame start";
    Renderer().RenderShape(shape);
    ASSERT_TRUE(test::EndTestFrame(Renderer()));
    NiPixelDataPtr pixels = ReadBack();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(test::RgbAt(*pixels, 128, 128), kRedRgb) << frames << " frames drawn meanwhile";
}

TEST_F(DrawFixture, PartitionThatNamesAVertexPastTheMeshIsNotDrawn)
{
    // Two triangles, each moved by its own bone: two partitions of one bone each.
    auto* vertices = test::EngineArray<NiPoint3>({{5, -1, -1}, {5, -1, 1}, {5, 1, -1}, {5, 1, 1}, {5, 0, 1}, {5, 1, 0}});
    auto* colors = test::EngineArray<NiColorRGBA>(6, NiColorRGBA(1, 0, 0, 1));
    // The triangles 0-1-2 and 3-4-5 share no vertex, so each can go to a bone of its own.
    auto* indices = test::EngineArray<uint16_t>({0, 1, 2, 3, 4, 5});
    NiPointer<NiTriShape> shape =
        new NiTriShape(new NiTriShapeData(6, vertices, nullptr, colors, nullptr, 0, 0, 2, indices));
    NiPointer<NiNode> root = new NiNode();
    NiPointer<NiNode> bone0 = new NiNode();
    NiPointer<NiNode> bone1 = new NiNode();
    NiPointer<NiSkinData> skinData = new NiSkinData(2, NiTransform());
    // Pairs of vertex index and weight. Each bone moves its three vertices with full weight, so no
    // vertex needs a second bone and the mesh splits into two partitions.
    const NiSkinData::BoneVertData first[3] = {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}};
    const NiSkinData::BoneVertData second[3] = {{3, 1.0f}, {4, 1.0f}, {5, 1.0f}};
    skinData->SetBoneVertData(0, 3, first);
    skinData->SetBoneVertData(1, 3, second);
    NiAVObject* bones[2] = {bone0, bone1};
    NiPointer<NiSkinInstance> skin = new NiSkinInstance(skinData, root, bones);
    NiPointer<NiSkinPartition> partition = new NiSkinPartition();
    ASSERT_TRUE(partition->MakePartitions(static_cast<NiTriBasedGeomData*>(shape->GetModelData()), skinData, 1, 1,
                                          false));
    ASSERT_EQ(partition->GetPartitionCount(), 2u);
    skin->SetSkinPartition(partition);
    shape->SetSkinInstance(skin);
    test::DrawWith(shape, m_spShader);
    // The entry and call counts below rest on this: one draw per partition is what hardware
    // skinning gives.
    ASSERT_TRUE(Renderer().GetFlags() & NiRenderer::CAPS_HARDWARESKINNING)
        << "Wine's device blends four matrices: partitions are drawn in hardware";
    ASSERT_TRUE(test::BeginTestFrame(Renderer(), NiColorRGBA(0, 0, 0, 1)));
    Renderer().BeginBatch(nullptr, nullptr);
    Renderer().AddToBatch(shape);
    EXPECT_EQ(Renderer().GetBatchEntryCount(), 2u) << "one entry per partition";
    // Cleared between adding and ending, so the two calls counted are those EndBatch makes.
    Device().Log().Clear();
    Renderer().EndBatch();
    EXPECT_EQ(DrawCalls(Device()).size(), 2u);
    ASSERT_TRUE(test::EndTestFrame(Renderer()));

    // The mesh has six vertices, so valid map entries are 0 to 5. The entry is changed after a
    // frame that drew both partitions, which shows that the map is checked even for a partition
    // that was drawn before.
    partition->GetPartitions()[1].m_pusVertexMap[0] = 999;  // a file that does not fit this mesh

    ASSERT_TRUE(test::BeginTestFrame(Renderer(), NiColorRGBA(0, 0, 0, 1)));
    Device().Log().Clear();
    Renderer().RenderShape(shape);
    const std::vector<test::D3D9Call> calls = DrawCalls(Device());
    ASSERT_TRUE(test::EndTestFrame(Renderer()));
    // A bad partition is left out by itself: the other one is still drawn, and its renderer data
    // is still there.
    EXPECT_EQ(calls.size(), 1u) << "the fitting partition only";
    EXPECT_NE(partition->GetPartitions()[0].m_pkRendererData, nullptr);
}
