// Geometry and screen-space objects read from files made by hand after the format's layouts, not by the
// engine's writer: each node class with its data class, the data fields each data class adds, and the
// screen polygon, screen texture and screen-space camera blocks.
#include "MeshTestSupport.h"

#include "engine/main/geometry/NiLinesData.h"
#include "engine/main/geometry/NiParticlesData.h"
#include "engine/main/geometry/NiScreenElementsData.h"
#include "engine/main/geometry/NiScreenGeometryData.h"
#include "engine/main/geometry/NiScreenPolygon.h"
#include "engine/main/geometry/NiScreenTexture.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/main/geometry/NiTriStripsData.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiScreenSpaceCamera.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using test::GeometryDataFields;
using test::NifBytes;
using test::NifFileSpec;
using test::TriShapeFields;

// Adds nothing to the base fixture; it only gives these tests a name of their own.
class HandMadeGeometryFiles : public test::MeshTest {};

// Three vertices of a triangle, the geometry-data part every data class below starts with.
GeometryDataFields ThreePoints()
{
    GeometryDataFields fields;
    // The count must agree with the positions: 3 vertices of three floats make the 9 values below.
    // Fields not set here keep their defaults.
    fields.count = 3;
    fields.positions = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    return fields;
}

TriShapeFields OneTriangleList()
{
    TriShapeFields fields;
    // One triangle takes three indices, so the list below has 3 entries and the loaded list length
    // is checked against 3.
    fields.triangles = 1;
    fields.list = {0, 1, 2};
    return fields;
}

// The first top object of the bytes, null (with a failure) when they do not load.
NiObjectPtr LoadHandMade(const std::vector<uint8_t>& bytes)
{
    // The stream ends with this function, so a test reaches the loaded object only through the
    // returned pointer.
    NifStream stream;
    // ADD_FAILURE is used because the ASSERT macros return without a value and so cannot stand in
    // a function that returns one. Callers therefore test the result for null themselves.
    if (!test::LoadBytes(stream, bytes)) {
        ADD_FAILURE() << stream.GetLastErrorText();
        return nullptr;
    }
    return stream.GetTopObjectAt(0);
}

}  // namespace

