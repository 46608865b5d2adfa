/*
 * Streams, clones, compares and prints the stencil settings, which live in a packed flag word plus
 * a reference and a mask. Loading accepts two layouts and turns the older one into the packed
 * word, so the rest of the code sees a single form. Saving writes the packed form only. The name
 * tables serve the debug output and are indexed by the enum values.
 */
#include "engine/main/scene/NiStencilProperty.h"

#include "engine/main/object/NifStream.h"

#include <iterator>

NI_IMPLEMENT_RTTI(NiStencilProperty, NiProperty);

namespace {

// Entries must stand in the order of TestFunc. The assertion below checks their number but not
// their order.
constexpr const char* TEST_NAMES[] = {
    "TEST_NEVER",   "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
    "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_ALWAYS",
};
static_assert(std::size(TEST_NAMES) == NiStencilProperty::TEST_MAX);

constexpr const char* ACTION_NAMES[] = {
    "ACTION_KEEP", "ACTION_ZERO", "ACTION_REPLACE", "ACTION_INCREMENT", "ACTION_DECREMENT", "ACTION_INVERT",
};
static_assert(std::size(ACTION_NAMES) == NiStencilProperty::ACTION_MAX);

constexpr const char* DRAW_NAMES[] = {"DRAW_CCW_OR_BOTH", "DRAW_CCW", "DRAW_CW", "DRAW_BOTH"};
static_assert(std::size(DRAW_NAMES) == NiStencilProperty::DRAW_MAX);

} // namespace

NiObject* NiStencilProperty::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiStencilProperty();
    CopyMembers(copy, context);
    copy->m_usFlags = m_usFlags;
    copy->m_uiRef = m_uiRef;
    copy->m_uiMask = m_uiMask;
    return copy;
}

void NiStencilProperty::LoadFromStream(NifStream& stream)
{
    NiProperty::LoadFromStream(stream);
    // The packed layout fills the members directly, with no unpacking.
    if (stream.GetFileVersion() > NIF_VERSION_20_1_0_1) {
        stream.Read(m_usFlags);
        stream.Read(m_uiRef);
        stream.Read(m_uiMask);
        return;
    }
    // The older layout keeps every field in its own word; each lands in its bits of the flag word.
    uint8_t enable = 0;
    // Reused for each 32-bit field, so every read must be followed by its SetField before the next
    // read. The file order is not the bit order: the comparison comes second but goes to the top
    // bits. Enable 1, comparison 3, fail 0, depth-fail 0, pass 2 and draw 1 give 0x3501. The six
    // masks cover all 16 bits, so nothing of the default word remains.
    uint32_t value = 0;
    stream.Read(enable);
    SetField(m_usFlags, ENABLE_MASK, 0, enable != 0);
    stream.Read(value);
    SetField(m_usFlags, TEST_MASK, TEST_POS, value);
    stream.Read(m_uiRef);
    stream.Read(m_uiMask);
    stream.Read(value);
    SetField(m_usFlags, FAIL_MASK, FAIL_POS, value);
    stream.Read(value);
    SetField(m_usFlags, ZFAIL_MASK, ZFAIL_POS, value);
    stream.Read(value);
    SetField(m_usFlags, PASS_MASK, PASS_POS, value);
    stream.Read(value);
    SetField(m_usFlags, DRAW_MASK, DRAW_POS, value);
}

void NiStencilProperty::SaveToStream(NifStream& stream)
{
    NiProperty::SaveToStream(stream);
    stream.Write(m_usFlags);
    stream.Write(m_uiRef);
    stream.Write(m_uiMask);
}

bool NiStencilProperty::IsEqualTo(const NiObject* other) const
{
    if (!NiProperty::IsEqualTo(other)) {
        return false;
    }
    const auto* stencil = NiTypeCastTo<NiStencilProperty>(const_cast<NiObject*>(other));
    // The whole word counts even when the test is off, so two disabled properties with different
    // actions are unequal.
    return stencil && m_usFlags == stencil->m_usFlags && m_uiRef == stencil->m_uiRef &&
           m_uiMask == stencil->m_uiMask;
}

void NiStencilProperty::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiProperty::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
    strings.Add(DebugStringBool("Enabled", GetStencilOn()));
    strings.Add(DebugStringUInt("m_uiRef", m_uiRef));
    strings.Add(DebugStringUInt("m_uiMask", m_uiMask));
    // The table size goes along because the four-bit field can hold 8 to 15, which have no entry.
    strings.Add(DebugStringEnum("Test Funtion", GetStencilFunction(), TEST_NAMES, TEST_MAX));
    strings.Add(DebugStringEnum("Test Fail Action", GetStencilFailAction(), ACTION_NAMES, ACTION_MAX));
    strings.Add(DebugStringEnum("Depth Fail Action", GetStencilPassZFailAction(), ACTION_NAMES, ACTION_MAX));
    strings.Add(DebugStringEnum("Test Pass Action", GetStencilPassAction(), ACTION_NAMES, ACTION_MAX));
    strings.Add(DebugStringEnum("Draw Mode", GetDrawMode(), DRAW_NAMES, DRAW_MAX));
}
