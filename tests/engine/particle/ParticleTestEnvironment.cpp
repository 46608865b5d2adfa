// Starts the engine once for the whole test executable the way the game does: the core, animation,
// particle and Direct3D 9 renderer libraries (the drawing tests need the renderer's) start through
// EngineStartup (their installers), on the tracking allocator, so that shutdown is checked to leave
// no engine memory behind.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/particle/NiParticleLibrary.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"

#include <gtest/gtest.h>

namespace {

class ParticleEngineEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        NiCoreLibraryInstall();
        NiAnimationLibraryInstall();
        NiParticleLibraryInstall();
        NiDX9RendererLibraryInstall();
        auto* tracker = new NiTrackingAllocator(new NiStandardAllocator(), 65536, 4096, false, true);
        m_pkHolder = new NiAllocatorHolder(tracker, true);
        EngineStartup(m_pkHolder);
    }
    void TearDown() override
    {
        auto* tracker = static_cast<NiTrackingAllocator*>(m_pkHolder->GetAllocator());
        EngineShutdown();
        EXPECT_FALSE(NiParticleLibraryIsStarted()) << "engine shutdown stops the library";
        EXPECT_EQ(tracker->GetStatistics().problemsReported, 0u) << "guard damage or bad frees";
        EXPECT_EQ(tracker->GetStatistics().liveBlocks, 0u) << "engine memory leaked by the tests or the code";
        delete m_pkHolder;
    }

private:
    NiAllocatorHolder* m_pkHolder = nullptr;
};

[[maybe_unused]] testing::Environment* const s_pkEnvironment =
    testing::AddGlobalTestEnvironment(new ParticleEngineEnvironment);

} // namespace
