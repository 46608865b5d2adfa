/*
 * Hands the engine test environment its library installers and two hooks, one that sets up image
 * loading and materials after start-up and one that takes the material factory away before
 * shutdown.
 */
#include "support/ui/UIEngineEnvironment.h"

#include "support/engine/EngineTestEnvironment.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/dx9/NiDX9RendererLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/main/image/NiStandardImageLoader.h"
#include "engine/main/render/NiSingleShaderMaterialLibrary.h"
#include "engine/material/NiSingleShaderMaterial.h"

#include <utility>

namespace test {

testing::Environment* AddUIEngineEnvironment(std::function<void()> kBeforeShutdown)
{
    return AddEngineTestEnvironment({
        .installers = {NiCoreLibraryInstall, NiDX9RendererLibraryInstall, NiAnimationLibraryInstall},
        .afterStartup =
            [] {
                NiImageLoader::SetInstance(new NiStandardImageLoader());
                NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(
                    &NiSingleShaderMaterial::Create, &NiSingleShaderMaterial::CreateFromShader);
            },
        .beforeShutdown =
            [kAfter = std::move(kBeforeShutdown)] {
                NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(nullptr, nullptr);
                if (kAfter)
                    kAfter();
            },
    });
}

} // namespace test
