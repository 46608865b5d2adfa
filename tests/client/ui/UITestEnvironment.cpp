// The engine as the game starts it for the UI: the core, Direct3D 9 renderer and animation libraries, the
// single-shader material factory behind the renderer's default material, then the standard image
// loader that reads TGA files. Every quad, property clone and texture of the UI must be released by
// shutdown.
#include "support/engine/EngineTestEnvironment.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/render/NiSingleShaderMaterialLibrary.h"
#include "engine/main/image/NiStandardImageLoader.h"
#include "engine/material/NiSingleShaderMaterial.h"

namespace {

[[maybe_unused]] testing::Environment* const s_pkEnvironment = test::AddEngineTestEnvironment({
    .installers = {NiCoreLibraryInstall, NiDX9RendererLibraryInstall, NiAnimationLibraryInstall},
    .afterStartup =
        [] {
            NiImageLoader::SetInstance(new NiStandardImageLoader());
            NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(&NiSingleShaderMaterial::Create,
                                                                          &NiSingleShaderMaterial::CreateFromShader);
        },
    .beforeShutdown = [] { NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(nullptr, nullptr); },
});

} // namespace
