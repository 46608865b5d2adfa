// Geometry data: arrays and counts, the vertex-data queries, data groups from old and new files,
// the normal/binormal/tangent layout, the texture-set save rule, the change protocol, Replace and
// vertex ordering.
#include "GeometryTestClasses.h"
#include "support/NifFileBuilder.h"
#include "support/engine/TestRenderer.h"

#include "engine/main/geometry/NiAdditionalGeometryData.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/geometry/NiGeometryDataGroup.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using test::NifBytes;
using test::NifFileSpec;
using test::TestGeometryData;

namespace {

// Checks geometry data objects through a test subclass: how they are built, streamed, compared,
// marked as changed, given new arrays and sorted. DataRecord holds one data block field by field,
// FileOf turns records into the bytes of a file and Load feeds them to a stream, so tests can use
// old layouts and counts that do not match their arrays. Save and RoundTrip go the other way, from
// a live object to bytes and back to a second object. The suite setup registers the test classes
// first, because the files name their type only by string.
constexpr uint32_t VERSION_10_3_0_6 = NifPackVersion(10, 3, 0, 6);
constexpr uint32_t VERSION_10_3_0_7 = NifPackVersion(10, 3, 0, 7);

class GeometryDataTest : public testing::Test {
protected:
    // The framework calls this once before the first test of the suite, not before each test.
    static void SetUpTestSuite() { test::RegisterGeometryTestClasses(); }
};

// The fields of one data block, as a file of `version` lays them out.
struct DataRecord {
    // 0 means no group. Other values count from 1, so id 1 is the first entry of the file's group
    // table and id 2 is already out of range for a table with one entry.
    uint32_t groupId = 0;
    // Written as it stands and not derived from positions, so a test can claim 3000 vertices while
    // the block holds only two.
    uint16_t count = 0;
    uint8_t keep = 0;
    uint8_t compress = 0;
    std::vector<float> positions;  // present when not empty
    // The low six bits give the number of texture sets and 0x1000 selects a
    // normal/binormal/tangent method. A value of 1 is therefore one set and no method.
    uint16_t dataFlags = 0;
    std::vector<float> normals;
    float bound[4] = {0, 0, 0, 0};
    std::vector<float> colors;
    std::vector<float> textures;  // written when the flags name sets
    uint16_t dirty = 0;
    // -1 links to no object. Write emits it only for versions that have the field.
    int32_t extraLink = -1;

