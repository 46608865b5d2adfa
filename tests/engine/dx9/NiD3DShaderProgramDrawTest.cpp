// Programs and constant maps in a shader's passes on Wine's device: a quad drawn by HLSL programs
// whose position comes from "WorldViewProj" and colour from "MaterialDiffuse", and a shader-level map
// set into passes whose programs place its constant differently.
#include "ConstantCapture.h"
#include "DrawTestSupport.h"
#include "ProgramTestSupport.h"

#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"

#include <gtest/gtest.h>

#include <d3dx9math.h>

#include <cmath>
#include <vector>

using Map = NiD3DShaderConstantMap;
using test::RealRenderer;
using test::VertexColorShader;

namespace {

// A square of half the screen's size around the centre, at x = 5 (the test camera looks along +x).
NiPointer<NiTriShape> MakeCentreQuad()
{
    // Triangles 0,1,2 and 2,1,3 share the edge from 1 to 2 and wind the same way, so culling
    // treats both halves alike. The corners lie 0.5 either side of zero in y and z. The vertex
    // colours are white, which keeps them apart from the green material used below.
    auto* vertices = test::EngineArray<NiPoint3>({{5, -0.5f, -0.5f}, {5, -0.5f, 0.5f}, {5, 0.5f, -0.5f}, {5, 0.5f, 0.5f}});
    auto* colors = test::EngineArray<NiColorRGBA>(4, NiColorRGBA(1, 1, 1, 1));
    auto* indices = test::EngineArray<uint16_t>({0, 1, 2, 2, 1, 3});
    return new NiTriShape(new NiTriShapeData(4, vertices, nullptr, colors, nullptr, 0, 0, 2, indices));
}

class ProgramDrawFixture : public testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use Renderer() and
    // Device() without checking them.
    void SetUp() override { ASSERT_TRUE(m_real.IsValid()) << m_real.Error(); }
    NiDX9Renderer* Renderer() { return m_real.Renderer(); }
    test::RecordingDevice& Device() { return *m_real.Device(); }

    RealRenderer m_real;
};

} // namespace

TEST_F(ProgramDrawFixture, QuadPlacedByWorldViewProjInTheMaterialColour)
{
    // Neither program names a register, so the compiler picks the registers and the maps below
    // have to find them by constant name.
    NiPointer<NiD3DHLSLVertexShader> vertex;
    MAKE_PROGRAM_OR_SKIP(test::MakeHlslVertexShader(
        Renderer(),
        "float4x4 WorldViewProj;\n"
        "float4 main(float4 p : POSITION) : POSITION { return mul(p, WorldViewProj); }\n",
        vertex));
    NiPointer<NiD3DHLSLPixelShader> pixel;
    MAKE_PROGRAM_OR_SKIP(test::MakeHlslPixelShader(
        Renderer(), "float4 MaterialDiffuse;\nfloat4 main() : COLOR { return MaterialDiffuse; }\n", pixel));

    // The argument is the number of passes; this test uses pass 0 alone.
    NiPointer<VertexColorShader> shader = new VertexColorShader(1);
    ASSERT_TRUE(shader->Initialize());
    NiD3DShaderPass* pass = shader->GetPass(0);
    pass->SetVertexShader(vertex);
    pass->SetPixelShader(pixel);
    // The second argument tells the two kinds of map apart: 0 for the one set as the pass's vertex
    // map, 1 for the pixel map.
    NiPointer<Map> vertexMap = new Map(Renderer(), 0);
    // REGISTER_BY_NAME stands in place of a register number, and the last argument is the name to
    // look for in the program. A result of 0 means the entry was accepted.
    ASSERT_EQ(vertexMap->InsertPredefinedEntry("WorldViewProj", 0, NiShaderConstantEntry::REGISTER_BY_NAME,
                                               "WorldViewProj"),
              0u);
    NiPointer<Map> pixelMap = new Map(Renderer(), 1);
    ASSERT_EQ(pixelMap->InsertPredefinedEntry("MaterialDiffuse", 0, NiShaderConstantEntry::REGISTER_BY_NAME,
                                              "MaterialDiffuse"),
              0u);
    pass->SetVertexConstantMap(vertexMap);
    pass->SetPixelConstantMap(pixelMap);
    EXPECT_TRUE(shader->AllPassesHaveVertexPrograms());
    EXPECT_TRUE(shader->AnyPassHasPixelProgram());

    NiPointer<NiTriShape> quad = MakeCentreQuad();
    NiPointer<NiMaterialProperty> material = new NiMaterialProperty;
    // Green differs from both the white vertex colours and the black background, so a green centre
    // shows that the material's value reached the pixel program.
    material->SetDiffuseColor(NiColor(0.0f, 1.0f, 0.0f));
    material->SetAlpha(1.0f);
    quad->AddProperty(material);
    // The refresh has to follow AddProperty, so that the state the quad is drawn with includes the
    // new material.
    quad->RefreshPropertyState();
    test::DrawWith(quad, shader);

    ASSERT_TRUE(test::BeginTestFrame(*Renderer(), NiColorRGBA(0, 0, 0, 1)));
    Renderer()->RenderShape(quad);
    ASSERT_TRUE(test::EndTestFrame(*Renderer()));
    // These are lower bounds because the frame may upload other constants too. What matters is
    // that both kinds of constant reached the device.
    EXPECT_GE(Device().Log().Count("SetPixelShaderConstantF"), 1u);
    EXPECT_GE(Device().Log().Count("SetVertexShaderConstantF"), 1u);

    NiPixelDataPtr pixels = Renderer()->TakeScreenShot(nullptr);
    ASSERT_NE(pixels, nullptr);
    // With the screen's centre at 128, a quad of half its size covers about 64 to 192 on each
    // axis. (10, 10) is outside on both axes. (250, 128) is on the centre row and outside in x
    // alone, so it catches a quad that is too wide.
    EXPECT_EQ(test::RgbAt(*pixels, 128, 128), 0x00FF00u) << "the material's diffuse colour";
    EXPECT_EQ(test::RgbAt(*pixels, 10, 10), 0x000000u) << "outside the quad the camera places";
    EXPECT_EQ(test::RgbAt(*pixels, 250, 128), 0x000000u);

    // Before a reset the passes' programs give up their Direct3D shaders and keep their code.
    shader->ReleaseDeviceResources();
    EXPECT_EQ(vertex->GetShaderHandle(), nullptr);
    EXPECT_EQ(pixel->GetShaderHandle(), nullptr);
    EXPECT_EQ(pixel->GetConstantTable(), nullptr);
    EXPECT_NE(vertex->GetCode(), nullptr);
    EXPECT_FALSE(shader->IsInitialized());
}

