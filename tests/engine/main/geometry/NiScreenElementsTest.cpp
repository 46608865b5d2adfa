// Screen elements: the UI's quad recipe (handles, fan indices, rectangle, texture window, colours),
// growth of every array as polygons are added, the refusals of the per-polygon operations, texture
// sets across growth, and loaded data that must be checked before they can grow.
#include "MeshTestSupport.h"

#include "engine/main/geometry/NiScreenElements.h"

#include <gtest/gtest.h>

using test::NifBytes;

namespace {

// Builds screen-element data in memory, adds polygons and checks the arrays, counts and change
// marks that result. A polygon is a record of slices into shared vertex and index arrays;
// AddPolygon appends the record and returns its handle, and the setters use that handle to reach
// the polygon's vertices, so adding comes first. Several cases start from SpriteData, whose room
// for exactly one quad makes a second quad grow the arrays. Loading is tested with a round trip
// and with saved bytes patched one field at a time.
class ScreenElementsTest : public test::MeshTest {};

// The data every UI sprite gets: colours, one texture set, room for one quad.
NiScreenElementsDataPtr SpriteData()
{
    // The arguments are normals, colours, texture sets, then capacity and growth step for
    // polygons, vertices and triangles. Triangle numbers are turned into indices, so 2 triangles
    // give room for 6 and a step of 1 grows by 3.
    return new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
}

std::vector<uint16_t> Indices(const NiScreenElementsData& data)
{
    return {data.GetTriList(), data.GetTriList() + data.GetTriListLength()};
}

std::vector<NiPoint3> Positions(const NiScreenElementsData& data, const NiScreenElementsData::Polygon& polygon)
{
    return {data.GetVertices() + polygon.m_usVOffset,
            data.GetVertices() + polygon.m_usVOffset + polygon.m_usNumVertices};
}

} // namespace

