/*
 * Copies, streams, compares and lists the alpha property, whose whole content is a packed flag
 * word and a test reference byte. Cloning and streaming move the word unchanged, whereas
 * comparison masks it first and the debug listing unpacks it through the getters.
 */
#include "engine/main/scene/NiAlphaProperty.h"

#include "engine/main/object/NifStream.h"

#include <iterator>

NI_IMPLEMENT_RTTI(NiAlphaProperty, NiProperty);

namespace {

// Indexed by AlphaFunction value, so the order must follow the enum. The assertion below catches a
// wrong count but not swapped names.
constexpr const char* BLEND_NAMES[] = {
    "ALPHA_ONE",         "ALPHA_ZERO",          "ALPHA_SRCCOLOR",  "ALPHA_INVSRCCOLOR",
    "ALPHA_DESTCOLOR",   "ALPHA_INVDESTCOLOR",  "ALPHA_SRCALPHA",  "ALPHA_INVSRCALPHA",
    "ALPHA_DESTALPHA",   "ALPHA_INVDESTALPHA",  "ALPHA_SRCALPHASAT",
};
static_assert(std::size(BLEND_NAMES) == NiAlphaProperty::ALPHA_MAX_MODES);

constexpr const char* TEST_NAMES[] = {
    "TEST_ALWAYS", "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
    "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_NEVER",
};
static_assert(std::size(TEST_NAMES) == NiAlphaProperty::TEST_MAX_MODES);

// Every field of the flag word; bits 14 and 15 mean nothing.
constexpr uint16_t COMPARED_BITS = 0x3FFF;

} // namespace

NiObject* NiAlphaProperty::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiAlphaProperty();
    CopyMembers(copy, context);
    copy->m_usFlags = m_usFlags;
    copy->m_ucTestRef = m_ucTestRef;
    return copy;
}

void NiAlphaProperty::LoadFromStream(NifStream& stream)
{
    // The base part comes first, then the flags and the reference; SaveToStream must write in the
    // same order and widths.
    NiProperty::LoadFromStream(stream);
    stream.Read(m_usFlags);
    stream.Read(m_ucTestRef);
}

void NiAlphaProperty::SaveToStream(NifStream& stream)
{
    NiProperty::SaveToStream(stream);
    stream.Write(m_usFlags);
    stream.Write(m_ucTestRef);
}

bool NiAlphaProperty::IsEqualTo(const NiObject* other) const
{
    if (!NiProperty::IsEqualTo(other)) {
        return false;
    }
    const auto* alpha = NiTypeCastTo<NiAlphaProperty>(const_cast<NiObject*>(other));
    // For example, 0x00EC and 0xC0EC compare equal, since both give 0x00EC under the mask. The
    // cast result is tested first because it is null for another type.
    return alpha && (m_usFlags & COMPARED_BITS) == (alpha->m_usFlags & COMPARED_BITS) &&
           m_ucTestRef == alpha->m_ucTestRef;
}

void NiAlphaProperty::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiProperty::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringBool("m_bAlpha", GetAlphaBlending()));
    // The count goes along with the table because the four-bit field can hold 11 to 15, which have
    // no entry.
    strings.Add(DebugStringEnum("m_eSrcBlend", GetSrcBlendMode(), BLEND_NAMES, ALPHA_MAX_MODES));
    strings.Add(DebugStringEnum("m_eDestBlend", GetDestBlendMode(), BLEND_NAMES, ALPHA_MAX_MODES));
    strings.Add(DebugStringBool("m_bAlphaTest", GetAlphaTesting()));
    strings.Add(DebugStringEnum("m_eTestMode", GetTestMode(), TEST_NAMES, TEST_MAX_MODES));
    strings.Add(DebugStringUInt("m_ucTestRef", m_ucTestRef));
    strings.Add(DebugStringBool("m_bNoSorter", GetNoSorter()));
}
