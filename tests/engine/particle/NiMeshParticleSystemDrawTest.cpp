// A mesh particle system drawn by the Direct3D 9 renderer on Wine's device: each live particle's
// mesh appears where the particle is, and the system's own point geometry is never drawn.
#include "MeshTestSupport.h"

#include "engine/dx9/DrawTestSupport.h"

#include "engine/main/render/NiCullingProcess.h"
#include "engine/particle/NiMeshParticleSystem.h"
#include "engine/particle/NiPSysMeshUpdateModifier.h"
#include "engine/particle/NiPSysUpdateCtlr.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Pure blue, the same colour the frame is cleared to below, so it can't be confused with the red
// or green quad.
constexpr uint32_t kClearRgb = 0x0000FF;

struct Particle {
    NiPoint3 position;
    uint16_t generation;  // mesh 0 red, mesh 1 green
    // The expected pixel colour. It must agree with the colour of the quad that the generation
    // selects, in the order the quads are added to the modifier.
    uint32_t rgb;
};

// Along the camera's view (+x) at x = 5; y and z inside the 2x2 window.
const Particle kParticles[] = {
    {NiPoint3(5.0f, -0.5f, 0.5f), 0, 0xFF0000},
    {NiPoint3(5.0f, 0.5f, -0.5f), 1, 0x00FF00},
};

// The test camera: screen x = world y, screen y = -world z, 128 pixels per unit.
uint32_t PixelX(const NiPoint3& world)
{
    // For example y = -0.5 gives (-0.5 + 1) * 128 = 64 and y = 0.5 gives 192.
    return static_cast<uint32_t>((world.y + 1.0f) * 128.0f);
}
uint32_t PixelY(const NiPoint3& world)
{
    // World z points up and pixel rows count down, hence the minus: z = 0.5 gives row 64, z = -0.5
    // gives 192.
    return static_cast<uint32_t>((1.0f - world.z) * 128.0f);
}

// A quad 0.2 wide facing the camera, in one colour.
NiPointer<NiTriShape> ColouredQuad(const NiColorRGBA& color)
{
    // The corners lie 0.1 around the origin, so the particle's position becomes the quad's centre
    // and it reaches 12.8 pixels to each side at scale 1.
    return test::MakeTriangles({NiPoint3(0, -0.1f, -0.1f), NiPoint3(0, 0.1f, -0.1f), NiPoint3(0, 0.1f, 0.1f),
                                NiPoint3(0, -0.1f, 0.1f)},
                               {0, 1, 2, 0, 2, 3}, nullptr, &color);
}

class AcceptAll : public NiCullingProcess {
public:
    // Accepts the object without a frustum test, so the visible set shows what the scene graph
    // offers for drawing.
    void Process(NiAVObject* object) override { object->OnVisible(*this); }
};

} // namespace

TEST(NiMeshParticleSystemDraw, EachParticleShowsItsMeshWhereItIsAndNoPoints)
{
    auto real = std::make_unique<test::RealRenderer>();
    ASSERT_TRUE(real->IsValid()) << real->Error();
    NiPointer<test::VertexColorShader> shader = new test::VertexColorShader();
    ASSERT_TRUE(shader->Initialize());
    NiDX9Renderer& renderer = *real->Renderer();

    {
        // The inner scope releases the scene before the shader and the renderer go away at the end
        // of the test.
        NiPointer<NiNode> root = new NiNode();
        NiPointer<NiMeshParticleSystem> system =
            new NiMeshParticleSystem(new NiMeshPSysData(2, false, true, true, false));
        // With a shader of its own the system could draw its points, so their absence is a real
        // result.
        test::DrawWith(system, shader);  // what it would draw its points with
        root->AttachChild(system);
        NiPointer<NiPSysMeshUpdateModifier> updater = new NiPSysMeshUpdateModifier();
        for (const NiColorRGBA& color : {NiColorRGBA(1, 0, 0, 1), NiColorRGBA(0, 1, 0, 1)}) {
            NiPointer<NiTriShape> quad = ColouredQuad(color);
            test::DrawWith(quad, shader);
            updater->AddMesh(quad);
        }
        system->AddModifier(updater);
        NiPointer<NiPSysUpdateCtlr> update = new NiPSysUpdateCtlr();
        update->SetTarget(system);
        NiMeshPSysData* data = system->GetMeshPSysData();
        for (const Particle& particle : kParticles) {
            const uint16_t index = data->AddParticle();
            data->GetVertices()[index] = particle.position;
            // The radius scales the mesh. A value of 1 keeps the quad at the size the pixel checks
            // below assume.
            data->GetRadii()[index] = 1.0f;
            data->GetParticleInfo()[index].m_usGeneration = particle.generation;
            system->InitNewParticle(index);
        }
        // The update commits the added particles through the controller and places their meshes,
        // so it must come before the count check and the cull.
        root->Update(0.0f);
        root->RefreshPropertyState();
        root->RefreshEffectState();
        ASSERT_EQ(data->GetActiveVertexCount(), 2);

        NiVisibleArray visible;
        AcceptAll culler;
        culler.SetVisibleSet(&visible);
        root->Cull(culler);
        ASSERT_EQ(visible.GetSize(), 2u) << "the two meshes";
        for (unsigned int i = 0; i < visible.GetSize(); ++i) {
            EXPECT_NE(visible.GetAt(i), system.Get()) << "the points are never collected";
        }

        ASSERT_TRUE(test::BeginTestFrame(renderer, NiColorRGBA(0, 0, 1, 1)));
        // Cleared after the frame has begun, and read before it ends, so the count covers the
        // draws of this loop alone.
        real->Device()->Log().Clear();
        for (unsigned int i = 0; i < visible.GetSize(); ++i) {
            visible.GetAt(i)->RenderImmediate(&renderer);
        }
        const size_t draws = real->Device()->Log().Calls("DrawIndexedPrimitive").size();
        ASSERT_TRUE(test::EndTestFrame(renderer));
        NiPixelDataPtr pixels = renderer.TakeScreenShot(nullptr);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(draws, 2u) << "one draw per mesh";
        for (const Particle& particle : kParticles) {
            const uint32_t x = PixelX(particle.position);
            const uint32_t y = PixelY(particle.position);
            EXPECT_EQ(test::RgbAt(*pixels, x, y), particle.rgb) << "centre";
            // An offset of 8 pixels lies within the quad's 12.8, and 20 lies outside it. For the
            // particle at (64, 64) the samples are (56, 72) and (84, 64).
            EXPECT_EQ(test::RgbAt(*pixels, x - 8, y + 8), particle.rgb) << "inside the quad";
            EXPECT_EQ(test::RgbAt(*pixels, x + 20, y), kClearRgb) << "beside the quad";
        }
        // The middle of the window, where a mesh left at y = z = 0 would show, and two corners.
        // The quads cover about 51 to 77 and 179 to 205 on both axes.
        const uint32_t elsewhere[][2] = {{128, 128}, {2, 2}, {253, 253}};
        for (const auto& place : elsewhere) {
            EXPECT_EQ(test::RgbAt(*pixels, place[0], place[1]), kClearRgb) << place[0] << ", " << place[1];
        }
        // Must run while the renderer still exists; it is destroyed by the reset at the end.
        system->PurgeRendererData(&renderer);
    }
    shader = nullptr;
    real.reset();
}
