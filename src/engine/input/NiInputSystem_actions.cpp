// NiInputSystem: installing action maps, mapping their actions onto the devices, and the queue of
// action data the device passes fill.

#include "engine/input/NiInputSystem.h"

// Shared by all instances, since it is static. It numbers only the records that QueueActionData
// receives with sequence 0, and the first number it gives is 0.
uint32_t NiInputSystem::ms_uiSequence = 0;

uint32_t NiInputSystem::SetActionMap(NiInputActionMap* map)
{
    // Installing the current map again is a no-op that maps nothing, so actions added to it since
    // then reach the devices only through a new mapping call.
    if (map == m_spActionMap) {
        return NiInputStatus::OK;
    }
    m_spActionMap = map;
    if (map) {
        m_uiActionMapMode = 1;
        // The pool is made with the first map and kept when one map replaces another, so records
        // still queued stay valid across the switch.
        if (!m_pkPool) {
            m_pkPool = std::make_unique<ActionDataPool>();
        }
        return MapAllActions();
    }
    if (m_uiActionMapMode == 1) {
        // Must come before the pool is reset, because the pending and popped records go back into
        // that pool.
        ReturnActionData();
        if (m_spKeyboard) {
            m_spKeyboard->ClearActions();
        }
        if (m_spMouse) {
            m_spMouse->ClearActions();
        }
        for (NiInputGamePad* pad : m_aspGamePads) {
            if (pad) {
                pad->ClearActions();
            }
        }
        m_pkPool.reset();
        m_uiActionMapMode = 0;
    }
    return m_uiLastStatus;
}

// Maps every device even when an earlier one fails, then reports one code by rank: keyboard before
// mouse before pads. If the mouse and a pad both fail while the keyboard succeeds, the result is
// MAP_MOUSE_FAILED.
uint32_t NiInputSystem::MapAllActions()
{
    // Each step is judged on its own: a code left over from an earlier operation fails none of them.
    m_uiLastStatus = NiInputStatus::OK;
    const uint32_t keyboard = MapKeyboardActions();
    m_uiLastStatus = NiInputStatus::OK;
    const uint32_t mouse = MapMouseActions();
    uint32_t pads = NiInputStatus::OK;
    for (uint32_t slot = 0; slot < MAX_GAMEPADS; ++slot) {
        // An empty slot is skipped and does not count as a failure.
        if (m_aspGamePads[slot] && MapGamePadActions(slot) != NiInputStatus::OK) {
            pads = NiInputStatus::MAP_GAMEPAD_FAILED;
        }
    }
    if (keyboard != NiInputStatus::OK) {
        m_uiLastStatus = NiInputStatus::MAP_KEYBOARD_FAILED;
    } else if (mouse != NiInputStatus::OK) {
        m_uiLastStatus = NiInputStatus::MAP_MOUSE_FAILED;
    } else {
        m_uiLastStatus = pads;
    }
    return m_uiLastStatus;
}

uint32_t NiInputSystem::MapKeyboardActions()
{
    return MapExactDevice(m_spKeyboard, NiInputAction::CLASS_KEYBOARD, &NiInputAction::GetKeyboardModifiers);
}

uint32_t NiInputSystem::MapMouseActions()
{
    return MapExactDevice(m_spMouse, NiInputAction::CLASS_MOUSE, &NiInputAction::GetMouseModifiers);
}

// Shared by keyboard and mouse, which differ only in device class and modifier getter. The result
// is read from m_uiLastStatus, so the caller must set that to OK first. A failing action does not
// stop the loop, and the last failure recorded is the one returned.
uint32_t NiInputSystem::MapExactDevice(NiInputDevice* device, NiInputAction::DeviceClass deviceClass,
                                       uint32_t (NiInputAction::*modifiersOf)() const)
{
    // A missing device counts as success, so a machine without a mouse can still map its keyboard.
    if (!device) {
        return NiInputStatus::OK;
    }
    if (!m_spActionMap) {
        return NiInputStatus::NO_ACTION_MAP;
    }
    if (!device->ClearActions()) {
        device->SetLastStatus(NiInputStatus::NOT_INITIALIZED);
    }
    for (uint32_t i = 0; i < m_spActionMap->GetActionCount(); ++i) {
        NiInputAction* action = m_spActionMap->GetAction(i);
        if (!action || NiInputAction::ClassOf(action->GetSemantic()) != deviceClass) {
            continue;
        }
        int32_t control = 0;
        if (!NiInputAction::ControlOf(action->GetSemantic(), control)) {
            action->SetMapResult(NiInputAction::UNSUPPORTED);
            continue;
        }
        // A control the device reports as already mapped is not added again; the collision is
        // recorded and the remaining actions are still tried.
        if (device->IsControlMapped(control, action->GetSemantic(), action->HasFlag(NiInputAction::USE_MODIFIERS),
                                    (action->*modifiersOf)(), false, 0, 0)) {
            m_uiLastStatus = NiInputStatus::ACTION_COLLISION;
            continue;
        }
        action->SetControl(control);
        const uint32_t added = device->AddAction(action);
        if (added != NiInputStatus::OK) {
            m_uiLastStatus = added;
            action->SetMapResult(NiInputAction::REFUSED);
        } else {
            action->SetMapResult(NiInputAction::MAPPED);
        }
    }
    return m_uiLastStatus;
}

