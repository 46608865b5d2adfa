// The Direct3D 10 binary shader: the targets its programs compile for, the files and names the
// program factory is asked for, the textures each draw binds from the object's maps, and what it
// gives the geometry it is attached to (alpha property, time controller).
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NiD3D10BinaryShader.h"
#include "engine/d3d10/NiD3D10ShaderProgramFactory.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/shaderlib/NiTimeSyncController.h"
#include "support/TempDir.h"
#include "support/d3d10/ScriptedRuntime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Map = NiShaderConstantMap;

// CompileTarget raises a vertex or pixel target older than shader model 4 to the model 4 profile
// of its stage and sets the backwards-compatibility flag 0x1000 through its last argument. A model
// 4 target comes back as it was with flags 0. So "ps_2_b" gives "ps_4_0" and 0x1000, while
// "vs_4_0" stays "vs_4_0" with 0.
TEST(NiD3D10BinaryShader, Direct3D9TargetsCompileAsShaderModel4InBackwardsCompatibility)
{
    struct Case {
        uint32_t programType;
        const char* target;
        const char* compiled;
        uint32_t flags;
    };
    // The sixth row pairs a pixel program with a vertex target: the target comes back unchanged
    // with flags 0, so the rewrite depends on the program type and the target's prefix agreeing.
    const Case cases[] = {
        {NiGPUProgram::PROGRAM_VERTEX, "vs_2_0", "vs_4_0", 0x1000},
        {NiGPUProgram::PROGRAM_VERTEX, "vs_3_0", "vs_4_0", 0x1000},
        {NiGPUProgram::PROGRAM_VERTEX, "vs_4_0", "vs_4_0", 0},
        {NiGPUProgram::PROGRAM_PIXEL, "ps_1_4", "ps_4_0", 0x1000},
        {NiGPUProgram::PROGRAM_PIXEL, "ps_2_b", "ps_4_0", 0x1000},
        {NiGPUProgram::PROGRAM_PIXEL, "vs_2_0", "vs_2_0", 0},
        {NiGPUProgram::PROGRAM_GEOMETRY, "gs_4_0", "gs_4_0", 0},
    };
    for (const Case& c : cases) {
        // Starts at 7, a value no row expects, so a result of 0 proves that the call wrote the
        // flags and did not just leave them alone.
        uint32_t flags = 7;
        EXPECT_STREQ(NiD3D10BinaryShader::CompileTarget(c.programType, c.target, flags), c.compiled) << c.target;
        EXPECT_EQ(flags, c.flags) << c.target;
    }
    // A null target is passed back as null, and the flags are still reset from 7 to 0, so a caller
    // never reads a stale value.
    uint32_t flags = 7;
    EXPECT_EQ(NiD3D10BinaryShader::CompileTarget(NiGPUProgram::PROGRAM_VERTEX, nullptr, flags), nullptr);
    EXPECT_EQ(flags, 0u);
}

TEST(NiD3D10BinaryShader, StartsWithTheDefaultRequirementValuesAndNoUserData)
{
    NiPointer<NiD3D10BinaryShader> shader = new NiD3D10BinaryShader;
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shader->GetRequirementValue(i), 0u);
    }
    // The fifth value is the odd one out: it starts at 0xFFFF where the four before it start at 0.
    EXPECT_EQ(shader->GetRequirementValue(4), 0xFFFFu);
    EXPECT_EQ(shader->GetShaderUserDefinedDataSet(), nullptr);
    EXPECT_EQ(shader->GetPassUserDefinedDataSet(0), nullptr);

    NSBUserDefinedDataSetPtr set = new NSBUserDefinedDataSet;
    // Data sets are kept by pass index. Setting index 2 first leaves a gap below it, and the gap
    // at index 1 must read as null.
    shader->SetPassUserDefinedDataSet(2, set);
    EXPECT_EQ(shader->GetPassUserDefinedDataSet(2), set);
    EXPECT_EQ(shader->GetPassUserDefinedDataSet(1), nullptr);
}

class NiD3D10BinaryShaderTest : public test::D3D10RendererFixture {
protected:
    NiD3D10BinaryShaderTest()
    {
        // The factory's directory list is static and outlives a test. It is emptied before the
        // temp directory is added, or a directory left by another test could supply a file that a
        // test expects to be missing.
        NiD3D10ShaderProgramFactory::RemoveAllProgramDirectories();
        NiD3D10ShaderProgramFactory::AddProgramDirectory(m_kTemp.Path().string().c_str());
        // The shader and the tests share this pass object, so the names, targets, maps and state
        // groups that a test sets on m_spPass later are the ones the shader uses.
        m_spShader->SetPass(0, m_spPass);
    }
    // The destructor body runs before the members are destroyed, so the factory forgets the
    // directory while m_kTemp still exists.
    ~NiD3D10BinaryShaderTest() override { NiD3D10ShaderProgramFactory::RemoveAllProgramDirectories(); }

