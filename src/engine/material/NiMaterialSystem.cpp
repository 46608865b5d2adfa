#include "engine/material/NiMaterialSystem.h"

#include "engine/main/NiSingleShaderMaterialLibrary.h"
#include "engine/material/NiSingleShaderMaterial.h"

void NiMaterialSystemStartup()
{
    NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(&NiSingleShaderMaterial::Create,
                                                                  &NiSingleShaderMaterial::CreateFromShader);
}

void NiMaterialSystemShutdown()
{
    NiSingleShaderMaterialLibrary::SetSingleShaderMaterialFactory(nullptr, nullptr);
}
