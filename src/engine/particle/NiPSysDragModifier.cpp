/*
 * Slows particles along one axis only, leaving the velocity across that axis alone. Update brings
 * the drag object's world transform into the system's space once, then for each live particle
 * scales the percentage by distance and by the time since its last update before subtracting that
 * share of the axial component. The drag object is a plain pointer: a load fills it in
 * ResolveLinks, and a clone starts with the original's pointer until CloneFixup replaces it.
 */
#include "engine/particle/NiPSysDragModifier.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysData.h"
#include "engine/particle/NiPSysSceneLink.h"

NI_IMPLEMENT_RTTI(NiPSysDragModifier, NiPSysModifier);

void NiPSysDragModifier::Update(float time, NiPSysData* data)
{
    // Written as a negated comparison so that a NaN percentage also ends the call.
    if (!(m_fPercentage > 0.0f) || data->GetActiveVertexCount() == 0 || !m_pkDragObj) {
        return;
    }
    const NiTransform transform = NiPSysToSystemSpace(m_pkSystem, m_pkDragObj->GetWorldTransform());
    const NiPoint3 position = transform.m_Translate;
    NiPoint3 axis = transform.m_Rotate * m_kDragAxis;
    axis.Normalize();
    const float axisSquared = axis.Dot(axis);
    if (axisSquared == 0.0f) {
        return;  // a zero axis has no component to remove (and would divide 0 by 0)
    }
    // This may be 0, as with the default ranges, but then no particle reaches the division: a
    // distance above Range is also at or above RangeFalloff and is skipped.
    const float span = m_fRangeFalloff - m_fRange;

    const NiPoint3* positions = data->GetVertices();
    NiParticleInfo* infos = data->GetParticleInfo();
    for (uint16_t i = 0; i < data->GetActiveVertexCount(); ++i) {
        NiParticleInfo& info = infos[i];
        const float distance = (positions[i] - position).Length();
        float percentage = m_fPercentage;
        if (distance > m_fRange) {
            if (distance >= m_fRangeFalloff) {
                continue;
            }
            // With Range 10, RangeFalloff 20 and distance 15, half of the percentage is left.
            percentage *= 1.0f - (distance - m_fRange) / span;
        }
        const float along = info.m_kVelocity.Dot(axis);
        // k counts steps of 1/30 second: 1/15 second gives about 2, so a percentage of 0.05
        // removes about 0.1 of the axial component.
        const float k = (time - info.m_fLastUpdate) / 0.0333333f;
        if (k * percentage > 1.0f) {
            // Removes exactly the whole axial component. A share above 1 would turn the motion
            // along the axis around.
            info.m_kVelocity -= axis * (along / axisSquared);
        } else {
            info.m_kVelocity -= axis * (k * percentage * along / axisSquared);
        }
    }
}

NiObject* NiPSysDragModifier::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiPSysDragModifier();
    CopyMembers(copy, context);
    copy->m_pkDragObj = m_pkDragObj;
    copy->m_kDragAxis = m_kDragAxis;
    copy->m_fPercentage = m_fPercentage;
    copy->m_fRange = m_fRange;
    copy->m_fRangeFalloff = m_fRangeFalloff;
    return copy;
}

void NiPSysDragModifier::CloneFixup(NiCloneContext& context)
{
    NiPSysModifier::CloneFixup(context);
    // The fixup runs on the original, so the copy has to be looked up in the context; without one
    // there is nothing to repoint.
    auto* copy = static_cast<NiPSysDragModifier*>(context.FindClone(this));
    if (copy && copy != this) {
        copy->m_pkDragObj = NiPSysCopyOf(context, m_pkDragObj);
    }
}

void NiPSysDragModifier::LoadFromStream(NifStream& stream)
{
    NiPSysModifier::LoadFromStream(stream);
    // Only takes the link's place in the stream. The pointer itself is set in ResolveLinks.
    stream.ReadLinkId();
    m_kDragAxis.LoadBinary(stream);
    stream.Read(m_fPercentage);
    stream.Read(m_fRange);
    stream.Read(m_fRangeFalloff);
}

void NiPSysDragModifier::ResolveLinks(NifStream& stream)
{
    NiPSysModifier::ResolveLinks(stream);
    m_pkDragObj = NiPSysResolveSceneObject(stream, "a drag modifier's drag object is not a scene object.");
}

void NiPSysDragModifier::SaveToStream(NifStream& stream)
{
    NiPSysModifier::SaveToStream(stream);
    stream.WriteLinkId(m_pkDragObj);
    m_kDragAxis.SaveBinary(stream);
    stream.Write(m_fPercentage);
    stream.Write(m_fRange);
    stream.Write(m_fRangeFalloff);
}

bool NiPSysDragModifier::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysModifier::IsEqualTo(other)) {
        return false;
    }
    const auto* drag = static_cast<const NiPSysDragModifier*>(other);
    return NiPSysLinksEqual(m_pkDragObj, drag->m_pkDragObj) && m_kDragAxis == drag->m_kDragAxis &&
           m_fPercentage == drag->m_fPercentage && m_fRange == drag->m_fRange &&
           m_fRangeFalloff == drag->m_fRangeFalloff;
}

void NiPSysDragModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringText("Drag Object", NiPSysNameOrNone(m_pkDragObj)));
    strings.Add(m_kDragAxis.DebugString("Drag Axis"));
    strings.Add(DebugStringFloat("Percentage", m_fPercentage));
    strings.Add(DebugStringFloat("Range", m_fRange));
    strings.Add(DebugStringFloat("RangeFalloff", m_fRangeFalloff));
}
