/*
 * Collides particles with a finite rectangle, working in the particle system's space. PrepareFrame
 * derives the plane and the squared half sizes from the axes and the collider object, and must run
 * before FindCollision, which tests a particle's path over the step. A hit shortens endTime before
 * the search goes on in FindInRest, and leaves its time in m_fCollisionTime, which Resolve
 * compares with its own time to choose between sliding and bouncing.
 */
#include "engine/particle/NiPSysPlanarCollider.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiPSysSceneLink.h"
#include "engine/particle/NiParticleSystem.h"

#include <algorithm>
#include <cmath>

NI_IMPLEMENT_RTTI(NiPSysPlanarCollider, NiPSysCollider);

namespace {

// Distance from the plane, on either side, below which a particle counts as lying on it.
constexpr float ON_PLANE = 0.001f;

} // namespace

void NiPSysPlanarCollider::PrepareFrame()
{
    const NiParticleSystem* system = GetSystem();
    const NiTransform systemWorld = system ? system->GetWorldTransform() : NiTransform();
    // Both parts are tested, but a plane through the origin, whose constant is also 0, is not
    // mistaken for an uncomputed one, because its normal has length 1.
    const bool notComputed = m_kNormal == NiPoint3::ZERO && m_fConstant == 0.0f;
    // The result is in the system's space, so a move of the system alone makes it stale even while
    // the collider object rests.
    const bool moved = m_pkColliderObj && (m_pkColliderObj->GetWorldTransform() != m_kLastColliderWorld ||
                                           systemWorld != m_kLastSystemWorld);
    if (notComputed || moved) {
        m_kOrigin = NiPoint3::ZERO;
        m_kRotation = NiTransform::IDENTITY.m_Rotate;
        NiPoint3 normal = m_kXAxis.Cross(m_kYAxis);
        normal.Normalize();
        float width = m_fWidth;
        float height = m_fHeight;
        if (m_pkColliderObj) {
            const NiTransform transform = NiPSysToSystemSpace(system, m_pkColliderObj->GetWorldTransform());
            m_kOrigin = transform.m_Translate;
            m_kRotation = transform.m_Rotate;
            normal = transform.m_Rotate * normal;
            normal.Normalize();
            // m_kRotation carries no scale, so the scale goes into the sizes: a Width of 4 at
            // scale 2 becomes 8, and the squared half width below 16.
            width *= transform.m_fScale;
            height *= transform.m_fScale;
            m_kLastColliderWorld = m_pkColliderObj->GetWorldTransform();
            m_kLastSystemWorld = systemWorld;
        }
        m_fHalfWidthSquared = (width * 0.5f) * (width * 0.5f);
        m_fHalfHeightSquared = (height * 0.5f) * (height * 0.5f);
        m_kNormal = normal;
        // Points on the plane have this dot product with the normal, so FindCollision gets a
        // signed distance by subtracting it.
        m_fConstant = normal.Dot(m_kOrigin);
    }
    PrepareRest();
}

bool NiPSysPlanarCollider::InRectangle(const NiPoint3& point) const
{
    const NiPoint3 offset = point - m_kOrigin;
    const NiPoint3 x = m_kRotation * m_kXAxis;
    const NiPoint3 y = m_kRotation * m_kYAxis;
    // Each side projects the offset on one axis and compares squared lengths, which avoids a root;
    // the projection is true to length for axes of length 1. With a Width of 4 the limit is 4: an
    // offset of 1.9 along x gives 3.61 and is inside, while exactly 2 is outside.
    return (x * x.Dot(offset)).SqrLength() < m_fHalfWidthSquared &&
           (y * y.Dot(offset)).SqrLength() < m_fHalfHeightSquared;
}

NiPSysCollider* NiPSysPlanarCollider::FindCollision(float startTime, float& endTime, NiPSysData* data, uint16_t index)
{
    const NiPoint3& position = data->GetVertices()[index];
    const NiPoint3& velocity = data->GetParticleInfo()[index].m_kVelocity;
    const float distance = m_kNormal.Dot(position) - m_fConstant;
    if (std::fabs(distance) < ON_PLANE) {
        // On the plane but beside the rectangle: this collider has no hit, and the rest of the
        // chain searches with endTime as it came.
        if (!InRectangle(position)) {
            return FindInRest(startTime, endTime, data, index, false);
        }
        // Lying on the plane: it collides now, and nothing in the chain can come earlier.
        endTime = startTime;
        m_fCollisionTime = startTime;
        m_kCollisionPoint = position;
        return this;
    }
    bool found = false;
    const float step = endTime - startTime;
    const float moved = m_kNormal.Dot(velocity * step);
    float after = distance + moved;
    if (std::fabs(after) < ON_PLANE) {
        after = 0.0f;  // ending on the plane is no crossing
    }
    if ((distance > 0.0f && after < 0.0f) || (distance < 0.0f && after > 0.0f)) {
        // moved is the signed travel along the normal in the whole step, so -distance / moved is
        // the share of the step before the plane. A distance of 2, a velocity of -4 along the
        // normal and a step of 1 give moved -4, after -2 and crossing 0.5. The opposite signs
        // tested above rule out a moved of 0.
        const float crossing = -distance * step / moved;
        NiPoint3 point = position + velocity * crossing;
        // The product is negative only when the point and the particle are on opposite sides. The
        // nudge grows with the largest coordinate, as float rounding error does.
        if (distance * (m_kNormal.Dot(point) - m_fConstant) < 0.0f) {
            // Rounding put the point past the plane: nudge it back to the particle's side.
            const float nudge = std::max({std::fabs(point.x), std::fabs(point.y), std::fabs(point.z)}) * 4.76837158e-7f;
            point += distance < 0.0f ? m_kNormal * -nudge : m_kNormal * nudge;
        }
        // A crossing outside the rectangle changes neither endTime nor found, so the other
        // colliders still get the full step.
        if (InRectangle(point)) {
            endTime = startTime + crossing;
            m_fCollisionTime = startTime + crossing;
            m_kCollisionPoint = point;
            found = true;
        }
    }
    return FindInRest(startTime, endTime, data, index, found);
}

