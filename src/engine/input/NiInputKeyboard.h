#pragma once
// The keyboard: the set of keys down now and at the previous update, by key code (0 is no key and
// never down; codes 1-144 stand for DirectInput scan codes, see NiInputDI8Keyboard), the caps-lock
// toggle and a modifier mask of the control, alt, Windows, shift and caps-lock keys.

#include "engine/input/NiInputDevice.h"

#include <bitset>

class NiInputKeyboard : public NiInputDevice {
    NI_DECLARE_RTTI

public:
    static constexpr uint32_t KEY_CODE_COUNT = 145;  // 0 and 1-144

    // Modifier bits.
    static constexpr uint32_t MOD_LCONTROL = 0x001;
    static constexpr uint32_t MOD_RCONTROL = 0x002;
    static constexpr uint32_t MOD_LALT = 0x004;
    static constexpr uint32_t MOD_RALT = 0x008;
    static constexpr uint32_t MOD_LWIN = 0x010;
    static constexpr uint32_t MOD_RWIN = 0x020;
    static constexpr uint32_t MOD_LSHIFT = 0x040;
    static constexpr uint32_t MOD_RSHIFT = 0x080;
    static constexpr uint32_t MOD_CAPS_LOCK = 0x100;
    static constexpr uint32_t KEY_CAPS_LOCK = 58;

    explicit NiInputKeyboard(NiInputDeviceInfo* info) : NiInputDevice(info) {}

    // The base update only moves the current keys to the previous ones.
    uint32_t UpdateDevice() override;
    uint32_t UpdateActions(NiInputSystem* system) override;
    void SavePreviousState() override { m_kPreviousKeys = m_kKeys; }
    bool IsControlMapped(int32_t control, uint32_t semantic, bool useModifiers, uint32_t modifiers, bool useRange,
                         int32_t low, int32_t high) override;

    bool KeyIsDown(uint32_t key) const { return key != 0 && key < 256 && m_kKeys[key]; }
    bool KeyWentDown(uint32_t key) const { return KeyIsDown(key) && !m_kPreviousKeys[key]; }
    bool KeyWentUp(uint32_t key) const { return key != 0 && key < 256 && !m_kKeys[key] && m_kPreviousKeys[key]; }
    bool GetCapsLock() const { return m_bCapsLock; }
    // The modifier bit of a key code (0 for keys that are no modifiers).
    static uint32_t ModifierOf(uint32_t key);

protected:
    // A key press: nothing when the key is already down; caps lock flips the toggle.
    void PressKey(uint32_t key);
    void ReleaseKey(uint32_t key);
    bool RunKeyActions(NiInputSystem* system);

    bool m_bCapsLock = false;
    std::bitset<256> m_kKeys;
    std::bitset<256> m_kPreviousKeys;
};

using NiInputKeyboardPtr = NiPointer<NiInputKeyboard>;
