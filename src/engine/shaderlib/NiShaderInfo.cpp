/*
 * Keeps a shader's attributes in a list searched by name and its requirement records in an array
 * indexed by implementation slot, which grows on demand.
 */
#include "engine/shaderlib/NiShaderInfo.h"

#include <cstring>
#include <limits>

NiShaderInfo::NiShaderInfo() : m_kRequirements(0, 1) {}

NiShaderInfo::~NiShaderInfo() = default;

void NiShaderInfo::AddAttributeInfo(NiShaderAttributeInfo* attribute)
{
    if (attribute) {
        m_kAttributes.AddTail(attribute);
    }
}

NiShaderAttributeInfo* NiShaderInfo::GetAttributeInfoByName(const char* name) const
{
    if (!name) {
        return nullptr;
    }
    for (NiTListIterator pos = m_kAttributes.GetHeadPos(); pos;) {
        NiShaderAttributeInfo* attribute = m_kAttributes.GetNext(pos);
        // An attribute without a name is skipped, since strcmp needs two real strings.
        const char* held = attribute->GetName();
        if (held && std::strcmp(held, name) == 0) {
            return attribute;
        }
    }
    return nullptr;
}

bool NiShaderInfo::SetRequirementInfo(uint32_t index, NiShaderDescription* record)
{
    // The limit leaves room for the growth step: with a grow-by of 1, index 65533 is the last
    // accepted and 65534 is refused.
    if (index >= std::numeric_limits<uint16_t>::max() - m_kRequirements.GetGrowBy()) {
        return false;
    }
    if (index >= m_kRequirements.GetAllocatedSize()) {
        m_kRequirements.SetSize(index + m_kRequirements.GetGrowBy());
    }
    m_kRequirements.SetAt(index, record);
    return true;
}

NiShaderDescription* NiShaderInfo::GetRequirementInfo(uint32_t index) const
{
    return index < m_kRequirements.GetSize() ? m_kRequirements.GetAt(index).Get() : nullptr;
}
