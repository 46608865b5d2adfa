// The binary shader library and the Direct3D 9 build of binary shaders: which files of a folder tree
// become shaders, how passes and packing definitions turn into the shader's passes and declaration,
// and the names pass programs are loaded under.
#include "BinaryShaderTestSupport.h"

#include "engine/dx9/NiD3DPassStage.h"
#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/dx9/NiD3DStageStateList.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/render/NiVertexInputEntry.h"
#include "engine/shaderlib/NSBSamplerStates.h"
#include "engine/shaderlib/NSBSelectionCriteria.h"
#include "engine/shaderlib/NSBShaderLib.h"
#include "engine/shaderlib/NSBShaderLoader.h"
#include "engine/shaderlib/NiBinaryShader.h"
#include "support/StdoutCapture.h"
#include "support/TempDir.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// True when at least one recorded report starts with the given text. Earlier reports count too, so
// a test that wants only those of its last step clears the recorder first.
bool HasReport(const test::ShaderReportRecorder& reports, const std::string& start)
{
    const std::vector<std::string> texts = reports.GetTexts();
    // rfind with position 0 can match at index 0 only, which makes this a prefix test. Callers may
    // therefore pass just the beginning of a long report.
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(start, 0) == 0; });
}

// Compiles the folder's descriptions and loads them as a library (null when none loaded).
NSBShaderLibPtr Load(const test::TempDir& dir)
{
    // Holds back what the compile step prints for as long as this function runs. The number of
    // files written is not looked at, so a description that fails to compile shows up only as a
    // shader absent from the library.
    test::StdoutCapture output;
    const std::string folder = dir.Narrow();
    CompileShaderDirectory(folder.c_str(), true);
    // The array holds a pointer into the string above, so that string has to live until the load
    // returns.
    const char* folders[] = {folder.c_str()};
    return LoadNSBShaders(1, folders, true);
}

// googletest builds a new fixture for each test, so neither the files a test writes nor the
// reports it causes reach the next one.
class NSBShaderLibTest : public testing::Test {
protected:
    test::TempDir m_kDir;
    test::ShaderReportRecorder m_kReports;
};

// Adds a Direct3D 9 renderer for tests that build shaders. The fatal assertion in SetUp keeps the
// test body from running when the device could not be made, so the bodies use Renderer() without
// checking it.
class NSBShaderDeviceTest : public NSBShaderLibTest {
protected:
    void SetUp() override { ASSERT_TRUE(m_kDevice.IsValid()) << m_kDevice.Error(); }
    NiRenderer* Renderer() { return m_kDevice.Renderer(); }

    test::BinaryShaderRenderer m_kDevice;
};

} // namespace

TEST(NiBinaryShaderNames, ProgramFilesLoseTheirFolderAndGainTheDefaultExtension)
{
    struct Case {
        const char* file;
        const char* entry;
        const char* extension;
        const char* loaded;
        const char* name;
    };
    // The loaded name drops the folder and the registered name keeps it, so equal file names in
    // two folders stay distinct. A non-empty entry point is appended after "##"; null and empty
    // both add nothing. The default extension is used only where the file has none: "Dir/water"
    // becomes "water.vsh", while "glow.hlsl" keeps its own although ".psh" is passed.
    const Case cases[] = {
        {"Dir/water", "main", ".vsh", "water.vsh", "Dir/water##main"},
        {"x.psh", nullptr, ".psh", "x.psh", "x.psh"},
        {"x.psh", "", ".psh", "x.psh", "x.psh"},
        {"C:\\fx\\glow.hlsl", "ps", ".psh", "glow.hlsl", "C:\\fx\\glow.hlsl##ps"},
    };
    for (const Case& c : cases) {
        std::string loaded;
        std::string name;
        ASSERT_TRUE(NiBinaryShader::GetProgramNames(c.file, c.entry, c.extension, loaded, name)) << c.file;
        EXPECT_EQ(loaded, c.loaded) << c.file;
        EXPECT_EQ(name, c.name) << c.file;
    }
    std::string loaded;
    std::string name;
    EXPECT_FALSE(NiBinaryShader::GetProgramNames("", "main", ".vsh", loaded, name));
    // This name has no extension either, so ".vsh" would take it from 260 to 264 characters. It is
    // refused instead of being shortened.
    EXPECT_FALSE(NiBinaryShader::GetProgramNames(std::string(260, 'a').c_str(), nullptr, ".vsh", loaded, name));
}

