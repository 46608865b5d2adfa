/*
 * Plays the DirectInput 8 object from a list of fake devices. A test fills the list with the Add
 * methods and calls Install; CreateFunction then passes the installed fake to the code under test
 * through QueryInterface. Enumeration and CreateDevice both walk m_devices in the order of adding,
 * so an instance GUID seen in a callback leads back to the same fake. The scripted results are
 * checked before the list is touched.
 */
#include "support/dinput/FakeDirectInput8.h"

namespace test {

FakeDirectInput8* FakeDirectInput8::ms_installed = nullptr;
HRESULT FakeDirectInput8::createResult = DI_OK;

namespace {

bool IsGamePad(DWORD devType)
{
    // Only the low byte of the device type counts here; a subtype in the next byte does not change
    // the answer.
    const DWORD type = GET_DIDEVICE_TYPE(devType);
    return (type >= DI8DEVTYPE_JOYSTICK && type <= DI8DEVTYPE_1STPERSON) || type == DI8DEVTYPE_SUPPLEMENTAL;
}

}  // namespace

FakeDirectInputDevice8* FakeDirectInput8::AddDevice(DWORD typeByte, const char* name)
{
    // The list keeps the device alive, and the returned pointer is borrowed from it. Growing the
    // vector moves the ComRefs, not the devices, so earlier pointers stay good.
    m_devices.push_back(ComRef<FakeDirectInputDevice8>::Adopt(FakeDirectInputDevice8::Create(typeByte, name)));
    return m_devices.back().Get();
}

FakeDirectInputDevice8* FakeDirectInput8::AddMouse()
{
    FakeDirectInputDevice8* mouse = AddDevice(DI8DEVTYPE_MOUSE, "Mouse");
    mouse->AddObject(GUID_XAxis, "X-axis", DIDFT_RELAXIS | DIDFT_MAKEINSTANCE(0));
    mouse->AddObject(GUID_YAxis, "Y-axis", DIDFT_RELAXIS | DIDFT_MAKEINSTANCE(1));
    mouse->AddObject(GUID_ZAxis, "Wheel", DIDFT_RELAXIS | DIDFT_MAKEINSTANCE(2));
    // Buttons continue the axes' numbering: instance 3 sits above the type byte, giving 0x304 with
    // DIDFT_PSHBUTTON.
    mouse->AddObject(GUID_Button, "Button 0", DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(3));
    mouse->AddObject(GUID_Button, "Button 1", DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(4));
    return mouse;
}

FakeDirectInputDevice8* FakeDirectInput8::AddKeyboard()
{
    FakeDirectInputDevice8* keyboard = AddDevice(DI8DEVTYPE_KEYBOARD, "Keyboard");
    // The instance numbers are the keys' DirectInput scan codes: DIK_ESCAPE is 1 and DIK_A is 30.
    keyboard->AddObject(GUID_Key, "Esc", DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(1));
    keyboard->AddObject(GUID_Key, "A", DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(30));
    return keyboard;
}

FakeDirectInputDevice8* FakeDirectInput8::AddGamePad()
{
    FakeDirectInputDevice8* pad = AddDevice(DI8DEVTYPE_GAMEPAD, "Pad");
    // Numbering restarts for each kind, so the X axis, hat and button all have instance 0 and
    // differ by their type bits.
    pad->AddObject(GUID_XAxis, "X", DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(0));
    pad->AddObject(GUID_YAxis, "Y", DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(1));
    pad->AddObject(GUID_POV, "Hat", DIDFT_POV | DIDFT_MAKEINSTANCE(0));
    pad->AddObject(GUID_Button, "Button 1", DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(0));
    return pad;
}

void FakeDirectInput8::Install(FakeDirectInput8* fake)
{
    // No reference is taken, so the fake must outlive its installation. Resetting createResult
    // means a test scripts a creation failure after Install, not before.
    ms_installed = fake;
    createResult = DI_OK;
}

HRESULT WINAPI FakeDirectInput8::CreateFunction(HINSTANCE, DWORD, REFIID interfaceId, void** out, IUnknown*)
{
    *out = nullptr;
    if (FAILED(createResult)) {
        return createResult;
    }
    if (!ms_installed) {
        return DIERR_NOINTERFACE;
    }
    return ms_installed->QueryInterface(interfaceId, out);
}

HRESULT FakeDirectInput8::CreateDevice(REFGUID instance, LPDIRECTINPUTDEVICE8A* device, LPUNKNOWN)
{
    *device = nullptr;
    if (FAILED(createDeviceResult)) {
        return createDeviceResult;
    }
    for (const ComRef<FakeDirectInputDevice8>& fake : m_devices) {
        if (fake->Instance().guidInstance == instance) {
            // The caller gets a reference of its own to release; the list keeps its own.
            fake->AddRef();
            *device = fake.Get();
            return DI_OK;
        }
    }
    return DIERR_DEVICENOTREG;
}

HRESULT FakeDirectInput8::EnumDevices(DWORD, LPDIENUMDEVICESCALLBACKA callback, LPVOID ref, DWORD)
{
    if (FAILED(enumDevicesResult)) {
        return enumDevicesResult;
    }
    // The class and flags arguments filter nothing. The callback must not add devices, since that
    // could invalidate this loop.
    for (const ComRef<FakeDirectInputDevice8>& fake : m_devices) {
        if (!IsGamePad(fake->Instance().dwDevType) && callback(&fake->Instance(), ref) == DIENUM_STOP) {
            break;
        }
    }
    return DI_OK;
}

HRESULT FakeDirectInput8::EnumDevicesBySemantics(LPCSTR, LPDIACTIONFORMATA, LPDIENUMDEVICESBYSEMANTICSCBA callback,
                                                 LPVOID ref, DWORD)
{
    if (FAILED(enumBySemanticsResult)) {
        return enumBySemanticsResult;
    }
    for (const ComRef<FakeDirectInputDevice8>& fake : m_devices) {
        if (IsGamePad(fake->Instance().dwDevType) &&
            callback(&fake->Instance(), fake.Get(), 0, 0, ref) == DIENUM_STOP) {
            break;
        }
    }
    return DI_OK;
}

HRESULT FakeDirectInput8::ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK, LPDICONFIGUREDEVICESPARAMSA params,
                                           DWORD flags, LPVOID)
{
    ++configureCalls;
    // The structure is copied, but the pointers inside it still refer to the caller's data.
    configureParams = *params;
    configureFlags = flags;
    return configureResult;
}

}  // namespace test
