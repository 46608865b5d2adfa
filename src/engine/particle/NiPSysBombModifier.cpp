/*
 * Pushes particles away from a bomb placed in the particle system's space. Update works out the
 * bomb's position and axis once, then picks a direction and a distance for each particle from the
 * symmetry and scales the push by the decay and the time since that particle's last update. The
 * bomb object is a plain pointer, so it is set in two steps: loading reads a link id that
 * ResolveLinks turns into an object, and cloning copies the pointer that CloneFixup then
 * redirects.
 */
#include "engine/particle/NiPSysBombModifier.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiPSysSceneLink.h"

#include <cmath>

NI_IMPLEMENT_RTTI(NiPSysBombModifier, NiPSysModifier);

void NiPSysBombModifier::Update(float time, NiPSysData* data)
{
    NiPoint3 position;
    NiPoint3 axis = m_kBombAxis;
    if (m_pkBombObj && data->GetActiveVertexCount() != 0) {
        const NiTransform transform = NiPSysToSystemSpace(m_pkSystem, m_pkBombObj->GetWorldTransform());
        position = transform.m_Translate;
        axis = transform.m_Rotate * m_kBombAxis;
        // The cylindrical and planar cases read offset.Dot(axis) as a length, which holds only for
        // a unit axis.
        axis.Normalize();
    }
    // The negated test also catches a NaN Decay. A decay type outside the enum passes, and then
    // keeps the distance cutoff below with a factor of 1.
    if (m_uiDecayType != DECAY_NONE && !(m_fDecay > 0.0f) &&
        (m_uiDecayType == DECAY_LINEAR || m_uiDecayType == DECAY_EXPONENTIAL)) {
        return;  // the factor would divide by a Decay of 0 or less
    }

    const NiPoint3* positions = data->GetVertices();
    NiParticleInfo* infos = data->GetParticleInfo();
    for (uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
        NiParticleInfo& info = infos[i];
        // Also skips a particle stamped later than this time, so the elapsed time is positive and
        // the push cannot turn into a pull through it.
        if (!(info.m_fLastUpdate < time)) {
            continue;
        }
        const NiPoint3 offset = positions[i] - position;
        const float distance = offset.Length();
        // The cutoff uses the straight distance to the bomb point for every symmetry. With Decay
        // 10, a particle 8 from the plane and 9 sideways is about 12 away and is skipped.
        if (m_uiDecayType != DECAY_NONE && distance > m_fDecay) {
            continue;
        }
        NiPoint3 direction;
        float symmetryDistance = 0.0f;
        if (m_uiSymmType == SYMM_SPHERICAL) {
            if (distance == 0.0f) {
                continue;  // no direction away from the bomb point
            }
            direction = offset / distance;
            symmetryDistance = distance;
        } else if (m_uiSymmType == SYMM_CYLINDRICAL) {
            // Removes the part of the offset along the axis. With axis (0, 0, 1), offset (3, 4, 7)
            // leaves (3, 4, 0), so the distance is 5 and the direction (0.6, 0.8, 0). A particle
            // on the axis keeps a zero direction and gets no push.
            const NiPoint3 radial = offset - axis * offset.Dot(axis);
            symmetryDistance = radial.Length();
            direction = symmetryDistance != 0.0f ? radial / symmetryDistance : radial;
        } else if (m_uiSymmType == SYMM_PLANAR) {
            const float along = offset.Dot(axis);
            // Each side is pushed away from the plane; a particle exactly on it goes along the
            // positive axis.
            direction = along < 0.0f ? -axis : axis;
            symmetryDistance = along < 0.0f ? -along : along;
        } else {
            continue;  // an unknown symmetry has no direction
        }
        float factor = 1.0f;
        // With Decay 10 and distance 4, linear gives 0.6 and exponential about 0.67. At distance
        // 10 linear has reached 0, while exponential is still about 0.37.
        if (m_uiDecayType == DECAY_LINEAR) {
            factor = (m_fDecay - symmetryDistance) / m_fDecay;
        } else if (m_uiDecayType == DECAY_EXPONENTIAL) {
            factor = std::exp(-symmetryDistance / m_fDecay);
        }
        // DeltaV acts as a rate: 20 with a factor of 0.6 over 0.05 seconds adds 0.6 to the speed
        // along the direction.
        info.m_kVelocity += direction * (m_fDeltaV * factor * (time - info.m_fLastUpdate));
    }
}

