// The engine as the game starts it for the shader libraries: the core and Direct3D 9 renderer
// libraries (shared strings, the shader-constant mapping tables, the renderer's state-list pools and
// display formats).
#include "support/engine/EngineTestEnvironment.h"

#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"

namespace {

[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddEngineTestEnvironment({
    .installers = {NiCoreLibraryInstall, NiDX9RendererLibraryInstall},
});

} // namespace
