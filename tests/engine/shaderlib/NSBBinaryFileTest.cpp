// Binary shader files: a tree holding every record kind saves, loads and saves again to the same
// bytes, in either byte order; the writer's layout byte by byte; older versions read from files
// built byte by byte; and damaged files fail cleanly without allocating by what they claim.
#include "engine/shaderlib/NSBShader.h"

#include "engine/main/render/NiShaderConstantMap.h"
#include "engine/shaderlib/NSBStream.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiMemoryFile.h"
#include "engine/system/NiTrackingAllocator.h"
#include "support/ByteWriter.h"
#include "support/TempDir.h"
#include "support/engine/EngineMemory.h"
#include "support/engine/OlderShaderFiles.h"
#include "support/engine/ShaderReportRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Attribute = NiShaderAttributeInfo;

// Packs an entry's kind and attribute type into one word: the kind sits above KIND_SHIFT and the
// type below it. The parts are joined with OR, so a type that reached the shift would alter the
// kind.
constexpr uint32_t Flags(uint32_t kind, uint32_t attributeType)
{
    return (kind << NiShaderConstantMap::KIND_SHIFT) | attributeType;
}

constexpr uint32_t kFloatConstant = Flags(NiShaderConstantMap::KIND_CONSTANT, Attribute::ATTRIB_TYPE_FLOAT);
constexpr uint32_t kStringAttribute = Flags(NiShaderConstantMap::KIND_ATTRIBUTE, Attribute::ATTRIB_TYPE_STRING);
// Predefined entries are added below with null data and zero sizes, so they carry attribute type
// 0.
constexpr uint32_t kPredefined = Flags(NiShaderConstantMap::KIND_PREDEFINED, 0);

// Reads a running figure that means something only as the difference of two readings. The cast is
// unchecked, so the installed engine allocator must be a NiTrackingAllocator before a test calls
// this.
uint64_t TotalEngineBytes()
{
    return static_cast<NiTrackingAllocator*>(NiGetAllocator())->GetStatistics().totalBytes;
}

// --- saving and loading through memory files ---

Bytes SaveToBytes(NSBShader& shader, bool swap, bool* saved = nullptr)
{
    // One MiB, far more than the trees built here need. The block is handed to the file and not
    // freed in this function; the live-block comparisons in the tests hold only if the file
    // releases it.
    constexpr unsigned int kCapacity = 1 << 20;
    NiMemoryFile file(NiMemAlloc(kCapacity), NI_FILE_WRITE, kCapacity);
    const bool result = shader.SaveBinary(file, swap);
    // A caller that passes `saved` judges the result itself. Otherwise a failed save marks the
    // test as failed, but the function goes on and returns the bytes written so far.
    if (saved) {
        *saved = result;
    } else {
        EXPECT_TRUE(result);
    }
    const auto* begin = static_cast<const uint8_t*>(file.GetBuffer());
    // Copies only up to the write position, not the whole buffer, and does so while `file` still
    // exists. The returned bytes therefore do not depend on the engine block.
    return Bytes(begin, begin + file.GetPosition());
}

// Loads `bytes`; `allocated` receives the engine bytes the load allocated.
bool LoadFromBytes(NSBShader& shader, const Bytes& bytes, uint64_t* allocated = nullptr)
{
    const auto size = static_cast<unsigned int>(bytes.size());
    // An empty input still asks for one byte, so the allocator never gets a request for zero; the
    // test that cuts a file at each length starts with size 0.
    void* block = NiMemAlloc(size ? size : 1);
    if (size) {
        std::memcpy(block, bytes.data(), size);
    }
    NiMemoryFile file(block, NI_FILE_READ, size);
    // Read after the input block and the file object exist, so the copy of the input does not
    // count towards what the load allocated.
    const uint64_t before = TotalEngineBytes();
    const bool loaded = shader.LoadBinary(file);
    if (allocated) {
        *allocated = TotalEngineBytes() - before;
    }
    return loaded;
}

