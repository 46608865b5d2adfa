/*
 * Packs what a standard material needs to know about textures, projected maps and lights into the
 * bit fields of a descriptor key. Texture slots are addressed by a computed bit position, the
 * projected maps by one mask bit per index, and lights by a counter per kind. Setters change only
 * their own field, so a key is built up through successive calls.
 */
#include "engine/main/render/NiStandardMaterialDescriptor.h"

#include "engine/main/scene/NiDirectionalLight.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/scene/NiSpotLight.h"

namespace {

// Slot k lies at key bits 72 + 4k: slots 0-5 in word 2 from bit 8, slots 6-11 in word 3 from bit 0.
constexpr uint32_t FIRST_SLOT_KEY_BIT = 72;
constexpr uint32_t SLOT_BITS = 4;

} // namespace

NiStandardMaterialDescriptor::NiStandardMaterialDescriptor()
    : NiMaterialDescriptor(NiSharedString("NiStandardMaterialDescriptor"))
{
}

void NiStandardMaterialDescriptor::SetTextureUsage(uint32_t slot, uint32_t textureSet, bool hasTransform)
{
    if (slot >= TEXTURE_SLOT_COUNT) {
        return;
    }
    // For slot 7 the field starts at bit 72 + 4 * 7 = 100, which is bit 4 of word 3.
    SetTexCoordSlot(FieldAt(FIRST_SLOT_KEY_BIT + SLOT_BITS * slot, SLOT_BITS), textureSet, hasTransform);
}

void NiStandardMaterialDescriptor::GetTextureUsage(uint32_t slot, uint32_t& textureSet, bool& hasTransform) const
{
    if (slot >= TEXTURE_SLOT_COUNT) {
        // Both outputs keep the caller's values here, so they should be initialised before the
        // call.
        return;
    }
    GetTexCoordSlot(FieldAt(FIRST_SLOT_KEY_BIT + SLOT_BITS * slot, SLOT_BITS), textureSet, hasTransform);
}

uint32_t NiStandardMaterialDescriptor::GetTextureCount() const
{
    return SumFields({DECALMAPCOUNT, PARALLAXMAPCOUNT, BASEMAPCOUNT, NORMALMAPCOUNT, DARKMAPCOUNT, DETAILMAPCOUNT,
                      BUMPMAPCOUNT, GLOSSMAPCOUNT, GLOWMAPCOUNT, CUSTOMMAP00COUNT, CUSTOMMAP01COUNT, CUSTOMMAP02COUNT,
                      CUSTOMMAP03COUNT, CUSTOMMAP04COUNT});
}

void NiStandardMaterialDescriptor::SetMaskBit(BitField mask, uint32_t index, bool on)
{
    // An index beyond the field's width is ignored, which also keeps the shift below within the
    // mask.
    if (index >= mask.m_ucWidth) {
        return;
    }
    uint32_t bits = GetField(mask);
    // The other bits are carried over: with a mask of 1, switching index 2 on gives 5, and then
    // switching index 0 off gives 4.
    bits = on ? (bits | (1u << index)) : (bits & ~(1u << index));
    SetField(mask, bits);
}

void NiStandardMaterialDescriptor::SetProjectedLight(uint32_t index, bool clipped, uint32_t projection)
{
    SetMaskBit(PROJLIGHTMAPCLIPPED, index, clipped);
    // The type mask has one bit per map, so it only tells parallel projection (0) from every other
    // kind (1).
    SetMaskBit(PROJLIGHTMAPTYPES, index, projection != PROJECTION_PARALLEL);
}

void NiStandardMaterialDescriptor::SetProjectedShadow(uint32_t index, bool clipped, uint32_t projection)
{
    SetMaskBit(PROJSHADOWMAPCLIPPED, index, clipped);
    SetMaskBit(PROJSHADOWMAPTYPES, index, projection != PROJECTION_PARALLEL);
}

bool NiStandardMaterialDescriptor::AddLight(NiLight* light, uint32_t lightIndex)
{
    // The index serves only as a limit; the key records how many lights of each kind there are,
    // not which light has which index.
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
    // Each call counts once more, so adding the same light twice counts it twice.
    SetField(count, GetField(count) + 1);
    return true;
}
