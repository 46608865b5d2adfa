/*
 * Turns pad readings into action reports. SetButtonValue, ReleaseButton and SetAxisRaw store a
 * reading together with the one before it; UpdateActions refreshes the device first, then compares
 * the two for the mapped actions in a button pass and a stick pass. Both passes walk the same
 * action list and split it by semantic.
 */
#include "engine/input/NiInputGamePad.h"

NI_IMPLEMENT_RTTI(NiInputGamePad, NiInputDevice);

NiInputGamePad::NiInputGamePad(NiInputDeviceInfo* info, int32_t low, int32_t high) : NiInputDevice(info)
{
    for (Axis& axis : m_akAxes) {
        axis.rawLow = low;
        axis.rawHigh = high;
        axis.low = low;
        axis.high = high;
    }
    m_bEnabled = true;
}

uint32_t NiInputGamePad::UpdateActions(NiInputSystem* system)
{
    const uint32_t status = UpdateDevice();
    if (status != NiInputStatus::OK || !HasActions()) {
        return status;
    }
    // Both passes run before their results are combined, so a failed button report does not keep
    // the sticks from being handled.
    const bool buttons = UpdateButtonActions(system);
    const bool sticks = UpdateStickActions(system);
    return buttons && sticks ? status : NiInputStatus::ACTION_PASS_FAILED;
}

void NiInputGamePad::SavePreviousState()
{
    for (Button& button : m_akButtons) {
        button.SavePrevious();
    }
    for (Axis& axis : m_akAxes) {
        axis.SavePrevious();
    }
}

bool NiInputGamePad::IsControlMapped(int32_t control, uint32_t semantic, bool useModifiers, uint32_t modifiers,
                                     bool useRange, int32_t low, int32_t high)
{
    for (uint32_t i = 0; i < GetActionCount(); ++i) {
        const NiInputAction& action = *GetAction(i);
        if (!NiInputAction::SameSemanticClass(action.GetSemantic(), semantic) || action.GetControl() != control) {
            continue;
        }
        if (useModifiers && modifiers != action.GetGamePadModifiers()) {
            return false;
        }
        // With a range, only overlapping ranges collide.
        return !useRange || (low <= action.GetHigh() && action.GetLow() <= high);
    }
    return false;
}

bool NiInputGamePad::UpdateButtonActions(NiInputSystem* system)
{
    bool ok = true;
    for (uint32_t i = 0; i < GetActionCount(); ++i) {
        const NiInputAction& action = *GetAction(i);
        if (NiInputAction::IsStickSemantic(action.GetSemantic()) ||
            !ActionApplies(action, action.GetGamePadModifiers())) {
            continue;
        }
        const int32_t control = action.GetControl();
        if (control < 0 || control >= static_cast<int32_t>(BUTTON_COUNT)) {
            continue;
        }
        const Button& button = m_akButtons[control];
        int32_t value = button.value;
        const int32_t previous = button.previousValue;
        const bool continuous = action.HasFlag(NiInputAction::CONTINUOUS);
        if (!continuous) {
            // ON_ANY_CHANGE lets an analogue move from 100 to 200 through; without it the button
            // has to go down or up.
            if (action.HasFlag(NiInputAction::ON_ANY_CHANGE) ? value == previous
                                                             : !button.WentDown() && !button.WentUp()) {
                continue;
            }
        }
        if (action.HasFlag(NiInputAction::RANGE)) {
            const bool in = action.InRange(value);
            // Without CONTINUOUS only entering or leaving the range is reported. With
            // ON_ANY_CHANGE and a range of 100..200, a change from 50 to 150 reports 150 and one
            // from 150 to 50 reports 0.
            if (!continuous && in == action.InRange(previous)) {
                continue;
            }
            if (!in) {
                value = 0;
            }
        }
        // BOOLEAN replaces the value last, so it follows the pressed state and not the range
        // result.
        if (action.HasFlag(NiInputAction::BOOLEAN)) {
            value = button.pressed ? 1 : 0;
        }
        // Report stands before ok so that short-circuiting cannot skip the remaining reports after
        // one has failed.
        ok = Report(system, action, value) && ok;
    }
    return ok;
}

