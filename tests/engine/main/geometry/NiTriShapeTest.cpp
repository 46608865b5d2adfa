// Triangle lists: the data's arrays and triangle queries, normals (face normals made unit length,
// normal-sharing groups), the dynamic variant's separate active counts, and the checks that keep a
// loaded list inside its arrays.
#include "MeshTestSupport.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/geometry/NiLinesData.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeDynamicData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

using test::EngineArray;
using test::GeometryDataFields;
using test::NifBytes;

namespace {

class TriShapeTest : public test::MeshTest {};

// Seven bits of precision put the error near 1/128, about 0.0078, so 0.01 leaves a little room
// above it. Exact comparison would fail on normals that went through the table root.
constexpr float kFastSqrtTolerance = 0.01f;  // the table root is exact to about seven bits

void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kFastSqrtTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kFastSqrtTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kFastSqrtTolerance) << what;
}

const float kHalfRoot2 = std::sqrt(0.5f);

// Triangle (0, 1, 2) faces +z with area 0.5; triangle (0, 3, 1) faces +y with area 1.5, so a face
// normal that is not made unit length before summing would tilt the shared corners towards +y.
std::vector<NiPoint3> Roof()
{
    // The edge cross products are (0, 0, 1) and (0, 3, 0). Summed as they are, they would give a
    // shared corner about (0, 0.949, 0.316); made unit length first, they give (0, 0.707, 0.707).
    // That gap is far wider than the tolerance, so the test can tell the two methods apart.
    return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 3}};
}

// The triangle count is a parameter of its own and is not derived from the list, so a test can
// write a block whose count and list disagree. Nothing is checked here; the loader is what has to
// notice.
std::vector<uint8_t> ShapeDataFile(const std::vector<NiPoint3>& vertices, uint16_t triangles,
                                   const std::vector<uint16_t>& list,
                                   const std::vector<std::vector<uint16_t>>& sharing)
{
    GeometryDataFields fields;
    fields.count = static_cast<uint16_t>(vertices.size());
    for (const NiPoint3& p : vertices) {
        fields.positions.insert(fields.positions.end(), {p.x, p.y, p.z});
    }
    return test::OneBlockFile(NIF_VERSION_CURRENT, "NiTriShapeData", [&](NifBytes& out) {
        fields.Write(out, NIF_VERSION_CURRENT);
        test::TriShapeFields{.triangles = triangles, .list = list, .sharing = sharing}.Write(out);
    });
}

// The check is non-fatal because gtest's ASSERT macros need a void function, so callers test the
// result for null before using it. The returned smart pointer keeps the data alive once the local
// stream is destroyed.
NiPointer<NiTriShapeData> LoadShapeData(const std::vector<uint8_t>& bytes)
{
    NifStream stream;
    EXPECT_TRUE(test::LoadBytes(stream, bytes)) << stream.GetLastErrorText();
    return NiTypeCastTo<NiTriShapeData>(stream.GetTopObjectAt(0));
}

} // namespace

TEST_F(TriShapeTest, ShapeDataTakeTheirArraysAndAnswerTriangleQueries)
{
    const std::vector<NiPoint3> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    NiTriShapePtr shape =
        new NiTriShape(4, EngineArray(vertices), nullptr, nullptr, nullptr, 0, 0, 2, EngineArray<uint16_t>({0, 1, 2, 2, 1, 3}));
    NiTriShapeData* data = shape->GetShapeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetTriangleCount(), 2);
    EXPECT_EQ(data->GetActiveTriangleCount(), 2);
    EXPECT_EQ(data->GetTriListLength(), 6u);

    uint16_t a = 0;
    uint16_t b = 0;
    uint16_t c = 0;
    data->GetTriangleIndices(1, a, b, c);
    EXPECT_EQ((std::vector<uint16_t>{a, b, c}), (std::vector<uint16_t>{2, 1, 3}));

    uint16_t count = 0;
    // Starts as a non-null pointer so that the null found afterwards proves the call wrote it. A
    // plain list has no strips and so no lengths to hand out.
    const uint16_t* lengths = &a;
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
    EXPECT_EQ(data->GetIndexArrays(count, lengths, indices, indexCount), 2u) << "a list reports its triangles";
    EXPECT_EQ(count, 2);
    EXPECT_EQ(lengths, nullptr);
    EXPECT_EQ(indices, data->GetTriList());
    EXPECT_EQ(indexCount, 6u);

    NiPoint3* p0 = nullptr;
    NiPoint3* p1 = nullptr;
    NiPoint3* p2 = nullptr;
    shape->GetTriangleVertices(1, p0, p1, p2);
    EXPECT_EQ(p0, data->GetVertices() + 2);
    EXPECT_EQ(p1, data->GetVertices() + 1);
    EXPECT_EQ(p2, data->GetVertices() + 3);

    data->Replace(1, EngineArray<uint16_t>({3, 2, 1}));  // the old list is freed (the tracker would see a leak)
    EXPECT_EQ(data->GetTriangleCount(), 1);
    EXPECT_EQ(data->GetTriListLength(), 3u);
    EXPECT_EQ(data->GetTriList()[0], 3);
}

