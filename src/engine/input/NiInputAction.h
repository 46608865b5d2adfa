#pragma once
// One action of an action map: a device control named by its semantic number, and the rules for when
// and what to report. The map owns its actions; devices keep plain pointers to those mapped onto them.
//
// Semantics carry the device class in the top bits: 0x2xxxxxxx keyboard (0x20000000 + key code),
// 0x4xxxxxxx mouse (0x40000001-3 axes X, Y, wheel; 0x40001000-7 buttons), 0x1xxxxxxx game pad
// (0x10000001-4 sticks, 0x10000005-8 accepted without a control, 0x10000100-F buttons).

#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiInputAction : public NiMemObject {
public:
    // Reporting rules.
    static constexpr uint32_t RANGE = 0x40;           // report whether the value lies in low..high, on change
    static constexpr uint32_t ON_ANY_CHANGE = 0x80;   // game-pad buttons: every value change, not press/release
    static constexpr uint32_t BOOLEAN = 0x100;        // report 1 or 0 instead of the value
    static constexpr uint32_t USE_MODIFIERS = 0x200;  // the device's modifier mask must match
    static constexpr uint32_t USE_DEVICE_ID = 0x400;  // the device's id must equal deviceId
    static constexpr uint32_t CONTINUOUS = 0x1000;    // report on every update

    // Results of mapping.
    static constexpr uint32_t MAPPED = 2;
    static constexpr uint32_t REFUSED = 4;
    static constexpr uint32_t UNSUPPORTED = 6;

    // Device classes of semantics.
    enum DeviceClass { CLASS_OTHER, CLASS_KEYBOARD, CLASS_MOUSE, CLASS_GAMEPAD };

    NiInputAction(uint32_t appData, uint32_t semantic, uint32_t flags = 0, uint32_t context = 0)
        : m_uiAppData(appData), m_uiSemantic(semantic), m_uiFlags(flags), m_uiContext(context) {}

    uint32_t GetAppData() const { return m_uiAppData; }
    uint32_t GetSemantic() const { return m_uiSemantic; }
    uint32_t GetFlags() const { return m_uiFlags; }
    bool HasFlag(uint32_t flag) const { return (m_uiFlags & flag) != 0; }
    uint32_t GetContext() const { return m_uiContext; }
    uint32_t GetDeviceID() const { return m_uiDeviceID; }
    void SetDeviceID(uint32_t deviceId) { m_uiDeviceID = deviceId; }
    int32_t GetLow() const { return m_iLow; }
    int32_t GetHigh() const { return m_iHigh; }
    void SetRange(int32_t low, int32_t high) { m_iLow = low; m_iHigh = high; }
    bool InRange(int32_t value) const { return value >= m_iLow && value <= m_iHigh; }
    // Required modifier masks (flag USE_MODIFIERS), one per device kind.
    uint32_t GetKeyboardModifiers() const { return m_uiKeyboardModifiers; }
    uint32_t GetMouseModifiers() const { return m_uiMouseModifiers; }
    uint32_t GetGamePadModifiers() const { return m_uiGamePadModifiers; }
    void SetModifiers(uint32_t keyboard, uint32_t mouse, uint32_t gamePad)
    {
        m_uiKeyboardModifiers = keyboard;
        m_uiMouseModifiers = mouse;
        m_uiGamePadModifiers = gamePad;
    }
    // Set by mapping.
    int32_t GetControl() const { return m_iControl; }
    void SetControl(int32_t control) { m_iControl = control; }
    uint32_t GetMapResult() const { return m_uiMapResult; }
    void SetMapResult(uint32_t result) { m_uiMapResult = result; }

    // --- semantics ---
    static DeviceClass ClassOf(uint32_t semantic);
    // Whether the library serves the semantic, and the control it names: a key code, a mouse axis
    // (0-2) or button (0-7), a game-pad stick code (0 for the four without a control) or button (0-15).
    static bool ControlOf(uint32_t semantic, int32_t& control);
    // Two semantics of one class differ in no bit of 0xFFFFF000.
    static bool SameSemanticClass(uint32_t a, uint32_t b) { return ((a ^ b) & 0xFFFFF000u) == 0; }
    static bool IsMouseAxisSemantic(uint32_t semantic) { return semantic >= 0x40000001 && semantic <= 0x40000003; }
    static bool IsMouseButtonSemantic(uint32_t semantic) { return semantic >= 0x40001000 && semantic <= 0x40001007; }
    static bool IsStickSemantic(uint32_t semantic) { return semantic >= 0x10000001 && semantic <= 0x10000008; }
    // The game-pad axis of a stick code; -1 for none.
    static int32_t AxisOfStickCode(int32_t stickCode);

private:
    uint32_t m_uiAppData;
    uint32_t m_uiSemantic;
    uint32_t m_uiFlags;
    uint32_t m_uiContext;
    uint32_t m_uiDeviceID = 0;
    int32_t m_iLow = 0;
    int32_t m_iHigh = 0;
    uint32_t m_uiKeyboardModifiers = 0;
    uint32_t m_uiMouseModifiers = 0;
    uint32_t m_uiGamePadModifiers = 0;
    int32_t m_iControl = -1;
    uint32_t m_uiMapResult = 0;
};
