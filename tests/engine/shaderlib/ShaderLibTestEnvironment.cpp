// Starts the engine once for the whole test executable with the tracking allocator (guard bytes on),
// the shared-string table, the shader-constant mapping tables and the flag conversions of constant-map
// entries (as the core library's start-up fills them), and checks at the end that the tests left no engine memory behind.
#include "engine/main/NiShaderIndexTables.h"
#include "engine/main/NiShaderMappingTable.h"
#include "engine/main/NiSharedStringTable.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiNodePool.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"

#include <gtest/gtest.h>

namespace {

class ShaderLibEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        auto* tracker = new NiTrackingAllocator(new NiStandardAllocator(), 65536, 4096, false, true);
        m_pkHolder = new NiAllocatorHolder(tracker, true);
        EngineStartup(m_pkHolder);
        NiSharedStringTable::Create();
        NiShaderMappingTable::Initialize();
        NiShaderIndexTables::Create();
    }
    void TearDown() override
    {
        NiShaderMappingTable::Shutdown();
        NiSharedStringTable::Destroy();
        NiNodePool::Purge();
        auto* tracker = static_cast<NiTrackingAllocator*>(m_pkHolder->GetAllocator());
        EXPECT_EQ(tracker->GetStatistics().problemsReported, 0u) << "guard damage or bad frees";
        EXPECT_EQ(tracker->GetStatistics().liveBlocks, 0u) << "engine memory leaked by the tests or the code";
        EngineShutdown();
        delete m_pkHolder;
    }

private:
    NiAllocatorHolder* m_pkHolder = nullptr;
};

[[maybe_unused]] testing::Environment* const s_pkEnvironment = testing::AddGlobalTestEnvironment(new ShaderLibEnvironment);

} // namespace
