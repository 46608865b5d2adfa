// The core library started and stopped by the engine itself, in a process of its own: start-up
// fills the registry and the defaults, a second start-up changes nothing, shutdown takes everything
// away again and leaves no engine memory behind; the installer also hands the time controllers the
// geometry's vertex hook.
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/render/NiShaderDeclaration.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/object/NiSharedStringTable.h"
#include "engine/main/scene/NiTimeController.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"

#include <gtest/gtest.h>

TEST(NiCoreLibrary, EngineStartupRegistersEveryClassAndShutdownLeavesNothing)
{
    EXPECT_GE(NiCoreLibraryInstall(), 2) << "the static initialiser ran first";
    ASSERT_FALSE(NiCoreLibraryIsStarted());

    auto* tracker = new NiTrackingAllocator(new NiStandardAllocator(), 65536, 4096, false, true);
    auto* holder = new NiAllocatorHolder(tracker, true);
    EngineStartup(holder);
    ASSERT_TRUE(NiCoreLibraryIsStarted());
    ASSERT_TRUE(NifStream::RegistryExists());

    unsigned int count = 0;
    const NiCoreClassEntry* table = NiCoreLibraryClasses(count);
    ASSERT_EQ(count, 70u);
    for (unsigned int i = 0; i < count; ++i) {
        EXPECT_EQ(NifStream::FindCreateFunction(table[i].m_pcName), table[i].m_pfnCreate) << table[i].m_pcName;
    }
    const NiProperty* alphaDefault = NiProperty::GetDefaultOfType(NiProperty::TYPE_ALPHA);
    EXPECT_NE(alphaDefault, nullptr);
    EXPECT_STREQ(NiShaderDeclaration::GetUsageName(NiShaderDeclaration::SPUSAGE_POSITION).CStr(), "POSITION");
    EXPECT_STREQ(NiShaderDeclaration::GetUsageName(NiShaderDeclaration::SPUSAGE_SAMPLE).CStr(), "SAMPLE");
    EXPECT_EQ(NiShaderMappingTable::GetPredefinedEntryCount(), 138u);
    EXPECT_EQ(NiShaderMappingTable::GetObjectEntryCount(), 30u);

    // A second start-up leaves the registry and the defaults untouched.
    NifStream::RegisterStreamableClass("NiNode", NiAlphaProperty::CreateObject);
    NiCoreLibraryStartup();
    EXPECT_EQ(NifStream::FindCreateFunction("NiNode"), &NiAlphaProperty::CreateObject);
    EXPECT_EQ(NiProperty::GetDefaultOfType(NiProperty::TYPE_ALPHA), alphaDefault);

    EngineShutdown();
    EXPECT_FALSE(NiCoreLibraryIsStarted());
    EXPECT_FALSE(NifStream::RegistryExists());
    EXPECT_EQ(NiShaderDeclaration::GetUsageName(NiShaderDeclaration::SPUSAGE_POSITION).CStr(), nullptr);
    EXPECT_EQ(NiShaderMappingTable::GetPredefinedEntryCount(), 0u);
    EXPECT_EQ(tracker->GetStatistics().liveBlocks, 0u) << "core shutdown left engine memory behind";
    EXPECT_EQ(tracker->GetStatistics().problemsReported, 0u);
    NiCoreLibraryShutdown();  // a second shutdown does nothing
    delete holder;
}

namespace {

// A controller that changes its target's vertices.
class VertexController : public NiTimeController {
public:
    void Update(float) override {}
    bool AcceptsTarget(NiObjectNET*) const override { return true; }
    bool ChangesVertices() const override { return true; }
};

} // namespace

TEST(NiCoreLibrary, TheInstallerMakesGeometryVolatileWhenAVertexChangingControllerJoinsIt)
{
    NiCoreLibraryInstall();
    EngineStartup(nullptr);
    {
        NiPointer<NiTriShapeData> data = new NiTriShapeData();
        data->SetConsistency(NiGeometryData::STATIC);
        NiPointer<NiTriShape> shape = new NiTriShape(data);
        NiPointer<VertexController> controller = new VertexController();
        controller->SetTarget(shape);
        EXPECT_EQ(data->GetConsistency(), NiGeometryData::VOLATILE);
        controller->SetTarget(nullptr);
    }
    EngineShutdown();
}