// A file of a node (named "piece", moved to (1, 2, 3)) and its data block: the node class reads the
// NiGeometry part and links the data, which reads its own class's fields.
TEST_F(HandMadeGeometryFiles, EachGeometryClassReadsItsNodeAndDataBlocks)
{
    // One row per class pair. The two names go into the file's type table and are compared with
    // the loaded objects' types; writeData fills the whole data block. The check downcasts with
    // static_cast, so the data name must be the class it casts to or one derived from it, as
    // NiTriShapeDynamicData is read through NiTriShapeData.
    struct Case {
        const char* node;
        const char* data;
        std::function<void(NifBytes&)> writeData;
        std::function<void(NiGeometryData&)> check;
    };
    const Case cases[] = {
        {"NiTriShape", "NiTriShapeData",
         [](NifBytes& out) {
             ThreePoints().Write(out, NIF_VERSION_CURRENT);
             TriShapeFields fields = OneTriangleList();
             // Gives the block one sharing list with two entries; no check reads it back.
             fields.sharing = {{0, 2}};
             fields.Write(out);
         },
         [](NiGeometryData& data) {
             auto& shape = static_cast<NiTriShapeData&>(data);
             EXPECT_EQ(shape.GetTriangleCount(), 1);
             // Must stop the check on a wrong length, since the next line reads index 2.
             ASSERT_EQ(shape.GetTriListLength(), 3u);
             EXPECT_EQ(shape.GetTriList()[2], 2);
         }},
        {"NiTriShape", "NiTriShapeDynamicData",
         [](NifBytes& out) {
             ThreePoints().Write(out, NIF_VERSION_CURRENT);
             OneTriangleList().Write(out);
             // Both values differ from the full counts of 3 and 1, so a reader that fell back to
             // the full counts would fail the check.
             out.U16(2).U16(0);  // active vertices, active triangles
         },
         [](NiGeometryData& data) {
             auto& shape = static_cast<NiTriShapeData&>(data);
             EXPECT_EQ(shape.GetVertexCount(), 3);
             EXPECT_EQ(shape.GetActiveVertexCount(), 2);
             EXPECT_EQ(shape.GetTriangleCount(), 1);
             EXPECT_EQ(shape.GetActiveTriangleCount(), 0);
         }},
        {"NiTriStrips", "NiTriStripsData",
         [](NifBytes& out) {
             ThreePoints().Write(out, NIF_VERSION_CURRENT);
             out.U16(1);                       // triangles
             out.U16(1).U16(3);                // one strip of three indices
             // The indices run downwards so that the check can tell them from a plain 0, 1, 2
             // order.
             out.U8(1).U16(2).U16(1).U16(0);   // the list
         },
         [](NiGeometryData& data) {
             auto& strips = static_cast<NiTriStripsData&>(data);
             ASSERT_EQ(strips.GetStripCount(), 1);
             EXPECT_EQ(strips.GetStripLengths()[0], 3);
             uint16_t a = 0;
             uint16_t b = 0;
             uint16_t c = 0;
             // Triangle 0 of a strip is its first three indices in stored order, hence 2, 1, 0.
             strips.GetTriangleIndices(0, a, b, c);
             EXPECT_EQ((std::vector<uint16_t>{a, b, c}), (std::vector<uint16_t>{2, 1, 0}));
         }},
        {"NiLines", "NiLinesData",
         [](NifBytes& out) {
             ThreePoints().Write(out, NIF_VERSION_CURRENT);
             // One byte for each of the three vertices. The block gives no length for them; the
             // vertex count decides how many are read.
             out.U8(1).U8(1).U8(0);  // connect flags
         },
         [](NiGeometryData& data) {
             const uint8_t* flags = static_cast<NiLinesData&>(data).GetFlags();
             ASSERT_NE(flags, nullptr);
             // GetFlags returns a bare pointer, so the length 3 has to come from the vertex count
             // written above.
             EXPECT_EQ((std::vector<uint8_t>(flags, flags + 3)), (std::vector<uint8_t>{1, 1, 0}));
         }},
        {"NiParticles", "NiParticlesData",
         [](NifBytes& out) {
             ThreePoints().Write(out, NIF_VERSION_CURRENT);
             out.U8(1).F32(0.5f).F32(1.5f).F32(2.5f);  // radii
             out.U16(2);                                // active count
             // Each zero byte says that an optional array is absent, so no values follow it. The
             // check shows that absence is not handled alike: sizes come out filled with 1.0,
             // while rotation angles stay null.
             out.U8(0).U8(0).U8(0).U8(0);               // no sizes, rotations, angles, axes
         },
         [](NiGeometryData& data) {
             auto& particles = static_cast<NiParticlesData&>(data);
             ASSERT_NE(particles.GetRadii(), nullptr);
             EXPECT_EQ(particles.GetRadii()[1], 1.5f);
             EXPECT_EQ(particles.GetActiveVertexCount(), 2);
             ASSERT_NE(particles.GetSizes(), nullptr) << "sizes always exist after loading";
             EXPECT_EQ(particles.GetSizes()[2], 1.0f);
             EXPECT_EQ(particles.GetRotationAngles(), nullptr);
         }},
        {"NiScreenElements", "NiScreenElementsData",
         [](NifBytes& out) {
             ThreePoints().Write(out, NIF_VERSION_CURRENT);
             OneTriangleList().Write(out);
             // A capacity of 2 means two polygon entries of four 16-bit values, then two indexer
             // entries, whether or not the polygons are in use. Leaving out the unused entry would
             // shift every field after it.
             out.U16(2);                                 // polygon capacity
             // The first value comes back as the polygon's vertex count (3) and the third as its
             // triangle count (1).
             out.U16(3).U16(0).U16(1).U16(0);            // polygon 0
             out.U16(0).U16(0).U16(0).U16(0);            // polygon 1, unused
             // One entry per handle: handle 0 leads to polygon 0, and 0xFFFF marks handle 1 as
             // free, which is why GetPolygon(1) is expected to be null.
             out.U16(0).U16(0xFFFF);                     // indexer
             out.U16(1).U16(1);                          // polygon growth, count
             // Four different numbers, so two fields read in the wrong order would show up in the
             // checks.
             out.U16(4).U16(2).U16(6).U16(3);            // vertex capacity, growth; index capacity, growth
         },
         [](NiGeometryData& data) {
             auto& elements = static_cast<NiScreenElementsData&>(data);
             EXPECT_EQ(elements.GetMaxPolygonCount(), 2);
             EXPECT_EQ(elements.GetPolygonCount(), 1);
             EXPECT_EQ(elements.GetMaxVertexCount(), 4);
             EXPECT_EQ(elements.GetVertexGrowBy(), 2);
             EXPECT_EQ(elements.GetMaxIndexCount(), 6);
             EXPECT_EQ(elements.GetIndexGrowBy(), 3);
             const NiScreenElementsData::Polygon* polygon = elements.GetPolygon(0);
             ASSERT_NE(polygon, nullptr);
             EXPECT_EQ(polygon->m_usNumVertices, 3);
             EXPECT_EQ(polygon->m_usNumTriangles, 1);
             EXPECT_EQ(elements.GetPolygon(1), nullptr) << "a free handle";
         }},
        {"NiScreenGeometry", "NiScreenGeometryData",
         [](NifBytes& out) {
             ThreePoints().Write(out, NIF_VERSION_CURRENT);
             OneTriangleList().Write(out);
             // With a slot count of 0 nothing more follows in the block.
             out.U8(1).U32(0);  // pixel accurate, no element slots
         },
         [](NiGeometryData& data) { EXPECT_TRUE(static_cast<NiScreenGeometryData&>(data).GetPixelAccurate()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.node) + " over " + c.data);
        NifFileSpec spec;
        // The order matters: AddBlock below takes an index into this table, 0 for the node class
        // and 1 for the data class.
        spec.types = {c.node, c.data};
        spec.strings = {"piece"};
        test::AVObjectFields node;
        // An index into the string table above, so 0 means "piece".
        node.name = 0;
        node.translate[0] = 1.0f;
        node.translate[1] = 2.0f;
        node.translate[2] = 3.0f;
        NifBytes nodeBlock = spec.NewBlock();
        node.Write(nodeBlock);
        // The 1 is the data block's number. Blocks are numbered in the order they are added, so
        // the node must go in first and the data second for this link to hold.
        test::WriteGeometryPart(nodeBlock, 1);
        spec.AddBlock(0, nodeBlock);
        NifBytes dataBlock = spec.NewBlock();
        c.writeData(dataBlock);
        spec.AddBlock(1, dataBlock);
        // Only the node is a top object; the data is reached through the node's link.
        spec.tops = {0};

        NiObjectPtr top = LoadHandMade(test::BuildNif(spec));
        ASSERT_NE(top, nullptr);
        EXPECT_STREQ(top->GetType()->GetName(), c.node);
        auto* geometry = NiTypeCastTo<NiGeometry>(top);
        ASSERT_NE(geometry, nullptr);
        EXPECT_STREQ(geometry->GetName().CStr(), "piece");
        EXPECT_EQ(geometry->GetTranslate(), NiPoint3(1.0f, 2.0f, 3.0f));
        NiGeometryData* data = geometry->GetModelData();
        ASSERT_NE(data, nullptr);
        EXPECT_STREQ(data->GetType()->GetName(), c.data);
        EXPECT_EQ(data->GetVertexCount(), 3);
        ASSERT_NE(data->GetVertices(), nullptr);
        EXPECT_EQ(data->GetVertices()[2], NiPoint3(0.0f, 1.0f, 0.0f));
        // An ASSERT that fails inside the check leaves only that lambda, and the loop goes on to
        // the next row. An ASSERT in the loop body itself ends the whole test.
        c.check(*data);
    }
}

TEST_F(HandMadeGeometryFiles, AScreenPolygonReadsItsPointsAndTextureCoordinates)
{
    const std::vector<uint8_t> bytes = test::OneBlockFile(NIF_VERSION_CURRENT, "NiScreenPolygon", [](NifBytes& out) {
        // The count covers both arrays: 3 points of three floats, then, after the byte that says
        // they are present, 3 coordinate pairs.
        out.U16(3);
        for (float f : {0.0f, 0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.5f}) {
            out.F32(f);
        }
        out.U8(1);
        for (float f : {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f}) {
            out.F32(f);
        }
        out.U8(0);  // no colours
        // Twelve links follow, and each must be written even though it refers to nothing, because
        // the count promises them.
        out.U32(12);
        for (int i = 0; i < 12; ++i) {
            out.U32(NifStream::NULL_LINK);
        }
    });
    NiObjectPtr top = LoadHandMade(bytes);
    auto* polygon = NiTypeCastTo<NiScreenPolygon>(top);
    ASSERT_NE(polygon, nullptr);
    ASSERT_EQ(polygon->GetVertexCount(), 3);
    EXPECT_EQ(polygon->GetVertices()[1], NiPoint3(1.0f, 0.0f, 0.5f));
    ASSERT_NE(polygon->GetTextures(), nullptr);
    // Point 2 has the last of the three pairs, (0, 1), so this reads the final float of the array.
    EXPECT_EQ(polygon->GetTextures()[2].y, 1.0f);
    EXPECT_EQ(polygon->GetColors(), nullptr);
}

TEST_F(HandMadeGeometryFiles, AScreenTextureReadsItsRectangles)
{
    const std::vector<uint8_t> bytes = test::OneBlockFile(NIF_VERSION_CURRENT, "NiScreenTexture", [](NifBytes& out) {
        out.U32(2);
        // Each rectangle is six 16-bit values and four floats, 12 + 16 = 28 bytes. The six
        // integers all differ, so a swapped pair cannot pass.
        out.U16(10).U16(20).U16(30).U16(40).U16(5).U16(6).F32(1.0f).F32(0.5f).F32(0.25f).F32(1.0f);
        out.U16(1).U16(2).U16(3).U16(4).U16(7).U16(8).F32(0.0f).F32(0.0f).F32(0.0f).F32(0.5f);
        out.U32(NifStream::NULL_LINK);  // no texturing property
    });
    NiObjectPtr top = LoadHandMade(bytes);
    auto* texture = NiTypeCastTo<NiScreenTexture>(top);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->GetNumScreenRects(), 2u);
    const NiScreenTexture::ScreenRect& first = texture->GetScreenRect(0);
    // Comparing the six members as one vector checks their order in a single step and prints all
    // of them on a mismatch.
    EXPECT_EQ((std::vector<uint16_t>{first.m_usPixTop, first.m_usPixLeft, first.m_usPixWidth, first.m_usPixHeight,
                                     first.m_usTexTop, first.m_usTexLeft}),
              (std::vector<uint16_t>{10, 20, 30, 40, 5, 6}));
    EXPECT_EQ(first.m_kColor.g, 0.5f);
    // The last integer and the last float of the second entry are checked, which come out right
    // only if the first entry was read at its full size.
    EXPECT_EQ(texture->GetScreenRect(1).m_usTexLeft, 8);
    EXPECT_EQ(texture->GetScreenRect(1).m_kColor.a, 0.5f);
    EXPECT_EQ(texture->GetTexturingProperty(), nullptr);
}

