/*
 * Checks how a shader constant map accepts entries, gives them places in registers and writes them
 * into a Direct3D 10 constant buffer. Entries are added first; then the places come either from
 * the map's own packing or from a scripted shader reflection, and the tests read them back from
 * the slots as packed start and count words. The tests that write values run on a renderer with
 * known matrices, call UpdateConstantBuffer and compare the floats in the resulting buffer. The
 * predefined matrices are also computed directly, without a map, and the last test covers the
 * constant buffer names a program reads from its reflection.
 */
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NiD3D10ShaderConstantMap.h"
#include "engine/d3d10/NiD3D10ShaderProgram.h"
#include "engine/main/render/NiShaderAttributeInfo.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "support/d3d10/ScriptedShaderReflection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Map = NiD3D10ShaderConstantMap;
using Info = NiShaderAttributeInfo;
using test::ScriptedShaderReflection;
using test::ScriptedVariable;

// An entry added with this register gets no place in the packed layout.
constexpr uint32_t kNoRegister = 0xFFFFFFFFu;
// The kind sits in the top four bits of the flags, and an attribute type is ORed into the same
// word.
constexpr uint32_t kConstant = 0x10000000u;
constexpr uint32_t kPredefined = 0x20000000u;
constexpr uint32_t kAttribute = 0x30000000u;
constexpr uint32_t kGlobal = 0x40000000u;

// One entry to add: kind and type in `flags`, with `size` bytes of data (zeros when no data given).
struct Add {
    std::string key;
    uint32_t flags;
    // For a bone array the high 16 bits hold the number of bones: 20u << 16 with three rows per
    // matrix takes 60 registers.
    uint32_t extra = 0;
    uint32_t shaderRegister = 0;
    // Counted in bytes and independent of the length of `data`, so a test can declare an entry
    // that is shorter than its type needs.
    uint32_t size = 0;
    uint32_t stride = 0;
    std::vector<float> data = {};
};

// Pads the data with zeros to size / 4 + 1 floats before adding it. A size of 20 gives 6 floats
// and a size of 0 gives 1, so the pointer is never that of an empty vector and `size` bytes can be
// read from it. The vector is gone on return, so values a test later finds in the buffer come from
// the map's own copy.
uint32_t Insert(Map& map, const Add& add)
{
    std::vector<float> data = add.data;
    data.resize(std::max<size_t>(data.size(), add.size / 4 + 1));
    return map.InsertEntry(add.key.c_str(), add.flags, add.extra, add.shaderRegister, 0, nullptr, add.size,
                           add.stride, data.data(), true);
}

// What a slot should hold, before packing into its two words. `rows` counts whole registers of
// four floats and `components` the floats used in the register after them, so a point of two
// floats is 0 rows and 2 components.
struct Place {
    uint32_t startRegister;
    uint32_t startComponent;
    uint32_t rows;
    uint32_t components;
    // Packed into the count word as a flag. It is false for a matrix with three columns, whose
    // rows leave the fourth float of a register unused.
    bool fullRows;
};

// --- layout without reflection ---

struct LayoutCase {
    const char* name;
    std::vector<Add> adds;
    std::vector<Place> places;  // by slot; rows UINT32_MAX: not placed
    // In bytes, up to the end of the last entry the packing placed, without rounding up to a whole
    // register.
    uint32_t size;
};

class PackedLayout : public testing::TestWithParam<LayoutCase> {};

