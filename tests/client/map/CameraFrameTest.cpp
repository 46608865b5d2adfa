// One frame on Wine's Direct3D 9 device through the game camera's active camera: a red quad at the
// target covers the screen centre; while a cinematic camera file that looks away plays, the centre keeps
// the clear colour (read back).
#include "engine/dx9/DrawTestSupport.h"
#include "support/d3d9/RendererTestSupport.h"

#include "client/map/CsGBCamera.h"

#include "support/TempDir.h"
#include "support/animation/CameraFile.h"

#include "engine/main/scene/NiCamera.h"
#include "engine/main/geometry/NiTriShape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// An opaque quad over y, z in [-0.5, 0.5] at x = 0 in the colour, both windings, drawn by the shader.
NiPointer<NiTriShape> RedQuad(NiShader* shader)
{
    const NiColorRGBA red(1.0f, 0.0f, 0.0f, 1.0f);
    auto* vertices = test::EngineArray<NiPoint3>({NiPoint3(0.0f, -0.5f, -0.5f), NiPoint3(0.0f, 0.5f, -0.5f),
                                                  NiPoint3(0.0f, 0.5f, 0.5f), NiPoint3(0.0f, -0.5f, 0.5f)});
    auto* colors = test::EngineArray<NiColorRGBA>({red, red, red, red});
    auto* triangles = test::EngineArray<uint16_t>({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
    NiPointer<NiTriShape> quad = new NiTriShape(4, vertices, nullptr, colors, nullptr, 0, 0, 4, triangles);
    test::DrawWith(quad, shader);
    quad->Update(0.0f);
    return quad;
}

// Draws the quad in a frame cleared to black, seen through the camera; the centre pixel (0xRRGGBB).
uint32_t CentreThrough(NiDX9Renderer& renderer, const NiCamera& camera, NiTriShape& quad)
{
    if (!test::BeginTestFrame(renderer, NiColorRGBA(0.0f, 0.0f, 0.0f, 1.0f)))
        return 0xDEAD;
    renderer.SetCameraData(camera.GetWorldLocation(), camera.GetWorldDirection(), camera.GetWorldUpVector(),
                           camera.GetWorldRightVector(), camera.GetViewFrustum(), camera.GetViewPort());
    quad.RenderImmediate(&renderer);
    if (!test::EndTestFrame(renderer))
        return 0xDEAD;
    NiPixelDataPtr pixels = renderer.TakeScreenShot(nullptr);
    if (pixels == nullptr)
        return 0xDEAD;
    return test::RgbAt(*pixels, pixels->GetWidth() / 2, pixels->GetHeight() / 2);
}

class CameraFrame : public testing::Test {
protected:
    void SetUp() override
    {
        m_pRegistry = std::make_unique<test::ScopedRegistry>();
        m_pReal = std::make_unique<test::RealRenderer>();
        if (!m_pReal->IsValid())
            GTEST_SKIP() << "no Direct3D 9 device on this display: " << m_pReal->Error();
    }
    void TearDown() override
    {
        m_pReal.reset();
        m_pRegistry.reset();
    }

    std::unique_ptr<test::ScopedRegistry> m_pRegistry;
    std::unique_ptr<test::RealRenderer> m_pReal;
};

TEST_F(CameraFrame, TheActiveCameraSeesTheTargetUntilACinematicFileLooksAway)
{
    NiDX9Renderer& renderer = *m_pReal->Renderer();
    NiPointer<test::VertexColorShader> shader = new test::VertexColorShader();
    ASSERT_TRUE(shader->Initialize());
    NiPointer<NiTriShape> quad = RedQuad(shader);

    // Level with the origin, 5 units along -x, looking along +x.
    sCAMERA_SETUP setup;
    setup.s_fDist = 5.0f;
    setup.s_fFar = 1000.0f;
    setup.s_fYaw = 1.5707964f;
    setup.s_fPitch = 0.0f;
    CsGBCamera camera;
    camera.Init(&renderer, &setup);
    EXPECT_EQ(CentreThrough(renderer, *camera.GetActiveNiCamera(), *quad), 0xFF0000u);

    test::TempDir folder;
    test::ScopedCurrentDirectory current(folder.Path());
    std::filesystem::create_directories(folder / "Data" / "Camera");
    test::CameraFileSpec away; // at (-5, 0, 0) looking along -x
    away.from = away.to = NiPoint3(-5.0f, 0.0f, 0.0f);
    away.rotation = NiMat3(NiPoint3(-1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(test::WriteCameraFile((folder / "Data" / "Camera" / "away.nif").string(), away));
    camera.PlayAttachCamera("away.nif", true);
    camera.Update(0.1f);
    ASSERT_NE(camera.GetActiveNiCamera(), camera.GetCamera());
    EXPECT_EQ(CentreThrough(renderer, *camera.GetActiveNiCamera(), *quad), 0x000000u);
}

} // namespace
