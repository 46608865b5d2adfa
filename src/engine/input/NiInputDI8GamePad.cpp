/*
 * Turns the buffered DirectInput elements of a game pad into axis and button state. Each update
 * acquires and polls the pad, reads one batch of elements and passes each to HandleElement, which
 * picks the axis, D-pad or button by the element's application value. Two bit masks collect the
 * controls that were touched, and the update then ages the untouched ones so that their changes do
 * not last into another update. The result of the update is both returned and kept as the last
 * status.
 */
#include "engine/input/NiInputDI8GamePad.h"

#include "engine/input/NiDI8Results.h"

#include <iterator>

NI_IMPLEMENT_RTTI(NiInputDI8GamePad, NiInputGamePad);

namespace {

// Buttons of application values 9 to 20.
constexpr uint32_t kButtonOfValue[] = {
    NiInputGamePad::R_UP, NiInputGamePad::R_DOWN, NiInputGamePad::R_LEFT, NiInputGamePad::R_RIGHT,
    NiInputGamePad::L1,   NiInputGamePad::R1,     NiInputGamePad::START,  NiInputGamePad::SELECT,
    NiInputGamePad::L2,   NiInputGamePad::R2,     NiInputGamePad::BUTTON_A, NiInputGamePad::BUTTON_B,
};
// An application value minus this is the index into kButtonOfValue: 13 gives index 4, which is L1.
// The order of that table must therefore follow the action format.
constexpr uint32_t kFirstButtonValue = 9;
constexpr uint32_t kDPadValue = 8;
static_assert(std::size(kButtonOfValue) == 12);

// D-pad directions by point of view: up, down, left, right.
struct DPadDirection {
    int32_t pointOfView;
    bool up, down, left, right;
};
constexpr DPadDirection kDirections[] = {
    {0, true, false, false, false},     {4500, true, false, false, true},  {9000, false, false, false, true},
    {13500, false, true, false, true},  {18000, false, true, false, false}, {22500, false, true, true, false},
    {27000, false, false, true, false}, {31500, true, false, true, false}, {-1, false, false, false, false},
};

}  // namespace

// The added reference is given back by the destructor, so the caller keeps its own. When the dead
// zone cannot be set, the acquire is skipped and the status stays as it was; UpdateDevice acquires
// on each call anyway.
NiInputDI8GamePad::NiInputDI8GamePad(NiInputDeviceInfo* info, IDirectInputDevice8A* device, int32_t low, int32_t high)
    : NiInputGamePad(info, low, high), m_pkDevice(device)
{
    if (!m_pkDevice) {
        return;
    }
    m_pkDevice->AddRef();
    if (SUCCEEDED(NiDI8Results::SetDeviceProperty(m_pkDevice, DIPROP_DEADZONE, DEAD_ZONE_PROPERTY)) &&
        FAILED(m_pkDevice->Acquire())) {
        m_uiLastStatus = NiInputStatus::DEVICE_LOST;
    }
}

NiInputDI8GamePad::~NiInputDI8GamePad()
{
    if (m_pkDevice) {
        m_pkDevice->Unacquire();
        m_pkDevice->Release();
    }
}

