// Shader declarations: setting and clearing entries, the modified flag, merging input lists, a
// geometry's own inputs and building a geometry's declaration from what its materials ask for.
#include "GeometryTestClasses.h"
#include "MaterialTestClasses.h"
#include "SkinTestSupport.h"
#include "support/engine/TestRenderer.h"

#include "support/engine/VertexInputs.h"

#include "engine/main/render/NiShaderDeclaration.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/main/render/NiVertexInputEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::CountingMaterial;
using test::InputNames;
using test::MakeInput;
using test::TestGeometry;
using test::TestGeometryData;
using test::TestRenderer;

namespace {

using Decl = NiShaderDeclaration;
using Names = std::vector<std::string>;

// The declaration's entries of one stream as "USAGE index", in entry order.
Names StreamNames(const NiShaderDeclaration& declaration, uint32_t stream)
{
    Names names;
    const Decl::Stream* record = declaration.GetStream(stream);
    // A stream that does not exist gives an empty list. The entry count reaches to the highest
    // defined entry, so an undefined entry below it would be listed too, with its default usage.
    for (uint32_t i = 0; record && i < record->m_uiEntryCount; ++i) {
        // GetEntry takes the entry first and the stream second, the reverse of the order in the
        // long DefineEntry.
        const NiVertexInputEntry* entry = declaration.GetEntry(i, stream);
        names.push_back(std::string(entry->m_kUsage.CStr()) + " " + std::to_string(entry->m_iUsageIndex));
    }
    return names;
}

// Positions, normals and two texture sets for three vertices.
NiPointer<TestGeometryData> NormalsAndTwoTextureSets()
{
    // The empty third list means no colours. Six coordinate pairs serve three vertices in two
    // sets, and the final 2 is that number of sets.
    return new TestGeometryData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {},
                                {{0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0}, {0, 1}}, 2);
}

// The LIST reply makes the material answer with exactly these inputs, whatever vertex data the
// geometry has.
NiPointer<CountingMaterial> AskingFor(const char* name, const std::vector<NiVertexInputEntry>& inputs)
{
    NiPointer<CountingMaterial> material = new CountingMaterial(name);
    material->m_kInputs = inputs;
    material->m_eInputsReply = CountingMaterial::LIST;
    return material;
}

} // namespace

// The modified flag tells whether the stored contents changed, not whether DefineEntry was called:
// redefining an entry with equal values succeeds and leaves the flag alone.
TEST(NiShaderDeclaration, AnEntryEqualToTheStoredOneChangesNothing)
{
    // Four entries per stream and two streams, so entry 3 of stream 1 below is the very last one.
    NiShaderDeclarationPtr declaration = new NiShaderDeclaration(4, 2);
    EXPECT_STREQ(declaration->GetType()->GetName(), "NiShaderDeclaration");
    EXPECT_FALSE(declaration->IsModified());
    const NiSharedString& position = Decl::GetUsageName(Decl::SPUSAGE_POSITION);
    const NiVertexInputEntry* fresh = declaration->GetEntry(3, 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->m_iParameter, Decl::SHADERPARAM_NONE);
    EXPECT_EQ(fresh->m_uiDataType, uint32_t{Decl::SPTYPE_NONE});
    EXPECT_EQ(fresh->m_kUsage, position);

    // These values equal the defaults of a fresh entry, so the call returns true yet neither
    // raises the flag nor extends the stream's entry count.
    EXPECT_TRUE(declaration->DefineEntry(1, 3, Decl::SHADERPARAM_NONE, Decl::SPTYPE_NONE, position, 0, 0));
    EXPECT_FALSE(declaration->IsModified()) << "a fresh entry defined as it is";
    EXPECT_EQ(declaration->GetStream(1)->m_uiEntryCount, 0u);

    EXPECT_TRUE(declaration->DefineEntry(1, 2, Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, position, 0, 9));
    EXPECT_TRUE(declaration->IsModified());
    // The count is the highest defined index plus one: defining entry 2 gives 3, although entries
    // 0 and 1 still hold their defaults.
    EXPECT_EQ(declaration->GetStream(1)->m_uiEntryCount, 3u);
    EXPECT_EQ(declaration->GetEntry(2, 1)->m_uiExtraData, 9u);
    // The flag stays up until it is cleared, so without this the next check could not show that
    // the repeated definition changed nothing.
    declaration->ClearModified();
    EXPECT_TRUE(declaration->DefineEntry(1, 2, Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, position, 0, 9));
    EXPECT_FALSE(declaration->IsModified()) << "the same entry again";

    // Clearing puts the parameter and type back to none and counts as a change, because the entry
    // held a real position before.
    EXPECT_TRUE(declaration->ClearEntry(2, 1));
    EXPECT_TRUE(declaration->IsModified());
    EXPECT_EQ(declaration->GetEntry(2, 1)->m_iParameter, Decl::SHADERPARAM_NONE);
    EXPECT_EQ(declaration->GetEntry(2, 1)->m_uiDataType, uint32_t{Decl::SPTYPE_NONE});
}

