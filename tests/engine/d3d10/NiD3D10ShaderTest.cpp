// A Direct3D 10 shader's pass loop: passes counted down, triangles, lines and particles packed and
// transformations set on the first pass only, and the refusal of a shader that is not initialised.
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NiD3D10ConstantBufferCache.h"
#include "engine/d3d10/NiD3D10GeometryData.h"
#include "engine/d3d10/NiD3D10Shader.h"
#include "engine/main/geometry/NiLines.h"
#include "engine/main/geometry/NiLinesData.h"
#include "engine/main/geometry/NiParticles.h"
#include "engine/main/geometry/NiParticlesData.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/math/NiBound.h"
#include "support/d3d10/ScriptedShaderReflection.h"

#include <gtest/gtest.h>

namespace {

using Decl = NiShaderDeclaration;

// A pass that records the indices it was ended with.
class EndRecordingPass : public NiD3D10Pass {
public:
    // Keeps the pass number it is handed and returns 0 without calling the base EndPass, so a test
    // can tell which pass was ended, when and how often.
    uint32_t EndPass(uint32_t pass) override
    {
        m_kEnded.push_back(pass);
        return 0;
    }
    std::vector<uint32_t> m_kEnded;
};

// Each test starts with an initialised shader of two passes. The member initialisers create the
// shader and both passes before the constructor body runs, so the body can already use them.
class NiD3D10ShaderTest : public test::D3D10RendererFixture {
protected:
    NiD3D10ShaderTest()
    {
        // The shader and the members refer to the same pass objects, so tests can compare
        // GetCurrentPass with a member and read its record afterwards.
        m_spShader->SetPass(0, m_spFirst);
        m_spShader->SetPass(1, m_spSecond);
        m_spShader->Initialize();
    }

    // A three-vertex triangle shape of that consistency carrying a positions-only description.
    NiPointer<NiTriShape> Triangle(uint16_t consistency)
    {
        // The null arguments leave out normals, colours and textures, which matches the
        // description below: it asks for a position and nothing else.
        NiPointer<NiTriShapeData> data = new NiTriShapeData(3, test::EngineArray(test::Positions(3)), nullptr,
                                                            nullptr, nullptr, 0, 0, 1,
                                                            test::EngineArray<uint16_t>({0, 1, 2}));
        // The consistency is the one thing that differs between the shapes of the static and the
        // volatile test.
        data->SetConsistency(consistency);
        NiPointer<NiTriShape> shape = new NiTriShape(data);
        shape->SetShaderDecl(Describe({{Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3}}));
        return shape;
    }

    // Passes on what the transformation test varies and null for the rest. The result is the
    // shader's own return code, which the test expects to be 0 on both passes.
    uint32_t SetupTransformations(NiSkinInstance* skin, NiShader::SkinPartition* partition, const NiTransform& world)
    {
        return m_spShader->SetupTransformations(nullptr, skin, partition, nullptr, nullptr, nullptr, world, m_kBound);
    }

