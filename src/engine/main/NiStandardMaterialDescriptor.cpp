/*
 * Packs the features of a standard material into 32-bit words, each feature being a BitField with
 * a word, a shift and a width. The other methods all read and write through GetField and SetField.
 * Most setters overwrite their bits, but AddLight counts up, so each call for the same light
 * counts again.
 */
#include "engine/main/NiStandardMaterialDescriptor.h"

#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiSpotLight.h"

namespace {

constexpr uint32_t SLOT_BITS = 4;
constexpr uint32_t SLOT_SET_MASK = 0x7;
constexpr uint32_t SLOT_TRANSFORM_BIT = 0x8;
constexpr uint32_t SLOTS_IN_WORD_2 = 6;
constexpr uint32_t WORD_2_FIRST_SLOT_SHIFT = 8;

uint32_t FieldMask(uint32_t width)
{
    // Shifting a 32-bit value by 32 is undefined in C++, so a full word gets its mask directly. A
    // width of 4 gives 0xF.
    return width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1u);
}

// Where the four bits of a slot (0-11) lie.
NiStandardMaterialDescriptor::BitField SlotField(uint32_t slot)
{
    // Slot 0 starts at bit 8 of word 2 and slot 5 at bit 28, which fills that word. Slot 6 starts
    // at bit 0 of word 3, slot 11 at bit 20.
    if (slot < SLOTS_IN_WORD_2) {
        return {2, static_cast<uint8_t>(WORD_2_FIRST_SLOT_SHIFT + SLOT_BITS * slot), SLOT_BITS};
    }
    return {3, static_cast<uint8_t>(SLOT_BITS * (slot - SLOTS_IN_WORD_2)), SLOT_BITS};
}

} // namespace

NiStandardMaterialDescriptor::NiStandardMaterialDescriptor() : m_kIdentifier("NiStandardMaterialDescriptor") {}

uint32_t NiStandardMaterialDescriptor::GetField(BitField field) const
{
    return (m_auiWords[field.m_ucWord] >> field.m_ucShift) & FieldMask(field.m_ucWidth);
}

void NiStandardMaterialDescriptor::SetField(BitField field, uint32_t value)
{
    uint32_t mask = FieldMask(field.m_ucWidth) << field.m_ucShift;
    uint32_t& word = m_auiWords[field.m_ucWord];
    // Masking the shifted value keeps excess bits out of the neighbouring fields: 17 written to a
    // four-bit field is stored as 1.
    word = (word & ~mask) | ((value << field.m_ucShift) & mask);
}

void NiStandardMaterialDescriptor::SetTextureUsage(uint32_t slot, uint32_t textureSet, bool hasTransform)
{
    if (slot >= TEXTURE_SLOT_COUNT) {
        return;
    }
    // Three bits hold the set and the fourth the transform flag: set 2 with a transform is stored
    // as 0xA. Sets above 7 lose their high bits.
    SetField(SlotField(slot), (textureSet & SLOT_SET_MASK) | (hasTransform ? SLOT_TRANSFORM_BIT : 0));
}

void NiStandardMaterialDescriptor::GetTextureUsage(uint32_t slot, uint32_t& textureSet, bool& hasTransform) const
{
    // For a bad slot both outputs keep the caller's values.
    if (slot >= TEXTURE_SLOT_COUNT) {
        return;
    }
    uint32_t bits = GetField(SlotField(slot));
    textureSet = bits & SLOT_SET_MASK;
    hasTransform = (bits & SLOT_TRANSFORM_BIT) != 0;
}

uint32_t NiStandardMaterialDescriptor::GetTextureCount() const
{
    static constexpr BitField kPresence[] = {
        PARALLAXMAPCOUNT, BASEMAPCOUNT,     NORMALMAPCOUNT,   DARKMAPCOUNT,     DETAILMAPCOUNT,
        BUMPMAPCOUNT,     GLOSSMAPCOUNT,    GLOWMAPCOUNT,     CUSTOMMAP00COUNT, CUSTOMMAP01COUNT,
        CUSTOMMAP02COUNT, CUSTOMMAP03COUNT, CUSTOMMAP04COUNT,
    };
    uint32_t count = GetField(DECALMAPCOUNT);
    for (const BitField& field : kPresence) {
        count += GetField(field);
    }
    return count;
}

void NiStandardMaterialDescriptor::SetMaskBit(BitField mask, uint32_t index, bool on)
{
    // The width of the mask is the number of indices it can describe; a larger one is ignored.
    if (index >= mask.m_ucWidth) {
        return;
    }
    uint32_t bits = GetField(mask);
    bits = on ? (bits | (1u << index)) : (bits & ~(1u << index));
    SetField(mask, bits);
}

void NiStandardMaterialDescriptor::SetProjectedLight(uint32_t index, bool clipped, uint32_t projection)
{
    SetMaskBit(PROJLIGHTMAPCLIPPED, index, clipped);
    // One bit records parallel or not, so the kinds of non-parallel projection can't be told apart
    // afterwards.
    SetMaskBit(PROJLIGHTMAPTYPES, index, projection != PROJECTION_PARALLEL);
}

void NiStandardMaterialDescriptor::SetProjectedShadow(uint32_t index, bool clipped, uint32_t projection)
{
    SetMaskBit(PROJSHADOWMAPCLIPPED, index, clipped);
    SetMaskBit(PROJSHADOWMAPTYPES, index, projection != PROJECTION_PARALLEL);
}

bool NiStandardMaterialDescriptor::AddLight(NiLight* light, uint32_t lightIndex)
{
    // The index serves only for this limit; it is not stored.
    if (lightIndex >= MAX_LIGHTS || !light) {
        return false;
    }
    // Spot lights are point lights too: the spot test comes first.
    BitField count;
    if (NiIsKindOfClass<NiSpotLight>(light)) {
        count = SPOTLIGHTCOUNT;
    } else if (NiIsKindOfClass<NiPointLight>(light)) {
        count = POINTLIGHTCOUNT;
    } else if (NiIsKindOfClass<NiDirectionalLight>(light)) {
        count = DIRLIGHTCOUNT;
    } else {
        return false;
    }
    SetField(count, GetField(count) + 1);
    return true;
}