    // Emits the fields in the order the reader takes them. The presence bytes come from whether
    // each vector is empty, while the count and flags are written unchecked, so an inconsistent
    // record gives an inconsistent block.
    void Write(NifBytes& out, uint32_t version) const
    {
        out.U32(groupId);  // the NiObject part up to 10.1.0.113, the data's own field after that
        out.U16(count).U8(keep).U8(compress);
        // This byte only says that an array follows. Its length is not stored; the reader works it
        // out from the vertex count at 12 bytes a position.
        out.U8(positions.empty() ? 0 : 1);
        for (float f : positions) {
            out.F32(f);
        }
        out.U16(dataFlags);
        out.U8(normals.empty() ? 0 : 1);
        for (float f : normals) {
            out.F32(f);
        }
        for (float f : bound) {
            out.F32(f);
        }
        out.U8(colors.empty() ? 0 : 1);
        for (float f : colors) {
            out.F32(f);
        }
        // No presence byte comes first, so a record with coordinates must also name its sets in
        // dataFlags. One vertex and one set, for example, make two floats.
        for (float f : textures) {
            out.F32(f);
        }
        out.U16(dirty);
        // The four bytes must be absent from older files, whose layout ends with the dirty flags.
        if (version >= VERSION_10_3_0_7) {
            out.I32(extraLink);
        }
    }
};

// Each record becomes a block of the single type at index 0 and also a top object, so record i
// comes back as top object i. The groups vector holds the byte size of each group; when it is
// empty, the records must use group id 0.
std::vector<uint8_t> FileOf(uint32_t version, const std::vector<DataRecord>& records,
                            const std::vector<uint32_t>& groups)
{
    NifFileSpec spec;
    spec.version = version;
    spec.types = {"TestGeometryData"};
    spec.groups = groups;
    for (uint32_t i = 0; i < records.size(); ++i) {
        NifBytes block = spec.NewBlock();
        records[i].Write(block, version);
        spec.AddBlock(0, block);
        spec.tops.push_back(i);
    }
    return test::BuildNif(spec);
}

bool Load(NifStream& stream, const std::vector<uint8_t>& bytes)
{
    return stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

std::vector<uint8_t> Save(NiObject* top)
{
    NifStream stream;
    stream.InsertTopObject(top);
    char* buffer = nullptr;
    // With null and 0 as starting values, a save that fails before filling them in gives an empty
    // vector below.
    uint32_t size = 0;
    EXPECT_TRUE(stream.SaveBuffer(buffer, size));
    // The bytes are copied out first because the buffer belongs to the caller and is released on
    // the next line.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    NiMemFree(buffer);
    return bytes;
}

// Saves the object and loads the file back; the first top object.
NiObjectPtr RoundTrip(NiObject* top)
{
    const std::vector<uint8_t> bytes = Save(top);
    NifStream stream;
    EXPECT_TRUE(Load(stream, bytes)) << stream.GetLastErrorText();
    // The smart pointer takes its reference while the local stream still exists, so the object
    // outlives the stream. Without a top object the result is null, which is why callers assert
    // before using it.
    return stream.GetTopObjectCount() ? stream.GetTopObjectAt(0) : nullptr;
}

// Matches raw bytes at any offset, without regard to field borders. An empty needle counts as
// found.
bool Contains(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

std::vector<std::string> DebugLines(const NiObject* object)
{
    NiDebugStringList list;
    object->CollectDebugStrings(list);
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < list.GetSize(); ++i) {
        // Building a std::string from a null pointer is undefined, so a null entry becomes visible
        // text instead.
        lines.emplace_back(list.GetAt(i) ? list.GetAt(i) : "<null>");
    }
    // Freed only now, after every entry has been copied into a string of its own.
    FreeDebugStrings(list);
    return lines;
}

// A right triangle with legs of length 2 in the plane z = 0, positions only. Each call makes a new
// object, so tests can compare two that are equal but not the same.
NiPointer<TestGeometryData> Triangle()
{
    return new TestGeometryData({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {}, {}, {}, 0);
}

} // namespace

TEST_F(GeometryDataTest, ConstructorTakesTheArraysAndComputesTheBound)
{
    // Two vertices with two sets need 2 x 2 = 4 coordinates. The points at x = -1 and x = 1 put
    // the centre at the origin with radius 1.
    NiPointer<TestGeometryData> data =
        new TestGeometryData({{-1, 0, 0}, {1, 0, 0}}, {}, {{1, 0, 0, 1}, {0, 1, 0, 1}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 2,
                             0);
    EXPECT_EQ(data->GetVertexCount(), 2);
    EXPECT_EQ(data->GetActiveVertexCount(), 2);
    EXPECT_EQ(data->GetTextureSets(), 2);
    // Nobody has set a consistency yet, so this is the value a new object starts with.
    EXPECT_EQ(data->GetConsistency(), NiGeometryData::MUTABLE);
    EXPECT_EQ(data->GetBound().GetCenter(), NiPoint3(0, 0, 0));
    EXPECT_FLOAT_EQ(data->GetBound().GetRadius(), 1.0f);
    EXPECT_EQ(data->GetTextureSet(1)[0], NiPoint2(2, 2)) << "set k starts at k x vertex count";
    EXPECT_EQ(data->GetTextureSet(2), nullptr) << "k equal to the set count";
    EXPECT_EQ(data->GetAdditionalGeometryData(), nullptr);
    EXPECT_EQ(data->GetLoadGroup(), nullptr);

    NiPointer<TestGeometryData> other = Triangle();
    EXPECT_NE(data->GetID(), other->GetID()) << "each data object draws its own identifier";
    NiCloneContext context;
    EXPECT_EQ(data->CreateClone(context), data.Get()) << "data are shared by cloning";
}

TEST_F(GeometryDataTest, ContainsVertexDataAnswersByKind)
{
    // One vertex with two sets of one coordinate each. The second object has no sets, but three
    // vectors for its one vertex, because the 0x1000 method stores a normal, a binormal and a
    // tangent.
    NiPointer<TestGeometryData> plain = new TestGeometryData({{0, 0, 0}}, {{0, 0, 1}}, {}, {{0, 0}, {1, 1}}, 2, 0);
    NiPointer<TestGeometryData> tangents =
        new TestGeometryData({{0, 0, 0}}, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}, {{1, 1, 1, 1}}, {}, 0, 0x1000);
    struct Case {
        unsigned int kind;
        bool plain;
        bool tangents;
    };
    // Kind 5 + k asks for texture set k, so with two sets kinds 5 and 6 answer true and 7 answers
    // false. Tangents and binormals depend on the method bits: the first object has normals but no
    // method, so it answers false for both.
    const Case cases[] = {
        {NiGeometryData::VERTEX_POSITION, true, true},
        {NiGeometryData::VERTEX_BLEND_WEIGHT, false, false},
        {NiGeometryData::VERTEX_BLEND_INDICES, false, false},
        {NiGeometryData::VERTEX_NORMAL, true, true},
        {NiGeometryData::VERTEX_COLOR, false, true},
        {5, true, false},  // texture set 0
        {6, true, false},  // set 1
        {7, false, false},  // set 2: only two sets
        {12, false, false},
        {NiGeometryData::VERTEX_TANGENT, false, true},
        {NiGeometryData::VERTEX_BINORMAL, false, true},
        {15, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plain->ContainsVertexData(c.kind), c.plain) << "kind " << c.kind;
        EXPECT_EQ(tangents->ContainsVertexData(c.kind), c.tangents) << "kind " << c.kind;
    }

    // The renderer's data is asked first and may add kinds the arrays no longer show.
    struct BlendData : NiGeometryData::RendererData {
        // Kind 1 is the blend weight, which the arrays of the first object do not provide, so a
        // true answer can only come from here.
        bool ContainsVertexData(unsigned int kind) const override { return kind == 1; }
    } rendererData;
    plain->SetRendererData(&rendererData);
    EXPECT_TRUE(plain->ContainsVertexData(NiGeometryData::VERTEX_BLEND_WEIGHT));
    EXPECT_TRUE(plain->ContainsVertexData(NiGeometryData::VERTEX_POSITION)) << "falls back to the arrays";
    // The renderer data is a local declared after the geometry data and so is destroyed before it.
    // Clearing the link keeps the object from holding a dangling pointer when it goes away.
    plain->SetRendererData(nullptr);
}

TEST_F(GeometryDataTest, OldFileWithGroupsCarvesBothObjectsFromOneBlock)
{
    DataRecord first;
    first.groupId = 1;
    first.count = 2;
    first.positions = {1, 2, 3, 4, 5, 6};
    first.colors = {1, 0, 0, 1, 0, 1, 0, 1};
    // A change mark is stored next to the consistency to show that loading takes the whole field,
    // although saving writes less.
    first.dirty = NiGeometryData::STATIC | NiGeometryData::VERTEX_MASK;
    DataRecord second;
    second.groupId = 1;
    second.count = 1;
    second.positions = {7, 8, 9};
    second.dataFlags = 1;  // one texture set
    second.normals = {0, 0, 1};
    second.textures = {0.25f, 0.75f};
    // Positions 2 x 12 and colours 2 x 16 for the first object, then position 12, normal 12 and
    // coordinate 8 for the second: 88 bytes, an exact fit.
    const uint32_t groupSize = 24 + 32 + 12 + 12 + 8;

    NifStream stream;
    ASSERT_TRUE(Load(stream, FileOf(NIF_VERSION_10_1_0_113, {first, second}, {groupSize})))
        << stream.GetLastErrorText();
    NiPointer<TestGeometryData> a = static_cast<TestGeometryData*>(stream.GetTopObjectAt(0));
    NiPointer<TestGeometryData> b = static_cast<TestGeometryData*>(stream.GetTopObjectAt(1));
    // Both smart pointers already hold references, so the objects survive the stream letting go of
    // them.
    stream.RemoveAllTopObjects();

    NiGeometryDataGroup* group = a->GetLoadGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(b->GetLoadGroup(), group);
    EXPECT_EQ(group->GetUsedBytes(), groupSize);
    // The first object has positions and colours, the second positions, a normal and coordinates:
    // 2 + 3 = 5 users.
    EXPECT_EQ(group->GetUserCount(), 5u) << "one user per carved array, the stream's own use gone";
    EXPECT_EQ(a->GetVertices()[1], NiPoint3(4, 5, 6));
    EXPECT_EQ(a->GetColors()[1], NiColorRGBA(0, 1, 0, 1));
    EXPECT_EQ(b->GetTextureSet(0)[0], NiPoint2(0.25f, 0.75f));
    EXPECT_EQ(a->GetDirtyFlags(), NiGeometryData::STATIC | NiGeometryData::VERTEX_MASK) << "read whole";
    // 56 is the 24 bytes of positions plus the 32 bytes of colours that the first object takes
    // from the group before the second one starts.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(b->GetVertices()), reinterpret_cast<unsigned char*>(a->GetVertices()) + 56)
        << "arrays carved in order, one after another";

    // A save keeps the group; the reloaded objects carve from a group of the same size.
    NifStream saver;
    saver.InsertTopObject(a);
    saver.InsertTopObject(b);
    char* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(saver.SaveBuffer(buffer, size));
    NifStream reloaded;
    // The result is kept in a variable so that the buffer can be freed before the assertion, which
    // leaves the test at once on failure and would leak it.
    const bool loaded = reloaded.LoadBuffer(buffer, size);
    NiMemFree(buffer);
    ASSERT_TRUE(loaded) << reloaded.GetLastErrorText();
    auto* a2 = static_cast<TestGeometryData*>(reloaded.GetTopObjectAt(0));
    auto* b2 = static_cast<TestGeometryData*>(reloaded.GetTopObjectAt(1));
    ASSERT_NE(a2->GetLoadGroup(), nullptr);
    EXPECT_EQ(a2->GetLoadGroup()->GetCapacity(), groupSize);
    // Equality is expected even though the source still carries the vertex mark that the save left
    // out.
    EXPECT_TRUE(a2->IsEqualTo(a));
    EXPECT_TRUE(b2->IsEqualTo(b));
    EXPECT_EQ(a2->GetDirtyFlags(), NiGeometryData::STATIC) << "only the consistency is written";

    // Giving arrays back releases their users; the group goes with the last (the tracking allocator
    // reports it if it leaked or was freed twice).
    a->Replace(2, nullptr, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(a->GetLoadGroup(), nullptr) << "no carved array left";
    // The first object gave back its two arrays, 5 - 2 = 3. The second object's three still keep
    // the group alive, so this raw pointer may be read.
    EXPECT_EQ(group->GetUserCount(), 3u);
}

TEST_F(GeometryDataTest, NewFileCarriesTheGroupIdInTheDataBlock)
{
    DataRecord record;
    record.groupId = 1;
    record.count = 1;
    record.positions = {1, 1, 1};
    NifStream stream;
    // The group of 12 bytes holds exactly the one position.
    ASSERT_TRUE(Load(stream, FileOf(NIF_VERSION_20_2_0_5, {record}, {12}))) << stream.GetLastErrorText();
    auto* data = static_cast<TestGeometryData*>(stream.GetTopObjectAt(0));
    ASSERT_NE(data->GetLoadGroup(), nullptr);
    EXPECT_EQ(data->GetVertices()[0], NiPoint3(1, 1, 1));
}

TEST_F(GeometryDataTest, MalformedGroupsAndArraysFailTheLoad)
{
    // A sound record apart from what the cases change: two positions and two colours need 24 + 32
    // = 56 bytes of group space.
    DataRecord record;
    record.groupId = 1;
    record.count = 2;
    record.positions = {1, 2, 3, 4, 5, 6};
    record.colors = {1, 1, 1, 1, 1, 1, 1, 1};

    struct Case {
        const char* what;
        uint32_t version;
        std::vector<uint32_t> groups;
        uint32_t groupId;
        uint16_t count;
    };
    // 40 bytes are too few for the 56 needed, and id 2 points past a table of one. A count of 3000
    // asks for 36000 bytes of positions alone; it is tried with and without block sizes, as the
    // limit is then the block or the whole file.
    const Case cases[] = {
        {"group smaller than its arrays", NIF_VERSION_10_1_0_113, {40}, 1, 2},
        {"group id beyond the table", NIF_VERSION_20_2_0_5, {56}, 2, 2},
        {"vertex count beyond the file (no block sizes)", NIF_VERSION_10_1_0_113, {}, 0, 3000},
        {"vertex count beyond the block", NIF_VERSION_20_2_0_5, {}, 0, 3000},
    };
    for (const Case& c : cases) {
        DataRecord broken = record;
        broken.groupId = c.groupId;
        broken.count = c.count;
        // A new stream for each case, so the error read below cannot be left over from an earlier
        // one.
        NifStream stream;
        EXPECT_FALSE(Load(stream, FileOf(c.version, {broken}, c.groups))) << c.what;
        EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED) << c.what;
    }
}

TEST_F(GeometryDataTest, MethodBitsHoldStreamAndCompareThreeNormalBlocks)
{
    // Three blocks of two vectors, not interleaved: both normals, both binormals, both tangents.
    // Vector v of block b is at index 2b + v, so index 5 is the tangent of the second vertex.
    const std::vector<NiPoint3> nbt = {{0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}};
    NiPointer<TestGeometryData> data = new TestGeometryData({{0, 0, 0}, {1, 0, 0}}, nbt, {}, {}, 0, 0x1000);
    // Two positions take 24 bytes and the six vectors 6 x 12 = 72.
    EXPECT_EQ(data->GetLoadGroupSize(), 24u + 72u);

    const std::vector<uint8_t> bytes = Save(data);
    // Rebuilds the expected piece of the file: the presence byte and 18 floats, 73 bytes in a row,
    // which would not be found if the blocks were cut short or reordered.
    NifBytes normals;
    normals.U8(1);
    for (const NiPoint3& v : nbt) {
        normals.F32(v.x).F32(v.y).F32(v.z);
    }
    EXPECT_TRUE(Contains(bytes, normals.Data())) << "normals, binormals and tangents, 36 bytes a vertex";

    NiObjectPtr copy = RoundTrip(data);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqualTo(data));
    auto* loaded = static_cast<TestGeometryData*>(copy.Get());
    EXPECT_EQ(loaded->GetNormals()[5], NiPoint3(0, 1, 0));
    EXPECT_TRUE(loaded->ContainsVertexData(NiGeometryData::VERTEX_TANGENT));

    loaded->GetNormals()[5] = NiPoint3(0, 0, 0);  // the last tangent
    EXPECT_FALSE(copy->IsEqualTo(data)) << "all 3n vectors are compared";

    // CreateNormals sizes for the method too.
    NiPointer<TestGeometryData> fresh = new TestGeometryData({{0, 0, 0}, {1, 1, 1}}, {}, {}, {}, 0, 0x1000);
    fresh->CreateNormals(false);
    ASSERT_NE(fresh->GetNormals(), nullptr);
    // Index 5 exists only if the array was sized for 2 x 3 vectors, not for one normal per vertex.
    EXPECT_EQ(fresh->GetNormals()[5], NiPoint3(0, 0, 0));
    fresh->GetNormals()[0] = NiPoint3(1, 1, 1);
    fresh->CreateNormals(true);
    EXPECT_EQ(fresh->GetNormals()[0], NiPoint3(0, 0, 0)) << "the zero flag clears an existing array";
}

TEST_F(GeometryDataTest, SavingWithoutCoordinatesWritesAndKeepsNoTextureSets)
{
    // Three sets are claimed but no coordinates are passed, so count and array disagree from the
    // start.
    NiPointer<TestGeometryData> data = new TestGeometryData({{0, 0, 0}}, {}, {}, {}, 3, 0);
    // Checked before the round trip because the save changes the source object itself.
    ASSERT_EQ(data->GetTextureSets(), 3);
    NiObjectPtr copy = RoundTrip(data);
    EXPECT_EQ(data->GetTextureSets(), 0) << "the object's own count is cleared by the save";
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<TestGeometryData*>(copy.Get())->GetTextureSets(), 0);
    EXPECT_EQ(static_cast<TestGeometryData*>(copy.Get())->GetTextures(), nullptr);
}

