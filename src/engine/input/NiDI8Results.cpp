/*
 * Translates DirectInput results and engine device flags into each other's terms and wraps the
 * property call.
 */
#include "engine/input/NiDI8Results.h"

#include "engine/input/NiInputStatus.h"

namespace NiDI8Results {

uint32_t AcquireStatus(HRESULT result)
{
    if (result == DI_OK) {
        return NiInputStatus::OK;
    }
    return IsLoss(result) ? NiInputStatus::DEVICE_LOST : NiInputStatus::READ_FAILED;
}

// The engine's bit pairs are in the opposite order to DirectInput's. 0x90000000 (bits 28 and 31)
// gives 1 << 2 | 2 = 6, foreground and non-exclusive.
DWORD CooperativeLevel(uint32_t deviceFlags)
{
    return (((deviceFlags >> 28) & 3) << 2) | ((deviceFlags >> 30) & 3);
}

HRESULT SetDeviceProperty(IDirectInputDevice8A* device, REFGUID property, DWORD value)
{
    DIPROPDWORD header{};
    header.diph.dwSize = sizeof(DIPROPDWORD);
    header.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    // DIPH_DEVICE addresses the whole device and requires object 0.
    header.diph.dwObj = 0;
    header.diph.dwHow = DIPH_DEVICE;
    header.dwData = value;
    return device->SetProperty(property, &header.diph);
}

}  // namespace NiDI8Results