uint32_t NiInputDI8GamePad::UpdateDevice()
{
    m_uiWentDown = 0;
    if (!m_pkDevice) {
        return m_uiLastStatus = NiInputStatus::INVALID_DEVICE;
    }
    // Acquiring on each update is cheap for a pad already held, which answers S_FALSE, and brings
    // a lost one back as soon as DirectInput allows it.
    const HRESULT acquired = m_pkDevice->Acquire();
    if (acquired == DI_OK || acquired == S_FALSE) {
        SetState(STATE_READY);
    } else if (NiDI8Results::IsGamePadLoss(acquired)) {
        SetState(STATE_LOST);
        return m_uiLastStatus = NiInputStatus::GAMEPAD_ACQUIRE_FAILED;
    } else {
        // Other failures leave the ready state as it was; only a loss marks the pad as lost.
        return m_uiLastStatus = NiInputStatus::INVALID_DEVICE;
    }
    // Pads that send no data by themselves deliver it on Poll, so this must come before the read.
    // S_FALSE here means that the device needs no polling.
    const HRESULT polled = m_pkDevice->Poll();
    if (polled != DI_OK && polled != S_FALSE) {
        return m_uiLastStatus = NiInputStatus::INVALID_DEVICE;
    }
    DIDEVICEOBJECTDATA elements[READ_SIZE];
    // In: the room in the array; out: the number of elements read. Elements beyond 17 stay in
    // DirectInput's buffer for a later update.
    DWORD count = READ_SIZE;
    if (FAILED(m_pkDevice->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), elements, &count, 0))) {
        return m_uiLastStatus = NiInputStatus::OK;
    }
    // Without news every control is aged, so a button pressed in the last update now counts as
    // held and no longer as just pressed.
    if (count == 0) {
        SavePreviousState();
        return m_uiLastStatus = NiInputStatus::OK;
    }
    uint32_t touchedButtons = 0;
    uint32_t touchedAxes = 0;
    for (DWORD i = 0; i < count && i < READ_SIZE; ++i) {
        HandleElement(elements[i], touchedButtons, touchedAxes);
    }
    // A button without an element gets its current state as its previous one: after a press,
    // pressed is true and previousPressed false; one quiet update later both are true and WentDown
    // is false.
    for (uint32_t button = 0; button < BUTTON_COUNT; ++button) {
        if (!(touchedButtons & (1u << button))) {
            m_akButtons[button].SavePrevious();
        }
    }
    for (uint32_t axis = 0; axis < AXIS_COUNT; ++axis) {
        if (!(touchedAxes & (1u << axis))) {
            m_akAxes[axis].SavePrevious();
        }
    }
    return m_uiLastStatus = NiInputStatus::OK;
}

void NiInputDI8GamePad::HandleElement(const DIDEVICEOBJECTDATA& element, uint32_t& touchedButtons,
                                      uint32_t& touchedAxes)
{
    const uint32_t value = static_cast<uint32_t>(element.uAppData);
    if (value < AXIS_COUNT) {
        SetAxisRaw(value, static_cast<int32_t>(element.dwData));
        touchedAxes |= 1u << value;
    } else if (value == kDPadValue) {
        SetDPad(static_cast<int32_t>(element.dwData));
        // The low four bits stand for the four D-pad buttons, which one element sets together.
        touchedButtons |= 0xF;
    } else if (value >= kFirstButtonValue && value < kFirstButtonValue + std::size(kButtonOfValue)) {
        const uint32_t button = kButtonOfValue[value - kFirstButtonValue];
        if (element.dwData != 0) {
            SetButtonValue(button, 255);
        } else {
            ReleaseButton(button);
        }
        touchedButtons |= 1u << button;
    }
}

// Finds the angle in the table and sets all four directions from it, so directions no longer held
// are released too: 4500 presses up and right and releases down and left. The centred position
// arrives as -1 and releases all four. An angle outside the table changes nothing.
void NiInputDI8GamePad::SetDPad(int32_t pointOfView)
{
    for (const DPadDirection& direction : kDirections) {
        if (direction.pointOfView != pointOfView) {
            continue;
        }
        // Indexed by button number, so the order must match DPAD_UP to DPAD_RIGHT.
        const bool down[] = {direction.up, direction.down, direction.left, direction.right};
        for (uint32_t button = DPAD_UP; button <= DPAD_RIGHT; ++button) {
            if (down[button]) {
                SetButtonValue(button, 255);
            } else {
                ReleaseButton(button);
            }
        }
        return;
    }
}

uint32_t NiInputDI8GamePad::Unacquire()
{
    if (m_pkDevice) {
        m_pkDevice->Unacquire();
    }
    return NiInputStatus::OK;
}

// Does not touch the ready state, which UpdateDevice sets from its own acquire.
uint32_t NiInputDI8GamePad::Acquire()
{
    if (!m_pkDevice) {
        return m_uiLastStatus = NiInputStatus::INVALID_DEVICE;
    }
    return m_uiLastStatus = NiDI8Results::AcquireStatus(m_pkDevice->Acquire());
}
