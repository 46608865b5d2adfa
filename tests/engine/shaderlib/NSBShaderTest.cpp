// The binary shader's object tree: owned texts, implementations, passes, stages, textures, constant
// map slots, packing definitions, object tables, version ranges and the cached runtime shader.
#include "engine/shaderlib/NSBShader.h"

#include "engine/main/render/NiShader.h"
#include "engine/shaderlib/NSBStream.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// NiShader with nothing added, so that the cached-shader test has an object whose reference count
// it can watch.
class PlainShader : public NiShader {};

} // namespace

TEST(NSBStream, CopyStringReusesTheBufferWhenTheTextFits)
{
    // CopyString takes the pointer by reference and returns the buffer's size, which the caller
    // hands back on the next call. Here 9 characters and the terminator make 10.
    char* text = nullptr;
    uint32_t size = NSBStream::CopyString(text, 0, "abcdefghi");  // 9 characters
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(size, 10u);
    // Kept for comparing addresses and not for reading, since a later call may free this buffer.
    const char* buffer = text;

    // Five characters and the terminator need 6 bytes, which fit in 10. The result stays 10
    // because it is the room available, not the text's length; returning 6 would make later calls
    // give up a usable buffer.
    size = NSBStream::CopyString(text, size, "abcde");
    EXPECT_EQ(text, buffer) << "a text that fits keeps the buffer";
    EXPECT_EQ(size, 10u) << "the size of the buffer in use";
    EXPECT_STREQ(text, "abcde");

    // The boundary case: 9 + 1 = 10 bytes needed and 10 present, so the test for fitting has to
    // accept equality.
    size = NSBStream::CopyString(text, size, "abcdefghi");
    EXPECT_EQ(size, 10u) << "exactly the buffer's size still fits";
    EXPECT_STREQ(text, "abcdefghi");

    // 11 + 1 = 12 bytes exceed the 10 present. The address is not compared with the old one,
    // because an allocator may hand out the same address again.
    size = NSBStream::CopyString(text, size, "abcdefghijk");
    EXPECT_EQ(size, 12u);
    EXPECT_STREQ(text, "abcdefghijk");

    // The empty text brings back the starting state, null with size 0, so nothing remains for the
    // test to free.
    size = NSBStream::CopyString(text, size, "");
    EXPECT_EQ(text, nullptr) << "an empty text frees the buffer";
    EXPECT_EQ(size, 0u);
}

TEST(NSBString, SetKeepsACopyAndNullOrEmptyClearsIt)
{
    NSBString text;
    EXPECT_EQ(text.Get(), nullptr);
    char source[] = "Shiny";
    text.Set(source);
    // Changing the source after Set tells a copy from a kept pointer, which would now read
    // "Xhiny".
    source[0] = 'X';
    EXPECT_STREQ(text.Get(), "Shiny");
    // The argument points into the string's own buffer, one character in. Set has to finish
    // reading it before it frees or overwrites that buffer.
    text.Set(text.Get() + 1);
    EXPECT_STREQ(text.Get(), "hiny") << "a text taken from the buffer itself";
    text.Set("");
    EXPECT_FALSE(text.IsSet());
    // Set again first, so that the null call has a text to clear.
    text.Set("again");
    text.Set(nullptr);
    EXPECT_EQ(text.Get(), nullptr);
}

