/*
 * Gives a vertex input entry either its defaults or all six fields at once, so a reused array
 * element keeps nothing from its earlier use.
 */
#include "engine/main/render/NiVertexInputEntry.h"

#include "engine/main/render/NiShaderDeclaration.h"

NiVertexInputEntry::NiVertexInputEntry()
    : m_uiStream(0),
      m_iParameter(NiShaderDeclaration::SHADERPARAM_NONE),
      m_uiDataType(NiShaderDeclaration::SPTYPE_NONE),
      m_kUsage(NiShaderDeclaration::GetUsageName(NiShaderDeclaration::SPUSAGE_POSITION)),
      m_iUsageIndex(0),
      m_uiExtraData(0)
{
}

// Values are stored unchecked, so the marker USAGE_INDEX_END goes in like any other index.
void NiVertexInputEntry::Set(uint32_t stream, int32_t parameter, uint32_t dataType, const NiSharedString& usage,
                             int32_t usageIndex, uint32_t extraData)
{
    m_uiStream = stream;
    m_iParameter = parameter;
    m_uiDataType = dataType;
    m_kUsage = usage;
    m_iUsageIndex = usageIndex;
    m_uiExtraData = extraData;
}