// Refusals must have no side effects: each bad index returns false and leaves the modified flag
// down. Blend weights are the one case here where the stored type differs from the type asked for.
TEST(NiShaderDeclaration, EntriesOutOfRangeAreRefusedAndBlendWeightsAreThreeFloats)
{
    // Two entries and one stream, so the valid entries are 0 and 1 and the only valid stream is 0.
    NiShaderDeclarationPtr declaration = new NiShaderDeclaration(2, 1);
    const NiSharedString& position = Decl::GetUsageName(Decl::SPUSAGE_POSITION);
    // The three calls cover entry 2 in the long form, stream 1 in the long form, and entry 2 in
    // the short form, which takes no usage or stream.
    EXPECT_FALSE(declaration->DefineEntry(0, 2, Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, position, 0, 0));
    EXPECT_FALSE(declaration->DefineEntry(1, 0, Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, position, 0, 0));
    EXPECT_FALSE(declaration->DefineEntry(2, Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, 0));
    // ClearEntry takes the entry first: this call fails on stream 1 and the next one on entry 2.
    EXPECT_FALSE(declaration->ClearEntry(0, 1));
    EXPECT_FALSE(declaration->ClearEntry(2, 0));
    EXPECT_FALSE(declaration->IsModified());
    EXPECT_EQ(declaration->GetEntry(2, 0), nullptr);
    EXPECT_EQ(declaration->GetStream(1), nullptr);

    // The request is for one float, but the entry must come out as three. A caller that lays out
    // vertex data by the type it passed in would disagree with the declaration.
    ASSERT_TRUE(declaration->DefineEntry(1, Decl::SHADERPARAM_BLENDWEIGHT, Decl::SPTYPE_FLOAT1, 0));
    EXPECT_EQ(declaration->GetEntry(1, 0)->m_uiDataType, uint32_t{Decl::SPTYPE_FLOAT3});

    // A declaration without entries or streams can be made, but then even entry 0 is out of range.
    NiShaderDeclarationPtr empty = new NiShaderDeclaration(0, 0);
    EXPECT_FALSE(empty->DefineEntry(0, Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, 0));
}