bool NiInputGamePad::UpdateStickActions(NiInputSystem* system)
{
    bool ok = true;
    for (uint32_t i = 0; i < GetActionCount(); ++i) {
        const NiInputAction& action = *GetAction(i);
        if (!NiInputAction::IsStickSemantic(action.GetSemantic()) ||
            !ActionApplies(action, action.GetGamePadModifiers())) {
            continue;
        }
        const int32_t axis = NiInputAction::AxisOfStickCode(action.GetControl());
        if (axis < 0) {
            continue;
        }
        const int32_t v = m_akAxes[axis].value;
        const int32_t p = m_akAxes[axis].previousValue;
        const bool continuous = action.HasFlag(NiInputAction::CONTINUOUS);
        if (!continuous && v == p) {
            continue;
        }
        bool d;
        // Unlike a button, a stick that leaves its range still reports its position: with 50..100,
        // a move from 60 to 40 gives 40, or 0 with BOOLEAN.
        if (action.HasFlag(NiInputAction::RANGE)) {
            d = action.InRange(v);
            if (!continuous && d == action.InRange(p)) {
                continue;
            }
        } else {
            d = v != 0;
        }
        ok = Report(system, action, action.HasFlag(NiInputAction::BOOLEAN) ? (d ? 1 : 0) : v) && ok;
    }
    return ok;
}

void NiInputGamePad::SetButtonValue(uint32_t button, uint8_t value)
{
    Button& b = m_akButtons[button];
    const uint32_t bit = 1u << button;
    b.SavePrevious();
    b.value = value;
    b.modifiersAtChange = m_uiModifiers;
    // A light press of 20 counts as released, although the value 20 is kept.
    if (value < PRESS_THRESHOLD) {
        b.pressed = false;
        m_uiModifiers &= ~bit;
        m_uiButtonsDown &= ~bit;
        return;
    }
    b.pressed = true;
    m_uiModifiers |= bit;
    // Only a change from up to down sets the went-down bit; a varying value on a held button does
    // not.
    if (!(m_uiButtonsDown & bit)) {
        m_uiWentDown |= bit;
    }
    m_uiButtonsDown |= bit;
}

void NiInputGamePad::ReleaseButton(uint32_t button)
{
    Button& b = m_akButtons[button];
    const uint32_t bit = 1u << button;
    b.SavePrevious();
    b.value = 0;
    b.pressed = false;
    b.modifiersAtChange = 0;
    m_uiModifiers &= ~bit;
    m_uiButtonsDown &= ~bit;
    for (Button& other : m_akButtons) {
        if (&other != &b) {
            other.modifiersAtChange &= ~bit;
        }
    }
}

void NiInputGamePad::SetAxisRaw(uint32_t axis, int32_t data)
{
    Axis& a = m_akAxes[axis];
    a.SavePrevious();
    if (m_uiInvertedAxes & (1u << axis)) {
        // Mirrors the reading about the middle of the raw range: in -100..100, 30 becomes -30.
        data = a.rawLow + a.rawHigh - data;
    }
    a.rawValue = data;
    const float span = static_cast<float>(a.rawHigh - a.rawLow);
    // A raw range of zero width would divide by zero, so it counts as centred.
    const float t = span != 0.0f ? static_cast<float>(data - a.rawLow) / span : 0.5f;
    const float upper = 0.5f + DEAD_ZONE / 2.0f;
    const float lower = 0.5f - DEAD_ZONE / 2.0f;
    float f = 0.5f;
    // Each side outside the dead zone is stretched to begin at the centre, so the output does not
    // jump at the edge. In -100..100 a reading of 80 gives t = 0.9 and f = 0.875, about 75
    // reported; a reading of 10 gives t = 0.55 and stays at 0.
    if (t > upper) {
        f = 0.5f + (t - upper) * 0.5f / (1.0f - upper);
    } else if (t < lower) {
        f = t / lower * 0.5f;
    }
    a.value = static_cast<int32_t>(static_cast<float>(a.low) + static_cast<float>(a.high - a.low) * f);
}
