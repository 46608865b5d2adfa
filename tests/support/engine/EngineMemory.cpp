/*
 * Reads block counts from the current engine allocator, which must be a NiTrackingAllocator
 * because the cast is unchecked.
 */
#include "support/engine/EngineMemory.h"

#include "engine/system/NiMemObject.h"
#include "engine/system/NiTrackingAllocator.h"

namespace test {

uint64_t LiveEngineBlocks()
{
    return static_cast<NiTrackingAllocator*>(NiGetAllocator())->GetStatistics().liveBlocks;
}

uint64_t TotalEngineBlocks()
{
    return static_cast<NiTrackingAllocator*>(NiGetAllocator())->GetStatistics().totalBlocks;
}

} // namespace test
