#pragma once
// A scriptable IDirectInput8A with fake devices. Keyboards, mice and other devices are listed by
// EnumDevices; game pads (DI8DEVTYPE_JOYSTICK to 1STPERSON, SUPPLEMENTAL) by EnumDevicesBySemantics.
// CreateDevice hands out the device with the asked instance GUID. ConfigureDevices records its calls
// and never shows anything.
//
// `CreateFunction` matches DirectInput8Create and hands out the fake installed with Install (or fails
// with `createResult`), so a test gives it to the code that creates DirectInput.

#include "support/dinput/FakeDirectInputDevice8.h"

#include "support/d3d9/ComObject.h"
#include "support/d3d9/ComRef.h"

#include <windows.h>
#include <dinput.h>

#include <vector>

namespace test {

class FakeDirectInput8 : public ComObject<IDirectInput8A> {
public:
    static FakeDirectInput8* Create() { return new FakeDirectInput8; }

    // Adds a device (the fake takes a reference of its own) and returns it.
    FakeDirectInputDevice8* AddDevice(DWORD typeByte, const char* name);
    // A mouse with X, Y, wheel and two buttons; a keyboard with two keys.
    FakeDirectInputDevice8* AddMouse();
    FakeDirectInputDevice8* AddKeyboard();
    FakeDirectInputDevice8* AddGamePad();
    const std::vector<ComRef<FakeDirectInputDevice8>>& Devices() const { return m_devices; }

    HRESULT createDeviceResult = DI_OK;
    HRESULT enumDevicesResult = DI_OK;
    HRESULT enumBySemanticsResult = DI_OK;
    HRESULT configureResult = DI_OK;
    int configureCalls = 0;
    DICONFIGUREDEVICESPARAMSA configureParams{};
    DWORD configureFlags = 0;

    // --- the creation function ---
    static void Install(FakeDirectInput8* fake);  // null uninstalls
    static HRESULT createResult;                  // a failure makes CreateFunction fail
    static HRESULT WINAPI CreateFunction(HINSTANCE instance, DWORD version, REFIID interfaceId, void** out,
                                         IUnknown* outer);

    // --- IDirectInput8A ---
    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID instance, LPDIRECTINPUTDEVICE8A* device, LPUNKNOWN) override;
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, LPVOID ref,
                                          DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID) override { return DI_OK; }
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE, DWORD) override { return DI_OK; }
    HRESULT STDMETHODCALLTYPE FindDevice(REFGUID, LPCSTR, LPGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDevicesBySemantics(LPCSTR user, LPDIACTIONFORMATA format,
                                                     LPDIENUMDEVICESBYSEMANTICSCBA callback, LPVOID ref,
                                                     DWORD flags) override;
    HRESULT STDMETHODCALLTYPE ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK callback,
                                               LPDICONFIGUREDEVICESPARAMSA params, DWORD flags,
                                               LPVOID ref) override;

private:
    FakeDirectInput8() = default;

    std::vector<ComRef<FakeDirectInputDevice8>> m_devices;
    static FakeDirectInput8* ms_installed;
};

}  // namespace test
