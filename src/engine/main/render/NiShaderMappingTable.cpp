/*
 * Describes the values a shader constant can be mapped to, and finds the light or texture effect
 * such a value is read from. Object mappings have a constant table that InitObjectMappingInfo
 * copies into the static one, whereas predefined mappings get their type from a chain of range
 * tests. IsObjectMappingValid decides which kinds of object a mapping may be paired with.
 * FindEffect then turns an object type and an index into an effect that is switched on, or null.
 */
#include "engine/main/render/NiShaderMappingTable.h"

#include "engine/main/scene/NiDynamicEffect.h"
#include "engine/main/scene/NiDynamicEffectState.h"

#include <array>

// All zero until InitObjectMappingInfo has run, so that call must come before GetObjectMappingInfo
// is relied on.
NiShaderMappingTable::ObjectMappingInfo NiShaderMappingTable::ms_akObjectMappingInfo[OBJECT_MAPPING_COUNT] = {};

namespace {

using Table = NiShaderMappingTable;

// Indexed by object-mapping identifier; the comment is the mapping's name.
constexpr std::array<NiShaderMappingTable::ObjectMappingInfo, Table::OBJECT_MAPPING_COUNT> kObjectMappings = {{
    {4, 1, Table::ATTRIB_TYPE_UNDEFINED},   //  0 Invalid
    {1, 1, Table::ATTRIB_TYPE_FLOAT},       //  1 Dimmer
    {4, 1, Table::ATTRIB_TYPE_POINT4},      //  2 UndimmedAmbient
    {4, 1, Table::ATTRIB_TYPE_POINT4},      //  3 UndimmedDiffuse
    {4, 1, Table::ATTRIB_TYPE_POINT4},      //  4 UndimmedSpecular
    {4, 1, Table::ATTRIB_TYPE_POINT4},      //  5 Ambient
    {4, 1, Table::ATTRIB_TYPE_POINT4},      //  6 Diffuse
    {4, 1, Table::ATTRIB_TYPE_POINT4},      //  7 Specular
    {4, 1, Table::ATTRIB_TYPE_POINT4},      //  8 WorldPosition
    {4, 1, Table::ATTRIB_TYPE_POINT4},      //  9 ModelPosition
    {4, 1, Table::ATTRIB_TYPE_POINT4},      // 10 WorldDirection
    {4, 1, Table::ATTRIB_TYPE_POINT4},      // 11 ModelDirection
    {16, 4, Table::ATTRIB_TYPE_MATRIX4},    // 12 WorldTransform
    {16, 4, Table::ATTRIB_TYPE_MATRIX4},    // 13 ModelTransform
    {4, 1, Table::ATTRIB_TYPE_POINT4},      // 14 SpotAttenuation
    {4, 1, Table::ATTRIB_TYPE_POINT4},      // 15 Attenuation
    {12, 3, Table::ATTRIB_TYPE_MATRIX3X4},  // 16 WorldProjectionMatrix
    {12, 3, Table::ATTRIB_TYPE_MATRIX3X4},  // 17 ModelProjectionMatrix
    {4, 1, Table::ATTRIB_TYPE_POINT4},      // 18 WorldProjectionTranslation
    {4, 1, Table::ATTRIB_TYPE_POINT4},      // 19 ModelProjectionTranslation
    {4, 1, Table::ATTRIB_TYPE_POINT4},      // 20 WorldClippingPlane
    {4, 1, Table::ATTRIB_TYPE_POINT4},      // 21 ModelClippingPlane
    {1, 1, Table::ATTRIB_TYPE_FLOAT},       // 22 TexCoordGen
    {16, 4, Table::ATTRIB_TYPE_MATRIX4},    // 23 WorldProjectionTransform
    {16, 4, Table::ATTRIB_TYPE_MATRIX4},    // 24 ModelProjectionTransform
    {16, 4, Table::ATTRIB_TYPE_MATRIX4},    // 25 WorldToShadowMapMatrix
    {4, 1, Table::ATTRIB_TYPE_UNDEFINED},   // 26 ShadowMap
    {4, 1, Table::ATTRIB_TYPE_POINT2},      // 27 TexSizeShadow
    {4, 1, Table::ATTRIB_TYPE_FLOAT},       // 28 ShadowBias
    {4, 1, Table::ATTRIB_TYPE_POINT2},      // 29 ShadowVSMPowerEpsilon
}};

// Matrix mappings whose row count comes from the name's suffix.
uint32_t MatrixByRows(uint32_t rowCount)
{
    // Only a row count of exactly 3 selects the smaller matrix; any other value, 0 included, gives
    // the 4x4 type.
    return rowCount == 3 ? Table::ATTRIB_TYPE_MATRIX3 : Table::ATTRIB_TYPE_MATRIX4;
}

} // namespace

void NiShaderMappingTable::InitObjectMappingInfo()
{
    for (uint32_t i = 0; i < OBJECT_MAPPING_COUNT; ++i) {
        ms_akObjectMappingInfo[i] = kObjectMappings[i];
    }
}