    // A triangle shape under a parent node.
    NiPointer<NiTriShape> Shape()
    {
        NiPointer<NiTriShapeData> data = new NiTriShapeData(3, test::EngineArray(test::Positions(3)), nullptr,
                                                            nullptr, nullptr, 0, 0, 1,
                                                            test::EngineArray<uint16_t>({0, 1, 2}));
        NiPointer<NiTriShape> shape = new NiTriShape(data);
        // Shapes made in one test share the same parent. The time controller test needs a parent
        // to see the selective update flag travel up the tree.
        m_spParent->AttachChild(shape);
        return shape;
    }

    test::TempDir m_kTemp;
    NiPointer<NiD3D10BinaryShader> m_spShader = new NiD3D10BinaryShader;
    NiD3D10PassPtr m_spPass = new NiD3D10Pass;
    NiPointer<NiNode> m_spParent = new NiNode;
};

TEST_F(NiD3D10BinaryShaderTest, AVertexProgramForADirect3D9TargetIsCompiledForShaderModel4)
{
    // Must exist before Initialize, because it stands in for the compiler and records the profile,
    // the flags and the number of compiles that the checks below read.
    test::ScriptedRuntime runtime;
    m_kTemp.WriteFile("skin.vsh", "vertex source");
    // The name has no extension, yet the file on disk is skin.vsh: the vertex stage adds ".vsh"
    // itself.
    m_spPass->SetProgramFileName(NiGPUProgram::PROGRAM_VERTEX, "skin");
    m_spPass->SetProgramTarget(NiGPUProgram::PROGRAM_VERTEX, "vs_2_0");

    ASSERT_TRUE(m_spShader->Initialize());

    EXPECT_NE(m_spPass->GetVertexShader(), nullptr);
    // The pass asked for vs_2_0. The compiler sees vs_4_0 and 0x1000, so the result of
    // CompileTarget is what reaches it.
    EXPECT_EQ(test::ScriptedRuntime::LastProfile(), "vs_4_0");
    EXPECT_EQ(test::ScriptedRuntime::LastFlags(), 0x1000u);
    EXPECT_EQ(NiD3D10ShaderProgramFactory::FindVertexProgram("skin"), m_spPass->GetVertexShader())
        << "named by the file name alone without an entry point";
    EXPECT_TRUE(m_spShader->IsInitialized());
    // A second call reports success without doing the work again, which is why the compile count
    // below is still 1.
    EXPECT_TRUE(m_spShader->Initialize()) << "once";
    EXPECT_EQ(test::ScriptedRuntime::Compiles(), 1);
}

TEST_F(NiD3D10BinaryShaderTest, AGeometryProgramLosesItsFolderGetsItsExtensionAndIsNamedWithItsEntryPoint)
{
    test::ScriptedRuntime runtime;
    m_kTemp.WriteFile("glow.gsh", "geometry source");
    // The file was written as glow.gsh directly in the temp directory. To find it, the loader must
    // drop the "fx\" folder and add ".gsh".
    m_spPass->SetProgramFileName(NiGPUProgram::PROGRAM_GEOMETRY, "fx\\glow");
    m_spPass->SetProgramEntryPoint(NiGPUProgram::PROGRAM_GEOMETRY, "main");
    m_spPass->SetProgramTarget(NiGPUProgram::PROGRAM_GEOMETRY, "gs_4_0");

    ASSERT_TRUE(m_spShader->Initialize());

    ASSERT_NE(m_spPass->GetGeometryShader(), nullptr);
    // Only the file lookup drops the folder. The name the program is registered under keeps it and
    // joins the entry point with "##", so a lookup by "glow" alone would be a different name.
    EXPECT_EQ(NiD3D10ShaderProgramFactory::FindGeometryProgram("fx\\glow##main"), m_spPass->GetGeometryShader());
    EXPECT_EQ(test::ScriptedRuntime::LastProfile(), "gs_4_0");
    EXPECT_EQ(test::ScriptedRuntime::LastFlags(), 0u);
}

