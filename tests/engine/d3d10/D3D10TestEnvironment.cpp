// The engine as the game starts it for the Direct3D 10 library: the core, Direct3D 9 renderer and
// Direct3D 10 libraries. A probe library registered between the two renderer libraries records which of
// them had started when the engine reached it, at start-up and at shut-down.
#include "D3D10TestEnvironment.h"

#include "support/engine/EngineTestEnvironment.h"

#include "engine/d3d10/NiD3D10Library.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/system/EngineStartup.h"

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

int RegisterProbe()
{
    return RegisterLibraryInitShutdown(ProbeInit, ProbeShutdown) ? 1 : 0;
}

[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddEngineTestEnvironment({
    .installers = {NiCoreLibraryInstall, NiDX9RendererLibraryInstall, RegisterProbe, NiD3D10LibraryRegister},
    .afterShutdown =
        [] {
            EXPECT_TRUE(s_kShutdown.probeRan);
            EXPECT_TRUE(s_kShutdown.dx9Started) << "the Direct3D 9 library stops after the Direct3D 10 library";
            EXPECT_FALSE(s_kShutdown.d3d10Started) << "the Direct3D 10 library stops before the Direct3D 9 library";
        },
});

} // namespace

const ObservedStartUp& GetObservedStartUp()
{
    return s_kStartUp;
}
