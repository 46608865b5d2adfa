// The standard material's descriptor of a geometry: what its vertex data hold, which properties,
// maps, lights and texture effects it is drawn with.
#include "engine/material/NiStandardMaterial.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/geometry/NiGeometry.h"
#include "engine/main/scene/NiLight.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/render/NiShadowGenerator.h"
#include "engine/main/render/NiShadowManager.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/scene/NiSpecularProperty.h"
#include "engine/main/render/NiStandardMaterialDescriptor.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/scene/NiVertexColorProperty.h"

#include <algorithm>

namespace {

using M = NiStandardMaterialDescriptor;
using Data = NiGeometryData;

// What the geometry's vertex data (or its skin partition's) hold.
class VertexStreams {
public:
    VertexStreams(NiGeometry* geometry, NiSkinInstance* skin)
        : m_pkData(geometry ? geometry->GetModelData() : nullptr), m_pkSkin(skin)
    {
    }
    // The geometry's own data and the skin's data are asked in turn, so a stream held by either
    // one counts. With both pointers null every kind is reported absent.
    bool Has(unsigned int kind) const
    {
        return (m_pkData && m_pkData->ContainsVertexData(kind)) || (m_pkSkin && m_pkSkin->ContainsVertexData(kind));
    }
    // Only the geometry's data knows a tangent method. A skin that holds binormals and tangents
    // does not make this true by itself.
    bool HasTangentSpace() const { return m_pkData && m_pkData->GetNormalBinormalTangentMethod() != 0; }

private:
    NiGeometryData* m_pkData;
    NiSkinInstance* m_pkSkin;
};

// The cast is unchecked: `type` must be the property type that belongs to T. `state` is
// dereferenced without a test, so callers need the null check at the top of ComputeDescriptor.
template <class T>
T* GetProperty(NiPropertyState* state, int type)
{
    return static_cast<T*>(state->GetProperty(type));
}

// A map slot that exists but holds no texture counts as absent.
bool HasTexture(const NiTexturingProperty::Map* map)
{
    return map && map->GetTexture();
}

// A light's shadow falls on this geometry: the manager runs, the generator is active, the
// geometry is not excluded and the generator has a map.
NiShadowGenerator* CastingShadowGenerator(const NiDynamicEffect* light, const NiGeometry* geometry)
{
    // Every condition must hold, and the null tests come first because the later ones dereference
    // both pointers. The result is a borrowed pointer, null when this light casts no shadow here.
    NiShadowGenerator* generator = light->GetShadowGenerator();
    const NiShadowManager* manager = NiShadowManager::GetShadowManager();
    if (!generator || !manager || !manager->GetActive() || !generator->IsActive() ||
        generator->IsExcludedReceiver(geometry) || generator->GetShadowMapCount() == 0) {
        return nullptr;
    }
    return generator;
}

void AddLights(M& descriptor, const NiDynamicEffectState& effects, const NiGeometry* geometry)
{
    // Point lights first, then directional, then spot lights: each takes the next light index.
    constexpr uint8_t kGroups[3][2] = {
        {NiDynamicEffect::POINT_LIGHT, NiDynamicEffect::SHADOW_POINT_LIGHT},
        {NiDynamicEffect::DIR_LIGHT, NiDynamicEffect::SHADOW_DIR_LIGHT},
        {NiDynamicEffect::SPOT_LIGHT, NiDynamicEffect::SHADOW_SPOT_LIGHT},
    };
    // Shared by all three groups and not reset between them, so indices follow the light's type
    // before its place in the list. A list of spot, point, directional gives the point light 0,
    // the directional light 1 and the spot light 2.
    uint32_t lightIndex = 0;
    for (const auto& group : kGroups) {
        for (const NiDynamicEffectState::ListItem* item = effects.GetLightList(); item; item = item->m_pkNext) {
            NiDynamicEffect* effect = item->m_pkItem;
            if (!effect || (effect->GetEffectType() != group[0] && effect->GetEffectType() != group[1])) {
                continue;
            }
            // The index is used up before the tests below, so an effect they turn down still takes
            // a number and the lights after it keep theirs.
            const uint32_t index = lightIndex++;
            // The walk goes on past the limit but adds nothing more, which also keeps the shadow
            // bit set below under bit MAX_LIGHTS.
            if (index >= M::MAX_LIGHTS || !NiIsKindOfClass<NiLight>(effect)) {
                continue;
            }
            // A light the descriptor does not accept must not get a shadow bit either.
            if (!descriptor.AddLight(static_cast<NiLight*>(effect), index)) {
                continue;
            }
            if (const NiShadowGenerator* generator = CastingShadowGenerator(effect, geometry)) {
                // One bit per light index, added to those already set: shadows on lights 0 and 2
                // give 1 | 4 = 5.
                descriptor.SetField(M::SHADOWMAPFORLIGHT, descriptor.GetField(M::SHADOWMAPFORLIGHT) | (1u << index));
                // The descriptor has one technique for all its lights, so the highest slot wins:
                // slots 1 and 3 give 3, whatever the order of the lights.
                descriptor.SetField(M::SHADOWTECHNIQUE,
                                    std::max(descriptor.GetField(M::SHADOWTECHNIQUE), generator->GetTechniqueSlot()));
            }
        }
    }
}

// Translates a texture effect's coordinate generation into the descriptor's own numbering. A mode
// without a counterpart becomes ENVMAP_NONE, so the geometry is described as having no environment
// map.
uint32_t EnvironmentKind(uint32_t coordinateGeneration)
{
    switch (coordinateGeneration) {
    case NiTextureEffect::WORLD_PARALLEL:
        return M::ENVMAP_WORLD_PARALLEL;
    case NiTextureEffect::WORLD_PERSPECTIVE:
        return M::ENVMAP_WORLD_PERSPECTIVE;
    case NiTextureEffect::SPHERE_MAP:
        return M::ENVMAP_SPHERE;
    case NiTextureEffect::SPECULAR_CUBE_MAP:
        return M::ENVMAP_SPECULAR_CUBE;
    case NiTextureEffect::DIFFUSE_CUBE_MAP:
        return M::ENVMAP_DIFFUSE_CUBE;
    default:
        return M::ENVMAP_NONE;
    }
}

// The switched-on projected maps of one list (at most 3) of one texture type; returns the count.
template <class SetBits>
uint32_t CollectProjections(const NiDynamicEffectState::ListItem* list, uint32_t textureType, SetBits setBits)
{
    // Serves as both the result and the next free index. It grows only for effects that pass every
    // test, so accepted ones are packed from 0 without gaps; a switched-off effect between two
    // good ones leaves them at 0 and 1.
    uint32_t count = 0;
    for (const NiDynamicEffectState::ListItem* item = list; item && count < 3; item = item->m_pkNext) {
        NiTextureEffect* effect = NiTypeCastTo<NiTextureEffect>(item->m_pkItem);
        if (!effect || !effect->GetSwitch() || effect->GetTextureType() != textureType) {
            continue;
        }
        // Only the two planar projections can be described here; an effect with sphere or cube
        // coordinates is passed over and does not use up one of the three places.
        const uint32_t generation = effect->GetTextureCoordGen();
        if (generation != NiTextureEffect::WORLD_PARALLEL && generation != NiTextureEffect::WORLD_PERSPECTIVE) {
            continue;
        }
        // Called with the index before it is raised, so the callback sees 0, 1 or 2.
        setBits(count, effect->GetClippingPlaneEnable(),
                generation == NiTextureEffect::WORLD_PARALLEL ? M::PROJECTION_PARALLEL : M::PROJECTION_PERSPECTIVE);
        ++count;
    }
    return count;
}

// The maps of the texturing property that count, in slot order, with their coordinate slots.
void AddMaps(M& descriptor, const NiTexturingProperty& texturing, bool specular, bool environment,
             uint32_t inputSets)
{
    using TP = NiTexturingProperty;
    // Indexed by map kind, so the loop at the end meets the maps in the fixed order whatever order
    // they are collected in. Decals are gathered before shader maps below, yet sit behind them at
    // 13 to 15.
    const NiTexturingProperty::Map* present[NiStandardMaterial::MAX_MAPS] = {};
    // Records the map and sets its count field together, so the two cannot disagree. An absent map
    // leaves both untouched.
    auto take = [&](uint32_t kind, const TP::Map* map, M::BitField count) {
        if (HasTexture(map)) {
            present[kind] = map;
            descriptor.SetField(count, 1);
        }
    };
    take(NiStandardMaterial::MAP_PARALLAX, texturing.GetMap(TP::PARALLAX_INDEX), M::PARALLAXMAPCOUNT);
    take(NiStandardMaterial::MAP_BASE, texturing.GetMap(TP::BASE_INDEX), M::BASEMAPCOUNT);
    take(NiStandardMaterial::MAP_NORMAL, texturing.GetMap(TP::NORMAL_INDEX), M::NORMALMAPCOUNT);
    // A normal map raises NORMAL to 2 over the value ComputeDescriptor took from the vertex
    // streams, so this has to run after that step. It also means the removal of lights for NORMAL
    // 0 does not apply to such a geometry.
    if (present[NiStandardMaterial::MAP_NORMAL]) {
        descriptor.SetField(M::NORMAL, 2);
        descriptor.SetField(M::NORMALMAPTYPE, 0);
    }
    take(NiStandardMaterial::MAP_DARK, texturing.GetMap(TP::DARK_INDEX), M::DARKMAPCOUNT);
    take(NiStandardMaterial::MAP_DETAIL, texturing.GetMap(TP::DETAIL_INDEX), M::DETAILMAPCOUNT);
    // Bump maps count only together with an environment map, and gloss maps only with specular or
    // an environment map. Otherwise they are left out entirely and take no texture usage slot.
    if (environment) {
        take(NiStandardMaterial::MAP_BUMP, texturing.GetMap(TP::BUMP_INDEX), M::BUMPMAPCOUNT);
    }
    if (specular || environment) {
        take(NiStandardMaterial::MAP_GLOSS, texturing.GetMap(TP::GLOSS_INDEX), M::GLOSSMAPCOUNT);
    }
    take(NiStandardMaterial::MAP_GLOW, texturing.GetMap(TP::GLOW_INDEX), M::GLOWMAPCOUNT);

    // Counts textured decals, not slots, so gaps close up: textures in decal slots 0 and 2 become
    // the first and second decal and the count is 2. Textured decals after the third are ignored.
    uint32_t decals = 0;
    for (unsigned int slot = 0; slot < texturing.GetDecalMapCount() && decals < 3; ++slot) {
        const TP::Map* decal = texturing.GetDecalMap(slot);
        if (HasTexture(decal)) {
            present[NiStandardMaterial::MAP_DECAL0 + decals++] = decal;
        }
    }
    descriptor.SetField(M::DECALMAPCOUNT, decals);

    constexpr M::BitField kShaderMapCounts[] = {M::CUSTOMMAP00COUNT, M::CUSTOMMAP01COUNT, M::CUSTOMMAP02COUNT,
                                                M::CUSTOMMAP03COUNT, M::CUSTOMMAP04COUNT};
    for (uint32_t i = 0; i < std::size(kShaderMapCounts); ++i) {
        take(NiStandardMaterial::MAP_SHADER0 + i, texturing.GetShaderMap(i), kShaderMapCounts[i]);
    }

    // A set the geometry lacks reads its last set instead.
    uint32_t slot = 0;
    // Usage slots number the present maps, not the kinds: with only a base and a glow map, base
    // gets slot 0 and glow slot 1. A reader of the descriptor must walk the maps in the same order
    // to match them up.
    for (const TP::Map* map : present) {
        if (!map) {
            continue;
        }
        // With two sets, a map asking for set 3 reads set 1. `inputSets` must be at least 1, since
        // 0 - 1 would wrap to the largest value and clamp nothing.
        const uint32_t set = std::min<uint32_t>(map->GetTextureIndex(), inputSets - 1);
        descriptor.SetTextureUsage(slot++, set, map->GetTextureTransform() != nullptr);
    }
}

} // namespace