// Slot i belongs to the i-th entry added, so the order of `adds` decides both the packing and the
// meaning of `places`.
TEST_P(PackedLayout, PlacesEveryEntryAndSizesTheBuffer)
{
    const LayoutCase& c = GetParam();
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    for (const Add& add : c.adds) {
        // A refused entry would shift the slots of those after it, so the test stops here instead
        // of comparing the wrong pairs.
        ASSERT_EQ(Insert(*map, add), Map::RESULT_SUCCESS) << add.key;
    }
    EXPECT_EQ(map->ComputeLayout(), c.size);
    for (uint32_t i = 0; i < c.places.size(); ++i) {
        const Map::Slot* slot = map->GetSlot(i);
        ASSERT_NE(slot, nullptr);
        const Place& expected = c.places[i];
        // For an entry that is not placed only the start word is checked; the other expected
        // fields are ignored.
        if (expected.rows == UINT32_MAX) {
            EXPECT_FALSE(Map::IsPlace(slot->m_uiStart)) << "entry " << i;
            continue;
        }
        EXPECT_EQ(slot->m_uiStart, Map::MakePlace(expected.startRegister, expected.startComponent)) << "entry " << i;
        EXPECT_EQ(slot->m_uiCount, Map::MakePlace(expected.rows, expected.components, expected.fullRows))
            << "entry " << i;
    }
}

const uint32_t kFloat = kAttribute | Info::ATTRIB_TYPE_FLOAT;
const uint32_t kPoint2 = kAttribute | Info::ATTRIB_TYPE_POINT2;
const uint32_t kPoint4 = kAttribute | Info::ATTRIB_TYPE_POINT4;