// Reads in the host's own byte order; the copy through memcpy also works at offsets that are not
// multiples of four. There is no bounds check, so the caller must know that four bytes follow
// `offset`.
uint32_t ReadU32(const Bytes& bytes, size_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

// The count comes from the entry's own data size: 8 bytes give two floats. The entry must not be
// null, and a size that is not a multiple of four loses its remainder.
std::vector<float> EntryFloats(const NiShaderConstantEntry* entry)
{
    std::vector<float> values(entry->GetDataSize() / sizeof(float));
    std::memcpy(values.data(), entry->GetData(), values.size() * sizeof(float));
    return values;
}

// --- the tree with every record kind ---

NSBUserDefinedDataSetPtr MakeUserData(const char* blockName, float value)
{
    // Builds a set of two blocks, one named by the caller and one named "Notes". A value of 2
    // gives the floats {2, -2}, so the sets of the shader, the implementation and the pass differ
    // and a mix-up between them would change the saved bytes.
    NSBUserDefinedDataSetPtr set = new NSBUserDefinedDataSet;
    const float floats[2] = {value, -value};
    EXPECT_TRUE(set->GetBlock(blockName, true)->AddEntry("Strength", kFloatConstant, sizeof(floats), 4, floats, true));
    // Five one-byte elements: the size covers the characters of "calm!" without a terminator.
    EXPECT_TRUE(set->GetBlock("Notes", true)->AddEntry("Text", kStringAttribute, 5, 1, "calm!", true));
    return set;
}

// Adds twelve attributes, the number the round-trip test expects, so a new one here must be
// counted there too. Where bounds are given, the lower and upper values differ, which makes an
// exchange of the two visible in the bytes.
void FillAttributes(NSBAttributeTable& table)
{
    const float two[2] = {1, 2};
    const float three[3] = {1, 2, 3};
    const float four[4] = {1, 2, 3, 4};
    const float low4[4] = {-1, -2, -3, -4};
    const float high4[4] = {5, 6, 7, 8};
    const float nine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const float sixteen[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1};
    const float colour[4] = {0.25f, 0.5f, 0.75f, 0.5f};
    const float point3s[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(table.AddAttribDesc_Bool("Enabled", nullptr, false, true));
    EXPECT_TRUE(table.AddAttribDesc_UnsignedInt("Count", nullptr, true, 3, 1, 9));
    EXPECT_TRUE(table.AddAttribDesc_Float("Bias", nullptr, false, 0.5f, -1.0f, 1.0f));
    EXPECT_TRUE(table.AddAttribDesc_Point2("Offset", nullptr, false, two, two, four));
    // Null bounds cover an attribute that is given a value but no range.
    EXPECT_TRUE(table.AddAttribDesc_Point3("Direction", nullptr, false, three, nullptr, nullptr));
    EXPECT_TRUE(table.AddAttribDesc_Point4("Weights", nullptr, false, four, low4, high4));
    EXPECT_TRUE(table.AddAttribDesc_Matrix3("Rotation", nullptr, false, nine));
    EXPECT_TRUE(table.AddAttribDesc_Matrix4("World", nullptr, false, sixteen));
    EXPECT_TRUE(table.AddAttribDesc_ColorA("Tint", nullptr, false, colour, low4, high4));
    EXPECT_TRUE(table.AddAttribDesc_Texture("Ripples", nullptr, false, 2, "ripples.dds"));
    EXPECT_TRUE(table.AddAttribDesc_Array("Lights", nullptr, false, Attribute::ATTRIB_TYPE_POINT3, 2, point3s));
    // Added as a texture without a file name; SetString below then gives it its text value.
    EXPECT_TRUE(table.AddAttribDesc_Texture("Label", nullptr, false, 0, nullptr));

    NSBAttributeDesc* lights = table.GetAttributeByName("Lights");
    const float low[6] = {-1, -1, -1, -2, -2, -2};
    const float high[6] = {9, 9, 9, 8, 8, 8};
    // The 12 is the size of one element in bytes, three floats of four bytes, and the 2 is the
    // number of elements. The second point has other bounds than the first, so a range that
    // repeated its first element would be noticed.
    EXPECT_TRUE(lights->SetArrayRange(12, 2, low, high));
    lights->SetRanged(true);
    lights->SetDescription("Two light positions");
    NSBAttributeDesc* label = table.GetAttributeByName("Label");
    label->SetString("Surface");  // a string attribute, ranged by its maximum length
    label->SetUnsignedIntRange(0, 31);
    label->SetRanged(true);
}

// Each value set here differs from what an untouched stage saves in the layout test, such as zero
// flags, transform off and an identity matrix. A field that the reader dropped would thus fall
// back to another value and change the second save.
void FillStage(NSBTextureStage& stage, const char* name)
{
    stage.SetName(name);
    stage.SetTextureFlags(0x1000002);
    // Bit 15 is set on purpose useful ground: a getter that treated the 16 bits as signed would
    // return -32767 instead of 32769 and fail the comparison in the round-trip test.
    stage.SetObjTextureFlags(0x8001);
    stage.GetTextureStageGroup()->SetState(1, 4, true, false);
    stage.GetSamplerStageGroup()->SetState(5, 2, false, true);
    stage.SetTextureTransform(true);
    const float matrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0.5f, 0.25f, 0, 1};
    stage.SetTextureTransformation(matrix);
    stage.SetTextureTransformFlags(3);
    stage.SetGlobalName("RippleTransform");
}

// Both forms get vertex and pixel program names and one vertex constant. Only the full form goes
// on to user data, names for the other platforms, a geometry program, stages and a texture, so one
// file holds a rich pass next to a sparse one.
void FillPass(NSBPass& pass, bool full)
{
    pass.SetName(full ? "Base" : "Glow");
    pass.GetRenderStateGroup()->SetState(27, 1, true, false);
    pass.SetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_DX9, "Water.vsh");
    pass.SetProgramEntryPoint(NSBPass::PROGRAM_VERTEX, "VSMain");
    pass.SetProgramShaderTarget(NSBPass::PROGRAM_VERTEX, "vs_2_0");
    pass.SetProgramFile(NSBPass::PROGRAM_PIXEL, NSBPass::FILE_DX9, "Water.psh");
    const float scale[4] = {1, 2, 3, 4};
    pass.GetVertexConstantMap(0)->AddEntry("Scale", kFloatConstant, 0, 4, 1, "g_Scale", sizeof(scale), 4, scale, true);
    if (!full) {
        return;
    }
    pass.SetUserDefinedDataSet(MakeUserData("PassData", 3.0f));
    pass.SetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_XENON, "Water.xvu");
    pass.SetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_PS3, "Water.cg");
    pass.SetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_D3D10, "Water.hlsl");
    pass.SetProgramFile(NSBPass::PROGRAM_GEOMETRY, NSBPass::FILE_D3D10, "Water.gs");
    pass.SetProgramEntryPoint(NSBPass::PROGRAM_GEOMETRY, "GSMain");
    pass.SetProgramShaderTarget(NSBPass::PROGRAM_PIXEL, "ps_2_0");
    // An entry with neither a variable name nor data, so a data length of zero passes through the
    // writer and the reader.
    pass.GetPixelConstantMap(0)->AddEntry("Tint", Flags(3, 10), 0, 0, 1, nullptr, 0, 0, nullptr, false);
    // Called for its effect alone: the getter makes the map if it is absent, so the pass is saved
    // with a geometry map that has no entries.
    pass.GetGeometryConstantMap(0);
    pass.SetSoftwareVP(true);
    FillStage(*pass.GetStage(0, true), "Base");
    FillStage(*pass.GetStage(1, true), "Detail");
    // Only texture 1 is requested, yet the loaded pass must report two textures, because the slot
    // before it counts as well.
    pass.GetTexture(1, true)->SetName("Shadow");
    pass.GetTexture(1, true)->SetTextureFlags(0x3000000);
    pass.GetTexture(1, true)->SetObjTextureFlags(0x7);
}

// The full and the simple form carry different versions and platforms, so that the ranges the
// shader derives have distinct ends. Pixel versions, for example, run from 0xFFFF0101 in the
// simple form to 0xFFFF0200 in the full one. Changing a number here means changing the range
// checks in the round-trip test.
void FillImplementation(NSBImplementation& implementation, bool full)
{
    NSBRequirements* requirements = implementation.GetRequirements();
    requirements->SetPSVersion(full ? 0xFFFF0200 : 0xFFFF0101);
    requirements->SetVSVersion(full ? 0xFFFE0200 : 0xFFFE0101);
    requirements->SetGSVersion(full ? 0xFFFD0400 : 0);
    requirements->SetUserVersion(full ? 3 : 1);
    requirements->SetPlatformFlags(full ? 0x22 : 0x02);
    requirements->SetUsesNiRenderState(true);
    requirements->SetBonesPerPartition(20);
    requirements->SetBoneMatrixRegisters(3);
    requirements->SetBoneCalcMethod(1);
    requirements->SetBinormalTangentMethod(2);
    requirements->SetBinormalTangentUVSource(1);
    requirements->SetSoftwareVPAcceptable(true);
    requirements->SetSoftwareVPRequired(full);  // a pass with software vertex processing requires it
    // The null description checks that a missing text is written as an empty one and comes back as
    // null.
    implementation.SetDescription(full ? "All the features" : nullptr);
    implementation.GetRenderStateGroup()->SetState(7, 0, false, false);
    implementation.GetRenderStateGroup()->SetState(8, 3, true, false);
    // Only one of the two states gets an attribute name, so states with and without one are both
    // saved.
    implementation.GetRenderStateGroup()->GetFirstState()->SetAttribute("ZEnable");
    FillPass(*implementation.GetPass(0, true), full);
    if (!full) {
        return;
    }
    implementation.SetClassName("NiBinaryShader");
    implementation.SetPackingDef("Skinned");
    implementation.SetUserDefinedDataSet(MakeUserData("ImplementationData", 2.0f));
    implementation.SetSoftwareVP(true);
    const float bias[2] = {1.5f, -2.0f};
    NSBConstantMap* pixel = implementation.GetPixelConstantMap(0);
    EXPECT_TRUE(pixel->AddEntry("Bias", kFloatConstant, 0, 2, 1, "g_Bias", sizeof(bias), 4, bias, true));
    EXPECT_TRUE(pixel->AddEntry("Label", kStringAttribute, 0, 3, 1, nullptr, 7, 1, "Surface", true));
    EXPECT_TRUE(pixel->AddEntry("WorldViewProj", kPredefined, 11, 0, 4, nullptr, 0, 0, nullptr, false));
    // One call with two platform bits puts the entry in both platform lists, and the round-trip
    // test finds it under PS3. The size of 4 takes only the first float of `bias`, 1.5.
    EXPECT_TRUE(pixel->AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_DX9 | NSBConstantMap::PLATFORM_PS3, "Fog",
                                                kFloatConstant, 0, 5, 1, nullptr, 4, 4, bias, true));
    // The order of these steps matters. Map 0 exists by now, so the null lands in slot 1, and the
    // request for map 2 that follows then brings the list to three slots with a gap in the middle.
    implementation.GetConstantMaps(NSBPass::PROGRAM_PIXEL)->Add(nullptr);  // an empty slot
    implementation.GetPixelConstantMap(2)->AddEntry("Time", kFloatConstant, 0, 6, 1, nullptr, 4, 4, bias, true);
    implementation.GetVertexConstantMap(0)->AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_XENON, "Skin",
                                                                     kPredefined, 90, 10, 60, nullptr, 0, 0,
                                                                     nullptr, false);
    implementation.GetGeometryConstantMap(0);
    FillPass(*implementation.GetPass(1, true), false);
}

