#pragma once
// One report of a triggered action, queued on the input system by a device's action pass. Records
// come from the system's ActionDataPool and go back to it with NiInputSystem::ReleaseActionData.

#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiActionData : public NiMemObject {
public:
    NiActionData() = default;
    virtual ~NiActionData() = default;

    uint32_t m_uiAppData = 0;
    uint32_t m_uiDeviceID = 0xFFFFFFFF;  // (slot << 16) | port of the reporting device
    int32_t m_iValue = 0;
    uint32_t m_uiContext = 0;
    uint32_t m_uiReserved = 0;
    uint32_t m_uiSequence = 0;
};
