#pragma once
// The base of the input devices: the description, the ready state, the modifier mask, the actions
// mapped onto the device and the status of its last operation. Each kind keeps its current and its
// previous control state, so that a control that went down, went up or is held can be told apart.
//
// The input system makes, updates and re-acquires devices; when an action map is installed,
// UpdateActions lets a device turn its changes into action data queued on the system.

#include "engine/input/NiInputAction.h"
#include "engine/input/NiInputDeviceInfo.h"
#include "engine/input/NiInputStatus.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiRunTimeType.h"

#include <cstdint>
#include <optional>
#include <vector>

class NiInputSystem;

class NiInputDevice : public NiRefObject {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiInputDevice", a root type

    enum State : int32_t { STATE_NEW = -1, STATE_READY = 0, STATE_LOST = 2 };

    // An analogue axis. Mouse axes use only value (motion of the last update) and previous value.
    struct Axis {
        int32_t rawValue = 0;
        int32_t value = 0;
        int32_t previousRawValue = 0;
        int32_t previousValue = 0;
        int32_t rawLow = 0;
        int32_t rawHigh = 255;
        int32_t low = -1;
        int32_t high = 1;
        void SavePrevious()
        {
            previousRawValue = rawValue;
            previousValue = value;
        }
    };

    // A button; value 255 pressed and 0 released for on-off buttons.
    struct Button {
        uint8_t value = 0;
        bool pressed = false;
        uint8_t previousValue = 0;
        bool previousPressed = false;
        uint32_t modifiersAtChange = 0;  // the device's mask when it went down; 0 after release
        uint32_t previousModifiersAtChange = 0;
        void SavePrevious()
        {
            previousValue = value;
            previousPressed = pressed;
            previousModifiersAtChange = modifiersAtChange;
        }
        bool WentDown() const { return pressed && !previousPressed; }
        bool WentUp() const { return !pressed && previousPressed; }
    };

    explicit NiInputDevice(NiInputDeviceInfo* info);
    ~NiInputDevice() override;  // clears the description's in-use flag

    virtual const NiRunTimeType* GetType() const { return &ms_kRTTI; }

    // --- the virtual operations, in their fixed order ---
    virtual uint32_t UpdateDevice() { return NiInputStatus::OK; }
    // Updates the device, then queues on `system` one action data per triggered action.
    virtual uint32_t UpdateActions(NiInputSystem* system);
    virtual uint32_t Unacquire() { return NiInputStatus::OK; }
    virtual uint32_t Acquire() { return NiInputStatus::OK; }
    virtual void SavePreviousState() {}
    // Whether an action on `control` with this semantic class (and these modifiers, and range) would
    // collide with one already mapped on the device.
    virtual bool IsControlMapped(int32_t control, uint32_t semantic, bool useModifiers, uint32_t modifiers,
                                 bool useRange, int32_t low, int32_t high);
    virtual uint32_t AddAction(NiInputAction* action);

    NiInputDeviceInfo* GetInfo() const { return m_spInfo; }
    uint32_t GetDeviceID() const { return m_spInfo ? m_spInfo->GetDeviceID() : 0; }
    State GetState() const { return m_eState; }
    void SetState(State state) { m_eState = state; }
    uint32_t GetModifiers() const { return m_uiModifiers; }
    void SetModifiers(uint32_t modifiers) { m_uiModifiers = modifiers; }
    bool IsEnabled() const { return m_bEnabled; }
    uint32_t GetLastStatus() const { return m_uiLastStatus; }
    void SetLastStatus(uint32_t status) { m_uiLastStatus = status; }

    // --- mapped actions (not owned) ---
    bool HasActionList() const { return m_kActions.has_value(); }
    uint32_t GetActionCount() const { return m_kActions ? static_cast<uint32_t>(m_kActions->size()) : 0; }
    NiInputAction* GetAction(uint32_t index) const { return (*m_kActions)[index]; }
    // Empties the list; false when the device never had one.
    bool ClearActions();

protected:
    // Every pass checks this first: the device id (flag USE_DEVICE_ID) and the modifier mask (flag
    // USE_MODIFIERS: equal to `required`, or to it with the action's own control bit added).
    bool ActionApplies(const NiInputAction& action, uint32_t required) const;
    // The collision rule of the keyboard and the mouse; `modifiersOf` picks the action's mask.
    bool IsControlMappedExact(int32_t control, uint32_t semantic, bool useModifiers, uint32_t modifiers,
                              uint32_t (NiInputAction::*modifiersOf)() const) const;
    // Queues one report of `action` with `value` on `system`; false when it could not.
    bool Report(NiInputSystem* system, const NiInputAction& action, int32_t value);
    // The device has actions to run passes for.
    bool HasActions() const { return m_kActions && !m_kActions->empty(); }

    bool m_bEnabled = false;
    uint32_t m_uiModifiers = 0;
    uint32_t m_uiLastStatus = NiInputStatus::OK;

private:
    NiInputDeviceInfoPtr m_spInfo;
    State m_eState = STATE_NEW;
    std::optional<std::vector<NiInputAction*>> m_kActions;
};

using NiInputDevicePtr = NiPointer<NiInputDevice>;