TEST_F(NSBShaderLibTest, FirstFileOfABaseNameWinsAndLetterCaseMakesAnotherShader)
{
    // Each description has a folder to itself because the compiled file is written beside its
    // source under the shader's name. In a single folder the two Glow shaders would overwrite each
    // other, and on a file system that ignores letter case so would "glow".
    test::WriteText(m_kDir / "a" / "Glow.nsf", "NSFShader Glow { \"first\" IMPLEMENTATION I { } }\n");
    test::WriteText(m_kDir / "b" / "Glow.nsf", "NSFShader Glow { \"second\" IMPLEMENTATION I { } }\n");
    test::WriteText(m_kDir / "c" / "glow.nsf", "NSFShader glow { IMPLEMENTATION I { } }\n");
    NSBShaderLibPtr library = Load(m_kDir);
    ASSERT_NE(library, nullptr);
    // Three files give two shaders: the second Glow that is met is dropped, while "glow" counts as
    // a name of its own.
    ASSERT_EQ(library->GetShaderCount(), 2u);
    ASSERT_NE(library->FindShader("Glow"), nullptr);
    ASSERT_NE(library->FindShader("glow"), nullptr);
    EXPECT_NE(library->FindShader("Glow"), library->FindShader("glow"));
    // The test leaves open whether folder a or b is read first, so either description is accepted.
    // What matters is that one of the two was kept.
    const std::string description = library->FindShader("Glow")->GetDescription();
    EXPECT_TRUE(description == "first" || description == "second");
    EXPECT_EQ(library->GetLibraryDescription()->GetShaderDescriptionCount(), 2u);
    EXPECT_FALSE(library->InsertShader(library->FindShader("glow"))) << "a name already there";
}

TEST_F(NSBShaderLibTest, ABadFileBesideAGoodOneLeavesALibraryOfOne)
{
    test::WriteText(m_kDir / "Good.nsf", "NSFShader Good { IMPLEMENTATION I { } }\n");
    // The length is passed explicitly because the data contains zero bytes; built from the literal
    // alone, the string would end after "nsb". The file is placed as a ready-made binary, so it
    // goes straight to the loader without passing through the compiler.
    m_kDir.WriteFile("Broken.NSB", std::string("nsb\0\x15\0\1\0", 8));
    NSBShaderLibPtr library = Load(m_kDir);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->GetShaderCount(), 1u);
    EXPECT_NE(library->FindShader("Good"), nullptr);

    NSBShaderLoader* loader = NSBShaderLoader::GetInstance();
    NSBShaderLibPtr onlyBad = new NSBShaderLib;
    // Adding the file by name avoids a folder search, which would also find the Good.NSB that Load
    // left in the same folder. The list then holds nothing but the broken file.
    loader->AddFileWithExtension((m_kDir / "Broken.NSB").string().c_str(), ".NSB");
    EXPECT_FALSE(loader->LoadFoundFiles(onlyBad)) << "a folder whose only file failed";
    // The loader is a single shared instance and this fixture has no TearDown, so the test removes
    // it here. Otherwise the added file could still be listed when a later test asks for the
    // loader.
    NSBShaderLoader::DestroyInstance();
}

TEST_F(NSBShaderLibTest, AnEmptyFolderGivesNoLibrary)
{
    const std::string folder = m_kDir.Narrow();
    const char* folders[] = {folder.c_str()};
    EXPECT_EQ(LoadNSBShaders(1, folders, true), nullptr);
    // The pointer starts with a non-null marker that is never dereferenced. Finding null
    // afterwards proves that the failing call wrote the result itself, which a pointer starting as
    // null could not show.
    NiShaderLibrary* library = reinterpret_cast<NiShaderLibrary*>(1);
    EXPECT_FALSE(CreateBinaryShaderLibrary(nullptr, 1, folders, true, &library)) << "no renderer";
    EXPECT_EQ(library, nullptr);
}

