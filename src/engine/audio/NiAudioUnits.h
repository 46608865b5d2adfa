#pragma once
// The scale between world velocities and the platform's: k = units per metre x 1000 (single
// precision), 1000 when there is no audio system. Velocities are divided by k on the way out and
// multiplied by it on the way back; positions are not scaled (the driver's distance factor is
// 1 / units per metre).

#include "engine/audio/NiAudioSystem.h"

inline float NiAudioVelocityScale()
{
    const NiAudioSystem* system = NiAudioSystem::GetAudioSystem();
    return (system ? system->GetUnitsPerMeter() : 1.0f) * 1000.0f;
}

// A play position in seconds as the platform's whole milliseconds (cut toward zero).
inline int32_t NiAudioMilliseconds(float seconds)
{
    return static_cast<int32_t>(seconds * 1000.0f);
}