TEST_F(NiD3D10BinaryShaderTest, AProgramThatDoesNotLoadLeavesItsStageEmpty)
{
    test::ScriptedRuntime runtime;
    m_kTemp.WriteFile("plain.psh", "pixel source");
    // No such file is written, so the vertex stage fails to load. Initialize still returns true
    // and goes on to the pixel stage; a caller has to look at the pass to learn that a program is
    // absent.
    m_spPass->SetProgramFileName(NiGPUProgram::PROGRAM_VERTEX, "missing.vsh");
    // This name already carries its extension and is found as it stands. No target or entry point
    // is set either, and the pixel program still loads.
    m_spPass->SetProgramFileName(NiGPUProgram::PROGRAM_PIXEL, "plain.psh");

    EXPECT_TRUE(m_spShader->Initialize());

    EXPECT_EQ(m_spPass->GetVertexShader(), nullptr);
    EXPECT_NE(m_spPass->GetPixelShader(), nullptr);
}

TEST_F(NiD3D10BinaryShaderTest, TheRequirementValuesSetTheBoneParameters)
{
    // The bone parameters are read after Initialize. With these five values the 3 comes back as
    // the registers per bone, and both matrix flags come back true.
    m_spShader->SetRequirementValues({4, 3, 1, 0, 0xFFFF});
    ASSERT_TRUE(m_spShader->Initialize());
    EXPECT_TRUE(m_spShader->GetBoneMatricesTransposed());
    EXPECT_EQ(m_spShader->GetRegistersPerBone(), 3u);
    EXPECT_TRUE(m_spShader->GetBoneMatricesInWorldSpace());
}

TEST_F(NiD3D10BinaryShaderTest, ATimeConstantGivesEveryGeometryATimeControllerUpdatedUpToTheRoot)
{
    NiD3D10ShaderConstantMapPtr map = new NiD3D10ShaderConstantMap(NiGPUProgram::PROGRAM_PIXEL);
    // The kind is shifted into its place in the entry's flags, which marks "sin_time" as a
    // predefined constant. InsertEntry returns 0 on success.
    ASSERT_EQ(map->InsertEntry("sin_time", Map::KIND_PREDEFINED << Map::KIND_SHIFT, 0, 0, 1, nullptr, 0, 0, nullptr,
                               false),
              0u);
    // The map is examined directly here, so the answer is true although no pass holds the map yet.
    EXPECT_TRUE(m_spShader->UsesTimeConstants(map));
    NiPointer<NiTriShape> plain = Shape();
    // Attaching looks at the maps in the shader's passes. The map is not in the pass at this
    // point, so the shape must stay without a controller.
    m_spShader->AttachToGeometry(plain);
    EXPECT_EQ(plain->GetControllers(), nullptr) << "no map reads the time yet";

    m_spPass->SetConstantMap(NiGPUProgram::PROGRAM_PIXEL, 0, map);
    NiPointer<NiTriShape> shape = Shape();
    // Clears the parent's selective update bits first, so that finding the flag set afterwards can
    // only be the work of AttachToGeometry.
    m_spParent->SetFlags(m_spParent->GetFlags() & ~NiAVObject::SELECTIVE_UPDATE_MASK);
    m_spShader->AttachToGeometry(shape);

    ASSERT_NE(shape->GetControllers(), nullptr);
    EXPECT_NE(NiTypeCastTo<NiTimeSyncController>(shape->GetControllers()), nullptr);
    EXPECT_TRUE(shape->GetSelectiveUpdate());
    EXPECT_TRUE(m_spParent->GetSelectiveUpdate());
    // A null geometry is refused with false rather than dereferenced.
    EXPECT_FALSE(m_spShader->AttachToGeometry(nullptr));
}

TEST_F(NiD3D10BinaryShaderTest, ABlendingShaderGivesItsAlphaPropertyUnlessTheGeometryBlendsOrTestsAlready)
{
    NiD3D10RenderStateGroupPtr group = new NiD3D10RenderStateGroup;
    // Blending is turned on at index 2 and not at index 0, so a shader that looked at the first
    // entry alone would miss it.
    group->SetBlendEnable(2, 1);
    m_spPass->SetRenderStateGroup(group);
    struct Case {
        const char* name;
        std::optional<uint16_t> existing;
        bool kept;
    };
    // Bit 0 of the flags is blending and bit 9 (0x0200) is testing. 0x00ED and 0x00EC differ in
    // bit 0 alone, so the last row has the other bits of a blending property but neither blends
    // nor tests, and is replaced.
    const Case cases[] = {
        {"none", std::nullopt, false},
        {"blending", 0x00EDu, true},
        {"testing", 0x0200u, true},
        {"neither", 0x00ECu, false},
    };
    for (const Case& c : cases) {
        NiPointer<NiTriShape> shape = Shape();
        NiPointer<NiAlphaProperty> own;
        if (c.existing) {
            own = new NiAlphaProperty;
            own->SetFlags(*c.existing);
            shape->AddProperty(own);
        }
        // The shape's own property has to be in place before this call, since the shader decides
        // here whether to keep it.
        m_spShader->AttachToGeometry(shape);
        const auto* alpha = static_cast<NiAlphaProperty*>(shape->GetPropertyByType(NiProperty::TYPE_ALPHA));
        ASSERT_NE(alpha, nullptr) << c.name;
        if (c.kept) {
            EXPECT_EQ(alpha, own) << c.name;
        } else {
            // In the "neither" row this shows that the old property was replaced, not edited. In
            // the "none" row own is null, so the check adds nothing to the assertion above.
            EXPECT_NE(alpha, own) << c.name;
            EXPECT_EQ(alpha->GetFlags(), 0x00EDu) << c.name;
        }
    }
}

