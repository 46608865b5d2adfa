// A binary-shader implementation filling a Direct3D 10 binary shader: requirement values, constant
// maps at their positions, the packing-definition check, and passes with their program texts,
// named samplers and textures with converted flags.
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NiD3D10BinaryShader.h"
#include "engine/shaderlib/NSBImplementation.h"
#include "engine/shaderlib/NSBShader.h"
#include "support/TempDir.h"
#include "support/engine/OlderShaderFiles.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Map = NiShaderConstantMap;

// Flag word holding just the predefined kind, shifted into its bit field. The constant-map entries
// in these tests pass it as their flags, so they differ in key, numbers and platform but not in
// kind.
constexpr uint32_t kPredefined = Map::KIND_PREDEFINED << Map::KIND_SHIFT;

// Each test configures m_kImplementation through its getters, which create what they are asked
// for, and then converts it into a Direct3D 10 shader. A test that converts twice fills a fresh
// shader the second time, so that nothing left by the first set-up can satisfy the later checks.
class NSBImplementationD3D10 : public test::D3D10RendererFixture {
protected:
    NSBImplementationD3D10() { m_kImplementation.SetName("Main"); }

    // Returns the set-up's own result, so a test can expect failure as well as success. Only
    // m_spShader is filled here; second and third shaders call the set-up directly.
    bool FillShader() { return m_kImplementation.SetupNiD3D10BinaryShader(*m_spShader, nullptr); }

    NSBImplementation m_kImplementation;
    NiPointer<NiD3D10BinaryShader> m_spShader = new NiD3D10BinaryShader;
    test::ShaderReportRecorder m_kReports;
};

TEST_F(NSBImplementationD3D10, RequirementValuesAreCopiedOrTakeTheirDefaults)
{
    // This first fill happens before any requirement is set, so what the shader reports next are
    // the defaults.
    ASSERT_TRUE(FillShader());
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m_spShader->GetRequirementValue(i), 0u);
    }
    // Position 4 is the one requirement whose default is not zero: unset reads as 0xFFFF, which
    // keeps it apart from a real source number 0.
    EXPECT_EQ(m_spShader->GetRequirementValue(4), 0xFFFFu);
    EXPECT_FALSE(m_spShader->GetUsePropertyStates());
    // Set-up has a side effect on the implementation: the filled shader becomes its cached shader.
    EXPECT_EQ(m_kImplementation.GetCachedShader(), m_spShader) << "the implementation keeps what it filled";

    NSBRequirements* requirements = m_kImplementation.GetRequirements();
    // This flag does not land among the five numbered values. It comes back as
    // GetUsePropertyStates, which was false under the default requirements above.
    requirements->SetUsesNiRenderState(true);
    requirements->SetBonesPerPartition(20);
    requirements->SetBoneMatrixRegisters(3);
    requirements->SetBoneCalcMethod(1);
    requirements->SetBinormalTangentMethod(2);
    requirements->SetBinormalTangentUVSource(1);
    NiPointer<NiD3D10BinaryShader> second = new NiD3D10BinaryShader;
    ASSERT_TRUE(m_kImplementation.SetupNiD3D10BinaryShader(*second, nullptr));
    // The numbered values follow the order of the setters: 20 bones per partition at 0, 3 matrix
    // registers at 1, the bone method 1 at 2, the tangent method 2 at 3 and the UV source 1 at 4.
    // Reordering them would give callers that read by number the wrong requirement.
    EXPECT_EQ((std::vector<uint32_t>{second->GetRequirementValue(0), second->GetRequirementValue(1),
                                     second->GetRequirementValue(2), second->GetRequirementValue(3),
                                     second->GetRequirementValue(4)}),
              (std::vector<uint32_t>{20, 3, 1, 2, 1}));
    EXPECT_TRUE(second->GetUsePropertyStates());
}