TEST_F(TriShapeTest, NormalsSumUnitFaceNormalsOfTheActiveTriangles)
{
    NiTriShapeDataPtr data = new NiTriShapeData(4, EngineArray(Roof()), nullptr, nullptr, nullptr, 0, 0, 2,
                                                EngineArray<uint16_t>({0, 1, 2, 0, 3, 1}));
    data->CalculateNormals();
    ASSERT_NE(data->GetNormals(), nullptr);
    const NiPoint3* n = data->GetNormals();
    ExpectNear(n[0], {0, kHalfRoot2, kHalfRoot2}, "shared corner: both faces count equally");
    ExpectNear(n[1], {0, kHalfRoot2, kHalfRoot2}, "shared corner");
    ExpectNear(n[2], {0, 0, 1}, "first face only");
    ExpectNear(n[3], {0, 1, 0}, "second face only");
    EXPECT_EQ(data->GetChangeMarks() & NiGeometryData::NORMAL_MASK, NiGeometryData::NORMAL_MASK);

    // Dynamic data draw (and light) only their active triangles.
    NiTriShapeDynamicDataPtr dynamic = new NiTriShapeDynamicData(4, EngineArray(Roof()), nullptr, nullptr, nullptr, 0,
                                                                 0, 2, EngineArray<uint16_t>({0, 1, 2, 0, 3, 1}));
    // Leaves only the first three list entries, 0 1 2, active. Vertex 0 then gets +z alone instead
    // of the tilted sum, and vertex 3, used by the second triangle only, gets no contribution.
    dynamic->SetActiveTriangleCount(1);
    dynamic->CalculateNormals();
    ExpectNear(dynamic->GetNormals()[0], {0, 0, 1}, "the inactive face adds nothing");
    // Compared exactly, not with the tolerance: scaling a zero sum to unit length would divide by
    // zero, so such a vertex has to be left at zero.
    EXPECT_EQ(dynamic->GetNormals()[3], NiPoint3(0, 0, 0)) << "a vertex of no active face keeps a zero normal";
}

TEST_F(TriShapeTest, SharingGroupsJoinNormalsOnlyWithOneEntryPerVertex)
{
    // Two faces meeting at an edge whose vertices are split: 3 and 5 sit where 0 and 1 sit.
    const std::vector<NiPoint3> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 3}, {1, 0, 0}};
    const std::vector<uint16_t> list = {0, 1, 2, 3, 4, 5};
    // Entry v lists the other vertices whose normals v joins. The links run both ways: 0 names 3
    // and 3 names 0, 1 names 5 and 5 names 1, while 2 and 4 have none. There are six entries for
    // six vertices, which the groups need to take effect.
    const std::vector<std::vector<uint16_t>> sharing = {{3}, {5}, {}, {0}, {}, {1}};

    NiPointer<NiTriShapeData> data = LoadShapeData(ShapeDataFile(vertices, 2, list, sharing));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetNormalShareGroupCount(), 6);
    EXPECT_EQ(data->GetNormalShareGroups()[0].m_usCount, 1);
    EXPECT_EQ(data->GetNormalShareGroups()[0].m_pusIndices[0], 3);
    EXPECT_EQ(data->GetNormalShareGroups()[2].m_pusIndices, nullptr) << "an empty entry holds no list";
    data->CalculateNormals();
    for (uint16_t v : {0, 3, 1, 5}) {
        ExpectNear(data->GetNormals()[v], {0, kHalfRoot2, kHalfRoot2}, "split vertices share one smooth normal");
    }
    ExpectNear(data->GetNormals()[2], {0, 0, 1}, "unshared");
    ExpectNear(data->GetNormals()[4], {0, 1, 0}, "unshared");

    // The groups survive a save (they are not part of equality, so look at them).
    NiPointer<NiTriShapeData> reloaded = NiTypeCastTo<NiTriShapeData>(test::RoundTrip(data));
    ASSERT_NE(reloaded, nullptr);
    ASSERT_EQ(reloaded->GetNormalShareGroupCount(), 6);
    EXPECT_EQ(reloaded->GetNormalShareGroups()[5].m_pusIndices[0], 1);

    // One entry short of the vertex count: the entries are ignored.
    NiPointer<NiTriShapeData> partial =
        LoadShapeData(ShapeDataFile(vertices, 2, list, {{3}, {5}, {}, {0}, {}}));
    ASSERT_NE(partial, nullptr);
    // The load itself still succeeds with five entries for six vertices; only the joining is
    // dropped, so corners 0 and 3 keep the flat normals of their own faces although they coincide.
    partial->CalculateNormals();
    ExpectNear(partial->GetNormals()[0], {0, 0, 1}, "no sharing");
    ExpectNear(partial->GetNormals()[3], {0, 1, 0}, "no sharing");
}

