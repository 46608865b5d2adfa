// The screen-space classes that exist so that files holding them load, save, clone and compare:
// screen-geometry data with its element slots, screen polygons with their own property state,
// screen textures and the orthographic screen-space camera.
#include "MeshTestSupport.h"
#include "support/engine/TestRenderer.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/geometry/NiScreenGeometry.h"
#include "engine/main/geometry/NiScreenGeometryData.h"
#include "engine/main/geometry/NiScreenPolygon.h"
#include "engine/main/scene/NiScreenSpaceCamera.h"
#include "engine/main/geometry/NiScreenTexture.h"

#include <gtest/gtest.h>

#include <algorithm>

using test::EngineArray;
using test::GeometryDataFields;
using test::NifBytes;

namespace {

// Loads, saves, clones and compares the screen-space classes. Screen-geometry data are fed from
// hand-written bytes: Slot describes one element, ScreenGeometryDataFile turns slots into a file,
// and the test reads the result back through a stream. The other classes are built in memory by
// Rect, Triangle or a constructor and sent through a round trip. The clone checks separate what a
// copy shares with its source, such as properties, from what it gets anew, such as a screen
// polygon's vertex arrays.
class ScreenGeometryTest : public test::MeshTest {};

// One element as the file holds it: 2 floats per position, 4 per colour, and 2 per vertex for each
// texture set. The defaults describe an empty slot.
struct Slot {
    uint16_t vertices = 0;
    std::vector<float> positions;  // written when not empty
    std::vector<float> colors;
    // Written as given and not derived from textures, so a test can promise more sets than it
    // supplies.
    uint16_t sets = 0;
    std::vector<float> textures;
};

// The write order is the file layout, so moving a line changes what the loader reads for the
// fields after it.
std::vector<uint8_t> ScreenGeometryDataFile(bool pixelAccurate, const std::vector<Slot>& slots,
                                            uint16_t triangles = 0)
{
    return test::OneBlockFile(NIF_VERSION_CURRENT, "NiScreenGeometryData", [&](NifBytes& out) {
        GeometryDataFields().Write(out, NIF_VERSION_CURRENT);
        out.U16(triangles).U32(0).U8(0).U16(0);  // no list, no sharing
        out.U8(pixelAccurate ? 1 : 0);
        out.U32(static_cast<uint32_t>(slots.size()));
        for (const Slot& slot : slots) {
            out.U16(slot.vertices);
            // An empty slot is its count alone, with no flags or set number after it.
            if (slot.vertices == 0) {
                continue;
            }
            out.U8(slot.positions.empty() ? 0 : 1);
            for (float f : slot.positions) {
                out.F32(f);
            }
            out.U8(slot.colors.empty() ? 0 : 1);
            for (float f : slot.colors) {
                out.F32(f);
            }
            out.U16(slot.sets);
            for (float f : slot.textures) {
                out.F32(f);
            }
        }
    });
}

// Callers choose position and colour; the rest is fixed, so two results differ just where the
// arguments do. Top comes before left.
NiScreenTexture::ScreenRect Rect(uint16_t top, uint16_t left, const NiColorRGBA& color)
{
    NiScreenTexture::ScreenRect rect;
    rect.m_usPixTop = top;
    rect.m_usPixLeft = left;
    rect.m_usPixWidth = 32;
    rect.m_usPixHeight = 16;
    rect.m_usTexTop = 8;
    rect.m_usTexLeft = 4;
    rect.m_kColor = color;
    return rect;
}

// Has texture coordinates but a null colour array. A new object per call lets a test change one
// without touching another.
NiScreenPolygonPtr Triangle()
{
    return new NiScreenPolygon(3, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                               EngineArray<NiPoint2>({{0, 0}, {1, 0}, {0, 1}}), nullptr);
}

} // namespace

