/*
 * Holds a constant's value in a heap buffer that the constructor and later updates both fill
 * through SetData.
 */
#include "engine/main/render/NiShaderGlobalConstant.h"

#include "engine/system/EngineString.h"
#include "engine/system/NiMemObject.h"

NiShaderGlobalConstant::NiShaderGlobalConstant(const NiSharedString& name, uint32_t attributeType, uint32_t size,
                                               const void* data)
    : m_kName(name), m_uiAttributeType(attributeType)
{
    SetData(size, data);
}

NiShaderGlobalConstant::~NiShaderGlobalConstant()
{
    NiMemFree(m_pvData);
    m_pvData = nullptr;
}

void NiShaderGlobalConstant::SetData(uint32_t size, const void* data)
{
    // After 64 bytes, a 16-byte value skips this branch: it overwrites the first 16 bytes and the
    // size stays 64.
    if (m_uiDataSize < size) {
        NiMemFree(m_pvData);
        m_pvData = nullptr;
        m_uiDataSize = size;
    }
    // Also entered after an allocation that threw, because the new size was already recorded; the
    // next call retries with it.
    if (!m_pvData) {
        m_pvData = NiMemAlloc(m_uiDataSize);
        if (!m_pvData) {
            throw NiBadAlloc();
        }
    }
    if (data) {
        // The held size never shrinks, so `size` always fits.
        EngineMemcpy(m_pvData, data, size <= m_uiDataSize ? size : m_uiDataSize);
    }
}
