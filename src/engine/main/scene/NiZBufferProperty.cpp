/*
 * Copies, streams, compares and describes the depth settings, all held in one flag word. Loading
 * and saving go through NiProperty first, so its data stands before the flags in a stream. Old
 * files carry the comparison a second time, and loading merges it into the word.
 */
#include "engine/main/scene/NiZBufferProperty.h"

#include "engine/main/object/NifStream.h"

#include <iterator>

NI_IMPLEMENT_RTTI(NiZBufferProperty, NiProperty);

namespace {

constexpr const char* TEST_NAMES[] = {
    "TEST_ALWAYS", "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
    "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_NEVER",
};
// A comparison added to the enum without a name here fails to compile.
static_assert(std::size(TEST_NAMES) == NiZBufferProperty::TEST_MAX_MODES);

// Covers the test switch, the write switch and the four comparison bits: 0x0001 | 0x0002 | 0x003C.
constexpr uint16_t COMPARED_BITS = 0x003F;

} // namespace

NiObject* NiZBufferProperty::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiZBufferProperty();
    CopyMembers(copy, context);
    copy->m_usFlags = m_usFlags;
    return copy;
}

void NiZBufferProperty::LoadFromStream(NifStream& stream)
{
    NiProperty::LoadFromStream(stream);
    stream.Read(m_usFlags);
    // The separate value wins over bits 2-5 of the flags: flags 0x000F with a function of 1 become
    // 0x0007.
    if (stream.GetFileVersion() <= NIF_VERSION_20_1_0_1) {
        uint32_t function = 0;
        stream.Read(function);
        SetField(m_usFlags, TEST_FUNCTION_MASK, TEST_FUNCTION_POS, function);
    }
}

void NiZBufferProperty::SaveToStream(NifStream& stream)
{
    NiProperty::SaveToStream(stream);
    stream.Write(m_usFlags);
}

bool NiZBufferProperty::IsEqualTo(const NiObject* other) const
{
    if (!NiProperty::IsEqualTo(other)) {
        return false;
    }
    const auto* zbuffer = NiTypeCastTo<NiZBufferProperty>(const_cast<NiObject*>(other));
    return zbuffer && (m_usFlags & COMPARED_BITS) == (zbuffer->m_usFlags & COMPARED_BITS);
}

void NiZBufferProperty::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiProperty::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringBool("m_bZTest", GetZBufferTest()));
    strings.Add(DebugStringBool("m_bZWrite", GetZBufferWrite()));
    strings.Add(DebugStringEnum("Test Function", GetTestFunction(), TEST_NAMES, TEST_MAX_MODES));
}
