/*
 * Carves arrays from one block by moving an offset forward and counts each as a user; carved bytes
 * are not reused, and the block goes with the last user.
 */
#include "engine/main/geometry/NiGeometryDataGroup.h"

NiGeometryDataGroup* NiGeometryDataGroup::Create(uint32_t size)
{
    auto* group = new NiGeometryDataGroup(size);
    if (size > 0 && !group->m_pucBlock) {
        delete group;
        return nullptr;
    }
    return group;
}

NiGeometryDataGroup::NiGeometryDataGroup(uint32_t size) : m_uiSize(size), m_uiCapacity(size)
{
    if (size > 0) {
        m_pucBlock = static_cast<unsigned char*>(NiMemAlloc(size));
    }
}

NiGeometryDataGroup::~NiGeometryDataGroup()
{
    NiMemFree(m_pucBlock);
}

void* NiGeometryDataGroup::Allocate(uint32_t bytes)
{
    // Used bytes never exceed the capacity, so the subtraction cannot wrap, whereas adding bytes
    // to the used count could.
    if (!m_pucBlock || bytes > m_uiCapacity - m_uiUsed) {
        return nullptr;
    }
    void* array = m_pucBlock + m_uiUsed;
    m_uiUsed += bytes;
    AddUser();
    return array;
}

void NiGeometryDataGroup::AddUser()
{
    m_iUsers.fetch_add(1, std::memory_order_relaxed);
}

void NiGeometryDataGroup::ReleaseUser()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last user.
    if (m_iUsers.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}