TEST_F(NSBShaderDeviceTest, EmptyFolderCreatesNothingForTheRenderer)
{
    const std::string folder = m_kDir.Narrow();
    const char* folders[] = {folder.c_str()};
    NiShaderLibrary* library = nullptr;
    // The renderer is valid here, so the refusal can come only from the folder having no shaders,
    // unlike in the test without a renderer.
    EXPECT_FALSE(CreateBinaryShaderLibrary(Renderer(), 1, folders, true, &library));
    EXPECT_EQ(library, nullptr);
}

TEST_F(NSBShaderDeviceTest, PassSlotsCloseUpAndAVertexProgramNeedsAPackingDefinition)
{
    NSBShaderPtr shader = new NSBShader;
    shader->SetName("Gaps");
    NSBImplementation* implementation = shader->GetImplementation("I", true, 0);
    // Asking for a pass with true creates it. Passes are made in slots 0 and 2 while slot 1 stays
    // empty, and the stage flags on slot 2 serve as the mark by which that pass is recognised
    // after the build.
    implementation->GetPass(0, true)->GetRenderStateGroup();
    implementation->GetPass(2, true)->GetStage(0, true)->SetTextureFlags(0x200000);
    NiPointer<NiBinaryShader> built = shader->GetD3DShader(Renderer(), NiShaderRegistry::DEFAULT_IMPLEMENTATION);
    ASSERT_NE(built, nullptr);
    // Empty slots are left out of the built shader: slots 0 and 2 become passes 0 and 1. An index
    // into the description's passes is therefore not always an index into the built ones.
    EXPECT_EQ(built->GetPassCount(), 2u);
    ASSERT_NE(built->GetPass(1), nullptr);
    ASSERT_NE(built->GetPass(1)->GetStage(0), nullptr) << "slot 2's pass became pass 1";
    EXPECT_EQ(built->GetPass(1)->GetStage(0)->GetTextureSource(), 0x200000u);
    EXPECT_EQ(implementation->GetCachedShader(), built);

    // Filling the gap with a vertex program makes the next build fail, since no packing definition
    // was ever given to this implementation. The first build went through without one because it
    // had no vertex program.
    implementation->GetPass(1, true)->SetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_DX9, "v.vsh");
    // Drops whatever the first build reported, so the message looked for below must come from the
    // second.
    m_kReports.Clear();
    EXPECT_EQ(shader->GetD3DShader(Renderer(), 0), nullptr);
    EXPECT_TRUE(HasReport(m_kReports, "* ERROR: NSBImplementation::SetupNiBinaryShader\n"
                                      "    Failed to find packing definition for implementation that uses vertex "
                                      "shaders.\n    Shader Gaps, implementation I\n"));
    // A failed build neither replaces nor clears the cached shader, so the cache may hold a shader
    // older than the implementation's present contents.
    EXPECT_EQ(implementation->GetCachedShader(), built) << "the failed build is not kept";
}

