// NSBConstantMap: the Direct3D 10 renderer's constant maps made from it.
#include "engine/shaderlib/NSBConstantMap.h"

#include "engine/d3d10/NiD3D10ShaderConstantMap.h"
#include "engine/main/render/NiRenderer.h"

// The vertex, geometry and pixel getters differ only in the program type they demand and the
// operation name they pass along; a map of another type answers null.
NiPointer<NiD3D10ShaderConstantMap> NSBConstantMap::GetD3D10VertexConstantMap(const NiShaderInfo* info) const
{
    return BuildD3D10Map(PROGRAM_VERTEX, info, "NSBD3D10ConstantMap::GetVertexConstantMap");
}

NiPointer<NiD3D10ShaderConstantMap> NSBConstantMap::GetD3D10GeometryConstantMap(const NiShaderInfo* info) const
{
    return BuildD3D10Map(PROGRAM_GEOMETRY, info, "NSBD3D10ConstantMap::GetGeometryConstantMap");
}

NiPointer<NiD3D10ShaderConstantMap> NSBConstantMap::GetD3D10PixelConstantMap(const NiShaderInfo* info) const
{
    return BuildD3D10Map(PROGRAM_PIXEL, info, "NSBD3D10ConstantMap::GetPixelConstantMap");
}

// Gives null unless a renderer is current, this map is of the requested program type and it has
// entries, so callers must accept a null map as a normal result. Otherwise InsertEntries fills a
// new map for the Direct3D 10 platform, and the smart pointer hands it over referenced.
NiPointer<NiD3D10ShaderConstantMap> NSBConstantMap::BuildD3D10Map(uint32_t programType, const NiShaderInfo* info,
                                                                  const char* operation) const
{
    if (!NiRenderer::GetCurrent() || m_uiProgramType != programType || !HasEntries()) {
        return nullptr;
    }
    NiPointer<NiD3D10ShaderConstantMap> map = new NiD3D10ShaderConstantMap(programType);
    InsertEntries(*map, PLATFORM_D3D10, info, operation);
    return map;
}
