/*
 * Keeps the set of pressed keys in step with DirectInput's buffered keyboard data. A table filled
 * once per device translates scan codes to key codes. UpdateDevice saves the old key set and then
 * applies buffered presses and releases until the buffer is empty. Acquire instead rebuilds the
 * set from a full snapshot, which the constructor uses for the starting state and UpdateDevice
 * uses after a loss, when buffered changes may have been missed.
 */
#include "engine/input/NiInputDI8Keyboard.h"

#include "engine/input/NiDI8Results.h"

#include <iterator>

NI_IMPLEMENT_RTTI(NiInputDI8Keyboard, NiInputKeyboard);

namespace {

// The scan codes of key codes 84 to 144.
constexpr uint8_t kUpperScanCodes[] = {
    0x56, 0x57, 0x58, 0x64, 0x65, 0x66, 0x70, 0x73, 0x79, 0x7B, 0x7D, 0x7E, 0x8D, 0x90, 0x91, 0x92,
    0x93, 0x94, 0x95, 0x96, 0x97, 0x99, 0x9C, 0x9D, 0xA0, 0xA1, 0xA2, 0xA4, 0xAE, 0xB0, 0xB2, 0xB3,
    0xB5, 0xB7, 0xB8, 0xC5, 0xC7, 0xC8, 0xC9, 0xCB, 0xCD, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xDB, 0xDC,
    0xDD, 0xDE, 0xDF, 0xE3, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED,
};
constexpr uint32_t kDirectCodes = 0x53;
// Key code 0 is kept for unknown scan codes, so 83 direct codes and 61 table entries fill codes 1
// to 144.
static_assert(kDirectCodes + std::size(kUpperScanCodes) == NiInputKeyboard::KEY_CODE_COUNT - 1);

}  // namespace

// Scan codes up to 0x53 are their own key codes; later ones get 84 plus their place in the table.
// So 0x56 at place 0 gives 84, and 0xED at place 60 gives 144.
uint8_t NiInputDI8Keyboard::GetKeyCode(uint32_t scanCode)
{
    if (scanCode >= 1 && scanCode <= kDirectCodes) {
        return static_cast<uint8_t>(scanCode);
    }
    for (size_t i = 0; i < std::size(kUpperScanCodes); ++i) {
        if (kUpperScanCodes[i] == scanCode) {
            return static_cast<uint8_t>(kDirectCodes + 1 + i);
        }
    }
    return 0;
}

NiInputDI8Keyboard::NiInputDI8Keyboard(NiInputDeviceInfo* info, IDirectInputDevice8A* device, HWND window,
                                       uint32_t flags)
    : NiInputKeyboard(info), m_pkDevice(device)
{
    // Must be filled before Acquire below, which looks up each pressed key in it.
    for (uint32_t scanCode = 0; scanCode < 256; ++scanCode) {
        m_aucKeyCodes[scanCode] = GetKeyCode(scanCode);
    }
    if (!m_pkDevice) {
        return;
    }
    // All three settings come before the acquire, since DirectInput refuses a new data format or
    // buffer size on an acquired device. Without a buffer size, GetDeviceData would have nothing
    // to read.
    if (FAILED(m_pkDevice->SetDataFormat(&c_dfDIKeyboard)) ||
        FAILED(NiDI8Results::SetDeviceProperty(m_pkDevice, DIPROP_BUFFERSIZE, BUFFER_SIZE)) ||
        FAILED(m_pkDevice->SetCooperativeLevel(window, NiDI8Results::CooperativeLevel(flags)))) {
        m_uiLastStatus = NiInputStatus::DEVICE_SETUP_FAILED;
        return;
    }
    // Acquire stores its own status, which is replaced here. A failed snapshot counts as a lost
    // device as well.
    if (Acquire() != NiInputStatus::OK) {
        m_uiLastStatus = NiInputStatus::DEVICE_LOST;
    }
}

NiInputDI8Keyboard::~NiInputDI8Keyboard()
{
    if (m_pkDevice) {
        m_pkDevice->Unacquire();
        m_pkDevice->Release();
    }
}

uint32_t NiInputDI8Keyboard::UpdateDevice()
{
    // Taken once, before the loop, so the comparison spans the whole update: a key that goes down
    // and up within it is up in both sets.
    m_kPreviousKeys = m_kKeys;
    if (!m_pkDevice) {
        return m_uiLastStatus = NiInputStatus::INVALID_DEVICE;
    }
    for (;;) {
        DIDEVICEOBJECTDATA elements[READ_SIZE];
        DWORD count = READ_SIZE;
        const HRESULT result = m_pkDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), elements, &count, 0);
        if (FAILED(result)) {
            if (NiDI8Results::IsLoss(result)) {
                // A successful acquire resynchronises the keys, but this update still reports the
                // loss. If it fails, the keys stay as they were.
                Acquire();
                return m_uiLastStatus = NiInputStatus::DEVICE_LOST;
            }
            return m_uiLastStatus = NiInputStatus::READ_FAILED;
        }
        if (count == 0) {
            return m_uiLastStatus = NiInputStatus::OK;
        }
        for (DWORD i = 0; i < count && i < READ_SIZE; ++i) {
            const uint32_t key = m_aucKeyCodes[elements[i].dwOfs & 0xFF];
            // DirectInput sets the high bit of the data for a key that is down.
            if (elements[i].dwData & 0x80) {
                PressKey(key);
            } else {
                ReleaseKey(key);
            }
        }
    }
}

uint32_t NiInputDI8Keyboard::Unacquire()
{
    if (m_pkDevice) {
        m_pkDevice->Unacquire();
    }
    return NiInputStatus::OK;
}

uint32_t NiInputDI8Keyboard::Acquire()
{
    if (!m_pkDevice) {
        return m_uiLastStatus = NiInputStatus::INVALID_DEVICE;
    }
    HRESULT result = m_pkDevice->Acquire();
    if (SUCCEEDED(result)) {
        // Cleared before the snapshot is replayed through PressKey, so keys let go while the
        // device was not acquired do not stay down.
        m_bCapsLock = false;
        m_uiModifiers = 0;
        m_kKeys.reset();
        BYTE state[256] = {};
        result = m_pkDevice->GetDeviceState(sizeof(state), state);
        if (SUCCEEDED(result)) {
            for (uint32_t scanCode = 0; scanCode < 256; ++scanCode) {
                const uint32_t key = m_aucKeyCodes[scanCode];
                if (key != 0 && (state[scanCode] & 0x80)) {
                    PressKey(key);
                }
            }
            return m_uiLastStatus = NiInputStatus::OK;
        }
    }
    // Reached when either call failed; result holds the failure of the later one made.
    return m_uiLastStatus = NiDI8Results::AcquireStatus(result);
}
