// Direct3D 9 shader declarations: the element layout on Wine's device, the stream limit, the
// semantic table, the packing table's routines and packing a partition's palette bytes.
#include "DrawTestSupport.h"

#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/dx9/NiDX9BufferSlice.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/dx9/NiDX9VertexElementConverter.h"
#include "engine/main/geometry/NiTriShapeData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using test::RealRenderer;
using Decl = NiShaderDeclaration;
using Converter = NiDX9VertexElementConverter;

// Layout follows entry order inside each stream: FLOAT3 takes 12 bytes, so the three entries of
// stream 0 start at 0, 12 and 24, and the FLOAT2 brings the stride to 24 + 8 = 32. Stream 1 starts
// again at offset 0 with its single 4-byte colour.
TEST(NiD3DShaderDeclaration, StreamsPackTightlyInEntryOrder)
{
    RealRenderer real;
    ASSERT_TRUE(real.IsValid()) << real.Error();
    // Room for four entries in each of two streams. Entries left undefined add neither an element
    // nor bytes to the stride.
    NiPointer<NiD3DShaderDeclaration> declaration = NiTypeCastTo<NiD3DShaderDeclaration>(
        real.Renderer()->CreateShaderDeclaration(4, 2));
    ASSERT_NE(declaration, nullptr);
    ASSERT_TRUE(declaration->DefineEntry(0, Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, 0));
    ASSERT_TRUE(declaration->DefineEntry(1, Decl::SHADERPARAM_NORMAL, Decl::SPTYPE_FLOAT3, 0));
    ASSERT_TRUE(declaration->DefineEntry(2, Decl::SHADERPARAM_TEXCOORD0, Decl::SPTYPE_FLOAT2, 0));
    // Entry numbers count per stream, so entry 0 here does not replace the position, which is
    // entry 0 of stream 0.
    ASSERT_TRUE(declaration->DefineEntry(0, Decl::SHADERPARAM_COLOR, Decl::SPTYPE_D3DCOLOR, 1));

    ASSERT_NE(declaration->BuildDirect3DDeclaration(), nullptr);
    EXPECT_FALSE(declaration->IsModified());
    // Three elements of stream 0, one of stream 1 and the end marker, which is part of the count.
    EXPECT_EQ(declaration->GetElementCount(), 5u);
    EXPECT_EQ(declaration->GetEntryOffset(0, 0), 0u);
    EXPECT_EQ(declaration->GetEntryOffset(1, 0), 12u);
    EXPECT_EQ(declaration->GetEntryOffset(2, 0), 24u);
    EXPECT_EQ(declaration->GetEntryOffset(0, 1), 0u);
    EXPECT_EQ(declaration->GetStreamStride(0), 32u);
    EXPECT_EQ(declaration->GetStreamStride(1), 4u);
    EXPECT_EQ(declaration->GetStreamStride(2), 0u) << "out of range";

    const D3DVERTEXELEMENT9* elements = declaration->GetElements();
    // The element array runs stream by stream, so the colour of stream 1 follows the three
    // elements of stream 0 at index 3.
    EXPECT_EQ(elements[1].Usage, D3DDECLUSAGE_NORMAL);
    EXPECT_EQ(elements[2].Usage, D3DDECLUSAGE_TEXCOORD);
    EXPECT_EQ(elements[3].Stream, 1);
    EXPECT_EQ(elements[3].Type, D3DDECLTYPE_D3DCOLOR);
    EXPECT_EQ(elements[3].Usage, D3DDECLUSAGE_COLOR);
    EXPECT_EQ(elements[4].Stream, 0xFF) << "end marker";

    // A change releases the device declaration and the next use builds it again.
    ASSERT_TRUE(declaration->ClearEntry(2, 0));
    EXPECT_TRUE(declaration->IsModified());
    // No explicit build comes between the clear and these reads, so the getters themselves must
    // give the layout after the change: 32 - 8 = 24 bytes and 5 - 1 = 4 elements.
    EXPECT_EQ(declaration->GetStreamStride(0), 24u);
    EXPECT_EQ(declaration->GetElementCount(), 4u);
}

