#include "client/app/CEngine.h"

#include "engine/main/NiCoreLibrary.h"
#include "engine/main/NiStandardImageLoader.h"
#include "engine/main/NiTexture.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"

#include <new>

CEngine* g_pEngine = nullptr;

namespace {

// The holder StartEngine hands to the engine; it does not own its allocator, which ShutdownEngine
// deletes after the engine has stopped.
NiAllocatorHolder* g_pAllocatorHolder = nullptr;

NiAllocator* CreateTrackingAllocator()
{
    constexpr unsigned int kInitialRecords = 65536;
    constexpr unsigned int kRecordsPerGrowth = 4096;
    try {
        return new NiTrackingAllocator(new NiStandardAllocator, kInitialRecords, kRecordsPerGrowth,
                                       /*checkAfterEachChange=*/false, /*guardBytes=*/true);
    } catch (const std::bad_alloc&) {
        return nullptr; // the engine then makes its default allocator
    }
}

} // namespace

void CEngine::StartEngine()
{
    NiCoreLibraryInstall();
    if (NiAllocator* pAllocator = CreateTrackingAllocator())
        g_pAllocatorHolder = new NiAllocatorHolder(pAllocator, /*ownsAllocator=*/false);
    EngineStartup(g_pAllocatorHolder);

    NiImageLoader::SetInstance(new NiStandardImageLoader);
    g_bMipmapByDefault = true;
    g_bCreateRendererDataOnLoad = true;
}

void CEngine::ShutdownEngine()
{
    EngineShutdown();
    if (g_pAllocatorHolder != nullptr) {
        delete g_pAllocatorHolder->GetAllocator();
        delete g_pAllocatorHolder;
        g_pAllocatorHolder = nullptr;
    }
}