TEST_F(NSBImplementationD3D10, MapsThatConvertToNothingStayNullAtTheirPositions)
{
    // Asking for the map is enough to create it. It stays empty, so it takes up position 0 without
    // having anything to convert.
    m_kImplementation.GetVertexConstantMap(0);  // no entries
    m_kImplementation.GetVertexConstantMap(1)->AddEntry("World", kPredefined, 0, 0, 4, nullptr, 0, 0, nullptr, false);
    // The pixel map is told its program type before it gets its entry; the vertex maps above are
    // used without such a call.
    m_kImplementation.GetPixelConstantMap(0)->SetProgramType(NSBConstantMap::PROGRAM_PIXEL);
    m_kImplementation.GetPixelConstantMap(0)->AddEntry("Fog", kPredefined, 0, 0, 1, nullptr, 0, 0, nullptr, false);

    ASSERT_TRUE(FillShader());

    // The count includes the position that converted to nothing. Had the empty map been dropped,
    // "World" would have moved from position 1 to 0, and anything addressing maps by number would
    // pick the wrong one.
    ASSERT_EQ(m_spShader->GetConstantMapCount(NiGPUProgram::PROGRAM_VERTEX), 2u);
    EXPECT_EQ(m_spShader->GetConstantMap(NiGPUProgram::PROGRAM_VERTEX, 0), nullptr);
    ASSERT_NE(m_spShader->GetConstantMap(NiGPUProgram::PROGRAM_VERTEX, 1), nullptr);
    EXPECT_NE(m_spShader->GetConstantMap(NiGPUProgram::PROGRAM_VERTEX, 1)->GetEntry("World"), nullptr);
    EXPECT_NE(m_spShader->GetConstantMap(NiGPUProgram::PROGRAM_PIXEL, 0), nullptr);
}

TEST_F(NSBImplementationD3D10, AD3D10VertexProgramWithoutAPackingDefinitionFailsTheSetUp)
{
    // The name matters only for the error text, which quotes both the shader and the
    // implementation.
    m_spShader->SetName("Water");
    NSBPass* pass = m_kImplementation.GetPass(0, true);
    pass->SetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_DX9, "water9.vsh");
    // The packing-definition check looks at the Direct3D 10 vertex file, not at whether the pass
    // has a vertex file for some platform.
    ASSERT_TRUE(FillShader()) << "a Direct3D 9 vertex file alone asks for nothing";

    // The pass now holds both files. The Direct3D 9 name stays in its own slot, which lets the
    // last check show which of the two is taken.
    pass->SetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_D3D10, "water10.vsh");
    NiPointer<NiD3D10BinaryShader> second = new NiD3D10BinaryShader;
    second->SetName("Water");
    EXPECT_FALSE(m_kImplementation.SetupNiD3D10BinaryShader(*second, nullptr));
    // The whole list is compared, so this also proves that the successful set-up before it
    // reported nothing.
    EXPECT_EQ(m_kReports.GetTexts(),
              (std::vector<std::string>{"* ERROR:  NSBD3D10Implementation::SetupNiD3D10BinaryShader\n"
                                        "Failed to find packing definition for implementation that uses vertex "
                                        "shaders.\nShader Water, implementation Main\n"}));
    ASSERT_EQ(m_kReports.GetReports().size(), 1u);
    EXPECT_EQ(m_kReports.GetReports()[0].code, 1u);
    EXPECT_EQ(m_kReports.GetReports()[0].extraCode, 0u);

    // Naming a definition satisfies this check. No definition called "Positions" is created in
    // this test, so the set-up does not need to find it; building the vertex description from it
    // belongs to the shader that owns the implementation.
    m_kImplementation.SetPackingDef("Positions");
    NiPointer<NiD3D10BinaryShader> third = new NiD3D10BinaryShader;
    ASSERT_TRUE(m_kImplementation.SetupNiD3D10BinaryShader(*third, nullptr));
    EXPECT_STREQ(third->GetPass(0)->GetProgramFileName(NiGPUProgram::PROGRAM_VERTEX), "water10.vsh")
        << "the Direct3D 10 file, not the Direct3D 9 one";
}