TEST_F(HandMadeGeometryFiles, AScreenSpaceCameraReadsTheCameraFields)
{
    const std::vector<uint8_t> bytes = test::OneBlockFile(NIF_VERSION_CURRENT, "NiScreenSpaceCamera", [](NifBytes& out) {
        test::AVObjectFields().Write(out);
        out.U16(0);                                                  // camera flags
        // The checks read the first value back as left, the fourth as bottom, the fifth as near
        // and the sixth as far.
        out.F32(-2.0f).F32(2.0f).F32(1.5f).F32(-1.5f).F32(0.5f).F32(900.0f);  // frustum
        out.U8(1);                                                   // orthographic
        // The second value comes back as the right edge and the fourth as the bottom edge.
        out.F32(0.0f).F32(0.75f).F32(1.0f).F32(0.25f);               // viewport
        out.F32(2.0f);                                               // LOD adjust
        out.U32(NifStream::NULL_LINK);                                          // scene
        // Two counts of zero, so no links follow either of them.
        out.U32(0).U32(0);                                           // screen polygons, screen textures
    });
    NiObjectPtr top = LoadHandMade(bytes);
    auto* camera = NiTypeCastTo<NiScreenSpaceCamera>(top);
    ASSERT_NE(camera, nullptr);
    const NiFrustum& frustum = camera->GetViewFrustum();
    EXPECT_EQ(frustum.m_fLeft, -2.0f);
    EXPECT_EQ(frustum.m_fBottom, -1.5f);
    EXPECT_EQ(frustum.m_fNear, 0.5f);
    EXPECT_EQ(frustum.m_fFar, 900.0f);
    EXPECT_TRUE(frustum.m_bOrtho);
    EXPECT_EQ(camera->GetViewPort().m_right, 0.75f);
    EXPECT_EQ(camera->GetViewPort().m_bottom, 0.25f);
    EXPECT_EQ(camera->GetLODAdjust(), 2.0f);
}