TEST_F(ProgramDrawFixture, ShaderLevelMapTakesEachPassProgramsRegister)
{
    NiPointer<NiD3DHLSLPixelShader> first;
    MAKE_PROGRAM_OR_SKIP(test::MakeHlslPixelShader(
        Renderer(), "float4 Tint : register(c2);\nfloat4 main() : COLOR { return Tint; }\n", first));
    NiPointer<NiD3DHLSLPixelShader> second;
    // c2 holds Tint in the first program but Other in this one. A register remembered from the
    // first pass would put the tint into Other. The result uses both constants, so the compiler
    // keeps both.
    MAKE_PROGRAM_OR_SKIP(test::MakeHlslPixelShader(
        Renderer(), "float4 Other : register(c2);\nfloat4 Tint : register(c5);\nfloat4 main() : COLOR { return Tint * Other; }\n",
        second));

    NiPointer<VertexColorShader> shader = new VertexColorShader(2);
    ASSERT_TRUE(shader->Initialize());
    shader->GetPass(0)->SetPixelShader(first);
    shader->GetPass(1)->SetPixelShader(second);
    NiPointer<Map> shared = new Map(Renderer(), 1);
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // The entry's kind is stored in the flag bits from KIND_SHIFT up. The value is 16 bytes, four
    // floats, and so fills one register.
    ASSERT_EQ(shared->InsertConstantEntry("Tint", Map::KIND_CONSTANT << Map::KIND_SHIFT, 0,
                                          NiShaderConstantEntry::REGISTER_BY_NAME, 1, "Tint", 16, 4, tint, true),
              0u);
    // The map is set on the shader and not on a pass, so one entry has to serve both programs.
    shader->SetPixelConstantMap(shared);

    // Setting up the programs only stages the constants; CommitStaging sends them to the device.
    // The log is cleared first so that earlier uploads don't count. The first argument of
    // SetPixelShaderConstantF is the start register. No upload, or more than one, gives -1, which
    // matches no expected register.
    auto uploadedRegister = [&]() -> int64_t {
        Device().Log().Clear();
        test::CommitStaging(Renderer());
        const std::vector<test::D3D9Call> calls = Device().Log().Calls("SetPixelShaderConstantF");
        return calls.size() == 1 ? calls[0].args[0] : -1;
    };
    const NiTransform world;
    const NiBound bound;
    // FirstPass and AdvancePass return the passes still to draw, the current one included: 2 at
    // the start, then 1.
    ASSERT_EQ(shader->FirstPass(), 2u);
    shader->SetupShaderPrograms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, world, bound);
    EXPECT_EQ(uploadedRegister(), 2);
    ASSERT_EQ(shader->AdvancePass(), 1u);
    shader->SetupShaderPrograms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, world, bound);
    EXPECT_EQ(uploadedRegister(), 5) << "the second program's register";
    // The staged copy can still be read after the commit, so the values are checked here as well
    // as the register.
    EXPECT_EQ(test::StagedRegister(Renderer(), NiDX9ShaderConstantStaging::PIXEL_FLOAT, 5),
              (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    // This steps past the last pass and starts again, as drawing a second object would. c2 already
    // holds the same four values from the first round, yet one upload is still expected.
    shader->AdvancePass();
    shader->FirstPass();
    shader->SetupShaderPrograms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, world, bound);
    EXPECT_EQ(uploadedRegister(), 2) << "resolved again for the first program";
}