TEST(NSBShader, GetImplementationComparesNamesExactlyAndCreatesAtTheIndex)
{
    NSBShaderPtr shader = new NSBShader;
    // Without the create flag a missing name gives null and leaves the shader unchanged.
    EXPECT_EQ(shader->GetImplementation("Fast", false, 0), nullptr);

    NSBImplementation* fast = shader->GetImplementation("Fast", true, 0);
    ASSERT_NE(fast, nullptr);
    EXPECT_STREQ(fast->GetName(), "Fast");
    EXPECT_EQ(fast->GetIndex(), 0u);
    // The name is looked up before the index is considered: index 1 is asked for, yet the
    // implementation at index 0 comes back and does not move.
    EXPECT_EQ(shader->GetImplementation("Fast", true, 1), fast) << "an existing name is found, not made again";

    // Only slot 0 is in use, so creating at index 3 grows the array to 4 slots and leaves 1 and 2
    // null. The count covers slots, not implementations, so a walk by index must expect null.
    NSBImplementation* other = shader->GetImplementation("FAST", true, 3);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, fast) << "names differing in case are two implementations";
    EXPECT_EQ(other->GetIndex(), 3u);
    EXPECT_EQ(shader->GetImplementationCount(), 4u);
    EXPECT_EQ(shader->GetImplementationByIndex(1), nullptr) << "slots between stay empty";
    EXPECT_EQ(shader->GetImplementationByIndex(3), other);
    EXPECT_EQ(shader->GetImplementationByIndex(9), nullptr);

    // "Third" is a new name but slot 3 belongs to "FAST". The result is null even with the create
    // flag set, so callers have to check it.
    EXPECT_EQ(shader->GetImplementation("Third", true, 3), nullptr) << "an occupied slot is not taken over";
    EXPECT_EQ(shader->GetImplementationByIndex(3), other);
}

