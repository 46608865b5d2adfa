// NSBConstantMap: the Direct3D 9 renderer's constant maps made from it.
#include "engine/shaderlib/NSBConstantMap.h"

#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/render/NiRenderer.h"

NiPointer<NiD3DShaderConstantMap> NSBConstantMap::GetVertexConstantMap(const NiShaderInfo* info) const
{
    return BuildD3D9Map(PROGRAM_VERTEX, info, "NSBConstantMap::GetVertexConstantMap");
}

NiPointer<NiD3DShaderConstantMap> NSBConstantMap::GetGeometryConstantMap(const NiShaderInfo*) const
{
    return nullptr;  // Direct3D 9 has no geometry programs
}

NiPointer<NiD3DShaderConstantMap> NSBConstantMap::GetPixelConstantMap(const NiShaderInfo* info) const
{
    return BuildD3D9Map(PROGRAM_PIXEL, info, "NSBConstantMap::GetPixelConstantMap");
}

NiPointer<NiD3DShaderConstantMap> NSBConstantMap::BuildD3D9Map(uint32_t programType, const NiShaderInfo* info,
                                                               const char* operation) const
{
    if (!NiRenderer::GetCurrent() || m_uiProgramType != programType || !HasEntries()) {
        return nullptr;
    }
    // Another current renderer leaves the map unbound; its entries are made all the same.
    NiPointer<NiD3DShaderConstantMap> map = new NiD3DShaderConstantMap(NiDX9Renderer::GetCurrentDX9(), programType);
    InsertEntries(*map, PLATFORM_DX9, info, operation);
    return map;
}