TEST_F(NSBImplementationD3D10, APassTakesItsProgramTextsSamplersAndUserData)
{
    // Only slot 1 is created, which leaves slot 0 empty. The filled shader has to close that gap,
    // so file position 1 becomes Direct3D 10 pass 0.
    NSBPass* pass = m_kImplementation.GetPass(1, true);
    pass->SetProgramFile(NSBPass::PROGRAM_GEOMETRY, NSBPass::FILE_D3D10, "fx\\glow");
    pass->SetProgramEntryPoint(NSBPass::PROGRAM_GEOMETRY, "main");
    pass->SetProgramShaderTarget(NSBPass::PROGRAM_GEOMETRY, "gs_4_0");
    // Stage 0 gets a name but no sampler states, while stage 1 gets both. The difference is used
    // below to show that states go to the sampler with the stage's own number.
    pass->GetStage(0, true)->SetName("base");
    NSBTextureStage* detail = pass->GetStage(1, true);
    detail->SetName("detail");
    auto* address = new NSBStateGroup::Entry;
    address->SetState(0);  // address U
    // State values here use a numbering of their own, one below the Direct3D 10 enumeration for
    // address modes: 2 is clamp here, while D3D10_TEXTURE_ADDRESS_CLAMP is 3.
    address->SetValue(2);  // clamp
    detail->GetSamplerStageGroup()->AddEntry(address);
    NSBUserDefinedDataSetPtr data = new NSBUserDefinedDataSet;
    pass->SetUserDefinedDataSet(data);

    ASSERT_TRUE(FillShader());

    ASSERT_EQ(m_spShader->GetPassCount(), 1u) << "the empty pass slot is left out";
    NiD3D10Pass* d3dPass = m_spShader->GetPass(0);
    EXPECT_STREQ(d3dPass->GetProgramFileName(NiGPUProgram::PROGRAM_GEOMETRY), "fx\\glow");
    EXPECT_STREQ(d3dPass->GetProgramEntryPoint(NiGPUProgram::PROGRAM_GEOMETRY), "main");
    EXPECT_STREQ(d3dPass->GetProgramTarget(NiGPUProgram::PROGRAM_GEOMETRY), "gs_4_0");
    // A program kind the pass never named reads as an empty string, not as null.
    EXPECT_STREQ(d3dPass->GetProgramFileName(NiGPUProgram::PROGRAM_VERTEX), "");
    EXPECT_EQ(d3dPass->GetSamplerCount(), 2u);
    // The pass was given no render states of its own, so the group exists because stage 1 carries
    // a sampler state. The assertion also guards the dereferences that follow.
    ASSERT_NE(d3dPass->GetRenderStateGroup(), nullptr) << "made for the sampler states";
    D3D10_TEXTURE_ADDRESS_MODE mode{};
    EXPECT_TRUE(d3dPass->GetRenderStateGroup()->GetSamplerAddressU(NiGPUProgram::PROGRAM_PIXEL, 1, mode));
    EXPECT_EQ(mode, D3D10_TEXTURE_ADDRESS_CLAMP);
    // False means the state was never set for sampler 0, as opposed to set to some default mode.
    // The value left in mode is not looked at again.
    EXPECT_FALSE(d3dPass->GetRenderStateGroup()->GetSamplerAddressU(NiGPUProgram::PROGRAM_PIXEL, 0, mode));
    EXPECT_EQ(d3dPass->GetTextureCount(), 2u) << "one texture per stage when the pass has no texture records";
    // User data follows its pass when empty slots are closed up: it was attached to slot 1 and is
    // read back at 0.
    EXPECT_EQ(m_spShader->GetPassUserDefinedDataSet(0), data);
}

