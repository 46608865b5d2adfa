// Key messages as Windows hands them to the game input: the key's scan code in bits 16-23, a key-up with
// its previous-state and transition bits, a held key-down with the repeat bit.
#pragma once

#include "client/ui/cGameInput.h"

#include <windows.h>

#include <cstdint>

namespace test {

inline cGameInput::sKEY_MESSAGE KeyMessage(uint32_t uMessage, uint32_t uKey, bool bRepeat = false)
{
    const uint32_t uScan = MapVirtualKeyW(uKey, MAPVK_VK_TO_VSC);
    const bool bUp = uMessage == WM_KEYUP || uMessage == WM_SYSKEYUP;
    cGameInput::sKEY_MESSAGE kMessage;
    kMessage.uMessage = uMessage;
    kMessage.wParam = uKey;
    kMessage.lParam = static_cast<intptr_t>((uScan << 16) | (bUp ? 0xC0000000u : 0u) | (bRepeat ? 1u << 30 : 0u) | 1u);
    return kMessage;
}

// A key pressed and let go.
inline void PressKey(cGameInput& kInput, uint32_t uKey)
{
    kInput.OnMessage(KeyMessage(WM_KEYDOWN, uKey));
    kInput.OnMessage(KeyMessage(WM_KEYUP, uKey));
}

} // namespace test