TEST_F(GeometryDataTest, EqualityNeedsTheSameArraysOnBothSides)
{
    NiPointer<TestGeometryData> plain = Triangle();
    NiPointer<TestGeometryData> colored = new TestGeometryData({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {},
                                                               {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}, {}, 0);
    // The two triangles have different identifiers, so equality has to rest on their contents.
    EXPECT_TRUE(plain->IsEqualTo(Triangle()));
    EXPECT_FALSE(plain->IsEqualTo(colored)) << "colours only on the right";
    EXPECT_FALSE(colored->IsEqualTo(plain)) << "colours only on the left";

    NiPointer<TestGeometryData> kept = Triangle();
    kept->SetKeepFlags(NiGeometryData::KEEP_XYZ);
    EXPECT_FALSE(plain->IsEqualTo(kept));

    NiPointer<TestGeometryData> extra = Triangle();
    // The attached object has no streams at all; its presence on one side alone is enough to make
    // the two unequal.
    extra->SetAdditionalGeometryData(new NiAdditionalGeometryData());
    EXPECT_FALSE(plain->IsEqualTo(extra));
    EXPECT_FALSE(extra->IsEqualTo(plain));
}

TEST_F(GeometryDataTest, ChangeProtocolKeepsConsistencyAndMarksApart)
{
    NiPointer<TestGeometryData> data = Triangle();
    data->SetConsistency(NiGeometryData::VOLATILE);
    data->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::TEXTURE_MASK);
    // The consistency is in the top four bits and the marks are in the lower twelve: 0x8000 for
    // VOLATILE plus 0x0009 for the two masks.
    EXPECT_EQ(data->GetDirtyFlags(), 0x8009);
    // All the bits passed lie in the consistency field, so the call must have no effect there.
    data->MarkAsChanged(0xF000);
    EXPECT_EQ(data->GetConsistency(), NiGeometryData::VOLATILE) << "marks never reach the consistency bits";
    data->SetConsistency(NiGeometryData::STATIC);
    EXPECT_EQ(data->GetChangeMarks(), 0x0009) << "changing the consistency keeps the marks";

    NiObjectPtr copy = RoundTrip(data);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<TestGeometryData*>(copy.Get())->GetDirtyFlags(), NiGeometryData::STATIC);

    data->ClearChangeMarks();
    EXPECT_EQ(data->GetDirtyFlags(), NiGeometryData::STATIC);
}

