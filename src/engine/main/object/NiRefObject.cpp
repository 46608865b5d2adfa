#include "engine/main/object/NiRefObject.h"

std::atomic<uint32_t> NiRefObject::ms_uiObjects{0};

NiRefObject::NiRefObject()
{
    ms_uiObjects.fetch_add(1, std::memory_order_relaxed);
}

NiRefObject::~NiRefObject()
{
    ms_uiObjects.fetch_sub(1, std::memory_order_relaxed);
}

void NiRefObject::DeleteThis()
{
    delete this;
}

void NiRefObject::IncRefCount()
{
    m_uiRefCount.fetch_add(1, std::memory_order_relaxed);
}

void NiRefObject::DecRefCount()
{
    // acq_rel: the deleting thread must see every write made by threads that released earlier.
    if (m_uiRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        DeleteThis();
    }
}

uint32_t NiRefObject::GetTotalObjectCount()
{
    return ms_uiObjects.load(std::memory_order_relaxed);
}
