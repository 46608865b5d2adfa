/*
 * Registers the mesh, particle, line and screen classes with the stream registry and offers a
 * fixture and helpers around them. The fixture's suite set-up registers the classes first and then
 * creates two shared engine resources, which its tear-down releases in the opposite order.
 * RoundTrip depends on that registration, since loading creates objects by class name, while
 * DebugLines turns an engine string list into ordinary strings.
 */
#include "MeshTestSupport.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/geometry/NiLines.h"
#include "engine/main/geometry/NiParticles.h"
#include "engine/main/render/NiRenderView.h"
#include "engine/main/geometry/NiScreenElements.h"
#include "engine/main/geometry/NiScreenGeometry.h"
#include "engine/main/geometry/NiScreenGeometryData.h"
#include "engine/main/geometry/NiScreenPolygon.h"
#include "engine/main/scene/NiScreenSpaceCamera.h"
#include "engine/main/geometry/NiScreenTexture.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeDynamicData.h"
#include "engine/main/geometry/NiTriStrips.h"
#include "engine/main/object/NifVersion.h"

namespace test {

void RegisterMeshClasses()
{
    struct Entry {
        const char* name;
        NifStream::CreateFunction create;
    };
    // The two NiAutoNormal names map to the plain particle creators, so a block stored as
    // NiAutoNormalParticles is loaded as an NiParticles object.
    const Entry entries[] = {
        {"NiAutoNormalParticles", NiParticles::CreateObject},
        {"NiAutoNormalParticlesData", NiParticlesData::CreateObject},
        {"NiLines", NiLines::CreateObject},
        {"NiLinesData", NiLinesData::CreateObject},
        {"NiParticles", NiParticles::CreateObject},
        {"NiParticlesData", NiParticlesData::CreateObject},
        {"NiScreenElements", NiScreenElements::CreateObject},
        {"NiScreenElementsData", NiScreenElementsData::CreateObject},
        {"NiScreenTexture", NiScreenTexture::CreateObject},
        {"NiTriShape", NiTriShape::CreateObject},
        {"NiTriShapeData", NiTriShapeData::CreateObject},
        {"NiTriShapeDynamicData", NiTriShapeDynamicData::CreateObject},
        {"NiTriStrips", NiTriStrips::CreateObject},
        {"NiTriStripsData", NiTriStripsData::CreateObject},
        {"NiScreenSpaceCamera", NiScreenSpaceCamera::CreateObject},
        {"NiScreenGeometry", NiScreenGeometry::CreateObject},
        {"NiScreenGeometryData", NiScreenGeometryData::CreateObject},
        {"NiScreenPolygon", NiScreenPolygon::CreateObject},
        {"NiAlphaProperty", NiAlphaProperty::CreateObject},
        {"NiTexturingProperty", NiTexturingProperty::CreateObject},
    };
    for (const Entry& entry : entries) {
        NifStream::RegisterStreamableClass(entry.name, entry.create);
    }
}

// Runs once per suite, not per test, so the pool and the default name are shared by all tests of
// the suite.
void MeshTest::SetUpTestSuite()
{
    RegisterMeshClasses();
    NiScreenGeometryData::CreateElementPool();
    NiRenderView::CreateDefaultName();
}

void MeshTest::TearDownTestSuite()
{
    NiRenderView::ReleaseDefaultName();
    NiScreenGeometryData::DestroyElementPool();
}

NiObjectPtr RoundTrip(NiObject* top)
{
    NifStream stream;
    // EXPECT rather than ASSERT, because ASSERT macros can only be used in functions returning
    // void; a failed load is reported and execution goes on to the count check below.
    EXPECT_TRUE(LoadBytes(stream, SaveObjects({top}))) << stream.GetLastErrorText();
    // The returned smart pointer takes its reference before the local stream is destroyed, so the
    // loaded object outlives the stream that created it.
    return stream.GetTopObjectCount() ? stream.GetTopObjectAt(0) : nullptr;
}

std::vector<std::string> DebugLines(const NiObject* object)
{
    NiDebugStringList list;
    object->CollectDebugStrings(list);
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < list.GetSize(); ++i) {
        // Each text is copied into a std::string, which must happen before the list is freed
        // below; a null entry becomes a visible placeholder because std::string cannot take a null
        // pointer.
        lines.emplace_back(list.GetAt(i) ? list.GetAt(i) : "<null>");
    }
    // The collected strings belong to the caller once the object has added them, so they are
    // released here.
    FreeDebugStrings(list);
    return lines;
}

} // namespace test
