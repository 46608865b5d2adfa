/*
 * Holds a data block that the entry either owns or only refers to; SetData and AdoptData both
 * release the old block through FreeData before storing the new one, and the ownership flag
 * decides whether NiMemFree runs.
 */
#include "engine/main/render/NiShaderConstantEntry.h"

#include "engine/system/NiMemObject.h"

#include <cstring>

NiShaderConstantEntry::NiShaderConstantEntry() = default;

NiShaderConstantEntry::~NiShaderConstantEntry()
{
    FreeData();
}

void NiShaderConstantEntry::FreeData()
{
    if (m_bOwnsData) {
        NiMemFree(m_pvData);
    }
    m_pvData = nullptr;
    m_bOwnsData = false;
}

bool NiShaderConstantEntry::SetData(uint32_t size, uint32_t stride, const void* data, bool copy)
{
    FreeData();
    m_uiDataSize = size;
    m_uiDataStride = stride;
    // A null or zero-sized block is stored as given and never owned, so FreeData will not free it.
    if (!copy || !data || size == 0) {
        m_pvData = const_cast<void*>(data);
        return true;
    }
    void* block = NiMemAlloc(size);
    if (!block) {
        return false;
    }
    std::memcpy(block, data, size);
    m_pvData = block;
    m_bOwnsData = true;
    return true;
}

void NiShaderConstantEntry::AdoptData(uint32_t size, uint32_t stride, void* data)
{
    FreeData();
    m_uiDataSize = size;
    m_uiDataStride = stride;
    m_pvData = data;
    m_bOwnsData = data != nullptr;
}