TEST_F(ProgramDrawFixture, CameraMatricesAndEyeFromTheRenderer)
{
    ASSERT_TRUE(test::BeginTestFrame(*Renderer(), NiColorRGBA(0, 0, 0, 1)));
    NiTransform world;
    // A translation other than zero makes WorldViewProj differ from ViewProjection, so one can't
    // pass for the other.
    world.m_Translate = NiPoint3(1.0f, 2.0f, 3.0f);
    Renderer()->SetModelTransform(world, false);
    NiPointer<Map> map = new Map(Renderer(), 0);
    // All five entries give register 0 and no name. They don't collide because the capturing
    // program is asked for each by its key.
    for (const char* key : {"ViewProjection", "InvView", "WorldViewProjTranspose", "EyePos", "World_3"}) {
        ASSERT_EQ(map->InsertPredefinedEntry(key, 0, 0, nullptr), 0u) << key;
    }
    test::CapturingProgram program;
    EXPECT_EQ(map->SetShaderConstants(&program, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, world, NiBound(),
                                      0, false),
              0u);
    ASSERT_TRUE(test::EndTestFrame(*Renderer()));

    // The expected values come from the renderer's own matrices, read after the frame. The
    // comparison therefore needs EndTestFrame to leave them as they were when the constants were
    // set.
    const D3DXMATRIX w(&Renderer()->GetWorldMatrix()._11);
    const D3DXMATRIX v(&Renderer()->GetViewMatrix()._11);
    const D3DXMATRIX p(&Renderer()->GetProjectionMatrix()._11);
    // D3DX multiplies row vectors, so products read from left to right in the order they apply:
    // world, view, projection.
    const D3DXMATRIX vp = v * p;
    D3DXMATRIX inverseView;
    // D3DXMatrixInverse returns null for a matrix that has no inverse, and the output would then
    // be of no use.
    ASSERT_NE(D3DXMatrixInverse(&inverseView, nullptr, &v), nullptr);
    D3DXMATRIX wvpTransposed;
    const D3DXMATRIX wvp = w * v * p;
    D3DXMatrixTranspose(&wvpTransposed, &wvp);
    auto values = [](const D3DXMATRIX& m) { return std::vector<float>(&m._11, &m._11 + 16); };
    // The sizes are compared first, so a constant with too few registers fails instead of being
    // read past its end. The tolerance allows for rounding when the renderer multiplies in another
    // order.
    auto closeTo = [](const std::vector<float>& a, const std::vector<float>& b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            if (std::fabs(a[i] - b[i]) > 1e-5f) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(closeTo(program.Find("ViewProjection")->values, values(vp)));
    EXPECT_TRUE(closeTo(program.Find("InvView")->values, values(inverseView)));
    EXPECT_TRUE(closeTo(program.Find("WorldViewProjTranspose")->values, values(wvpTransposed)));
    EXPECT_TRUE(closeTo(program.Find("EyePos")->values, std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f})) << "the test camera at the origin";
    // Three registers of four floats make the 12 values compared next, where a full matrix has 16.
    ASSERT_EQ(program.Find("World_3")->registers, 3u);
    EXPECT_TRUE(closeTo(program.Find("World_3")->values, std::vector<float>(&w._11, &w._11 + 12))) << "three rows";
}
