// The vertex element packer: the table's conversions and the source an entry packs from.
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NiD3D10GeometryPacker.h"
#include "engine/main/geometry/NiAdditionalGeometryData.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/main/render/NiVertexInputEntry.h"
#include "engine/main/scene/NiNode.h"

#include <bit>

namespace {

using Decl = NiShaderDeclaration;
using Packer = NiD3D10GeometryPacker;
using test::D3D10RendererFixture;
using test::EngineArray;

// Gives the floats' in-memory bytes, four per value, because the packer reads and writes raw
// bytes. Comparing bytes also tells apart values that compare equal as floats, such as 0.0 and
// -0.0.
std::vector<uint8_t> FloatBytes(std::initializer_list<float> values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), std::data(values), bytes.size());
    return bytes;
}

// One element packed by the table's function for (type, kind) from `source` (null: no data).
std::vector<uint8_t> PackOne(uint32_t type, uint32_t kind, const std::vector<uint8_t>* source)
{
    const uint32_t size = NiD3D10VertexDescription::GetElementSize(type);
    // The 0xCD fill makes a byte that the function left alone stand out from a written 0 or 255.
    std::vector<uint8_t> out(size, 0xCD);
    Packer::PackRequest request;
    request.m_usDestType = static_cast<uint16_t>(type);
    request.m_usSourceKind = static_cast<uint16_t>(kind);
    request.m_usCount = 1;
    request.m_pvSource = source ? source->data() : nullptr;
    // The element size is that of the given bytes and not of the kind, so a three-byte source is
    // described as three bytes wide. With one element, the stride can equal the size.
    request.m_uiSourceElementSize = source ? static_cast<uint32_t>(source->size()) : 0;
    request.m_uiSourceStride = request.m_uiSourceElementSize;
    request.m_uiDestElementSize = size;
    request.m_uiDestStride = size;
    request.m_pvDest = out.data();
    const Packer::PackFunction function = Packer::GetPackFunction(type, kind);
    EXPECT_NE(function, nullptr);
    if (function) {
        // A pack function returns the number of bytes it wrote, which for one element is the
        // destination size.
        EXPECT_EQ(function(request), size);
    }
    return out;
}

