#pragma once
// Reads the second-password keypad off the screen, as a player reads it: the keys are shuffled anew for
// every dialog, so the road finds each character by its drawn label. Each key's dark label is compared
// with the characters drawn by the system in the same face (Tahoma) at the size whose digits are as high as the labels; every key gets
// the character it resembles best, and no two keys the same one.

#include "support/ScreenCapture.h"

#include <windows.h>

#include <string>

namespace road {

struct KeypadLayout
{
    POINT firstKey; // the top-left corner of the first key, in the capture
    int pitch;      // the keys' size and spacing
    int columns;
    int count;
};

// The characters the keys show, in key order; empty when the keys do not show the keypad's characters
// (no keypad on the screen, or labels that cannot be told apart).
std::wstring ReadKeypad(const test::ScreenCapture& capture, const KeypadLayout& layout,
                        const std::wstring& characters);

} // namespace road
