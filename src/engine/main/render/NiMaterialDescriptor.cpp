/*
 * Packs small values into the bit fields of a four-word key and reads them back. SetField and
 * GetField do the masking and shifting, and the texture-coordinate, sum and dump helpers go
 * through them. Only SetWord and GetWord check the word index, so a BitField must name a word from
 * 0 to 3.
 */
#include "engine/main/render/NiMaterialDescriptor.h"

#include "engine/main/object/NiTextString.h"
#include "engine/system/EngineServices.h"

namespace {

constexpr uint32_t SLOT_SET_MASK = 0x7;
constexpr uint32_t SLOT_TRANSFORM_BIT = 0x8;

uint32_t FieldMask(uint32_t width)
{
    // Shifting a 32-bit value by 32 is undefined in C++, so full width is handled apart. Width 4
    // gives 0xF.
    return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
}

} // namespace

void NiMaterialDescriptor::SetWord(uint32_t word, uint32_t value)
{
    if (word < WORD_COUNT) {
        m_auiWords[word] = value;
    }
}

uint32_t NiMaterialDescriptor::GetField(BitField field) const
{
    return (m_auiWords[field.m_ucWord] >> field.m_ucShift) & FieldMask(field.m_ucWidth);
}

void NiMaterialDescriptor::SetField(BitField field, uint32_t value)
{
    const uint32_t mask = FieldMask(field.m_ucWidth) << field.m_ucShift;
    uint32_t& word = m_auiWords[field.m_ucWord];
    // Masking after the shift keeps an oversized value out of neighbouring fields: 0x1F written to
    // a 4-bit field at shift 8 has mask 0xF00 and stores 0xF00.
    word = (word & ~mask) | ((value << field.m_ucShift) & mask);
}

bool NiMaterialDescriptor::IsEqual(const NiMaterialDescriptor& other) const
{
    if (m_kIdentifier != other.m_kIdentifier) {
        return false;
    }
    for (uint32_t i = 0; i < WORD_COUNT; ++i) {
        if (m_auiWords[i] != other.m_auiWords[i]) {
            return false;
        }
    }
    return true;
}

NiMaterialDescriptor& NiMaterialDescriptor::CopyFrom(const NiMaterialDescriptor& other)
{
    m_kIdentifier.Assign(other.m_kIdentifier);
    for (uint32_t i = 0; i < WORD_COUNT; ++i) {
        m_auiWords[i] = other.m_auiWords[i];
    }
    return *this;
}

bool NiMaterialDescriptor::ToIdentifierString(char* buffer, size_t bufferSize) const
{
    SafeFormat(buffer, bufferSize, "%.8X-%.8X-%.8X-%.8X", static_cast<unsigned int>(m_auiWords[0]),
               static_cast<unsigned int>(m_auiWords[1]), static_cast<unsigned int>(m_auiWords[2]),
               static_cast<unsigned int>(m_auiWords[3]));
    return true;
}

void NiMaterialDescriptor::SetTexCoordSlot(BitField slot, uint32_t set, bool transformed)
{
    // Set 2 with a transform is stored as 2 | 8 = 10. Set 9 is cut to 1, so it cannot reach the
    // transform bit.
    SetField(slot, (set & SLOT_SET_MASK) | (transformed ? SLOT_TRANSFORM_BIT : 0));
}

void NiMaterialDescriptor::GetTexCoordSlot(BitField slot, uint32_t& set, bool& transformed) const
{
    const uint32_t bits = GetField(slot);
    set = bits & SLOT_SET_MASK;
    transformed = (bits & SLOT_TRANSFORM_BIT) != 0;
}

uint32_t NiMaterialDescriptor::SumFields(std::initializer_list<BitField> fields) const
{
    uint32_t sum = 0;
    for (BitField field : fields) {
        sum += GetField(field);
    }
    return sum;
}

void NiMaterialDescriptor::DumpFields(NiTextString& out, const NamedField* fields, size_t count) const
{
    out = NiTextString(256u);
    for (size_t i = 0; i < count; ++i) {
        // The break goes before every line but the first, which leaves none at the end.
        if (!out.IsEmpty()) {
            out.Append("\n");
        }
        out.Append(fields[i].m_pcName);
        out.Append(" = ");
        // The cast is signed, so a 32-bit field with its top bit set prints as a negative number.
        out += NiTextString::FromInt(static_cast<int>(GetField(fields[i].m_kField)));
    }
}