TEST(NiD3D10GeometryPackerTable, ConvertsEachSourceToItsDestination)
{
    const std::vector<uint8_t> colour3 = FloatBytes({0.5f, 1.0f, 0.0f});
    const std::vector<uint8_t> xy = FloatBytes({1.5f, -2.0f});
    const std::vector<uint8_t> xyzw = FloatBytes({1.5f, -2.0f, 3.0f, 4.0f});
    const std::vector<uint8_t> bytes3 = {10, 20, 30};
    // Little-endian shorts 0xA111, 0xB222, 0xC333 and 0xD444, so the high byte is the second of
    // each pair.
    const std::vector<uint8_t> shorts4 = {0x11, 0xA1, 0x22, 0xB2, 0x33, 0xC3, 0x44, 0xD4};
    const std::vector<uint8_t> unorm2 = FloatBytes({0.5f, 1.0f});
    struct Case {
        const char* name;
        uint32_t type;
        uint32_t kind;
        const std::vector<uint8_t>* source;
        std::vector<uint8_t> expected;
    };
    // Floats are scaled by 255 and rounded: 0.5 * 255 = 127.5 becomes 128. What fills the missing
    // channels depends on both sides: UBYTE4N gets 255 after two floats but 0 after three bytes,
    // and with no source at all it gets zeros where a colour gets 255s.
    const Case cases[] = {
        {"three floats into a colour, alpha 255", Decl::SPTYPE_D3DCOLOR, 3, &colour3, {128, 255, 0, 255}},
        {"FLOAT2 into FLOAT4 pads with zeros", Decl::SPTYPE_FLOAT4, 2, &xy, FloatBytes({1.5f, -2.0f, 0.0f, 0.0f})},
        {"FLOAT4 into FLOAT2 keeps the first two", Decl::SPTYPE_FLOAT2, 4, &xyzw, FloatBytes({1.5f, -2.0f})},
        {"three bytes into a colour, alpha 255", Decl::SPTYPE_D3DCOLOR, 27, &bytes3, {10, 20, 30, 255}},
        {"four shorts into a colour: their high bytes", Decl::SPTYPE_D3DCOLOR, 16, &shorts4, {0xA1, 0xB2, 0xC3, 0xD4}},
        {"two floats into UBYTE4N, 255 for the rest", Decl::SPTYPE_UBYTE4N, 2, &unorm2, {128, 255, 255, 255}},
        {"no source into UBYTE4N gives zeros", Decl::SPTYPE_UBYTE4N, 2, nullptr, {0, 0, 0, 0}},
        {"no source into a colour gives 255s", Decl::SPTYPE_D3DCOLOR, 4, nullptr, {255, 255, 255, 255}},
        {"bytes into UBYTE4N pad with zeros", Decl::SPTYPE_UBYTE4N, 23, &bytes3, {10, 20, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PackOne(c.type, c.kind, c.source), c.expected);
    }
}

TEST(NiD3D10GeometryPackerTable, ColourChannelsAreHeldToTheByteRange)
{
    // The third value is a quiet NaN, built from its bits. The expected bytes show 1.5 held to
    // 255, -0.5 and the NaN held to 0, and 0.25 * 255 = 63.75 rounded to 64.
    const std::vector<uint8_t> outside = FloatBytes({1.5f, -0.5f, std::bit_cast<float>(0x7FC00000u), 0.25f});

    EXPECT_EQ(PackOne(Decl::SPTYPE_D3DCOLOR, 4, &outside), (std::vector<uint8_t>{255, 0, 0, 64}));
}

TEST(NiD3D10GeometryPackerTable, TypesFromShort2NOnHaveNoFunctions)
{
    // The loop relies on the types from SHORT2N up to and including NONE having consecutive
    // numbers.
    for (uint32_t type = Decl::SPTYPE_SHORT2N; type <= Decl::SPTYPE_NONE; ++type) {
        EXPECT_EQ(Packer::GetPackFunction(type, 1), nullptr) << type;
    }
    // Kind 0 still has a function, so a caller cannot take a non-null result to mean that
    // something will be written. Kind 33 has none.
    EXPECT_NE(Packer::GetPackFunction(Decl::SPTYPE_FLOAT1, 0), nullptr) << "kind 0 writes nothing";
    EXPECT_EQ(Packer::GetPackFunction(Decl::SPTYPE_FLOAT1, 33), nullptr);
}

class NiD3D10GeometryPackerTest : public D3D10RendererFixture, protected test::TwoPartitionSkin {
protected:
    // Builds a single entry and packs it for six vertices. A null skin packs straight from the
    // mesh, otherwise the partitions decide which vertices are read and in what order. The
    // caller's buffer needs room for each vertex that gets written at the given stride.
    bool Pack(int32_t parameter, uint32_t type, NiSkinInstance* skin, std::vector<uint8_t>& out, uint32_t stride)
    {
        NiVertexInputEntry entry;
        entry.Set(0, parameter, type, Decl::GetUsageName(Decl::SPUSAGE_POSITION), 0, 0);
        Packer::ElementRequest request;
        request.m_usVertexCount = 6;
        request.m_pkData = m_spData;
        request.m_pkSkin = skin;
        request.m_pkEntry = &entry;
        request.m_uiDestStride = stride;
        request.m_pvDest = out.data();
        return Packer::PackElement(request);
    }

};

TEST_F(NiD3D10GeometryPackerTest, PositionsArePackedThroughEachPartitionsVertexMap)
{
    std::vector<uint8_t> out(6 * 12);

    EXPECT_TRUE(Pack(Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, m_spSkin, out, 12));

    const NiSkinPartition::Partition* partitions = m_spSkin->GetSkinPartition()->GetPartitions();
    std::vector<float> expected;
    // The output runs in partition order: three vertices of the first, then three of the second,
    // each looked up through its own map. A mesh vertex named by both partitions would appear
    // twice. That makes 2 * 3 * 3 = 18 floats.
    for (uint32_t p = 0; p < 2; ++p) {
        for (uint32_t v = 0; v < 3; ++v) {
            const NiPoint3& position = m_spData->GetVertices()[partitions[p].m_pusVertexMap[v]];
            expected.insert(expected.end(), {position.x, position.y, position.z});
        }
    }
    std::vector<float> written(18);
    std::memcpy(written.data(), out.data(), out.size());
    EXPECT_EQ(written, expected);
}

TEST_F(NiD3D10GeometryPackerTest, ColourEntriesPackNormalisedBytesAndBlendIndicesTheirBytes)
{
    NiSkinPartition::Partition* partitions = m_spSkin->GetSkinPartition()->GetPartitions();
    ASSERT_NE(partitions[0].m_pucBonePalette, nullptr);
    // Each vertex has one palette byte here, so byte 1 belongs to vertex 1 and lands at output
    // offset 4. The other three components of that vertex are padded with zeros.
    partitions[0].m_pucBonePalette[1] = 7;
    std::vector<uint8_t> indices(6 * 4, 0xCD);
    std::vector<uint8_t> colours(6 * 4, 0xCD);

    // Both entries ask for D3DCOLOR, yet neither is packed as one: the parameter picks UBYTE4 for
    // blend indices and UBYTE4N for colours.
    EXPECT_TRUE(Pack(Decl::SHADERPARAM_BLENDINDICES, Decl::SPTYPE_D3DCOLOR, m_spSkin, indices, 4));
    EXPECT_TRUE(Pack(Decl::SHADERPARAM_COLOR, Decl::SPTYPE_D3DCOLOR, nullptr, colours, 4));

    EXPECT_EQ(std::vector<uint8_t>(indices.begin() + 4, indices.begin() + 8), (std::vector<uint8_t>{7, 0, 0, 0}))
        << "the palette byte as it is (UBYTE4)";
    EXPECT_EQ(std::vector<uint8_t>(colours.begin(), colours.begin() + 4), (std::vector<uint8_t>{128, 255, 0, 255}))
        << "the colour normalised (UBYTE4N)";
}

TEST_F(NiD3D10GeometryPackerTest, FourWeightsPerVertexPackThreeFloatsReadWithStride16)
{
    NiSkinPartition::Partition& partition = m_spSkin->GetSkinPartition()->GetPartitions()[0];
    // Four weights per vertex on the first partition, the second out of the way.
    float* weights = static_cast<float*>(NiMemAlloc(sizeof(float) * 12));
    for (int i = 0; i < 12; ++i) {
        weights[i] = float(i);
    }
    NiMemFree(partition.m_pfWeights);
    partition.m_pfWeights = weights;
    partition.m_usBonesPerVertex = 4;
    // Index 99 lies past the mesh, so the second partition is skipped. Without this its three
    // vertices would be written beyond the 36 bytes of the output.
    m_spSkin->GetSkinPartition()->GetPartitions()[1].m_pusVertexMap[0] = 99;
    std::vector<uint8_t> out(3 * 12);

    EXPECT_TRUE(Pack(Decl::SHADERPARAM_BLENDWEIGHT, Decl::SPTYPE_FLOAT3, m_spSkin, out, 12));

    std::vector<float> written(9);
    std::memcpy(written.data(), out.data(), out.size());
    // The source advances by four floats (16 bytes) per vertex while three are copied, so vertex 1
    // starts at weight 4 and weights 3, 7 and 11 are dropped.
    EXPECT_EQ(written, (std::vector<float>{0, 1, 2, 4, 5, 6, 8, 9, 10}));
}

TEST_F(NiD3D10GeometryPackerTest, ElementsThatCannotBePackedFail)
{
    // Sixteen bytes per vertex is enough for the widest type asked for below, FLOAT4.
    std::vector<uint8_t> out(6 * 16);

    EXPECT_FALSE(Pack(Decl::SHADERPARAM_POSITION, Decl::SPTYPE_SHORT2N, nullptr, out, 16)) << "no SHORT2N functions";
    EXPECT_FALSE(Pack(Decl::SHADERPARAM_BLENDWEIGHT, Decl::SPTYPE_FLOAT3, nullptr, out, 16)) << "no partition";
    // The cast is needed because the literal is unsigned while the parameter is a signed 32-bit
    // number.
    EXPECT_FALSE(Pack(int32_t(0x80000003), Decl::SPTYPE_FLOAT4, nullptr, out, 16)) << "no extra-data stream";
    EXPECT_FALSE(Pack(Decl::SHADERPARAM_POSITION, Decl::SPTYPE_NONE, nullptr, out, 16));
    // The same mesh and buffer succeed with a supported type, which shows that the failures above
    // come from the entries and not from the setup.
    EXPECT_TRUE(Pack(Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, nullptr, out, 16));
}

TEST_F(NiD3D10GeometryPackerTest, APartitionNamingAVertexPastTheMeshIsSkipped)
{
    // One bad index drops the whole partition, not just that vertex, and the call still reports
    // success.
    m_spSkin->GetSkinPartition()->GetPartitions()[0].m_pusVertexMap[1] = 6;
    std::vector<uint8_t> out(6 * 12, 0xCD);

    EXPECT_TRUE(Pack(Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, m_spSkin, out, 12));

    const NiSkinPartition::Partition& second = m_spSkin->GetSkinPartition()->GetPartitions()[1];
    float first[3];
    std::memcpy(first, out.data(), sizeof first);
    // A skipped partition leaves no gap: the second one's vertices start at offset 0 and not at 3
    // * 12 = 36, where the fill must remain.
    EXPECT_EQ(first[0], m_spData->GetVertices()[second.m_pusVertexMap[0]].x) << "the second partition comes first";
    EXPECT_EQ(out[3 * 12], 0xCD) << "nothing written past it";
}

} // namespace