// Builds the tree that most round-trip and damage checks start from. Names tie its parts together:
// the full implementation refers to the packing definition "Skinned", and the texture stages refer
// to the global attribute "RippleTransform".
NSBShaderPtr BuildFullShader()
{
    NSBShaderPtr shader = new NSBShader;
    shader->SetName("Water");
    shader->SetDescription("Rippling water");
    shader->SetUserDefinedDataSet(MakeUserData("ShaderData", 1.0f));
    FillAttributes(*shader->GetAttributeTable());
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_TRUE(shader->GetGlobalAttributeTable()->AddAttribDesc_Matrix4("RippleTransform", nullptr, true, identity));

    NSBPackingDef* skinned = shader->GetPackingDef("Skinned", true);
    skinned->SetFixedFunction(true);
    skinned->AddPackingEntry(0, 0, NSBPackingDef::INPUT_POSITION, 2, 0, NSBPackingDef::USAGE_FROM_INPUT, 0);
    skinned->AddPackingEntry(1, 3, NSBPackingDef::INPUT_EXTRADATA | 2, 3, 4, 5, 1);
    shader->GetPackingDef("Plain", true)->AddPackingEntry(0, 0, NSBPackingDef::INPUT_NORMAL, 2, 0, 3, 0);

    FillImplementation(*shader->GetImplementation("Full", true, 0), true);
    FillImplementation(*shader->GetImplementation("Simple", true, 1), false);
    shader->GetImplementationByIndex(1)->SetIndex(7);  // the index a record carries need not be its slot
    return shader;
}

// --- files built byte by byte ---

using test::nsb::Header;
using test::nsb::ImplementationStart;
using test::nsb::OlderFile;
using test::nsb::OlderPass;
using test::nsb::ShaderStart;
using test::nsb::Str;

// Writes one constant entry with a single float. The version decides only whether the variable
// name is present: the first version has no such text, and writing it there would shift every
// field after it.
void Entry(test::ByteWriter& w, uint32_t version, std::string_view key, float value)
{
    Str(w, key);
    w.U32(kFloatConstant).U32(0).U32(1).U32(1);
    if (version != NSBStream::VERSION_FIRST) {
        Str(w, "");
    }
    w.U32(4).U32(4).U32(4).F32(value);
}

// A list is a count followed by its entries, so the tests write an empty list as a single zero.
void EntryList(test::ByteWriter& w, uint32_t version, std::string_view key, float value)
{
    w.U32(1);
    Entry(w, version, key, value);
}

} // namespace

// --- round trips ---

TEST(NSBBinaryFile, EveryRecordSavesLoadsAndSavesAgainToTheSameBytes)
{
    // Taken before any tree exists. The inner braces release both trees before the final
    // comparison, so a block still alive there was leaked by building, saving or loading.
    const uint64_t blocksBefore = test::LiveEngineBlocks();
    {
        NSBShaderPtr original = BuildFullShader();
        const Bytes first = SaveToBytes(*original, false);

        NSBShaderPtr loaded = new NSBShader;
        ASSERT_TRUE(LoadFromBytes(*loaded, first));
        const Bytes second = SaveToBytes(*loaded, false);
        // Comparing the bytes of two saves stands in for comparing two trees field by field. The
        // checks that follow look at the loaded tree itself.
        EXPECT_EQ(second, first);

        // The reader filled the tree (the writer alone could hide a field both skip).
        EXPECT_STREQ(loaded->GetName(), "Water");
        EXPECT_EQ(loaded->GetAttributeTable()->GetAttributeCount(), 12u);
        EXPECT_EQ(loaded->GetGlobalAttributeTable()->GetAttributeCount(), 1u);
        EXPECT_EQ(loaded->GetPackingDefCount(), 2u);
        ASSERT_EQ(loaded->GetImplementationCount(), 2u);
        NSBImplementation* full = loaded->GetImplementationByIndex(0);
        NSBImplementation* simple = loaded->GetImplementationByIndex(1);
        EXPECT_EQ(simple->GetIndex(), 7u);
        EXPECT_STREQ(full->GetDescription(), "All the features");
        EXPECT_EQ(simple->GetDescription(), nullptr) << "an empty text reads back as null";
        NSBConstantMapList* pixelMaps = full->GetConstantMaps(NSBPass::PROGRAM_PIXEL);
        // Fatal if it fails, because the next lines index slots 0 and 1 of this list.
        ASSERT_EQ(pixelMaps->GetCount(), 3u);
        EXPECT_EQ(pixelMaps->GetAt(1), nullptr) << "an empty map slot stays empty";
        EXPECT_EQ(pixelMaps->GetAt(0)->GetPlatformEntryCount(NSBConstantMap::PLATFORM_PS3), 1u);
        EXPECT_EQ(EntryFloats(pixelMaps->GetAt(0)->GetEntry("Bias")), (std::vector<float>{1.5f, -2.0f}));
        EXPECT_EQ(full->GetPassCount(), 2u);
        NSBPass* base = full->GetPass(0, false);
        EXPECT_EQ(base->GetStageCount(), 2u);
        EXPECT_EQ(base->GetTextureCount(), 2u);
        EXPECT_STREQ(base->GetTexture(1, false)->GetName(), "Shadow");
        EXPECT_STREQ(base->GetProgramFile(NSBPass::PROGRAM_GEOMETRY, NSBPass::FILE_D3D10), "Water.gs");
        EXPECT_EQ(base->GetStage(1, false)->GetObjTextureFlags(), 0x8001);
        ASSERT_NE(base->GetUserDefinedDataSet(), nullptr);
        EXPECT_NE(base->GetUserDefinedDataSet()->GetBlock("PassData", false), nullptr);

        // Version ranges and platforms come from the implementations read.
        EXPECT_EQ(loaded->GetMinPixelShaderVersion(), 0xFFFF0101u);
        EXPECT_EQ(loaded->GetMaxPixelShaderVersion(), 0xFFFF0200u);
        // The simple implementation stores a geometry version of 0, and a stored 0 counts as the
        // minimum. A file too old to hold the field leaves the range untouched instead, as the
        // version 12 test shows.
        EXPECT_EQ(loaded->GetMinGeometryShaderVersion(), 0u);
        EXPECT_EQ(loaded->GetMaxGeometryShaderVersion(), 0xFFFD0400u);
        // The platforms are the union of both implementations: 0x22 | 0x02 is 0x22, while an
        // intersection would give 0x02.
        EXPECT_EQ(loaded->GetPlatformFlags(), 0x22u);

        // The ranged array keeps maximum and minimum apart.
        const void* minimum = nullptr;
        const void* maximum = nullptr;
        ASSERT_TRUE(loaded->GetAttributeTable()->GetAttributeByName("Lights")->GetArrayRange(minimum, maximum));
        ASSERT_NE(minimum, nullptr);
        // Each point has three floats, so index 3 is the first float of the second point, where
        // the bounds were set to -2 and 8. Had the reader exchanged the two blocks, the values
        // would be 8 and -2.
        EXPECT_EQ(static_cast<const float*>(minimum)[3], -2.0f);
        EXPECT_EQ(static_cast<const float*>(maximum)[3], 8.0f);
        EXPECT_STREQ(loaded->GetAttributeTable()->GetAttributeByName("Lights")->GetDescription(), "Two light positions");
    }
    EXPECT_EQ(test::LiveEngineBlocks(), blocksBefore) << "the loaded tree is freed whole";
}

