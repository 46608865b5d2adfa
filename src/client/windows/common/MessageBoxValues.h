#pragma once
// The values a confirmation box's answer uses (V1, V2, V3) are given right after the box is shown: the
// newest box keeps them. The item use, the item moves and the server's item messages give them, through
// the message-box service (IMessageBoxes::KeepValuesInLastBox).

#include <cstdint>

// Up to three values, in order, into the newest open box; nothing without a box or values.
void KeepValuesInNewestBox(const int32_t* pValues, int nCount);
// A value and a text (V4 and T, the text cut to what the box keeps) into the newest open box; nothing
// without a box.
void KeepValueAndTextInNewestBox(int32_t nValue, const wchar_t* szText);
// The window or object the newest open box's answer works on (W); nothing without a box.
void KeepTargetInNewestBox(void* pTarget);