TEST_F(TriShapeTest, ASharingListLongerThanTwiceTheNewestBlockGetsABlockOfItsOwnLength)
{
    // Two entries give a first block of two indices; a list of five needs more than the doubled four.
    NiPointer<NiTriShapeData> data =
        LoadShapeData(ShapeDataFile({{0, 0, 0}, {1, 0, 0}}, 0, {}, {{1, 1, 1, 1, 1}, {0, 0}}));
    ASSERT_NE(data, nullptr);
    const NiTriShapeData::NormalShareGroup* groups = data->GetNormalShareGroups();
    ASSERT_EQ(groups[0].m_usCount, 5);
    EXPECT_EQ(std::vector<uint16_t>(groups[0].m_pusIndices, groups[0].m_pusIndices + 5),
              (std::vector<uint16_t>{1, 1, 1, 1, 1}));
    // Checked as well as the long list so that an overlap between the two would show: these zeros
    // would have overwritten some of the ones, or been overwritten by them.
    EXPECT_EQ(std::vector<uint16_t>(groups[1].m_pusIndices, groups[1].m_pusIndices + 2),
              (std::vector<uint16_t>{0, 0}));
}

TEST_F(TriShapeTest, LoadedListsThatReachPastTheirArraysFailTheLoad)
{
    const std::vector<NiPoint3> three = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    struct Case {
        const char* what;
        uint16_t triangles;
        std::vector<uint16_t> list;
        std::vector<std::vector<uint16_t>> sharing;
    };
    // Each row breaks one rule against three vertices: valid indices are 0 to 2, so 3 is the first
    // bad one, and 2 triangles need 6 list entries where the second row gives 3. Sharing lists
    // obey the same index limit as triangles.
    const Case cases[] = {
        {"a triangle names vertex 3 of 3", 1, {0, 1, 3}, {}},
        {"the list is shorter than its triangles", 2, {0, 1, 2}, {}},
        {"a sharing list names vertex 7 of 3", 1, {0, 1, 2}, {{7}, {}, {}}},
        {"a triangle count without its list", 1, {}, {}},
    };
    for (const Case& c : cases) {
        NifStream stream;
        EXPECT_FALSE(test::LoadBytes(stream, ShapeDataFile(three, c.triangles, c.list, c.sharing))) << c.what;
        EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED) << c.what;
    }
    // The same vertices with a correct list must load, which shows that the rows above fail for
    // their stated reason and not because of how the helper builds the block.
    NifStream good;
    EXPECT_TRUE(test::LoadBytes(good, ShapeDataFile(three, 1, {0, 1, 2}, {}))) << good.GetLastErrorText();
}

TEST_F(TriShapeTest, AShapeLinkedToDataOfAnotherKindFailsToLoad)
{
    NiTriShapePtr shape = new NiTriShape(new NiTriShapeData());
    shape->SetGeometryData(new NiLinesData());  // nothing stops this in memory
    NifStream stream;
    // The mismatch comes to light only on loading: the shape is saved with its link to the lines
    // data, and the load refuses that link because the shape needs triangle data.
    EXPECT_FALSE(test::LoadBytes(stream, test::SaveObjects({shape})));
    EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
}

