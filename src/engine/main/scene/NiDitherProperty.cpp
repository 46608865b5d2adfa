/*
 * Carries a property's flags word through cloning, loading and saving, and compares two properties
 * by their dithering state. The flags follow the base class's data in the stream, so reading and
 * writing must keep that order.
 */
#include "engine/main/scene/NiDitherProperty.h"

#include "engine/main/object/NifStream.h"

NI_IMPLEMENT_RTTI(NiDitherProperty, NiProperty);

NiObject* NiDitherProperty::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiDitherProperty();
    CopyMembers(copy, context);
    copy->m_usFlags = m_usFlags;
    return copy;
}

void NiDitherProperty::LoadFromStream(NifStream& stream)
{
    NiProperty::LoadFromStream(stream);
    stream.Read(m_usFlags);
}

void NiDitherProperty::SaveToStream(NifStream& stream)
{
    NiProperty::SaveToStream(stream);
    stream.Write(m_usFlags);
}

bool NiDitherProperty::IsEqualTo(const NiObject* other) const
{
    if (!NiProperty::IsEqualTo(other)) {
        return false;
    }
    const auto* property = NiTypeCastTo<NiDitherProperty>(const_cast<NiObject*>(other));
    // Compares the reported dithering state instead of the raw word; the checked cast turns
    // another type into null, which counts as unequal.
    return property && GetDithering() == property->GetDithering();
}

void NiDitherProperty::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiProperty::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringBool("m_bDither", GetDithering()));
}
