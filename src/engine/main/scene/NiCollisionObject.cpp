/*
 * Keeps a collision object's plain back pointer to its scene object in step through attachment,
 * linking and saving. The owner travels through a file as one link ID after the base class's data:
 * LoadFromStream takes it in, ResolveLinks turns it into a pointer, and both must keep the order
 * that SaveToStream writes.
 */
#include "engine/main/scene/NiCollisionObject.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiCollisionObject, NiObject);

NiCollisionObject::NiCollisionObject(NiAVObject* owner)
{
    NiCollisionObject::SetSceneGraphObject(owner);
}

void NiCollisionObject::SetSceneGraphObject(NiAVObject* owner)
{
    m_pkSceneObject = owner;
    // The test ends the mutual attachment: an owner that already holds this object is not called
    // again.
    if (owner && owner->GetCollisionObject() != this) {
        owner->SetCollisionObject(this);
    }
}

void NiCollisionObject::Initialize(void*)
{
}

void NiCollisionObject::ConvertForVersion(uint32_t, uint32_t)
{
}

void NiCollisionObject::LoadFromStream(NifStream& stream)
{
    NiObject::LoadFromStream(stream);
    stream.ReadLinkId();  // owner
}

void NiCollisionObject::ResolveLinks(NifStream& stream)
{
    NiObject::ResolveLinks(stream);
    NiObject* linked = stream.GetNextPlainLinkedObject();
    if (linked && !NiIsKindOf(NiAVObject::ms_kRTTI, linked)) {
        stream.SetReadError("a collision object's owner link names an object that is not a scene object.");
        return;
    }
    // A null link passes the type check above and leaves the object without an owner.
    m_pkSceneObject = static_cast<NiAVObject*>(linked);
}

bool NiCollisionObject::RegisterForSave(NifStream& stream)
{
    if (!NiObject::RegisterForSave(stream)) {
        return false;
    }
    if (m_pkSceneObject) {
        // Registering the owner lets the link ID written by SaveToStream refer to an object in the
        // file.
        m_pkSceneObject->RegisterForSave(stream);
    }
    return true;
}

void NiCollisionObject::SaveToStream(NifStream& stream)
{
    NiObject::SaveToStream(stream);
    stream.WriteLinkId(m_pkSceneObject);
}

bool NiCollisionObject::IsEqualTo(const NiObject* other) const
{
    if (!NiObject::IsEqualTo(other)) {
        return false;
    }
    const auto* collision = static_cast<const NiCollisionObject*>(other);
    // Which owner it is does not matter, so objects on two different scene objects can be equal.
    return (m_pkSceneObject == nullptr) == (collision->m_pkSceneObject == nullptr);
}

void NiCollisionObject::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringPointer("m_pkSceneObject", m_pkSceneObject));
}

void NiCollisionObject::CopyMembers(NiCollisionObject* copy, NiCloneContext& context)
{
    context.RegisterClone(this, copy);
}
