/*
 * Copies, streams, compares and describes the wireframe flag word, with the NiProperty part
 * handled first when loading, saving, comparing and describing.
 */
#include "engine/main/scene/NiWireframeProperty.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiWireframeProperty, NiProperty);

NiObject* NiWireframeProperty::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiWireframeProperty();
    CopyMembers(copy, context);
    copy->m_usFlags = m_usFlags;
    return copy;
}

void NiWireframeProperty::LoadFromStream(NifStream& stream)
{
    NiProperty::LoadFromStream(stream);
    // The whole word is read, whatever the file version, so bits other than the switch survive a
    // load and a save.
    stream.Read(m_usFlags);
}

void NiWireframeProperty::SaveToStream(NifStream& stream)
{
    NiProperty::SaveToStream(stream);
    stream.Write(m_usFlags);
}

bool NiWireframeProperty::IsEqualTo(const NiObject* other) const
{
    if (!NiProperty::IsEqualTo(other)) {
        return false;
    }
    const auto* property = NiTypeCastTo<NiWireframeProperty>(const_cast<NiObject*>(other));
    // Flags 0x0001 and 0x0003 are equal here, because only the switch counts.
    return property && GetWireframe() == property->GetWireframe();
}

void NiWireframeProperty::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiProperty::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringBool("m_bWireframe", GetWireframe()));
}