TEST_F(NSBShaderDeviceTest, DeclarationEntriesCountPerStreamUpToTheHighestStream)
{
    constexpr uint32_t kFromInput = NSBPackingDef::USAGE_FROM_INPUT;
    NSBPackingDef packing;
    packing.SetName("Split");
    // The first argument is the stream. Entries are numbered separately in each stream in the
    // order they are added: position is entry 0 of stream 0, normal is entry 0 of stream 1, and
    // the texture coordinate is entry 1 of stream 0.
    packing.AddPackingEntry(0, 0, NSBPackingDef::INPUT_POSITION, 2, 0, kFromInput, 0);
    packing.AddPackingEntry(1, 3, NSBPackingDef::INPUT_NORMAL, 2, 0, kFromInput, 0);
    packing.AddPackingEntry(0, 7, NSBPackingDef::INPUT_TEXCOORD0, 1, 0, kFromInput, 0);
    NiPointer<NiD3DShaderDeclaration> declaration = packing.BuildDeclaration(Renderer());
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(declaration->GetStreamCount(), 2u);
    ASSERT_NE(declaration->GetEntry(1, 0), nullptr);
    // GetEntry takes the entry first and the stream second, the reverse of the order in which the
    // results are usually thought of, so (1, 0) below is the second entry of stream 0.
    EXPECT_EQ(declaration->GetEntry(0, 0)->m_iParameter, NiShaderDeclaration::SHADERPARAM_POSITION);
    EXPECT_EQ(declaration->GetEntry(1, 0)->m_iParameter, NiShaderDeclaration::SHADERPARAM_TEXCOORD0)
        << "the second entry of stream 0 keeps the first";
    EXPECT_EQ(declaration->GetEntry(0, 1)->m_iParameter, NiShaderDeclaration::SHADERPARAM_NORMAL);

    // Only streams 0 and 2 are used, yet the declaration has three streams: the count is the
    // highest stream plus one. Stream 1 stays as an empty place so that stream 2 keeps its number.
    NSBPackingDef sparse;
    sparse.AddPackingEntry(0, 0, NSBPackingDef::INPUT_POSITION, 2, 0, kFromInput, 0);
    sparse.AddPackingEntry(2, 1, NSBPackingDef::INPUT_COLOR, 4, 0, kFromInput, 0);
    declaration = sparse.BuildDeclaration(Renderer());
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(declaration->GetStreamCount(), 3u);
    ASSERT_NE(declaration->GetEntry(0, 2), nullptr);
    EXPECT_EQ(declaration->GetEntry(0, 2)->m_iParameter, NiShaderDeclaration::SHADERPARAM_COLOR);

    // Data type 14 is one the packing definition can describe but a Direct3D 9 declaration cannot
    // hold. One such entry makes the whole build return null, and the report names both the
    // definition and the type.
    NSBPackingDef packed;
    packed.SetName("Packed");
    packed.AddPackingEntry(0, 3, NSBPackingDef::INPUT_NORMAL, 14, 0, kFromInput, 0);
    m_kReports.Clear();
    EXPECT_EQ(packed.BuildDeclaration(Renderer()), nullptr);
    // Only the start of the report is compared; the rest of its wording is left free.
    EXPECT_TRUE(HasReport(m_kReports, "* ERROR: NSBPackingDef::BuildDeclaration\n"
                                      "    Packing definition Packed: data type NormPacked3 has no Direct3D 9"));
}

TEST_F(NSBShaderLibTest, GlobalStageTransformsAreConstantsWhileTheShaderIsBuilt)
{
    NSBShaderPtr shader = new NSBShader;
    float matrix[16] = {};
    // Sixteen different values, 0 to 7.5 in steps of 0.5, make a swapped row or a partly copied
    // matrix visible in the comparison below.
    for (int i = 0; i < 16; ++i) {
        matrix[i] = float(i) * 0.5f;
    }
    shader->GetGlobalAttributeTable()->AddAttribDesc_Matrix4("texMove", nullptr, false, matrix);
    NSBPass* pass = shader->GetImplementation("I", true, 0)->GetPass(0, true);
    pass->GetStage(0, true)->SetTextureTransformFlags(0x10000000);
    // The stage spells the name in capitals while the attribute is "texMove". The two are still
    // matched, and the constant is then read back under the attribute's spelling.
    pass->GetStage(0, true)->SetGlobalName("TEXMOVE");
    NSBImplementation* implementation = shader->GetImplementationByIndex(0);

    const NiSharedString name("texMove");
    ASSERT_TRUE(shader->RegisterGlobalTextureStageVariables(implementation));
    uint32_t size = 0;
    const void* data = nullptr;
    ASSERT_TRUE(NiShaderRegistry::GetGlobalConstant(name, size, data));
    // 16 floats of 4 bytes each.
    EXPECT_EQ(size, 64u);
    EXPECT_EQ(std::memcmp(data, matrix, sizeof(matrix)), 0);
    EXPECT_TRUE(shader->ReleaseGlobalTextureStageVariables(implementation));
    EXPECT_FALSE(NiShaderRegistry::GetGlobalConstant(name, size, data)) << "the registration is given back";

    // A second stage now names a global attribute that does not exist, so registration has one
    // stage that works and one that fails.
    pass->GetStage(1, true)->SetTextureTransformFlags(0x10000000);
    pass->GetStage(1, true)->SetGlobalName("missing");
    EXPECT_FALSE(shader->RegisterGlobalTextureStageVariables(implementation));
    // A false result does not mean that nothing was registered: the good stage's constant is in
    // the registry. The release therefore has to follow a failed registration as well, and it also
    // returns false because of the stage whose name is unknown.
    EXPECT_TRUE(NiShaderRegistry::GetGlobalConstant(name, size, data)) << "the others are still registered";
    EXPECT_FALSE(shader->ReleaseGlobalTextureStageVariables(implementation));
}