// The short form looks up the usage name and usage index from the parameter number, and refuses a
// number that has no usage.
TEST(NiShaderDeclaration, TheShortFormTakesUsageAndIndexFromTheParameter)
{
    struct Case {
        int32_t parameter;
        const char* usage;  // null: refused
        int32_t usageIndex;
    };
    // Texture sets share one usage and differ by index: parameter 8 gives TEXCOORD 3, and 6, used
    // in later tests, gives TEXCOORD 1, so the index is the parameter minus five. Unassigned 15,
    // the none value and a negative number are all refused.
    const Case cases[] = {
        {Decl::SHADERPARAM_POSITION, "POSITION", 0},    {Decl::SHADERPARAM_BLENDWEIGHT, "BLENDWEIGHT", 0},
        {Decl::SHADERPARAM_BLENDINDICES, "BLENDINDICES", 0}, {Decl::SHADERPARAM_NORMAL, "NORMAL", 0},
        {Decl::SHADERPARAM_COLOR, "COLOR", 0},          {Decl::SHADERPARAM_TEXCOORD0, "TEXCOORD", 0},
        {8, "TEXCOORD", 3},                             {Decl::SHADERPARAM_TEXCOORD7, "TEXCOORD", 7},
        {Decl::SHADERPARAM_TANGENT, "TANGENT", 0},      {Decl::SHADERPARAM_BINORMAL, "BINORMAL", 0},
        {15, nullptr, 0},                               {Decl::SHADERPARAM_NONE, nullptr, 0},
        {-5, nullptr, 0},
    };
    for (const Case& c : cases) {
        // A new declaration for each case keeps the modified flag of an accepted parameter from
        // reaching a refused one.
        NiShaderDeclarationPtr declaration = new NiShaderDeclaration(1, 1);
        const bool defined = declaration->DefineEntry(0, c.parameter, Decl::SPTYPE_FLOAT4, 0);
        EXPECT_EQ(defined, c.usage != nullptr) << c.parameter;
        // After a refusal the entry still holds its defaults, so there is nothing further to
        // compare.
        if (!c.usage) {
            EXPECT_FALSE(declaration->IsModified()) << c.parameter;
            continue;
        }
        const NiVertexInputEntry* entry = declaration->GetEntry(0, 0);
        EXPECT_STREQ(entry->m_kUsage.CStr(), c.usage) << c.parameter;
        EXPECT_EQ(entry->m_iUsageIndex, c.usageIndex) << c.parameter;
        EXPECT_EQ(entry->m_iParameter, c.parameter);
        EXPECT_EQ(entry->m_uiExtraData, 0u);
    }
}

// MergeInputs appends to the first array the inputs of the second that are not there yet, and
// count carries the running total from one call to the next. It returns false when an input had to
// be dropped for lack of room.
TEST(NiShaderDeclaration, MergeInputsKeepsOneEntryPerUsageAndAtMostSixteen)
{
    NiVertexInputEntry merged[Decl::MAX_INPUTS];
    NiVertexInputEntry list[Decl::MAX_INPUTS];
    uint32_t count = 0;
    test::WriteInputs(list, {MakeInput(Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, Decl::SPUSAGE_POSITION, 0),
                             MakeInput(Decl::SHADERPARAM_TEXCOORD0, Decl::SPTYPE_FLOAT2, Decl::SPUSAGE_TEXCOORD, 0)});
    // The count starts at zero, so both inputs are new and it becomes two.
    EXPECT_TRUE(Decl::MergeInputs(merged, list, count));
    // TEXCOORD 0 comes again with a different type. Usage and index alone decide what is the same
    // input, so only TEXCOORD 1 is added and the count goes from two to three.
    test::WriteInputs(list, {MakeInput(Decl::SHADERPARAM_TEXCOORD0, Decl::SPTYPE_FLOAT4, Decl::SPUSAGE_TEXCOORD, 0),
                             MakeInput(6, Decl::SPTYPE_FLOAT2, Decl::SPUSAGE_TEXCOORD, 1)});
    EXPECT_TRUE(Decl::MergeInputs(merged, list, count));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(merged[1].m_uiDataType, uint32_t{Decl::SPTYPE_FLOAT2}) << "the first asker's entry stays";

    // Seventeen distinct inputs: the first sixteen are kept.
    std::vector<NiVertexInputEntry> many;
    // Fifteen entries leave one place in the sixteen-entry array for the end entry. The usage
    // index makes each of them a distinct input.
    for (int32_t i = 0; i < 15; ++i) {
        many.push_back(MakeInput(Decl::SHADERPARAM_NONE, Decl::SPTYPE_FLOAT1, Decl::SPUSAGE_FOG, i));
    }
    NiVertexInputEntry big[Decl::MAX_INPUTS];
    test::WriteInputs(big, many);
    // Three entries are already there, and fifteen more would make eighteen. FOG 0 to FOG 12 fill
    // places 3 to 15, FOG 13 and FOG 14 find no room, and the result is false.
    EXPECT_FALSE(Decl::MergeInputs(merged, big, count));
    EXPECT_EQ(count, Decl::MAX_INPUTS);
    EXPECT_EQ(merged[15].m_iUsageIndex, 12) << "FOG 12 was the sixteenth";

    // A list that fills its sixteen entries without an end entry is read no further.
    NiVertexInputEntry unterminated[Decl::MAX_INPUTS];
    // Every place holds the same input, so there is no end entry to stop at and only the array
    // size can bound the reading.
    for (NiVertexInputEntry& entry : unterminated) {
        entry = MakeInput(Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, Decl::SPUSAGE_POSITION, 0);
    }
    // A new count of zero makes the merge start over at the front of the merged array, and what
    // the earlier merges left there is ignored.
    uint32_t single = 0;
    // Fifteen of the sixteen copies are repeats. Repeats are not dropped inputs, so the result is
    // true with a count of one.
    EXPECT_TRUE(Decl::MergeInputs(merged, unterminated, single));
    EXPECT_EQ(single, 1u);
}