TEST(NSBBinaryFile, TheFileBeginsWithMagicVersionAndByteOrder)
{
    NSBShaderPtr shader = BuildFullShader();
    const Bytes little = SaveToBytes(*shader, false);
    ASSERT_GT(little.size(), 13u);
    // Four magic bytes, then the version 0x00010015 with its lowest byte first, then the
    // byte-order byte, where 1 means little-endian.
    EXPECT_EQ(Bytes(little.begin(), little.begin() + 9), (Bytes{0x6E, 0x73, 0x62, 0x00, 0x15, 0x00, 0x01, 0x00, 0x01}));
    EXPECT_EQ(Bytes(little.begin() + 9, little.begin() + 13), (Bytes{5, 0, 0, 0})) << "the name length, little-endian";

    const Bytes big = SaveToBytes(*shader, true);
    // Swapping only reorders bytes within a value, so both forms must have the same length.
    ASSERT_EQ(big.size(), little.size());
    // A reader has to understand the first eight bytes before it knows the byte order, which is
    // why they are the same in both forms.
    EXPECT_EQ(Bytes(big.begin(), big.begin() + 8), Bytes(little.begin(), little.begin() + 8))
        << "magic and version are never swapped";
    EXPECT_EQ(big[8], 0x00);
    EXPECT_EQ(Bytes(big.begin() + 9, big.begin() + 13), (Bytes{0, 0, 0, 5})) << "the name length, big-endian";
}

TEST(NSBBinaryFile, ABigEndianFileReloadsEqualToTheOriginalFloatDataIncluded)
{
    NSBShaderPtr original = BuildFullShader();
    const Bytes little = SaveToBytes(*original, false);
    const Bytes big = SaveToBytes(*original, true);
    EXPECT_NE(big, little);

    NSBShaderPtr loaded = new NSBShader;
    ASSERT_TRUE(LoadFromBytes(*loaded, big));
    // Saving the loaded tree in little-endian form makes it comparable with the first save: a
    // value that was swapped wrongly, or not swapped back, would show up as a difference.
    EXPECT_EQ(SaveToBytes(*loaded, false), little);

    NSBConstantMap* pixel = loaded->GetImplementationByIndex(0)->GetConstantMaps(NSBPass::PROGRAM_PIXEL)->GetAt(0);
    EXPECT_EQ(EntryFloats(pixel->GetEntry("Bias")), (std::vector<float>{1.5f, -2.0f}));
    const NiShaderConstantEntry* label = pixel->GetEntry("Label");
    ASSERT_EQ(label->GetDataSize(), 7u);
    EXPECT_EQ(std::string(static_cast<const char*>(label->GetData()), 7), "Surface") << "text data is never swapped";

    // In the big-endian file the float data are stored byte-reversed, element by element.
    const float bias = 1.5f;
    // 1.5 is 0x3FC00000, stored as 00 00 C0 3F in little-endian order, so the two swaps give 3F C0
    // 00 00. The search accepts that pattern at any position: it proves that such bytes are
    // present, not which entry they belong to.
    uint8_t reversed[4];
    std::memcpy(reversed, &bias, 4);
    std::swap(reversed[0], reversed[3]);
    std::swap(reversed[1], reversed[2]);
    EXPECT_NE(std::search(big.begin(), big.end(), reversed, reversed + 4), big.end());
}

TEST(NSBBinaryFile, FileFormsWriteAndReadThroughTheEngineFiles)
{
    test::TempDir folder;
    const std::string path = (folder / "Water.NSB").string();
    NSBShaderPtr original = BuildFullShader();
    ASSERT_TRUE(original->SaveBinary(path.c_str(), false));
    // Read back without the shader reader, so that the path form of SaveBinary is compared
    // directly with the memory form.
    const std::string onDisk = test::ReadFileBytes(path);
    const Bytes inMemory = SaveToBytes(*original, false);
    EXPECT_EQ(Bytes(onDisk.begin(), onDisk.end()), inMemory);

    NSBShaderPtr loaded = new NSBShader;
    EXPECT_TRUE(loaded->LoadBinary(path.c_str()));
    EXPECT_EQ(SaveToBytes(*loaded, false), inMemory);

    NSBShaderPtr missing = new NSBShader;
    EXPECT_FALSE(missing->LoadBinary((folder / "None.NSB").string().c_str()));
    // The parent folder does not exist; the save has to report failure rather than create it.
    EXPECT_FALSE(original->SaveBinary((folder / "no folder" / "x.NSB").string().c_str(), false));
}

