/*
 * Wraps a whole googletest run in one engine startup and shutdown, on an allocator that tracks
 * every block it hands out. The hooks in the setup run around those two calls, and empty hooks are
 * skipped. After shutdown the tracker's figures become test expectations.
 */
#include "support/engine/EngineTestEnvironment.h"

#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"

#include <gtest/gtest.h>

#include <utility>

namespace test {

namespace {

class EngineTestEnvironment final : public testing::Environment {
public:
    explicit EngineTestEnvironment(EngineTestSetup setup) : m_kSetup(std::move(setup)) {}

    void SetUp() override
    {
        // Installers run before the allocator exists, so they must not need engine memory.
        for (int (*install)() : m_kSetup.installers) {
            install();
        }
        m_pkTracker = new NiTrackingAllocator(new NiStandardAllocator(), 65536, 4096, false, true);
        m_pkHolder = new NiAllocatorHolder(m_pkTracker, true);
        EngineStartup(m_pkHolder);
        if (m_kSetup.afterStartup) {
            m_kSetup.afterStartup();
        }
    }

    void TearDown() override
    {
        if (m_kSetup.beforeShutdown) {
            m_kSetup.beforeShutdown();
        }
        EngineShutdown();
        if (m_kSetup.afterShutdown) {
            m_kSetup.afterShutdown();
        }
        // Read after shutdown, when the engine has given back its own blocks, and before the
        // holder is deleted, which destroys the tracker.
        const NiTrackingAllocator::Statistics stats = m_pkTracker->GetStatistics();
        EXPECT_EQ(stats.problemsReported, 0u) << "guard damage or bad frees";
        EXPECT_EQ(stats.liveBlocks, 0u) << "engine memory leaked by the tests or the code";
        delete m_pkHolder;  // and with it the tracker
        m_pkHolder = nullptr;
        m_pkTracker = nullptr;
    }

private:
    EngineTestSetup m_kSetup;
    NiTrackingAllocator* m_pkTracker = nullptr;
    NiAllocatorHolder* m_pkHolder = nullptr;
};

} // namespace

testing::Environment* AddEngineTestEnvironment(EngineTestSetup setup)
{
    // googletest takes ownership of the environment and deletes it.
    return testing::AddGlobalTestEnvironment(new EngineTestEnvironment(std::move(setup)));
}

} // namespace test