TEST_F(ScreenGeometryTest, ScreenGeometryDataKeepTheirSlotsEmptyOnesIncluded)
{
    Slot quad;
    quad.vertices = 2;
    quad.positions = {0.1f, 0.2f, 0.3f, 0.4f};
    quad.sets = 1;
    quad.textures = {0, 0, 1, 1};
    Slot coloured;
    coloured.vertices = 1;
    coloured.colors = {1, 0, 0, 1};
    NifStream stream;
    ASSERT_TRUE(test::LoadBytes(stream, ScreenGeometryDataFile(true, {quad, Slot(), coloured})))
        << stream.GetLastErrorText();
    NiScreenGeometryDataPtr data = NiTypeCastTo<NiScreenGeometryData>(stream.GetTopObjectAt(0));
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->GetPixelAccurate());
    // The empty slot counts here, so there are 3, while the debug listing below reports the 2
    // filled elements.
    ASSERT_EQ(data->GetElementSlotCount(), 3u);
    EXPECT_EQ(data->GetElement(1), nullptr) << "a slot of 0 vertices stays empty";
    const NiScreenGeometryData::ScreenElement* first = data->GetElement(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_pkVertex[1], NiPoint2(0.3f, 0.4f));
    EXPECT_EQ(first->m_pkColor, nullptr);
    EXPECT_EQ(first->m_pkTexture[1], NiPoint2(1, 1));
    EXPECT_EQ(data->GetElement(2)->m_pkColor[0], NiColorRGBA(1, 0, 0, 1));

    NiObjectPtr reloaded = test::RoundTrip(data);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->IsEqualTo(data));
    const std::vector<std::string> lines = test::DebugLines(data);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Num Elements = 2"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "m_bPixelAccurate = true"), lines.end());

    // Enough elements to refill the pool twice; every record goes back with its data.
    NifStream many;
    ASSERT_TRUE(test::LoadBytes(many, ScreenGeometryDataFile(false, std::vector<Slot>(30, coloured))))
        << many.GetLastErrorText();
    EXPECT_EQ(static_cast<NiScreenGeometryData*>(many.GetTopObjectAt(0))->GetElementSlotCount(), 30u);

    Slot truncated = quad;
    // Five sets for 2 vertices need 5 x 2 x 2 = 20 floats, but 4 are written, so the read runs
    // past the data.
    truncated.sets = 5;  // coordinates for one set only
    NifStream bad;
    EXPECT_FALSE(test::LoadBytes(bad, ScreenGeometryDataFile(false, {truncated})));
    EXPECT_EQ(bad.GetLastError(), NifStream::NIF_ERROR_MALFORMED);

    // Triangles promised without a list to take their corners from.
    NifStream promised;
    // The 2 goes in as the triangle count while the helper writes no list, and that contradiction
    // must fail the load.
    EXPECT_FALSE(test::LoadBytes(promised, ScreenGeometryDataFile(false, {quad}, 2)));
    EXPECT_EQ(promised.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
}

TEST_F(ScreenGeometryTest, ScreenTexturesCompareEveryRectangleFieldAndShareTheirProperty)
{
    NiTexturingPropertyPtr texturing = new NiTexturingProperty();
    NiScreenTexturePtr a = new NiScreenTexture(texturing);
    NiScreenTexturePtr b = new NiScreenTexture(texturing);
    EXPECT_EQ(a->AddScreenRect(Rect(1, 2, {1, 1, 1, 1})), 0u);
    EXPECT_EQ(a->AddScreenRect(Rect(3, 4, {1, 1, 1, 1})), 1u);
    b->AddScreenRect(Rect(1, 2, {1, 1, 1, 1}));
    // The second colour's alpha is the single difference from the rectangles of a.
    b->AddScreenRect(Rect(3, 4, {1, 1, 1, 0.5f}));
    EXPECT_FALSE(a->IsEqualTo(b)) << "the rectangles differ only in colour";
    EXPECT_EQ(a->GetRevisionID(), NiScreenTexture::EVERYTHING_CHANGED);

    NiObjectPtr reloaded = test::RoundTrip(a);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->IsEqualTo(a));
    EXPECT_NE(static_cast<NiScreenTexture*>(reloaded.Get())->GetTexturingProperty(), nullptr)
        << "saved with its property";

    // Cleared first, since the revision still says everything changed; then the clone's revision
    // can be checked for the value 2 alone.
    a->ClearRevisionID();
    a->MarkAsChanged(2);
    NiPointer<NiObject> copy = a->Clone();
    auto* clone = static_cast<NiScreenTexture*>(copy.Get());
    EXPECT_EQ(clone->GetTexturingProperty(), texturing.Get()) << "shared, not copied";
    EXPECT_EQ(clone->GetNumScreenRects(), 2u);
    EXPECT_TRUE(clone->GetScreenRect(1) == a->GetScreenRect(1));
    EXPECT_EQ(clone->GetRevisionID(), 2);

    // Has to exist before b is released, because it records the purge that the destruction
    // triggers.
    test::TestRenderer renderer;
    // Kept as a plain address for the comparison; after the release it must not be dereferenced.
    const void* gone = b.Get();
    b = nullptr;
    EXPECT_NE(std::find(renderer.m_kPurged.begin(), renderer.m_kPurged.end(), gone), renderer.m_kPurged.end())
        << "the renderer drops its data for a destroyed screen texture";
}

