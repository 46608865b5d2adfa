#pragma once
// The input system: owns the open devices (keyboard, mouse, up to eight game pads), the descriptions
// of the attached devices, an optional action map and the queue of pending action data.
//
// Life: NiInputSystem::Create makes the DirectInput 8 system (NiDI8InputSystem) and enumerates the
// devices; CheckEnumerationStatus reports that once; OpenMouse and OpenKeyboard open those devices
// (game pads open during enumeration). Every frame UpdateAllDevices refreshes their state and answers
// DEVICE_LOST when one was lost (the window lost the foreground), after which ReacquireDevices
// takes them back. With an action map, UpdateActionMap does the same and queues action data.
//
// Every operation reports a status code (NiInputStatus) and keeps it as the last status. Main thread
// only. Split by topic: NiInputSystem.cpp (parameters, life, devices), NiInputSystem_actions.cpp
// (action maps and action data).

#include "engine/input/ActionDataPool.h"
#include "engine/input/NiActionData.h"
#include "engine/input/NiInputActionMap.h"
#include "engine/input/NiInputDeviceInfo.h"
#include "engine/input/NiInputGamePad.h"
#include "engine/input/NiInputKeyboard.h"
#include "engine/input/NiInputMouse.h"
#include "engine/input/NiInputStatus.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/object/NiRunTimeType.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class NiInputSystem : public NiRefObject {
public:
    static const NiRunTimeType ms_kRTTI;  // "NiInputSystem", a root type

    static constexpr uint32_t MAX_GAMEPADS = 8;

    // What a system is made with. Owned by the caller, who may delete it after Create.
    class CreateParams : public NiMemObject {
    public:
        static const NiRunTimeType ms_kRTTI;
        virtual ~CreateParams() = default;
        virtual const NiRunTimeType* GetType() const { return &ms_kRTTI; }

        NiInputActionMapPtr m_spActionMap;  // installed at start-up when given
        uint32_t m_uiKeyboardFlags = 0;     // device flags: bits 28-31 select the cooperative level
        uint32_t m_uiMouseFlags = 8;
        uint32_t m_uiThirdWord = 8;         // kept, not read by the library
        int32_t m_iAxisLow = -100;          // range of reported analogue axis values
        int32_t m_iAxisHigh = 100;
        NiRendererPtr m_spRenderer;         // used by ConfigureDevices
    };

    // The DirectInput 8 system for parameters of kind NiDI8InputSystem::DI8CreateParams; null for
    // any other parameters or when DirectInput cannot be set up. Enumeration problems do not fail
    // it: they show through CheckEnumerationStatus.
    static NiInputSystem* Create(CreateParams* params);

    ~NiInputSystem() override;
    virtual const NiRunTimeType* GetType() const { return &ms_kRTTI; }

    // --- the virtual operations, in their fixed order ---
    // Type 1 keyboard, 2 mouse, 3 game pad (port, slot); other types: INVALID_DEVICE and null.
    virtual NiInputDevice* OpenDevice(uint32_t type, uint32_t port, uint32_t slot);
    // Drops the system's reference to the device. Returns null.
    virtual NiInputDevice* CloseDevice(NiInputDevice* device);
    virtual NiInputDevice* OpenDeviceFromInfo(NiInputDeviceInfo* info);
    // The abstract system opens nothing: NOT_PROVIDED and null.
    virtual NiInputGamePad* OpenGamePad(uint32_t port, uint32_t slot);
    virtual NiInputMouse* OpenMouse();
    virtual NiInputKeyboard* OpenKeyboard();
    // Keyboard, mouse, game pads 0-7; DEVICE_LOST when any was lost. The keyboard's modifiers are
    // copied into the mouse's bits 8-16.
    virtual uint32_t UpdateAllDevices();
    // The same walk through each device's action pass: action data queue in device order.
    virtual uint32_t UpdateActionMap();
    virtual NiInputActionMap* GetActionMap() const { return m_spActionMap; }
    // Installs (maps onto the open devices) or, with null, removes the action map.
    virtual uint32_t SetActionMap(NiInputActionMap* map);
    virtual uint32_t GetActionDataCount() const { return static_cast<uint32_t>(m_kPending.size()); }
    // Takes the oldest pending record. It stays valid until the next ReleaseActionData, which
    // returns it to the pool with the pending ones (as does removing the map).
    virtual NiActionData* PopActionData();
    virtual NiActionData* GetFirstActionData();
    virtual NiActionData* GetNextActionData();
    // Returns every pending and every popped record to the pool and empties the queue.
    virtual uint32_t ReleaseActionData();
    virtual uint32_t ReacquireDevices() { return NiInputStatus::OK; }
    // 0 once after a completed enumeration; ENUMERATION_PENDING otherwise.
    virtual uint32_t CheckEnumerationStatus() = 0;
    virtual uint32_t ConfigureDevices() { return NiInputStatus::OK; }
    virtual uint32_t Initialize(CreateParams* params);
    virtual uint32_t Shutdown();
    virtual uint32_t AddDeviceInfo(NiInputDeviceInfo* info);  // returns the new count
    virtual void RemoveDeviceInfo(uint32_t port, uint32_t slot);
    virtual uint32_t GetDeviceInfoCount() const { return static_cast<uint32_t>(m_kDeviceInfos.size()); }
    virtual NiInputDeviceInfo* GetFirstDeviceInfo();
    virtual NiInputDeviceInfo* GetNextDeviceInfo();
    virtual NiInputDeviceInfo* FindDeviceInfo(uint32_t port, uint32_t slot) const;

    // Queues one action data for `device` (called by the device passes). A zero sequence takes the
    // next number of the process-wide counter.
    uint32_t QueueActionData(NiInputDevice* device, uint32_t appData, uint32_t sequence, int32_t value,
                             uint32_t context);

    uint32_t GetLastStatus() const { return m_uiLastStatus; }
    NiRenderer* GetRenderer() const { return m_spRenderer; }
    uint32_t GetActionMapMode() const { return m_uiActionMapMode; }
    uint32_t GetKeyboardFlags() const { return m_uiKeyboardFlags; }
    uint32_t GetMouseFlags() const { return m_uiMouseFlags; }
    int32_t GetAxisLow() const { return m_iAxisLow; }
    int32_t GetAxisHigh() const { return m_iAxisHigh; }
    NiInputKeyboard* GetKeyboard() const { return m_spKeyboard; }
    NiInputMouse* GetMouse() const { return m_spMouse; }
    NiInputGamePad* GetGamePad(uint32_t slot) const { return slot < MAX_GAMEPADS ? m_aspGamePads[slot] : nullptr; }
    const ActionDataPool* GetActionDataPool() const { return m_pkPool.get(); }

