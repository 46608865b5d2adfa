/*
 * Gathers all buffered mouse data of an update into one motion per axis and the latest state of
 * each button. UpdateDevice reads elements until none is left, adding up movements and applying
 * button changes as they come. It then publishes the sums, ages the buttons that did not change
 * and empties DirectInput's buffer. A failed read ends the loop early, but these closing steps
 * still run.
 */
#include "engine/input/NiInputDI8Mouse.h"

#include "engine/input/NiDI8Results.h"

#include <cstddef>

NI_IMPLEMENT_RTTI(NiInputDI8Mouse, NiInputMouse);

namespace {

// Data offsets of DIMOUSESTATE2.
constexpr DWORD kOffsetX = offsetof(DIMOUSESTATE2, lX);
constexpr DWORD kOffsetY = offsetof(DIMOUSESTATE2, lY);
constexpr DWORD kOffsetWheel = offsetof(DIMOUSESTATE2, lZ);
constexpr DWORD kOffsetButtons = offsetof(DIMOUSESTATE2, rgbButtons);
// UpdateDevice tells controls apart by these offsets; the button bytes follow the three 4-byte
// axes.
static_assert(kOffsetX == 0 && kOffsetY == 4 && kOffsetWheel == 8 && kOffsetButtons == 12);

}  // namespace

NiInputDI8Mouse::NiInputDI8Mouse(NiInputDeviceInfo* info, IDirectInputDevice8A* device, HWND window, uint32_t flags)
    : NiInputMouse(info), m_pkDevice(device)
{
    if (!m_pkDevice) {
        return;
    }
    if (FAILED(m_pkDevice->SetDataFormat(&c_dfDIMouse2)) ||
        FAILED(m_pkDevice->SetCooperativeLevel(window, NiDI8Results::CooperativeLevel(flags))) ||
        FAILED(NiDI8Results::SetDeviceProperty(m_pkDevice, DIPROP_BUFFERSIZE, BUFFER_SIZE))) {
        m_uiLastStatus = NiInputStatus::DEVICE_SETUP_FAILED;
        return;
    }
    // Here S_FALSE passes as success, unlike in Acquire().
    if (FAILED(m_pkDevice->Acquire())) {
        m_uiLastStatus = NiInputStatus::DEVICE_LOST;
    }
}

NiInputDI8Mouse::~NiInputDI8Mouse()
{
    if (m_pkDevice) {
        m_pkDevice->Unacquire();
        m_pkDevice->Release();
    }
}

uint32_t NiInputDI8Mouse::UpdateDevice()
{
    if (!m_pkDevice) {
        return NiInputStatus::INVALID_DEVICE;
    }
    int32_t sums[AXIS_COUNT] = {};
    uint32_t changed = 0;
    uint32_t status = NiInputStatus::OK;
    for (;;) {
        // The return value is not needed: if the mouse could not be acquired, the read below fails
        // and ends the loop. Acquire also overwrites the last status, which is why the outcome is
        // kept in a local and stored at the end.
        Acquire();
        DIDEVICEOBJECTDATA element{};
        DWORD count = 1;
        const HRESULT result = m_pkDevice->GetDeviceData(sizeof(element), &element, &count, 0);
        if (FAILED(result)) {
            status = NiDI8Results::AcquireStatus(result);
            break;
        }
        if (count == 0) {
            break;
        }
        const DWORD offset = element.dwOfs;
        if (offset == kOffsetX) {
            // Mouse axes report relative movement, so elements add up: 3, 2 and -1 give a motion
            // of 4.
            sums[AXIS_X] += static_cast<int32_t>(element.dwData);
        } else if (offset == kOffsetY) {
            sums[AXIS_Y] += static_cast<int32_t>(element.dwData);
        } else if (offset == kOffsetWheel) {
            sums[AXIS_WHEEL] += static_cast<int32_t>(element.dwData);
        } else if (offset >= kOffsetButtons && offset < kOffsetButtons + BUTTON_COUNT) {
            // Each button has one byte, so offset 14 is button 2.
            const uint32_t button = offset - kOffsetButtons;
            changed |= 1u << button;
            if (element.dwData & 0x80) {
                PressButton(button);
            } else {
                ReleaseButton(button);
            }
        }
    }
    // The sums replace the old values rather than adding to them, so an axis that did not move
    // reads 0, also after a failed read.
    for (uint32_t axis = 0; axis < AXIS_COUNT; ++axis) {
        m_akAxes[axis].previousValue = m_akAxes[axis].value;
        m_akAxes[axis].value = sums[axis];
    }
    for (uint32_t button = 0; button < BUTTON_COUNT; ++button) {
        if (!(changed & (1u << button))) {
            m_akButtons[button].SavePrevious();
        }
    }
    // A null array with a count of INFINITE makes DirectInput discard what is still buffered, so
    // it does not enter the next update's sums.
    DWORD flush = INFINITE;
    m_pkDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &flush, 0);
    return m_uiLastStatus = status;
}

uint32_t NiInputDI8Mouse::Unacquire()
{
    if (m_pkDevice) {
        m_pkDevice->Unacquire();
    }
    return NiInputStatus::OK;
}

uint32_t NiInputDI8Mouse::Acquire()
{
    if (!m_pkDevice) {
        return m_uiLastStatus = NiInputStatus::INVALID_DEVICE;
    }
    return m_uiLastStatus = NiDI8Results::AcquireStatus(m_pkDevice->Acquire());
}
