#include "engine/shaderlib/NSBImplementation.h"

#include <limits>

NSBImplementation::NSBImplementation()
    : m_kVertexMaps(NSBPass::PROGRAM_VERTEX), m_kGeometryMaps(NSBPass::PROGRAM_GEOMETRY),
      m_kPixelMaps(NSBPass::PROGRAM_PIXEL), m_kPasses(4, 1)
{
}

NSBImplementation::~NSBImplementation()
{
    for (unsigned int i = 0; i < m_kPasses.GetSize(); ++i) {
        delete m_kPasses.GetAt(i);
    }
}

NSBRequirements* NSBImplementation::GetRequirements()
{
    if (!m_pkRequirements) {
        m_pkRequirements.reset(new NSBRequirements);
    }
    return m_pkRequirements.get();
}

NSBStateGroup* NSBImplementation::GetRenderStateGroup()
{
    if (!m_pkRenderStateGroup) {
        m_pkRenderStateGroup.reset(new NSBStateGroup);
    }
    return m_pkRenderStateGroup.get();
}

NSBConstantMapList* NSBImplementation::GetConstantMaps(uint32_t program)
{
    switch (program) {
    case NSBPass::PROGRAM_VERTEX: return &m_kVertexMaps;
    case NSBPass::PROGRAM_PIXEL: return &m_kPixelMaps;
    case NSBPass::PROGRAM_GEOMETRY: return &m_kGeometryMaps;
    default: return nullptr;
    }
}

NSBPass* NSBImplementation::GetPass(unsigned int index, bool create)
{
    if (index < m_kPasses.GetSize() && m_kPasses.GetAt(index)) {
        return m_kPasses.GetAt(index);
    }
    if (!create || index >= std::numeric_limits<uint16_t>::max() - 1u) {
        return nullptr;
    }
    if (index >= m_kPasses.GetAllocatedSize()) {
        m_kPasses.SetSize(index + 1);
    }
    auto* pass = new NSBPass;
    m_kPasses.SetAt(index, pass);
    return pass;
}

bool NSBImplementation::ReleaseCachedShader()
{
    const bool held = m_spCachedShader.Get() != nullptr;
    m_spCachedShader = nullptr;
    return held;
}