// The writer's layout, byte by byte, for a small shader.
TEST(NSBBinaryFile, TheWriterLaysOutEachRecordAsSpecified)
{
    NSBShaderPtr shader = new NSBShader;
    shader->SetName("S");
    EXPECT_TRUE(shader->GetAttributeTable()->AddAttribDesc_Float("F", nullptr, false, 0.5f, -1.0f, 2.0f));
    const float values[2] = {3, 4};
    EXPECT_TRUE(shader->GetAttributeTable()->AddAttribDesc_Array("A", nullptr, false, Attribute::ATTRIB_TYPE_FLOAT, 2,
                                                                 values));
    const float low[2] = {-1, -2};
    const float high[2] = {7, 8};
    NSBAttributeDesc* array = shader->GetAttributeTable()->GetAttributeByName("A");
    array->SetArrayRange(4, 2, low, high);
    array->SetRanged(true);
    // Seven consecutive numbers, so two fields written in the wrong order would show in the bytes.
    shader->GetPackingDef("P", true)->AddPackingEntry(1, 2, 3, 4, 5, 6, 7);
    NSBImplementation* implementation = shader->GetImplementation("I", true, 0);
    // Setting one requirement is enough for the implementation to save a requirements record; the
    // other fields then show their defaults.
    implementation->GetRequirements()->SetPSVersion(0x11);
    NSBPass* pass = implementation->GetPass(0, true);
    pass->SetProgramFile(NSBPass::PROGRAM_VERTEX, NSBPass::FILE_DX9, "v");
    pass->GetStage(0, true);
    // The two bytes differ, so the expected 02 01 fixes their order as well as the width of the
    // field.
    pass->GetTexture(0, true)->SetObjTextureFlags(0x0102);

    test::ByteWriter w;
    Header(w, NSBStream::VERSION_CURRENT);
    Str(w, "S");
    Str(w, "");
    w.U32(0);  // no user data
    w.U32(0);  // global attributes
    w.U32(2);  // attributes
    Str(w, "F");
    Str(w, "");
    // The leading 1 marks the attribute as ranged and the 4 is the type code of a float.
    w.U32(1).U32(4).F32(0.5f).F32(-1).F32(2);  // ranged float: value, minimum, maximum
    Str(w, "A");
    Str(w, "");
    // After the ranged flag come the array type 14, two elements, element type 4 (the code the
    // float attribute above uses) and four bytes per element.
    w.U32(1).U32(14).U32(2).U32(4).U32(4);  // ranged array of two floats
    // An array stores its maximum before its minimum, the reverse of the single float above.
    // Reader and writer must agree on this, since both blocks have the same size and an exchange
    // would still load.
    w.F32(3).F32(4).F32(7).F32(8).F32(-1).F32(-2);  // values, maximum, minimum
    w.U32(1);  // packing definitions
    Str(w, "P");
    // Not fixed-function, one entry, then the seven numbers of that entry in the order in which
    // they were passed.
    w.U32(0).U32(1).U32(1).U32(2).U32(3).U32(4).U32(5).U32(6).U32(7);
    w.U32(1);  // implementations
    Str(w, "I");
    Str(w, "");
    Str(w, "");
    w.U32(0);  // index
    // The leading 1 says that a requirements record follows; without one, a single 0 stands here.
    w.U32(1).U32(0x11);  // requirements: pixel version, then vertex ... binormal-tangent method
    for (int i = 0; i < 10; ++i) {
        w.U32(0);
    }
    // A UV source that was never set is stored as 0xFFFF, not as 0.
    w.U32(0xFFFF).U32(0).U32(0);  // UV source, software vertex processing acceptable and required
    w.U32(0);  // no user data
    Str(w, "");  // packing definition name
    w.U32(0);  // no render states
    w.U32(0).U32(0).U32(0);  // pixel, vertex and geometry maps
    w.U32(1);  // passes
    Str(w, "");
    w.U32(0).U32(0);  // no user data, no render states
    // Each program writes six texts, the DX9 file name first, and then the number of its constant
    // maps. Names that are not set are still written, as empty texts, so the positions stay fixed.
    for (const char* first : {"", "v", ""}) {  // pixel, vertex and geometry programs and their maps
        Str(w, first);
        for (int i = 0; i < 5; ++i) {
            Str(w, "");
        }
        w.U32(0);
    }
    w.U32(0);  // software vertex processing
    w.U32(1);  // stages
    Str(w, "");
    w.U32(0).U32(0).U32(0).U32(0).U32(0);  // stage, texture flags, no groups, transform off
    // The identity matrix: i % 5 is 0 at 0, 5, 10 and 15, the diagonal of a 4 by 4 matrix.
    for (int i = 0; i < 16; ++i) {
        w.F32(i % 5 == 0 ? 1.0f : 0.0f);
    }
    w.U32(0);  // transform flags
    Str(w, "");  // global name
    w.U32(0);  // object texture flags
    w.U32(1);  // textures
    Str(w, "");
    // In a texture record the object texture flags take two bytes, whereas the stage record above
    // uses four.
    w.U32(0).U32(0).U16(0x0102);
    // This one belongs to the implementation and follows all its passes; the earlier one belongs
    // to the pass and precedes its stages.
    w.U32(0);  // software vertex processing

    // The whole file is compared at once, so any change to what the writer emits has to be
    // repeated in the list above.
    EXPECT_EQ(SaveToBytes(*shader, false), w.Data());
}

// --- older versions ---

TEST(NSBBinaryFile, Version0FHasNoByteOrderByte)
{
    const Bytes file = OlderFile(0x0001000F, {"ps.psh", "ps.xpu"}, {"vs.vsh", "vs.xvu"});
    // Magic and version fill bytes 0 to 7. With no byte-order byte the length of "Old", 3, starts
    // at offset 8, where a newer file holds the marker.
    EXPECT_EQ(ReadU32(file, 8), 3u) << "the name length follows the version";
    NSBShaderPtr shader = new NSBShader;
    ASSERT_TRUE(LoadFromBytes(*shader, file));
    EXPECT_STREQ(shader->GetName(), "Old");

    test::ByteWriter withByte;
    ShaderStart(withByte, 0x00010010);
    // Zero implementations complete the smallest file that still loads.
    withByte.U32(0);
    EXPECT_EQ(withByte.Data()[8], 1) << "from version 10 the byte-order byte is there";
    NSBShaderPtr newer = new NSBShader;
    EXPECT_TRUE(LoadFromBytes(*newer, withByte.Data()));
    EXPECT_STREQ(newer->GetName(), "Old");
}

TEST(NSBBinaryFile, AVersion4ConstantMapKeepsOnlyItsMiddleList)
{
    constexpr uint32_t v = 0x00010004;
    test::ByteWriter w;
    ShaderStart(w, v);
    w.U32(1);
    ImplementationStart(w, v, false);
    w.U32(1).U32(NSBConstantMap::PROGRAM_PIXEL);  // the pixel map
    // Four lists with values 1 to 4, so each result can be traced to its list. The main list and
    // the third one survive, the latter as the DX9 entries; the second and fourth must still be
    // read past to reach the fields that follow.
    EntryList(w, v, "Main", 1);
    EntryList(w, v, "First", 2);
    EntryList(w, v, "Middle", 3);
    EntryList(w, v, "Last", 4);
    w.U32(0);  // no vertex map
    w.U32(0);  // no passes
    NSBShaderPtr shader = new NSBShader;
    ASSERT_TRUE(LoadFromBytes(*shader, w.Data()));

    NSBConstantMap* map = shader->GetImplementationByIndex(0)->GetConstantMaps(NSBPass::PROGRAM_PIXEL)->GetAt(0);
    ASSERT_NE(map, nullptr);
    // The count includes platform entries: "Main" and "Middle" make two.
    EXPECT_EQ(map->GetEntryCount(), 2u);
    EXPECT_NE(map->GetEntry("Main"), nullptr);
    ASSERT_NE(map->GetPlatformEntry(NSBConstantMap::PLATFORM_DX9, "Middle"), nullptr);
    EXPECT_EQ(EntryFloats(map->GetPlatformEntry(NSBConstantMap::PLATFORM_DX9, "Middle")), std::vector<float>{3});
    EXPECT_EQ(map->GetPlatformEntryCount(NSBConstantMap::PLATFORM_XENON), 0u);
}