TEST_F(GeometryDataTest, ReplaceFreesOnlyReplacedArraysAndKeepsTheCarriedFlags)
{
    DataRecord record;
    record.count = 2;
    record.positions = {0, 0, 0, 4, 0, 0};
    record.colors = {1, 1, 1, 1, 1, 1, 1, 1};
    // 0x0A80 sets bits 7, 9 and 11, a mixed pattern in which a lost or shifted bit would show.
    record.dataFlags = 0x0A80 | 0x1000;  // bits 6-11 set, a method, no sets
    NifStream stream;
    ASSERT_TRUE(Load(stream, FileOf(NIF_VERSION_20_2_0_5, {record}, {}))) << stream.GetLastErrorText();
    NiPointer<TestGeometryData> data = static_cast<TestGeometryData*>(stream.GetTopObjectAt(0));
    NiColorRGBA* colors = data->GetColors();

    // The data object takes over the arrays handed to Replace, so they come from the engine's
    // allocator and the test does not free them.
    auto* vertices = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
    vertices[0] = {-5, 0, 0};
    vertices[1] = {5, 0, 0};
    vertices[2] = {0, 0, 0};
    auto* textures = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * 3));
    std::fill(textures, textures + 3, NiPoint2(0.5f, 0.5f));
    // Passing the current colour pointer back in is how a caller keeps an array; one whose pointer
    // differs is released. The last two arguments give one texture set and no method.
    data->Replace(3, vertices, nullptr, colors, textures, 1, 0);

    EXPECT_EQ(data->GetVertices(), vertices);
    EXPECT_EQ(data->GetColors(), colors) << "the same array is kept";
    EXPECT_EQ(data->GetVertexCount(), 3);
    EXPECT_EQ(data->GetDataFlags(), 0x0A80 | 1) << "bits 6-11 carried over, sets and method replaced";
    // The file stored a bound of zeros, so 5 can only come from the new points at x = -5 and x =
    // 5.
    EXPECT_FLOAT_EQ(data->GetBound().GetRadius(), 5.0f) << "recomputed from the new positions";

    data->SetActiveVertexCount(1);
    EXPECT_EQ(data->GetActiveVertexCount(), 3) << "the base class has no active subset";
}

