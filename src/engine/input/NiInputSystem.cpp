/*
 * Holds the open devices and the descriptions of attached ones, and updates the devices in a fixed
 * order. Initialize takes over the parameters; the openers here only answer NOT_PROVIDED, for a
 * derived system to override. UpdateAllDevices and UpdateActionMap share one walk, UpdateDevices,
 * without and with the action passes. Shutdown drops devices and descriptions but leaves the
 * action map and its records in place.
 */
#include "engine/input/NiInputSystem.h"

#include "engine/input/NiDI8InputSystem.h"

#include <algorithm>

NI_IMPLEMENT_ROOT_RTTI(NiInputSystem);
NI_IMPLEMENT_ROOT_RTTI(NiInputSystem::CreateParams);

NiInputSystem::NiInputSystem() = default;

NiInputSystem::~NiInputSystem()
{
    // The derived part is already destroyed here, so only this class's Shutdown can run; a derived
    // override has to be called from the derived destructor.
    NiInputSystem::Shutdown();
    m_spActionMap = nullptr;
    // Records go back while the pool still exists, since the queues hold bare pointers to them.
    ReturnActionData();
    m_pkPool.reset();
    m_spRenderer = nullptr;
    m_kDeviceInfos.clear();
}

NiInputSystem* NiInputSystem::Create(CreateParams* params)
{
    if (!params || !NiDI8InputSystem::DI8CreateParams::ms_kRTTI.IsBaseOf(params->GetType())) {
        return nullptr;
    }
    return NiDI8InputSystem::Create(static_cast<NiDI8InputSystem::DI8CreateParams*>(params));
}

uint32_t NiInputSystem::Initialize(CreateParams* params)
{
    if (!params) {
        return m_uiLastStatus = NiInputStatus::NOT_INITIALIZED;
    }
    m_spRenderer = params->m_spRenderer;
    m_uiKeyboardFlags = params->m_uiKeyboardFlags;
    m_uiMouseFlags = params->m_uiMouseFlags;
    m_uiThirdWord = params->m_uiThirdWord;
    m_iAxisLow = params->m_iAxisLow;
    m_iAxisHigh = params->m_iAxisHigh;
    m_spActionMap = params->m_spActionMap;
    // Without a map no pool is made here. The map is only stored at this point; no actions are
    // mapped onto devices.
    if (m_spActionMap) {
        m_uiActionMapMode = 1;
        m_pkPool = std::make_unique<ActionDataPool>();
    }
    return m_uiLastStatus;
}

uint32_t NiInputSystem::Shutdown()
{
    m_spKeyboard = nullptr;
    m_spMouse = nullptr;
    for (NiInputGamePadPtr& pad : m_aspGamePads) {
        pad = nullptr;
    }
    m_kDeviceInfos.clear();
    // A cursor left above 0 would skip entries once the list is filled again.
    m_uiDeviceInfoCursor = 0;
    return NiInputStatus::OK;
}

// --- devices ---

NiInputDevice* NiInputSystem::OpenDevice(uint32_t type, uint32_t port, uint32_t slot)
{
    // The openers are virtual, so those of a derived system are reached from here.
    switch (type) {
    case NiInputDeviceInfo::KEYBOARD: return OpenKeyboard();
    case NiInputDeviceInfo::MOUSE: return OpenMouse();
    case NiInputDeviceInfo::GAMEPAD: return OpenGamePad(port, slot);
    default: m_uiLastStatus = NiInputStatus::INVALID_DEVICE; return nullptr;
    }
}

NiInputDevice* NiInputSystem::CloseDevice(NiInputDevice* device)
{
    if (!device) {
        return nullptr;
    }
    if (m_spKeyboard == device) {
        m_spKeyboard = nullptr;
    } else if (m_spMouse == device) {
        m_spMouse = nullptr;
    } else {
        for (NiInputGamePadPtr& pad : m_aspGamePads) {
            if (pad == device) {
                pad = nullptr;
                break;
            }
        }
    }
    return nullptr;
}

NiInputDevice* NiInputSystem::OpenDeviceFromInfo(NiInputDeviceInfo* info)
{
    return info ? OpenGamePad(info->GetPort(), info->GetSlot()) : nullptr;
}

NiInputGamePad* NiInputSystem::OpenGamePad(uint32_t, uint32_t)
{
    m_uiLastStatus = NiInputStatus::NOT_PROVIDED;
    return nullptr;
}

