/*
 * Clones, streams, compares and prints a specular switch held in one 16-bit flag word; the
 * NiProperty part comes first throughout, and the stream order must stay the same in load and
 * save.
 */
#include "engine/main/scene/NiSpecularProperty.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiSpecularProperty, NiProperty);

NiObject* NiSpecularProperty::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiSpecularProperty();
    CopyMembers(copy, context);
    // The whole word is copied, including the bits that equality ignores.
    copy->m_usFlags = m_usFlags;
    return copy;
}

void NiSpecularProperty::LoadFromStream(NifStream& stream)
{
    NiProperty::LoadFromStream(stream);
    stream.Read(m_usFlags);
}

void NiSpecularProperty::SaveToStream(NifStream& stream)
{
    NiProperty::SaveToStream(stream);
    stream.Write(m_usFlags);
}

bool NiSpecularProperty::IsEqualTo(const NiObject* other) const
{
    if (!NiProperty::IsEqualTo(other)) {
        return false;
    }
    const auto* property = NiTypeCastTo<NiSpecularProperty>(const_cast<NiObject*>(other));
    // Only the switch itself is compared, and a failed cast gives false.
    return property && GetSpecular() == property->GetSpecular();
}

void NiSpecularProperty::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiProperty::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringBool("m_bSpec", GetSpecular()));
}
