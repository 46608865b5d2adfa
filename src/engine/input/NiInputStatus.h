#pragma once
// The input library's status codes. Every operation of the system and of the devices reports one of
// these, and each object keeps the code of its last operation. Nothing in the library throws.

#include <cstdint>

namespace NiInputStatus {

constexpr uint32_t OK = 0;
constexpr uint32_t ACTION_PASS_FAILED = 0x80000000;      // a device's action pass failed
constexpr uint32_t NOT_PROVIDED = 0x80000001;            // the abstract system opens no devices
constexpr uint32_t NOT_INITIALIZED = 0x80000002;         // no DirectInput interface, parameters, device or list
constexpr uint32_t CREATE_FAILED = 0x80000003;           // DirectInput not created, or enumeration failed
constexpr uint32_t INVALID_DEVICE = 0x80000004;          // unknown type, no DirectInput device, or polling failed
constexpr uint32_t NO_SUCH_DEVICE = 0x80000005;          // no enumerated device of the requested type
constexpr uint32_t DEVICE_LOST = 0x80000006;             // input lost, not acquired, or another application has priority
constexpr uint32_t DEVICE_CREATE_FAILED = 0x80000007;    // the device or its object could not be made
constexpr uint32_t DEVICE_SETUP_FAILED = 0x80000008;     // data format, buffer size or cooperative level
constexpr uint32_t READ_FAILED = 0x80000009;             // any other failure of a read or an acquire
constexpr uint32_t GAMEPAD_ACQUIRE_FAILED = 0x8000000A;  // input lost, not acquired or unplugged
constexpr uint32_t TOO_MANY_GAMEPADS = 0x8000000B;
constexpr uint32_t ACTION_FORMAT_FAILED = 0x8000000C;    // the action format could not be built or set on a pad
constexpr uint32_t ACTION_LIST_FAILED = 0x8000000D;
constexpr uint32_t NO_ACTION_MAP = 0x8000000F;
constexpr uint32_t MAP_GAMEPAD_FAILED = 0x80000011;
constexpr uint32_t MAP_KEYBOARD_FAILED = 0x80000012;
constexpr uint32_t MAP_MOUSE_FAILED = 0x80000013;
constexpr uint32_t ACTION_COLLISION = 0x80000014;        // the control is already mapped on the device
constexpr uint32_t ENUMERATION_PENDING = 0x80000030;     // not completed, or its completion already reported
constexpr uint32_t ENUMERATION_UNREPORTED = 0x80000031;  // a completed enumeration is still unreported

}  // namespace NiInputStatus