TEST_F(NSBImplementationD3D10, SeventeenTextureStagesFailTheSetUp)
{
    // Stages count from 0, so asking for stage 16 makes seventeen. Direct3D 10 has sixteen sampler
    // slots per shader stage, numbered 0 to 15, and the set-up fails instead of dropping the extra
    // one.
    m_kImplementation.GetPass(0, true)->GetStage(16, true);
    EXPECT_FALSE(FillShader());
}

TEST(NSBPassD3D10, TextureFlagsConvertToMapKindsDecalsAndShaderMaps)
{
    struct Case {
        uint32_t flags;
        bool valid;
        uint32_t converted;
    };
    // Rows with kind bits at 0x300000 or 0x900000 pass unchanged. In the next two the low part 7
    // is kept and the high part is replaced: 0x1000000 becomes 0xA00000 and 0x2000000 becomes
    // 0xB00000. Both high bits together are refused, and so is a bare 7 with no kind, although a
    // plain 0 is valid. Refused flags convert to 0, so the result alone cannot tell failure from
    // an empty value.
    const Case cases[] = {
        {0, true, 0},
        {0x300000, true, 0x300000},
        {0x900001, true, 0x900001},
        {0x1000007, true, 0xA00007},
        {0x2000007, true, 0xB00007},
        {0x3000007, false, 0},
        {0x0000007, false, 0},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so the check passes only if the
        // conversion writes the output parameter in both the valid and the invalid case.
        bool valid = !c.valid;
        EXPECT_EQ(NSBPass::ConvertD3D10TextureFlags(c.flags, valid), c.converted) << std::hex << c.flags;
        EXPECT_EQ(valid, c.valid) << std::hex << c.flags;
    }
}

TEST_F(NSBImplementationD3D10, ATextureWhoseFlagsDoNotConvertFailsThePass)
{
    NSBTexture* texture = m_kImplementation.GetPass(0, true)->GetTexture(0, true);
    texture->SetName("odd");
    // Both high bits are set, the combination that the conversion refuses.
    texture->SetTextureFlags(0x3000007);
    // One texture that cannot be converted fails the whole set-up, not just that texture.
    EXPECT_FALSE(FillShader());

    // The same texture is corrected in place, which shows that the earlier failure does not stick
    // to the implementation.
    texture->SetTextureFlags(0x1000007);
    texture->SetObjTextureFlags(0x0902);
    NiPointer<NiD3D10BinaryShader> second = new NiD3D10BinaryShader;
    ASSERT_TRUE(m_kImplementation.SetupNiD3D10BinaryShader(*second, nullptr));
    EXPECT_EQ(second->GetPass(0)->GetTextureFlags(0), 0xA00007u);
    // The object texture flags arrive unconverted as the texture's index, unlike the texture
    // flags, where 0x1000007 turned into 0xA00007.
    EXPECT_EQ(second->GetPass(0)->GetTextureIndex(0), 0x0902u);
}

