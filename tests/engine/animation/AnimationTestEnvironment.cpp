// Starts the engine once for the whole test executable the way the game does: the core library and
// the animation library start through EngineStartup (their installers), on the tracking allocator
// (guard bytes round every block; leaks and bad frees are reported at the end). The core start-up
// makes the shared-string table and the class registry; the animation start-up registers its
// classes; the test classes are registered after them.
#include "InterpTestSupport.h"
#include "KeyTestSupport.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/NifStream.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"

#include <gtest/gtest.h>

namespace test {
namespace {

class AnimationEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        NiCoreLibraryInstall();
        NiAnimationLibraryInstall();
        auto* tracker = new NiTrackingAllocator(new NiStandardAllocator(), 65536, 4096, false, true);
        m_pkHolder = new NiAllocatorHolder(tracker, true);
        EngineStartup(m_pkHolder);
        NifStream::RegisterStreamableClass("TestKeyArrayObject", TestKeyArrayObject::CreateObject);
        RegisterInterpTestClasses();
    }
    void TearDown() override
    {
        auto* tracker = static_cast<NiTrackingAllocator*>(m_pkHolder->GetAllocator());
        EngineShutdown();
        EXPECT_FALSE(NiAnimationLibraryIsStarted()) << "engine shutdown stops the library";
        EXPECT_EQ(tracker->GetStatistics().problemsReported, 0u) << "guard damage or bad frees";
        EXPECT_EQ(tracker->GetStatistics().liveBlocks, 0u) << "engine memory leaked by the tests or the code";
        delete m_pkHolder;
    }

private:
    NiAllocatorHolder* m_pkHolder = nullptr;
};

[[maybe_unused]] testing::Environment* const s_pkEnvironment =
    testing::AddGlobalTestEnvironment(new AnimationEnvironment);

} // namespace
} // namespace test