TEST_F(ScreenElementsTest, TheUiQuadRecipeMakesOneTexturedColouredRectangle)
{
    NiScreenElementsDataPtr data = SpriteData();
    NiScreenElementsPtr sprite = new NiScreenElements(data);
    EXPECT_EQ(data->GetTextureSets(), 1);
    EXPECT_EQ(data->GetNormals(), nullptr);
    // Entry 3 can be read before a polygon exists because the constructor makes the arrays at full
    // capacity, here 4 entries.
    EXPECT_EQ(data->GetColors()[3], NiColorRGBA(0, 0, 0, 0)) << "colours start transparent black";

    const int handle = data->AddPolygon(4, 0);
    ASSERT_EQ(handle, 0);
    EXPECT_EQ(data->GetVertexCount(), 4);
    EXPECT_EQ(data->GetTriangleCount(), 2);
    EXPECT_EQ(Indices(*data), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3})) << "a fan from vertex 0";
    EXPECT_EQ(data->GetMaxVertexCount(), 4) << "nothing grew";
    EXPECT_EQ(data->GetMaxIndexCount(), 6);
    EXPECT_EQ(data->GetMaxPolygonCount(), 1);

    // Clearing here means the marks checked below come from the setters alone, whatever AddPolygon
    // set.
    data->ClearChangeMarks();
    EXPECT_TRUE(data->SetTextures(handle, 0, 0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(data->SetColors(handle, NiColorRGBA(1, 0.5f, 0.25f, 0.75f)));
    EXPECT_EQ(data->GetChangeMarks(), NiGeometryData::TEXTURE_MASK | NiGeometryData::COLOR_MASK);
    EXPECT_FALSE(data->GetVertexChanged());
    // 100 x 50 pixels at (200, 150) in a 1024 x 768 window.
    EXPECT_TRUE(data->SetRectangle(handle, 200 / 1024.0f, 150 / 768.0f, 100 / 1024.0f, 50 / 768.0f));
    EXPECT_TRUE(data->GetVertexChanged());
    EXPECT_EQ(data->GetChangeMarks() & NiGeometryData::VERTEX_MASK, NiGeometryData::VERTEX_MASK);

    // SetRectangle takes left, top, width and height as fractions of the window, for instance 200
    // / 1024 = 0.195. The expected corners run top left, bottom left, bottom right, top right,
    // with y growing downwards.
    const float left = 200 / 1024.0f;
    const float top = 150 / 768.0f;
    const float right = left + 100 / 1024.0f;
    const float bottom = top + 50 / 768.0f;
    EXPECT_EQ(Positions(*data, *data->GetPolygon(handle)),
              (std::vector<NiPoint3>{{left, top, 0}, {left, bottom, 0}, {right, bottom, 0}, {right, top, 0}}));
    const NiPoint2* uv = data->GetTextureSet(0);
    EXPECT_EQ((std::vector<NiPoint2>(uv, uv + 4)), (std::vector<NiPoint2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}))
        << "texture corners follow the vertex corners";
    NiColorRGBA color;
    EXPECT_TRUE(data->GetColor(handle, 2, color));
    EXPECT_EQ(color, NiColorRGBA(1, 0.5f, 0.25f, 0.75f));

    // Single corners move alone; a whole outline is set at once.
    EXPECT_TRUE(data->SetVertex(handle, 1, NiPoint2(0.5f, 0.5f)));
    EXPECT_EQ(data->GetVertices()[1], NiPoint3(0.5f, 0.5f, 0));
    const NiPoint2 outline[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_TRUE(data->SetVertices(handle, outline));
    EXPECT_EQ(data->GetVertices()[2], NiPoint3(1, 1, 0));
}

TEST_F(ScreenElementsTest, ASecondQuadGrowsEveryArrayByWholeSteps)
{
    NiScreenElementsDataPtr data = SpriteData();
    const int first = data->AddPolygon(4, 0);
    data->SetColors(first, NiColorRGBA(1, 1, 1, 1));
    data->SetTextures(first, 0, 0.25f, 0.25f, 0.75f, 0.75f);

    // The first quad used up the 4 vertices, 6 indices and single polygon slot, so this call has
    // to grow the vertex, index and polygon arrays.
    const int second = data->AddPolygon(4, 0);
    EXPECT_EQ(second, 1);
    // The extra step leaves spare room: 4 + 5 = 9 vertices for 8 in use, and 6 + 9 = 15 indices
    // for 12 in use.
    EXPECT_EQ(data->GetMaxVertexCount(), 9) << "shortfall 4, growth 1: 1 x (floor(4 + 0.5) + 1) = 5 more";
    EXPECT_EQ(data->GetMaxIndexCount(), 15) << "shortfall 6, growth 3: 3 x (floor(2 + 0.5) + 1) = 9 more";
    // Polygon slots grow by the plain step, 1 + 1 = 2, without the extra step seen for vertices
    // and indices.
    EXPECT_EQ(data->GetMaxPolygonCount(), 2);
    EXPECT_EQ(Indices(*data), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));

    const NiScreenElementsData::Polygon* polygon = data->GetPolygon(second);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->m_usVOffset, 4);
    EXPECT_EQ(polygon->m_usIOffset, 6);
    EXPECT_EQ(data->GetColors()[3], NiColorRGBA(1, 1, 1, 1)) << "the first quad's colours survive the growth";
    EXPECT_EQ(data->GetColors()[4], NiColorRGBA(0, 0, 0, 0)) << "new entries start transparent black";
    // The texture window is given by two corners, left, top, right, bottom, unlike the width and
    // height of SetRectangle; vertex 2 is the bottom right one, hence 0.75 twice.
    EXPECT_EQ(data->GetTextureSet(0)[2], NiPoint2(0.75f, 0.75f));
}

