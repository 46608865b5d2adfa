/*
 * Keeps the keys down now and at the last update in two sets and reports key actions from the
 * difference. PressKey and ReleaseKey change the current set and the modifier mask together.
 * UpdateDevice copies the current set to the previous one, which has to happen before new key
 * events are applied, or KeyWentDown and KeyWentUp would find no change.
 */
#include "engine/input/NiInputKeyboard.h"

NI_IMPLEMENT_RTTI(NiInputKeyboard, NiInputDevice);

uint32_t NiInputKeyboard::UpdateDevice()
{
    m_kPreviousKeys = m_kKeys;
    return NiInputStatus::OK;
}

uint32_t NiInputKeyboard::UpdateActions(NiInputSystem* system)
{
    const uint32_t status = UpdateDevice();
    if (status != NiInputStatus::OK || !HasActions()) {
        return status;
    }
    return RunKeyActions(system) ? status : NiInputStatus::ACTION_PASS_FAILED;
}

bool NiInputKeyboard::IsControlMapped(int32_t control, uint32_t semantic, bool useModifiers, uint32_t modifiers, bool,
                                      int32_t, int32_t)
{
    return IsControlMappedExact(control, semantic, useModifiers, modifiers, &NiInputAction::GetKeyboardModifiers);
}

uint32_t NiInputKeyboard::ModifierOf(uint32_t key)
{
    switch (key) {
    case 29: return MOD_LCONTROL;
    case 107: return MOD_RCONTROL;
    case 56: return MOD_LALT;
    case 118: return MOD_RALT;
    case 130: return MOD_LWIN;
    case 131: return MOD_RWIN;
    case 42: return MOD_LSHIFT;
    case 54: return MOD_RSHIFT;
    case KEY_CAPS_LOCK: return MOD_CAPS_LOCK;
    default: return 0;
    }
}

void NiInputKeyboard::PressKey(uint32_t key)
{
    // A repeated press of a held key would otherwise flip the caps-lock toggle again. The toggle
    // outlasts the key, while MOD_CAPS_LOCK is set only as long as the key is down.
    if (key != 0 && m_kKeys[key]) {
        return;
    }
    m_kKeys[key] = true;
    m_uiModifiers |= ModifierOf(key);
    if (key == KEY_CAPS_LOCK) {
        m_bCapsLock = !m_bCapsLock;
    }
}

void NiInputKeyboard::ReleaseKey(uint32_t key)
{
    if (key != 0 && m_kKeys[key]) {
        m_kKeys[key] = false;
        m_uiModifiers &= ~ModifierOf(key);
    }
}

bool NiInputKeyboard::RunKeyActions(NiInputSystem* system)
{
    bool ok = true;
    for (uint32_t i = 0; i < GetActionCount(); ++i) {
        const NiInputAction& action = *GetAction(i);
        if (!ActionApplies(action, action.GetKeyboardModifiers())) {
            continue;
        }
        const int32_t control = action.GetControl();
        // A control outside 0..144 becomes key 0, which never reads as down. Its action is
        // skipped, or reports 0 in each pass when it is CONTINUOUS.
        const uint32_t key = control >= 0 && control < static_cast<int32_t>(KEY_CODE_COUNT) ? control : 0;
        if (!action.HasFlag(NiInputAction::CONTINUOUS) && !KeyWentDown(key) && !KeyWentUp(key)) {
            continue;
        }
        const int32_t down = action.HasFlag(NiInputAction::BOOLEAN) ? 1 : 255;
        ok = Report(system, action, KeyIsDown(key) ? down : 0) && ok;
    }
    return ok;
}