    NiD3D10ShaderPtr m_spShader = new NiD3D10Shader;
    NiPointer<EndRecordingPass> m_spFirst = new EndRecordingPass;
    NiPointer<EndRecordingPass> m_spSecond = new EndRecordingPass;
    NiBound m_kBound;
};

TEST_F(NiD3D10ShaderTest, PassesAreCountedDownAndTheLastLeavesNoCurrentPass)
{
    // The returned number counts the passes still to draw, the current one included: 2 at the
    // start, 1 after the first advance, 0 when the loop is over.
    EXPECT_EQ(m_spShader->FirstPass(), 2u);
    EXPECT_EQ(m_spShader->GetCurrentPass(), m_spFirst);
    EXPECT_EQ(m_spShader->AdvancePass(), 1u);
    EXPECT_EQ(m_spShader->GetCurrentPass(), m_spSecond);
    EXPECT_EQ(m_spShader->AdvancePass(), 0u);
    EXPECT_EQ(m_spShader->GetCurrentPass(), nullptr);
    // AdvancePass ends the pass it leaves, with that pass's index: the first call ended pass 0 and
    // the second ended pass 1. A single element in each record also shows that neither was ended
    // twice.
    EXPECT_EQ(m_spFirst->m_kEnded, (std::vector<uint32_t>{0}));
    EXPECT_EQ(m_spSecond->m_kEnded, (std::vector<uint32_t>{1}));
}

TEST_F(NiD3D10ShaderTest, AShaderWithoutPassesHasNoCurrentPass)
{
    // Deliberately not the fixture's shader: this one gets no passes and no Initialize call.
    // Advancing it must still answer 0 instead of counting below zero.
    NiD3D10ShaderPtr empty = new NiD3D10Shader;
    EXPECT_EQ(empty->FirstPass(), 0u);
    EXPECT_EQ(empty->GetCurrentPass(), nullptr);
    EXPECT_EQ(empty->AdvancePass(), 0u);
}

TEST_F(NiD3D10ShaderTest, StaticGeometryIsPackedOnTheFirstPassOnly)
{
    NiPointer<NiTriShape> shape = Triangle(NiGeometryData::STATIC);
    NiD3D10GeometryData later(1);
    NiD3D10GeometryData first(1);

    // FirstPass starts the loop and AdvancePass moves on to the second pass, so the call below is
    // made on a pass that is not the first.
    m_spShader->FirstPass();
    m_spShader->AdvancePass();
    // The buffer passed in comes back even when nothing is packed into it, so the returned pointer
    // alone doesn't tell whether packing took place. The vertex buffer count does.
    EXPECT_EQ(m_spShader->PackGeometry(shape, nullptr, &later, nullptr), &later);
    EXPECT_EQ(later.GetVertexBufferCount(), 0u) << "the second pass draws what the first packed";

    // Restarting the loop and packing the same shape shows that the zero above came from the pass
    // and not from a shape that cannot be packed.
    m_spShader->FirstPass();
    EXPECT_EQ(m_spShader->PackGeometry(shape, nullptr, &first, nullptr), &first);
    EXPECT_GT(first.GetVertexBufferCount(), 0u);
}

TEST_F(NiD3D10ShaderTest, VolatileSkinnedDataIsPackedOnEveryPass)
{
    NiPointer<NiTriShape> shape = Triangle(NiGeometryData::VOLATILE);
    NiD3D10GeometryData data(1);
    NiShader::SkinPartition partition;

    // Puts the shader on its second pass, where the static shape without a partition was left out.
    // Volatile data together with a partition must fill the buffers here.
    m_spShader->FirstPass();
    m_spShader->AdvancePass();
    m_spShader->PackGeometry(shape, &partition, &data, nullptr);
    EXPECT_GT(data.GetVertexBufferCount(), 0u);
}

TEST_F(NiD3D10ShaderTest, LinesArePackedOnTheFirstPassOnly)
{
    NiPointer<NiLinesData> data = new NiLinesData(2, test::EngineArray(test::Positions(2)), nullptr, nullptr,
                                                  nullptr, 0, 0, test::EngineArray<uint8_t>({1, 0}));
    NiPointer<NiLines> lines = new NiLines(data);
    lines->SetShaderDecl(Describe({{Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3}}));
    NiD3D10GeometryData later(1);
    NiD3D10GeometryData first(1);

    // The later pass is tried first, while the lines have not been packed by any pass. The empty
    // result therefore can't come from an earlier packing.
    m_spShader->FirstPass();
    m_spShader->AdvancePass();
    EXPECT_EQ(m_spShader->PackLines(lines, nullptr, &later, nullptr), &later);
    EXPECT_EQ(later.GetVertexBufferCount(), 0u);

    m_spShader->FirstPass();
    EXPECT_EQ(m_spShader->PackLines(lines, nullptr, &first, nullptr), &first);
    // An assertion that stops the test, because the next line reads vertex buffer 0.
    ASSERT_GT(first.GetVertexBufferCount(), 0u);
    // Six floats are two vertices of three, with nothing between them: (0, 10, 20) and (1, 11,
    // 21).
    EXPECT_EQ(Contents<float>(first.GetD3DVertexBuffer(0), 0, 6), (std::vector<float>{0, 10, 20, 1, 11, 21}));
}

// Particles face the camera as the geometry sees it: the camera's first two rows turned by the
// geometry's world rotation give the quads' axes; the data's vertex format is as before afterwards.
TEST_F(NiD3D10ShaderTest, ParticlesArePackedAcrossTheCameraAxesTurnedByTheWorldRotation)
{
    NiPointer<NiParticlesData> data =
        new NiParticlesData(1, test::EngineArray(std::vector<NiPoint3>(1)), nullptr, nullptr, nullptr, 0, 0);
    data->SetRadii(test::EngineArray({1.0f}));
    data->SetSizes(test::EngineArray({1.0f}));
    NiPointer<NiParticles> particles = new NiParticles(data);
    NiD3D10VertexDescriptionPtr description = Describe(
        {{Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3}, {Decl::SHADERPARAM_TEXCOORD0, Decl::SPTYPE_FLOAT2}});
    particles->SetShaderDecl(description);
    NiMat3 quarterTurn;
    // The angle is half of pi, a quarter turn about z.
    quarterTurn.MakeZRotation(1.5707964f);
    particles->SetRotate(quarterTurn);
    // Update carries the local rotation into the world transform, which is the one the packing has
    // to use.
    particles->Update(0.0f);
    float* camera = m_pkRenderer->GetCameraMatrix();
    // Two rows of four floats: the first camera axis is (1, 0, 0) and the second (0, 0, 1), each
    // followed by a zero. The same axes are written out again in the direct calls below.
    const float rows[8] = {1, 0, 0, 0, 0, 0, 1, 0};
    std::copy(std::begin(rows), std::end(rows), camera);
    NiD3D10GeometryData packed(1);
    // The format word is set to a known value beforehand, so that the last check can notice a
    // change left behind by the packing.
    const uint32_t format = NiD3D10GeometryData::MakeVertexFormatWord(true, false, false, 2);
    packed.SetVertexFormat(format);
    // The reference comes from calling the renderer directly with axes that are already turned.
    // The test thus checks which axes the shader hands over and needs no vertex values written by
    // hand.
    NiD3D10GeometryData expected(1);
    ASSERT_TRUE(m_pkRenderer->PackParticles(&expected, data, description, quarterTurn * NiPoint3(1, 0, 0),
                                            quarterTurn * NiPoint3(0, 0, 1), false));

    m_spShader->FirstPass();
    EXPECT_EQ(m_spShader->PackParticles(particles, nullptr, &packed, nullptr), &packed);

    ASSERT_GT(packed.GetVertexBufferCount(), 0u);
    // One particle is a quad of four corners, each with three position floats and two texture
    // coordinates: 4 * (3 + 2) = 20.
    const std::vector<float> vertices = Contents<float>(packed.GetD3DVertexBuffer(0), 0, 20);
    EXPECT_EQ(vertices, Contents<float>(expected.GetD3DVertexBuffer(0), 0, 20));
    // The turn about z moves (1, 0, 0) onto the y axis but leaves (0, 0, 1) where it is. The first
    // axis alone makes these vertices differ from the packed ones.
    NiD3D10GeometryData unturned(1);
    ASSERT_TRUE(m_pkRenderer->PackParticles(&unturned, data, description, {1, 0, 0}, {0, 0, 1}, false));
    EXPECT_NE(vertices, Contents<float>(unturned.GetD3DVertexBuffer(0), 0, 20)) << "not the unturned camera axes";
    EXPECT_EQ(packed.GetVertexFormat(), format);
}

TEST_F(NiD3D10ShaderTest, BonesAndTheModelTransformAreSetOnTheFirstPassOnly)
{
    test::TwoPartitionSkin skin;
    NiTransform world;
    world.m_Translate = {7.0f, 8.0f, 9.0f};
    // This pointer is read after both calls, so it has to refer to the renderer's own matrix, not
    // to a copy. Elements 12 to 14 hold the translation.
    const float* matrix = m_pkRenderer->GetWorldMatrix();

    m_spShader->FirstPass();
    m_spShader->AdvancePass();
    // The call succeeds on the second pass but creates no bone matrices. Had the model transform
    // been set, element 12 would be 7.
    EXPECT_EQ(SetupTransformations(skin.m_spSkin, skin.Partitions(), world), 0u);
    EXPECT_EQ(NiD3D10Renderer::GetBoneMatrices(skin.m_spSkin), nullptr);
    EXPECT_EQ(matrix[12], 0.0f) << "the model transform is left alone on a later pass";

    // The 3 is the number of registers for each bone matrix, which the check below reads back from
    // the skin.
    m_spShader->SetBoneParameters(false, 3, false);
    m_spShader->FirstPass();
    EXPECT_EQ(SetupTransformations(skin.m_spSkin, skin.Partitions(), world), 0u);
    EXPECT_NE(NiD3D10Renderer::GetBoneMatrices(skin.m_spSkin), nullptr);
    EXPECT_EQ(NiD3D10Renderer::GetBoneMatrixRegisters(skin.m_spSkin), 3u);
    EXPECT_EQ((std::vector<float>{matrix[12], matrix[13], matrix[14]}), (std::vector<float>{7, 8, 9}));
}

TEST_F(NiD3D10ShaderTest, AShaderThatIsNotInitialisedRefusesToDraw)
{
    // Initialize is not called on this one. The fixture's shader gets the same null arguments
    // below and returns 0, so the refusal depends on initialisation and not on the arguments.
    NiD3D10ShaderPtr fresh = new NiD3D10Shader;
    NiTransform world;
    EXPECT_EQ(fresh->PreProcessPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, world, m_kBound),
              NiD3D10Shader::NOT_INITIALIZED);
    EXPECT_EQ(m_spShader->PreProcessPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, world, m_kBound), 0u);

    // Destroying the renderer data takes the initialised state away, and recreating it brings the
    // state back without a further Initialize call from the test.
    m_spShader->DestroyRendererData();
    EXPECT_FALSE(m_spShader->IsInitialized());
    m_spShader->RecreateRendererData();
    EXPECT_TRUE(m_spShader->IsInitialized());
}