TEST_F(NSBShaderDeviceTest, StagesTakeTheirTextureFromTheMapTheirFlagsName)
{
    NiPointer<NiSourceTexture> base = new NiSourceTexture;
    NiPointer<NiSourceTexture> decal = new NiSourceTexture;
    NiPointer<NiSourceTexture> shaderMap = new NiSourceTexture;
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty;
    // The base map carries texture set 1 and a clamping mode. Neither matters to the texture
    // checks, but the sampler and coordinate checks at the end of the test depend on both.
    texturing->SetBaseMap(new NiTexturingProperty::Map(base, 1, NiTexturingProperty::CLAMP_S_CLAMP_T));
    texturing->SetMap(NiTexturingProperty::DECAL_BASE, new NiTexturingProperty::Map(decal, 0));
    texturing->SetShaderMap(1, new NiTexturingProperty::ShaderMap(shaderMap, 0, 7));

    NiD3DPassStage* stage = nullptr;
    NiD3DPassStage::CreateNewStage(stage);
    ASSERT_NE(stage, nullptr);
    NiD3DStageStateList* states = stage->GetStateList();
    ASSERT_NE(states, nullptr);
    struct Case {
        uint32_t flags;
        NiTexture* expected;
    };
    // Each row pairs texture flags with the map they select. 0x1000001 finds the shader map stored
    // at index 1, while 0x1000005 asks for one that was never set and gives null, as do flags of
    // zero.
    const Case cases[] = {
        {0x200000, base},   {0x2000000, decal},  {0x1000001, shaderMap}, {0x1000005, nullptr},
        {0x300000, nullptr}, {0x3000000, nullptr}, {0, nullptr},
    };
    for (const Case& c : cases) {
        // The stage starts each round with a texture, so a null result shows that binding removed
        // the old one and did not merely leave the stage alone.
        stage->SetTexture(base);
        stage->SetTextureSource(c.flags);
        // The effect state may be null here because these flags refer only to maps of the
        // texturing property.
        NiBinaryShader::BindStageTexture(stage, texturing, nullptr);
        EXPECT_EQ(stage->GetTexture(), c.expected) << std::hex << c.flags;
    }

    // Object flags name a dynamic effect instead: 0x0B00 the fog map.
    NiPointer<NiSourceTexture> fog = new NiSourceTexture;
    NiPointer<NiTextureEffect> fogMap = new NiTextureEffect;
    fogMap->SetTextureType(NiDynamicEffect::FOG_MAP);
    fogMap->SetEffectTexture(fog);
    NiPointer<NiDynamicEffectState> effects = new NiDynamicEffectState;
    effects->AddEffect(fogMap);
    // The texture flags still ask for the base map while the object selector asks for the fog map,
    // so the result shows which of the two wins.
    stage->SetTextureSource(0x200000);
    stage->SetObjectTextureSelector(0x0B00);
    NiBinaryShader::BindStageTexture(stage, texturing, effects);
    EXPECT_EQ(stage->GetTexture(), fog) << "object flags come before the texture flags";
    EXPECT_FALSE(stage->GetUseTextureTransform());
    // The same fog map is bound again with the transform flag set. In the previous binding that
    // flag was clear and the transform stayed off, so it is the flag, not the effect alone, that
    // turns it on.
    stage->SetTextureSource(0x10000000);
    NiBinaryShader::BindStageTexture(stage, texturing, effects);
    EXPECT_TRUE(stage->GetUseTextureTransform()) << "the fog map's projection";
    // The effect state holds only a fog map, so this selector finds nothing, and the fog texture
    // bound before is taken off the stage.
    stage->SetObjectTextureSelector(0x0900);
    NiBinaryShader::BindStageTexture(stage, texturing, effects);
    EXPECT_EQ(stage->GetTexture(), nullptr) << "no projected shadow";
    // With the selector back at zero, the texture flags decide again for the checks that follow.
    stage->SetObjectTextureSelector(0);

    // A use-map sampler state follows the map's clamp mode; the others keep their value.
    states->SetSamplerState(0, NSBSamplerStates::MAP_VALUE, true, true);
    states->SetSamplerState(1, D3DTADDRESS_MIRROR, false, false);
    // Direct3D keeps two things in this state: the coordinate set in the low bits and the
    // generation mode above them. Set 3 is put in on purpose so that its replacement can be seen.
    states->SetStageState(D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL | 3, false);
    // These flags combine the transform flag with the base map's, so the map's clamp mode and
    // texture set should reach the stage's states.
    stage->SetTextureSource(0x10200000);
    NiBinaryShader::BindStageTexture(stage, texturing, nullptr);
    DWORD value = 0;
    bool saved = false;
    bool useMap = false;
    ASSERT_TRUE(states->GetSamplerState(0, value, saved, useMap));
    EXPECT_EQ(value, NiD3DPassStage::GetClampValue(NiTexturingProperty::CLAMP_S_CLAMP_T, 0));
    EXPECT_EQ(value, DWORD(D3DTADDRESS_CLAMP));
    EXPECT_TRUE(saved);
    ASSERT_TRUE(states->GetSamplerState(1, value, saved, useMap));
    EXPECT_EQ(value, DWORD(D3DTADDRESS_MIRROR));
    ASSERT_TRUE(states->GetStageState(D3DTSS_TEXCOORDINDEX, value, saved));
    // The base map's set 1 replaces the 3 stored earlier, while the camera-space normal bits
    // remain. Writing the bare set number would have switched the generation off.
    EXPECT_EQ(value, DWORD(D3DTSS_TCI_CAMERASPACENORMAL | 1)) << "the map's set, the stage's generation kept";
    // CreateNewStage handed the stage out through a raw pointer, so its reference is given back by
    // hand; the other objects here are held by smart pointers.
    stage->DecRefCount();
}

