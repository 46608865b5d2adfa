/*
 * Keeps a field's scene object, strength, attenuation and optional distance limit, and carries
 * them through cloning, streaming, comparison and debug output. The object link is settled in two
 * steps: LoadFromStream reads its id and ResolveLinks later sets the pointer, while CopyMembers
 * copies the original's pointer and CloneFixup then redirects it.
 */
#include "engine/particle/NiPSysFieldModifier.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NifStream.h"
#include "engine/particle/NiPSysSceneLink.h"

NI_IMPLEMENT_RTTI(NiPSysFieldModifier, NiPSysModifier);

// Sets the distance and its square together, 5 giving 25; assigning m_fMaxDistance alone would
// leave the square stale.
void NiPSysFieldModifier::SetMaxDistance(float value)
{
    m_fMaxDistance = value;
    m_fMaxDistanceSq = value * value;
}

// Needs a field object, as the pointer is followed directly. The result is worked out at each
// call, so it follows the object's current world transform.
NiTransform NiPSysFieldModifier::FieldTransform() const
{
    return NiPSysToSystemSpace(m_pkSystem, m_pkFieldObj->GetWorldTransform());
}

void NiPSysFieldModifier::CopyMembers(NiPSysFieldModifier* copy, NiCloneContext& context)
{
    NiPSysModifier::CopyMembers(copy, context);
    copy->m_pkFieldObj = m_pkFieldObj;
    copy->m_fMagnitude = m_fMagnitude;
    copy->m_fAttenuation = m_fAttenuation;
    copy->m_bUseMaxDistance = m_bUseMaxDistance;
    copy->SetMaxDistance(m_fMaxDistance);
}

void NiPSysFieldModifier::CloneFixup(NiCloneContext& context)
{
    NiPSysModifier::CloneFixup(context);
    // Runs on the original and writes into its copy. Nothing is done when the context has no copy
    // or maps the modifier to itself.
    auto* copy = static_cast<NiPSysFieldModifier*>(context.FindClone(this));
    if (copy && copy != this) {
        copy->m_pkFieldObj = NiPSysCopyOf(context, m_pkFieldObj);
    }
}

void NiPSysFieldModifier::LoadFromStream(NifStream& stream)
{
    NiPSysModifier::LoadFromStream(stream);
    // The id must be read here, between the base block and the magnitude, to match the order in
    // SaveToStream.
    stream.ReadLinkId();
    stream.Read(m_fMagnitude);
    stream.Read(m_fAttenuation);
    stream.Read(m_bUseMaxDistance);
    // Read into a local so that SetMaxDistance also derives the square, which the file does not
    // hold.
    float maxDistance = 0.0f;
    stream.Read(maxDistance);
    SetMaxDistance(maxDistance);
}

void NiPSysFieldModifier::ResolveLinks(NifStream& stream)
{
    // The base goes first because links are resolved in the order their ids were read.
    NiPSysModifier::ResolveLinks(stream);
    m_pkFieldObj = NiPSysResolveSceneObject(stream, "a field modifier's field object is not a scene object.");
}

void NiPSysFieldModifier::SaveToStream(NifStream& stream)
{
    NiPSysModifier::SaveToStream(stream);
    stream.WriteLinkId(m_pkFieldObj);
    stream.Write(m_fMagnitude);
    stream.Write(m_fAttenuation);
    stream.Write(m_bUseMaxDistance);
    stream.Write(m_fMaxDistance);
}

bool NiPSysFieldModifier::IsEqualTo(const NiObject* other) const
{
    if (!NiPSysModifier::IsEqualTo(other)) {
        return false;
    }
    const auto* field = static_cast<const NiPSysFieldModifier*>(other);
    // Floats are compared exactly, so a NaN makes a modifier unequal even to itself. The square
    // follows from the distance and needs no test.
    return NiPSysLinksEqual(m_pkFieldObj, field->m_pkFieldObj) && m_fMagnitude == field->m_fMagnitude &&
           m_fAttenuation == field->m_fAttenuation && m_bUseMaxDistance == field->m_bUseMaxDistance &&
           m_fMaxDistance == field->m_fMaxDistance;
}

void NiPSysFieldModifier::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiPSysModifier::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringText("Field Object", NiPSysNameOrNone(m_pkFieldObj)));
    strings.Add(DebugStringFloat("Magnitude", m_fMagnitude));
    strings.Add(DebugStringFloat("Attenuation", m_fAttenuation));
    strings.Add(DebugStringBool("Use Max Distance", m_bUseMaxDistance));
    strings.Add(DebugStringFloat("Max Distance", m_fMaxDistance));
}