TEST(NiD3DShaderDeclaration, NothingToDeclareAndTooManyStreams)
{
    RealRenderer real;
    ASSERT_TRUE(real.IsValid()) << real.Error();
    NiShaderDeclarationPtr empty = real.Renderer()->CreateShaderDeclaration(3, 1);
    ASSERT_NE(empty, nullptr);
    auto* d3d = NiTypeCastTo<NiD3DShaderDeclaration>(empty);
    ASSERT_NE(d3d, nullptr);
    // Marking the declaration as modified means the next use has to build it, so the null below
    // comes from a build that found no entry to declare.
    d3d->FlagModified();
    EXPECT_EQ(d3d->BuildDirect3DDeclaration(), nullptr) << "every entry without a parameter";
    // Without a single declared entry the count is 0; not even the end marker is counted.
    EXPECT_EQ(d3d->GetElementCount(), 0u);

    // The limit is inclusive and is read from the renderer, so the test follows whatever the
    // device reports: that many streams are accepted, one more gives a null declaration.
    const uint32_t streams = real.Renderer()->GetMaxStreams();
    const NiShaderDeclarationPtr most = real.Renderer()->CreateShaderDeclaration(1, streams);
    EXPECT_NE(most, nullptr);
    const NiShaderDeclarationPtr tooMany = real.Renderer()->CreateShaderDeclaration(1, streams + 1);
    EXPECT_EQ(tooMany, nullptr);
}

