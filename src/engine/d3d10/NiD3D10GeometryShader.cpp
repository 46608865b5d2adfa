/*
 * Restores a geometry program's device shader through its creator and keeps its own copy of the
 * stream-output layout, which that restoring reads back.
 */
#include "engine/d3d10/NiD3D10GeometryShader.h"

#include "engine/d3d10/NiD3D10ProgramCreator.h"
#include "engine/d3d10/NiD3D10ShaderProgramFactory.h"

NI_IMPLEMENT_RTTI(NiD3D10GeometryShader, NiD3D10ShaderProgram);

bool NiD3D10GeometryShader::RecreateRendererData()
{
    // Fails before the creator pointer is followed: library shut-down deletes the HLSL creator
    // just before it destroys this factory.
    if (!NiD3D10ShaderProgramFactory::GetInstance()) {
        return false;
    }
    if (GetShader()) {
        return true;
    }
    return GetCreator() && GetCreator()->RecreateGeometryShader(this);
}

void NiD3D10GeometryShader::SetStreamOutputDeclaration(const D3D10_SO_DECLARATION_ENTRY* entries, uint32_t count,
                                                       uint32_t stride)
{
    if (count != m_uiEntryCount) {
        m_kEntries.clear();
        m_uiEntryCount = 0;
        m_uiStride = 0;
    }
    if (!entries || count == 0 || stride == 0) {
        return;
    }
    m_uiEntryCount = count;
    // Copies the entries but not the semantic names they point to; those strings must outlive this
    // program.
    m_kEntries.assign(entries, entries + count);
    m_uiStride = stride;
}
