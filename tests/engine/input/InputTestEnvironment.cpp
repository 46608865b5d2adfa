// The engine for the input library: the core library (devices, descriptions and action data come from
// the engine allocator) and the Direct3D 9 renderer library, for the renderer ConfigureDevices works
// around.
#include "support/engine/EngineTestEnvironment.h"

#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"

namespace {

[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddEngineTestEnvironment({
    .installers = {NiCoreLibraryInstall, NiDX9RendererLibraryInstall},
});

} // namespace