TEST_F(NSBShaderDeviceTest, LibraryBuildsByNameAndReleasesAnImplementationsShader)
{
    NSBShaderPtr shader = new NSBShader;
    shader->SetName("Plain");
    // Low goes into slot 0 and High into slot 2, leaving slot 1 empty so that the checks can tell
    // slot numbers from counts.
    shader->GetImplementation("Low", true, 0)->GetRequirements()->SetPSVersion(0xFFFF0101);
    shader->GetImplementation("Low", false, 0)->GetPass(0, true)->GetRenderStateGroup();
    shader->GetImplementation("High", true, 2)->GetRequirements()->SetPSVersion(0xFFFF0200);
    // The used slots are listed by hand because slot 1 has no implementation whose requirements
    // could be read.
    for (unsigned int i : {0u, 2u}) {
        shader->AddImplementationRequirements(*shader->GetImplementationByIndex(i)->GetRequirements(), false);
    }
    NSBShaderLibPtr library = new NSBShaderLib;
    ASSERT_TRUE(library->InsertShader(shader));

    const NiShaderInfo* info = shader->GetShaderInfo();
    EXPECT_EQ(info->GetImplementationCount(), 2u) << "empty slots do not count";
    ASSERT_NE(info->GetRequirementInfo(2), nullptr);
    EXPECT_STREQ(info->GetRequirementInfo(2)->GetName(), "High");
    EXPECT_EQ(info->GetRequirementInfo(1), nullptr);
    // The library reports the higher of the two pixel shader versions, here that of High.
    EXPECT_EQ(library->GetLibraryDescription()->GetMaxPixelShaderVersion(), 0xFFFF0200u);

    EXPECT_EQ(library->GetShader(Renderer(), "plain", 0), nullptr) << "names compare exactly";
    NiShaderPtr built = library->GetShader(Renderer(), "Plain", 2);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetImplementation(), 2u);
    EXPECT_FALSE(static_cast<NiBinaryShader*>(built.Get())->IsDefaultImplementation()) << "slot 0 is the best";
    EXPECT_EQ(shader->GetImplementationByIndex(2)->GetCachedShader(), built);
    // Releasing also empties the implementation's cached shader. That is why the release by name
    // for the same slot then finds nothing and returns false, just as for slot 5, which does not
    // exist, and for an unknown shader name.
    EXPECT_TRUE(library->ReleaseShader(built));
    EXPECT_EQ(shader->GetImplementationByIndex(2)->GetCachedShader(), nullptr);
    EXPECT_FALSE(library->ReleaseShaderByName("Plain", 2)) << "already released";
    EXPECT_FALSE(library->ReleaseShaderByName("Plain", 5));
    EXPECT_FALSE(library->ReleaseShaderByName("Other", 0));
}

