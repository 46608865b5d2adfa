// The engine as the lobby screens use it: the core, animation (the background's controllers) and
// Direct3D 9 renderer libraries, the single-shader material factory and the image loader of the UI; the
// render entries' free lists are emptied before shutdown so the leak check sees only what the tests left.
#include "client/map/CGeometry.h"

#include "support/engine/EngineTestEnvironment.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/image/NiStandardImageLoader.h"
#include "engine/main/render/NiSingleShaderMaterialLibrary.h"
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
    .beforeShutdown =
        [] {
            NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(nullptr, nullptr);
            DestroyGeometryPools();
        },
});

} // namespace
