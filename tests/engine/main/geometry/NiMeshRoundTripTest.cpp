// One object of every triangle, strip, line, particle and screen-space class, saved into one file
// and loaded back: each comes back as its own class and equal to the original.
#include "MeshTestSupport.h"

#include "engine/main/geometry/NiLines.h"
#include "engine/main/geometry/NiParticles.h"
#include "engine/main/geometry/NiScreenElements.h"
#include "engine/main/geometry/NiScreenGeometry.h"
#include "engine/main/geometry/NiScreenGeometryData.h"
#include "engine/main/geometry/NiScreenPolygon.h"
#include "engine/main/scene/NiScreenSpaceCamera.h"
#include "engine/main/geometry/NiScreenTexture.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeDynamicData.h"
#include "engine/main/geometry/NiTriStrips.h"

#include <gtest/gtest.h>

using test::EngineArray;

namespace {

// Builds a list of live objects, saves them as the top objects of one stream, reloads the bytes
// and compares by position, so the index in the list is what pairs an original with its copy. A
// pair must share the runtime type and be equal asked from either side. A last pass compares
// neighbouring originals to show that equality can also fail. The smart pointers in the list keep
// the originals alive until the comparisons are done.
class MeshRoundTripTest : public test::MeshTest {};

// The corners run round the outline, so 0 1 2 and 0 2 3 split the square along the diagonal from
// corner 0 to corner 2.
std::vector<NiPoint3> Square()
{
    return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
}

std::vector<NiObjectPtr> OneOfEach()
{
    std::vector<NiObjectPtr> objects;
    NiTriShapePtr shape =
        new NiTriShape(4, EngineArray(Square()), nullptr,
                       EngineArray<NiColorRGBA>({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}}),
                       EngineArray<NiPoint2>({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1, 0, 2,
                       EngineArray<uint16_t>({0, 1, 2, 0, 2, 3}));
    shape->CalculateNormals();
    shape->SetTranslate(NiPoint3(1, 2, 3));
    objects.emplace_back(shape);

    NiTriShapeDynamicDataPtr dynamic = new NiTriShapeDynamicData(4, EngineArray(Square()), nullptr, nullptr, nullptr,
                                                                 0, 0, 2, EngineArray<uint16_t>({0, 1, 2, 0, 2, 3}));
    // One active triangle of two gives the counts different values, so a copy that mixed them up
    // could be told apart.
    dynamic->SetActiveTriangleCount(1);
    objects.emplace_back(new NiTriShape(dynamic));

    // One strip of four indices yields 4 - 2 = 2 triangles. The order zigzags as 0 1 3 2, because
    // the outline order 0 1 2 3 would make the two triangles overlap.
    NiTriStripsDataPtr strips = new NiTriStripsData(4, EngineArray(Square()), nullptr, nullptr, nullptr, 0, 0, 2, 1,
                                                    EngineArray<uint16_t>({4}), EngineArray<uint16_t>({0, 1, 3, 2}));
    objects.emplace_back(new NiTriStrips(strips));

    objects.emplace_back(new NiLines(new NiLinesData(4, EngineArray(Square()), nullptr, nullptr, nullptr, 0, 0,
                                                     EngineArray<uint8_t>({1, 1, 0, 1}))));

    NiParticlesDataPtr particles = new NiParticlesData(4, EngineArray(Square()), nullptr, nullptr, nullptr, 0, 0);
    // Radii and sizes use different numbers, so arrays swapped on the way through the file would
    // show.
    particles->SetRadii(EngineArray<float>({1, 2, 3, 4}));
    particles->SetSizes(EngineArray<float>({5, 6, 7, 8}));
    particles->SetRotations(EngineArray<NiQuaternion>({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}));
    particles->SetRotationAngles(EngineArray<float>({0, 1, 2, 3}));
    particles->SetRotationAxes(EngineArray(Square()));
    particles->SetActiveVertexCount(3);
    objects.emplace_back(new NiParticles(particles));

    NiScreenElementsDataPtr screen = new NiScreenElementsData(false, true, 1, 1, 1, 4, 1, 2, 1);
    // The polygon must exist before the three setters below, which find its vertices by this
    // handle.
    const int handle = screen->AddPolygon(4, 0);
    screen->SetRectangle(handle, 0.1f, 0.2f, 0.3f, 0.4f);
    screen->SetTextures(handle, 0, 0, 0, 1, 1);
    screen->SetColors(handle, NiColorRGBA(0.5f, 0.5f, 0.5f, 1));
    objects.emplace_back(new NiScreenElements(screen));

    objects.emplace_back(new NiScreenGeometry(new NiScreenGeometryData()));
    objects.emplace_back(new NiScreenPolygon(3, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr,
                                             EngineArray<NiColorRGBA>({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}})));
    objects.emplace_back(new NiScreenSpaceCamera());

    NiScreenTexturePtr texture = new NiScreenTexture(new NiTexturingProperty());
    NiScreenTexture::ScreenRect rect;
    rect.m_usPixWidth = 64;
    rect.m_usPixHeight = 32;
    rect.m_kColor = NiColorRGBA(1, 1, 1, 1);
    texture->AddScreenRect(rect);
    objects.emplace_back(texture);
    return objects;
}

} // namespace

TEST_F(MeshRoundTripTest, EveryClassComesBackAsItselfAndEqual)
{
    const std::vector<NiObjectPtr> objects = OneOfEach();
    std::vector<NiObject*> tops;
    for (const NiObjectPtr& object : objects) {
        tops.push_back(object);
    }
    NifStream stream;
    ASSERT_TRUE(test::LoadBytes(stream, test::SaveObjects(tops))) << stream.GetLastErrorText();
    // The loop below pairs objects by index, so a count mismatch has to stop the test here.
    ASSERT_EQ(stream.GetTopObjectCount(), objects.size());
    for (uint32_t i = 0; i < objects.size(); ++i) {
        const NiObject* original = objects[i];
        const NiObject* loaded = stream.GetTopObjectAt(i);
        const char* name = original->GetType()->GetName();
        ASSERT_NE(loaded, nullptr) << name;
        EXPECT_EQ(loaded->GetType(), original->GetType()) << name;
        EXPECT_TRUE(loaded->IsEqualTo(original)) << name;
        // IsEqualTo runs on the left-hand object, so asking both ways catches a comparison that
        // ignores something the other side has.
        EXPECT_TRUE(original->IsEqualTo(loaded)) << name;
    }

    // Equality is not vacuous: each object differs from the next one of another class.
    for (size_t i = 0; i + 1 < objects.size(); ++i) {
        // The first two are both NiTriShape, so their difference comes from contents, such as the
        // colours that the first one alone has.
        EXPECT_FALSE(objects[i]->IsEqualTo(objects[i + 1])) << objects[i]->GetType()->GetName();
    }
}
