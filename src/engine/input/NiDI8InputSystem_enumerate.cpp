// NiDI8InputSystem: device enumeration, the descriptions it fills and the default game-pad action
// format ("NiInput Default") that game pads are read through.

#include "engine/input/NiDI8InputDeviceInfo.h"
#include "engine/input/NiDI8InputSystem.h"
#include "engine/input/NiInputDI8GamePad.h"

#include <iterator>

namespace {

// {0CCC7545-2FF1-406D-B14B-E8E29817B967}
constexpr GUID kActionMapGuid = {0x0CCC7545, 0x2FF1, 0x406D, {0xB1, 0x4B, 0xE8, 0xE2, 0x98, 0x17, 0xB9, 0x67}};

// One row of the default format. Its position in the table fixes its place in the data DirectInput
// returns, while appValue says which control that data belongs to; the two orders differ.
struct DefaultAction {
    uint32_t appValue;  // the game pad's control number
    DWORD semantic;
    const char* name;
};

// In format order.
constexpr DefaultAction kDefaultActions[] = {
    {1, 0xFF014201, "Stick 1 Vert"},
    {0, 0xFF00C201, "Stick 1 Horz"},
    {3, 0xFF004201, "Stick 2 Vert"},
    {2, 0xFF004202, "Stick 2 Horz"},
    {5, 0xFF004203, "Stick 3 Vert"},
    {4, 0xFF004204, "Stick 3 Horz"},
    {7, 0xFF014202, "Stick 4 Vert"},
    {6, 0xFF00C202, "Stick 4 Horz"},
    {8, 0x09004601, "D-Pad (LUP/DOWN/LEFT/RIGHT)"},
    {10, 0xFF004400, "R DOWN"},
    {12, 0xFF004401, "R RIGHT"},
    {11, 0xFF004402, "R LEFT"},
    {9, 0xFF004403, "R UP"},
    {13, 0xFF004404, "L1"},
    {14, 0xFF004405, "R1"},
    {16, 0xFF004406, "SELECT"},
    {15, 0xFF004407, "START"},
    {19, 0xFF004408, "A"},
    {20, 0xFF004409, "B"},
    {17, 0xFF00440A, "L2"},
    {18, 0xFF00440B, "R2"},
};
// BuildActionFormat walks the table by this count. The rows use each control number from 0 to 20
// once, so every appValue is also a valid index into m_akControlNames.
static_assert(std::size(kDefaultActions) == NiDI8InputSystem::DEFAULT_ACTION_COUNT);

}  // namespace

// Rebuilds the format from the table and the given names. It must run before the format is passed
// to DirectInput, because only here does rgoAction get its array.
void NiDI8InputSystem::BuildActionFormat()
{
    m_kActions.assign(DEFAULT_ACTION_COUNT, DIACTIONA{});
    for (uint32_t i = 0; i < DEFAULT_ACTION_COUNT; ++i) {
        const DefaultAction& action = kDefaultActions[i];
        // Looked up by control number, not by row: row 9 has appValue 10, so it takes name 10 and
        // falls back to "R DOWN" when that is empty. A reference is needed, as the action keeps a
        // pointer into this string.
        const std::string& given = m_akControlNames[action.appValue];
        m_kActions[i].uAppData = action.appValue;
        m_kActions[i].dwSemantic = action.semantic;
        m_kActions[i].lptszActionName = given.empty() ? action.name : given.c_str();
    }
    m_kActionFormat = DIACTIONFORMATA{};
    m_kActionFormat.dwSize = sizeof(DIACTIONFORMATA);
    m_kActionFormat.dwActionSize = sizeof(DIACTIONA);
    // Four bytes for each action, 84 in all.
    m_kActionFormat.dwDataSize = DEFAULT_ACTION_COUNT * 4;
    m_kActionFormat.dwNumActions = DEFAULT_ACTION_COUNT;
    // Taken after the vector has its final size, since a later reallocation would leave the format
    // pointing at freed memory.
    m_kActionFormat.rgoAction = m_kActions.data();
    m_kActionFormat.guidActionMap = kActionMapGuid;
    m_kActionFormat.dwGenre = ACTION_MAP_GENRE;
    m_kActionFormat.dwBufferSize = DEFAULT_ACTION_COUNT;
    // OnGamePad gives the pad object the same two limits, so the device's range and the pad's
    // reading of it agree.
    m_kActionFormat.lAxisMin = GetAxisLow();
    m_kActionFormat.lAxisMax = GetAxisHigh();
    lstrcpynA(m_kActionFormat.tszActionMap, ACTION_MAP_NAME, MAX_PATH);
}