TEST_F(GeometryDataTest, AppendTextureSetAddsSetsUpToSixtyThree)
{
    NiPointer<TestGeometryData> data = Triangle();
    const NiPoint2 set0[] = {{0, 0}, {1, 0}, {0, 1}};
    const NiPoint2 set1[] = {{5, 5}, {6, 6}, {7, 7}};
    ASSERT_TRUE(data->AppendTextureSet(set0));
    ASSERT_TRUE(data->AppendTextureSet(set1));
    EXPECT_EQ(data->GetTextureSets(), 2);
    // Set 0 is read again after the second append, because growing the array must keep the earlier
    // sets in place.
    EXPECT_EQ(data->GetTextureSet(0)[2], NiPoint2(0, 1));
    EXPECT_EQ(data->GetTextureSet(1)[1], NiPoint2(6, 6));
    while (data->GetTextureSets() < NiGeometryData::MAX_TEXTURE_SETS) {
        ASSERT_TRUE(data->AppendTextureSet(set1));
    }
    EXPECT_FALSE(data->AppendTextureSet(set0)) << "a 64th set does not fit the six count bits";
    // 63 is 0x3F, all six count bits set. One more set would carry into bit 6, which belongs to
    // the carried flags.
    EXPECT_EQ(data->GetDataFlags(), 63);
}

