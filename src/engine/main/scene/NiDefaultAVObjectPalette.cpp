/*
 * Maps names to scene objects through a hash map that is filled on demand from a scene root.
 * GetAVObject consults the map first and falls back to a search below the root, storing hits
 * through SetAVObject, which loading and cloning also use. The map and the root pointer do not
 * keep the objects alive, so whoever owns the scene must outlast the lookups. Cloning takes two
 * steps: CreateClone registers an empty copy, and CloneFixup fills it once the clones of the scene
 * objects can be found.
 */
#include "engine/main/scene/NiDefaultAVObjectPalette.h"

#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiDefaultAVObjectPalette, NiAVObjectPalette);

NiDefaultAVObjectPalette::NiDefaultAVObjectPalette(NiAVObject* scene) : m_pkScene(scene)
{
}

NiDefaultAVObjectPalette::~NiDefaultAVObjectPalette()
{
    m_kHash.RemoveAll();
}

NiAVObject* NiDefaultAVObjectPalette::GetAVObject(const char* name)
{
    if (!name) {
        return nullptr;
    }
    NiAVObject* object = nullptr;
    if (m_kHash.Lookup(name, object)) {
        return object;
    }
    if (!m_pkScene) {
        return nullptr;
    }
    {
        const NiSharedString handle(name);
        object = m_pkScene->FindByName(handle);
    }
    // Only hits are remembered. A name that was not found is searched again on the next call, so
    // an object added to the scene later can still be found.
    if (object) {
        SetAVObject(name, object);
    }
    return object;
}

void NiDefaultAVObjectPalette::SetAVObject(const char* name, NiAVObject* object)
{
    if (!name) {
        return;
    }
    // Null never enters the map by this route, so a remembered name stands for an object.
    if (object) {
        m_kHash.SetAt(name, object);
    } else {
        m_kHash.Remove(name);
    }
}

bool NiDefaultAVObjectPalette::Contains(const char* name) const
{
    NiAVObject* object = nullptr;
    return name && m_kHash.Lookup(name, object);
}

// --- stream ----------------------------------------------------------------------------------------

void NiDefaultAVObjectPalette::LoadFromStream(NifStream& stream)
{
    NiAVObjectPalette::LoadFromStream(stream);
    // The objects of a file exist before their contents are read, so links resolve at once.
    NiObject* root = stream.ReadPlainLinkedObject();
    if (root && !NiIsKindOf(NiAVObject::ms_kRTTI, root)) {
        stream.SetReadError("a palette's scene link names an object that is not a scene object.");
        return;
    }
    m_pkScene = static_cast<NiAVObject*>(root);
    uint32_t count = 0;
    // With 4 bytes for the length and 4 for the link, 10 entries take at least 80 bytes.
    if (!stream.ReadCount(count, 8)) {  // each entry: a length word and a link at least
        return;
    }
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
        char* name = stream.ReadCString();
        NiObject* linked = stream.ReadPlainLinkedObject();
        auto* object = NiTypeCastTo<NiAVObject>(linked);
        // A link to the wrong kind of object is an error and ends the loop, while a null link or
        // an empty name just drops that entry. For a name that occurs twice, the later entry
        // replaces the earlier one.
        if (linked && !object) {
            stream.SetReadError("a palette entry names an object that is not a scene object.");
        } else if (name && name[0] != '\0' && object) {
            SetAVObject(name, object);
        }
        // Reached on the error path too, so the name is released in each case. The map holds its
        // own copy of the key.
        NiMemFree(name);
    }
}

void NiDefaultAVObjectPalette::SaveToStream(NifStream& stream)
{
    NiAVObjectPalette::SaveToStream(stream);
    stream.WriteLinkId(m_pkScene);
    stream.Write(static_cast<uint32_t>(m_kHash.GetCount()));
    for (NiTMapIterator pos = m_kHash.GetFirstPos(); pos;) {
        const char* name = nullptr;
        NiAVObject* object = nullptr;
        m_kHash.GetNext(pos, name, object);
        stream.WriteString(name);
        stream.WriteLinkId(object);
    }
}

// --- equality, debug listing, cloning --------------------------------------------------------------

bool NiDefaultAVObjectPalette::IsEqualTo(const NiObject* other) const
{
    if (!NiAVObjectPalette::IsEqualTo(other)) {
        return false;
    }
    // The other palette may fill itself while answering.
    auto* palette = static_cast<NiDefaultAVObjectPalette*>(const_cast<NiObject*>(other));
    // Counts are compared before the loop because the lookups below can add entries to the other
    // palette.
    if (m_kHash.GetCount() != palette->m_kHash.GetCount()) {
        return false;
    }
    for (NiTMapIterator pos = m_kHash.GetFirstPos(); pos;) {
        const char* name = nullptr;
        NiAVObject* object = nullptr;
        m_kHash.GetNext(pos, name, object);
        // Any object will do, not the same one. With {a, b} here and {a, c} there, the counts
        // match at 2, and b still passes if the other palette's scene search finds it.
        if (!palette->GetAVObject(name)) {
            return false;
        }
    }
    return true;
}

void NiDefaultAVObjectPalette::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiAVObjectPalette::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}

NiObject* NiDefaultAVObjectPalette::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiDefaultAVObjectPalette(nullptr);
    context.RegisterClone(this, copy);
    return copy;
}

void NiDefaultAVObjectPalette::CloneFixup(NiCloneContext& context)
{
    NiAVObjectPalette::CloneFixup(context);
    auto* copy = static_cast<NiDefaultAVObjectPalette*>(context.FindClone(this));
    if (!copy) {
        return;
    }
    // The root is set apart from the entries: it falls back to the original scene, whereas an
    // entry without a cloned object is left for a later search by name.
    if (NiObject* rootCopy = context.FindClone(m_pkScene)) {
        copy->m_pkScene = static_cast<NiAVObject*>(rootCopy);
    } else {
        copy->m_pkScene = m_pkScene;  // the same scene stays searchable
    }
    for (NiTMapIterator pos = m_kHash.GetFirstPos(); pos;) {
        const char* name = nullptr;
        NiAVObject* object = nullptr;
        m_kHash.GetNext(pos, name, object);
        if (NiObject* objectCopy = context.FindClone(object)) {
            copy->SetAVObject(name, static_cast<NiAVObject*>(objectCopy));
        }
    }
}
