#pragma once
// A game pad: 16 buttons and 8 axes (four sticks, horizontal then vertical). Buttons: 0-3 D-pad up,
// down, left, right; 4 "L1", 5 "L2", 6 "R1", 7 "R2", 8 "R UP", 9 "R DOWN", 10 "R LEFT", 11 "R RIGHT",
// 12 "A", 13 "B", 14 "START", 15 "SELECT". A button value of 32 or more is pressed. Axis values are
// mapped into low..high with a dead zone of 0.2 around the centre.
//
// Modifier mask: bit b while button b is pressed; the buttons-down mask is the same set, and the
// went-down mask holds the buttons that went down during the current update.

#include "engine/input/NiInputDevice.h"

class NiInputGamePad : public NiInputDevice {
    NI_DECLARE_RTTI

public:
    static constexpr uint32_t BUTTON_COUNT = 16;
    static constexpr uint32_t AXIS_COUNT = 8;
    static constexpr uint8_t PRESS_THRESHOLD = 32;
    static constexpr float DEAD_ZONE = 0.2f;

    enum ButtonIndex : uint32_t {
        DPAD_UP = 0, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT, L1, L2, R1, R2,
        R_UP, R_DOWN, R_LEFT, R_RIGHT, BUTTON_A, BUTTON_B, START, SELECT,
    };

    // Every axis reads raw values in rawLow..rawHigh and reports them in low..high.
    NiInputGamePad(NiInputDeviceInfo* info, int32_t low, int32_t high);

    uint32_t UpdateActions(NiInputSystem* system) override;
    void SavePreviousState() override;
    bool IsControlMapped(int32_t control, uint32_t semantic, bool useModifiers, uint32_t modifiers, bool useRange,
                         int32_t low, int32_t high) override;
    virtual bool UpdateButtonActions(NiInputSystem* system);
    virtual bool UpdateStickActions(NiInputSystem* system);

    uint32_t GetSlot() const { return m_uiSlot; }
    void SetSlot(uint32_t slot) { m_uiSlot = slot; }
    uint32_t GetButtonsDown() const { return m_uiButtonsDown; }
    uint32_t GetWentDown() const { return m_uiWentDown; }
    const Button& GetButton(uint32_t button) const { return m_akButtons[button]; }
    const Axis& GetAxis(uint32_t axis) const { return m_akAxes[axis]; }
    uint32_t GetInvertedAxes() const { return m_uiInvertedAxes; }
    void SetInvertedAxes(uint32_t mask) { m_uiInvertedAxes = mask; }

protected:
    // A new value for a button: pressed from the threshold up.
    void SetButtonValue(uint32_t button, uint8_t value);
    // Releases a button, and takes it out of every other button's modifiers at change.
    void ReleaseButton(uint32_t button);
    // A raw reading for an axis (mirrored first for an inverted axis), mapped through the dead zone.
    void SetAxisRaw(uint32_t axis, int32_t data);

    uint32_t m_uiSlot = 0;
    uint32_t m_uiButtonsDown = 0;
    uint32_t m_uiWentDown = 0;
    uint32_t m_uiInvertedAxes = 0;
    Button m_akButtons[BUTTON_COUNT];
    Axis m_akAxes[AXIS_COUNT];
};

using NiInputGamePadPtr = NiPointer<NiInputGamePad>;