TEST_F(ScreenGeometryTest, ScreenPolygonsStreamTheirNonDefaultPropertiesByType)
{
    NiScreenPolygonPtr plain = Triangle();
    NiObjectPtr reloaded = test::RoundTrip(plain);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->IsEqualTo(plain)) << "defaults stay the defaults";
    // This is the very object GetDefault returns, so the default entry does not come back as a
    // separate copy.
    EXPECT_EQ(static_cast<NiScreenPolygon*>(reloaded.Get())->GetPropertyState()->GetProperty(NiProperty::TYPE_ALPHA),
              NiAlphaProperty::GetDefault());

    NiScreenPolygonPtr blended = Triangle();
    NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty();
    alpha->SetAlphaBlending(true);
    // A property set by hand replaces the default entry, so this one has to travel through the
    // file.
    blended->GetPropertyState()->SetProperty(alpha);
    NiObjectPtr reloadedBlended = test::RoundTrip(blended);
    ASSERT_NE(reloadedBlended, nullptr);
    EXPECT_TRUE(reloadedBlended->IsEqualTo(blended));
    NiProperty* loaded =
        static_cast<NiScreenPolygon*>(reloadedBlended.Get())->GetPropertyState()->GetProperty(NiProperty::TYPE_ALPHA);
    ASSERT_TRUE(NiIsExactKindClass<NiAlphaProperty>(loaded)) << "linked into the entry of its type";
    // The file gives back the property as a new object, unlike the clone below, which points at
    // the same one.
    EXPECT_NE(loaded, alpha.Get());
    EXPECT_FALSE(reloadedBlended->IsEqualTo(plain));

    NiPointer<NiObject> copy = blended->Clone();
    auto* clone = static_cast<NiScreenPolygon*>(copy.Get());
    ASSERT_EQ(clone->GetVertexCount(), 3);
    EXPECT_NE(clone->GetVertices(), blended->GetVertices()) << "the clone has arrays of its own";
    EXPECT_EQ(clone->GetTextures()[1], NiPoint2(1, 0));
    EXPECT_EQ(clone->GetPropertyState()->GetProperty(NiProperty::TYPE_ALPHA), alpha.Get());
    EXPECT_TRUE(clone->IsEqualTo(blended));
}

TEST_F(ScreenGeometryTest, TheScreenSpaceCameraIsOrthographicAndClonesItsArrays)
{
    NiScreenSpaceCameraPtr camera = new NiScreenSpaceCamera();
    EXPECT_TRUE(camera->GetViewFrustum().m_bOrtho);
    // Starts from the default frustum and changes the one flag, so the comparison covers the other
    // frustum fields too.
    NiFrustum expected;
    expected.m_bOrtho = true;
    EXPECT_EQ(camera->GetViewFrustum(), expected) << "otherwise the camera defaults";

    NiObjectPtr reloaded = test::RoundTrip(camera);
    ASSERT_TRUE(NiIsExactKindClass<NiScreenSpaceCamera>(reloaded));
    EXPECT_TRUE(reloaded->IsEqualTo(camera));

    NiScreenPolygonPtr polygon = Triangle();
    // Index 2 leaves 0 and 1 unset, so a clone that closed the gaps would fail the lookup below.
    camera->GetObjectArray(1).SetAt(2, polygon.Get());
    NiPointer<NiObject> copy = camera->Clone();
    auto* clone = static_cast<NiScreenSpaceCamera*>(copy.Get());
    EXPECT_EQ(clone->GetObjectArray(0).GetEffectiveSize(), 0u);
    NiObject* element = clone->GetObjectArray(1).GetAt(2);
    ASSERT_NE(element, nullptr) << "at the same index";
    EXPECT_NE(element, polygon.Get()) << "a clone of the element";
    EXPECT_TRUE(element->IsEqualTo(polygon));
}

TEST_F(ScreenGeometryTest, ScreenGeometryIsATriangleShapeUnderItsOwnName)
{
    NiPointer<NiScreenGeometry> geometry = new NiScreenGeometry(new NiScreenGeometryData());
    NiObjectPtr reloaded = test::RoundTrip(geometry);
    // The exact-kind check would fail if the object came back as a plain triangle shape.
    ASSERT_TRUE(NiIsExactKindClass<NiScreenGeometry>(reloaded));
    EXPECT_TRUE(reloaded->IsEqualTo(geometry));
    NiPointer<NiObject> copy = geometry->Clone();
    EXPECT_TRUE(NiIsExactKindClass<NiScreenGeometry>(copy));
    // The clone points at the same model data, while a screen polygon's clone above has arrays of
    // its own.
    EXPECT_EQ(static_cast<NiScreenGeometry*>(copy.Get())->GetModelData(), geometry->GetModelData());
}