// Makes two passes: game pads by action semantics, then all attached devices, from which OnDevice
// keeps mice and keyboards. Pads come first and so get the lower ports. Trouble with a single pad
// is left in m_uiLastStatus and does not change the OK returned here.
uint32_t NiDI8InputSystem::EnumerateDevices()
{
    if (!m_pkDirectInput) {
        return m_uiLastStatus = NiInputStatus::NOT_INITIALIZED;
    }
    if (m_bEnumerated) {
        return m_uiLastStatus = NiInputStatus::ENUMERATION_UNREPORTED;
    }
    BuildActionFormat();
    if (FAILED(m_pkDirectInput->EnumDevicesBySemantics(nullptr, &m_kActionFormat, &GamePadCallback, this, 0)) ||
        FAILED(m_pkDirectInput->EnumDevices(0, &DeviceCallback, this, DIEDFL_ATTACHEDONLY))) {
        return m_uiLastStatus = NiInputStatus::CREATE_FAILED;
    }
    m_bEnumerated = true;
    return NiInputStatus::OK;
}

// BuildActionMap writes this device's mapping into the shared m_kActionFormat, so each device must
// finish its build and set before the next one starts.
bool NiDI8InputSystem::ApplyActionFormat(IDirectInputDevice8A* device)
{
    if (!device) {
        return false;
    }
    // DirectInput refuses to set an action map on an acquired device.
    device->Unacquire();
    if (FAILED(device->BuildActionMap(&m_kActionFormat, nullptr, 0)) ||
        FAILED(device->SetActionMap(&m_kActionFormat, nullptr, 0))) {
        return false;
    }
    // The result does not matter here: the format is set even if the device cannot be acquired
    // yet.
    device->Acquire();
    return true;
}

BOOL CALLBACK NiDI8InputSystem::GamePadCallback(LPCDIDEVICEINSTANCEA instance, LPDIRECTINPUTDEVICE8A device, DWORD,
                                                DWORD, LPVOID system)
{
    if (instance && device && system) {
        static_cast<NiDI8InputSystem*>(system)->OnGamePad(*instance, device);
    }
    return DIENUM_CONTINUE;
}

// Opens one pad in the first empty slot. Nothing is stored until the format has been applied and
// the description accepted, so an early return leaves the slot free.
void NiDI8InputSystem::OnGamePad(const DIDEVICEINSTANCEA& instance, IDirectInputDevice8A* device)
{
    if (!NiDI8InputDeviceInfo::IsGamePadTypeByte(GET_DIDEVICE_TYPE(instance.dwDevType))) {
        return;
    }
    uint32_t slot = 0;
    while (slot < MAX_GAMEPADS && m_aspGamePads[slot]) {
        ++slot;
    }
    if (slot == MAX_GAMEPADS) {
        m_uiLastStatus = NiInputStatus::TOO_MANY_GAMEPADS;
        return;
    }
    // Checked after the slot search, so a full set of pads is reported even when an earlier status
    // is pending. Once one pad has failed, the following ones are skipped.
    if (m_uiLastStatus != NiInputStatus::OK) {
        return;
    }
    if (!ApplyActionFormat(device)) {
        m_uiLastStatus = NiInputStatus::ACTION_FORMAT_FAILED;
        return;
    }
    NiDI8InputDeviceInfoPtr info = new NiDI8InputDeviceInfo;
    // The port is the count before adding, so a successful add must return port + 1: the first
    // description gets port 0 and expects 1. With any other answer no pad is made.
    info->FillFrom(instance, GetDeviceInfoCount());
    EnumDeviceObjects(info, device);
    if (AddDeviceInfo(info) != info->GetPort() + 1) {
        return;
    }
    NiInputDI8GamePadPtr pad = new NiInputDI8GamePad(info, device, GetAxisLow(), GetAxisHigh());
    pad->SetSlot(slot);
    pad->SetState(NiInputDevice::STATE_READY);
    m_aspGamePads[slot] = pad;
    // An action map installed before this pad appeared still has to be applied to it.
    if (GetActionMap()) {
        MapGamePadActions(slot);
    }
}

