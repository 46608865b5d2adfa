// One frame on Wine's Direct3D 9 device: two overlapping half-transparent quads handed to the sort list
// near one first come out blended back to front (read back). They draw with the renderer tests'
// vertex-colour shader, blending by source alpha.
#include "MapTestSupport.h"

#include "engine/dx9/DrawTestSupport.h"
#include "support/d3d9/RendererTestSupport.h"

#include "client/map/CGeometry.h"
#include "client/map/CsGBSortList.h"
#include "client/map/CsNodeObj.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiCamera.h"

#include <cstdlib>
#include <memory>

using namespace map_test;

namespace {

// The renderer tests' vertex-colour shader with source-alpha blending: the drawn colour is the vertex
// colour over what is there.
class BlendingVertexColorShader : public test::VertexColorShader {
public:
    uint32_t PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                                NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                const NiTransform& world, const NiBound& worldBound) override
    {
        const uint32_t result = test::VertexColorShader::PreProcessPipeline(geometry, skin, renderData, propertyState,
                                                                            effectState, world, worldBound);
        if (NiDX9RenderStateManager* manager = GetD3DRenderState()) {
            manager->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            manager->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            manager->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        }
        return result;
    }
};

// A quad over y, z in [-0.5, 0.5] at x = depth, in the colour with half opacity (vertex colours), with an
// alpha property that blends (so the sort list defers it) and drawn by the shader.
NiPointer<NiNode> HalfTransparentQuad(const char* name, float depth, const NiColor& color, NiShader* shader)
{
    const NiColorRGBA rgba(color.r, color.g, color.b, 0.5f);
    auto* vertices = test::EngineArray<NiPoint3>({NiPoint3(depth, -0.5f, -0.5f), NiPoint3(depth, 0.5f, -0.5f),
                                                  NiPoint3(depth, 0.5f, 0.5f), NiPoint3(depth, -0.5f, 0.5f)});
    auto* colors = test::EngineArray<NiColorRGBA>({rgba, rgba, rgba, rgba});
    auto* triangles = test::EngineArray<uint16_t>({0, 1, 2, 0, 2, 3});
    auto* quad = new NiTriShape(4, vertices, nullptr, colors, nullptr, 0, 0, 2, triangles);
    quad->SetName(NiSharedString(name));

    auto* alpha = new NiAlphaProperty();
    alpha->SetFlags(NiAlphaProperty::DEFAULT_FLAGS | NiAlphaProperty::ALPHA_BLEND_MASK);
    quad->AddProperty(alpha);
    test::DrawWith(quad, shader);

    NiPointer<NiNode> root = Node(name, {quad});
    root->Update(0.0f);
    return root;
}

// The camera the frame was begun with, as the renderer keeps it.
NiPointer<NiCamera> RenderersCamera(NiRenderer& renderer)
{
    NiPoint3 location, direction, up, right;
    NiFrustum frustum;
    NiRect<float> viewport;
    renderer.GetCameraData(location, direction, up, right, frustum, viewport);
    NiPointer<NiCamera> camera = new NiCamera();
    camera->SetRotate(NiMat3(direction, up, right));
    camera->SetTranslate(location);
    camera->Update(0.0f);
    return camera;
}

testing::AssertionResult PixelNear(const NiPixelData& pixels, uint32_t x, uint32_t y, uint32_t expected,
                                   int tolerance)
{
    const uint32_t actual = test::RgbAt(pixels, x, y);
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return testing::AssertionFailure() << std::hex << "pixel is " << actual << ", expected " << expected;
    }
    return testing::AssertionSuccess();
}

class SortedFrame : public testing::Test {
protected:
    void SetUp() override
    {
        m_pRegistry = std::make_unique<test::ScopedRegistry>();
        // The renderer's own default material (the default shader) draws the quads.
        const NiRenderer::InitialMaterialFactory pfnSaved = NiRenderer::GetInitialDefaultMaterialFactory();
        NiRenderer::SetInitialDefaultMaterialFactory(nullptr);
        m_pReal = std::make_unique<test::RealRenderer>();
        NiRenderer::SetInitialDefaultMaterialFactory(pfnSaved);
        if (!m_pReal->IsValid())
            GTEST_SKIP() << "no Direct3D 9 device on this display: " << m_pReal->Error();
        g_SortList.Init();
    }
    void TearDown() override
    {
        g_SortList.Clear();
        m_kFar.Release();
        m_kNear.Release();
        m_pReal.reset();
        m_pRegistry.reset();
        DestroyGeometryPools();
    }

    std::unique_ptr<test::ScopedRegistry> m_pRegistry;
    std::unique_ptr<test::RealRenderer> m_pReal;
    CsNodeObj m_kFar;
    CsNodeObj m_kNear;
};

TEST_F(SortedFrame, OverlappingHalfTransparentQuadsBlendBackToFront)
{
    NiDX9Renderer& renderer = *m_pReal->Renderer();
    NiPointer<BlendingVertexColorShader> shader = new BlendingVertexColorShader();
    ASSERT_TRUE(shader->Initialize());
    NiPointer<NiNode> red = HalfTransparentQuad("Red", 3.0f, NiColor(1.0f, 0.0f, 0.0f), shader);
    NiPointer<NiNode> blue = HalfTransparentQuad("Blue", 2.0f, NiColor(0.0f, 0.0f, 1.0f), shader);
    m_kFar.SetNode(red, CGeometry::DATA, false);
    m_kNear.SetNode(blue, CGeometry::DATA, false);
    ASSERT_NE(m_kNear.GetEntry(0)->GetFlags() & CGeometry::FLAG_ALPHA, 0u);

    ASSERT_TRUE(test::BeginTestFrame(renderer, NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f)));
    m_kNear.RenderSorted(); // the wrong order: near first
    m_kFar.RenderSorted();
    g_SortList.Render(RenderersCamera(renderer));
    ASSERT_TRUE(test::EndTestFrame(renderer));

    NiPixelDataPtr pixels = renderer.TakeScreenShot(nullptr);
    ASSERT_NE(pixels, nullptr);
    // Red over black, then blue over that: (0.25, 0, 0.5); the other order would give (0.5, 0, 0.25).
    EXPECT_TRUE(PixelNear(*pixels, 128, 128, 0x400080, 12));
    EXPECT_TRUE(PixelNear(*pixels, 8, 8, 0x000000, 4)) << "outside the quads";
}

} // namespace
