#pragma once
// What the sound manager asks of the game's top layer, which knows the movement control and the camera:
// where the listener stands this frame. That layer installs an implementation (SetSoundListener); tests
// install the fake. By default the listener is left where it is. Main thread only.

#include "engine/main/math/NiPoint3.h"

// Where the listener stands this frame: the character under the player's movement control (position
// and heading in radians) or else the active camera (position only).
struct sSOUND_LISTENER_PLACE
{
    bool bCharacter = false;
    NiPoint3 kPosition{0.0f, 0.0f, 0.0f};
    float fHeading = 0.0f;
};

class ISoundListener
{
public:
    virtual ~ISoundListener() = default;

    // Fills the listener's place; false leaves the listener where it is (the default).
    virtual bool GetListenerPlace(sSOUND_LISTENER_PLACE& kPlace);
};

// The installed implementation, or the default one when none is installed.
ISoundListener& GetSoundListener();
// Installs an implementation (null restores the default one) and returns the one it replaces (or null).
ISoundListener* SetSoundListener(ISoundListener* pHooks);
