// Triangle strips: the strip walk with its alternating winding, normals that skip degenerate
// triangles, arrays carved from a data group, Replace, and the checks that keep loaded strips
// inside their arrays.
#include "MeshTestSupport.h"

#include "engine/main/geometry/NiGeometryDataGroup.h"
#include "engine/main/geometry/NiTriStrips.h"

#include <gtest/gtest.h>

#include <cmath>

using test::EngineArray;
using test::GeometryDataFields;
using test::NifBytes;

namespace {

class TriStripsTest : public test::MeshTest {};

using Triangle = std::vector<uint16_t>;

Triangle TriangleAt(const NiTriStripsData& data, uint16_t index)
{
    uint16_t a = 0;
    uint16_t b = 0;
    uint16_t c = 0;
    data.GetTriangleIndices(index, a, b, c);
    return {a, b, c};
}

std::vector<NiPoint3> Points(uint16_t count)
{
    std::vector<NiPoint3> points;
    for (uint16_t i = 0; i < count; ++i) {
        points.emplace_back(static_cast<float>(i), static_cast<float>(i * i), 0.0f);
    }
    return points;
}

// A strip of n indices holds n - 2 triangles, so lengths 3 and 5 give 1 + 3 = 4. A length below 2
// would lower the sum or wrap it. The constructor is not told how long the index list is, so the
// lengths have to add up to it.
NiTriStripsDataPtr MakeStrips(const std::vector<NiPoint3>& vertices, const std::vector<uint16_t>& lengths,
                              const std::vector<uint16_t>& lists)
{
    uint16_t triangles = 0;
    for (uint16_t length : lengths) {
        triangles = static_cast<uint16_t>(triangles + length - 2);
    }
    return new NiTriStripsData(static_cast<uint16_t>(vertices.size()), EngineArray(vertices), nullptr, nullptr,
                               nullptr, 0, 0, triangles, static_cast<uint16_t>(lengths.size()), EngineArray(lengths),
                               EngineArray(lists));
}

// A strips-data block: geometry data with `vertices`, then triangles, strips, lengths and lists.
std::vector<uint8_t> StripsFile(uint32_t version, uint32_t groupId, const std::vector<NiPoint3>& vertices,
                                uint16_t triangles, const std::vector<uint16_t>& lengths,
                                const std::vector<uint16_t>& lists, const std::vector<uint32_t>& groups = {})
{
    GeometryDataFields fields;
    fields.groupId = groupId;
    fields.count = static_cast<uint16_t>(vertices.size());
    for (const NiPoint3& p : vertices) {
        fields.positions.insert(fields.positions.end(), {p.x, p.y, p.z});
    }
    return test::OneBlockFile(
        version, "NiTriStripsData",
        [&](NifBytes& out) {
            fields.Write(out, version);
            out.U16(triangles);
            out.U16(static_cast<uint16_t>(lengths.size()));
            // With no strips the block ends after the two counts: neither lengths nor the flag for
            // the list are written. With strips, the flag byte after the lengths tells whether the
            // indices follow.
            if (lengths.empty()) {
                return;
            }
            for (uint16_t length : lengths) {
                out.U16(length);
            }
            out.U8(lists.empty() ? 0 : 1);
            for (uint16_t index : lists) {
                out.U16(index);
            }
        },
        groups);
}

} // namespace

