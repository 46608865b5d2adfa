#pragma once
// The key record shared by the material descriptor and the vertex- and pixel-program descriptors of
// generated materials: a kind name and a 128-bit key of bit fields. Equal records mean the same
// generated shader or program, so shader caches, failure lists and generated program names are
// built on it.
//
// The key is four 32-bit words, 0 to 3; key bit n is bit n mod 32 of word n / 32. A field lies
// inside one word: read as (word >> first bit) masked to its width, written by clearing those bits
// and or-ing in the value (cut to the width).

#include "engine/main/object/NiSharedString.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

class NiTextString;

class NiMaterialDescriptor {
public:
    static constexpr uint32_t WORD_COUNT = 4;
    static constexpr size_t IDENTIFIER_LENGTH = 35;  // ToIdentifierString: "%.8X-%.8X-%.8X-%.8X"

    // One bit field: word, lowest bit, width in bits.
    struct BitField {
        uint8_t m_ucWord;
        uint8_t m_ucShift;
        uint8_t m_ucWidth;
    };

    NiMaterialDescriptor() = default;  // no kind name, all words 0
    explicit NiMaterialDescriptor(const NiSharedString& kind) : m_kIdentifier(kind) {}

    // The kind name: "NiStandardMaterialDescriptor", "NiStandardVertexProgramDescriptor" ...
    const NiSharedString& GetIdentifier() const { return m_kIdentifier; }
    void SetIdentifier(const NiSharedString& kind) { m_kIdentifier = kind; }

    uint32_t GetWord(uint32_t word) const { return word < WORD_COUNT ? m_auiWords[word] : 0; }
    void SetWord(uint32_t word, uint32_t value);  // a word past 3 is ignored
    uint32_t GetField(BitField field) const;
    void SetField(BitField field, uint32_t value);  // the value is cut to the field's width

    // True when both have the same kind-name handle and equal words.
    bool IsEqual(const NiMaterialDescriptor& other) const;
    NiMaterialDescriptor& CopyFrom(const NiMaterialDescriptor& other);
    // The four words as "%.8X-%.8X-%.8X-%.8X" (35 characters), cut to the buffer; always true. Used
    // in generated program names and cache entries.
    bool ToIdentifierString(char* buffer, size_t bufferSize) const;

    // --- describing the fields of a descriptor kind ---
    // The field of `width` bits that starts at key bit `keyBit` (it must not cross a word).
    static constexpr BitField FieldAt(uint32_t keyBit, uint32_t width)
    {
        return {static_cast<uint8_t>(keyBit / 32), static_cast<uint8_t>(keyBit % 32), static_cast<uint8_t>(width)};
    }
    // A field with the name its text dump gives it.
    struct NamedField {
        const char* m_pcName;
        BitField m_kField;
    };
    // True when every field lies inside one word and starts past the end of the one before: the
    // order of a text dump (checked at compile time by each kind's table).
    static constexpr bool InKeyOrder(const NamedField* fields, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            const BitField& b = fields[i].m_kField;
            if (b.m_ucWord >= WORD_COUNT || b.m_ucShift + b.m_ucWidth > 32) {
                return false;
            }
            if (i > 0) {
                const BitField& a = fields[i - 1].m_kField;
                if (b.m_ucWord * 32 + b.m_ucShift < a.m_ucWord * 32 + a.m_ucShift + a.m_ucWidth) {
                    return false;
                }
            }
        }
        return true;
    }

protected:
    // Texture-coordinate slots: four bits, the set in the low three, "transformed" in the top one.
    // The set is cut to three bits.
    void SetTexCoordSlot(BitField slot, uint32_t set, bool transformed);
    void GetTexCoordSlot(BitField slot, uint32_t& set, bool& transformed) const;

    uint32_t SumFields(std::initializer_list<BitField> fields) const;

    // Replaces `out` with a new text (room for 256 characters) of one "NAME = value" line per field
    // ("%d"), lines joined by "\n", no final line break.
    void DumpFields(NiTextString& out, const NamedField* fields, size_t count) const;

private:
    NiSharedString m_kIdentifier;
    uint32_t m_auiWords[WORD_COUNT] = {};
};