// GetGeometryInputs derives the list from the arrays the geometry's data holds and, for a skinned
// geometry, from its skin partition. The expected lists also fix the order of the entries.
TEST(NiShaderDeclaration, GeometryInputsFollowTheVertexDataTheGeometryHas)
{
    NiVertexInputEntry entries[Decl::MAX_INPUTS];
    NiPointer<TestGeometry> plain = new TestGeometry(NormalsAndTwoTextureSets());
    Decl::GetGeometryInputs(entries, plain);
    EXPECT_EQ(InputNames(entries), (Names{"POSITION 0", "NORMAL 0", "TEXCOORD 0", "TEXCOORD 1"}));
    // The second texture set gets parameter 6, one above the first set's.
    EXPECT_EQ(entries[3].m_iParameter, 6);
    EXPECT_EQ(entries[3].m_uiDataType, uint32_t{Decl::SPTYPE_FLOAT2});

    // Colours, and binormals and tangents with a tangent-space method.
    const std::vector<NiPoint3> normals(9, NiPoint3(0, 0, 1));
    NiPointer<TestGeometry> tangents = new TestGeometry(new TestGeometryData(
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, normals, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}, {}, 0, 0x1000));
    Decl::GetGeometryInputs(entries, tangents);
    // Colour comes before the tangent-space vectors, and there is no TEXCOORD because the data was
    // made with no texture sets.
    EXPECT_EQ(InputNames(entries), (Names{"POSITION 0", "NORMAL 0", "COLOR 0", "BINORMAL 0", "TANGENT 0"}));
    EXPECT_EQ(entries[2].m_uiDataType, uint32_t{Decl::SPTYPE_D3DCOLOR});

    // A skin whose first partition holds five bones: blend weights and indices.
    NiPointer<NiTriShapeData> data = test::MakeTriangleData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    // Each pair is a vertex and its weight. Vertex 0 is shared by bones 0 and 1, vertex 1 belongs
    // to bone 2 and vertex 2 is shared by bones 3 and 4, so the weights of each vertex add up to
    // one and the single triangle needs all five bones.
    NiSkinDataPtr skinData = test::MakeSkinData({test::BoneWeights{{0, 0.5f}}, test::BoneWeights{{0, 0.5f}},
                                                 test::BoneWeights{{1, 1.0f}}, test::BoneWeights{{2, 0.5f}},
                                                 test::BoneWeights{{2, 0.5f}}});
    NiSkinPartitionPtr partition = new NiSkinPartition();
    ASSERT_TRUE(partition->MakePartitions(data, skinData, 5, 4, true));
    // These two checks guard the setup: were the bones spread over several partitions, the first
    // would hold fewer than five and the expectation of blend indices would have no basis.
    ASSERT_EQ(partition->GetPartitionCount(), 1u);
    ASSERT_EQ(partition->GetPartitions()[0].m_usBones, 5u);
    NiSkinInstancePtr skin = new NiSkinInstance(skinData, nullptr, nullptr);
    skin->SetSkinPartition(partition);
    // This triangle data has no normals, colours or texture sets, so whatever follows the position
    // comes from the skin.
    NiPointer<TestGeometry> skinned = new TestGeometry(data);
    skinned->SetSkinInstance(skin);
    Decl::GetGeometryInputs(entries, skinned);
    EXPECT_EQ(InputNames(entries), (Names{"POSITION 0", "BLENDWEIGHT 0", "BLENDINDICES 0"}));
    EXPECT_EQ(entries[2].m_uiDataType, uint32_t{Decl::SPTYPE_UBYTE4});

    // Four bones need no indices.
    NiSkinDataPtr fourBones = test::MakeSkinData({test::BoneWeights{{0, 1.0f}}, test::BoneWeights{{1, 1.0f}},
                                                  test::BoneWeights{{2, 0.5f}}, test::BoneWeights{{2, 0.5f}}});
    NiSkinPartitionPtr small = new NiSkinPartition();
    ASSERT_TRUE(small->MakePartitions(data, fourBones, 4, 4, true));
    // Only the partition is exchanged; the skin instance was built on the five-bone data and keeps
    // it. The indices vanish all the same, so the choice follows the partition's bone count.
    skin->SetSkinPartition(small);
    Decl::GetGeometryInputs(entries, skinned);
    EXPECT_EQ(InputNames(entries), (Names{"POSITION 0", "BLENDWEIGHT 0"}));
}