TEST_F(NiD3D10ShaderTest, ConfigurationTurnsPropertyStatesOn)
{
    EXPECT_FALSE(m_spShader->GetUsePropertyStates());
    EXPECT_TRUE(m_spShader->SetConfigurationFlag(true));
    EXPECT_TRUE(m_spShader->GetUsePropertyStates());
    // No SetBoneParameters call comes before this, so the value read is the default.
    EXPECT_EQ(m_spShader->GetRegistersPerBone(), 4u) << "four registers per bone until told otherwise";
}

TEST_F(NiD3D10ShaderTest, AShaderWideMapIsBoundForEveryStageThePassHasAProgramFor)
{
    test::ScriptedShaderReflection* reflection = test::ScriptedShaderReflection::Create();
    // The 16 bytes match the size of the single entry put into the map below, four floats of 4
    // bytes.
    reflection->AddBuffer("$Globals", 16);
    NiPointer<NiD3D10VertexShader> program = new NiD3D10VertexShader(nullptr, nullptr);
    program->SetShaderReflection(reflection, true);
    // The test gives up its own reference only after the program has been handed the reflection.
    reflection->Release();
    NiD3D10ShaderConstantMapPtr map = new NiD3D10ShaderConstantMap(0);
    const float value[4] = {1, 2, 3, 4};
    ASSERT_EQ(map->InsertEntry("value", 0x10000000u, 0, 0, 0, nullptr, 16, 16, value, true), 0u);
    // The map belongs to the shader as a whole, while the vertex program is given to the second
    // pass alone. Binding therefore has to depend on the programs of the current pass.
    m_spShader->SetConstantMap(NiGPUProgram::PROGRAM_VERTEX, 0, map);
    m_spSecond->SetVertexShader(program);
    NiD3D10ConstantBufferCache& cache = *m_pkRenderer->GetConstantBufferCache();
    NiTransform world;

    m_spShader->FirstPass();
    EXPECT_EQ(m_spShader->SetupShaderPrograms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, world, m_kBound),
              0u);
    EXPECT_EQ(cache.GetBuffer(0, 0), nullptr) << "the first pass has no vertex program";

    // Both checks ask for the same cache entry, so its change from null to the map's buffer comes
    // from moving to the pass that has a vertex program.
    m_spShader->AdvancePass();
    m_spShader->SetupShaderPrograms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, world, m_kBound);
    // Stops the test when there is no holder, because the next check dereferences it.
    ASSERT_NE(map->GetBufferHolder(), nullptr);
    EXPECT_EQ(cache.GetBuffer(0, 0), map->GetBufferHolder()->m_spStream->GetBuffer())
        << "a nameless map binds at the program's $Globals buffer";
}

} // namespace