// Works in steps that build on each other: streams set NORMAL, maps may raise it, the apply mode
// decides whether lights are added, the lights and maps decide between vertex and pixel lighting,
// and a last step strips what needs a normal. Keep this order when adding fields.
bool NiStandardMaterial::ComputeDescriptor(NiGeometry* geometry, NiSkinInstance* skin, NiPropertyState* propertyState,
                                           NiDynamicEffectState* effectState, NiMaterialDescriptor& result)
{
    if (!propertyState) {
        return false;
    }
    // Filled locally and copied out at the end, so `result` is untouched when the function returns
    // false.
    M descriptor;
    const VertexStreams streams(geometry, skin);

    // Blend indices in the skin's vertex data take precedence; a skin with only a partition gets
    // 2. Without either the field keeps its initial value.
    if (skin && skin->ContainsVertexData(Data::VERTEX_BLEND_INDICES)) {
        descriptor.SetField(M::TRANSFORM, 1);
    } else if (skin && skin->GetSkinPartition()) {
        descriptor.SetField(M::TRANSFORM, 2);
    }

    // Value 2 needs the whole tangent frame. If any part is missing, a normal alone still gives 1.
    if (streams.HasTangentSpace() && streams.Has(Data::VERTEX_NORMAL) && streams.Has(Data::VERTEX_BINORMAL) &&
        streams.Has(Data::VERTEX_TANGENT)) {
        descriptor.SetField(M::NORMAL, 2);
    } else if (streams.Has(Data::VERTEX_NORMAL)) {
        descriptor.SetField(M::NORMAL, 1);
    }

    const bool vertexColors = streams.Has(Data::VERTEX_COLOR);
    descriptor.SetField(M::VERTEXCOLORS, vertexColors);
    if (const auto* colors = GetProperty<NiVertexColorProperty>(propertyState, NiProperty::TYPE_VERTEX_COLOR)) {
        if (vertexColors) {
            const uint32_t source = colors->GetSourceMode();
            // Source modes above SOURCE_AMB_DIFF are stored as 0. Without vertex colors the
            // property's source mode is not looked at, while its lighting mode below still counts.
            descriptor.SetField(M::AMBDIFFEMISSIVE, source <= NiVertexColorProperty::SOURCE_AMB_DIFF ? source : 0);
        }
        descriptor.SetField(M::LIGHTINGMODE, colors->GetLightingMode());
    }

    const auto* specularProperty = GetProperty<NiSpecularProperty>(propertyState, NiProperty::TYPE_SPECULAR);
    const bool specular = specularProperty && specularProperty->GetSpecular();
    descriptor.SetField(M::SPECULAR, specular);

    if (const auto* fog = GetProperty<NiFogProperty>(propertyState, NiProperty::TYPE_FOG); fog && fog->GetFog()) {
        const uint32_t function = fog->GetFogFunction();
        // Shifted by one so that 0 is left for functions the descriptor cannot express: function 0
        // is stored as 1, function 1 as 2, anything higher as 0.
        descriptor.SetField(M::FOGTYPE, function <= 1 ? function + 1 : 0);
    }

    if (const auto* alpha = GetProperty<NiAlphaProperty>(propertyState, NiProperty::TYPE_ALPHA)) {
        // Test mode 0 counts as no alpha test even when testing is switched on.
        descriptor.SetField(M::ALPHATEST, alpha->GetAlphaTesting() && alpha->GetTestMode() != 0);
    }

    const bool environment = effectState && effectState->GetEnvironmentMap();
    if (const auto* texturing = GetProperty<NiTexturingProperty>(propertyState, NiProperty::TYPE_TEXTURING)) {
        // Three bits: a geometry with all eight sets counts seven (its maps still read any of the eight).
        uint32_t sets = 0;
        for (unsigned int kind = Data::VERTEX_TEXCOORD0; kind <= Data::VERTEX_TEXCOORD7; ++kind) {
            sets += streams.Has(kind) ? 1 : 0;
        }
        descriptor.SetField(M::INPUTUVCOUNT, std::min(sets, 7u));
        descriptor.SetField(M::APPLYMODE, texturing->GetApplyMode() != NiTexturingProperty::APPLY_REPLACE);
        // Without coordinate sets no map can be sampled, so none are described. The test also
        // gives AddMaps the nonzero count its clamp relies on.
        if (sets != 0) {
            AddMaps(descriptor, *texturing, specular, environment, sets);
        }
    }

    if (effectState) {
        // APPLYMODE is 0 for a texturing property in replace mode; lights are then not collected
        // at all, which leaves no shadow bits either.
        if (descriptor.GetField(M::APPLYMODE)) {
            AddLights(descriptor, *effectState, geometry);
        }
        const NiTextureEffect* envMap = NiTypeCastTo<NiTextureEffect>(effectState->GetEnvironmentMap());
        if (envMap && envMap->GetSwitch() && envMap->GetTextureType() == NiDynamicEffect::ENVIRONMENT_MAP) {
            descriptor.SetField(M::ENVMAPTYPE, EnvironmentKind(envMap->GetTextureCoordGen()));
        }
        // The call does two jobs: the callback writes the bits of each projection into the
        // descriptor, and the returned number becomes the count field. The shadow projections
        // below work the same way.
        descriptor.SetField(M::PROJLIGHTMAPCOUNT,
                            CollectProjections(effectState->GetProjLightList(), NiDynamicEffect::PROJECTED_LIGHT,
                                               [&](uint32_t index, bool clipped, uint32_t projection) {
                                                   descriptor.SetProjectedLight(index, clipped, projection);
                                               }));
        descriptor.SetField(M::PROJSHADOWMAPCOUNT,
                            CollectProjections(effectState->GetProjShadowList(), NiDynamicEffect::PROJECTED_SHADOW,
                                               [&](uint32_t index, bool clipped, uint32_t projection) {
                                                   descriptor.SetProjectedShadow(index, clipped, projection);
                                               }));
    }

    const uint32_t lights = descriptor.GetField(M::POINTLIGHTCOUNT) + descriptor.GetField(M::SPOTLIGHTCOUNT) +
                            descriptor.GetField(M::DIRLIGHTCOUNT);
    // A shadow or the material's setting forces pixel lighting by itself; parallax and normal maps
    // do so only when there is a light to use them. One light with just a base map stays per
    // vertex, and adding a normal map moves it to the pixel program.
    const bool perPixel = descriptor.GetField(M::SHADOWMAPFORLIGHT) != 0 || m_bForcePerPixelLighting ||
                          (lights > 0 && (descriptor.GetField(M::PARALLAXMAPCOUNT) ||
                                          descriptor.GetField(M::NORMALMAPCOUNT)));
    descriptor.SetField(M::PERVERTEXLIGHTING, !perPixel);

    // Lighting, sphere maps and cube maps are all computed from a surface normal, so they are
    // dropped when there is none. The world parallel and perspective kinds remain, as they project
    // from position.
    if (descriptor.GetField(M::NORMAL) == 0) {
        descriptor.SetField(M::POINTLIGHTCOUNT, 0);
        descriptor.SetField(M::SPOTLIGHTCOUNT, 0);
        descriptor.SetField(M::DIRLIGHTCOUNT, 0);
        const uint32_t environmentKind = descriptor.GetField(M::ENVMAPTYPE);
        if (environmentKind == M::ENVMAP_SPHERE || environmentKind == M::ENVMAP_DIFFUSE_CUBE ||
            environmentKind == M::ENVMAP_SPECULAR_CUBE) {
            descriptor.SetField(M::ENVMAPTYPE, M::ENVMAP_NONE);
        }
    }

    result.CopyFrom(descriptor);
    return true;
}
