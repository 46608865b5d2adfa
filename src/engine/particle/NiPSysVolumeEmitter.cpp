/*
 * Supplies what volume emitters share: the link to an emitter object and the step from that
 * object's space to the system's. PlaceNewParticle builds the transform and leaves the choice of
 * the point to the derived class's PlaceInVolume. The link is read as an id, turned into a pointer
 * in ResolveLinks, and redirected in CloneFixup when the object was cloned too.
 */
#include "engine/particle/NiPSysVolumeEmitter.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysSceneLink.h"
#include "engine/particle/NiParticleSystem.h"

NI_IMPLEMENT_RTTI(NiPSysVolumeEmitter, NiPSysEmitter);

void NiPSysVolumeEmitter::PlaceNewParticle(NiPoint3& position, NiParticleInfo& info)
{
    NiTransform transform;
    if (m_pkEmitterObj && m_pkSystem) {
        transform = NiPSysToSystemSpace(m_pkSystem, m_pkEmitterObj->GetWorldTransform());
    }
    // The particle's velocity is passed by reference, so the derived class rewrites it in place.
    PlaceInVolume(transform, position, info.m_kVelocity);
}

void NiPSysVolumeEmitter::CopyMembers(NiPSysVolumeEmitter* copy, NiCloneContext& context)
{
    NiPSysEmitter::CopyMembers(copy, context);
    // Shares the original's object for now; CloneFixup may replace it later.
    copy->m_pkEmitterObj = m_pkEmitterObj;
}

void NiPSysVolumeEmitter::LoadFromStream(NifStream& stream)
{
    NiPSysEmitter::LoadFromStream(stream);
    stream.ReadLinkId();
}

void NiPSysVolumeEmitter::ResolveLinks(NifStream& stream)
{
    // The base resolves its links first, in the same order as LoadFromStream reads them.
    NiPSysEmitter::ResolveLinks(stream);
    m_pkEmitterObj = NiPSysResolveSceneObject(stream, "a volume emitter's emitter object is not a scene object.");
}

bool NiPSysVolumeEmitter::RegisterForSave(NifStream& stream)
{
    if (!NiPSysEmitter::RegisterForSave(stream)) {
        return false;
    }
    if (m_pkEmitterObj) {
        // Registers the object that SaveToStream refers to by link id. This is not reached when
        // the base refuses the registration.
        m_pkEmitterObj->RegisterForSave(stream);
    }
    return true;
}

void NiPSysVolumeEmitter::SaveToStream(NifStream& stream)
{
    NiPSysEmitter::SaveToStream(stream);
    stream.WriteLinkId(m_pkEmitterObj);
}

bool NiPSysVolumeEmitter::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysEmitter::IsEqualTo(other)) {
        return false;
    }
    const auto* emitter = static_cast<const NiPSysVolumeEmitter*>(other);
    return (m_pkEmitterObj == nullptr) == (emitter->m_pkEmitterObj == nullptr);
}

void NiPSysVolumeEmitter::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysEmitter::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    if (m_pkEmitterObj) {
        strings.Add(DebugStringText("Emitter Object", m_pkEmitterObj->GetName().CStr()));
    }
}

void NiPSysVolumeEmitter::CloneFixup(NiCloneContext& context)
{
    NiPSysEmitter::CloneFixup(context);
    auto* copy = static_cast<NiPSysVolumeEmitter*>(context.FindClone(this));
    if (copy && copy != this && m_pkEmitterObj) {
        // Without a clone of the emitter object, the copy goes on using the original's. The cast
        // holds because a clone has the class of its source.
        if (NiObject* objectCopy = context.FindClone(m_pkEmitterObj)) {
            copy->m_pkEmitterObj = static_cast<NiAVObject*>(objectCopy);
        }
    }
}