const NiShaderMappingTable::ObjectMappingInfo* NiShaderMappingTable::GetObjectMappingInfo(uint32_t objectMappingId)
{
    // Identifier 0 is within range and yields the Invalid entry, so a non-null answer does not
    // prove that the mapping is usable. The pointer refers to the shared static table.
    return objectMappingId < OBJECT_MAPPING_COUNT ? &ms_akObjectMappingInfo[objectMappingId] : nullptr;
}

// The tests run in ascending identifier order, and each upper bound relies on the earlier tests
// having returned for everything below it. A new identifier must be placed in that order, or an
// earlier range will claim it with the wrong type.
uint32_t NiShaderMappingTable::GetPredefinedAttributeType(uint32_t predefinedId, uint32_t rowCount)
{
    if (predefinedId == PREDEFINED_INVALID || predefinedId > PREDEFINED_MAX) {
        return ATTRIB_TYPE_UNDEFINED;
    }
    // Here the row count decides: the last identifier of this range gives MATRIX3 with 3 rows and
    // MATRIX4 with 4.
    if (predefinedId <= PREDEFINED_INV_WORLD_VIEW_PROJ_TRANSPOSE) {
        return MatrixByRows(rowCount);
    }
    // The skin transforms in this range are 4x4 whatever row count the caller passes.
    if (predefinedId <= PREDEFINED_INV_SKIN_WORLD_VIEW_PROJ_TRANSPOSE) {
        return ATTRIB_TYPE_MATRIX4;
    }
    // The bone identifiers carry their size themselves, so the row count is ignored. They are
    // tested singly ahead of the next range, which would otherwise take any that lie below its
    // bound.
    if (predefinedId == PREDEFINED_BONE_MATRIX3 || predefinedId == PREDEFINED_SKIN_BONE_MATRIX3) {
        return ATTRIB_TYPE_MATRIX3;
    }
    if (predefinedId == PREDEFINED_BONE_MATRIX4 || predefinedId == PREDEFINED_SKIN_BONE_MATRIX4) {
        return ATTRIB_TYPE_MATRIX4;
    }
    if (predefinedId <= PREDEFINED_INV_TEX_TRANSFORM_SHADER_TRANSPOSE) {
        return MatrixByRows(rowCount);
    }
    if (predefinedId <= PREDEFINED_AMBIENT_LIGHT) {  // light, material, eye, time and ambient values
        return ATTRIB_TYPE_POINT4;
    }
    if (predefinedId <= PREDEFINED_INV_TEX_TRANSFORM_PARALLAX_TRANSPOSE) {
        return MatrixByRows(rowCount);
    }
    if (predefinedId <= PREDEFINED_INV_SKIN_WORLD_TRANSPOSE) {
        return ATTRIB_TYPE_MATRIX4;
    }
    // The bump matrix is typed as one four-component value, not as a matrix.
    if (predefinedId <= PREDEFINED_BUMP_MATRIX) {  // fog and bump matrix
        return ATTRIB_TYPE_POINT4;
    }
    if (predefinedId == PREDEFINED_BUMP_LUMA_AND_SCALE) {
        return ATTRIB_TYPE_POINT2;
    }
    if (predefinedId == PREDEFINED_PARALLAX_OFFSET) {
        return ATTRIB_TYPE_FLOAT;
    }
    // Takes what is left up to this bound, the luma-and-scale and parallax-offset identifiers
    // having been answered singly above.
    if (predefinedId <= PREDEFINED_TEX_SIZE_SHADER) {
        return ATTRIB_TYPE_POINT2;
    }
    if (predefinedId == PREDEFINED_ALPHA_TEST_FUNCTION) {
        return ATTRIB_TYPE_POINT3;
    }
    return ATTRIB_TYPE_FLOAT;  // the alpha-test reference
}

// Sorts mappings into three groups: those any listed object can supply, those only texture effects
// supply, and those only lights supply. The object type is checked by numeric range, so the result
// depends on the light types, shadow lights included, and the effect types each staying
// contiguous.
bool NiShaderMappingTable::IsObjectMappingValid(uint32_t objectMappingId, uint32_t objectType)
{
    if (objectMappingId < 1 || objectMappingId >= OBJECT_MAPPING_COUNT) {
        return false;
    }
    switch (objectMappingId) {
    // Positions and transforms are accepted for lights and texture effects alike, so the range
    // runs from the first light type to the last effect type.
    case 8:   // WorldPosition
    case 9:   // ModelPosition
    case 12:  // WorldTransform
    case 13:  // ModelTransform
        return objectType >= OBJECT_GENERAL_LIGHT && objectType <= OBJECT_FOG_MAP;
    case 26:  // ShadowMap: a texture, never a value
        return false;
    default:
        break;
    }
    // Mapping 16 is accepted for OBJECT_FOG_MAP, for instance, but not for a type below
    // OBJECT_ENVIRONMENT_MAP.
    if (objectMappingId >= 16 && objectMappingId <= 24) {  // projections of texture effects
        return objectType >= OBJECT_ENVIRONMENT_MAP && objectType <= OBJECT_FOG_MAP;
    }
    // Left for this test are 1-7, 10, 11, 14, 15, 25 and 27-29: colours, directions, attenuation
    // and shadow values, which are accepted for lights alone.
    return objectType >= OBJECT_GENERAL_LIGHT && objectType <= OBJECT_SHADOW_SPOT_LIGHT;
}

