/*
 * Supplies the default for each streaming and cloning step, most of them empty, so that a class
 * overrides only what it needs. Cloning runs CreateClone and then CloneFixup with one shared
 * context; StreamCopy instead goes through a save and a load in memory.
 */
#include "engine/main/object/NiObject.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

#include <cstring>

NI_IMPLEMENT_ROOT_RTTI(NiObject);

NiObject* NiObject::CreateClone(NiCloneContext&)
{
    return this;
}

void NiObject::LoadFromStream(NifStream& stream)
{
    if (stream.GetFileVersion() <= NIF_VERSION_10_1_0_113) {
        uint32_t groupId = 0;
        // The id is read even though the default SetLoadGroup ignores it, because the fields that
        // follow come after it in the file.
        stream.Read(groupId);
        SetLoadGroup(stream.GetGroupById(groupId));
    }
}

void NiObject::ResolveLinks(NifStream&)
{
}

bool NiObject::RegisterForSave(NifStream& stream)
{
    return stream.RegisterSaveObject(this);
}

void NiObject::SaveToStream(NifStream&)
{
}

bool NiObject::IsEqualTo(const NiObject* other) const
{
    // Compares type names only, no contents; overrides call this first and then compare their
    // members.
    return other && std::strcmp(GetType()->GetName(), other->GetType()->GetName()) == 0;
}

void NiObject::CollectDebugStrings(NiDebugStringList& strings) const
{
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringPointer("this", this));
    strings.Add(DebugStringUInt("m_uiRefCount", GetRefCount()));
}

void NiObject::CollectMemberDebugStrings(NiDebugStringList&) const
{
}

void NiObject::CloneFixup(NiCloneContext& context)
{
    context.MarkProcessed(this);
}

void NiObject::CompleteLoad(NifStream&)
{
}

void NiObject::DropLinksOfFailedLoad()
{
}

bool NiObject::MaySkipOnLoad() const
{
    return false;
}

const NiRunTimeType* NiObject::GetStreamType() const
{
    return GetType();
}

uint32_t NiObject::GetLoadGroupSize() const
{
    return 0;
}

NiGeometryDataGroup* NiObject::GetLoadGroup() const
{
    return nullptr;
}

void NiObject::SetLoadGroup(NiGeometryDataGroup*)
{
}

NiObject* NiObject::Clone()
{
    NiCloneContext context;
    return CloneWith(context);
}

NiObject* NiObject::CloneWith(NiCloneContext& context)
{
    NiObject* copy = CreateClone(context);
    // Runs on the source object, not on the copy; the context links the two.
    CloneFixup(context);
    return copy;
}

NiObject* NiObject::CreateSharedClone(NiCloneContext& context)
{
    // An object reached twice in one operation is thus copied once, provided its CreateClone
    // registered the first copy.
    if (NiObject* copy = context.FindClone(this)) {
        return copy;
    }
    return CreateClone(context);
}

NiPointer<NiObject> NiObject::StreamCopy()
{
    NifStream stream;
    stream.InsertTopObject(this);
    char* buffer = nullptr;
    uint32_t size = 0;
    NiPointer<NiObject> copy;
    // Each step runs only if the one before it succeeded; otherwise the result is a null pointer.
    if (stream.SaveBuffer(buffer, size) && stream.LoadBuffer(buffer, size) && stream.GetTopObjectCount() > 0) {
        // The counted pointer keeps the loaded object alive when the local stream is destroyed.
        copy = stream.GetTopObjectAt(0);
    }
    NiMemFree(buffer);
    return copy;
}
