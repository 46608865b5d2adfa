/*
 * Lets a test stand in for a device through plain public fields. The test sets results, state and
 * queued elements beforehand, the code under test makes its calls, and the test then reads the
 * counters and recorded arguments. Calls with no scripted behaviour return a fixed E_NOTIMPL or
 * DI_OK. Nothing resets the fields between calls, so a device reused across phases carries its
 * counts and values along.
 */
#pragma once
// A scriptable IDirectInputDevice8A: the instance it describes, the objects it lists, the result of
// each call a test cares about, the buffered elements it hands out and the calls it saw.

#include <windows.h>
#include <dinput.h>

// mingw's dinput.h declares no __uuidof for the DirectInput 8 interfaces; ComObject needs them.
__CRT_UUID_DECL(IDirectInput8A, 0xBF798030, 0x483A, 0x4DA2, 0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00)
__CRT_UUID_DECL(IDirectInputDevice8A, 0x54D41080, 0xDC15, 0x4833, 0xA4, 0x1B, 0x74, 0x8F, 0x73, 0xA3, 0x81, 0x79)

#include "support/d3d9/ComObject.h"

#include <deque>
#include <string>
#include <vector>

namespace test {

class FakeDirectInputDevice8 : public ComObject<IDirectInputDevice8A> {
public:
    // A device of DirectInput type byte `typeByte` (DI8DEVTYPE_*), with a fresh instance GUID.
    static FakeDirectInputDevice8* Create(DWORD typeByte, const std::string& name);

    // The reference is writable, so a test can change the type or GUID after Create.
    // FakeDirectInput8 reads both afresh on each lookup and enumeration.
    DIDEVICEINSTANCEA& Instance() { return m_instance; }
    // Objects are listed in the order they are added, with dwOfs left at 0.
    void AddObject(const GUID& kind, const std::string& name, DWORD type);

    // Scripted results.
    HRESULT setDataFormatResult = DI_OK;
    HRESULT setCooperativeLevelResult = DI_OK;
    // A failure also keeps bufferSize and deadZone unchanged.
    HRESULT setPropertyResult = DI_OK;
    HRESULT acquireResult = DI_OK;
    HRESULT pollResult = DI_OK;
    HRESULT buildActionMapResult = DI_OK;
    HRESULT setActionMapResult = DI_OK;
    HRESULT getDeviceDataResult = DI_OK;  // a failure is answered before any element
    // A failure leaves the caller's buffer untouched.
    HRESULT getDeviceStateResult = DI_OK;
    // A keyboard state of one byte per key fills all 256 bytes; a 16-byte DIMOUSESTATE takes just
    // the first 16.
    BYTE state[256] = {};                 // what GetDeviceState copies out
    // Pushed at the back and taken from the front, so elements come out in the order they were
    // queued.
    std::deque<DIDEVICEOBJECTDATA> elements;
    void QueueElement(DWORD offset, DWORD data, UINT_PTR appData = 0);

    // What it saw.
    int acquireCalls = 0;
    int unacquireCalls = 0;
    // Stays 0 until a call succeeds; the DISCL_ flags are nonzero bits, so 0 means no level was
    // set.
    DWORD cooperativeLevel = 0;
    // 0 can mean either that the property was never set or that it was set to 0.
    DWORD bufferSize = 0;
    DWORD deadZone = 0;
    // Borrowed from the caller, as is actionFormat; null until the matching setter succeeds.
    const DIDATAFORMAT* dataFormat = nullptr;
    const DIACTIONFORMATA* actionFormat = nullptr;

    // --- IDirectInputDevice8A ---
    HRESULT STDMETHODCALLTYPE GetCapabilities(LPDIDEVCAPS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID ref, DWORD) override;
    // Properties cannot be read back through the interface; a test looks at bufferSize and
    // deadZone instead.
    HRESULT STDMETHODCALLTYPE GetProperty(REFGUID, LPDIPROPHEADER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProperty(REFGUID property, LPCDIPROPHEADER header) override;
    HRESULT STDMETHODCALLTYPE Acquire() override;
    HRESULT STDMETHODCALLTYPE Unacquire() override;
    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, LPVOID data) override;
    HRESULT STDMETHODCALLTYPE GetDeviceData(DWORD elementSize, LPDIDEVICEOBJECTDATA data, LPDWORD count,
                                            DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT format) override;
    // Accepts the handle but does not keep it, so QueueElement signals no event and waiting on one
    // would not wake the caller.
    HRESULT STDMETHODCALLTYPE SetEventNotification(HANDLE) override { return DI_OK; }
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND, DWORD level) override;
    HRESULT STDMETHODCALLTYPE GetObjectInfo(LPDIDEVICEOBJECTINSTANCEA, DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDeviceInfo(LPDIDEVICEINSTANCEA instance) override;
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE, DWORD, REFGUID) override { return DI_OK; }
    HRESULT STDMETHODCALLTYPE CreateEffect(REFGUID, LPCDIEFFECT, LPDIRECTINPUTEFFECT*, LPUNKNOWN) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE EnumEffects(LPDIENUMEFFECTSCALLBACKA, LPVOID, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetEffectInfo(LPDIEFFECTINFOA, REFGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetForceFeedbackState(LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SendForceFeedbackCommand(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK, LPVOID, DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Escape(LPDIEFFESCAPE) override { return E_NOTIMPL; }
    // Returns the scripted result alone: polling changes neither state nor elements, and is not
    // counted.
    HRESULT STDMETHODCALLTYPE Poll() override { return pollResult; }
    HRESULT STDMETHODCALLTYPE SendDeviceData(DWORD, LPCDIDEVICEOBJECTDATA, LPDWORD, DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE EnumEffectsInFile(LPCSTR, LPDIENUMEFFECTSINFILECALLBACK, LPVOID, DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE WriteEffectToFile(LPCSTR, DWORD, LPDIFILEEFFECT, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE BuildActionMap(LPDIACTIONFORMATA format, LPCSTR, DWORD) override;
    HRESULT STDMETHODCALLTYPE SetActionMap(LPDIACTIONFORMATA format, LPCSTR, DWORD) override;
    HRESULT STDMETHODCALLTYPE GetImageInfo(LPDIDEVICEIMAGEINFOHEADERA) override { return E_NOTIMPL; }

private:
    // Private, so devices come from Create with their size, GUID and names filled in.
    FakeDirectInputDevice8() = default;

    DIDEVICEINSTANCEA m_instance{};
    std::vector<DIDEVICEOBJECTINSTANCEA> m_objects;
};

}  // namespace test
