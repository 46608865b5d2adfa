#pragma once
// The player's 54 key bindings, stored per character in "UserData\...\AccountMacroK.arf" (cResist) and
// matched by the hot-key handling. The whole file image: the 8-byte header, then 54 bindings of 12
// bytes in a fixed order (the order is the action table of the hot-key handling: 0-7 tamer quick slots,
// 8-15 partner quick slots, 16-21 quick evolution, 22-40 and 53 windows and events, 41-44 movement,
// 45-52 extra quick slots).

#include "shared/GlobalSettingsFile.h"

#include <cstddef>
#include <cstdint>

// Modifier codes of a binding: one code at a time, not a bit set.
enum eMACRO_MODIFIER : uint32_t {
    MACRO_MODIFIER_NONE = 0,
    MACRO_MODIFIER_LEFT_CTRL = 1,
    MACRO_MODIFIER_RIGHT_CTRL = 2,
    MACRO_MODIFIER_LEFT_ALT = 4,
    MACRO_MODIFIER_RIGHT_ALT = 8,
    MACRO_MODIFIER_LEFT_SHIFT = 16,
    MACRO_MODIFIER_RIGHT_SHIFT = 32,
};

struct sMACRO_KEY
{
    static constexpr uint32_t kDataSize = 648;
    static constexpr int kBindingCount = 54;

    struct sBINDING
    {
        uint32_t nKey;      // Windows virtual-key code; 0 unbound
        uint32_t nModifier; // eMACRO_MODIFIER that must be held
        uint8_t bPressed;   // set by a matching key-down, consumed by the matching key-up; stored as 0
        uint8_t aPad[3];
    };

    // The default bindings (every pressed flag clear); the header is left as it is.
    void SetDefaults();
    // Clears the pressed flag of every binding, so no key-up that follows performs an action.
    void ClearPressed();

    sRESIST_HEADER header; // the key-binding version (261) and 648
    sBINDING aBinding[kBindingCount];
};
static_assert(sizeof(sMACRO_KEY::sBINDING) == 12);
static_assert(offsetof(sMACRO_KEY::sBINDING, nModifier) == 4);
static_assert(offsetof(sMACRO_KEY::sBINDING, bPressed) == 8);
static_assert(sizeof(sMACRO_KEY) == sizeof(sRESIST_HEADER) + sMACRO_KEY::kDataSize);
static_assert(offsetof(sMACRO_KEY, aBinding) == 8);