NiObject* NiPSysBombModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysBombModifier();
    CopyMembers(copy, context);
    // Still the original's bomb object; CloneFixup replaces it later.
    copy->m_pkBombObj = m_pkBombObj;
    copy->m_kBombAxis = m_kBombAxis;
    copy->m_fDecay = m_fDecay;
    copy->m_fDeltaV = m_fDeltaV;
    copy->m_uiDecayType = m_uiDecayType;
    copy->m_uiSymmType = m_uiSymmType;
    return copy;
}

void NiPSysBombModifier::CloneFixup(NiCloneContext& context)
{
    NiPSysModifier::CloneFixup(context);
    auto* copy = static_cast<NiPSysBombModifier*>(context.FindClone(this));
    // With no copy on record, or this object standing as its own copy, there is no pointer to
    // redirect.
    if (copy && copy != this) {
        copy->m_pkBombObj = NiPSysCopyOf(context, m_pkBombObj);
    }
}

void NiPSysBombModifier::LoadFromStream(NifStream& stream)
{
    NiPSysModifier::LoadFromStream(stream);
    // Keeps the link's place ahead of the axis, matching SaveToStream. The pointer itself is set
    // only in ResolveLinks.
    stream.ReadLinkId();
    m_kBombAxis.LoadBinary(stream);
    stream.Read(m_fDecay);
    stream.Read(m_fDeltaV);
    stream.Read(m_uiDecayType);
    stream.Read(m_uiSymmType);
}

void NiPSysBombModifier::ResolveLinks(NifStream& stream)
{
    NiPSysModifier::ResolveLinks(stream);
    m_pkBombObj = NiPSysResolveSceneObject(stream, "a bomb modifier's bomb object is not a scene object.");
}

void NiPSysBombModifier::SaveToStream(NifStream& stream)
{
    NiPSysModifier::SaveToStream(stream);
    stream.WriteLinkId(m_pkBombObj);
    m_kBombAxis.SaveBinary(stream);
    stream.Write(m_fDecay);
    stream.Write(m_fDeltaV);
    stream.Write(m_uiDecayType);
    stream.Write(m_uiSymmType);
}

bool NiPSysBombModifier::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysModifier::IsEqualTo(other)) {
        return false;
    }
    const auto* bomb = static_cast<const NiPSysBombModifier*>(other);
    return NiPSysLinksEqual(m_pkBombObj, bomb->m_pkBombObj) && m_kBombAxis == bomb->m_kBombAxis &&
           m_fDecay == bomb->m_fDecay && m_fDeltaV == bomb->m_fDeltaV && m_uiDecayType == bomb->m_uiDecayType &&
           m_uiSymmType == bomb->m_uiSymmType;
}

void NiPSysBombModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringText("Bomb Object", NiPSysNameOrNone(m_pkBombObj)));
    strings.Add(m_kBombAxis.DebugString("Bomb Axis"));
    strings.Add(DebugStringFloat("Decay", m_fDecay));
    strings.Add(DebugStringFloat("DeltaV", m_fDeltaV));
    // The types are plain numbers that loading does not check, so values outside the enum can get
    // this far.
    const char* decay = m_uiDecayType == DECAY_NONE          ? "NONE"
                        : m_uiDecayType == DECAY_LINEAR      ? "LINEAR"
                        : m_uiDecayType == DECAY_EXPONENTIAL ? "EXPONENTIAL"
                                                             : "Unknown";
    strings.Add(DebugStringText("Decay Type", decay));
    const char* symmetry = m_uiSymmType == SYMM_SPHERICAL     ? "SPHERICAL"
                           : m_uiSymmType == SYMM_CYLINDRICAL ? "CYLINDRICAL"
                           : m_uiSymmType == SYMM_PLANAR      ? "PLANAR"
                                                              : "Unknown";
    strings.Add(DebugStringText("Symmetry Type", symmetry));
}