// Hands each supported gamepad action to the pad without the IsControlMapped check that
// MapExactDevice makes for keyboard and mouse.
uint32_t NiInputSystem::MapGamePadActions(uint32_t slot)
{
    NiInputGamePad* pad = GetGamePad(slot);
    if (!pad) {
        return NiInputStatus::NOT_INITIALIZED;
    }
    if (!m_spActionMap) {
        return NiInputStatus::NO_ACTION_MAP;
    }
    pad->ClearActions();
    for (uint32_t i = 0; i < m_spActionMap->GetActionCount(); ++i) {
        NiInputAction* action = m_spActionMap->GetAction(i);
        if (!action || NiInputAction::ClassOf(action->GetSemantic()) != NiInputAction::CLASS_GAMEPAD) {
            continue;
        }
        int32_t control = 0;
        if (!NiInputAction::ControlOf(action->GetSemantic(), control)) {
            action->SetMapResult(NiInputAction::UNSUPPORTED);
            continue;
        }
        action->SetControl(control);
        const uint32_t added = pad->AddAction(action);
        if (added != NiInputStatus::OK) {
            m_uiLastStatus = added;
        }
    }
    return NiInputStatus::OK;
}

// --- action data ---

uint32_t NiInputSystem::QueueActionData(NiInputDevice* device, uint32_t appData, uint32_t sequence, int32_t value,
                                        uint32_t context)
{
    // The pool exists only while a map is installed, so its absence means there is nothing to
    // queue for.
    if (!m_pkPool) {
        return m_uiLastStatus = NiInputStatus::NO_ACTION_MAP;
    }
    NiActionData* record = m_pkPool->Take();
    record->m_uiAppData = appData;
    record->m_iValue = value;
    record->m_uiContext = context;
    record->m_uiDeviceID = device ? device->GetDeviceID() : 0;
    record->m_uiReserved = 0;
    // A caller's nonzero sequence is kept and leaves the counter alone. With the counter at 5,
    // calls passing 0, 9 and 0 store 5, 9 and 6.
    record->m_uiSequence = sequence != 0 ? sequence : ms_uiSequence++;
    m_kPending.push_back(record);
    return NiInputStatus::OK;
}

// The record moves to m_kPopped instead of going back to the pool, so the caller may read it until
// ReturnActionData runs and must not free it.
NiActionData* NiInputSystem::PopActionData()
{
    if (m_kPending.empty()) {
        return nullptr;
    }
    NiActionData* record = m_kPending.front();
    m_kPending.pop_front();
    // Removing the front shifts every index, so a walk in progress starts over at the new front.
    m_uiPendingCursor = 0;
    m_kPopped.push_back(record);
    return record;
}

NiActionData* NiInputSystem::GetFirstActionData()
{
    m_uiPendingCursor = 0;
    return GetNextActionData();
}

// Walks the queue without removing anything. At the end it returns null, and a record queued later
// is picked up by the next call.
NiActionData* NiInputSystem::GetNextActionData()
{
    return m_uiPendingCursor < m_kPending.size() ? m_kPending[m_uiPendingCursor++] : nullptr;
}

uint32_t NiInputSystem::ReleaseActionData()
{
    ReturnActionData();
    return NiInputStatus::OK;
}

// Ends the life of every record handed out by the pop and walk methods, so pointers to them must
// not be kept past this call.
void NiInputSystem::ReturnActionData()
{
    if (m_pkPool) {
        for (NiActionData* record : m_kPending) {
            m_pkPool->Return(record);
        }
        for (NiActionData* record : m_kPopped) {
            m_pkPool->Return(record);
        }
    }
    m_kPending.clear();
    m_kPopped.clear();
    m_uiPendingCursor = 0;
}
