/*
 * Keeps the fog switch and function in one flag word, which cloning and streaming carry whole
 * while equality looks only at the bits in use. Load and save handle the fields in the same order,
 * so a change to one needs the same change in the other.
 */
#include "engine/main/scene/NiFogProperty.h"

#include "engine/main/object/NifStream.h"

#include <iterator>

NI_IMPLEMENT_RTTI(NiFogProperty, NiProperty);

namespace {

constexpr const char* FUNCTION_NAMES[] = {"FOG_Z_LINEAR", "FOG_RANGE_SQ", "FOG_VERTEX_ALPHA"};
// A fog function added to the enum without a name here stops the build.
static_assert(std::size(FUNCTION_NAMES) == NiFogProperty::FOG_MAX_MODES);

// 0x0001 | 0x0006 gives 0x0007, so flag words 0x0009 and 0x0001 count as equal: bit 3 is masked
// away.
constexpr uint16_t COMPARED_BITS = NiFogProperty::FOG_MASK | NiFogProperty::FOG_FUNC_MASK;

} // namespace

NiObject* NiFogProperty::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiFogProperty();
    CopyMembers(copy, context);
    copy->m_usFlags = m_usFlags;
    copy->m_fDepth = m_fDepth;
    copy->m_kColor = m_kColor;
    return copy;
}

void NiFogProperty::LoadFromStream(NifStream& stream)
{
    NiProperty::LoadFromStream(stream);
    stream.Read(m_usFlags);
    stream.Read(m_fDepth);
    m_kColor.LoadBinary(stream);
}

void NiFogProperty::SaveToStream(NifStream& stream)
{
    NiProperty::SaveToStream(stream);
    stream.Write(m_usFlags);
    stream.Write(m_fDepth);
    m_kColor.SaveBinary(stream);
}

bool NiFogProperty::IsEqualTo(const NiObject* other) const
{
    if (!NiProperty::IsEqualTo(other)) {
        return false;
    }
    // The cast drops const only for the type check; nothing is written. A failed check gives null,
    // hence unequal.
    const auto* fog = NiTypeCastTo<NiFogProperty>(const_cast<NiObject*>(other));
    return fog && (m_usFlags & COMPARED_BITS) == (fog->m_usFlags & COMPARED_BITS) && m_fDepth == fog->m_fDepth &&
           m_kColor == fog->m_kColor;
}

void NiFogProperty::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiProperty::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringBool("Enable", GetFog()));
    strings.Add(DebugStringFloat("Depth", m_fDepth));
    strings.Add(DebugStringEnum("Function", GetFogFunction(), FUNCTION_NAMES, FOG_MAX_MODES));
    strings.Add(m_kColor.DebugString("Color"));
}
