#pragma once
// The mouse: axes X, Y and wheel (value = motion accumulated during the last update) and eight
// buttons. Modifier mask: bit b while button b is down; bits 8..16 mirror the keyboard's modifier
// bits 0..8 (the input system copies them in, so mouse actions can require keyboard modifiers).

#include "engine/input/NiInputDevice.h"

class NiInputMouse : public NiInputDevice {
    NI_DECLARE_RTTI

public:
    enum AxisIndex { AXIS_X = 0, AXIS_Y = 1, AXIS_WHEEL = 2, AXIS_COUNT = 3 };
    static constexpr uint32_t BUTTON_COUNT = 8;

    explicit NiInputMouse(NiInputDeviceInfo* info) : NiInputDevice(info) {}

    uint32_t UpdateActions(NiInputSystem* system) override;
    void SavePreviousState() override;
    bool IsControlMapped(int32_t control, uint32_t semantic, bool useModifiers, uint32_t modifiers, bool useRange,
                         int32_t low, int32_t high) override;
    // The action passes (false when a report could not be queued).
    virtual bool UpdateButtonActions(NiInputSystem* system);
    virtual bool UpdateAxisActions(NiInputSystem* system);

    const Axis& GetAxis(uint32_t axis) const { return m_akAxes[axis]; }
    const Button& GetButton(uint32_t button) const { return m_akButtons[button]; }
    int32_t GetPositionDelta(uint32_t axis) const { return m_akAxes[axis].value; }
    bool ButtonIsDown(uint32_t button) const { return m_akButtons[button].pressed; }
    bool ButtonWentDown(uint32_t button) const { return m_akButtons[button].WentDown(); }
    bool ButtonWentUp(uint32_t button) const { return m_akButtons[button].WentUp(); }

protected:
    void PressButton(uint32_t button);
    void ReleaseButton(uint32_t button);

    Axis m_akAxes[AXIS_COUNT];
    Button m_akButtons[BUTTON_COUNT];
};

using NiInputMousePtr = NiPointer<NiInputMouse>;
