#pragma once
// The floating damage numbers' entry for the layers that may not link the number manager (the character
// objects): a plain function pointer the manager sets once its numerals and motions are loaded. Null
// until then; callers show nothing while it is null. Main thread.

#include <cstdint>

// (motion index 0-1, numeral set 0-2, value, x, y, z, angle in radians about the vertical axis)
using ShowDamageNumberFn = void (*)(int32_t nMotion, int32_t nSet, int32_t nValue, float fX, float fY, float fZ,
                                    float fAngle);

extern ShowDamageNumberFn g_pfnShowDamageNumber;
