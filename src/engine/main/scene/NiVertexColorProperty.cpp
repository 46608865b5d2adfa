/*
 * Copies, streams, compares and describes a property whose whole state is one flag word. Loading,
 * saving, comparing and describing run the NiProperty part first, so the base data precedes the
 * flags in a stream. The two modes are unpacked from the word only for the debug strings.
 */
#include "engine/main/scene/NiVertexColorProperty.h"

#include "engine/main/object/NifStream.h"

#include <iterator>

NI_IMPLEMENT_RTTI(NiVertexColorProperty, NiProperty);

namespace {

constexpr const char* SOURCE_NAMES[] = {"SOURCE_IGNORE", "SOURCE_EMISSIVE", "SOURCE_AMB_DIFF"};
// Stops the build when a mode is added to the enum without a name here.
static_assert(std::size(SOURCE_NAMES) == NiVertexColorProperty::SOURCE_NUM_MODES);

constexpr const char* LIGHTING_NAMES[] = {"LIGHTING_E", "LIGHTING_E_A_D"};
static_assert(std::size(LIGHTING_NAMES) == NiVertexColorProperty::LIGHTING_NUM_MODES);

constexpr uint16_t COMPARED_BITS = NiVertexColorProperty::LIGHTING_MASK | NiVertexColorProperty::SOURCE_MASK;

} // namespace

NiObject* NiVertexColorProperty::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiVertexColorProperty();
    CopyMembers(copy, context);
    copy->m_usFlags = m_usFlags;
    return copy;
}

void NiVertexColorProperty::LoadFromStream(NifStream& stream)
{
    NiProperty::LoadFromStream(stream);
    stream.Read(m_usFlags);
    // Older files repeat both modes after the flags. They must be read in this order, and they
    // replace the bits just loaded: flags 0x0008 with source 2 and lighting 0 end as 0x0020.
    if (stream.GetFileVersion() <= NIF_VERSION_20_1_0_1) {
        uint32_t source = 0;
        uint32_t lighting = 0;
        stream.Read(source);
        SetField(m_usFlags, SOURCE_MASK, SOURCE_POS, source);
        stream.Read(lighting);
        SetField(m_usFlags, LIGHTING_MASK, LIGHTING_POS, lighting);
    }
}

void NiVertexColorProperty::SaveToStream(NifStream& stream)
{
    NiProperty::SaveToStream(stream);
    stream.Write(m_usFlags);
}

bool NiVertexColorProperty::IsEqualTo(const NiObject* other) const
{
    if (!NiProperty::IsEqualTo(other)) {
        return false;
    }
    const auto* vertexColor = NiTypeCastTo<NiVertexColorProperty>(const_cast<NiObject*>(other));
    // 0x0008 and 0x0009 compare equal, since bit 0 lies outside the mask.
    return vertexColor && (m_usFlags & COMPARED_BITS) == (vertexColor->m_usFlags & COMPARED_BITS);
}

void NiVertexColorProperty::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiProperty::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringEnum("Source Mode", GetSourceMode(), SOURCE_NAMES, SOURCE_NUM_MODES));
    strings.Add(DebugStringEnum("Lighting Mode", GetLightingMode(), LIGHTING_NAMES, LIGHTING_NUM_MODES));
}
