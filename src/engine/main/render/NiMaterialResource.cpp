/*
 * Copies a material resource field by field into a new object, so a cloned node can change its
 * resources without touching those of the source node.
 */
#include "engine/main/render/NiMaterialResource.h"

NiMaterialResource::~NiMaterialResource() = default;

NiMaterialResourcePtr NiMaterialResource::Clone() const
{
    NiMaterialResourcePtr copy = new NiMaterialResource();
    copy->m_kType = m_kType;
    copy->m_kSemantic = m_kSemantic;
    copy->m_kLabel = m_kLabel;
    copy->m_kVariable = m_kVariable;
    copy->m_kDefaultValue = m_kDefaultValue;
    copy->m_iCount = m_iCount;
    copy->m_iSource = m_iSource;
    copy->m_iExtraIndex = m_iExtraIndex;
    copy->m_iObjectType = m_iObjectType;
    return copy;
}