TEST(NSBShader, VersionRangesWidenOverTheImplementations)
{
    NSBShaderPtr shader = new NSBShader;
    // The range starts inside out, with the minimum at the largest value and the maximum at 0. The
    // first version added then replaces both ends by plain comparison, and a minimum above the
    // maximum means nothing was added yet.
    EXPECT_EQ(shader->GetMinVertexShaderVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(shader->GetMaxVertexShaderVersion(), 0u);

    NSBRequirements high;
    high.SetVSVersion(0xFFFE0300);
    high.SetPSVersion(0xFFFF0300);
    high.SetGSVersion(0x00040000);
    high.SetUserVersion(7);
    high.SetPlatformFlags(NSBRequirements::PLATFORM_DX9);
    // No geometry or user version is set here. The unset user version takes part as 0, which is
    // why the minimum user version below is 0 and not 7.
    NSBRequirements low;
    low.SetVSVersion(0xFFFE0101);
    low.SetPSVersion(0xFFFF0200);
    low.SetPlatformFlags(NSBRequirements::PLATFORM_XENON);

    // The higher set goes in first, so the second call has to lower the minimum from 0xFFFE0300 to
    // 0xFFFE0101 while leaving the maximum alone. The false flag keeps the geometry version of the
    // first set out of the range.
    shader->AddImplementationRequirements(high, false);
    shader->AddImplementationRequirements(low, false);
    EXPECT_EQ(shader->GetMinVertexShaderVersion(), 0xFFFE0101u);
    EXPECT_EQ(shader->GetMaxVertexShaderVersion(), 0xFFFE0300u);
    EXPECT_EQ(shader->GetMinPixelShaderVersion(), 0xFFFF0200u);
    EXPECT_EQ(shader->GetMaxPixelShaderVersion(), 0xFFFF0300u);
    EXPECT_EQ(shader->GetMinUserVersion(), 0u);
    EXPECT_EQ(shader->GetMaxUserVersion(), 7u);
    EXPECT_EQ(shader->GetMinGeometryShaderVersion(), 0xFFFFFFFFu) << "geometry only when asked for";
    // Platform flags are joined with OR over the implementations, not narrowed to those they
    // share.
    EXPECT_EQ(shader->GetPlatformFlags(), NSBRequirements::PLATFORM_DX9 | NSBRequirements::PLATFORM_XENON);

    // The same requirements with the flag set now count for geometry. One version has been added,
    // so both ends of that range are equal.
    shader->AddImplementationRequirements(high, true);
    EXPECT_EQ(shader->GetMinGeometryShaderVersion(), 0x00040000u);
    EXPECT_EQ(shader->GetMaxGeometryShaderVersion(), 0x00040000u);
}

TEST(NSBShader, PackingDefinitionsAreFoundByExactNameAndMadeOnRequest)
{
    NSBShaderPtr shader = new NSBShader;
    EXPECT_EQ(shader->GetPackingDef("Skinned", false), nullptr);
    NSBPackingDef* skinned = shader->GetPackingDef("Skinned", true);
    ASSERT_NE(skinned, nullptr);
    EXPECT_STREQ(skinned->GetName(), "Skinned");
    // The create flag does no harm for a known name: the same definition comes back, with whatever
    // entries it has.
    EXPECT_EQ(shader->GetPackingDef("Skinned", true), skinned);
    EXPECT_EQ(shader->GetPackingDef("skinned", false), nullptr);
    NSBPackingDef* rigid = shader->GetPackingDef("Rigid", true);

    EXPECT_EQ(shader->GetPackingDefCount(), 2u);
    // GetNextPackingDef takes no position, so the walk's place is kept on the shader's side and a
    // second walk started meanwhile would disturb it. Both orders are accepted, because callers
    // must not rely on the order of creation.
    NSBPackingDef* first = shader->GetFirstPackingDef();
    NSBPackingDef* second = shader->GetNextPackingDef();
    EXPECT_TRUE((first == skinned && second == rigid) || (first == rigid && second == skinned));
    EXPECT_EQ(shader->GetNextPackingDef(), nullptr);
}

TEST(NSBPackingDef, AnEntryForTheSameStreamAndRegisterIsOverwrittenWithOneWarning)
{
    // The recorder has to exist before the calls whose reports it collects.
    test::ShaderReportRecorder reports;
    NSBPackingDef definition;
    definition.SetName("Skinned");
    // The arguments are stream, register, input, type, tessellation, usage and usage index. Stream
    // and register together identify an entry.
    EXPECT_TRUE(definition.AddPackingEntry(0, 0, NSBPackingDef::INPUT_POSITION, 2, 0, 14, 0));
    EXPECT_TRUE(definition.AddPackingEntry(0, 3, NSBPackingDef::INPUT_NORMAL, 2, 0, 14, 0));
    // Stream 0, register 0 is in use, so the other five values replace those of the first entry.
    // Overwriting still returns true; the warning is the sign that it happened.
    EXPECT_TRUE(definition.AddPackingEntry(0, 0, NSBPackingDef::INPUT_EXTRADATA | 2, 3, 1, 5, 1));

    ASSERT_EQ(definition.GetEntryCount(), 2u);
    const NSBPackingDef::Entry* entry = definition.GetFirstEntry();
    EXPECT_EQ(entry->m_uiRegister, 0u) << "the overwritten entry keeps its place";
    EXPECT_EQ(entry->m_uiInput, NSBPackingDef::INPUT_EXTRADATA | 2);
    EXPECT_EQ(entry->m_uiType, 3u);
    EXPECT_EQ(entry->m_uiTessellation, 1u);
    EXPECT_EQ(entry->m_uiUsage, 5u);
    EXPECT_EQ(entry->m_uiUsageIndex, 1u);
    // Register 3 still comes second, so the overwritten entry was neither removed nor appended
    // again.
    EXPECT_EQ(definition.GetNextEntry()->m_uiRegister, 3u);
    EXPECT_EQ(definition.GetNextEntry(), nullptr);

    ASSERT_EQ(reports.GetReports().size(), 1u);
    EXPECT_EQ(reports.GetReports()[0].text,
              "* WARNING: NSBPackingDef::AddPackingEntry\n    Skinned - overwriting stream 0, register 0\n");
    EXPECT_EQ(reports.GetReports()[0].extraCode, 1u);
}

TEST(NSBPackingDef, StreamStatsCountStreamsAndTheFullestOne)
{
    NSBPackingDef definition;
    // Both outputs start at 9, so the zeros expected from an empty definition must have been
    // written by the call.
    uint32_t streams = 9;
    uint32_t most = 9;
    definition.GetStreamStats(streams, most);
    EXPECT_EQ(streams, 0u);
    EXPECT_EQ(most, 0u);

    definition.AddPackingEntry(0, 0, 0, 2, 0, 14, 0);
    definition.AddPackingEntry(0, 1, 3, 2, 0, 14, 0);
    definition.AddPackingEntry(3, 2, 5, 1, 0, 14, 0);
    definition.AddPackingEntry(64, 3, 6, 1, 0, 14, 0);  // beyond the counted streams
    // Stream 0 has two entries and stream 3 has one, which gives 2 streams and 2 for the fullest.
    // Gaps do not count: the result is the number of streams in use, not the highest number plus
    // one. Stream 64 adds to neither.
    definition.GetStreamStats(streams, most);
    EXPECT_EQ(streams, 2u);
    EXPECT_EQ(most, 2u);
}

TEST(NSBImplementation, ConstantMapsAreAppendedAtTheCountAndRefusedBeyondIt)
{
    NSBImplementation implementation;
    // An implementation made outside a shader has no slot, and NO_INDEX says so.
    EXPECT_EQ(implementation.GetIndex(), NSBImplementation::NO_INDEX);
    // Index 0 equals the count of an empty list, so a map is appended and given the program type
    // of its list.
    NSBConstantMap* vertex = implementation.GetVertexConstantMap(0);
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(vertex->GetProgramType(), NSBConstantMap::PROGRAM_VERTEX);
    EXPECT_EQ(implementation.GetVertexConstantMap(0), vertex) << "an existing map is returned";
    // With one map present, index 1 may be appended but index 2 would leave a hole, so nothing is
    // made.
    EXPECT_EQ(implementation.GetVertexConstantMap(2), nullptr) << "count + 1 is refused";
    NSBConstantMap* second = implementation.GetVertexConstantMap(1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, vertex);
    EXPECT_EQ(implementation.GetConstantMaps(NSBPass::PROGRAM_VERTEX)->GetCount(), 2u);

    EXPECT_EQ(implementation.GetPixelConstantMap(0)->GetProgramType(), NSBConstantMap::PROGRAM_PIXEL);
    EXPECT_EQ(implementation.GetGeometryConstantMap(0)->GetProgramType(), NSBConstantMap::PROGRAM_GEOMETRY);
    // No program kind has the number 7, so there is no list to return.
    EXPECT_EQ(implementation.GetConstantMaps(7), nullptr);

    NSBConstantMapList* pixel = implementation.GetConstantMaps(NSBPass::PROGRAM_PIXEL);
    pixel->Add(nullptr);  // an empty slot, as a file may hold
    EXPECT_EQ(pixel->GetCount(), 2u);
    EXPECT_EQ(pixel->GetAt(1), nullptr);
    // The count is 2 and slot 1 is null, so the new map goes into that slot instead of being
    // appended. Code reading a list by index must therefore allow for null below the count.
    NSBConstantMap* filled = implementation.GetPixelConstantMap(1);
    ASSERT_NE(filled, nullptr) << "an empty slot below the count gets a new map";
    EXPECT_EQ(pixel->GetAt(1), filled);
}

TEST(NSBImplementation, PassesRequirementsAndRenderStatesAreMadeOnRequest)
{
    NSBImplementation implementation;
    // The Find methods look without making anything, while the matching Get methods make the
    // object on first use and return the same one later.
    EXPECT_EQ(implementation.FindRequirements(), nullptr);
    NSBRequirements* requirements = implementation.GetRequirements();
    ASSERT_NE(requirements, nullptr);
    EXPECT_EQ(implementation.GetRequirements(), requirements);
    // 0xFFFF is the value before a source is set; 0 would not do as a test for unset.
    EXPECT_EQ(requirements->GetBinormalTangentUVSource(), 0xFFFFu);
    EXPECT_EQ(requirements->GetBoneMatrixRegisters(), 0u);
    EXPECT_FALSE(requirements->GetSoftwareVPRequired());
    EXPECT_EQ(implementation.FindRenderStateGroup(), nullptr);
    EXPECT_EQ(implementation.GetRenderStateGroup(), implementation.GetRenderStateGroup());

    EXPECT_EQ(implementation.GetPass(0, false), nullptr);
    // Index 6 makes 7 slots but a single pass, the other six staying null. This differs from the
    // stages of a pass, which are filled in up to the index.
    NSBPass* third = implementation.GetPass(6, true);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(implementation.GetPassCount(), 7u);
    EXPECT_EQ(implementation.GetPass(2, false), nullptr);
    EXPECT_EQ(implementation.GetPass(6, true), third);
}

TEST(NSBImplementation, ReleaseCachedShaderDropsTheReferenceOnce)
{
    NSBImplementation implementation;
    EXPECT_FALSE(implementation.ReleaseCachedShader());

    NiShaderPtr shader = new PlainShader;
    // The implementation takes its own reference beside the local one, hence 2. The local
    // reference keeps the shader alive so that its count can still be read after the release.
    implementation.SetCachedShader(shader);
    EXPECT_EQ(shader->GetRefCount(), 2u);
    EXPECT_TRUE(implementation.ReleaseCachedShader());
    EXPECT_EQ(shader->GetRefCount(), 1u);
    EXPECT_EQ(implementation.GetCachedShader(), nullptr);
    // The release cleared the pointer, so a second call finds nothing and does not drop the
    // reference of another owner.
    EXPECT_FALSE(implementation.ReleaseCachedShader());
}

TEST(NSBPass, GetStageMakesEveryMissingStageUpToTheIndex)
{
    NSBPass pass;
    EXPECT_EQ(pass.GetStage(0, false), nullptr);
    NSBTextureStage* first = pass.GetStage(0, true);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(pass.GetStageCount(), 1u);

    // Stage 0 exists, so stages 1, 2 and 3 are made in one call. Each gets its own number, and a
    // walk below the count meets no null.
    NSBTextureStage* last = pass.GetStage(3, true);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(pass.GetStageCount(), 4u);
    for (unsigned int i = 0; i < 4; ++i) {
        ASSERT_NE(pass.GetStage(i, false), nullptr) << i;
        EXPECT_EQ(pass.GetStage(i, false)->GetStage(), i);
    }
    EXPECT_EQ(pass.GetStage(3, false), last);
    EXPECT_EQ(pass.GetStage(0, true), first) << "an existing stage is returned";

    // Textures follow the same rule: asking for index 1 also makes texture 0.
    NSBTexture* texture = pass.GetTexture(1, true);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(pass.GetTextureCount(), 2u);
    EXPECT_EQ(pass.GetTexture(0, false)->GetStage(), 0u);
    EXPECT_EQ(texture->GetStage(), 1u);
    EXPECT_EQ(pass.GetTexture(5, false), nullptr);
}

TEST(NSBPass, ProgramsNameAFilePerPlatformAndAPassUsesAVertexShaderWhenAnyIsSet)
{
    NSBPass pass;
    EXPECT_FALSE(pass.HasProgram(NSBPass::PROGRAM_VERTEX));
    pass.SetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_PS3, "skin.vsh");
    pass.SetProgramEntryPoint(NSBPass::PROGRAM_VERTEX, "main");
    pass.SetProgramShaderTarget(NSBPass::PROGRAM_VERTEX, "vs_2_0");
    pass.SetProgramFile(NSBPass::PROGRAM_PIXEL, NSBPass::FILE_DX9, "skin.psh");
    pass.SetProgramFile(NSBPass::PROGRAM_PIXEL, 4, "ignored");

    // One file on one platform is enough. The vertex program has a PS3 file alone, so it counts as
    // present although its DX9 file is null.
    EXPECT_TRUE(pass.HasProgram(NSBPass::PROGRAM_VERTEX));
    EXPECT_TRUE(pass.HasProgram(NSBPass::PROGRAM_PIXEL));
    EXPECT_FALSE(pass.HasProgram(NSBPass::PROGRAM_GEOMETRY));
    EXPECT_STREQ(pass.GetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_PS3), "skin.vsh");
    EXPECT_EQ(pass.GetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_DX9), nullptr);
    EXPECT_STREQ(pass.GetProgramEntryPoint(NSBPass::PROGRAM_VERTEX), "main");
    EXPECT_STREQ(pass.GetProgramShaderTarget(NSBPass::PROGRAM_VERTEX), "vs_2_0");
    // The entry point is stored apart from the files and is null until set, even for a program
    // that has a file.
    EXPECT_EQ(pass.GetProgramEntryPoint(NSBPass::PROGRAM_PIXEL), nullptr);
    // Programs are numbered 0 to 2, and number 3 gives null.
    EXPECT_EQ(pass.GetProgramFile(3, NSBPass::FILE_DX9), nullptr);
}

