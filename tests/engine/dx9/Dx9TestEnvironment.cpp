// The engine as the game starts it for the renderer: the core and renderer libraries, with the
// single-shader material factory (renderer records the tests leave behind show up as leaks).
#include "support/engine/EngineTestEnvironment.h"

#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/render/NiSingleShaderMaterialLibrary.h"
#include "engine/material/NiSingleShaderMaterial.h"

namespace {

// The single-shader material alone, not the whole material system: the renderer's default material is
// one, and no engine default material takes its place in these tests.
[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddEngineTestEnvironment({
    .installers = {NiCoreLibraryInstall, NiDX9RendererLibraryInstall},
    .afterStartup =
        [] {
            NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(&NiSingleShaderMaterial::Create,
                                                                          &NiSingleShaderMaterial::CreateFromShader);
        },
    .beforeShutdown = [] { NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(nullptr, nullptr); },
});

} // namespace