TEST_F(TriShapeTest, DynamicDataKeepTotalsAndActiveCountsApart)
{
    NiTriShapeDynamicDataPtr data = new NiTriShapeDynamicData(4, EngineArray(Roof()), nullptr, nullptr, nullptr, 0, 0,
                                                              2, EngineArray<uint16_t>({0, 1, 2, 0, 3, 1}));
    // Both active counts start equal to the totals, 4 and 2, and from then on each setter moves
    // one number. The total setters do not clamp: after SetTriangleCount(1) the active count of 2
    // is above the total, so a caller has to keep the pair in order.
    data->SetVertexCount(3);
    EXPECT_EQ(data->GetVertexCount(), 3);
    EXPECT_EQ(data->GetActiveVertexCount(), 4) << "the total moves alone";
    data->SetActiveVertexCount(2);
    EXPECT_EQ(data->GetActiveVertexCount(), 2);
    data->SetTriangleCount(1);
    EXPECT_EQ(data->GetActiveTriangleCount(), 2);
    data->SetTriangleCount(2);
    data->SetActiveTriangleCount(1);
    EXPECT_EQ(data->GetTriangleCount(), 2);

    uint16_t count = 0;
    const uint16_t* lengths = nullptr;
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
    EXPECT_EQ(data->GetIndexArrays(count, lengths, indices, indexCount), 1u);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(indexCount, 3u) << "the renderer draws the active triangles only";

    // Plain shape data ignore the active setters.
    NiTriShapeDataPtr plain = new NiTriShapeData(4, EngineArray(Roof()), nullptr, nullptr, nullptr, 0, 0, 2,
                                                 EngineArray<uint16_t>({0, 1, 2, 0, 3, 1}));
    plain->SetActiveTriangleCount(1);
    plain->SetActiveVertexCount(1);
    EXPECT_EQ(plain->GetActiveTriangleCount(), 2);
    EXPECT_EQ(plain->GetActiveVertexCount(), 4);

    // Puts back the real vertex total before saving. The list names vertex 3, which a total of 3
    // would place out of range, and an index past the vertices makes a load of plain shape data
    // fail.
    data->SetVertexCount(4);
    NiObjectPtr reloaded = test::RoundTrip(data);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->IsEqualTo(data));
    auto* copy = static_cast<NiTriShapeDynamicData*>(reloaded.Get());
    EXPECT_EQ(copy->GetActiveVertexCount(), 2);
    EXPECT_EQ(copy->GetActiveTriangleCount(), 1);
    EXPECT_EQ(NiTriShapeDynamicDataPtr(new NiTriShapeDynamicData())->GetActiveTriangleCount(), 0);
}

TEST_F(TriShapeTest, ACloneSharesItsData)
{
    NiTriShapePtr shape = new NiTriShape(3, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr, nullptr,
                                         nullptr, 0, 0, 1, EngineArray<uint16_t>({0, 1, 2}));
    NiPointer<NiObject> copy = shape->Clone();
    ASSERT_TRUE(NiIsExactKindClass<NiTriShape>(copy));
    // Compares pointers, not contents: the clone refers to the same data object, so an edit of the
    // vertices through one shape shows in the other.
    EXPECT_EQ(static_cast<NiTriShape*>(copy.Get())->GetModelData(), shape->GetModelData());
}

TEST_F(TriShapeTest, DebugLinesNameTheListAfterTheTriangleCounts)
{
    NiTriShapeDataPtr data = new NiTriShapeData(3, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr,
                                                nullptr, nullptr, 0, 0, 1, EngineArray<uint16_t>({0, 1, 2}));
    const std::vector<std::string> lines = test::DebugLines(data);
    // Gives the index of the first line that starts with the prefix; rfind from position 0 can
    // only match at the start. A missing prefix gives the line count, which is greater than every
    // real index, so a missing left side makes a comparison below fail. The last check uses the
    // line count itself to prove that the list's line was found.
    const auto at = [&](const std::string& prefix) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }) -
               lines.begin();
    };
    EXPECT_LT(at("--- NiTriBasedGeomData ---"), at("m_usTriangles = 1"));
    EXPECT_LT(at("m_usActiveTriangles = 1"), at("--- NiTriShapeData ---"));
    EXPECT_LT(at("--- NiTriShapeData ---"), at("m_uiTriListLength = 3"));
    EXPECT_LT(at("m_uiTriListLength = 3"), at("m_pusTriList"));
    EXPECT_LT(at("m_pusTriList"), static_cast<std::ptrdiff_t>(lines.size()));
}