TEST_F(GeometryDataTest, ComputeVertexOrderSortsAndInverts)
{
    // Vertices 1 and 3 share a position but differ in their normals, which gives a tie that only
    // the normal mask can break.
    NiPointer<TestGeometryData> data = new TestGeometryData(
        {{3, 0, 0}, {1, 0, 0}, {2, 5, 0}, {1, 0, 0}, {2, 1, 0}, {0, 9, 9}},
        {{0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {}, {}, 0);
    EXPECT_EQ(data->CompareVertices(1, 3, NiGeometryData::VERTEX_MASK), 0);
    EXPECT_EQ(data->CompareVertices(3, 1, NiGeometryData::VERTEX_MASK | NiGeometryData::NORMAL_MASK), -1)
        << "normals break the tie: (0,0,1) sorts before (0,1,0) on y";
    EXPECT_EQ(data->CompareVertices(1, 3, NiGeometryData::VERTEX_MASK | NiGeometryData::NORMAL_MASK), 1);
    // Both have x = 2, so y decides: 1 sorts before 5.
    EXPECT_EQ(data->CompareVertices(4, 2, NiGeometryData::VERTEX_MASK), -1);

    uint16_t* order = nullptr;
    uint16_t* inverse = nullptr;
    // The call allocates both arrays and the caller must free them with NiMemFree. Comparing x,
    // then y, then z gives 5, then 1 and 3, then 4, 2 and 0.
    data->ComputeVertexOrder(NiGeometryData::VERTEX_MASK, order, inverse);
    ASSERT_NE(order, nullptr);
    const std::vector<uint16_t> sorted(order, order + 6);
    EXPECT_EQ(sorted[0], 5);
    // Vertices 1 and 3 compare as equal, so either order is accepted.
    EXPECT_TRUE((sorted[1] == 1 && sorted[2] == 3) || (sorted[1] == 3 && sorted[2] == 1)) << "equal positions adjacent";
    EXPECT_EQ(sorted[3], 4);
    EXPECT_EQ(sorted[4], 2);
    EXPECT_EQ(sorted[5], 0);
    for (uint16_t k = 0; k < 6; ++k) {
        // order maps a rank to a vertex and inverse maps it back: order[0] is 5, so inverse[5] is
        // 0.
        EXPECT_EQ(inverse[order[k]], k);
    }
    NiMemFree(order);
    NiMemFree(inverse);
}

TEST_F(GeometryDataTest, AdditionalDataLinkExistsFrom10_3_0_7)
{
    DataRecord record;
    record.count = 1;
    record.positions = {1, 2, 3};
    NifStream old;
    EXPECT_TRUE(Load(old, FileOf(VERSION_10_3_0_6, {record}, {}))) << "no link field: " << old.GetLastErrorText();
    NifStream current;
    EXPECT_TRUE(Load(current, FileOf(VERSION_10_3_0_7, {record}, {}))) << current.GetLastErrorText();

    NiPointer<TestGeometryData> data = Triangle();
    NiPointer<NiAdditionalGeometryData> extra = new NiAdditionalGeometryData();
    extra->SetVertexCount(3);
    const float weights[3] = {0.25f, 0.5f, 0.75f};
    extra->SetDataStreamCount(1);
    // One float of 4 bytes for each of three vertices makes 12 bytes, the same size the data block
    // is given below.
    extra->SetDataStream(0, NiAdditionalGeometryData::AGD_NITYPE_FLOAT1, 4, 12, 4, 0, 0);
    ASSERT_TRUE(extra->SetDataBlock(0, 12, weights));
    data->SetAdditionalGeometryData(extra);

    NiObjectPtr copy = RoundTrip(data);
    ASSERT_NE(copy, nullptr);
    auto* loaded = static_cast<TestGeometryData*>(copy.Get());
    ASSERT_NE(loaded->GetAdditionalGeometryData(), nullptr);
    EXPECT_TRUE(loaded->IsEqualTo(data));
}

TEST_F(GeometryDataTest, DestructionPurgesTheRendererData)
{
    NiPointer<test::TestRenderer> renderer = new test::TestRenderer();
    NiPointer<TestGeometryData> data = Triangle();
    // Kept only as a value to look for; the object is gone by then and must not be read through
    // it.
    const void* address = data.Get();
    // Drops the last reference while the renderer still exists, since the renderer is what records
    // the purge.
    data = nullptr;
    EXPECT_NE(std::find(renderer->m_kPurged.begin(), renderer->m_kPurged.end(), address), renderer->m_kPurged.end());
}

TEST_F(GeometryDataTest, DebugLinesListTheMembersInOrder)
{
    NiPointer<TestGeometryData> data = new TestGeometryData({{1, 0, 0}}, {}, {}, {}, 0, 0x3000);
    data->SetKeepFlags(0x21);
    std::vector<std::string> lines = DebugLines(data);
    // Only the lines after this header are compared, so whatever comes before it does not affect
    // the test.
    const auto header = std::find(lines.begin(), lines.end(), "--- NiGeometryData ---");
    ASSERT_NE(header, lines.end());
    std::vector<std::string> labels;
    for (auto it = header + 1; it != lines.end(); ++it) {
        // For a line without " = ", find returns npos and substr keeps the whole line, so a badly
        // formed line shows up in the comparison.
        labels.push_back(it->substr(0, it->find(" = ")));
    }
    const std::vector<std::string> expected = {
        "m_usVertices", "m_usActiveVertices", "m_pkVertex", "m_pkNormal", "NormalBinormalTangent", "m_kBound",
        "m_pkColor", "Num Texture Sets", "m_pkTexture", "m_usDirtyFlags", "m_ucKeepFlags", "m_ucCompressFlags",
        "m_spAdditionalGeomData"};
    EXPECT_EQ(labels, expected);
    // 12288 is 0x3000 in decimal: the method bits are printed in place, not shifted down. The keep
    // flags 0x21 print as 33 in the same way.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "NormalBinormalTangent = 12288"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "m_ucKeepFlags = 33"), lines.end());
    EXPECT_EQ(lines.back(), "m_spAdditionalGeomData = 0");
}