TEST(NSBBinaryFile, AVersion1PassPutsItsOneProgramNameEverywhereAndItsPixelProgramHasNoEntryPoint)
{
    constexpr uint32_t v = NSBStream::VERSION_FIRST;
    test::ByteWriter w;
    ShaderStart(w, v);
    w.U32(1);
    ImplementationStart(w, v, false);
    w.U32(0);                                    // no pixel map
    w.U32(1).U32(NSBConstantMap::PROGRAM_VERTEX);
    EntryList(w, v, "Scale", 2);                 // version 1 entries have no variable name
    w.U32(1);
    OlderPass(w, v, {"ps.psh"}, {"vs.vsh"});
    NSBShaderPtr shader = new NSBShader;
    ASSERT_TRUE(LoadFromBytes(*shader, w.Data()));

    NSBImplementation* implementation = shader->GetImplementationByIndex(0);
    EXPECT_EQ(EntryFloats(implementation->GetConstantMaps(NSBPass::PROGRAM_VERTEX)->GetAt(0)->GetEntry("Scale")),
              std::vector<float>{2});
    NSBPass* pass = implementation->GetPass(0, false);
    ASSERT_NE(pass, nullptr);
    // Version 1 stores one file name for each program, and the reader copies it to each platform,
    // so a lookup for any of them finds a name.
    for (uint32_t platform = 0; platform < NSBPass::FILE_PLATFORM_COUNT; ++platform) {
        EXPECT_STREQ(pass->GetProgramFile(NSBPass::PROGRAM_PIXEL, platform), "ps.psh") << platform;
        EXPECT_STREQ(pass->GetProgramFile(NSBPass::PROGRAM_VERTEX, platform), "vs.vsh") << platform;
    }
    // The pixel program of this version stores neither text, while the vertex program stores both.
    // Reading two texts for the pixel program would consume the start of the vertex program.
    EXPECT_EQ(pass->GetProgramEntryPoint(NSBPass::PROGRAM_PIXEL), nullptr);
    EXPECT_EQ(pass->GetProgramShaderTarget(NSBPass::PROGRAM_PIXEL), nullptr);
    EXPECT_STREQ(pass->GetProgramEntryPoint(NSBPass::PROGRAM_VERTEX), "VSMain");
    EXPECT_STREQ(pass->GetProgramShaderTarget(NSBPass::PROGRAM_VERTEX), "vs_1_1");
}

