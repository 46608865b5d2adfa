#pragma once
// A game pad through DirectInput 8. Its data format is the system's default action format, applied
// to the device during enumeration, so each buffered element carries the action's application value:
// 0-7 axes, 8 the D-pad (a point of view in hundredths of a degree), 9-20 buttons.

#include "engine/input/NiInputGamePad.h"

#include <windows.h>
#include <dinput.h>

class NiInputDI8GamePad : public NiInputGamePad {
    NI_DECLARE_RTTI

public:
    static constexpr DWORD DEAD_ZONE_PROPERTY = 2500;  // DirectInput's dead zone, 25 per cent
    static constexpr DWORD READ_SIZE = 17;

    // Holds a reference of its own to `device`. Axes take low..high as raw and reported range; sets
    // DirectInput's dead zone and, when that works, acquires (a failure: DEVICE_LOST).
    NiInputDI8GamePad(NiInputDeviceInfo* info, IDirectInputDevice8A* device, int32_t low, int32_t high);
    ~NiInputDI8GamePad() override;

    // A lost pad gives GAMEPAD_ACQUIRE_FAILED and state STATE_LOST.
    uint32_t UpdateDevice() override;
    uint32_t Unacquire() override;
    uint32_t Acquire() override;

    IDirectInputDevice8A* GetDIDevice() const { return m_pkDevice; }

private:
    void SetDPad(int32_t pointOfView);
    void HandleElement(const DIDEVICEOBJECTDATA& element, uint32_t& touchedButtons, uint32_t& touchedAxes);

    IDirectInputDevice8A* m_pkDevice;
};

using NiInputDI8GamePadPtr = NiPointer<NiInputDI8GamePad>;
