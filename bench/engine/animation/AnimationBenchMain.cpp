// Starts the engine with the core and animation libraries on a tracking allocator (so benchmarks can
// count engine allocations) and runs every animation benchmark.
#include "AnimationBenches.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"

int main()
{
    NiCoreLibraryInstall();
    NiAnimationLibraryInstall();
    auto* tracker = new NiTrackingAllocator(new NiStandardAllocator(), 65536, 4096, false, false);
    auto* holder = new NiAllocatorHolder(tracker, true);
    EngineStartup(holder);
    int result = RunKeyLookupBench();
    if (result == 0) {
        result = RunKfmActorBench(*tracker);
    }
    EngineShutdown();
    delete holder;
    return result;
}
