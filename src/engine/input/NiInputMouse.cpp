/*
 * Reports mouse actions from the current and previous values of the axes and buttons.
 * UpdateActions refreshes the device, then makes a button pass and an axis pass over the same
 * action list, each skipping the semantics of the other. PressButton and ReleaseButton save the
 * state before a change and keep the button bits of the modifier mask current.
 */
#include "engine/input/NiInputMouse.h"

NI_IMPLEMENT_RTTI(NiInputMouse, NiInputDevice);

uint32_t NiInputMouse::UpdateActions(NiInputSystem* system)
{
    uint32_t status = UpdateDevice();
    if (status != NiInputStatus::OK || !HasActions()) {
        return status;
    }
    // The axis pass runs even when the button pass fails; the results are combined afterwards.
    const bool buttons = UpdateButtonActions(system);
    const bool axes = UpdateAxisActions(system);
    return buttons && axes ? status : NiInputStatus::ACTION_PASS_FAILED;
}

void NiInputMouse::SavePreviousState()
{
    for (Axis& axis : m_akAxes) {
        axis.SavePrevious();
    }
    for (Button& button : m_akButtons) {
        button.SavePrevious();
    }
}

bool NiInputMouse::IsControlMapped(int32_t control, uint32_t semantic, bool useModifiers, uint32_t modifiers, bool,
                                   int32_t, int32_t)
{
    // The range arguments are ignored, so separate ranges alone do not let two actions share an
    // axis. The member pointer selects the mouse modifiers for the comparison.
    return IsControlMappedExact(control, semantic, useModifiers, modifiers, &NiInputAction::GetMouseModifiers);
}

bool NiInputMouse::UpdateButtonActions(NiInputSystem* system)
{
    bool ok = true;
    for (uint32_t i = 0; i < GetActionCount(); ++i) {
        const NiInputAction& action = *GetAction(i);
        if (NiInputAction::IsMouseAxisSemantic(action.GetSemantic()) ||
            !ActionApplies(action, action.GetMouseModifiers())) {
            continue;
        }
        const int32_t control = action.GetControl();
        if (control < 0 || control >= static_cast<int32_t>(BUTTON_COUNT)) {
            continue;
        }
        const Button& button = m_akButtons[control];
        if (!action.HasFlag(NiInputAction::CONTINUOUS) && !button.WentDown() && !button.WentUp()) {
            continue;
        }
        const int32_t value = action.HasFlag(NiInputAction::BOOLEAN) ? (button.pressed ? 1 : 0) : button.value;
        ok = Report(system, action, value) && ok;
    }
    return ok;
}

bool NiInputMouse::UpdateAxisActions(NiInputSystem* system)
{
    bool ok = true;
    for (uint32_t i = 0; i < GetActionCount(); ++i) {
        const NiInputAction& action = *GetAction(i);
        if (NiInputAction::IsMouseButtonSemantic(action.GetSemantic()) ||
            !ActionApplies(action, action.GetMouseModifiers())) {
            continue;
        }
        const int32_t control = action.GetControl();
        if (control < 0 || control >= AXIS_COUNT) {
            continue;
        }
        const int32_t v = m_akAxes[control].value;
        const int32_t p = m_akAxes[control].previousValue;
        const bool continuous = action.HasFlag(NiInputAction::CONTINUOUS);
        // Values are motion per update, so without a range a steady motion of 5 is reported once,
        // and the stop, 5 to 0, once more.
        if (!continuous && v == p) {
            continue;
        }
        // What BOOLEAN reports: inside the range, or without a range, any motion at all.
        bool d;
        if (action.HasFlag(NiInputAction::RANGE)) {
            const bool in = action.InRange(v);
            if (!continuous && in == action.InRange(p)) {
                continue;
            }
            d = in;
        } else {
            d = v != 0;
        }
        ok = Report(system, action, action.HasFlag(NiInputAction::BOOLEAN) ? (d ? 1 : 0) : v) && ok;
    }
    return ok;
}

void NiInputMouse::PressButton(uint32_t button)
{
    Button& b = m_akButtons[button];
    b.SavePrevious();
    // Read before the button's own bit is set: with no keyboard modifiers, pressing button 1 while
    // button 0 is held stores 1, not 3.
    b.modifiersAtChange = m_uiModifiers;
    b.value = 255;
    b.pressed = true;
    m_uiModifiers |= 1u << button;
}

void NiInputMouse::ReleaseButton(uint32_t button)
{
    Button& b = m_akButtons[button];
    b.SavePrevious();
    b.value = 0;
    b.pressed = false;
    b.modifiersAtChange = 0;
    // Clears this button's bit alone. The mirrored keyboard bits have to survive, because the
    // input system rewrites only those that changed.
    m_uiModifiers &= ~(1u << button);
}