TEST_F(ScreenElementsTest, ConstructorArgumentsBelowOneCountAsOne)
{
    struct Case {
        int maxTriangles;
        int triangleGrowBy;
        uint16_t indexCapacity;
        uint16_t indexGrowBy;
    };
    // A capacity of 0 or -5 triangles counts as 1 and gives 3 indices; a step of 2 gives 6, and a
    // step of 0 counts as 1 and gives 3. The last row holds valid values that are used as they
    // are, 2 x 3 and 1 x 3.
    const Case cases[] = {{0, 2, 3, 6}, {-5, 0, 3, 3}, {2, 1, 6, 3}};
    for (const Case& c : cases) {
        NiScreenElementsDataPtr data = new NiScreenElementsData(true, false, 0, 0, -1, 0, 0, c.maxTriangles,
                                                                c.triangleGrowBy);
        EXPECT_EQ(data->GetMaxIndexCount(), c.indexCapacity) << c.maxTriangles;
        EXPECT_EQ(data->GetIndexGrowBy(), c.indexGrowBy) << c.triangleGrowBy;
        EXPECT_EQ(data->GetMaxPolygonCount(), 1);
        EXPECT_EQ(data->GetPolygonGrowBy(), 1);
        EXPECT_EQ(data->GetMaxVertexCount(), 1);
        EXPECT_EQ(data->GetNormals()[0], NiPoint3(0, 0, -1)) << "normals face the viewer";
        // The texture set count is the exception: 0 stays 0 and no coordinate array is made.
        EXPECT_EQ(data->GetTextures(), nullptr);
    }
}

TEST_F(ScreenElementsTest, PerPolygonOperationsRefuseWhatTheyCannotDo)
{
    // Sized to fit exactly: 2 polygons, 4 + 3 = 7 vertices and 2 + 1 = 3 triangles.
    NiScreenElementsDataPtr data = new NiScreenElementsData(false, true, 1, 2, 1, 7, 1, 3, 1);
    const int quad = data->AddPolygon(4, 0);
    const int triangle = data->AddPolygon(3, 0);
    ASSERT_EQ(triangle, 1);
    const NiPoint2 corners[4] = {};
    NiColorRGBA color;

    EXPECT_FALSE(data->SetRectangle(triangle, 0, 0, 1, 1)) << "a triangle is not a rectangle";
    EXPECT_FALSE(data->SetTextures(triangle, 0, 0, 0, 1, 1)) << "nor is its texture window";
    EXPECT_FALSE(data->SetTextures(quad, 1, 0, 0, 1, 1)) << "set 1 of one";
    EXPECT_FALSE(data->SetTextures(quad, 0, nullptr));
    EXPECT_FALSE(data->SetVertices(quad, nullptr));
    EXPECT_FALSE(data->SetVertex(quad, 4, NiPoint2()));
    EXPECT_FALSE(data->GetColor(triangle, 3, color));
    // With two polygons the valid handles are 0 and 1, so 2 is the first one past the end.
    for (int handle : {-1, 2, 3, 1000}) {
        EXPECT_FALSE(data->SetRectangle(handle, 0, 0, 1, 1)) << handle;
        EXPECT_FALSE(data->SetColors(handle, NiColorRGBA(1, 1, 1, 1))) << handle;
        EXPECT_FALSE(data->SetVertices(handle, corners)) << handle;
        EXPECT_EQ(data->GetPolygon(handle), nullptr) << handle;
    }
    NiScreenElementsDataPtr plain = new NiScreenElementsData(false, false, 0, 1, 1, 4, 1, 2, 1);
    const int bare = plain->AddPolygon(4, 0);
    EXPECT_FALSE(plain->SetColors(bare, NiColorRGBA(1, 1, 1, 1))) << "no colours";
    EXPECT_FALSE(plain->GetColor(bare, 0, color));
    EXPECT_FALSE(plain->SetTextures(bare, 0, 0, 0, 1, 1)) << "no texture coordinates";

    // Indices are local to the new polygon and must be below its vertex count, so 3 is one too
    // many for 3 vertices.
    const uint16_t triangles[] = {0, 1, 3};
    EXPECT_EQ(data->AddPolygon(2, 0), NiScreenElementsData::INVALID_POLYGON) << "fewer than 3 vertices";
    EXPECT_EQ(data->AddPolygon(3, 1, nullptr), NiScreenElementsData::INVALID_POLYGON) << "triangles without a list";
    EXPECT_EQ(data->AddPolygon(3, 1, triangles), NiScreenElementsData::INVALID_POLYGON) << "index 3 of 3 vertices";
    // The counts still hold just the quad and the triangle, 4 + 3 vertices, so a refused call
    // leaves no partial polygon behind.
    EXPECT_EQ(data->GetPolygonCount(), 2) << "refusals add nothing";
    EXPECT_EQ(data->GetVertexCount(), 7);
}