// An entry that does not fit into the rest of a register starts the next one. Three floats fill
// components 0 to 2 of register 0, so the point of two floats goes to register 1 and ends at 16 +
// 8 = 24 bytes. The 36-byte constant is laid out as a 3x3 matrix, 4 + 4 + 3 = 11 floats or 44
// bytes. The 20-byte constant is one register and one component; it has its place since creation,
// so the packing neither moves it nor counts it in the 16 bytes.
INSTANTIATE_TEST_SUITE_P(
    D3D10ShaderConstantMap, PackedLayout,
    testing::Values(
        LayoutCase{"ThreeFloatsThenAPoint2",
                   {{"a", kFloat}, {"b", kFloat}, {"c", kFloat}, {"d", kPoint2}},
                   {{0, 0, 0, 1, true}, {0, 1, 0, 1, true}, {0, 2, 0, 1, true}, {1, 0, 0, 2, true}},
                   24},
        LayoutCase{"AFloatThenAPoint4", {{"a", kFloat}, {"b", kPoint4}}, {{0, 0, 0, 1, true}, {1, 0, 1, 0, true}}, 32},
        LayoutCase{"APredefinedMatrix3TakesThreeRows", {{"World_3", kPredefined}}, {{0, 0, 3, 0, true}}, 48},
        LayoutCase{"AConstantMatrix3TakesTwoRowsAndThreeComponents",
                   {{"m", kConstant, 0, 0, 36}},
                   {{0, 0, 2, 3, false}},
                   44},
        LayoutCase{"TwentyBoneMatricesOfThreeRows",
                   {{"BoneMatrix3", kPredefined, 20u << 16}},
                   {{0, 0, 60, 0, false}},
                   960},
        LayoutCase{"AnEntryWithoutRegisterOrNameIsNotPlaced",
                   {{"a", kFloat, 0, kNoRegister}, {"b", kFloat}},
                   {{0, 0, UINT32_MAX, 0, true}, {0, 0, 0, 1, true}},
                   4},
        LayoutCase{"AnEntryPlacedAtCreationKeepsItsPlace",
                   {{"a", kPoint4}, {"odd", kConstant, 0, 0, 20}},
                   {{0, 0, 1, 0, true}, {0, 0, 1, 1, true}},
                   16}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// --- adding and removing ---

TEST(D3D10ShaderConstantMap, AddingTheSameKeyFlagsAndExtraTwiceIsADuplicate)
{
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    EXPECT_EQ(Insert(*map, {"value", kFloat, 3}), Map::RESULT_SUCCESS);
    EXPECT_EQ(Insert(*map, {"VALUE", kFloat, 3}), Map::RESULT_DUPLICATE_ENTRY) << "keys compare in any case";
    EXPECT_EQ(Insert(*map, {"value", kFloat, 4}), Map::RESULT_SUCCESS) << "another extra is another entry";
    EXPECT_EQ(map->GetEntryCount(), 2u);
    // Both entries now share this key, and the lookup gives the one added first.
    EXPECT_EQ(map->GetEntry("Value"), map->GetEntryAtIndex(0));
    // With two entries index 2 is one past the end, which gives null rather than an error.
    EXPECT_EQ(map->GetEntryAtIndex(2), nullptr);
}

struct InvalidAdd {
    const char* name;
    Add add;
};

class InvalidEntry : public testing::TestWithParam<InvalidAdd> {};

TEST_P(InvalidEntry, IsRefusedAsInvalid)
{
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    EXPECT_EQ(Insert(*map, GetParam().add), Map::RESULT_INVALID);
    // A refused entry must leave nothing behind in the map.
    EXPECT_EQ(map->GetEntryCount(), 0u);
}

// Predefined and object entries are looked up by name, so an unknown name is refused, whereas
// constants and attributes may be called anything. The middle case has a kind that the map does
// not know.
INSTANTIATE_TEST_SUITE_P(D3D10ShaderConstantMap, InvalidEntry,
                         testing::Values(InvalidAdd{"UnknownPredefinedName", {"NoSuchMapping", kPredefined}},
                                         InvalidAdd{"UnknownKind", {"value", 0x70000000u}},
                                         InvalidAdd{"UnknownObjectName", {"NoSuchObject", 0x60000000u}}),
                         [](const testing::TestParamInfo<InvalidAdd>& info) { return info.param.name; });

TEST(D3D10ShaderConstantMap, APredefinedEntryTakesItsMappingNumberAndType)
{
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    ASSERT_EQ(Insert(*map, {"World", kPredefined}), Map::RESULT_SUCCESS);
    const NiShaderConstantEntry* entry = map->GetEntry("World");
    ASSERT_NE(entry, nullptr);
    // The entry was added with an extra of 0: the map itself puts the mapping number into the low
    // 16 bits.
    EXPECT_EQ(entry->GetExtra() & 0xFFFF, 5u);
    // The flags named only the kind, so the type also comes from the mapping.
    EXPECT_EQ(entry->GetAttributeType(), static_cast<uint32_t>(Info::ATTRIB_TYPE_MATRIX4));
}

TEST(D3D10ShaderConstantMap, AnObjectEntryKeepsItsMappingNumberAndEffectIndex)
{
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    ASSERT_EQ(map->InsertObjectEntry("Dimmer", 0x60000000u, 2, 0, nullptr), Map::RESULT_SUCCESS);
    const NiShaderConstantEntry* entry = map->GetEntry("Dimmer");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetKind(), static_cast<uint32_t>(NiShaderConstantMap::KIND_OBJECT));
    // The effect index goes into the high 16 bits and the mapping number into the low 16: index 2
    // and mapping 1 give 0x20001.
    EXPECT_EQ(entry->GetExtra(), (2u << 16) | 1u);
}

// Copies the entry's floats out as raw 32-bit words, so that constants are compared bit for bit
// and not as rounded decimal values.
std::vector<uint32_t> Bits(const NiShaderConstantEntry* entry)
{
    std::vector<uint32_t> bits(entry->GetDataSize() / 4);
    std::memcpy(bits.data(), entry->GetData(), bits.size() * 4);
    return bits;
}

TEST(D3D10ShaderConstantMap, TaylorEntriesOwnTheirFourConstants)
{
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    ASSERT_EQ(Insert(*map, {"TaylorSin", kPredefined}), Map::RESULT_SUCCESS);
    ASSERT_EQ(Insert(*map, {"TaylorCos", kPredefined}), Map::RESULT_SUCCESS);
    // Insert passed a size of 0 and only zeros, so the four values cannot have come from the
    // caller.
    EXPECT_TRUE(map->GetEntry("TaylorSin")->OwnsData());
    EXPECT_EQ(Bits(map->GetEntry("TaylorSin")),
              (std::vector<uint32_t>{0x3F800000u, 0xBE257EB5u, 0x3C088865u, 0xB9500C47u}));
    EXPECT_EQ(Bits(map->GetEntry("TaylorCos")),
              (std::vector<uint32_t>{0xBF000000u, 0xBD2AAAAAu, 0xBAB60B61u, 0x37D00D01u}));
}

TEST(D3D10ShaderConstantMap, RemovingAnUnknownKeyAnswersNotFound)
{
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    EXPECT_EQ(map->RemoveEntry("absent"), Map::RESULT_ENTRY_NOT_FOUND);
}

TEST(D3D10ShaderConstantMap, AGlobalEntryHoldsOneRegistrationUntilRemoved)
{
    const NiSharedString name("D3D10MapGlobal");
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    // The registry is shared by the whole process, so the test compares with the count it finds
    // here and not with zero.
    const uint32_t before = NiShaderRegistry::GetGlobalConstantRegistrations(name);
    ASSERT_EQ(Insert(*map, {"D3D10MapGlobal", kGlobal | Info::ATTRIB_TYPE_POINT4, 0, 0, 16, 0, {1, 2, 3, 4}}),
              Map::RESULT_SUCCESS);
    EXPECT_EQ(NiShaderRegistry::GetGlobalConstantRegistrations(name), before + 1);
    EXPECT_EQ(map->RemoveEntry("D3D10MapGlobal"), Map::RESULT_SUCCESS);
    EXPECT_EQ(NiShaderRegistry::GetGlobalConstantRegistrations(name), before);
}

// --- with a renderer: buffers, reflection and values ---

class D3D10ShaderConstantMapFill : public test::D3D10RendererFixture {
protected:
    D3D10ShaderConstantMapFill()
    {
        SetKnownMatrices();
    }

    // Multiplies two row-major 4x4 matrices: element (r, c) is the sum of a(r, k) * b(k, c). With
    // row vectors, Product(a, b) applies `a` first and `b` second.
    static std::vector<float> Product(const float* a, const float* b)
    {
        std::vector<float> out(16, 0.0f);
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                for (int k = 0; k < 4; ++k) {
                    out[r * 4 + c] += a[r * 4 + k] * b[k * 4 + c];
                }
            }
        }
        return out;
    }

    // Works on its own copy of the matrix. The inner loop starts right of the diagonal, because
    // visiting every pair twice would swap the elements back.
    static std::vector<float> Transposed(std::vector<float> m)
    {
        for (int r = 0; r < 4; ++r) {
            for (int c = r + 1; c < 4; ++c) {
                std::swap(m[r * 4 + c], m[c * 4 + r]);
            }
        }
        return m;
    }

    // `first` and `count` are in floats, so register n starts at 4 * n. The map must already have
    // a buffer, since the holder is used without a check.
    std::vector<float> BufferFloats(const Map& map, size_t first, size_t count) const
    {
        return Contents<float>(map.GetBufferHolder()->m_spStream->GetBuffer(), first, count);
    }
};