// --- the objects object mappings read ---

const char* NiShaderMappingTable::GetObjectTypeName(uint32_t objectType)
{
    switch (objectType) {
    case OBJECT_GENERAL_LIGHT:
        return "GeneralLight";
    case OBJECT_POINT_LIGHT:
        return "PointLight";
    case OBJECT_DIRECTIONAL_LIGHT:
        return "DirectionalLight";
    case OBJECT_SPOT_LIGHT:
        return "SpotLight";
    case OBJECT_ENVIRONMENT_MAP:
        return "EnvironmentMap";
    case OBJECT_PROJECTED_SHADOW_MAP:
        return "ProjectedShadowMap";
    case OBJECT_PROJECTED_LIGHT_MAP:
        return "ProjectedLightMap";
    case OBJECT_FOG_MAP:
        return "FogMap";
    // The three shadow-casting light types end up here too, so null does not mean that FindEffect
    // cannot handle the type.
    default:
        return nullptr;
    }
}

namespace {

using EffectList = NiDynamicEffectState::ListItem;

// The index-th effect of the list that is on and passes `matches`.
template <class Matches>
NiDynamicEffect* FindNthOn(const EffectList* list, uint32_t index, Matches&& matches)
{
    uint32_t count = 0;
    for (const EffectList* item = list; item; item = item->m_pkNext) {
        NiDynamicEffect* effect = item->m_pkItem;
        // Skipped effects do not use up an index. With three point lights of which the second is
        // off, index 1 returns the third.
        if (!effect || !effect->GetSwitch() || !matches(effect->GetEffectType())) {
            continue;
        }
        // Compares before counting, so index 0 is the first match. A list with too few matches
        // runs out and gives null.
        if (count++ == index) {
            return effect;
        }
    }
    return nullptr;
}

// Serves the environment map and the fog map, which the state holds singly; FindEffect therefore
// ignores the index for them.
NiDynamicEffect* IfOn(NiDynamicEffect* effect)
{
    return effect && effect->GetSwitch() ? effect : nullptr;
}

} // namespace

NiDynamicEffect* NiShaderMappingTable::FindEffect(const NiDynamicEffectState* effectState, uint32_t objectType,
                                                  uint32_t index)
{
    if (!effectState) {
        return nullptr;
    }
    const EffectList* lights = effectState->GetLightList();
    // Builds a predicate for one effect type. The inner lambda captures the type by value because
    // it is used after the outer call has returned.
    auto ofType = [](uint32_t type) { return [type](uint8_t effectType) { return effectType == type; }; };
    switch (objectType) {
    case OBJECT_GENERAL_LIGHT:
    case OBJECT_POINT_LIGHT:
    case OBJECT_DIRECTIONAL_LIGHT:
    case OBJECT_SPOT_LIGHT: {
        // A general light matches every type from OBJECT_GENERAL_LIGHT up, so the second search
        // can add nothing for it. For a specific type it can: with one plain and two
        // shadow-casting point lights on, index 0 gives the plain one and index 1 the second
        // shadow caster.
        NiDynamicEffect* light =
            objectType == OBJECT_GENERAL_LIGHT
                ? FindNthOn(lights, index, [](uint8_t effectType) { return effectType >= OBJECT_GENERAL_LIGHT; })
                : FindNthOn(lights, index, ofType(objectType));
        // The shadow-casting kind of the same light (point 2 -> 5 ...), counted afresh.
        return light ? light : FindNthOn(lights, index, ofType(objectType + 3));
    }
    case OBJECT_SHADOW_POINT_LIGHT:
    case OBJECT_SHADOW_DIRECTIONAL_LIGHT:
    case OBJECT_SHADOW_SPOT_LIGHT:
        // Asking for a shadow-casting type outright matches that type alone, with no second search
        // among the plain lights.
        return FindNthOn(lights, index, ofType(objectType));
    case OBJECT_ENVIRONMENT_MAP:
        return IfOn(effectState->GetEnvironmentMap());
    case OBJECT_FOG_MAP:
        return IfOn(effectState->GetFogMap());
    case OBJECT_PROJECTED_SHADOW_MAP:
        // The list already holds the wanted kind, so the predicate accepts every type and only the
        // on switch and the index select.
        return FindNthOn(effectState->GetProjShadowList(), index, [](uint8_t) { return true; });
    case OBJECT_PROJECTED_LIGHT_MAP:
        return FindNthOn(effectState->GetProjLightList(), index, [](uint8_t) { return true; });
    default:
        return nullptr;
    }
}
