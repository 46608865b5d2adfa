#pragma once
// The mouse through DirectInput 8: an 8-button data format, a buffer of 64 elements read one at a
// time each update. Owns its DirectInput device (unacquired and released on destruction). Made
// without a DirectInput device it stays inert.

#include "engine/input/NiInputMouse.h"

#include <windows.h>
#include <dinput.h>

class NiInputDI8Mouse : public NiInputMouse {
    NI_DECLARE_RTTI

public:
    static constexpr DWORD BUFFER_SIZE = 64;

    // Takes over the caller's reference to `device`. Sets the data format, the cooperative level of
    // `flags` on `window` and the buffer size (a failure: status DEVICE_SETUP_FAILED), then acquires
    // (a failure: DEVICE_LOST).
    NiInputDI8Mouse(NiInputDeviceInfo* info, IDirectInputDevice8A* device, HWND window, uint32_t flags);
    ~NiInputDI8Mouse() override;

    uint32_t UpdateDevice() override;
    uint32_t Unacquire() override;
    // 0 only for DirectInput's 0: "already acquired" (S_FALSE) counts as a failure.
    uint32_t Acquire() override;

    IDirectInputDevice8A* GetDIDevice() const { return m_pkDevice; }

private:
    IDirectInputDevice8A* m_pkDevice;
};

using NiInputDI8MousePtr = NiPointer<NiInputDI8Mouse>;
