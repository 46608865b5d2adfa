/*
 * Clones, streams, compares and prints a shading property whose own state is one 16-bit flag word;
 * the base class part goes first throughout, so in the stream the word follows the NiProperty
 * data.
 */
#include "engine/main/scene/NiShadeProperty.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiShadeProperty, NiProperty);

NiObject* NiShadeProperty::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiShadeProperty();
    CopyMembers(copy, context);
    copy->m_usFlags = m_usFlags;
    return copy;
}

void NiShadeProperty::LoadFromStream(NifStream& stream)
{
    NiProperty::LoadFromStream(stream);
    stream.Read(m_usFlags);
}

void NiShadeProperty::SaveToStream(NifStream& stream)
{
    NiProperty::SaveToStream(stream);
    stream.Write(m_usFlags);
}

bool NiShadeProperty::IsEqualTo(const NiObject* other) const
{
    if (!NiProperty::IsEqualTo(other)) {
        return false;
    }
    const auto* property = NiTypeCastTo<NiShadeProperty>(const_cast<NiObject*>(other));
    // Compares only bit 0, so flags 0x0001 and 0x0003 count as equal; a failed cast makes the
    // objects unequal.
    return property && GetSmooth() == property->GetSmooth();
}

void NiShadeProperty::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiProperty::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringBool("m_bSmooth", GetSmooth()));
}