TEST(NSBBinaryFile, OlderProgramFormsReadTheNamesTheirVersionHas)
{
    struct Case {
        uint32_t version;
        std::vector<std::string_view> files;  // as stored before the entry point
        const char* dx9;
        const char* xenon;
        const char* ps3;
    };
    // Versions 2 and 7 share one form, in which three texts are stored and only the last is kept.
    // Version 8 stores two names and version 12 three, each kept for its own platform. A null
    // means that the version has no name for that platform.
    const Case cases[] = {
        {0x00010002, {"old1", "old2", "dx9"}, "dx9", nullptr, nullptr},  // two texts dropped
        {0x00010007, {"old1", "old2", "dx9"}, "dx9", nullptr, nullptr},
        {0x00010008, {"dx9", "xenon"}, "dx9", "xenon", nullptr},
        {0x00010012, {"dx9", "xenon", "ps3"}, "dx9", "xenon", "ps3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        NSBShaderPtr shader = new NSBShader;
        ASSERT_TRUE(LoadFromBytes(*shader, OlderFile(c.version, c.files, c.files)));
        NSBPass* pass = shader->GetImplementationByIndex(0)->GetPass(0, false);
        for (uint32_t program : {NSBPass::PROGRAM_PIXEL, NSBPass::PROGRAM_VERTEX}) {
            // EXPECT_STREQ treats two null pointers as equal but a null and an empty text as
            // different, so the null cases demand a name that is really absent.
            EXPECT_STREQ(pass->GetProgramFile(program, NSBPass::FILE_DX9), c.dx9);
            EXPECT_STREQ(pass->GetProgramFile(program, NSBPass::FILE_XENON), c.xenon);
            EXPECT_STREQ(pass->GetProgramFile(program, NSBPass::FILE_PS3), c.ps3);
            EXPECT_EQ(pass->GetProgramFile(program, NSBPass::FILE_D3D10), nullptr);
        }
        // The entry point follows the file names, so reading it correctly also proves that the
        // right number of names was consumed.
        EXPECT_STREQ(pass->GetProgramEntryPoint(NSBPass::PROGRAM_PIXEL), "PSMain");
        EXPECT_EQ(pass->GetProgramFile(NSBPass::PROGRAM_GEOMETRY, NSBPass::FILE_DX9), nullptr);
    }
}

TEST(NSBBinaryFile, AnImplementationBeforeVersion13HasExactlyOnePixelAndOneVertexMap)
{
    constexpr uint32_t v = 0x00010012;
    test::ByteWriter w;
    ShaderStart(w, v);
    w.U32(1);
    ImplementationStart(w, v, true);
    // Here a 1 says that the map is present, and the program it belongs to follows. There is no
    // map count in front, unlike in the current form, so the reader must put the single map into
    // the list itself.
    w.U32(1).U32(NSBConstantMap::PROGRAM_PIXEL);
    EntryList(w, v, "P", 1);
    w.U32(0).U32(0).U32(0);  // DX9, XENON, PS3 lists
    w.U32(1).U32(NSBConstantMap::PROGRAM_VERTEX);
    EntryList(w, v, "V", 2);
    w.U32(0).U32(0).U32(0);
    w.U32(0);  // no passes
    w.U32(0);  // software vertex processing
    NSBShaderPtr shader = new NSBShader;
    ASSERT_TRUE(LoadFromBytes(*shader, w.Data()));

    NSBImplementation* implementation = shader->GetImplementationByIndex(0);
    ASSERT_EQ(implementation->GetConstantMaps(NSBPass::PROGRAM_PIXEL)->GetCount(), 1u);
    ASSERT_EQ(implementation->GetConstantMaps(NSBPass::PROGRAM_VERTEX)->GetCount(), 1u);
    // The file has no place for geometry maps, and the list stays empty rather than gaining an
    // empty slot.
    EXPECT_EQ(implementation->GetConstantMaps(NSBPass::PROGRAM_GEOMETRY)->GetCount(), 0u);
    EXPECT_NE(implementation->GetConstantMaps(NSBPass::PROGRAM_PIXEL)->GetAt(0)->GetEntry("P"), nullptr);
    EXPECT_NE(implementation->GetConstantMaps(NSBPass::PROGRAM_VERTEX)->GetAt(0)->GetEntry("V"), nullptr);
    EXPECT_EQ(implementation->GetRequirements()->GetGSVersion(), 0u) << "no geometry version before 13";
    EXPECT_EQ(shader->GetMinGeometryShaderVersion(), NSBShader::NO_VERSION_MIN) << "nor a geometry range";
    EXPECT_EQ(implementation->GetRequirements()->GetBinormalTangentUVSource(), 1u);
}

TEST(NSBBinaryFile, RequirementsBeforeVersion11KeepTheDefaultUVSource)
{
    const Bytes file = OlderFile(0x00010010, {"ps", "xps"}, {"vs", "xvs"});
    NSBShaderPtr shader = new NSBShader;
    ASSERT_TRUE(LoadFromBytes(*shader, file));
    const NSBRequirements* requirements = shader->GetImplementationByIndex(0)->FindRequirements();
    ASSERT_NE(requirements, nullptr);
    // The field is missing from the file, so the default of 0xFFFF remains. The software vertex
    // processing flag checked below is stored after that position and would be misread if the
    // reader took four bytes for the missing field.
    EXPECT_EQ(requirements->GetBinormalTangentUVSource(), 0xFFFFu);
    EXPECT_EQ(requirements->GetBinormalTangentMethod(), 2u);
    EXPECT_TRUE(requirements->GetSoftwareVPAcceptable());
    EXPECT_EQ(requirements->GetUserVersion(), 5u);
    EXPECT_EQ(shader->GetMaxVertexShaderVersion(), 0xFFFE0200u);
}

TEST(NSBBinaryFile, VersionsOutsideTheKnownRangeAreRefusedRightAfterTheVersion)
{
    // One step above the current version, one below the first, and the largest possible value.
    for (uint32_t version : {0x00010016u, 0x00010000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        test::ByteWriter w;
        ShaderStart(w, version);  // a readable name follows
        w.U32(0);
        NSBShaderPtr shader = new NSBShader;
        EXPECT_FALSE(LoadFromBytes(*shader, w.Data()));
        // The file goes on with a readable name, so a null name shows that the reader stopped at
        // the version and did not fail later on.
        EXPECT_EQ(shader->GetName(), nullptr) << "nothing after the version was read";
    }
    test::ByteWriter wrongMagic;
    // Only the fourth magic byte is wrong, 1 instead of 0; the version and the byte order are
    // valid, so the failure can come only from the magic.
    wrongMagic.U8(0x6E).U8(0x73).U8(0x62).U8(1).U32(NSBStream::VERSION_CURRENT).U8(1);
    NSBShaderPtr shader = new NSBShader;
    EXPECT_FALSE(LoadFromBytes(*shader, wrongMagic.Data()));
}

// --- damaged files ---

TEST(NSBBinaryFile, AFileCutAnywhereFailsWithoutLeaking)
{
    NSBShaderPtr original = BuildFullShader();
    const Bytes whole = SaveToBytes(*original, false);
    // Taken after the original tree and its bytes exist, so only blocks left behind by the failed
    // loads can change the count.
    const uint64_t blocksBefore = test::LiveEngineBlocks();
    // Tries each length from 0 to one byte short of the whole file. That even the longest fails
    // means the reader needs the very last byte.
    for (size_t size = 0; size < whole.size(); ++size) {
        NSBShaderPtr shader = new NSBShader;
        uint64_t allocated = 0;
        EXPECT_FALSE(LoadFromBytes(*shader, Bytes(whole.begin(), whole.begin() + size), &allocated)) << size;
        // The bound grows with the file, so the normal objects of a partly read tree fit under it,
        // while an allocation sized from a misread length is likely to exceed it.
        EXPECT_LT(allocated, 64u * whole.size()) << size;
    }
    EXPECT_EQ(test::LiveEngineBlocks(), blocksBefore);
}

namespace {

// A small current-version file with one of every counted thing; each case of the table below
// overwrites one count or length.
struct SmallFile {
    // The defaults describe exactly what Build writes, 4 being the length of "Name". Build writes
    // the same records whatever these fields say, so a changed field makes the file claim
    // something it does not hold.
    uint32_t nameLength = 4;
    uint32_t blockCount = 1;
    uint32_t attributeCount = 1;
    uint32_t arrayCount = 1;
    uint32_t arrayType = Attribute::ATTRIB_TYPE_POINT4;
    uint32_t packingCount = 1;
    uint32_t implementationCount = 1;
    uint32_t passCount = 1;
    // Zero because Build writes no stage record; a larger count makes the reader take the words
    // that follow for stages.
    uint32_t stageCount = 0;
    uint32_t entryCount = 1;
    uint32_t dataSize = 4;
    bool dataPastTheEnd = false;  // the data size one more than the rest of the file

    Bytes Build() const
    {
        test::ByteWriter w;
        Header(w, NSBStream::VERSION_CURRENT);
        w.U32(nameLength).Bytes("Name");
        Str(w, "");
        w.U32(1).U32(blockCount);  // user data: one block with an empty map
        Str(w, "Block");
        // The program of the block's map, its main entry count and four platform lists, all zero.
        w.U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
        w.U32(0);  // global attributes
        w.U32(attributeCount);
        Str(w, "A");
        Str(w, "");
        // Not ranged, the array type, the element count and type, then 16 bytes per element, which
        // matches the four floats below.
        w.U32(0).U32(14).U32(arrayCount).U32(arrayType).U32(16);
        w.F32(1).F32(2).F32(3).F32(4);
        w.U32(packingCount);
        Str(w, "P");
        w.U32(0).U32(0);
        w.U32(implementationCount);
        Str(w, "I");
        Str(w, "");
        Str(w, "");
        w.U32(0).U32(0).U32(0);  // index, no requirements, no user data
        Str(w, "");
        w.U32(0);  // no render states
        // The number of pixel maps, the mark that the first one is present, its program and its
        // entry count.
        w.U32(1).U32(1).U32(NSBConstantMap::PROGRAM_PIXEL).U32(entryCount);  // one pixel map, one entry
        Str(w, "K");
        w.U32(kFloatConstant).U32(0).U32(0).U32(1);
        Str(w, "");
        w.U32(4).U32(4);
        // Remembers where the data size is stored, because the length of the rest of the file is
        // known only once everything has been written.
        const size_t dataSizeAt = w.Size();
        w.U32(dataSize).F32(1);
        w.U32(0).U32(0).U32(0).U32(0);  // platform lists
        w.U32(0).U32(0);  // vertex and geometry maps
        w.U32(passCount);
        Str(w, "");
        w.U32(0).U32(0);
        for (int program = 0; program < 3; ++program) {
            for (int text = 0; text < 6; ++text) {
                Str(w, "");
            }
            w.U32(0);
        }
        w.U32(0).U32(stageCount).U32(0);  // software vertex processing, stages, textures
        w.U32(0);  // software vertex processing
        if (dataPastTheEnd) {
            // Subtracting the position and the four bytes of the size field leaves the bytes after
            // it, and 1 more is claimed. With the field at 300 in a file of 500 bytes, 196 bytes
            // remain and the file claims 197. This has to stay the last step, since anything
            // written later would make the claim fit.
            w.PatchU32(dataSizeAt, static_cast<uint32_t>(w.Size() - dataSizeAt - 4 + 1));
        }
        return w.Data();
    }
};

} // namespace

TEST(NSBBinaryFile, CountsAndLengthsBeyondTheFileFailBeforeAllocating)
{
    NSBShaderPtr valid = new NSBShader;
    // The undamaged file must load first. Otherwise the cases below could fail for a reason that
    // has nothing to do with the value they change.
    ASSERT_TRUE(LoadFromBytes(*valid, SmallFile().Build())) << "the file the cases damage";
    EXPECT_EQ(valid->GetImplementationByIndex(0)->GetPassCount(), 1u);

    // The largest signed 32-bit value, so a test for negative numbers does not catch it.
    // Multiplied by 16 bytes per element it is 0x7FFFFFFF0, which no longer fits in 32 bits; a
    // size check done in that width would see 0xFFFFFFF0.
    constexpr uint32_t kHuge = 0x7FFFFFFF;
    struct Case {
        const char* what;
        SmallFile file;
    };
    std::vector<Case> cases;
    // Each case starts from a fresh default file and applies its own change, so damage does not
    // carry over from one case to the next.
    const auto add = [&cases](const char* what, auto change) {
        SmallFile file;
        change(file);
        cases.push_back({what, file});
    };
    add("name length", [](SmallFile& f) { f.nameLength = kHuge; });
    add("user data blocks", [](SmallFile& f) { f.blockCount = kHuge; });
    add("attributes", [](SmallFile& f) { f.attributeCount = kHuge; });
    add("array elements", [](SmallFile& f) { f.arrayCount = kHuge; });
    // A 3 by 3 matrix needs nine floats, 36 bytes, but the record states 16 and holds 16, so type
    // and size contradict each other.
    add("array element type matrix3", [](SmallFile& f) { f.arrayType = Attribute::ATTRIB_TYPE_MATRIX3; });
    add("array element type 0 with a huge count", [](SmallFile& f) { f.arrayType = 0; f.arrayCount = kHuge; });
    add("packing definitions", [](SmallFile& f) { f.packingCount = kHuge; });
    add("implementations", [](SmallFile& f) { f.implementationCount = kHuge; });
    add("passes", [](SmallFile& f) { f.passCount = kHuge; });
    add("stages", [](SmallFile& f) { f.stageCount = kHuge; });
    add("entries", [](SmallFile& f) { f.entryCount = kHuge; });
    add("entry data", [](SmallFile& f) { f.dataSize = kHuge; });
    // The boundary case: a check that is off by one would accept this size, although it rejects
    // the huge ones.
    add("entry data one byte longer than the file", [](SmallFile& f) { f.dataPastTheEnd = true; });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t blocksBefore = test::LiveEngineBlocks();
        {
            NSBShaderPtr shader = new NSBShader;
            uint64_t allocated = 0;
            EXPECT_FALSE(LoadFromBytes(*shader, c.file.Build(), &allocated));
            // The limit leaves room for the few objects built before the damaged value is reached,
            // but not for a buffer sized by that value.
            EXPECT_LT(allocated, 16u * 1024u) << "nothing is allocated by a count or length the file cannot hold";
        }
        EXPECT_EQ(test::LiveEngineBlocks(), blocksBefore);
    }
}

TEST(NSBBinaryFile, AFailingUserDataBlockIsReportedByNumber)
{
    constexpr uint32_t v = NSBStream::VERSION_CURRENT;
    test::ByteWriter w;
    Header(w, v);
    Str(w, "Name");
    Str(w, "");
    // A data set is present and claims three blocks; only the first is complete.
    w.U32(1).U32(3);
    Str(w, "Good");
    w.U32(0).U32(0).U32(0).U32(0).U32(0).U32(0);
    Str(w, "Bad");
    w.U32(0).U32(1);  // one main entry that the file does not hold
    Str(w, "K");
    NSBShaderPtr shader = new NSBShader;
    // Must exist before the load, so that the report made during the load is recorded.
    test::ShaderReportRecorder reports;
    EXPECT_FALSE(LoadFromBytes(*shader, w.Data()));
    ASSERT_EQ(reports.GetReports().size(), 1u);
    // Blocks are numbered from 0, so the second block, "Bad", is reported as 1 of 3. The text is
    // compared exactly, double spaces included, and the count above allows no further report from
    // the entry that failed inside the block.
    EXPECT_EQ(reports.GetReports()[0].text, "* ERROR: NSBUserDefinedDataSet::LoadBinary\n    Failed to read block  1 of  3\n");
    EXPECT_EQ(reports.GetReports()[0].code, 1u);
    EXPECT_EQ(reports.GetReports()[0].extraCode, 0u);
    EXPECT_EQ(shader->GetUserDefinedDataSet(), nullptr) << "the half-read set is not attached";
}

TEST(NSBBinaryFile, ProgramFileNamesThatLeaveTheShaderFoldersFailTheLoad)
{
    struct Case {
        const char* file;
        bool accepted;
    };
    // Refused are a ".." that stands as a whole path part, even at the end, a drive letter with or
    // without a slash, and a leading slash or backslash. Two dots within a name, as in "a..b.vsh",
    // are accepted, so a plain search for ".." would be too strict.
    const Case cases[] = {
        {"Water.vsh", true},         {"Shaders/Water.vsh", true}, {"a..b.vsh", true},
        {"..\\Water.vsh", false},    {"a/../../b.vsh", false},    {"C:\\Water.vsh", false},
        {"c:Water.vsh", false},      {"\\Water.vsh", false},      {"/tmp/Water.vsh", false},
        {"\\\\server\\x.vsh", false}, {"Shaders\\..", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        NSBShaderPtr shader = new NSBShader;
        shader->SetName("Files");
        // Setting and saving take the name as it is; the check happens on loading. That lets the
        // test produce its files with the normal writer.
        shader->GetImplementation("I", true, 0)->GetPass(0, true)->SetProgramFile(NSBPass::PROGRAM_PIXEL,
                                                                                  NSBPass::FILE_XENON, c.file);
        const Bytes file = SaveToBytes(*shader, false);
        NSBShaderPtr loaded = new NSBShader;
        test::ShaderReportRecorder reports;
        EXPECT_EQ(LoadFromBytes(*loaded, file), c.accepted);
        if (!c.accepted) {
            ASSERT_EQ(reports.GetReports().size(), 1u);
            // The report has to contain the refused name as it stands in the file, so that a user
            // can find the entry.
            EXPECT_NE(reports.GetReports()[0].text.find(c.file), std::string::npos) << reports.GetReports()[0].text;
            EXPECT_EQ(reports.GetReports()[0].extraCode, 0u);
        }
    }
}
