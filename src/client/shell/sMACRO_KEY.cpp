#include "client/shell/sMACRO_KEY.h"

#include <windows.h>

#include <iterator>

namespace {

struct sDEFAULT_BINDING
{
    uint32_t nKey;
    uint32_t nModifier;
};

// clang-format off
constexpr sDEFAULT_BINDING kDefaults[] = {
    // 0-7: quick slots 1-8 of the tamer bar
    {'1', 0}, {'2', 0}, {'3', 0}, {'4', 0}, {'5', 0}, {'6', 0}, {'7', 0}, {'8', 0},
    // 8-15: quick slots 1-8 of the partner bar
    {VK_F1, 0}, {VK_F2, 0}, {VK_F3, 0}, {VK_F4, 0}, {VK_F5, 0}, {VK_F6, 0}, {VK_F7, 0}, {VK_F8, 0},
    // 16-21: quick-evolution slots 0, 1, 2, 3, 4 and 8
    {VK_INSERT, 0}, {VK_HOME, 0}, {VK_PRIOR, 0}, {VK_DELETE, 0}, {VK_END, 0}, {VK_NEXT, 0},
    {'C', 0}, // 22: tamer status, tab 0
    {'V', 0}, // 23: tamer status, tab 1
    {'K', 0}, // 24: tamer status, tab 2
    {'I', 0}, // 25: inventory
    {'T', 0}, // 26: seal collection
    {'L', 0}, // 27: quest list
    {'M', 0}, // 28: zone map
    {'X', 0}, // 29: partner status, tab 0
    {0, 0},   // 30: partner status, tab 1 (unbound)
    {0, 0},   // 31: partner status, tab 2 (unbound)
    {VK_TAB, 0},                     // 32: next monster
    {'Z', MACRO_MODIFIER_LEFT_CTRL}, // 33: show or hide the interface
    {'F', 0},                        // 34: friend list
    {'N', 0},                        // 35: small map
    {'G', 0},                        // 36: guild
    {'R', 0},                        // 37: ride switch
    {'Y', 0},                        // 38: achievements
    {'B', 0},                        // 39: damage meter
    {'O', 0},                        // 40: cash shop
    {'W', 0}, {'S', 0}, {'D', 0}, {'A', 0}, // 41-44: forward, back, right, left
    // 45-52: quick slots 1-8 of the extra bar
    {'1', MACRO_MODIFIER_LEFT_ALT}, {'2', MACRO_MODIFIER_LEFT_ALT}, {'3', MACRO_MODIFIER_LEFT_ALT},
    {'4', MACRO_MODIFIER_LEFT_ALT}, {'5', MACRO_MODIFIER_LEFT_ALT}, {'6', MACRO_MODIFIER_LEFT_ALT},
    {'7', MACRO_MODIFIER_LEFT_ALT}, {'8', MACRO_MODIFIER_LEFT_ALT},
    {'E', 0}, // 53: reward events
};
// clang-format on
static_assert(std::size(kDefaults) == sMACRO_KEY::kBindingCount);

} // namespace

void sMACRO_KEY::SetDefaults()
{
    for (int i = 0; i < kBindingCount; ++i)
        aBinding[i] = sBINDING{kDefaults[i].nKey, kDefaults[i].nModifier, 0, {0, 0, 0}};
}

void sMACRO_KEY::ClearPressed()
{
    for (sBINDING& kBinding : aBinding)
        kBinding.bPressed = 0;
}
