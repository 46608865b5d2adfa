#pragma once
// The game's input object: creates the engine's DirectInput 8 input system for the game window, checks
// that a mouse and a keyboard exist, and keeps the devices acquired. The engine facade owns the one
// instance: its Init creates it, its per-frame update and the window's activation update it. Game code
// reads the devices through the input system itself. Main thread only.

#include "engine/input/NiInputSystem.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class CInput : public NiMemObject
{
public:
    // Makes the input system from its parameters (NiInputSystem::Create by default); tests hand in
    // systems of their own through it.
    using SystemFactory = NiInputSystem* (*)(NiInputSystem::CreateParams* pParams);
    static SystemFactory SetSystemFactory(SystemFactory pfnFactory); // null restores; returns the old

    // The device flags passed for the keyboard and the mouse.
    static constexpr uint32_t kDeviceFlags = 0x90000000;

    CInput() = default;
    virtual ~CInput() = default; // drops the input system

    CInput(const CInput&) = delete;
    CInput& operator=(const CInput&) = delete;

    // The input system for the game window, then the checks; each failure shows its box and answers
    // false: no system, an enumeration still pending or failed, no mouse (the keyboard is not asked
    // then), no keyboard.
    bool CreateInputSystem();
    // Every device's state; a device found lost is acquired again (the next update tries again when
    // that fails too).
    void Update();

    NiInputSystem* GetInputSystem() const { return m_spInputSystem; }

private:
    NiPointer<NiInputSystem> m_spInputSystem;
    uint8_t m_bUnused = 0;
};