// Inputs from all of a geometry's materials are merged into one declaration, so an input that two
// materials want takes one entry.
TEST(NiShaderDeclaration, MaterialsAskingForOneInputGiveOneEntry)
{
    // CreateForGeometry needs a renderer to exist, and constructing this one is enough for it to
    // be found.
    NiPointer<TestRenderer> renderer = new TestRenderer();
    NiPointer<CountingMaterial> active = AskingFor(
        "Active", {MakeInput(Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, Decl::SPUSAGE_POSITION, 0),
                   MakeInput(Decl::SHADERPARAM_TEXCOORD0, Decl::SPTYPE_FLOAT2, Decl::SPUSAGE_TEXCOORD, 0)});
    NiPointer<CountingMaterial> other = AskingFor(
        "Other", {MakeInput(Decl::SHADERPARAM_TEXCOORD0, Decl::SPTYPE_FLOAT2, Decl::SPUSAGE_TEXCOORD, 0)});
    NiPointer<TestGeometry> geometry = new TestGeometry(NormalsAndTwoTextureSets());
    geometry->AttachMaterial(other);
    // AddMaterial makes the material active. The other one was attached earlier, yet the expected
    // order below starts with POSITION, which only the active material lists, so the active one
    // must be asked first.
    geometry->AddMaterial(active);

    ASSERT_TRUE(Decl::CreateForGeometry(geometry));
    NiShaderDeclaration* declaration = geometry->GetShaderDecl();
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(declaration->GetStreamCount(), 1u);
    // Three inputs were asked for, but two of them are the same TEXCOORD 0, which leaves two
    // entries.
    EXPECT_EQ(declaration->GetEntriesPerStream(), 2u);
    EXPECT_EQ(StreamNames(*declaration, 0), (Names{"POSITION 0", "TEXCOORD 0"}));
    // One question per material is enough: the answers are gathered once, not once to count and
    // again to fill.
    EXPECT_EQ(active->m_uiInputQuestions, 1u);
    EXPECT_EQ(other->m_uiInputQuestions, 1u);
    EXPECT_EQ(renderer->CallCount("CreateShaderDeclaration"), 1u);
}

