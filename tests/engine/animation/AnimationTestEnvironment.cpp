// Starts the engine once for the whole test executable: the tracking allocator (guard bytes round
// every block; leaks and bad frees are reported at the end), the animation library through the
// engine's own start-up sequence, the shared-string table and the class registry with the test's
// key-array class.
#include "KeyTestSupport.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiSharedStringTable.h"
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
        NiAnimationLibraryInstall();
        auto* tracker = new NiTrackingAllocator(new NiStandardAllocator(), 65536, 4096, false, true);
        m_pkHolder = new NiAllocatorHolder(tracker, true);
        EngineStartup(m_pkHolder);
        NiSharedStringTable::Create();
        NifStream::CreateRegistry();
        NifStream::RegisterStreamableClass("TestKeyArrayObject", TestKeyArrayObject::CreateObject);
    }
    void TearDown() override
    {
        NifStream::DestroyRegistry();
        NiSharedStringTable::Destroy();
        auto* tracker = static_cast<NiTrackingAllocator*>(m_pkHolder->GetAllocator());
        EXPECT_EQ(tracker->GetStatistics().problemsReported, 0u) << "guard damage or bad frees";
        EXPECT_EQ(tracker->GetStatistics().liveBlocks, 0u) << "engine memory leaked by the tests or the code";
        EngineShutdown();
        EXPECT_FALSE(NiAnimationLibraryIsStarted()) << "engine shutdown stops the library";
        delete m_pkHolder;
    }

private:
    NiAllocatorHolder* m_pkHolder = nullptr;
};

[[maybe_unused]] testing::Environment* const s_pkEnvironment =
    testing::AddGlobalTestEnvironment(new AnimationEnvironment);

} // namespace
} // namespace test
