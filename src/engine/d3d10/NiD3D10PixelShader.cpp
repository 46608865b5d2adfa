/*
 * Remakes a pixel program's device shader through its creator when none is held.
 */
#include "engine/d3d10/NiD3D10PixelShader.h"

#include "engine/d3d10/NiD3D10ProgramCreator.h"
#include "engine/d3d10/NiD3D10ShaderProgramFactory.h"

NI_IMPLEMENT_RTTI(NiD3D10PixelShader, NiD3D10ShaderProgram);

bool NiD3D10PixelShader::RecreateRendererData()
{
    // Tested first, so without a factory this fails even while a shader is held.
    if (!NiD3D10ShaderProgramFactory::GetInstance()) {
        return false;
    }
    if (GetShader()) {
        return true;
    }
    return GetCreator() && GetCreator()->RecreatePixelShader(this);
}