TEST(NiD3DShaderDeclaration, MapSemantic)
{
    // One row per semantic. Rows with mapped set to false carry zeros for parameter and type,
    // which the loop does not compare.
    struct Case {
        uint32_t usage;
        uint32_t index;
        bool mapped;
        int32_t parameter;
        uint32_t type;
    };
    // Texture coordinates are tried on both sides of their limit: index 7 maps to
    // SHADERPARAM_TEXCOORD7 and index 8 is refused. The colour row passes index 1 and still gets
    // SHADERPARAM_COLOR.
    const Case cases[] = {
        {D3DDECLUSAGE_POSITION, 0, true, Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3},
        {D3DDECLUSAGE_BLENDWEIGHT, 0, true, Decl::SHADERPARAM_BLENDWEIGHT, Decl::SPTYPE_FLOAT3},
        {D3DDECLUSAGE_BLENDINDICES, 0, true, Decl::SHADERPARAM_BLENDINDICES, Decl::SPTYPE_D3DCOLOR},
        {D3DDECLUSAGE_NORMAL, 0, true, Decl::SHADERPARAM_NORMAL, Decl::SPTYPE_FLOAT3},
        {D3DDECLUSAGE_TEXCOORD, 0, true, Decl::SHADERPARAM_TEXCOORD0, Decl::SPTYPE_FLOAT2},
        {D3DDECLUSAGE_TEXCOORD, 7, true, Decl::SHADERPARAM_TEXCOORD7, Decl::SPTYPE_FLOAT2},
        {D3DDECLUSAGE_TEXCOORD, 8, false, 0, 0},
        {D3DDECLUSAGE_TANGENT, 0, true, Decl::SHADERPARAM_TANGENT, Decl::SPTYPE_FLOAT3},
        {D3DDECLUSAGE_BINORMAL, 0, true, Decl::SHADERPARAM_BINORMAL, Decl::SPTYPE_FLOAT3},
        {D3DDECLUSAGE_COLOR, 1, true, Decl::SHADERPARAM_COLOR, Decl::SPTYPE_D3DCOLOR},
        {D3DDECLUSAGE_PSIZE, 0, false, 0, 0},
        {D3DDECLUSAGE_FOG, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // The outputs start with filler so that one left unwritten shows up; extra starts non-null
        // because a mapped semantic has to set it to null.
        int32_t parameter = -5;
        uint32_t type = 99;
        uint32_t usage = 99;
        const char* extra = "unset";
        EXPECT_EQ(NiD3DShaderDeclaration::MapSemantic(c.usage, c.index, parameter, type, usage, extra), c.mapped)
            << "usage " << c.usage << " index " << c.index;
        // For a refused semantic just the return value is checked; what the outputs hold then is
        // left open.
        if (c.mapped) {
            EXPECT_EQ(parameter, c.parameter) << "usage " << c.usage;
            EXPECT_EQ(type, c.type) << "usage " << c.usage;
            EXPECT_EQ(usage, c.usage);
            EXPECT_EQ(extra, nullptr);
        }
    }
}

namespace {

// Runs the packing table's routine for (type, kind) over one element of `source` into a 16-byte
// destination filled with 0xCD first; returns the destination.
template <class T>
std::vector<uint8_t> PackOne(uint32_t type, uint32_t kind, const std::vector<T>& source)
{
    // Sixteen bytes hold the largest type packed here, FLOAT4. The filler makes bytes a routine
    // did not write recognisable.
    std::vector<uint8_t> destination(16, 0xCD);
    Converter::Context context;
    context.m_usDestType = static_cast<uint16_t>(type);
    context.m_usSourceKind = static_cast<uint16_t>(kind);
    context.m_usCount = 1;
    // An empty vector may return any pointer from data(), so the empty case passes an explicit
    // null along with a size of 0.
    context.m_pvSource = source.empty() ? nullptr : source.data();
    // The whole vector is one source element, so its length must agree with the kind: KIND_FLOAT +
    // 1 goes with two floats, 8 bytes.
    context.m_uiSourceElementSize = static_cast<uint32_t>(source.size() * sizeof(T));
    context.m_uiSourceStride = context.m_uiSourceElementSize;
    context.m_uiDestElementSize = NiD3DShaderDeclaration::GetTypeSize(type);
    context.m_uiDestStride = context.m_uiDestElementSize;
    context.m_pvDest = destination.data();
    // The routine is called without a null check, so the lookup has to return something callable
    // even for a cell that packs nothing.
    NiD3DShaderDeclaration::GetPackingRoutine(type, kind)(context);
    return destination;
}

template <class T>
T At(const std::vector<uint8_t>& bytes, size_t index)
{
    // The index counts values of T, not bytes: At<float>(bytes, 4) reads from byte 16. There is no
    // bounds check, so the value must lie inside the vector. Copying avoids reading a T through a
    // byte pointer.
    T value;
    std::memcpy(&value, bytes.data() + index * sizeof(T), sizeof value);
    return value;
}

} // namespace

TEST(NiD3DShaderDeclaration, PackingTable)
{
    ASSERT_TRUE(NiD3DShaderDeclaration::IsPackingTableReady());

    // FLOAT4 from two-float texture coordinates: (u, v, 0, 0).
    std::vector<uint8_t> out = PackOne<float>(D3DDECLTYPE_FLOAT4, Converter::KIND_FLOAT + 1, {0.25f, 0.75f});
    EXPECT_FLOAT_EQ(At<float>(out, 0), 0.25f);
    EXPECT_FLOAT_EQ(At<float>(out, 1), 0.75f);
    EXPECT_FLOAT_EQ(At<float>(out, 2), 0.0f);
    EXPECT_FLOAT_EQ(At<float>(out, 3), 0.0f);

    // SHORT2 from floats: truncated toward zero.
    out = PackOne<float>(D3DDECLTYPE_SHORT2, Converter::KIND_FLOAT + 1, {3.7f, -3.7f});
    EXPECT_EQ(At<int16_t>(out, 0), 3);
    EXPECT_EQ(At<int16_t>(out, 1), -3);
    // SHORT2 fills bytes 0 to 3, so byte 4 is the first that must keep its filler.
    EXPECT_EQ(out[4], 0xCD) << "nothing past the element";

    // D3DCOLOR from one byte: red; green, blue and alpha 0 (nothing read past the element).
    out = PackOne<uint8_t>(D3DDECLTYPE_D3DCOLOR, Converter::KIND_UINT8, {0x80});
    // D3DCOLOR is laid out as 0xAARRGGBB, so a single source byte lands in bits 16 to 23.
    EXPECT_EQ(At<uint32_t>(out, 0), 0x00800000u);
    // Three bytes: alpha 255.
    out = PackOne<uint8_t>(D3DDECLTYPE_D3DCOLOR, Converter::KIND_UINT8 + 2, {0x10, 0x20, 0x30});
    EXPECT_EQ(At<uint32_t>(out, 0), 0xFF102030u);
    // Three floats: alpha 255, channels held to 0-255.
    out = PackOne<float>(D3DDECLTYPE_D3DCOLOR, Converter::KIND_FLOAT + 2, {1.2f, 0.5f, -0.1f});
    // 1.2 is held to 0xFF and -0.1 to 0. For 0.5, 0.5 * 255 = 127.5 and 0x80 (128) is expected, so
    // the channel is not truncated the way SHORT2 is.
    EXPECT_EQ(At<uint32_t>(out, 0), 0xFFFF8000u);
    // Four unsigned shorts: their high bytes.
    out = PackOne<uint16_t>(D3DDECLTYPE_D3DCOLOR, Converter::KIND_UINT16 + 3, {0x1122, 0x3344, 0x5566, 0x7788});
    // The source order is red, green, blue, alpha: 0x11, 0x33 and 0x55 fill the colour channels
    // and 0x77 becomes the top byte.
    EXPECT_EQ(At<uint32_t>(out, 0), 0x77113355u);
    // Raw kinds: copied as they are.
    out = PackOne<uint32_t>(D3DDECLTYPE_D3DCOLOR, Converter::KIND_RAW, {0xA1B2C3D4u});
    EXPECT_EQ(At<uint32_t>(out, 0), 0xA1B2C3D4u);

    // UBYTE4 from bytes: as stored.
    out = PackOne<uint8_t>(D3DDECLTYPE_UBYTE4, Converter::KIND_UINT8 + 3, {4, 3, 2, 1});
    // The bytes stay 4, 3, 2, 1 in memory; read as a little-endian integer, that is 0x01020304.
    EXPECT_EQ(At<uint32_t>(out, 0), 0x01020304u);

    // FLOAT2 from signed shorts: value / 32767, at least -1.
    out = PackOne<int16_t>(D3DDECLTYPE_FLOAT2, Converter::KIND_INT16 + 1, {32767, -32768});
    EXPECT_FLOAT_EQ(At<float>(out, 0), 1.0f);
    // -32768 / 32767 lies slightly below -1, so this value reaches the lower bound.
    EXPECT_FLOAT_EQ(At<float>(out, 1), -1.0f);

    // An empty source writes zeros; a cell without a routine writes nothing.
    out = PackOne<float>(D3DDECLTYPE_FLOAT3, Converter::KIND_EMPTY, {});
    EXPECT_EQ(At<uint32_t>(out, 0), 0u);
    EXPECT_EQ(At<uint32_t>(out, 2), 0u);
    // FLOAT3 covers 12 bytes, so the zeros must stop before byte 12.
    EXPECT_EQ(out[12], 0xCD);
    out = PackOne<float>(D3DDECLTYPE_UBYTE4N, Converter::KIND_FLOAT + 3, {1, 2, 3, 4});
    EXPECT_EQ(At<uint32_t>(out, 0), 0xCDCDCDCDu);
    out = PackOne<float>(D3DDECLTYPE_UBYTE4, Converter::KIND_RAW, {1});
    EXPECT_EQ(At<uint32_t>(out, 0), 0xCDCDCDCDu);
}

// The packing table turns colour bytes into blue, green, red order in memory. Palette indices
// declared with the same type must not be reordered, or vertices would refer to the wrong bones.
TEST(NiD3DShaderDeclaration, BlendIndicesDeclaredAsColourKeepTheirOrder)
{
    RealRenderer real;
    ASSERT_TRUE(real.IsValid()) << real.Error();
    NiPointer<NiD3DShaderDeclaration> declaration =
        NiTypeCastTo<NiD3DShaderDeclaration>(real.Renderer()->CreateShaderDeclaration(2, 1));
    ASSERT_NE(declaration, nullptr);
    ASSERT_TRUE(declaration->DefineEntry(0, Decl::SHADERPARAM_POSITION, Decl::SPTYPE_FLOAT3, 0));
    ASSERT_TRUE(declaration->DefineEntry(1, Decl::SHADERPARAM_BLENDINDICES, Decl::SPTYPE_D3DCOLOR, 0));

    auto* vertices = test::EngineArray<NiPoint3>({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    NiPointer<NiTriShapeData> data =
        new NiTriShapeData(3, vertices, nullptr, nullptr, nullptr, 0, 0, 1, test::EngineArray<uint16_t>({0, 1, 2}));
    NiSkinPartition::Partition partition;
    // Two partition vertices with four palette bytes each. The vertex map sends them to mesh
    // vertices 2 and 0, while the palette is read by partition vertex, so bytes 5 to 8 belong with
    // mesh vertex 0.
    partition.m_usVertices = 2;
    partition.m_usBonesPerVertex = 4;
    partition.m_usBones = 8;
    partition.m_pusVertexMap = test::EngineArray<uint16_t>({2, 0});
    partition.m_pucBonePalette = test::EngineArray<uint8_t>({1, 2, 3, 4, 5, 6, 7, 8});
    NiDX9GeometryBufferData record;
    record.SetStreamCount(1);
    partition.m_pkRendererData = &record;

    // Each packed vertex takes 12 bytes of position and 4 of indices, which is also the stride the
    // record must report.
    std::vector<uint8_t> out(2 * 16, 0xCD);
    NiDX9BufferSlice chip;  // written through `out`: only handed back
    EXPECT_EQ(declaration->PackVertices(data, nullptr, &partition, 0xFF, &chip, 0, out.data()), &chip);
    EXPECT_EQ(record.GetStride(0), 16u);
    EXPECT_FLOAT_EQ(At<float>(out, 0), 7.0f) << "the vertex map picks the mesh vertex";
    // Float 4 is byte 16, the start of the second packed vertex: mesh vertex 0, whose x is 1.
    EXPECT_FLOAT_EQ(At<float>(out, 4), 1.0f);
    const uint8_t first[4] = {out[12], out[13], out[14], out[15]};
    const uint8_t second[4] = {out[28], out[29], out[30], out[31]};
    EXPECT_EQ(std::vector<uint8_t>(first, first + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<uint8_t>(second, second + 4), (std::vector<uint8_t>{5, 6, 7, 8}));

    // A vertex map naming a vertex past the mesh packs nothing.
    partition.m_pusVertexMap[1] = 3;
    // Refilling wipes the earlier result. The map's first entry is still valid, so an untouched
    // byte 0 below shows that the map is checked before anything is written.
    std::fill(out.begin(), out.end(), 0xCD);
    EXPECT_EQ(declaration->PackVertices(data, nullptr, &partition, 0xFF, &chip, 0, out.data()), nullptr);
    EXPECT_EQ(out[0], 0xCD);
    // The record is a local declared after the partition and is destroyed first, so the pointer is
    // cleared before it can dangle.
    partition.m_pkRendererData = nullptr;
}
