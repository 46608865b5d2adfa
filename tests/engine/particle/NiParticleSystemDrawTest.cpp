// A particle system drawn by the Direct3D 9 renderer on Wine's device: its live particles appear as
// quads in their own colours where the system puts them (world space or following its node), and
// nothing else is drawn.
#include "engine/dx9/DrawTestSupport.h"

#include "engine/main/scene/NiNode.h"
#include "engine/particle/NiPSysUpdateCtlr.h"
#include "engine/particle/NiParticleSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr uint32_t kClearRgb = 0x0000FF;  // the blue the frame is cleared to

struct Particle {
    NiPoint3 position;
    NiColorRGBA color;
    uint32_t rgb;
};

// Along the camera's view (+x) at x = 5; y and z inside the 2x2 window.
const Particle kParticles[] = {
    {NiPoint3(5.0f, -0.5f, 0.5f), NiColorRGBA(1, 0, 0, 1), 0xFF0000},
    {NiPoint3(5.0f, 0.5f, 0.5f), NiColorRGBA(0, 1, 0, 1), 0x00FF00},
    {NiPoint3(5.0f, 0.0f, -0.5f), NiColorRGBA(1, 1, 0, 1), 0xFFFF00},
};
constexpr float kRadius = 0.1f;  // quads 0.2 wide: about 26 pixels

// The pixel a world point falls on (the test camera: screen x = world y, screen y = -world z).
uint32_t PixelX(const NiPoint3& world)
{
    return static_cast<uint32_t>((world.y + 1.0f) * 128.0f);
}
uint32_t PixelY(const NiPoint3& world)
{
    return static_cast<uint32_t>((1.0f - world.z) * 128.0f);
}

class ParticleDrawFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m_pkReal = std::make_unique<test::RealRenderer>();
        ASSERT_TRUE(m_pkReal->IsValid()) << m_pkReal->Error();
        m_spShader = new test::VertexColorShader();
        ASSERT_TRUE(m_spShader->Initialize());
    }
    // The device and its window go before the process ends: a device left alive at exit can keep
    // the display server's connection from closing.
    void TearDown() override
    {
        m_spShader = nullptr;
        m_pkReal.reset();
    }
    NiDX9Renderer& Renderer() { return *m_pkReal->Renderer(); }

    // A system under `node` whose three particles are added (not yet live) with their places and
    // colours; its update controller makes them live at the next scene-graph update.
    NiParticleSystemPtr MakeSystem(NiNode* node, bool worldSpace)
    {
        NiParticleSystemPtr system =
            new NiParticleSystem(new NiPSysData(3, true, true, true, false), worldSpace);
        NiPSysData* data = system->GetPSysData();
        for (const Particle& particle : kParticles) {
            const uint16_t index = data->AddParticle();
            data->GetVertices()[index] = particle.position;
            data->GetColors()[index] = particle.color;
            data->GetRadii()[index] = kRadius;
        }
        NiPointer<NiPSysUpdateCtlr> update = new NiPSysUpdateCtlr();
        update->SetTarget(system);
        node->AttachChild(system);
        test::DrawWith(system, m_spShader);
        return system;
    }

    // One frame with the system drawn through its own draw entry; the read-back image.
    NiPixelDataPtr Draw(NiParticleSystem* system)
    {
        if (!test::BeginTestFrame(Renderer(), NiColorRGBA(0, 0, 1, 1))) {
            return nullptr;
        }
        m_pkReal->Device()->Log().Clear();
        system->RenderImmediate(&Renderer());
        m_uiDraws = m_pkReal->Device()->Log().Calls("DrawIndexedPrimitive").size();
        if (!test::EndTestFrame(Renderer())) {
            return nullptr;
        }
        return Renderer().TakeScreenShot(nullptr);
    }

    std::unique_ptr<test::RealRenderer> m_pkReal;
    NiPointer<test::VertexColorShader> m_spShader;
    size_t m_uiDraws = 0;
};

} // namespace

TEST_F(ParticleDrawFixture, ThreeParticlesShowTheirColoursWhereTheyAreAndTheClearColourElsewhere)
{
    NiPointer<NiNode> node = new NiNode();
    NiParticleSystemPtr system = MakeSystem(node, true);
    node->Update(0.0f);
    ASSERT_EQ(system->GetPSysData()->GetActiveVertexCount(), 3) << "the update made the added particles live";

    NiPixelDataPtr pixels = Draw(system);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(m_uiDraws, 1u) << "one draw for all particles";
    for (const Particle& particle : kParticles) {
        SCOPED_TRACE("particle at y " + std::to_string(particle.position.y) + ", z " +
                     std::to_string(particle.position.z));
        const uint32_t x = PixelX(particle.position);
        const uint32_t y = PixelY(particle.position);
        EXPECT_EQ(test::RgbAt(*pixels, x, y), particle.rgb) << "centre";
        EXPECT_EQ(test::RgbAt(*pixels, x - 8, y + 8), particle.rgb) << "inside the quad";
        EXPECT_EQ(test::RgbAt(*pixels, x + 20, y), kClearRgb) << "beside the quad";
        EXPECT_EQ(test::RgbAt(*pixels, x, y - 20), kClearRgb) << "above the quad";
    }
    const uint32_t elsewhere[][2] = {{128, 128}, {2, 2}, {253, 253}, {128, 20}, {20, 200}};
    for (const auto& place : elsewhere) {
        EXPECT_EQ(test::RgbAt(*pixels, place[0], place[1]), kClearRgb) << place[0] << ", " << place[1];
    }

    // A particle removed by the system is drawn no more; the others stay where they were.
    system->GetPSysData()->RemoveParticle(0);
    pixels = Draw(system);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(test::RgbAt(*pixels, PixelX(kParticles[0].position), PixelY(kParticles[0].position)), kClearRgb);
    EXPECT_EQ(test::RgbAt(*pixels, PixelX(kParticles[1].position), PixelY(kParticles[1].position)),
              kParticles[1].rgb);
    EXPECT_EQ(test::RgbAt(*pixels, PixelX(kParticles[2].position), PixelY(kParticles[2].position)),
              kParticles[2].rgb);
}

TEST_F(ParticleDrawFixture, WorldSpaceParticlesStayWhenTheNodeMovesAndLocalOnesFollowIt)
{
    const NiPoint3 shift(0.0f, 0.25f, -0.25f);  // 32 pixels right and down
    for (const bool worldSpace : {true, false}) {
        SCOPED_TRACE(worldSpace ? "world space" : "local space");
        NiPointer<NiNode> node = new NiNode();
        NiParticleSystemPtr system = MakeSystem(node, worldSpace);
        node->SetTranslate(shift);
        node->Update(0.0f);
        ASSERT_EQ(system->GetPSysData()->GetActiveVertexCount(), 3);

        NiPixelDataPtr pixels = Draw(system);
        ASSERT_NE(pixels, nullptr);
        for (const Particle& particle : kParticles) {
            const NiPoint3 drawnAt = worldSpace ? particle.position : particle.position + shift;
            const NiPoint3 notAt = worldSpace ? particle.position + shift : particle.position;
            EXPECT_EQ(test::RgbAt(*pixels, PixelX(drawnAt), PixelY(drawnAt)), particle.rgb);
            EXPECT_EQ(test::RgbAt(*pixels, PixelX(notAt), PixelY(notAt)), kClearRgb);
        }
    }
}