// A shader whose pass names a vertex program for each of the four platforms ("water9.vsh",
// "waterx.vsh", "waterp.vsh", "water10.vsh") and a Direct3D 10 geometry program "fx\glow", with a vertex
// map holding a main entry "World", a Direct3D 10 entry "View" and a Direct3D 9 entry "Projection".
NSBShaderPtr FourPlatformShader()
{
    NSBShaderPtr shader = new NSBShader;
    shader->SetName("Water");
    // The definition is stored in the shader under the same name the implementation refers to
    // below. The implementation needs that name because its pass has a Direct3D 10 vertex program.
    shader->GetPackingDef("Positions", true)->AddPackingEntry(0, 0, NiShaderDeclaration::SHADERPARAM_POSITION, 2, 0,
                                                              0, 0);
    NSBImplementation* implementation = shader->GetImplementation("Main", true, 0);
    implementation->SetPackingDef("Positions");
    NSBPass* pass = implementation->GetPass(0, true);
    const char* files[] = {"water9.vsh", "waterx.vsh", "waterp.vsh", "water10.vsh"};
    // The loop number doubles as the file slot, so the order of the names above is what ties each
    // to its platform. "water10.vsh" must stay last, at slot 3, for the Direct3D 10 set-up to find
    // it.
    for (uint32_t platform = 0; platform < 4; ++platform) {
        pass->SetProgramFile(NSBPass::PROGRAM_VERTEX, platform, files[platform]);
    }
    pass->SetProgramFile(NSBPass::PROGRAM_GEOMETRY, NSBPass::FILE_D3D10, "fx\\glow");
    NSBConstantMap* map = pass->GetVertexConstantMap(0);
    map->AddEntry("World", kPredefined, 5, 0, 4, nullptr, 0, 0, nullptr, false);
    // Platform entries are kept apart from the main ones. Giving "View" and "Projection" to
    // different platforms lets a test see both that the Direct3D 10 entry is added and that the
    // Direct3D 9 one is left out.
    map->AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_D3D10, "View", kPredefined, 3, 0, 4, nullptr, 0, 0,
                                  nullptr, false);
    map->AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_DX9, "Projection", kPredefined, 1, 0, 4, nullptr, 0, 0,
                                  nullptr, false);
    return shader;
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty vector and no error, so callers have to check
    // the size before they index into the result.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file can be loaded right after. Opening also truncates, which matters when a shorter version
    // replaces a longer file at the same path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// The set-up of the file's first implementation; the shader's one pass.
NiD3D10Pass* SetUpFromFile(const std::string& path, NiPointer<NiD3D10BinaryShader>& shader)
{
    NSBShaderPtr loaded = new NSBShader;
    // EXPECT is used because the fatal ASSERT macros need a function returning void. A failed load
    // therefore goes on to the check for a missing implementation below.
    EXPECT_TRUE(loaded->LoadBinary(path.c_str()));
    NSBImplementation* implementation = loaded->GetImplementationByIndex(0);
    // The shader is handed back through the parameter because the returned pass is a plain pointer
    // into it. The caller must keep that reference for as long as it uses the pass; the loaded
    // file object is let go on return.
    shader = new NiD3D10BinaryShader;
    if (!implementation || !implementation->SetupNiD3D10BinaryShader(*shader, nullptr)) {
        ADD_FAILURE() << "no set-up from " << path;
        return nullptr;
    }
    EXPECT_EQ(shader->GetPassCount(), 1u);
    return shader->GetPass(0);
}

// What the set-up takes from the four-platform shader's file: the fourth program, the geometry
// program, and the Direct3D 10 entry after the main one.
void ExpectFourthProgramAndD3D10Entries(NiD3D10Pass& pass)
{
    EXPECT_STREQ(pass.GetProgramFileName(NiGPUProgram::PROGRAM_VERTEX), "water10.vsh") << "the fourth file";
    EXPECT_STREQ(pass.GetProgramFileName(NiGPUProgram::PROGRAM_GEOMETRY), "fx\\glow");
    NiD3D10ShaderConstantMap* map = pass.GetConstantMap(NiGPUProgram::PROGRAM_VERTEX, 0);
    // A fatal failure leaves only this helper, not the calling test, so callers do nothing further
    // with the pass afterwards.
    ASSERT_NE(map, nullptr);
    // Three entries were written and two arrive: "World" from the main list and "View" for
    // Direct3D 10.
    ASSERT_EQ(map->GetEntryCount(), 2u) << "no Direct3D 9 entry";
    EXPECT_STREQ(map->GetEntryAtIndex(0)->GetKey().CStr(), "World");
    EXPECT_STREQ(map->GetEntryAtIndex(1)->GetKey().CStr(), "View") << "after the main entries";
}

