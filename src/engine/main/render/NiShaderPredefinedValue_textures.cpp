// The predefined values read from the texturing property: texture transforms, bump and parallax
// values, texture sizes.
#include "engine/main/render/NiShaderPredefinedValue.h"

#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/image/NiTexture.h"
#include "engine/main/image/NiTextureTransform.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include "engine/main/math/NiMatrix4.h"

#include <iterator>

namespace {

using Table = NiShaderMappingTable;
using Value = NiShaderPredefinedValue;
using Texturing = NiTexturingProperty;

// Null when there is no property state or it holds no texturing property, so each caller must
// handle a missing property. The cast relies on the entry stored under TYPE_TEXTURING being a
// NiTexturingProperty.
const Texturing* TexturingOf(const Value::Sources& sources)
{
    const NiPropertyState* state = sources.m_pkState;
    return state ? static_cast<const Texturing*>(state->GetProperty(NiProperty::TYPE_TEXTURING)) : nullptr;
}

// The map a texture transform or size reads, by the texturing property's map-name index: the slots
// 0-7, the decal (below the decal count) or the shader map of `index`.
const Texturing::Map* FindMap(const Texturing* texturing, uint32_t nameIndex, uint32_t index)
{
    if (!texturing) {
        return nullptr;
    }
    // The decal and shader name indices stand for whole groups of maps, so they are sorted out
    // before GetMap, which gets only plain slot numbers. `index` matters only for these two
    // groups.
    if (nameIndex == Texturing::DECAL_NAME_INDEX) {
        return index < texturing->GetDecalMapCount() ? texturing->GetDecalMap(index) : nullptr;
    }
    if (nameIndex == Texturing::SHADER_NAME_INDEX) {
        return texturing->GetShaderMap(index);
    }
    return texturing->GetMap(nameIndex);
}

// The maps of the texture-transform families, in identifier order: the first eight families
// (Base .. Shader), then the two of the later identifiers (Normal, Parallax).
constexpr uint32_t kTransformMaps[] = {
    Texturing::BASE_INDEX,   Texturing::DARK_INDEX,     Texturing::DETAIL_INDEX,     Texturing::GLOSS_INDEX,
    Texturing::GLOW_INDEX,   Texturing::BUMP_INDEX,     Texturing::DECAL_NAME_INDEX, Texturing::SHADER_NAME_INDEX,
    Texturing::NORMAL_INDEX, Texturing::PARALLAX_INDEX,
};
// Each family owns four consecutive identifiers, so the distance between the first identifiers of
// two families, divided by 4, is the number of families between them. A distance of 28 gives 28 /
// 4 + 1 = 8.
constexpr uint32_t kFirstTransformFamilies =
    (Table::PREDEFINED_TEX_TRANSFORM_SHADER - Table::PREDEFINED_TEX_TRANSFORM_BASE) / 4 + 1;
// Stops the build when a family is added without its map. Only the number of entries is checked,
// so their order must be kept right by hand.
static_assert(std::size(kTransformMaps) ==
              kFirstTransformFamilies +
                  (Table::PREDEFINED_TEX_TRANSFORM_PARALLAX - Table::PREDEFINED_TEX_TRANSFORM_NORMAL) / 4 + 1);

// The maps of the texture sizes, in identifier order.
constexpr uint32_t kSizeMaps[] = {
    Texturing::BASE_INDEX,       Texturing::DARK_INDEX,        Texturing::DETAIL_INDEX, Texturing::GLOSS_INDEX,
    Texturing::GLOW_INDEX,       Texturing::BUMP_INDEX,        Texturing::NORMAL_INDEX, Texturing::PARALLAX_INDEX,
    Texturing::DECAL_NAME_INDEX, Texturing::SHADER_NAME_INDEX,
};
// Sizes take one identifier per map, not four, so the plain identifier distance plus one must
// equal the entry count.
static_assert(std::size(kSizeMaps) == Table::PREDEFINED_TEX_SIZE_SHADER - Table::PREDEFINED_TEX_SIZE_BASE + 1);

// Writes the transform as 16 floats with its 2x2 part transposed: entry (1, 0) lands in result[1]
// and entry (0, 1) in result[4]. The translation therefore sits in a row, the third for texture
// stages and the fourth otherwise. A U offset of 0.5 ends up in result[8] for TEXTURE_FORM_STAGES
// and in result[12] for the other forms.
void TextureTransformMatrix(const NiTextureTransform* transform, Value::TextureForm form, float* result)
{
    NiMatrix4::SetIdentity(result);
    // Leaving before the register adjustment keeps a missing transform a full identity in every
    // form.
    if (!transform) {
        return;
    }
    if (form == Value::TEXTURE_FORM_REGISTERS) {
        result[10] = result[15] = 0.0f;  // (the 2x2 part is written over below)
    }
    const NiMat3& m = transform->GetMatrix();
    result[0] = m.GetEntry(0, 0);
    result[1] = m.GetEntry(1, 0);
    result[4] = m.GetEntry(0, 1);
    result[5] = m.GetEntry(1, 1);
    float* translation = form == Value::TEXTURE_FORM_STAGES ? result + 8 : result + 12;
    translation[0] = m.GetEntry(0, 2);
    translation[1] = m.GetEntry(1, 2);
}

} // namespace

