// NiAVObject: NIF stream, equality, debug listing and cloning.
#include "engine/main/scene/NiAVObject.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiCollisionObject.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

namespace {

// Files before this version may have NoSort set by accident; it is cleared when they are read.
constexpr uint32_t NIF_VERSION_NO_SORT_KEPT = NifPackVersion(20, 0, 0, 4);

} // namespace

// The read order must mirror SaveToStream field by field, since the stream carries no field names.
void NiAVObject::LoadFromStream(NifStream& stream)
{
    NiObjectNET::LoadFromStream(stream);
    stream.Read(m_uFlags);
    // Whether an object is a node is its class's to say (NiNode sets the bit again), never the file's:
    // the bit lets code treat the object as an NiNode.
    SetBit(IS_NODE_MASK, false);
    m_kLocal.m_Translate.LoadBinary(stream);
    m_kLocal.m_Rotate.LoadBinary(stream);
    stream.Read(m_kLocal.m_fScale);
    // Links are only noted as ids at this stage. ResolveLinks takes them back in the same order:
    // property count, property links, then the collision link.
    stream.ReadLinkIdArray();  // properties
    stream.ReadLinkId();       // collision object
    if (stream.GetFileVersion() < NIF_VERSION_NO_SORT_KEPT) {
        SetNoSort(false);
    }
}

void NiAVObject::ResolveLinks(NifStream& stream)
{
    NiObjectNET::ResolveLinks(stream);
    const uint32_t count = stream.GetNextLinkId();
    // Testing the error state on each round stops a damaged count from driving the loop on after
    // the links have run out.
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
        NiObject* linked = stream.GetNextLinkedObject();
        // A null link has still used up its id, so skipping it keeps the following links in step.
        if (!linked) {
            continue;
        }
        auto* property = NiTypeCastTo<NiProperty>(linked);
        if (!property) {
            stream.SetReadError("a property link names an object that is not a property.");
            return;
        }
        AddProperty(property);
    }
    // After a failed read the next link cannot be relied on to be the collision link.
    if (stream.HasReadError()) {
        return;
    }
    NiObject* linked = stream.GetNextLinkedObject();
    // This check is what makes the static_cast below valid; a null link passes and leaves the
    // object without a collision object.
    if (linked && !NiIsKindOf(NiCollisionObject::ms_kRTTI, linked)) {
        stream.SetReadError("a collision link names an object that is not a collision object.");
        return;
    }
    // Assigned directly and not through SetCollisionObject, so the back pointer is not set by this
    // step.
    m_spCollisionObject = static_cast<NiCollisionObject*>(linked);
    if (m_spCollisionObject) {
        m_spCollisionObject->ConvertForVersion(stream.GetFileVersion(), 0);
    }
}

bool NiAVObject::RegisterForSave(NifStream& stream)
{
    // A false from the base ends the walk before the linked objects are visited. Their own results
    // are ignored below, so a property that answers false does not change the answer for this
    // object.
    if (!NiObjectNET::RegisterForSave(stream)) {
        return false;
    }
    for (NiTListIterator pos = m_kPropertyList.GetHeadPos(); pos;) {
        if (NiProperty* property = m_kPropertyList.GetNext(pos)) {
            property->RegisterForSave(stream);
        }
    }
    if (m_spCollisionObject) {
        m_spCollisionObject->RegisterForSave(stream);
    }
    return true;
}

void NiAVObject::SaveToStream(NifStream& stream)
{
    NiObjectNET::SaveToStream(stream);
    // The whole word is written, including the node bit that LoadFromStream clears again.
    stream.Write(m_uFlags);
    m_kLocal.m_Translate.SaveBinary(stream);
    m_kLocal.m_Rotate.SaveBinary(stream);  // snaps near-zero entries to 0 in this object too
    stream.Write(m_kLocal.m_fScale);
    // Tail first: the loader adds each at the head, which restores this order.
    stream.Write(static_cast<uint32_t>(m_kPropertyList.GetSize()));
    // A list A, B, C is written as C, B, A; adding each at the head on load gives C, then B, C,
    // then A, B, C. Empty entries are written as well, because the count above includes them and a
    // missing id would shift the collision link.
    for (NiTListIterator pos = m_kPropertyList.GetTailPos(); pos; pos = m_kPropertyList.GetPrevPos(pos)) {
        stream.WriteLinkId(m_kPropertyList.Get(pos));
    }
    stream.WriteLinkId(m_spCollisionObject);
}