TEST(NSBTextureStage, StartsWithAnIdentityTransformationAndMakesItsGroupsOnRequest)
{
    NSBTextureStage stage;
    const float* matrix = stage.GetTextureTransformation();
    for (int i = 0; i < 16; ++i) {
        // The 4 by 4 matrix is stored as 16 floats in a row, so its diagonal lies at 0, 5, 10 and
        // 15, the multiples of 5.
        EXPECT_EQ(matrix[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    }
    EXPECT_EQ(stage.FindTextureStageGroup(), nullptr);
    EXPECT_EQ(stage.FindSamplerStageGroup(), nullptr);
    NSBStateGroup* samplers = stage.GetSamplerStageGroup();
    ASSERT_NE(samplers, nullptr);
    // Texture-stage and sampler states use the same kind of group but are numbered separately, so
    // they must not share one.
    EXPECT_NE(stage.GetTextureStageGroup(), samplers);
    EXPECT_EQ(stage.FindSamplerStageGroup(), samplers);
}

TEST(NSBObjectTable, NamesAreUniqueIgnoringCase)
{
    NSBObjectTable table;
    EXPECT_TRUE(table.AddObject("SunLight", 2, 0));
    // A name already present is refused and the first object stays as it was: the lookup below
    // still gives type 2 and index 0, not 3 and 1.
    EXPECT_FALSE(table.AddObject("SUNLIGHT", 3, 1));
    EXPECT_TRUE(table.AddObject("Lamp", 3, 1));
    EXPECT_EQ(table.GetObjectCount(), 2u);
    const NSBObjectTable::ObjectDesc* sun = table.GetObjectByName("sunlight");
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->GetType(), 2);
    EXPECT_EQ(sun->GetIndex(), 0);
    EXPECT_EQ(table.GetFirstObject(), sun);
    EXPECT_STREQ(table.GetNextObject()->GetName(), "Lamp");
    EXPECT_EQ(table.GetNextObject(), nullptr);
    EXPECT_EQ(table.GetObjectByName("Moon"), nullptr);
}

TEST(NSBShader, DestroyingTheShaderReleasesEverythingBelowIt)
{
    // The total covers the whole process, so it is compared with its earlier value and not with
    // zero.
    const uint32_t before = NiRefObject::GetTotalObjectCount();
    {
        NSBShaderPtr shader = new NSBShader;
        shader->SetName("Skin");
        NSBUserDefinedDataSetPtr data = new NSBUserDefinedDataSet;
        shader->SetUserDefinedDataSet(data);
        // The raw pointers in this block are borrowed from the shader's tree and must not be used
        // after the shader is gone.
        NSBImplementation* implementation = shader->GetImplementation("Fast", true, 0);
        implementation->SetUserDefinedDataSet(data);
        implementation->GetVertexConstantMap(0)->AddEntry("Color", 0x1000000A, 0, 0, 1, nullptr, 0, 0, nullptr, false);
        NSBPass* pass = implementation->GetPass(0, true);
        pass->SetUserDefinedDataSet(data);
        pass->GetPixelConstantMap(0);
        // Asking for stage 2 makes stages 0 and 1 too, so the release has to cover stages that
        // were never named here.
        pass->GetStage(2, true)->GetSamplerStageGroup()->SetState(0, 1, false, false);
        pass->GetTexture(0, true)->SetName("Base");
        shader->GetPackingDef("Rigid", true)->AddPackingEntry(0, 0, 0, 2, 0, 14, 0);
        shader->GetAttributeTable()->AddAttribDesc_Bool("Shiny", nullptr, false, true);
        shader->GetObjectTable()->AddObject("Sun", 2, 0);
        // Four holders: the local pointer, the shader, the implementation and the pass. At the end
        // of the block the local one goes first, and the shader's destruction must drop the other
        // three.
        EXPECT_EQ(data->GetRefCount(), 4u);
    }
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), before);
}