TEST_F(D3D10ShaderConstantMapFill, AMapWithoutEntriesSucceedsWithoutABuffer)
{
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    // Empty draw inputs are enough for a map whose entries read nothing from the draw.
    EXPECT_EQ(map->UpdateConstantBuffer({}), Map::RESULT_SUCCESS);
    EXPECT_EQ(map->GetBufferHolder(), nullptr);
    EXPECT_TRUE(m_pkDevice->Buffers().empty());
}

TEST_F(D3D10ShaderConstantMapFill, AConstantEntryIsWrittenAtItsRegisterThroughADiscardingMap)
{
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    ASSERT_EQ(Insert(*map, {"first", kConstant, 0, 0, 16, 0, {1, 2, 3, 4}}), Map::RESULT_SUCCESS);
    ASSERT_EQ(Insert(*map, {"second", kConstant, 0, 0, 8, 0, {5, 6}}), Map::RESULT_SUCCESS);
    EXPECT_EQ(map->UpdateConstantBuffer({}), Map::RESULT_SUCCESS);
    ASSERT_NE(map->GetBufferHolder(), nullptr);
    EXPECT_EQ(map->GetBufferHolder()->m_spStream->GetSize(), 32u) << "24 bytes rounded up to 32";
    EXPECT_EQ(BufferFloats(*map, 0, 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    const test::FakeD3D10Buffer* buffer = Fake(map->GetBufferHolder()->m_spStream->GetBuffer());
    // Both entries are written under a single map call. That matters with a discarding map, which
    // gives up the earlier contents of the buffer.
    ASSERT_EQ(buffer->Maps().size(), 1u);
    EXPECT_EQ(buffer->Maps()[0], D3D10_MAP_WRITE_DISCARD);
}

TEST_F(D3D10ShaderConstantMapFill, WorldViewProjIsTheRenderersProductTransposedByTheSwitch)
{
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    ASSERT_EQ(Insert(*map, {"WorldViewProj", kPredefined}), Map::RESULT_SUCCESS);
    EXPECT_EQ(map->UpdateConstantBuffer({}), Map::RESULT_SUCCESS);
    // The inner product is a temporary, and its data stays valid until the end of this statement.
    // The order is world, view, projection.
    const std::vector<float> product = Product(Product(m_pkRenderer->GetWorldMatrix(), m_pkRenderer->GetViewMatrix()).data(),
                                               m_pkRenderer->GetProjectionMatrix());
    EXPECT_TRUE(map->GetSlot(0)->m_bTranspose) << "set unless a reflection says row-major";
    // The comparison is exact, so it relies on the known matrices giving the same floats whichever
    // way the sums are formed.
    EXPECT_EQ(BufferFloats(*map, 0, 16), Transposed(product));
}

TEST_F(D3D10ShaderConstantMapFill, AnAddedEntryGrowsTheBufferAtTheNextUpdate)
{
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    ASSERT_EQ(Insert(*map, {"first", kConstant, 0, 0, 16, 0, {1, 2, 3, 4}}), Map::RESULT_SUCCESS);
    ASSERT_EQ(map->UpdateConstantBuffer({}), Map::RESULT_SUCCESS);
    ASSERT_EQ(Insert(*map, {"second", kConstant, 0, 0, 64, 0, std::vector<float>(16, 7.0f)}), Map::RESULT_SUCCESS);
    EXPECT_EQ(map->UpdateConstantBuffer({}), Map::RESULT_SUCCESS);
    // The first update needed 16 bytes; the new entry adds 64, so the buffer must be replaced by
    // one of 80.
    EXPECT_EQ(map->GetBufferHolder()->m_spStream->GetSize(), 80u);
    // Float 3 is the last of the first entry and float 4 the first of the second, so this pair
    // straddles the border.
    EXPECT_EQ(BufferFloats(*map, 3, 2), (std::vector<float>{4, 7})) << "the second entry starts at register 1";
    EXPECT_EQ(BufferFloats(*map, 19, 1), (std::vector<float>{7}));
}

TEST_F(D3D10ShaderConstantMapFill, AnEntryWhoseDataIsShorterThanItsPlaceIsSkippedAndTheOthersWritten)
{
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    // A 4x4 global constant with only two floats of data.
    ASSERT_EQ(Insert(*map, {"D3D10ShortGlobal", kGlobal | Info::ATTRIB_TYPE_MATRIX4, 0, 0, 8, 0, {9, 9}}),
              Map::RESULT_SUCCESS);
    ASSERT_EQ(Insert(*map, {"whole", kConstant, 0, 0, 16, 0, {1, 2, 3, 4}}), Map::RESULT_SUCCESS);
    // One entry that cannot be written makes the whole update report failure, although the
    // remaining entries are in the buffer.
    EXPECT_EQ(map->UpdateConstantBuffer({}), Map::RESULT_FAILED);
    EXPECT_EQ(BufferFloats(*map, 0, 2), (std::vector<float>{0, 0})) << "nothing of the short entry written";
    // The short entry has 8 bytes of data but keeps the four registers of its type, so the next
    // one starts at float 16.
    EXPECT_EQ(BufferFloats(*map, 16, 4), (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(D3D10ShaderConstantMapFill, AMapWhoseBufferCannotBeMadeReportsFailure)
{
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    ASSERT_EQ(Insert(*map, {"whole", kConstant, 0, 0, 16, 0, {1, 2, 3, 4}}), Map::RESULT_SUCCESS);
    m_pkRenderer.reset();  // no Direct3D 10 renderer: no buffer
    EXPECT_EQ(map->UpdateConstantBuffer({}), Map::RESULT_FAILED);
}

// --- predefined matrices ---

struct MatrixCase {
    const char* name;
    // The cases use 1 for the projection, 2 for its inverse and 13 for its transpose.
    uint32_t mapping;
    bool transpose;
    bool inverse;
    // Whether the output should be the transposed projection. The transpose mapping and the switch
    // cancel each other out, so mapping 13 with the switch set gives the plain matrix.
    bool transposed;
};

// The fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class PredefinedMatrix : public D3D10ShaderConstantMapFill, public testing::WithParamInterface<MatrixCase> {};

TEST_P(PredefinedMatrix, FollowsTheMappingAndTheSwitch)
{
    const MatrixCase& c = GetParam();
    float out[16];
    ASSERT_TRUE(Map::ComputePredefinedMatrix(c.mapping, c.transpose, out));
    std::vector<float> expected(m_pkRenderer->GetProjectionMatrix(), m_pkRenderer->GetProjectionMatrix() + 16);
    if (c.inverse) {
        // The projection above inverts to this (checked by multiplying back below).
        const std::vector<float> back = Product(out, m_pkRenderer->GetProjectionMatrix());
        const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (int i = 0; i < 16; ++i) {
            // Inverting rounds, so the product only has to come close to the identity.
            EXPECT_NEAR(back[i], identity[i], 1e-6f) << i;
        }
        return;
    }
    EXPECT_EQ(std::vector<float>(out, out + 16), c.transposed ? Transposed(expected) : expected);
}

INSTANTIATE_TEST_SUITE_P(D3D10ShaderConstantMap, PredefinedMatrix,
                         testing::Values(MatrixCase{"InverseProjectionWithTheSwitchClear", 2, false, true, false},
                                         MatrixCase{"ProjectionTransposeWithTheSwitchClear", 13, false, false, true},
                                         MatrixCase{"ProjectionWithTheSwitchSet", 1, true, false, true},
                                         MatrixCase{"ProjectionTransposeWithTheSwitchSet", 13, true, false, false}),
                         [](const testing::TestParamInfo<MatrixCase>& info) { return info.param.name; });

TEST_F(D3D10ShaderConstantMapFill, ASingularWorldMatrixHasNoInverse)
{
    // A matrix of zeros has determinant 0. It is written straight into the renderer, where the
    // computation reads its world matrix.
    std::memset(m_pkRenderer->GetWorldMatrix(), 0, 16 * sizeof(float));
    float out[16];
    EXPECT_FALSE(Map::ComputePredefinedMatrix(6, false, out));
}

// --- layout from reflection ---

TEST_F(D3D10ShaderConstantMapFill, AProgramWithoutGlobalsLeavesTheMapIdle)
{
    ScriptedShaderReflection* reflection = ScriptedShaderReflection::Create();
    reflection->AddBuffer("Other", 16);
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    ASSERT_EQ(Insert(*map, {"value", kFloat}), Map::RESULT_SUCCESS);
    // The map looks for the buffer called $Globals, the name the HLSL compiler gives to constants
    // declared outside any cbuffer. A reflection that lists only other buffers gives it nothing to
    // lay out.
    EXPECT_FALSE(map->SetupConstantBuffer(reflection));
    EXPECT_EQ(map->GetBufferHolder(), nullptr);
    reflection->Release();
}

TEST_F(D3D10ShaderConstantMapFill, TheReflectionPlacesEntriesAndRecordsTheBuffersIndex)
{
    ScriptedShaderReflection* reflection = ScriptedShaderReflection::Create();
    // This buffer comes first so that $Globals has index 1, and an index left at 0 would be
    // noticed.
    reflection->AddBuffer("Other", 16);
    reflection->AddBuffer("$Globals", 64)
        .Add({"value", 16, 12, D3D10_SVC_VECTOR, D3D10_SVT_FLOAT, 1, 3})
        .Add({"rotation", 32, 28, D3D10_SVC_MATRIX_ROWS, D3D10_SVT_FLOAT, 3, 3});
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    ASSERT_EQ(Insert(*map, {"value", kAttribute | Info::ATTRIB_TYPE_POINT3}), Map::RESULT_SUCCESS);
    ASSERT_EQ(Insert(*map, {"rotation", kAttribute | Info::ATTRIB_TYPE_MATRIX3}), Map::RESULT_SUCCESS);
    ASSERT_TRUE(map->SetupConstantBuffer(reflection));
    // Byte offset 16 in the reflection is register 1, component 0.
    EXPECT_EQ(map->GetSlot(0)->m_uiStart, Map::MakePlace(1, 0));
    EXPECT_EQ(map->GetSlot(0)->m_uiCount, Map::MakePlace(0, 3, true));
    EXPECT_TRUE(map->GetSlot(0)->m_bTranspose);
    EXPECT_FALSE(map->GetSlot(1)->m_bTranspose) << "a row-major matrix is written as it is";
    EXPECT_EQ(map->GetSlot(1)->m_uiCount & Map::FULL_ROWS, 0u) << "three columns: rows are not whole registers";
    EXPECT_EQ(map->GetBufferHolder()->m_iBufferIndex, 1);
    EXPECT_EQ(map->GetBufferHolder()->m_spStream->GetSize(), 64u);

    // A valid layout is kept until an entry change clears it.
    EXPECT_TRUE(map->IsLayoutValid());
    ASSERT_EQ(map->RemoveEntry("rotation"), Map::RESULT_SUCCESS);
    EXPECT_FALSE(map->IsLayoutValid());
    reflection->Release();
}

TEST_F(D3D10ShaderConstantMapFill, ABoolArrayInTheReflectionEndsTheLayoutWithSizeZero)
{
    ScriptedShaderReflection* reflection = ScriptedShaderReflection::Create();
    reflection->AddBuffer("$Globals", 32).Add({"flags", 0, 20, D3D10_SVC_SCALAR, D3D10_SVT_BOOL, 1, 1, 2});
    NiD3D10ShaderConstantMapPtr map = new Map(0);
    ASSERT_EQ(Insert(*map, {"flags", kAttribute | Info::ATTRIB_TYPE_BOOL}), Map::RESULT_SUCCESS);
    map->SetupConstantBuffer(reflection);
    // The layout counts as valid although its size is 0, so validity alone does not mean that
    // there is something to write.
    EXPECT_TRUE(map->IsLayoutValid());
    EXPECT_EQ(map->GetLayoutSize(), 0u);
    reflection->Release();
}

// --- programs ---

TEST(D3D10ShaderProgram, ReadsItsConstantBufferNamesFromTheReflection)
{
    ScriptedShaderReflection* reflection = ScriptedShaderReflection::Create();
    reflection->AddBuffer("$Globals", 16);
    reflection->AddBuffer("PerFrame", 32);
    {
        // The inner block ends the program's life before the last count is read, which shows that
        // it gives its reference back.
        NiD3D10ShaderProgramPtr program = new NiD3D10ShaderProgram(NiGPUProgram::PROGRAM_GEOMETRY, nullptr);
        EXPECT_EQ(program->GetProgramType(), NiGPUProgram::PROGRAM_GEOMETRY);
        program->SetShaderReflection(reflection, true);
        EXPECT_EQ(reflection->GetRefCount(), 2u) << "the program holds one reference";
        ASSERT_EQ(program->GetConstantBufferCount(), 2u);
        EXPECT_STREQ(program->GetConstantBufferName(1).CStr(), "PerFrame");
        // An index past the last buffer gives a string without text, whose pointer is null.
        EXPECT_EQ(program->GetConstantBufferName(2).CStr(), nullptr);
    }
    EXPECT_EQ(reflection->GetRefCount(), 1u) << "released with the program";
    reflection->Release();
}

} // namespace
