// Particles packed as quads.
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NiD3D10GeometryData.h"
#include "engine/main/geometry/NiParticlesData.h"

namespace {

using Decl = NiShaderDeclaration;
using test::D3D10RendererFixture;
using test::EngineArray;

// The axes are the unit X and Y vectors, so with radius and size 1 every corner can be read off as
// plus or minus 1.
class NiD3D10RendererParticlesTest : public D3D10RendererFixture {
protected:
    // `count` particles at the origin with radius and size 1.
    static NiPointer<NiParticlesData> Particles(uint16_t count)
    {
        NiPointer<NiParticlesData> data = new NiParticlesData(
            count, EngineArray(std::vector<NiPoint3>(count)), nullptr, nullptr, nullptr, 0, 0);
        data->SetRadii(EngineArray(std::vector<float>(count, 1.0f)));
        data->SetSizes(EngineArray(std::vector<float>(count, 1.0f)));
        return data;
    }

    // Positions and texture coordinates of the packed vertices (stride 20).
    std::vector<float> Vertices(const NiD3D10GeometryData& geometry, size_t vertices)
    {
        // A vertex is five floats, three of position and two of texture coordinate, so one quad
        // fills 20 floats.
        return Contents<float>(geometry.GetD3DVertexBuffer(0), 0, 5 * vertices);
    }

    NiD3D10VertexDescriptionPtr m_spDescription = Describe(
        {{Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3}, {Decl::SHADERPARAM_TEXCOORD0, Decl::SPTYPE_FLOAT2}});
    const NiPoint3 m_kU{1.0f, 0.0f, 0.0f};
    const NiPoint3 m_kV{0.0f, 1.0f, 0.0f};
};

TEST_F(NiD3D10RendererParticlesTest, AParticleBecomesAQuadAcrossTheTwoAxes)
{
    // Each row is x, y, z, u, v, in the corner order -U-V, +U-V, +U+V, -U+V. The last coordinate
    // falls as V rises: corners at y = -1 have 1, those at y = 1 have 0.
    const std::vector<float> quad = {-1, -1, 0, 0, 1,  //
                                     1,  -1, 0, 1, 1,  //
                                     1,  1,  0, 1, 0,  //
                                     -1, 1,  0, 0, 0};
    // A zero angle turns nothing, so data with an angle array must give the same quad as data
    // without one.
    for (const bool angles : {false, true}) {
        SCOPED_TRACE(angles ? "rotation angle 0" : "no rotation angles");
        NiPointer<NiParticlesData> data = Particles(1);
        if (angles) {
            data->SetRotationAngles(EngineArray({0.0f}));
        }
        NiD3D10GeometryData geometry(1);

        EXPECT_TRUE(m_pkRenderer->PackParticles(&geometry, data, m_spDescription, m_kU, m_kV, false));

        EXPECT_EQ(Vertices(geometry, 4), quad);
        // The two triangles share the diagonal from corner 0 to corner 2.
        EXPECT_EQ(Contents<uint16_t>(geometry.GetD3DIndexBuffer(0), 0, 6), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
        EXPECT_EQ(geometry.GetIndexCount(0), 6u);
    }
}

TEST_F(NiD3D10RendererParticlesTest, AtMost16383ParticlesArePacked)
{
    NiPointer<NiParticlesData> data = Particles(20000);
    NiD3D10GeometryData geometry(1);

    EXPECT_TRUE(m_pkRenderer->PackParticles(&geometry, data, m_spDescription, m_kU, m_kV, false));

    // 16383 particles need 4 * 16383 = 65532 vertices, so the highest index is 65531 and still
    // fits in 16 bits.
    EXPECT_EQ(geometry.GetIndexCount(0), 6u * 16383);
    EXPECT_EQ(geometry.GetVertexBuffer(0)->GetSize(), 4u * 16383 * 20);
    const std::vector<uint16_t> indices = Contents<uint16_t>(geometry.GetD3DIndexBuffer(0));
    ASSERT_EQ(indices.size(), 6u * 16383);
    EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), 65531);
    // The last particle is number 16382, whose first vertex is 4 * 16382 = 65528. The pattern 0,
    // 1, 2, 0, 2, 3 is added to that.
    EXPECT_EQ(std::vector<uint16_t>(indices.end() - 6, indices.end()),
              (std::vector<uint16_t>{65528, 65529, 65530, 65528, 65530, 65531}));
}

TEST_F(NiD3D10RendererParticlesTest, WithoutBuffersNothingIsWrittenAndTheMarksStay)
{
    NiPointer<NiParticlesData> data = Particles(2);
    // A mark is set beforehand so that the test can tell a kept mark from a cleared one.
    data->MarkAsChanged(0x1);
    m_pkDevice->Script().SetResult("CreateBuffer", E_OUTOFMEMORY);
    NiD3D10GeometryData geometry(1);

    // The call answers true even though no buffer could be made, so a caller has to look at the
    // buffers themselves.
    EXPECT_TRUE(m_pkRenderer->PackParticles(&geometry, data, m_spDescription, m_kU, m_kV, false));

    EXPECT_EQ(geometry.GetD3DVertexBuffer(0), nullptr);
    EXPECT_EQ(geometry.GetD3DIndexBuffer(0), nullptr);
    EXPECT_EQ(data->GetChangeMarks(), 0x1u) << "the next call tries again";

    // Dropping the scripted failure lets the same geometry and data succeed on the second call.
    m_pkDevice->Script().ClearAll();
    EXPECT_TRUE(m_pkRenderer->PackParticles(&geometry, data, m_spDescription, m_kU, m_kV, false));
    EXPECT_NE(geometry.GetD3DVertexBuffer(0), nullptr);
    EXPECT_EQ(data->GetChangeMarks(), 0u);
}

TEST_F(NiD3D10RendererParticlesTest, TheScratchOnlyGrows)
{
    m_pkRenderer->ResizeParticleScratch(40);
    m_pkRenderer->ResizeParticleScratch(8);

    EXPECT_EQ(m_pkRenderer->GetParticleScratchCapacity(), 40u);
}

} // namespace