TEST_F(NSBImplementationD3D10, ASavedFileGivesTheSetUpTheD3D10ProgramsAndEntriesAfterTheMainOnes)
{
    test::TempDir dir;
    // The directory object must outlive the load, since the path points into it.
    const std::string path = (dir / "Water.NSB").string();
    // Saving and loading again exercises the stored form of the program names and platform
    // entries, not just the objects in memory.
    ASSERT_TRUE(FourPlatformShader()->SaveBinary(path.c_str(), false));

    NiPointer<NiD3D10BinaryShader> shader;
    NiD3D10Pass* pass = SetUpFromFile(path, shader);
    ASSERT_NE(pass, nullptr);
    ExpectFourthProgramAndD3D10Entries(*pass);
}

// A file of the first version with geometry programs (before pass textures): the same file in that
// version's layout, which lacks only the pass's texture count (the last word before the
// implementation's software-processing flag).
TEST_F(NSBImplementationD3D10, AVersion13FileGivesTheSetUpTheFourthProgramAndTheD3D10Entries)
{
    test::TempDir dir;
    const std::string path = (dir / "Water.NSB").string();
    ASSERT_TRUE(FourPlatformShader()->SaveBinary(path.c_str(), false));
    std::vector<uint8_t> bytes = ReadBytes(path);
    // Guards the arithmetic below, which reads bytes 4 to 7 from the front and the last eight from
    // the back.
    ASSERT_GE(bytes.size(), 16u);
    // The version is a little-endian word at offset 4: 15 00 01 00 reads as 0x00010015. If the
    // writer's version moves on, this check fails before the edit below can produce a file of
    // mixed layout.
    const uint8_t current[4] = {0x15, 0x00, 0x01, 0x00};
    ASSERT_TRUE(std::equal(current, current + 4, bytes.begin() + 4)) << "written in the current version";
    // Both trailing words must be zero for the cut to be valid. With a texture count above zero,
    // texture records would follow it and the word to remove would no longer be eight bytes from
    // the end.
    ASSERT_TRUE(std::all_of(bytes.end() - 8, bytes.end(), [](uint8_t b) { return b == 0; }))
        << "no pass textures, no software processing";
    // Removes the texture count and keeps the last four bytes, the software-processing flag, as
    // the new end of the file.
    bytes.erase(bytes.end() - 8, bytes.end() - 4);
    // Changing the low byte turns 0x00010015 into 0x00010013. Offset 4 lies before the cut, so the
    // erase has not moved it. Version and layout must change together, or the loader would read
    // the flag as a texture count.
    bytes[4] = 0x13;
    WriteBytes(path, bytes);

    NiPointer<NiD3D10BinaryShader> shader;
    NiD3D10Pass* pass = SetUpFromFile(path, shader);
    ASSERT_NE(pass, nullptr);
    ExpectFourthProgramAndD3D10Entries(*pass);
}

// Before geometry programs a pass names three platforms' programs: none is the Direct3D 10 one.
TEST_F(NSBImplementationD3D10, AVersion12FileGivesNoGeometryNorDirect3D10ProgramNames)
{
    test::TempDir dir;
    const std::string path = (dir / "Old.NSB").string();
    // The lists hold three pixel and three vertex names, one per platform, so the fourth slot used
    // for Direct3D 10 has nothing to read.
    WriteBytes(path, test::nsb::OlderFile(0x00010012, {"p9.psh", "px.psh", "pp.psh"}, {"v9.vsh", "vx.vsh", "vp.vsh"}));

    NiPointer<NiD3D10BinaryShader> shader;
    NiD3D10Pass* pass = SetUpFromFile(path, shader);
    // The set-up still succeeds and yields a pass; the missing programs show only in the names.
    ASSERT_NE(pass, nullptr);
    for (uint32_t program : {NiGPUProgram::PROGRAM_VERTEX, NiGPUProgram::PROGRAM_GEOMETRY, NiGPUProgram::PROGRAM_PIXEL}) {
        const char* name = pass->GetProgramFileName(program);
        // Null and an empty string both count as no program, so the test does not depend on which
        // of the two a missing name gives.
        EXPECT_TRUE(name == nullptr || *name == 0) << program << ": " << name;
    }
}

} // namespace