TEST_F(TriStripsTest, TheStripWalkKeepsOneWindingAcrossStrips)
{
    // Strip 0: one triangle. Strip 1: three, the second with its first corners swapped.
    NiTriStripsDataPtr data = MakeStrips(Points(8), {3, 5}, {0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(data->GetTriangleCount(), 4);
    EXPECT_EQ(data->GetStripListLength(), 8u) << "2 x strips + triangles";
    EXPECT_EQ(TriangleAt(*data, 0), (Triangle{0, 1, 2}));
    EXPECT_EQ(TriangleAt(*data, 1), (Triangle{3, 4, 5}));
    // Parity starts again with each strip. Triangle 2 of the data is the second one of strip 1,
    // which begins at list entry 3; its window is 4 5 6, and the odd position swaps the first two
    // corners to 5 4 6. Triangle 1, the first of that strip, is not swapped although its overall
    // number is odd.
    EXPECT_EQ(TriangleAt(*data, 2), (Triangle{5, 4, 6})) << "(p2, p1, p3) of the second strip";
    EXPECT_EQ(TriangleAt(*data, 3), (Triangle{5, 6, 7}));

    uint16_t count = 0;
    const uint16_t* lengths = nullptr;
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
    // The return value is in a different unit from a triangle list's, which returns its triangle
    // count: here it is the number of indices, 3 + 5 = 8.
    EXPECT_EQ(data->GetIndexArrays(count, lengths, indices, indexCount), 8u) << "strips report their index count";
    EXPECT_EQ(count, 2);
    EXPECT_EQ(lengths, data->GetStripLengths());
    EXPECT_EQ(indices, data->GetStripLists());

    NiTriStripsPtr strips = new NiTriStrips(data);
    NiPoint3* p0 = nullptr;
    NiPoint3* p1 = nullptr;
    NiPoint3* p2 = nullptr;
    strips->GetTriangleVertices(2, p0, p1, p2);
    EXPECT_EQ(p0, data->GetVertices() + 5);
    EXPECT_EQ(p1, data->GetVertices() + 4);
    EXPECT_EQ(p2, data->GetVertices() + 6);
}

TEST_F(TriStripsTest, NormalsSkipDegenerateTrianglesAndKeepTheWinding)
{
    // One strip 0 1 2 2 3 4: (0 1 2) faces +z, then two degenerate joins, then (2 4 3) faces +z too
    // only when odd triangles swap corners. Vertex 5 appears only in the degenerate strip 5 5 5.
    const std::vector<NiPoint3> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 1, 0}, {2, 0, 0}, {9, 9, 9}};
    // The six-index strip gives the windows 0 1 2, 1 2 2, 2 2 3 and 2 3 4. The last is at odd
    // position 3, so it is walked as 3 2 4. Unswapped it would face -z: vertices 3 and 4 would
    // turn over, and at vertex 2 the two unit normals would cancel.
    NiTriStripsDataPtr data = MakeStrips(vertices, {6, 3}, {0, 1, 2, 2, 3, 4, 5, 5, 5});
    data->CalculateNormals();
    const NiPoint3* n = data->GetNormals();
    ASSERT_NE(n, nullptr);
    for (uint16_t v = 0; v < 5; ++v) {
        EXPECT_NEAR(n[v].z, 1.0f, 0.01f) << "vertex " << v;
        EXPECT_NEAR(n[v].x, 0.0f, 0.01f) << "vertex " << v;
    }
    EXPECT_EQ(n[5], NiPoint3(0, 0, 0)) << "only degenerate triangles: no normal, and no NaN";
    EXPECT_EQ(data->GetChangeMarks() & NiGeometryData::NORMAL_MASK, NiGeometryData::NORMAL_MASK);
}

TEST_F(TriStripsTest, ReplaceFreesOnlyReplacedArraysAndKeepsTheTriangleCount)
{
    NiTriStripsDataPtr data = MakeStrips(Points(4), {4}, {0, 1, 2, 3});
    uint16_t* lengths = data->GetStripLengths();
    // Passing the array the data already hold marks it as kept, while the new index list replaces
    // the old one, which is freed. Replace takes no triangle count, so the new strips must hold as
    // many triangles as before, here 4 - 2 = 2.
    data->Replace(1, lengths, EngineArray<uint16_t>({3, 2, 1, 0}));
    EXPECT_EQ(data->GetStripLengths(), lengths) << "kept, not freed";
    EXPECT_EQ(data->GetStripLists()[0], 3);
    EXPECT_EQ(data->GetTriangleCount(), 2);
}