BOOL CALLBACK NiDI8InputSystem::DeviceCallback(LPCDIDEVICEINSTANCEA instance, LPVOID system)
{
    auto* self = static_cast<NiDI8InputSystem*>(system);
    // OnDevice uses the interface without checking it, so enumeration ends here if there is none.
    if (!self || !self->m_pkDirectInput) {
        return DIENUM_STOP;
    }
    if (instance) {
        self->OnDevice(*instance);
    }
    return DIENUM_CONTINUE;
}

// Only describes the device; OpenMouse and OpenKeyboard open it later. Game pads turn up in this
// pass as well and are filtered out by type, since OnGamePad has handled them.
void NiDI8InputSystem::OnDevice(const DIDEVICEINSTANCEA& instance)
{
    IDirectInputDevice8A* device = nullptr;
    if (FAILED(m_pkDirectInput->CreateDevice(instance.guidInstance, &device, nullptr)) || !device) {
        return;
    }
    const DWORD typeByte = GET_DIDEVICE_TYPE(instance.dwDevType);
    if (typeByte == DI8DEVTYPE_MOUSE || typeByte == DI8DEVTYPE_KEYBOARD || typeByte == DI8DEVTYPE_SCREENPOINTER) {
        NiDI8InputDeviceInfoPtr info = new NiDI8InputDeviceInfo;
        info->FillFrom(instance, GetDeviceInfoCount());
        EnumDeviceObjects(info, device);
        AddDeviceInfo(info);
    }
    // This device served only to list its objects; OpenFirst creates another from the stored GUID.
    device->Release();
}

uint32_t NiDI8InputSystem::EnumDeviceObjects(NiInputDeviceInfo* info, IDirectInputDevice8A* device)
{
    if (!m_pkDirectInput || !device || !info) {
        return NiInputStatus::NOT_INITIALIZED;
    }
    device->EnumObjects(&ObjectCallback, info, DIDFT_ALL);
    return NiInputStatus::OK;
}

// Sorts an object by its type GUID. Axes, buttons and hats are added with dwType, which identifies
// the object on its device, while keys are merely counted and other kinds ignored.
BOOL CALLBACK NiDI8InputSystem::ObjectCallback(LPCDIDEVICEOBJECTINSTANCEA object, LPVOID infoPointer)
{
    auto* info = static_cast<NiInputDeviceInfo*>(infoPointer);
    if (!object || !info) {
        return DIENUM_CONTINUE;
    }
    const GUID& kind = object->guidType;
    if (kind == GUID_XAxis || kind == GUID_YAxis || kind == GUID_ZAxis || kind == GUID_RxAxis ||
        kind == GUID_RyAxis || kind == GUID_RzAxis || kind == GUID_Slider) {
        info->AddControl(object->tszName, NiInputControlInfo::AXIS, object->dwType);
    } else if (kind == GUID_Button) {
        info->AddControl(object->tszName, NiInputControlInfo::BUTTON, object->dwType);
    } else if (kind == GUID_POV) {
        info->AddControl(object->tszName, NiInputControlInfo::POINT_OF_VIEW, object->dwType);
    } else if (kind == GUID_Key) {
        info->CountKey();
    }
    return DIENUM_CONTINUE;
}