// Textures bound before a draw: base map, decals checked against the decal count, and the pass's
// own sampler fields kept where set.
TEST_F(NiD3D10BinaryShaderTest, EachDrawBindsTheNamedMapsOfTheTexturingProperty)
{
    NiPointer<NiTexture> base = new NiSourceTexture;
    NiPointer<NiTexture> decal1 = new NiSourceTexture;
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty;
    texturing->SetBaseMap(new NiTexturingProperty::Map(base, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                       NiTexturingProperty::FILTER_NEAREST));
    // The first decal gets a texture of its own that is never compared, so binding decal 0 in
    // place of decal 1 would fail the check on stage 1.
    texturing->SetMap(NiTexturingProperty::DECAL_BASE, new NiTexturingProperty::Map(new NiSourceTexture, 0));
    texturing->SetMap(NiTexturingProperty::DECAL_BASE + 1, new NiTexturingProperty::Map(decal1, 0));
    ASSERT_EQ(texturing->GetDecalMapCount(), 2u);
    NiPointer<NiPropertyState> state = new NiPropertyState;
    state->SetProperty(texturing);
    // Four samplers are named but only three textures are set, which leaves sampler 3 as one
    // without a texture.
    for (uint32_t i = 0; i < 4; ++i) {
        m_spPass->SetSamplerName(i, "s");
    }
    m_spPass->SetTexture(0, "base", 0x200000, 0, 0);
    // The low digits carry the decal number, 1 here and 2 in the next line. With two decals the
    // valid numbers are 0 and 1, so decal 2 is out of range and stage 2 stays null.
    m_spPass->SetTexture(1, "decal 1", 0xA00001, 0, 0);
    m_spPass->SetTexture(2, "decal 2", 0xA00002, 0, 0);
    NiD3D10RenderStateGroupPtr group = new NiD3D10RenderStateGroup;
    // Sets the filter of sampler 0 but not its address mode. The base map asks for nearest
    // filtering and clamping, so the draw must leave the filter alone and fill in the clamp.
    group->SetSamplerFilter(NiGPUProgram::PROGRAM_PIXEL, 0, D3D10_FILTER_ANISOTROPIC);
    m_spPass->SetRenderStateGroup(group);
    NiTransform world;
    NiBound bound;

    // The property state is the only pointer given; the textures come from its texturing property,
    // and the other pointers may be null for this pass.
    m_spShader->UpdateForDraw(nullptr, nullptr, nullptr, state, nullptr, world, bound);

    EXPECT_EQ(m_spPass->GetPixelTexture(0), base);
    EXPECT_EQ(m_spPass->GetPixelTexture(1), decal1);
    EXPECT_EQ(m_spPass->GetPixelTexture(2), nullptr) << "decal 2 of two decals binds nothing";
    D3D10_FILTER filter{};
    ASSERT_TRUE(group->GetSamplerFilter(NiGPUProgram::PROGRAM_PIXEL, 0, filter));
    EXPECT_EQ(filter, D3D10_FILTER_ANISOTROPIC) << "the group's own filter stays";
    D3D10_TEXTURE_ADDRESS_MODE u{};
    ASSERT_TRUE(group->GetSamplerAddressU(NiGPUProgram::PROGRAM_PIXEL, 0, u));
    EXPECT_EQ(u, D3D10_TEXTURE_ADDRESS_CLAMP) << "the base map's clamp mode";
    ASSERT_TRUE(group->GetSamplerFilter(NiGPUProgram::PROGRAM_PIXEL, 3, filter))
        << "a sampler past the texture count still gets its defaults";
}

} // namespace