NiInputMouse* NiInputSystem::OpenMouse()
{
    m_uiLastStatus = NiInputStatus::NOT_PROVIDED;
    return nullptr;
}

NiInputKeyboard* NiInputSystem::OpenKeyboard()
{
    m_uiLastStatus = NiInputStatus::NOT_PROVIDED;
    return nullptr;
}

uint32_t NiInputSystem::UpdateAllDevices()
{
    return UpdateDevices(false);
}

uint32_t NiInputSystem::UpdateActionMap()
{
    return UpdateDevices(true);
}

uint32_t NiInputSystem::UpdateDevices(bool withActions)
{
    m_uiLastStatus = NiInputStatus::OK;
    bool lost = false;
    auto update = [&](NiInputDevice* device) {
        const uint32_t status = withActions ? device->UpdateActions(this) : device->UpdateDevice();
        lost = lost || status == NiInputStatus::DEVICE_LOST;
        return status;
    };
    // The keyboard goes first so that mouse actions see the modifiers of this update. When the
    // keyboard is lost the copy is left out and the mouse keeps the bits mirrored last.
    if (m_spKeyboard && update(m_spKeyboard) != NiInputStatus::DEVICE_LOST) {
        CopyKeyboardModifiersToMouse();
    }
    if (m_spMouse) {
        update(m_spMouse);
    }
    for (NiInputGamePad* pad : m_aspGamePads) {
        if (pad) {
            update(pad);
        }
    }
    // Set after the walk, so a loss does not stop the other devices from updating and overrides a
    // status stored in between.
    if (lost) {
        m_uiLastStatus = NiInputStatus::DEVICE_LOST;
    }
    return m_uiLastStatus;
}

void NiInputSystem::CopyKeyboardModifiersToMouse()
{
    if (!m_spKeyboard || !m_spMouse) {
        return;
    }
    const uint32_t keyboard = m_spKeyboard->GetModifiers();
    // Only changed bits are carried over. Pressing left shift takes the keyboard mask from 0 to
    // 0x040, bit 6, which sets mouse bit 14, 0x4000; the button bits 0..7 stay as they are.
    const uint32_t changed = keyboard ^ m_uiLastKeyboardModifiers;
    if (changed == 0) {
        return;
    }
    uint32_t mouse = m_spMouse->GetModifiers();
    for (uint32_t bit = 0; bit <= 8; ++bit) {
        if (changed & (1u << bit)) {
            if (keyboard & (1u << bit)) {
                mouse |= 1u << (bit + 8);
            } else {
                mouse &= ~(1u << (bit + 8));
            }
        }
    }
    m_spMouse->SetModifiers(mouse);
    m_uiLastKeyboardModifiers = keyboard;
}

// --- descriptions ---

uint32_t NiInputSystem::AddDeviceInfo(NiInputDeviceInfo* info)
{
    // The info must not be null, since the searches dereference the entries. An equal port and
    // slot is not rejected; FindDeviceInfo and RemoveDeviceInfo take the first match.
    m_kDeviceInfos.emplace_back(info);
    return static_cast<uint32_t>(m_kDeviceInfos.size());
}

void NiInputSystem::RemoveDeviceInfo(uint32_t port, uint32_t slot)
{
    auto found = std::find_if(m_kDeviceInfos.begin(), m_kDeviceInfos.end(), [&](const NiInputDeviceInfoPtr& info) {
        return info->GetPort() == port && info->GetSlot() == slot;
    });
    if (found != m_kDeviceInfos.end()) {
        m_kDeviceInfos.erase(found);
    }
}

NiInputDeviceInfo* NiInputSystem::GetFirstDeviceInfo()
{
    // The cursor belongs to the system, so starting a walk here also restarts one already in
    // progress.
    m_uiDeviceInfoCursor = 0;
    return GetNextDeviceInfo();
}

NiInputDeviceInfo* NiInputSystem::GetNextDeviceInfo()
{
    return m_uiDeviceInfoCursor < m_kDeviceInfos.size() ? m_kDeviceInfos[m_uiDeviceInfoCursor++].Get() : nullptr;
}

NiInputDeviceInfo* NiInputSystem::FindDeviceInfo(uint32_t port, uint32_t slot) const
{
    for (const NiInputDeviceInfoPtr& info : m_kDeviceInfos) {
        if (info->GetPort() == port && info->GetSlot() == slot) {
            return info;
        }
    }
    return nullptr;
}