TEST_F(TriStripsTest, GroupedStripsCarveLengthsThenListsFromTheGroup)
{
    const std::vector<NiPoint3> vertices = Points(4);
    // Four positions of 12 bytes, one 2-byte length and four 2-byte indices: 48 + 2 + 8 = 58. The
    // used bytes must come to exactly this, so no padding lies between the arrays.
    const uint32_t groupSize = 12 * 4 + 2 * 1 + 2 * 4;
    NifStream stream;
    ASSERT_TRUE(test::LoadBytes(stream, StripsFile(NIF_VERSION_10_1_0_113, 1, vertices, 2, {4}, {0, 1, 2, 3},
                                                   {groupSize})))
        << stream.GetLastErrorText();
    NiTriStripsDataPtr data = NiTypeCastTo<NiTriStripsData>(stream.GetTopObjectAt(0));
    stream.RemoveAllTopObjects();
    ASSERT_NE(data, nullptr);
    NiGeometryDataGroup* group = data->GetLoadGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetUsedBytes(), groupSize);
    EXPECT_EQ(group->GetUserCount(), 3u) << "positions, lengths, lists";
    const auto* positions = reinterpret_cast<const unsigned char*>(data->GetVertices());
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(data->GetStripLengths()), positions + 48);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(data->GetStripLists()), positions + 50);
    EXPECT_EQ(data->GetLoadGroupSize(), groupSize);
    EXPECT_EQ(TriangleAt(*data, 1), (Triangle{2, 1, 3}));

    // The new lengths come from outside the group and the index list is passed back unchanged, so
    // just one carved array gives up its hold: 3 users become 2.
    data->Replace(1, EngineArray<uint16_t>({4}), data->GetStripLists());
    EXPECT_EQ(group->GetUserCount(), 2u) << "the replaced lengths gave their user back";

    // A strip count of 0 holds neither arrays nor users.
    NifStream empty;
    ASSERT_TRUE(test::LoadBytes(empty, StripsFile(NIF_VERSION_10_1_0_113, 1, vertices, 0, {}, {}, {48})))
        << empty.GetLastErrorText();
    auto* none = static_cast<NiTriStripsData*>(empty.GetTopObjectAt(0));
    EXPECT_EQ(none->GetStripLengths(), nullptr);
    EXPECT_EQ(none->GetStripLists(), nullptr);
    EXPECT_EQ(none->GetLoadGroup()->GetUserCount(), 1u) << "the positions' only";
}

TEST_F(TriStripsTest, LoadedStripsThatDisagreeWithTheirCountsFailTheLoad)
{
    struct Case {
        const char* what;
        uint16_t triangles;
        std::vector<uint16_t> lengths;
        std::vector<uint16_t> lists;
    };
    // The index list has to hold 2 x strips + triangles entries. The first row meets that (2 x 2 +
    // 1 = 5), so only the length sum 3 + 3 = 6 gives it away; the second meets it too (2 x 1 + 2 =
    // 4) against a sum of 3. In the last row 3 triangles would need 5 entries, but a strip of 4
    // holds just 2 triangles.
    const Case cases[] = {
        {"lengths add up to more than the list holds", 1, {3, 3}, {0, 1, 2, 3, 0}},
        {"lengths add up to less than the list holds", 2, {3}, {0, 1, 2, 3}},
        {"an index names vertex 4 of 4", 2, {4}, {0, 1, 2, 4}},
        {"a triangle count without strips", 1, {}, {}},
        {"strip lengths without their list", 2, {4}, {}},
        {"more triangles than the strips hold", 3, {4}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        NifStream stream;
        EXPECT_FALSE(test::LoadBytes(stream, StripsFile(NIF_VERSION_CURRENT, 0, Points(4), c.triangles, c.lengths,
                                                        c.lists)))
            << c.what;
        EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED) << c.what;
    }
}

TEST_F(TriStripsTest, EqualityComparesLengthsAndEveryIndex)
{
    NiTriStripsDataPtr a = MakeStrips(Points(5), {5}, {0, 1, 2, 3, 4});
    NiTriStripsDataPtr b = MakeStrips(Points(5), {5}, {0, 1, 2, 3, 4});
    // Only the last two indices are exchanged, so vertices, counts and lengths agree and a
    // comparison has to go nearly to the end of the index list to see the difference.
    NiTriStripsDataPtr c = MakeStrips(Points(5), {5}, {0, 1, 2, 4, 3});
    EXPECT_TRUE(a->IsEqualTo(b));
    EXPECT_FALSE(a->IsEqualTo(c)) << "the last index differs";
    NiObjectPtr reloaded = test::RoundTrip(a);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->IsEqualTo(a));
}
