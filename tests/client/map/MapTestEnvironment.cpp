// Starts the engine once for the whole test executable on a tracking allocator, so that shutdown is
// checked to leave no engine memory behind (entries, records, models and materials all come from it).
#include "MapTestSupport.h"

#include "client/map/CGeometry.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"

#include <gtest/gtest.h>

namespace {

NiTrackingAllocator* s_pTracker = nullptr;

class MapEngineEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        NiCoreLibraryInstall();
        NiAnimationLibraryInstall(); // camera files carry transform controllers
        NiDX9RendererLibraryInstall();
        s_pTracker = new NiTrackingAllocator(new NiStandardAllocator(), 65536, 4096, false, true);
        m_pHolder = new NiAllocatorHolder(s_pTracker, true);
        EngineStartup(m_pHolder);
    }
    void TearDown() override
    {
        DestroyGeometryPools();
        EngineShutdown();
        EXPECT_EQ(s_pTracker->GetStatistics().problemsReported, 0u) << "guard damage or bad frees";
        EXPECT_EQ(s_pTracker->GetStatistics().liveBlocks, 0u) << "engine memory leaked by the tests or the code";
        s_pTracker = nullptr;
        delete m_pHolder;
    }

private:
    NiAllocatorHolder* m_pHolder = nullptr;
};

[[maybe_unused]] testing::Environment* const s_pEnvironment =
    testing::AddGlobalTestEnvironment(new MapEngineEnvironment);

} // namespace

namespace map_test {

size_t LiveEngineBlocks()
{
    return s_pTracker != nullptr ? static_cast<size_t>(s_pTracker->GetStatistics().liveBlocks) : 0;
}

} // namespace map_test