// With this reply the declaration follows the geometry's vertex data instead of a list of the
// material's own, so all four of its inputs appear.
TEST(NiShaderDeclaration, AMaterialAskingForTheGeometrysInputsGetsThemInOneStream)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    NiPointer<CountingMaterial> material = new CountingMaterial("Lit");
    material->m_eInputsReply = CountingMaterial::ASK_GEOMETRY;
    NiPointer<TestGeometry> geometry = new TestGeometry(NormalsAndTwoTextureSets());
    geometry->AddMaterial(material);

    ASSERT_TRUE(Decl::CreateForGeometry(geometry));
    NiShaderDeclaration* declaration = geometry->GetShaderDecl();
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(declaration->GetStreamCount(), 1u);
    EXPECT_EQ(StreamNames(*declaration, 0), (Names{"POSITION 0", "NORMAL 0", "TEXCOORD 0", "TEXCOORD 1"}));
    EXPECT_TRUE(declaration->IsModified()) << "the renderer builds its side from it";
}

// The last argument of MakeInput is the stream, and zero when left out. The stream count is the
// highest stream plus one, so using 0 and 2 gives three.
TEST(NiShaderDeclaration, EntriesOnStreamsZeroAndTwoMakeThreeStreams)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    NiPointer<CountingMaterial> material = AskingFor(
        "Split", {MakeInput(Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, Decl::SPUSAGE_POSITION, 0, 0),
                  MakeInput(Decl::SHADERPARAM_COLOR, Decl::SPTYPE_D3DCOLOR, Decl::SPUSAGE_COLOR, 0, 2),
                  MakeInput(Decl::SHADERPARAM_NORMAL, Decl::SPTYPE_FLOAT3, Decl::SPUSAGE_NORMAL, 0, 0)});
    NiPointer<TestGeometry> geometry = new TestGeometry(NormalsAndTwoTextureSets());
    geometry->AddMaterial(material);

    ASSERT_TRUE(Decl::CreateForGeometry(geometry));
    NiShaderDeclaration* declaration = geometry->GetShaderDecl();
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(declaration->GetStreamCount(), 3u);
    // Every stream gets the same room, set by the fullest: stream 0 has two entries and stream 2
    // has one.
    EXPECT_EQ(declaration->GetEntriesPerStream(), 2u);
    // Entries are numbered within their stream, so NORMAL follows POSITION directly although COLOR
    // stands between them in the material's list.
    EXPECT_EQ(StreamNames(*declaration, 0), (Names{"POSITION 0", "NORMAL 0"}));
    EXPECT_EQ(StreamNames(*declaration, 1), Names{}) << "the middle stream stays empty";
    EXPECT_EQ(StreamNames(*declaration, 2), (Names{"COLOR 0"}));
}

