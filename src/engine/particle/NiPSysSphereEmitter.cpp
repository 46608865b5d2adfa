/*
 * Draws a random point inside a sphere and carries it, together with the particle's velocity,
 * through the transform that the base class passes in. The radius is the only state added here.
 * Clone, stream, comparison and debug output each handle the base part first and then the radius,
 * so the radius follows the base data in a stream.
 */
#include "engine/particle/NiPSysSphereEmitter.h"

#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysRandom.h"

#include <cmath>

NI_IMPLEMENT_RTTI(NiPSysSphereEmitter, NiPSysVolumeEmitter);

namespace {

constexpr float TWO_PI = 6.2831855f;

} // namespace

void NiPSysSphereEmitter::PlaceInVolume(const NiTransform& transform, NiPoint3& position, NiPoint3& velocity)
{
    // With radius 2 and draws 0.5, 0 and 0.25 the distance is 1, the angles are 0 and a quarter
    // turn, and the local point is (1, 0, 0). Separate statements fix the order in which the draws
    // are used.
    const float distance = m_fEmitterRadius * NiPSysUnitRandom();
    const float around = TWO_PI * NiPSysUnitRandom();
    const float fromPole = TWO_PI * NiPSysUnitRandom();
    const NiPoint3 local(distance * std::sin(fromPole) * std::cos(around),
                         distance * std::sin(fromPole) * std::sin(around), distance * std::cos(fromPole));
    position = transform.TransformPoint(local);
    // The velocity is transformed in place, so the caller must have set it in the emitter's space.
    velocity = transform.TransformVector(velocity);
}

NiObject* NiPSysSphereEmitter::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysSphereEmitter();
    CopyMembers(copy, context);
    copy->m_fEmitterRadius = m_fEmitterRadius;
    return copy;
}

void NiPSysSphereEmitter::LoadFromStream(NifStream& stream)
{
    NiPSysVolumeEmitter::LoadFromStream(stream);
    stream.Read(m_fEmitterRadius);
}

void NiPSysSphereEmitter::SaveToStream(NifStream& stream)
{
    NiPSysVolumeEmitter::SaveToStream(stream);
    stream.Write(m_fEmitterRadius);
}

bool NiPSysSphereEmitter::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysVolumeEmitter::IsEqualTo(other)) {
        return false;
    }
    const auto* emitter = static_cast<const NiPSysSphereEmitter*>(other);
    return m_fEmitterRadius == emitter->m_fEmitterRadius;
}

void NiPSysSphereEmitter::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysVolumeEmitter::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("Radius", m_fEmitterRadius));
}
