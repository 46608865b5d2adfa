#pragma once
// What the layers above the UI toolkit's users reach of the world's on-screen view through the UI library:
// the floating damage numbers, whose manager loads its numerals and motions above the character objects.
// The manager's owner installs its implementation (SetWorldViewHooks); tests install the recording fake.
// By default nothing is shown. Main thread only.

#include <cstdint>

namespace UI {

class WorldViewHooks
{
public:
    virtual ~WorldViewHooks() = default;

    // A floating damage number: motion index 0-1, numeral set 0-2, the value, the world position and the
    // angle in radians about the vertical axis.
    virtual void ShowDamageNumber(int32_t nMotion, int32_t nSet, int32_t nValue, float fX, float fY, float fZ,
                                  float fAngle);
};

// The installed implementation, or the do-nothing one when none is installed.
WorldViewHooks& GetWorldViewHooks();
// Installs an implementation (null restores the do-nothing one) and returns the one it replaces (or null).
WorldViewHooks* SetWorldViewHooks(WorldViewHooks* pHooks);

} // namespace UI