TEST_F(ScreenElementsTest, GivenTrianglesAreOffsetToThePolygonAndFansCoverOutlines)
{
    // One status window's eight-vertex outline: a fan of six triangles.
    NiScreenElementsDataPtr data = new NiScreenElementsData(false, true, 1, 1, 1, 8, 1, 6, 1);
    // A fan of n vertices has n - 2 triangles: 8 vertices give 6, or 18 indices, and the last
    // triangle starts at index 15.
    const int octagon = data->AddPolygon(8, 0);
    EXPECT_EQ(data->GetPolygon(octagon)->m_usNumTriangles, 6);
    EXPECT_EQ(std::vector<uint16_t>(data->GetTriList() + 15, data->GetTriList() + 18), (std::vector<uint16_t>{0, 6, 7}));

    const uint16_t local[] = {2, 1, 0};
    // The octagon took vertices 0 to 7, so local 2, 1, 0 become 10, 9, 8 in the order given,
    // written from index 18 on.
    const int given = data->AddPolygon(3, 1, local);
    EXPECT_EQ(given, 1);
    EXPECT_EQ(std::vector<uint16_t>(data->GetTriList() + 18, data->GetTriList() + 21), (std::vector<uint16_t>{10, 9, 8}))
        << "local indices plus the polygon's first vertex";
}

TEST_F(ScreenElementsTest, SecondTextureSetsKeepTheirCoordinatesAsVerticesAreAdded)
{
    NiScreenElementsDataPtr data = new NiScreenElementsData(false, false, 2, 1, 1, 8, 1, 4, 1);
    const int first = data->AddPolygon(4, 0);
    data->SetTextures(first, 0, 0.0f, 0.0f, 0.5f, 0.5f);
    data->SetTextures(first, 1, 0.5f, 0.5f, 1.0f, 1.0f);
    const int second = data->AddPolygon(4, 0);  // within the capacity
    data->SetTextures(second, 1, 0.1f, 0.1f, 0.2f, 0.2f);
    // The two quads fill the 8 vertices exactly, so 3 more force a growth that has to carry both
    // texture sets over.
    const int third = data->AddPolygon(3, 0);  // past it
    ASSERT_EQ(third, 2);
    EXPECT_GT(data->GetMaxVertexCount(), 8);
    EXPECT_EQ(data->GetTextureSet(1)[2], NiPoint2(1.0f, 1.0f)) << "the first quad's second set";
    EXPECT_EQ(data->GetTextureSet(1)[4], NiPoint2(0.1f, 0.1f)) << "the second quad's second set";
    EXPECT_EQ(data->GetTextureSet(0)[2], NiPoint2(0.5f, 0.5f));
}