TEST(NSBShaderSelection, ImplementationValidityAgainstTheCriteria)
{
    NSBSelectionCriteria criteria;
    criteria.vertex = {0xFFFE0300, NSBSelectionCriteria::NO_VERTEX_VERSION, 0xFFFE0300};
    criteria.pixel = {0xFFFF0300, NSBSelectionCriteria::NO_PIXEL_VERSION, 0xFFFF0300};
    criteria.user = {NSBSelectionCriteria::NO_USER_VERSION, NSBSelectionCriteria::NO_USER_VERSION,
                     NSBSelectionCriteria::NO_USER_VERSION};
    criteria.platforms = 2;
    struct Case {
        const char* what;
        uint32_t vs, ps, user, platforms;
        bool fallback, softwareAvailable;
        uint32_t expected;
        bool software;  // the implementation is marked for software vertex processing
    };
    // The result is 0 for an implementation that cannot be used and 1 for one that can.
    // Requirements of zero set no limit, and platform flags of 4 share no bit with the criteria's
    // 2. A vertex version that is too high is accepted only when the implementation allows the
    // fallback and software processing is available; each condition alone gives 0.
    const Case cases[] = {
        {"no requirements", 0, 0, 0, 0, false, false, 1, false},
        {"every target but geometry", 0xFFFE0300, 0xFFFF0300, 0, 0, false, false, 1, false},
        {"another platform", 0, 0, 0, 4, false, false, 0, false},
        {"pixel 4.0", 0, 0xFFFF0400, 0, 0, false, false, 0, false},
        {"vertex 4.0 without fallback", 0xFFFE0400, 0, 0, 0, false, true, 0, false},
        {"vertex 4.0, no software processing", 0xFFFE0400, 0, 0, 0, true, false, 0, false},
        {"vertex 4.0 in software", 0xFFFE0400, 0, 0, 0, true, true, 1, true},
        {"user version above", 0, 0, 0xFFFE0100, 0, false, false, 0, false},
    };
    for (const Case& c : cases) {
        // A new implementation for each row is needed because the check also marks it for software
        // vertex processing, and that mark must not carry over to the next row.
        NSBImplementation implementation;
        NSBRequirements* requirements = implementation.GetRequirements();
        requirements->SetVSVersion(c.vs);
        requirements->SetPSVersion(c.ps);
        requirements->SetUserVersion(c.user);
        requirements->SetPlatformFlags(c.platforms);
        requirements->SetSoftwareVPAcceptable(c.fallback);
        criteria.softwareVertexProcessing = c.softwareAvailable;
        EXPECT_EQ(NSBShader::IsImplementationValid(&implementation, criteria), c.expected) << c.what;
        EXPECT_EQ(implementation.GetSoftwareVP(), c.software) << c.what;
    }
    EXPECT_EQ(NSBShader::IsImplementationValid(nullptr, criteria), 0u);

    // Like the second row of the table but with a geometry version as well. With vertex, geometry
    // and pixel versions all at their targets the result rises from 1 to 2.
    NSBImplementation atTargets;
    atTargets.GetRequirements()->SetVSVersion(0xFFFE0300);
    atTargets.GetRequirements()->SetGSVersion(0xFFFD0400);
    atTargets.GetRequirements()->SetPSVersion(0xFFFF0300);
    EXPECT_EQ(NSBShader::IsImplementationValid(&atTargets, criteria), 2u);
}

TEST(NSBShaderLibLifetime, ShutdownClearsTheLibraryLayersFolders)
{
    // Only a lower bound is checked, since the library may have been installed by others before
    // this test runs.
    EXPECT_GE(NSBShaderLibInstall(), 1);
    NSBShaderLibStartup();
    EXPECT_TRUE(NSBShaderLibIsStarted());
    // Both folders are set after startup so that the null results at the end can come only from
    // the shutdown.
    NiD3DShaderLibrary::SetShaderFolder("Data/Shaders");
    NiD3DShaderLibrary::SetProgramFolder("Data/Shaders/Common");
    NSBShaderLibShutdown();
    EXPECT_FALSE(NSBShaderLibIsStarted());
    EXPECT_EQ(NiD3DShaderLibrary::GetShaderFolder(), nullptr);
    EXPECT_EQ(NiD3DShaderLibrary::GetProgramFolder(), nullptr);
}
