/*
 * Holds the live-object counter, whose relaxed read is only a momentary figure, and self-deletion.
 */
#include "engine/main/object/NiRefObject.h"

std::atomic<uint32_t> NiRefObject::ms_uiObjects{0};

void NiRefObject::DeleteThis()
{
    delete this;
}

uint32_t NiRefObject::GetTotalObjectCount()
{
    return ms_uiObjects.load(std::memory_order_relaxed);
}
