// Starts the engine once for the whole test executable as the game does (core, Direct3D 9 renderer
// and Direct3D 10 libraries through EngineStartup), on the tracking allocator (guard bytes on), and
// checks at the end that the tests left no engine memory behind. A probe library registered between
// the two renderer libraries records which of them had started when the engine reached it, at
// start-up and at shut-down.
#include "D3D10TestEnvironment.h"

#include "engine/d3d10/NiD3D10Library.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiTrackingAllocator.h"

#include <gtest/gtest.h>

namespace {

ObservedStartUp s_kStartUp;
ObservedStartUp s_kShutdown;

void ProbeInit()
{
    s_kStartUp = {true, NiDX9RendererLibraryIsStarted(), NiD3D10LibraryIsStarted()};
}

void ProbeShutdown()
{
    s_kShutdown = {true, NiDX9RendererLibraryIsStarted(), NiD3D10LibraryIsStarted()};
}

class D3D10Environment : public testing::Environment {
public:
    void SetUp() override
    {
        NiCoreLibraryInstall();
        NiDX9RendererLibraryInstall();
        RegisterLibraryInitShutdown(ProbeInit, ProbeShutdown);
        NiD3D10LibraryRegister();
        auto* tracker = new NiTrackingAllocator(new NiStandardAllocator(), 65536, 4096, false, true);
        m_pkHolder = new NiAllocatorHolder(tracker, true);
        EngineStartup(m_pkHolder);
    }
    void TearDown() override
    {
        EngineShutdown();
        EXPECT_TRUE(s_kShutdown.probeRan);
        EXPECT_TRUE(s_kShutdown.dx9Started) << "the Direct3D 9 library stops after the Direct3D 10 library";
        EXPECT_FALSE(s_kShutdown.d3d10Started) << "the Direct3D 10 library stops before the Direct3D 9 library";
        auto* tracker = static_cast<NiTrackingAllocator*>(m_pkHolder->GetAllocator());
        EXPECT_EQ(tracker->GetStatistics().problemsReported, 0u) << "guard damage or bad frees";
        EXPECT_EQ(tracker->GetStatistics().liveBlocks, 0u) << "engine memory leaked by the tests or the code";
        delete m_pkHolder;
    }

private:
    NiAllocatorHolder* m_pkHolder = nullptr;
};

[[maybe_unused]] testing::Environment* const s_pkEnvironment = testing::AddGlobalTestEnvironment(new D3D10Environment);

} // namespace

const ObservedStartUp& GetObservedStartUp()
{
    return s_kStartUp;
}
