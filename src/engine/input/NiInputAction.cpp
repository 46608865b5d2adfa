/*
 * Decodes action semantics, 32-bit codes whose top four bits name the device class and whose
 * remaining bits name a control. ControlOf turns one into the control number or stick code for its
 * class, and AxisOfStickCode turns a stick code into an axis index.
 */
#include "engine/input/NiInputAction.h"

#include <iterator>

namespace {

// Tests for contained bits, not equality, so a mask rejects a whole family: 0x20010005 is refused
// by 0x20010000.
bool HasAllBits(uint32_t value, uint32_t mask) { return (value & mask) == mask; }

constexpr uint32_t kUnsupportedMouse[] = {0x40010100, 0x40010001, 0x40010002, 0x40010003};
constexpr uint32_t kUnsupportedGamePad[] = {0x10010100, 0x10010000, 0x10010001, 0x10010002, 0x10010003,
                                            0x10001004, 0x10001005, 0x10001006, 0x10001007};
// Stick codes of semantics 0x10000001 to 0x10000004.
constexpr int32_t kStickCodes[] = {0x10001, 0x10002, 0x20001, 0x20002};
// Axes 0 to 7 by stick code.
constexpr int32_t kAxisStickCodes[] = {0x10001, 0x10002, 0x20001, 0x20002, 0x40001, 0x40002, 0x80001, 0x80002};

}  // namespace

NiInputAction::DeviceClass NiInputAction::ClassOf(uint32_t semantic)
{
    switch (semantic & 0xF0000000u) {
    case 0x20000000: return CLASS_KEYBOARD;
    case 0x40000000: return CLASS_MOUSE;
    case 0x10000000: return CLASS_GAMEPAD;
    default: return CLASS_OTHER;
    }
}

// Unsupported masks are tested before the ranges. On false, control is left untouched. Examples:
// 0x2000001E gives key 30, 0x40001001 mouse button 1, 0x10000102 pad button 2, and 0x10000003
// stick code 0x20001.
bool NiInputAction::ControlOf(uint32_t semantic, int32_t& control)
{
    switch (ClassOf(semantic)) {
    case CLASS_KEYBOARD:
        if (HasAllBits(semantic, 0x20010000)) {
            return false;
        }
        control = static_cast<int32_t>(semantic - 0x20000000u);
        return true;
    case CLASS_MOUSE:
        for (uint32_t mask : kUnsupportedMouse) {
            if (HasAllBits(semantic, mask)) {
                return false;
            }
        }
        if (IsMouseAxisSemantic(semantic)) {
            control = static_cast<int32_t>(semantic - 0x40000001u);
            return true;
        }
        if (IsMouseButtonSemantic(semantic)) {
            control = static_cast<int32_t>(semantic - 0x40001000u);
            return true;
        }
        return false;
    case CLASS_GAMEPAD:
        for (uint32_t mask : kUnsupportedGamePad) {
            if (HasAllBits(semantic, mask)) {
                return false;
            }
        }
        if (semantic >= 0x10000001 && semantic <= 0x10000004) {
            control = kStickCodes[semantic - 0x10000001u];
            return true;
        }
        if (semantic >= 0x10000005 && semantic <= 0x10000008) {
            control = 0;  // accepted, but never reports
            return true;
        }
        if (semantic >= 0x10000100 && semantic <= 0x1000010F) {
            control = static_cast<int32_t>(semantic - 0x10000100u);
            return true;
        }
        return false;
    case CLASS_OTHER:
        break;
    }
    return false;
}

// Stick code 0x20001 is the third entry and gives axis 2. The 0 that ControlOf stores for
// semantics 0x10000005 to 0x10000008 matches no entry and gives -1.
int32_t NiInputAction::AxisOfStickCode(int32_t stickCode)
{
    for (size_t axis = 0; axis < std::size(kAxisStickCodes); ++axis) {
        if (kAxisStickCodes[axis] == stickCode) {
            return static_cast<int32_t>(axis);
        }
    }
    return -1;
}
