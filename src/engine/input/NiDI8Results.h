#pragma once
// DirectInput 8 results as the input library reads them, and the small device calls its devices share.

#include <windows.h>
#include <dinput.h>

#include <cstdint>

namespace NiDI8Results {

// Input lost, not acquired, or another application has priority: the device is lost until re-acquired.
inline bool IsLoss(HRESULT result)
{
    return result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED || result == DIERR_OTHERAPPHASPRIO;
}
// A game pad's set: input lost, not acquired or unplugged.
inline bool IsGamePadLoss(HRESULT result)
{
    return result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED || result == static_cast<HRESULT>(DIERR_UNPLUGGED);
}
// 0 for DirectInput's 0, DEVICE_LOST for a loss, READ_FAILED for anything else (S_FALSE included).
uint32_t AcquireStatus(HRESULT result);
// The DirectInput cooperative level of the top four bits of device flags: bit 28 foreground, 29
// background, 30 exclusive, 31 non-exclusive.
DWORD CooperativeLevel(uint32_t deviceFlags);
// Sets a device-wide DWORD property (buffer size, dead zone).
HRESULT SetDeviceProperty(IDirectInputDevice8A* device, REFGUID property, DWORD value);

}  // namespace NiDI8Results