TEST_F(ScreenElementsTest, LoadedDataAreCheckedAndCanGrow)
{
    NiScreenElementsDataPtr data = SpriteData();
    const int handle = data->AddPolygon(4, 0);
    data->SetRectangle(handle, 0.25f, 0.25f, 0.5f, 0.5f);
    data->SetTextures(handle, 0, 0, 0, 1, 1);
    data->SetColors(handle, NiColorRGBA(1, 0, 0, 1));
    NiScreenElementsPtr sprite = new NiScreenElements(data);

    NiPointer<NiObject> reloaded = test::RoundTrip(sprite);
    ASSERT_TRUE(NiIsExactKindClass<NiScreenElements>(reloaded));
    EXPECT_TRUE(reloaded->IsEqualTo(sprite));
    NiScreenElementsData* copy = static_cast<NiScreenElements*>(reloaded.Get())->GetScreenData();
    ASSERT_NE(copy, nullptr);
    // The loaded arrays are full with one quad, so getting handle 1 means that growth works on
    // data from a file.
    EXPECT_EQ(copy->AddPolygon(4, 0), 1) << "the arrays were brought to the capacities the file names";
    EXPECT_TRUE(copy->SetColors(1, NiColorRGBA(0, 1, 0, 1)));
    NiColorRGBA color;
    EXPECT_TRUE(copy->GetColor(0, 0, color));
    EXPECT_EQ(color, NiColorRGBA(1, 0, 0, 1));
    EXPECT_EQ(copy->GetVertices()[2], NiPoint3(0.75f, 0.75f, 0));

    // Polygon records and capacities that do not fit the arrays are refused.
    const std::vector<uint8_t> good = test::SaveObjects({data});
    struct Patch {
        const char* what;
        size_t fromEnd;  // byte offset of a u16 counted back from the end of the block
        uint16_t value;
    };
    // The block ends: record {vertices, first vertex, triangles, first index}, indexer, polygon growth,
    // polygon count, vertex capacity, vertex growth, index capacity, index growth; the top list follows.
    const size_t tail = 4 + 4;  // top count and the one top link
    // Counted back from the block's end in u16 steps: index growth at 2, index capacity at 4,
    // vertex growth at 6, vertex capacity at 8, polygon count at 10, polygon growth at 12, indexer
    // at 14. The 8-byte record before them has its first vertex at 20.
    const Patch patches[] = {
        {"vertex capacity below the vertex count", tail + 8, 3},
        {"index capacity below the list length", tail + 4, 5},
        {"polygon count above the capacity", tail + 10, 2},
        {"indexer names a polygon that does not exist", tail + 14, 1},
        {"polygon reaches past the vertices", tail + 20, 2},  // first vertex 2 of 4, four vertices
    };
    for (const Patch& patch : patches) {
        // A fresh copy per patch leaves one altered field at a time, so a refusal can be tied to
        // it.
        std::vector<uint8_t> bad = good;
        const size_t at = bad.size() - patch.fromEnd;
        // Low byte first, the little-endian order of the file.
        bad[at] = static_cast<uint8_t>(patch.value & 0xFF);
        bad[at + 1] = static_cast<uint8_t>(patch.value >> 8);
        NifStream stream;
        EXPECT_FALSE(test::LoadBytes(stream, bad)) << patch.what;
        EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED) << patch.what;
    }
}

TEST_F(ScreenElementsTest, EqualityComparesCountsRecordsAndIndexers)
{
    NiScreenElementsDataPtr a = SpriteData();
    NiScreenElementsDataPtr b = SpriteData();
    a->AddPolygon(4, 0);
    b->AddPolygon(4, 0);
    EXPECT_TRUE(a->IsEqualTo(b));
    NiScreenElementsDataPtr wider = new NiScreenElementsData(false, true, 1, 2, 1, 4, 1, 2, 1);
    wider->AddPolygon(4, 0);
    EXPECT_FALSE(a->IsEqualTo(wider)) << "polygon capacity differs";
    const std::vector<std::string> lines = test::DebugLines(a);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "m_usMaxVQuantity = 4"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "m_usPQuantity = 1"), lines.end());
}

TEST_F(ScreenElementsTest, DataWithoutArraysMakeThemWhenAPolygonArrives)
{
    NiScreenElementsDataPtr empty = new NiScreenElementsData();  // what the class registry makes
    EXPECT_EQ(empty->GetMaxVertexCount(), 0);
    const int handle = empty->AddPolygon(3, 0);
    ASSERT_EQ(handle, 0);
    EXPECT_GE(empty->GetMaxVertexCount(), 3);
    EXPECT_TRUE(empty->SetVertex(handle, 2, NiPoint2(1, 1)));
    EXPECT_EQ(Indices(*empty), (std::vector<uint16_t>{0, 1, 2}));

    // Arrays dropped after the fact (as a renderer does with data it keeps on the card).
    NiScreenElementsDataPtr dropped = SpriteData();
    const int quad = dropped->AddPolygon(4, 0);
    // The vertex count stays 4 while the arrays go, so the polygon record survives without
    // positions behind it.
    dropped->Replace(4, nullptr, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_FALSE(dropped->SetRectangle(quad, 0, 0, 1, 1)) << "no positions to set";
    EXPECT_EQ(dropped->AddPolygon(4, 0), 1);
    // The call refused above now works: adding a polygon made the arrays again, with room for the
    // first quad too.
    EXPECT_TRUE(dropped->SetRectangle(quad, 0, 0, 1, 1));
}
