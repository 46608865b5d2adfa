/*
 * Places new particles at random points in a box centred on the emitter's origin. PlaceInVolume
 * picks a point in the emitter's space, then carries it and the particle's velocity through the
 * given transform. The other methods handle the three box sizes after the base class has handled
 * its own settings.
 */
#include "engine/particle/NiPSysBoxEmitter.h"

#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysRandom.h"

NI_IMPLEMENT_RTTI(NiPSysBoxEmitter, NiPSysVolumeEmitter);

void NiPSysBoxEmitter::PlaceInVolume(const NiTransform& transform, NiPoint3& position, NiPoint3& velocity)
{
    // Separate statements fix the order of the draws, which function arguments would not.
    // Reordering them would change the positions produced by a given random sequence.
    const float r1 = NiPSysUnitRandom();
    const float r2 = NiPSysUnitRandom();
    const float r3 = NiPSysUnitRandom();
    // Subtracting 0.5 centres the box: width 4 with r3 at 0.75 gives x = 1. A size of 0 flattens
    // the box on that axis.
    const NiPoint3 local((r3 - 0.5f) * m_fEmitterWidth, (r2 - 0.5f) * m_fEmitterHeight,
                         (r1 - 0.5f) * m_fEmitterDepth);
    position = transform.TransformPoint(local);
    // The velocity is both input and output, so it must hold its emitter-space value on entry,
    // while position is simply overwritten.
    velocity = transform.TransformVector(velocity);
}

NiObject* NiPSysBoxEmitter::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysBoxEmitter();
    CopyMembers(copy, context);
    copy->m_fEmitterWidth = m_fEmitterWidth;
    copy->m_fEmitterHeight = m_fEmitterHeight;
    copy->m_fEmitterDepth = m_fEmitterDepth;
    return copy;
}

void NiPSysBoxEmitter::LoadFromStream(NifStream& stream)
{
    NiPSysVolumeEmitter::LoadFromStream(stream);
    // Width, height, depth: the same order as in SaveToStream.
    stream.Read(m_fEmitterWidth);
    stream.Read(m_fEmitterHeight);
    stream.Read(m_fEmitterDepth);
}

void NiPSysBoxEmitter::SaveToStream(NifStream& stream)
{
    NiPSysVolumeEmitter::SaveToStream(stream);
    stream.Write(m_fEmitterWidth);
    stream.Write(m_fEmitterHeight);
    stream.Write(m_fEmitterDepth);
}

bool NiPSysBoxEmitter::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysVolumeEmitter::IsEqualTo(other)) {
        return false;
    }
    const auto* emitter = static_cast<const NiPSysBoxEmitter*>(other);
    return m_fEmitterWidth == emitter->m_fEmitterWidth && m_fEmitterHeight == emitter->m_fEmitterHeight && m_fEmitterDepth == emitter->m_fEmitterDepth;
}

void NiPSysBoxEmitter::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysVolumeEmitter::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringFloat("Width", m_fEmitterWidth));
    strings.Add(DebugStringFloat("Height", m_fEmitterHeight));
    strings.Add(DebugStringFloat("Depth", m_fEmitterDepth));
}
