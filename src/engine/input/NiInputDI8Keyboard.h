#pragma once
// The keyboard through DirectInput 8: the 256-byte keyboard format, a buffer of 64 elements read 16
// at a time, and the table from scan codes to key codes. Codes 1-83 are scan codes 0x01-0x53; codes
// 84-144 are 61 further scan codes in a fixed order (GetKeyCode); any other scan code is 0.

#include "engine/input/NiInputKeyboard.h"

#include <windows.h>
#include <dinput.h>

#include <cstdint>

class NiInputDI8Keyboard : public NiInputKeyboard {
    NI_DECLARE_RTTI

public:
    static constexpr DWORD BUFFER_SIZE = 64;
    static constexpr DWORD READ_SIZE = 16;

    // Takes over the caller's reference to `device`. Sets the data format, buffer size and the
    // cooperative level of `flags` on `window` (a failure: DEVICE_SETUP_FAILED), then acquires and
    // reads the whole keyboard (a failed acquire: DEVICE_LOST).
    NiInputDI8Keyboard(NiInputDeviceInfo* info, IDirectInputDevice8A* device, HWND window, uint32_t flags);
    ~NiInputDI8Keyboard() override;

    uint32_t UpdateDevice() override;
    uint32_t Unacquire() override;
    // On success the keys, modifiers and caps-lock toggle are rebuilt from the full device state.
    // When that read fails no key is down and its failure is returned.
    uint32_t Acquire() override;

    static uint8_t GetKeyCode(uint32_t scanCode);
    IDirectInputDevice8A* GetDIDevice() const { return m_pkDevice; }

private:
    IDirectInputDevice8A* m_pkDevice;
    uint8_t m_aucKeyCodes[256];
};

using NiInputDI8KeyboardPtr = NiPointer<NiInputDI8Keyboard>;
