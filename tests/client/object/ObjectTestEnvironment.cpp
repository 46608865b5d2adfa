// Starts the engine once for the whole test executable on the client's tracking allocator, so that
// shutdown is checked to leave no engine memory behind (objects, records and model-table entries all
// come from the engine allocator).
#include "ObjectTestSupport.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"

#include <gtest/gtest.h>

namespace {

NiTrackingAllocator* s_pTracker = nullptr;

class ObjectEngineEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        NiCoreLibraryInstall();
        NiAnimationLibraryInstall();
        s_pTracker = new NiTrackingAllocator(new NiStandardAllocator(), 65536, 4096, false, true);
        m_pkHolder = new NiAllocatorHolder(s_pTracker, true);
        EngineStartup(m_pkHolder);
    }
    void TearDown() override
    {
        EngineShutdown();
        EXPECT_EQ(s_pTracker->GetStatistics().problemsReported, 0u) << "guard damage or bad frees";
        EXPECT_EQ(s_pTracker->GetStatistics().liveBlocks, 0u) << "engine memory leaked by the tests or the code";
        s_pTracker = nullptr;
        delete m_pkHolder;
    }

private:
    NiAllocatorHolder* m_pkHolder = nullptr;
};

[[maybe_unused]] testing::Environment* const s_pkEnvironment =
    testing::AddGlobalTestEnvironment(new ObjectEngineEnvironment);

} // namespace

namespace object_test {

size_t LiveEngineBlocks()
{
    return s_pTracker != nullptr ? static_cast<size_t>(s_pTracker->GetStatistics().liveBlocks) : 0;
}

} // namespace object_test
