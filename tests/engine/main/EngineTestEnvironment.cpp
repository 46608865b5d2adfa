// The engine for the core library's tests, on the shared test environment: the shared-string
// table, the class registry with the extra-data classes and the test classes of NifTestClasses.h,
// NamedTestClasses.h and SceneTestClasses.h, the property defaults, the fast square-root table, the
// shader-constant tables, the vertex usage names, the material map and the single-shader material
// library.
#include "NamedTestClasses.h"
#include "NifTestClasses.h"
#include "SceneTestClasses.h"

#include "support/engine/EngineTestEnvironment.h"

#include "engine/main/object/NiBinaryExtraData.h"
#include "engine/main/object/NiBooleanExtraData.h"
#include "engine/main/object/NiColorExtraData.h"
#include "engine/main/math/NiFastSqrtTable.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiFloatsExtraData.h"
#include "engine/main/object/NiIntegerExtraData.h"
#include "engine/main/object/NiIntegersExtraData.h"
#include "engine/main/render/NiMaterial.h"
#include "engine/main/render/NiMaterialLibrary.h"
#include "engine/main/render/NiShaderDeclaration.h"
#include "engine/main/render/NiShaderIndexTables.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/render/NiSingleShaderMaterialLibrary.h"
#include "engine/main/object/NiSharedStringTable.h"
#include "engine/main/object/NiStringExtraData.h"
#include "engine/main/object/NiStringsExtraData.h"
#include "engine/main/object/NiSwitchStringExtraData.h"
#include "engine/main/object/NiVectorExtraData.h"
#include "engine/main/object/NiVertWeightsExtraData.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/NiNodePool.h"

#include <gtest/gtest.h>

namespace test {

void RegisterTestStreamClasses()
{
    NifStream::RegisterStreamableClass("NiExtraData", NiExtraData::CreateObject);
    NifStream::RegisterStreamableClass("NiBinaryExtraData", NiBinaryExtraData::CreateObject);
    NifStream::RegisterStreamableClass("NiBooleanExtraData", NiBooleanExtraData::CreateObject);
    NifStream::RegisterStreamableClass("NiColorExtraData", NiColorExtraData::CreateObject);
    NifStream::RegisterStreamableClass("NiFloatExtraData", NiFloatExtraData::CreateObject);
    NifStream::RegisterStreamableClass("NiFloatsExtraData", NiFloatsExtraData::CreateObject);
    NifStream::RegisterStreamableClass("NiIntegerExtraData", NiIntegerExtraData::CreateObject);
    NifStream::RegisterStreamableClass("NiIntegersExtraData", NiIntegersExtraData::CreateObject);
    NifStream::RegisterStreamableClass("NiStringExtraData", NiStringExtraData::CreateObject);
    NifStream::RegisterStreamableClass("NiStringsExtraData", NiStringsExtraData::CreateObject);
    NifStream::RegisterStreamableClass("NiSwitchStringExtraData", NiSwitchStringExtraData::CreateObject);
    NifStream::RegisterStreamableClass("NiVectorExtraData", NiVectorExtraData::CreateObject);
    NifStream::RegisterStreamableClass("NiVertWeightsExtraData", NiVertWeightsExtraData::CreateObject);
    NifStream::RegisterStreamableClass("TestLinkObject", TestLinkObject::CreateObject);
    NifStream::RegisterStreamableClass("TestSkippableObject", TestSkippableObject::CreateObject);
    NifStream::RegisterStreamableClass("TestGroupedObject", TestGroupedObject::CreateObject);
}

namespace {

// This program makes the process-wide data itself (no library installer): only the extra-data
// classes and its own test classes are registered, not the core library's.
[[maybe_unused]] testing::Environment* const s_pkEnvironment = AddEngineTestEnvironment({
    .afterStartup =
        [] {
            NiSharedStringTable::Create();
            NifStream::CreateRegistry();
            RegisterTestStreamClasses();
            RegisterNamedTestClasses();
            RegisterSceneTestClasses();
            CreatePropertyDefaults();
            NiFastSqrtTable::Create();
            NiShaderMappingTable::Initialize();
            NiShaderIndexTables::Create();
            NiShaderDeclaration::InitializeUsageNames();
            NiMaterial::CreateMaterialMap();
            NiSingleShaderMaterialLibrary::Create();
        },
    .beforeShutdown =
        [] {
            NiSingleShaderMaterialLibrary::Destroy();
            NiMaterialLibrary::EmptyLibraryList();
            NiMaterial::DestroyMaterialMap();
            NiFastSqrtTable::Destroy();
            NiShaderDeclaration::ShutdownUsageNames();
            NiShaderMappingTable::Shutdown();
            ReleasePropertyDefaults();
            NifStream::DestroyRegistry();
            NiSharedStringTable::Destroy();
            // List and map nodes come from a shared pool that engine shutdown empties.
            EXPECT_EQ(NiNodePool::GetFreeNodeCount(), NiNodePool::GetBlockCount() * (NiNodePool::BLOCK_NODES - 1))
                << "list or map nodes still in use";
        },
});

} // namespace
} // namespace test
