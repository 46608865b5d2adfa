// Vertex descriptions: input elements, offsets and strides from a shader declaration.
#include "D3D10RendererFixture.h"

#include "engine/main/render/NiVertexInputEntry.h"

namespace {

using Decl = NiShaderDeclaration;
using test::D3D10RendererFixture;

// Adds nothing to the base fixture; the derived class gives these tests a suite of their own.
class NiD3D10VertexDescriptionTest : public D3D10RendererFixture {};

TEST_F(NiD3D10VertexDescriptionTest, EntriesArePackedTightlyInOrder)
{
    NiD3D10VertexDescriptionPtr description = Describe({{Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3},
                                                        {Decl::SHADERPARAM_TEXCOORD0, Decl::SPTYPE_FLOAT2},
                                                        {Decl::SHADERPARAM_COLOR, Decl::SPTYPE_D3DCOLOR}});

    // FLOAT3 takes 12 bytes, FLOAT2 takes 8 and D3DCOLOR takes 4. The offsets are thus 0, 12 and
    // 12 + 8 = 20, and the stride is 20 + 4 = 24.
    EXPECT_EQ(description->GetStreamStride(0), 24u);
    EXPECT_EQ(description->GetEntryOffset(0, 0), 0);
    EXPECT_EQ(description->GetEntryOffset(0, 1), 12);
    EXPECT_EQ(description->GetEntryOffset(0, 2), 20);
    // Stops the test on a wrong count, because the loop below reads three elements.
    ASSERT_EQ(description->GetInputElementCount(), 3u);
    const D3D10_INPUT_ELEMENT_DESC* elements = description->GetInputElements();
    const DXGI_FORMAT formats[3] = {DXGI_FORMAT_R32G32B32_FLOAT, DXGI_FORMAT_R32G32_FLOAT,
                                    DXGI_FORMAT_R8G8B8A8_UNORM};
    const char* semantics[3] = {"POSITION", "TEXCOORD", "COLOR"};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(elements[i].Format, formats[i]);
        EXPECT_STREQ(elements[i].SemanticName, semantics[i]);
        EXPECT_EQ(elements[i].InputSlot, 0u);
        EXPECT_EQ(elements[i].InputSlotClass, D3D10_INPUT_PER_VERTEX_DATA);
    }
    // The element given to Direct3D must carry the same offset as GetEntryOffset reports for that
    // entry.
    EXPECT_EQ(elements[2].AlignedByteOffset, 20u);
    // These lines pin the numbers behind the format names. The loop compares names with names and
    // would pass with any numbering.
    EXPECT_EQ(static_cast<int>(formats[0]), 6);
    EXPECT_EQ(static_cast<int>(formats[1]), 16);
    EXPECT_EQ(static_cast<int>(formats[2]), 28);
}

TEST_F(NiD3D10VertexDescriptionTest, QueriesOutOfRangeAnswerNothing)
{
    NiD3D10VertexDescriptionPtr description;
    // Four entries and one stream: entry 5 and stream 1 both lie past the end. Offsets answer -1,
    // since 0 is a valid offset, and strides answer 0.
    ASSERT_TRUE(NiD3D10VertexDescription::Create(4, 1, description));

    EXPECT_EQ(description->GetEntryOffset(0, 5), -1);
    EXPECT_EQ(description->GetEntryOffset(1, 0), -1);
    EXPECT_EQ(description->GetStreamStride(1), 0u);
}

TEST_F(NiD3D10VertexDescriptionTest, EntriesWithoutAParameterOrTypeAreSkipped)
{
    NiD3D10VertexDescriptionPtr description = Describe({{Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3},
                                                        {Decl::SHADERPARAM_NORMAL, Decl::SPTYPE_NONE},
                                                        {Decl::SHADERPARAM_COLOR, Decl::SPTYPE_FLOAT4}});
    // The opposite gap to the normal above: this entry has a type but no parameter.
    description->DefineEntry(0, 3, Decl::SHADERPARAM_NONE, Decl::SPTYPE_FLOAT2, Decl::GetUsageName(Decl::SPUSAGE_TEXCOORD),
                             0, 0);

    // Position and colour remain, 12 + 16 = 28 bytes. Skipped entries take no space, so colour
    // starts at 12, yet it is still asked for as entry 2 although there are two input elements.
    EXPECT_EQ(description->GetStreamStride(0), 28u);
    EXPECT_EQ(description->GetInputElementCount(), 2u);
    EXPECT_EQ(description->GetEntryOffset(0, 2), 12);
}

TEST_F(NiD3D10VertexDescriptionTest, AChangedDeclarationIsRebuiltAtTheNextQuery)
{
    NiD3D10VertexDescriptionPtr description = Describe({{Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3},
                                                        {Decl::SHADERPARAM_NORMAL, Decl::SPTYPE_NONE}});
    // This query has to come before the change: it makes the description work out a layout without
    // the normal, which the next query must not reuse.
    ASSERT_EQ(description->GetStreamStride(0), 12u);

    description->DefineEntry(1, Decl::SHADERPARAM_NORMAL, Decl::SPTYPE_FLOAT3, 0);

    // The normal now has a type and counts: 12 + 12 = 24.
    EXPECT_EQ(description->GetStreamStride(0), 24u);
    EXPECT_EQ(description->GetInputElementCount(), 2u);
}

TEST_F(NiD3D10VertexDescriptionTest, SixteenStreamsAreTooMany)
{
    NiD3D10VertexDescriptionPtr description;

    // The limit lies between 15 and 16 streams. A refused Create leaves the pointer null, and the
    // same pointer can then be used for a call that succeeds.
    EXPECT_FALSE(NiD3D10VertexDescription::Create(2, 16, description));
    EXPECT_EQ(description, nullptr);
    EXPECT_TRUE(NiD3D10VertexDescription::Create(2, 15, description));
    EXPECT_NE(description, nullptr);
}

} // namespace