protected:
    NiInputSystem();

    // Maps the installed map's actions onto the keyboard, mouse or a game pad.
    uint32_t MapKeyboardActions();
    uint32_t MapMouseActions();
    uint32_t MapGamePadActions(uint32_t slot);

    uint32_t m_uiLastStatus = NiInputStatus::OK;
    bool m_bEnumerated = false;
    NiInputKeyboardPtr m_spKeyboard;
    NiInputMousePtr m_spMouse;
    NiInputGamePadPtr m_aspGamePads[MAX_GAMEPADS];

private:
    uint32_t UpdateDevices(bool withActions);
    void CopyKeyboardModifiersToMouse();
    uint32_t MapAllActions();
    uint32_t MapExactDevice(NiInputDevice* device, NiInputAction::DeviceClass deviceClass,
                            uint32_t (NiInputAction::*modifiersOf)() const);
    void ReturnActionData();

    NiRendererPtr m_spRenderer;
    uint32_t m_uiActionMapMode = 0;
    uint32_t m_uiKeyboardFlags = 0;
    uint32_t m_uiMouseFlags = 0;
    uint32_t m_uiThirdWord = 0;
    int32_t m_iAxisLow = -100;
    int32_t m_iAxisHigh = 100;
    // The keyboard mask last copied into the mouse.
    uint32_t m_uiLastKeyboardModifiers = 0;
    std::vector<NiInputDeviceInfoPtr> m_kDeviceInfos;
    size_t m_uiDeviceInfoCursor = 0;
    NiInputActionMapPtr m_spActionMap;
    std::deque<NiActionData*> m_kPending;
    size_t m_uiPendingCursor = 0;
    std::vector<NiActionData*> m_kPopped;
    std::unique_ptr<ActionDataPool> m_pkPool;

    static uint32_t ms_uiSequence;
};

using NiInputSystemPtr = NiPointer<NiInputSystem>;
