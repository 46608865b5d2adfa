#include "support/engine/EngineMemory.h"

#include "engine/system/NiMemObject.h"
#include "engine/system/NiTrackingAllocator.h"

namespace test {

uint64_t LiveEngineBlocks()
{
    return static_cast<NiTrackingAllocator*>(NiGetAllocator())->GetStatistics().liveBlocks;
}

} // namespace test
