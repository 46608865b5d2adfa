/*
 * Finds where a particle's straight path meets a sphere and reflects its velocity there.
 * PrepareFrame brings the sphere into the particle system's space and must run before
 * FindCollision, which tests one particle and stores the time and point of a hit. Resolve reads
 * that stored point, so it must follow the hit it belongs to before another search overwrites it.
 * The collider object is a plain pointer that is relinked after a load or a clone.
 */
#include "engine/particle/NiPSysSphericalCollider.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiPSysSceneLink.h"
#include "engine/particle/NiParticleSystem.h"

#include <cmath>

NI_IMPLEMENT_RTTI(NiPSysSphericalCollider, NiPSysCollider);

// The extreme translation and scale make the first comparison in PrepareFrame fail, so the derived
// values are computed before use.
NiTransform NiPSysSphericalCollider::NeverSeen()
{
    NiTransform transform;
    transform.m_Translate = NiPoint3(-3.402823466e+38f, -3.402823466e+38f, -3.402823466e+38f);
    transform.m_fScale = -3.402823466e+38f;
    return transform;
}

void NiPSysSphericalCollider::PrepareFrame()
{
    const NiParticleSystem* system = GetSystem();
    const NiTransform colliderWorld = m_pkColliderObj ? m_pkColliderObj->GetWorldTransform() : NiTransform();
    const NiTransform systemWorld = system ? system->GetWorldTransform() : NiTransform();
    // Both transforms are compared because the centre is held relative to the system: moving
    // either one shifts it.
    if (colliderWorld != m_kLastColliderWorld || systemWorld != m_kLastSystemWorld) {
        const NiTransform transform = NiPSysToSystemSpace(system, colliderWorld);
        m_kCenter = transform.m_Translate;
        m_fScaledRadius = m_fRadius * transform.m_fScale;
        m_fRadiusSquared = m_fScaledRadius * m_fScaledRadius;
        m_kLastColliderWorld = colliderWorld;
        m_kLastSystemWorld = systemWorld;
    }
    PrepareRest();
}

// Solves for the time at which the path is one radius from the centre: the time of closest
// approach, minus half the chord time from outside or plus it from inside. With radius 1 at the
// origin, position (-3, 0, 0) and velocity (2, 0, 0), closest is 1.5, half is 0.5, and the hit
// comes after 1.0 at (-1, 0, 0).
NiPSysCollider* NiPSysSphericalCollider::FindCollision(float startTime, float& endTime, NiPSysData* data,
                                                       uint16_t index)
{
    const NiPoint3& position = data->GetVertices()[index];
    const NiPoint3& velocity = data->GetParticleInfo()[index].m_kVelocity;
    bool found = false;
    const NiPoint3 offset = position - m_kCenter;
    const float surface = offset.Dot(offset) - m_fRadiusSquared;
    const float speedSquared = velocity.Dot(velocity);
    // The tolerance applies to a difference of squares, so at radius 1 it covers about 0.0005 of
    // distance. It keeps a particle that is still on the surface from being hit again at once.
    if (std::fabs(surface) > 0.001f && speedSquared != 0.0f) {  // at rest: no hit (and no division)
        const bool inside = surface < -0.001f;
        const float approach = -offset.Dot(velocity);
        if (inside || approach > 0.0f) {
            const float closest = approach / speedSquared;
            const NiPoint3 nearest = position + velocity * closest - m_kCenter;
            const float missSquared = nearest.Dot(nearest);
            // From inside, the closest point of the path is inside too, so the root below is real
            // without the test. From outside, a path that misses would give a negative argument.
            if (inside || missSquared < m_fRadiusSquared) {
                const float half = std::sqrt((m_fRadiusSquared - missSquared) / speedSquared);
                const float hit = inside ? closest + half : closest - half;
                // endTime comes in as the limit and is shortened by a hit, so a hit at or after
                // the limit changes nothing.
                if (hit < endTime - startTime) {
                    endTime = startTime + hit;
                    m_fCollisionTime = startTime + hit;
                    m_kCollisionPoint = position + velocity * hit;
                    found = true;
                }
            }
        }
    }
    return FindInRest(startTime, endTime, data, index, found);
}

// The stored point lies one scaled radius from the centre, so the division gives a unit normal.
// Velocity (2, 0, 0) at normal (-1, 0, 0) with bounce 0.5 becomes (-1, 0, 0). The normal's sign
// cancels out, so hits from inside need no case of their own.
void NiPSysSphericalCollider::Resolve(float time, NiPSysData* data, uint16_t index)
{
    NiPoint3& velocity = data->GetParticleInfo()[index].m_kVelocity;
    const NiPoint3 normal = (m_kCollisionPoint - m_kCenter) / m_fScaledRadius;
    velocity = (velocity - normal * (2.0f * velocity.Dot(normal))) * m_fBounce;
    NiPSysCollider::Resolve(time, data, index);
}

NiObject* NiPSysSphericalCollider::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysSphericalCollider();
    CopyMembers(copy, context);
    copy->m_pkColliderObj = m_pkColliderObj;
    // The derived values are not copied: the copy starts with its own never-seen transforms and
    // computes them in its first PrepareFrame.
    copy->m_fRadius = m_fRadius;
    return copy;
}

void NiPSysSphericalCollider::CloneFixup(NiCloneContext& context)
{
    NiPSysCollider::CloneFixup(context);
    auto* copy = static_cast<NiPSysSphericalCollider*>(context.FindClone(this));
    if (copy && copy != this) {
        // Until this point the copy shares the original's collider object.
        copy->m_pkColliderObj = NiPSysCopyOf(context, m_pkColliderObj);
    }
}

void NiPSysSphericalCollider::LoadFromStream(NifStream& stream)
{
    NiPSysCollider::LoadFromStream(stream);
    stream.ReadLinkId();
    stream.Read(m_fRadius);
}

void NiPSysSphericalCollider::ResolveLinks(NifStream& stream)
{
    NiPSysCollider::ResolveLinks(stream);
    m_pkColliderObj = NiPSysResolveSceneObject(stream, "a spherical collider's object is not a scene object.");
}

void NiPSysSphericalCollider::SaveToStream(NifStream& stream)
{
    NiPSysCollider::SaveToStream(stream);
    stream.WriteLinkId(m_pkColliderObj);
    stream.Write(m_fRadius);
}

bool NiPSysSphericalCollider::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysCollider::IsEqualTo(other)) {
        return false;
    }
    const auto* sphere = static_cast<const NiPSysSphericalCollider*>(other);
    return NiPSysLinksEqual(m_pkColliderObj, sphere->m_pkColliderObj) && m_fRadius == sphere->m_fRadius;
}

void NiPSysSphericalCollider::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysCollider::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringText("Collider Object", NiPSysNameOrNone(m_pkColliderObj)));
    strings.Add(DebugStringFloat("Radius", m_fRadius));
}