// Splits the identifier into a family, which selects the map, and a member from 0 to 3, which goes
// to SetMatrixMember. PREDEFINED_TEX_TRANSFORM_NORMAL + 5 has offset 5, so its family is 5 / 4 + 8
// = 9 (Parallax) and its member is 1. The identifier must lie in one of the two ranges, because
// the table index is not checked here.
NiShaderPredefinedValue::Status NiShaderPredefinedValue::ComputeTextureTransform(uint32_t id, const Sources& sources)
{
    const bool later = id >= Table::PREDEFINED_TEX_TRANSFORM_NORMAL;
    const uint32_t offset =
        id - (later ? Table::PREDEFINED_TEX_TRANSFORM_NORMAL : Table::PREDEFINED_TEX_TRANSFORM_BASE);
    const uint32_t family = offset / 4 + (later ? kFirstTransformFamilies : 0);
    const Texturing::Map* map = FindMap(TexturingOf(sources), kTransformMaps[family], sources.m_uiMapIndex);
    float value[16];
    // A missing property, map or transform all arrive here as null and yield the identity matrix.
    TextureTransformMatrix(map ? map->GetTextureTransform() : nullptr, sources.m_eTextureForm, value);
    return SetMatrixMember(value, offset % 4);
}

NiShaderPredefinedValue::Status NiShaderPredefinedValue::ComputeBump(uint32_t id, const Sources& sources)
{
    const Texturing* texturing = TexturingOf(sources);
    const Texturing::BumpMap* bump = texturing ? texturing->GetBumpMap() : nullptr;
    if (id == Table::PREDEFINED_BUMP_MATRIX) {
        if (!bump) {
            // Without a bump map all four entries are 1, the off-diagonal ones included.
            return SetFloats(4, 1.0f, 1.0f, 1.0f, 1.0f);
        }
        return SetFloats(4, bump->m_fBumpMat00, bump->m_fBumpMat01, bump->m_fBumpMat10, bump->m_fBumpMat11);
    }
    if (id == Table::PREDEFINED_BUMP_LUMA_AND_SCALE) {
        // Offset 0 and scale 1 are the neutral pair, used when there is no bump map.
        return SetFloats(2, bump ? bump->m_fLumaOffset : 0.0f, bump ? bump->m_fLumaScale : 1.0f);
    }
    // Every identifier other than the two above is answered with the parallax offset.
    const Texturing::ParallaxMap* parallax = texturing ? texturing->GetParallaxMap() : nullptr;
    return SetFloats(1, parallax ? parallax->m_fParallaxOffset : 0.0f);
}

NiShaderPredefinedValue::Status NiShaderPredefinedValue::ComputeTextureSize(uint32_t id, const Sources& sources)
{
    const Texturing* texturing = TexturingOf(sources);
    if (!texturing) {
        // The value is zeroed even though a special status is returned, so no earlier size is left
        // behind. A property that merely lacks the map or its texture also gives zeros, but with
        // the status of SetFloats.
        SetFloats(2, 0.0f, 0.0f);
        return STATUS_NO_TEXTURING;
    }
    const uint32_t nameIndex = kSizeMaps[id - Table::PREDEFINED_TEX_SIZE_BASE];
    const Texturing::Map* map = FindMap(texturing, nameIndex, sources.m_uiMapIndex);
    const NiTexture* texture = map ? map->GetTexture() : nullptr;
    if (!texture) {
        return SetFloats(2, 0.0f, 0.0f);
    }
    return SetFloats(2, static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight()));
}

