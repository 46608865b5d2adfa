/*
 * Turns a DirectInput device instance into the engine's device description, reducing DirectInput's
 * many device types to mouse, keyboard, game pad or unset.
 */
#include "engine/input/NiDI8InputDeviceInfo.h"

void NiDI8InputDeviceInfo::FillFrom(const DIDEVICEINSTANCEA& instance, uint32_t port)
{
    SetPort(port);
    m_kInstanceGUID = instance.guidInstance;
    SetNames(instance.tszProductName, instance.tszInstanceName);
    SetType(TypeOf(GET_DIDEVICE_TYPE(instance.dwDevType)));
}

NiInputDeviceInfo::Type NiDI8InputDeviceInfo::TypeOf(uint32_t deviceTypeByte)
{
    switch (deviceTypeByte) {
    case DI8DEVTYPE_MOUSE:
    case DI8DEVTYPE_SCREENPOINTER: return MOUSE;
    case DI8DEVTYPE_KEYBOARD: return KEYBOARD;
    default: return IsGamePadTypeByte(deviceTypeByte) ? GAMEPAD : UNSET;
    }
}

// The range covers joystick, game pad, driving, flight and first-person types (0x14 to 0x18),
// whose SDK values are consecutive; supplemental devices lie outside it.
bool NiDI8InputDeviceInfo::IsGamePadTypeByte(uint32_t deviceTypeByte)
{
    return (deviceTypeByte >= DI8DEVTYPE_JOYSTICK && deviceTypeByte <= DI8DEVTYPE_1STPERSON) ||
           deviceTypeByte == DI8DEVTYPE_SUPPLEMENTAL;
}
