// Starts the engine once for the whole test executable as the game does (core and Direct3D 9 renderer
// libraries through EngineStartup: shared strings, the shader-constant mapping tables, the renderer's
// state-list pools and display formats), on the tracking allocator (guard bytes on), and checks at the
// end that the tests left no engine memory behind.
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"

#include <gtest/gtest.h>

namespace {

class ShaderLibEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        NiCoreLibraryInstall();
        NiDX9RendererLibraryInstall();
        auto* tracker = new NiTrackingAllocator(new NiStandardAllocator(), 65536, 4096, false, true);
        m_pkHolder = new NiAllocatorHolder(tracker, true);
        EngineStartup(m_pkHolder);
    }
    void TearDown() override
    {
        EngineShutdown();
        auto* tracker = static_cast<NiTrackingAllocator*>(m_pkHolder->GetAllocator());
        EXPECT_EQ(tracker->GetStatistics().problemsReported, 0u) << "guard damage or bad frees";
        EXPECT_EQ(tracker->GetStatistics().liveBlocks, 0u) << "engine memory leaked by the tests or the code";
        delete m_pkHolder;
    }

private:
    NiAllocatorHolder* m_pkHolder = nullptr;
};

[[maybe_unused]] testing::Environment* const s_pkEnvironment = testing::AddGlobalTestEnvironment(new ShaderLibEnvironment);

} // namespace
