/*
 * Starts and stops the engine for the fuzz targets and turns its memory reports and leftover
 * objects into faults. Engine memory goes through a holder to the tracker and from there to the
 * quarantine allocator. A start counter lets several targets share one engine, so each start needs
 * its own stop.
 */
#include "fuzz/engine/support/EngineFuzzEnvironment.h"

#include "fuzz/engine/support/QuarantineAllocator.h"

#include "engine/main/NiCoreLibrary.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/system/EngineServices.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiTrackingAllocator.h"
#include "fuzz/support/FuzzDriver.h"

#include <cstring>

namespace engine_fuzz {

namespace {

NiAllocatorHolder* g_holder = nullptr;
NiTrackingAllocator* g_tracker = nullptr;
int g_starts = 0;

// The tracker's reports are faults; other engine messages (warnings about a file) are only answered.
int OnEngineMessage(const char* text, const char* caption, void*)
{
    if (caption && std::strcmp(caption, "Memory tracker") == 0) {
        fuzz::Fail("memory tracker: %s", text ? text : "");
    }
    return 1;  // IDOK
}

} // namespace

void StartEngine(std::initializer_list<int (*)()> libraries)
{
    // After two starts, the first stop only lowers the count to 1 and the second shuts the engine
    // down.
    if (g_starts++ > 0) {
        return;
    }
    NiCoreLibraryInstall();
    for (int (*install)() : libraries) {
        install();
    }
    // Set before the tracker exists, so that its reports reach the hook from the beginning.
    SetEngineMessageHook(OnEngineMessage);
    g_tracker = new NiTrackingAllocator(new QuarantineAllocator(), 65536, 4096, false, true);
    g_holder = new NiAllocatorHolder(g_tracker, true);
    EngineStartup(g_holder);
}

void StopEngine()
{
    if (--g_starts > 0) {
        return;
    }
    // The engine was started on this holder, so it shuts down before the holder is deleted.
    EngineShutdown();
    delete g_holder;
    g_holder = nullptr;
    g_tracker = nullptr;
}

uint32_t LiveObjects()
{
    return NiRefObject::GetTotalObjectCount();
}

void CheckNothingLeft(uint32_t liveBefore)
{
    const uint32_t objects = NiRefObject::GetTotalObjectCount();
    if (objects != liveBefore) {
        // The unsigned difference is cast to show a sign: 10 objects before and 8 now reads as -2.
        fuzz::Fail("%d engine objects are still alive after the input (leaked, or freed too late)",
                   static_cast<int>(objects - liveBefore));
    }
}

} // namespace engine_fuzz