bool NiAVObject::IsEqualTo(const NiObject* other) const
{
    if (!NiObjectNET::IsEqualTo(other)) {
        return false;
    }
    const auto* object = static_cast<const NiAVObject*>(other);  // same type name as this
    if (GetAppCulled() != object->GetAppCulled() || m_kLocal != object->m_kLocal) {
        return false;
    }
    // Equal sizes let the loop below walk both lists in step and end on both together.
    if (m_kPropertyList.GetSize() != object->m_kPropertyList.GetSize()) {
        return false;
    }
    NiTListIterator theirs = object->m_kPropertyList.GetHeadPos();
    for (NiTListIterator mine = m_kPropertyList.GetHeadPos(); mine && theirs;) {
        NiProperty* a = m_kPropertyList.GetNext(mine);
        NiProperty* b = object->m_kPropertyList.GetNext(theirs);
        // The same pointer, or two empty entries, counts as equal without a deeper comparison. The
        // order matters: the same properties in another sequence make the objects unequal.
        if (a != b && (!a || !a->IsEqualTo(b))) {
            return false;
        }
    }
    // If either side lacks a collision object, the two are equal only when both do; past this
    // point both pointers can be followed.
    if (!m_spCollisionObject || !object->m_spCollisionObject) {
        return !m_spCollisionObject && !object->m_spCollisionObject;
    }
    return m_spCollisionObject->IsEqualTo(object->m_spCollisionObject);
}

void NiAVObject::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObjectNET::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringBool("m_bAppCulled", GetAppCulled()));
    strings.Add(m_kLocal.m_Translate.DebugString("m_localTranslate"));
    strings.Add(m_kLocal.m_Rotate.DebugString("m_localRotate"));
    strings.Add(DebugStringFloat("m_fLocalScale", m_kLocal.m_fScale));
    // World values are printed as stored. Nothing is recomputed here, so they can lag behind a
    // local transform changed since the last update.
    strings.Add(m_kWorld.m_Translate.DebugString("m_worldTranslate"));
    strings.Add(m_kWorld.m_Rotate.DebugString("m_worldRotate"));
    strings.Add(DebugStringFloat("m_worldScale", m_kWorld.m_fScale));
    strings.Add(m_kWorldBound.DebugString("m_kWorldBound"));
    strings.Add(DebugStringBool("SelUpdate", GetSelectiveUpdate()));
    strings.Add(DebugStringBool("SelUpdateTransforms", GetSelectiveUpdateTransforms()));
    strings.Add(DebugStringBool("SelUpdateRigid", GetSelectiveUpdateRigid()));
    strings.Add(DebugStringBool("SelUpdatePropControllers", GetSelectiveUpdatePropertyControllers()));
    for (NiTListIterator pos = m_kPropertyList.GetHeadPos(); pos;) {
        const NiProperty* property = m_kPropertyList.GetNext(pos);
        if (property) {
            strings.Add(DebugStringPointer(property->GetType()->GetName(), property));
        }
    }
    if (m_spCollisionObject) {
        strings.Add(DebugStringPointer("m_spCollisionObject", m_spCollisionObject));
    }
}

void NiAVObject::CopyMembers(NiAVObject* copy, NiCloneContext& context)
{
    NiObjectNET::CopyMembers(copy, context);
    copy->m_uFlags = m_uFlags;
    copy->m_kLocal = m_kLocal;
    // Walking from the tail while AddProperty inserts at the head keeps the order: A, B is visited
    // as B, A and ends up as A, B. Walking from the head would reverse it and change which
    // duplicate wins.
    for (NiTListIterator pos = m_kPropertyList.GetTailPos(); pos; pos = m_kPropertyList.GetPrevPos(pos)) {
        if (NiProperty* property = m_kPropertyList.Get(pos)) {
            copy->AddProperty(static_cast<NiProperty*>(property->CreateSharedClone(context)));
        }
    }
    // Going through SetCollisionObject makes the cloned collision object point back at the copy
    // and not at this object.
    if (m_spCollisionObject) {
        copy->SetCollisionObject(static_cast<NiCollisionObject*>(m_spCollisionObject->CreateClone(context)));
    }
}

void NiAVObject::CloneFixup(NiCloneContext& context)
{
    NiObjectNET::CloneFixup(context);
    for (NiTListIterator pos = m_kPropertyList.GetHeadPos(); pos;) {
        NiProperty* property = m_kPropertyList.GetNext(pos);
        // One property can hang on several objects, so one that the context already reports as
        // processed is passed over.
        if (property && !context.IsProcessed(property)) {
            property->CloneFixup(context);
        }
    }
    if (m_spCollisionObject) {
        m_spCollisionObject->CloneFixup(context);
    }
}
