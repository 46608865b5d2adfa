/*
 * Adds a gravity pull, and optionally random jitter, to the velocity of each live particle. Update
 * first brings the gravity object's world transform into the particle system's space, so its
 * position and axis can be compared directly with the particle positions. It reads m_fLastUpdate
 * for the time step but does not advance it. The gravity object is a plain pointer that is filled
 * in late: by ResolveLinks after a load and by CloneFixup after a copy.
 */
#include "engine/particle/NiPSysGravityModifier.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiPSysRandom.h"
#include "engine/particle/NiPSysSceneLink.h"

#include <cmath>

NI_IMPLEMENT_RTTI(NiPSysGravityModifier, NiPSysModifier);

void NiPSysGravityModifier::Update(float time, NiPSysData* data)
{
    if (data->GetActiveVertexCount() == 0 || !m_pkGravityObj) {
        return;
    }
    const NiTransform transform = NiPSysToSystemSpace(m_pkSystem, m_pkGravityObj->GetWorldTransform());
    const NiPoint3 position = transform.m_Translate;
    NiPoint3 axis = transform.m_Rotate * m_kGravityAxis;
    axis.Normalize();
    const float strength = m_fStrength * 1.6f;
    const float turbulence = m_fTurbulenceScale * m_fTurbulence * 500.0f;

    const NiPoint3* positions = data->GetVertices();
    NiParticleInfo* infos = data->GetParticleInfo();
    for (uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
        NiParticleInfo& info = infos[i];
        NiPoint3 force;
        if (m_uiForceType == FORCE_PLANAR) {
            force = axis * strength;
            if (m_fDecay != 0.0f) {
                // q is the signed distance from the particle to the plane through the gravity
                // object, measured along the axis. Both branches below give minus its absolute
                // value times the decay, so the force fades equally on either side. With Decay
                // 0.5, q = 2 and q = -2 both give an exponent of -1, which leaves about 0.37 of
                // the force.
                const float q = (position - positions[i]).Dot(axis);
                const float exponent = q < 0.0f ? q * m_fDecay : -q * m_fDecay;
                force *= std::exp(exponent);
            }
        } else if (m_uiForceType == FORCE_SPHERICAL) {
            NiPoint3 direction = position - positions[i];
            // Normalize both turns the vector into a unit direction and returns the length it had,
            // which the decay below needs.
            const float distance = direction.Normalize();
            force = direction * strength;
            if (m_fDecay != 0.0f) {
                force *= std::exp(-distance * m_fDecay);
            }
        } else {
            // Skipping here also passes over the turbulence, so such a particle draws no random
            // numbers.
            continue;  // an unknown force type applies nothing
        }
        // The test looks at Turbulence alone: with a TurbulenceScale of 0 the three numbers are
        // still drawn, although they add nothing.
        if (m_fTurbulence != 0.0f) {
            // Three separate statements fix the order of the draws. As arguments of one
            // constructor call with parentheses, C++ would leave their order open and the same
            // random sequence could give different vectors.
            const float x = NiPSysSymmetricRandom();
            const float y = NiPSysSymmetricRandom();
            const float z = NiPSysSymmetricRandom();
            force += NiPoint3(x, y, z) * turbulence;
        }
        // The turbulence is part of the force, so it too is scaled by the time step.
        info.m_kVelocity += force * (time - info.m_fLastUpdate);
    }
}

NiObject* NiPSysGravityModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysGravityModifier();
    CopyMembers(copy, context);
    // Still the original's object at this point; CloneFixup replaces it through the clone context.
    copy->m_pkGravityObj = m_pkGravityObj;
    copy->m_kGravityAxis = m_kGravityAxis;
    copy->m_fDecay = m_fDecay;
    copy->m_fStrength = m_fStrength;
    copy->m_uiForceType = m_uiForceType;
    copy->m_fTurbulence = m_fTurbulence;
    copy->m_fTurbulenceScale = m_fTurbulenceScale;
    return copy;
}

void NiPSysGravityModifier::CloneFixup(NiCloneContext& context)
{
    NiPSysModifier::CloneFixup(context);
    auto* copy = static_cast<NiPSysGravityModifier*>(context.FindClone(this));
    if (copy && copy != this) {
        copy->m_pkGravityObj = NiPSysCopyOf(context, m_pkGravityObj);
    }
}

void NiPSysGravityModifier::LoadFromStream(NifStream& stream)
{
    NiPSysModifier::LoadFromStream(stream);
    // Only the link's id is taken here, and ResolveLinks turns it into the pointer. The reads
    // follow the order of the writes in SaveToStream, so a change to one must be made in the
    // other.
    stream.ReadLinkId();
    m_kGravityAxis.LoadBinary(stream);
    stream.Read(m_fDecay);
    stream.Read(m_fStrength);
    stream.Read(m_uiForceType);
    stream.Read(m_fTurbulence);
    stream.Read(m_fTurbulenceScale);
}

void NiPSysGravityModifier::ResolveLinks(NifStream& stream)
{
    // The base goes first here as it does in LoadFromStream, so links are taken in the order their
    // ids were read.
    NiPSysModifier::ResolveLinks(stream);
    m_pkGravityObj = NiPSysResolveSceneObject(stream, "a gravity modifier's gravity object is not a scene object.");
}

void NiPSysGravityModifier::SaveToStream(NifStream& stream)
{
    NiPSysModifier::SaveToStream(stream);
    stream.WriteLinkId(m_pkGravityObj);
    m_kGravityAxis.SaveBinary(stream);
    stream.Write(m_fDecay);
    stream.Write(m_fStrength);
    stream.Write(m_uiForceType);
    stream.Write(m_fTurbulence);
    stream.Write(m_fTurbulenceScale);
}

bool NiPSysGravityModifier::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysModifier::IsEqualTo(other)) {
        return false;
    }
    const auto* gravity = static_cast<const NiPSysGravityModifier*>(other);
    return NiPSysLinksEqual(m_pkGravityObj, gravity->m_pkGravityObj) && m_kGravityAxis == gravity->m_kGravityAxis &&
           m_fDecay == gravity->m_fDecay && m_fStrength == gravity->m_fStrength &&
           m_uiForceType == gravity->m_uiForceType && m_fTurbulence == gravity->m_fTurbulence &&
           m_fTurbulenceScale == gravity->m_fTurbulenceScale;
}

void NiPSysGravityModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringText("Gravity Object", NiPSysNameOrNone(m_pkGravityObj)));
    strings.Add(m_kGravityAxis.DebugString("Gravity Axis"));
    strings.Add(DebugStringFloat("Decay", m_fDecay));
    strings.Add(DebugStringFloat("Strength", m_fStrength));
    strings.Add(DebugStringFloat("Turbulence", m_fTurbulence));
    strings.Add(DebugStringFloat("TurbulenceScale", m_fTurbulenceScale));
    const char* type = m_uiForceType == FORCE_PLANAR      ? "FORCE_PLANAR"
                       : m_uiForceType == FORCE_SPHERICAL ? "FORCE_SPHERICAL"
                                                          : "Unknown";
    strings.Add(DebugStringText("Force Type", type));
}