void NiPSysPlanarCollider::Resolve(float time, NiPSysData* data, uint16_t index)
{
    NiPoint3& velocity = data->GetParticleInfo()[index].m_kVelocity;
    const float along = velocity.Dot(m_kNormal);
    // Taking away the part along the normal leaves motion in the plane: with a z normal, (3, 0,
    // -2) becomes (3, 0, 0).
    if (time == m_fCollisionTime && along < 0.001f) {
        velocity -= m_kNormal * along;  // slides along the plane, no bounce factor
    } else {
        // Mirrors the velocity, then scales all of it, the part along the plane included: with a z
        // normal and a bounce of 0.5, (3, 0, -2) turns to (3, 0, 2) and ends as (1.5, 0, 1).
        velocity = (velocity - m_kNormal * (2.0f * along)) * m_fBounce;
    }
    // Called last, so the base step finds the new velocity in place.
    NiPSysCollider::Resolve(time, data, index);
}

NiObject* NiPSysPlanarCollider::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysPlanarCollider();
    CopyMembers(copy, context);
    // The copy shares the original's object until CloneFixup replaces it. The derived plane is not
    // copied: the zero normal of a new collider makes its first PrepareFrame compute it.
    copy->m_pkColliderObj = m_pkColliderObj;
    copy->m_fWidth = m_fWidth;
    copy->m_fHeight = m_fHeight;
    copy->m_kXAxis = m_kXAxis;
    copy->m_kYAxis = m_kYAxis;
    return copy;
}

void NiPSysPlanarCollider::CloneFixup(NiCloneContext& context)
{
    NiPSysCollider::CloneFixup(context);
    auto* copy = static_cast<NiPSysPlanarCollider*>(context.FindClone(this));
    if (copy && copy != this) {
        copy->m_pkColliderObj = NiPSysCopyOf(context, m_pkColliderObj);
    }
}

void NiPSysPlanarCollider::LoadFromStream(NifStream& stream)
{
    NiPSysCollider::LoadFromStream(stream);
    stream.ReadLinkId();
    stream.Read(m_fWidth);
    stream.Read(m_fHeight);
    m_kXAxis.LoadBinary(stream);
    m_kYAxis.LoadBinary(stream);
}

void NiPSysPlanarCollider::ResolveLinks(NifStream& stream)
{
    NiPSysCollider::ResolveLinks(stream);
    // Taken after the base's links, in the order LoadFromStream read them.
    m_pkColliderObj = NiPSysResolveSceneObject(stream, "a planar collider's object is not a scene object.");
}

void NiPSysPlanarCollider::SaveToStream(NifStream& stream)
{
    NiPSysCollider::SaveToStream(stream);
    stream.WriteLinkId(m_pkColliderObj);
    stream.Write(m_fWidth);
    stream.Write(m_fHeight);
    m_kXAxis.SaveBinary(stream);
    m_kYAxis.SaveBinary(stream);
}

bool NiPSysPlanarCollider::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysCollider::IsEqualTo(other)) {
        return false;
    }
    const auto* plane = static_cast<const NiPSysPlanarCollider*>(other);
    // The derived plane is left out, since it depends on when PrepareFrame last ran and not only
    // on the settings.
    return NiPSysLinksEqual(m_pkColliderObj, plane->m_pkColliderObj) && m_fWidth == plane->m_fWidth &&
           m_fHeight == plane->m_fHeight && m_kXAxis == plane->m_kXAxis && m_kYAxis == plane->m_kYAxis;
}

void NiPSysPlanarCollider::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysCollider::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringText("Collider Object", NiPSysNameOrNone(m_pkColliderObj)));
    strings.Add(DebugStringFloat("Width", m_fWidth));
    strings.Add(DebugStringFloat("Height", m_fHeight));
    strings.Add(m_kXAxis.DebugString("X-Axis"));
    strings.Add(m_kYAxis.DebugString("Y-Axis"));
}