// Each way of failing must leave the geometry's present declaration in place. The steps build on
// each other: no renderer, then nobody listing inputs, then a renderer that makes nothing, and at
// last a success that replaces it.
TEST(NiShaderDeclaration, NobodyAnsweringKeepsTheOldDeclaration)
{
    // The geometry is set up before any renderer exists, which the first failure below relies on.
    NiPointer<TestGeometry> geometry = new TestGeometry(NormalsAndTwoTextureSets());
    NiPointer<CountingMaterial> silent = new CountingMaterial("Silent");
    geometry->AddMaterial(silent);
    NiShaderDeclarationPtr old = new NiShaderDeclaration(1, 1);
    geometry->SetShaderDecl(old);

    EXPECT_FALSE(Decl::CreateForGeometry(nullptr));
    EXPECT_FALSE(Decl::CreateForGeometry(geometry)) << "no renderer to make a declaration";

    NiPointer<TestRenderer> renderer = new TestRenderer();
    renderer->UseRendererDefaultMaterial();  // a material that lists no inputs either
    NiMaterial* defaultMaterial = renderer->GetDefaultMaterial();
    ASSERT_NE(defaultMaterial, nullptr);
    EXPECT_FALSE(Decl::CreateForGeometry(geometry));
    // With no inputs gathered the call stops before the renderer is asked for a declaration, and
    // the old one is kept.
    EXPECT_EQ(geometry->GetShaderDecl(), old.Get());
    EXPECT_FALSE(renderer->WasCalled("CreateShaderDeclaration"));
    // The default material stands second, behind the silent one at index 0: it was attached in
    // order to be asked.
    EXPECT_EQ(geometry->FindMaterialIndex(defaultMaterial), 1) << "the default material was asked too";
    EXPECT_EQ(geometry->GetActiveMaterial(), silent.Get()) << "and the active material stays";

    // A renderer that makes no declaration.
    silent->m_eInputsReply = CountingMaterial::ASK_GEOMETRY;
    renderer->FailOperation("CreateShaderDeclaration");
    EXPECT_FALSE(Decl::CreateForGeometry(geometry));
    EXPECT_EQ(geometry->GetShaderDecl(), old.Get());
    renderer->SucceedOperation("CreateShaderDeclaration");
    EXPECT_TRUE(Decl::CreateForGeometry(geometry));
    EXPECT_NE(geometry->GetShaderDecl(), old.Get());
    // The local pointer holds the one reference left, so replacing the declaration also released
    // the old one.
    EXPECT_EQ(old->GetRefCount(), 1u) << "the geometry let the old declaration go";
}

// The default material is attached to the geometry when it was not there already, but it never
// takes the place of the active material.
TEST(NiShaderDeclaration, TheDefaultMaterialIsAskedWhenNothingElseListsInputs)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    renderer->UseRendererDefaultMaterial();
    // This geometry starts without materials, so the one counted below can only be the renderer's
    // default.
    NiPointer<TestGeometry> bare = new TestGeometry(NormalsAndTwoTextureSets());
    EXPECT_FALSE(Decl::CreateForGeometry(bare)) << "the test's default material lists nothing";
    EXPECT_EQ(bare->GetMaterialCount(), 1u) << "it was attached";
    EXPECT_EQ(bare->GetActiveMaterial(), nullptr) << "without becoming active";

    // A default material that answers: its inputs are merged with the active material's.
    NiPointer<CountingMaterial> fallback = AskingFor(
        "Fallback", {MakeInput(Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, Decl::SPUSAGE_POSITION, 0),
                     MakeInput(Decl::SHADERPARAM_COLOR, Decl::SPTYPE_D3DCOLOR, Decl::SPUSAGE_COLOR, 0)});
    NiPointer<CountingMaterial> active = AskingFor(
        "Active", {MakeInput(Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, Decl::SPUSAGE_POSITION, 0)});
    NiPointer<TestGeometry> geometry = new TestGeometry(NormalsAndTwoTextureSets());
    geometry->AttachMaterial(fallback);
    geometry->AddMaterial(active);
    // The fallback is now both attached to the geometry and the renderer's default, which gives
    // two reasons to ask it.
    renderer->SetDefaultMaterial(fallback);
    ASSERT_TRUE(Decl::CreateForGeometry(geometry));
    // POSITION is in both lists and appears once, placed first by the active material; COLOR is
    // added from the fallback.
    EXPECT_EQ(StreamNames(*geometry->GetShaderDecl(), 0), (Names{"POSITION 0", "COLOR 0"}));
    EXPECT_EQ(fallback->m_uiInputQuestions, 1u) << "asked once, as the default material";
}
