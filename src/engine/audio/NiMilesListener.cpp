/*
 * Update pushes the listener's world pose and velocity to the current Miles driver, and the three
 * getters read the same values back from that driver, undoing the z flip and the velocity scale.
 * They show what the driver holds, so a change to the node appears in them only after the next
 * Update.
 */
#include "engine/audio/NiMilesListener.h"

#include "engine/audio/NiAudioSystem.h"
#include "engine/audio/NiMilesAudioSystem.h"
#include "engine/audio/NiAudioUnits.h"

NI_IMPLEMENT_RTTI(NiMilesListener, NiAudioListener);

void NiMilesListener::Update()
{
    const HDIGDRIVER driver = NiMilesAudioSystem::GetCurrentDriver();
    const NiPoint3 p = GetWorldTranslate();
    const NiPoint3 d = GetWorldRotate() * m_kDirection;
    const NiPoint3 u = GetWorldRotate() * m_kUp;
    const NiPoint3& v = GetStoredVelocity();
    const float k = NiAudioVelocityScale();
    AIL_set_listener_3D_position(driver, p.x, p.y, -p.z);
    AIL_set_listener_3D_orientation(driver, d.x, d.y, -d.z, u.x, u.y, -u.z);
    // With k = 1000, a stored z velocity of 3000 goes out as -3, and GetVelocity turns it back
    // into 3000.
    AIL_set_listener_3D_velocity_vector(driver, v.x / k, v.y / k, -v.z / k);
}

NiPoint3 NiMilesListener::GetPosition()
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    AIL_listener_3D_position(NiMilesAudioSystem::GetCurrentDriver(), &x, &y, &z);
    return NiPoint3(x, y, -z);
}

NiPoint3 NiMilesListener::GetVelocity()
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    AIL_listener_3D_velocity(NiMilesAudioSystem::GetCurrentDriver(), &x, &y, &z);
    const float k = NiAudioVelocityScale();
    return NiPoint3(x * k, y * k, -z * k);
}

void NiMilesListener::GetOrientation(NiPoint3& direction, NiPoint3& up)
{
    AIL_listener_3D_orientation(NiMilesAudioSystem::GetCurrentDriver(), &direction.x, &direction.y, &direction.z,
                                &up.x, &up.y, &up.z);
    // The flip happens in the caller's vectors, so direction and up must be two different objects;
    // a shared one would be flipped twice.
    direction.z = -direction.z;
    up.z = -up.z;
}
