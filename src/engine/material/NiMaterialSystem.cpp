#include "engine/material/NiMaterialSystem.h"

#include "engine/main/render/NiRenderer.h"
#include "engine/main/render/NiSingleShaderMaterialLibrary.h"
#include "engine/material/NiSingleShaderMaterial.h"
#include "engine/material/NiStandardFragmentLibrary.h"
#include "engine/material/NiStandardMaterial.h"

namespace {

// The material every renderer holds from its construction: a standard material over a standard
// fragment library of its own, with the standard fallbacks and no program caches yet.
NiMaterial* CreateInitialDefaultMaterial()
{
    NiFragmentLibraryPtr library = CreateStandardFragmentLibrary();
    auto* material = new NiStandardMaterial(library, false);
    material->InstallStandardFallbacks();
    return material;
}

} // namespace

void NiMaterialSystemStartup()
{
    NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(&NiSingleShaderMaterial::Create,
                                                                  &NiSingleShaderMaterial::CreateFromShader);
    NiRenderer::SetInitialDefaultMaterialFactory(&CreateInitialDefaultMaterial);
}

void NiMaterialSystemShutdown()
{
    NiRenderer::SetInitialDefaultMaterialFactory(nullptr);
    NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(nullptr, nullptr);
}
