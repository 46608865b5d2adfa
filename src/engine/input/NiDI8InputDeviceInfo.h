#pragma once
// A device description found through DirectInput 8: adds the instance GUID the device is created from.

#include "engine/input/NiInputDeviceInfo.h"

#include <windows.h>
#include <dinput.h>

class NiDI8InputDeviceInfo : public NiInputDeviceInfo {
public:
    const GUID& GetInstanceGUID() const { return m_kInstanceGUID; }
    // Port (the caller's count of descriptions), GUID, names and type from DirectInput's instance.
    void FillFrom(const DIDEVICEINSTANCEA& instance, uint32_t port);
    // The type of a DirectInput device type byte (UNSET for the ones this library does not serve).
    static Type TypeOf(uint32_t deviceTypeByte);
    static bool IsGamePadTypeByte(uint32_t deviceTypeByte);

private:
    GUID m_kInstanceGUID{};
};

using NiDI8InputDeviceInfoPtr = NiPointer<NiDI8InputDeviceInfo>;
