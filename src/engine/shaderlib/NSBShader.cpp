#include "engine/shaderlib/NSBShader.h"

#include <cstring>
#include <limits>

void NSBShader::VersionRange::Widen(uint32_t version)
{
    if (version < minimum) {
        minimum = version;
    }
    if (version > maximum) {
        maximum = version;
    }
}

NSBShader::NSBShader() : m_kPackingDefs(37, true), m_kImplementations(0, 1) {}

NSBShader::~NSBShader()
{
    for (NiTMapIterator pos = m_kPackingDefs.GetFirstPos(); pos;) {
        const char* name = nullptr;
        NSBPackingDef* definition = nullptr;
        m_kPackingDefs.GetNext(pos, name, definition);
        delete definition;
    }
    m_kPackingDefs.RemoveAll();
    for (unsigned int i = 0; i < m_kImplementations.GetSize(); ++i) {
        delete m_kImplementations.GetAt(i);
    }
}

void NSBShader::AddImplementationRequirements(const NSBRequirements& requirements, bool withGeometry)
{
    m_kVertex.Widen(requirements.GetVSVersion());
    if (withGeometry) {
        m_kGeometry.Widen(requirements.GetGSVersion());
    }
    m_kPixel.Widen(requirements.GetPSVersion());
    m_kUser.Widen(requirements.GetUserVersion());
    m_uiPlatformFlags |= requirements.GetPlatformFlags();
}

NSBPackingDef* NSBShader::GetPackingDef(const char* name, bool create)
{
    if (!name) {
        return nullptr;
    }
    NSBPackingDef* definition = nullptr;
    if (m_kPackingDefs.Lookup(name, definition) || !create) {
        return definition;
    }
    definition = new NSBPackingDef;
    definition->SetName(name);
    m_kPackingDefs.Insert(name, definition);
    return definition;
}

NSBPackingDef* NSBShader::GetFirstPackingDef()
{
    m_kPackingDefIterator = m_kPackingDefs.GetFirstPos();
    return GetNextPackingDef();
}

NSBPackingDef* NSBShader::GetNextPackingDef()
{
    if (!m_kPackingDefIterator) {
        return nullptr;
    }
    const char* name = nullptr;
    NSBPackingDef* definition = nullptr;
    m_kPackingDefs.GetNext(m_kPackingDefIterator, name, definition);
    return definition;
}

NSBImplementation* NSBShader::GetImplementation(const char* name, bool create, uint32_t index)
{
    for (unsigned int i = 0; i < m_kImplementations.GetSize(); ++i) {
        NSBImplementation* implementation = m_kImplementations.GetAt(i);
        const char* held = implementation ? implementation->GetName() : nullptr;
        if (implementation && (held == name || (held && name && std::strcmp(held, name) == 0))) {
            return implementation;
        }
    }
    // An occupied slot is refused: replacing its implementation would pull it from under whoever
    // holds it.
    if (!create || index >= std::numeric_limits<uint16_t>::max() - 1u || GetImplementationByIndex(index)) {
        return nullptr;
    }
    if (index >= m_kImplementations.GetAllocatedSize()) {
        m_kImplementations.SetSize(index + m_kImplementations.GetGrowBy());
    }
    auto* implementation = new NSBImplementation;
    implementation->SetName(name);
    implementation->SetIndex(index);
    m_kImplementations.SetAt(index, implementation);
    return implementation;
}

NSBImplementation* NSBShader::GetImplementationByIndex(unsigned int index) const
{
    return index < m_kImplementations.GetSize() ? m_kImplementations.GetAt(index) : nullptr;
}
