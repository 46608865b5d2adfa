/*
 * Restores a vertex program's device shader through its creator; without a program factory it
 * fails even while a shader is still held.
 */
#include "engine/d3d10/NiD3D10VertexShader.h"

#include "engine/d3d10/NiD3D10ProgramCreator.h"
#include "engine/d3d10/NiD3D10ShaderProgramFactory.h"

NI_IMPLEMENT_RTTI(NiD3D10VertexShader, NiD3D10ShaderProgram);

bool NiD3D10VertexShader::RecreateRendererData()
{
    if (!NiD3D10ShaderProgramFactory::GetInstance()) {
        return false;
    }
    if (GetShader()) {
        return true;
    }
    return GetCreator() && GetCreator()->RecreateVertexShader(this);
}
