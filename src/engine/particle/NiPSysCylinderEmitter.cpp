/*
 * Picks a random point of the cylinder in the emitter's own space from three draws, then takes the
 * point and the velocity through the transform. The other methods carry the radius and the height
 * through cloning, streaming, comparison and debug output, each after the base class has handled
 * its own part.
 */
#include "engine/particle/NiPSysCylinderEmitter.h"

#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysRandom.h"

#include <cmath>

NI_IMPLEMENT_RTTI(NiPSysCylinderEmitter, NiPSysVolumeEmitter);

namespace {

constexpr float TWO_PI = 6.2831855f;

} // namespace

void NiPSysCylinderEmitter::PlaceInVolume(const NiTransform& transform, NiPoint3& position, NiPoint3& velocity)
{
    // The draws are separate statements because the order in which function arguments are
    // evaluated is not fixed, and the sequence of random numbers would then depend on the
    // compiler. The distance grows linearly with its draw, so evenly spread draws place particles
    // more densely near the axis.
    const float distance = m_fEmitterRadius * NiPSysUnitRandom();
    const float around = TWO_PI * NiPSysUnitRandom();
    const float r3 = NiPSysUnitRandom();
    // Taking away 0.5 centres the height on the origin: with a height of 4, a draw of 0.25 gives z
    // = -1.
    const NiPoint3 local(distance * std::cos(around), distance * std::sin(around), (r3 - 0.5f) * m_fEmitterHeight);
    position = transform.TransformPoint(local);
    velocity = transform.TransformVector(velocity);
}

NiObject* NiPSysCylinderEmitter::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysCylinderEmitter();
    CopyMembers(copy, context);
    copy->m_fEmitterRadius = m_fEmitterRadius;
    copy->m_fEmitterHeight = m_fEmitterHeight;
    return copy;
}

void NiPSysCylinderEmitter::LoadFromStream(NifStream& stream)
{
    NiPSysVolumeEmitter::LoadFromStream(stream);
    // The radius comes before the height, as SaveToStream writes them.
    stream.Read(m_fEmitterRadius);
    stream.Read(m_fEmitterHeight);
}

void NiPSysCylinderEmitter::SaveToStream(NifStream& stream)
{
    NiPSysVolumeEmitter::SaveToStream(stream);
    stream.Write(m_fEmitterRadius);
    stream.Write(m_fEmitterHeight);
}

bool NiPSysCylinderEmitter::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysVolumeEmitter::IsEqualTo(other)) {
        return false;
    }
    const auto* emitter = static_cast<const NiPSysCylinderEmitter*>(other);
    return m_fEmitterRadius == emitter->m_fEmitterRadius && m_fEmitterHeight == emitter->m_fEmitterHeight;
}

void NiPSysCylinderEmitter::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysVolumeEmitter::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("Radius", m_fEmitterRadius));
    strings.Add(DebugStringFloat("Height", m_fEmitterHeight));
}
