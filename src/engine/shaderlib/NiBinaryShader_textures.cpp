// NiBinaryShader: where each pass stage's texture comes from at draw time, and the sampler states
// that follow the texture's own clamp and filter modes.
//
// A stage's object texture flags (high byte an object type, low byte an index) name a dynamic
// effect; otherwise its texture flags name a map of the object's texturing property: bits 24-27
// 1 a shader map, 2 a decal map (index in the low 16 bits), or, when those bits are 0, bits 20-23 a
// standard map (2 base ... 9 parallax). Bits 28-31 equal to 1 make the map's texture-coordinate set
// the stage's, or an effect's projection the stage's texture transform.
#include "engine/shaderlib/NiBinaryShader.h"

#include "engine/dx9/NiD3DPassStage.h"
#include "engine/dx9/NiD3DStageStateList.h"
#include "engine/dx9/NiD3DTexCoordGeneration.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/scene/NiDynamicEffect.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/scene/NiTexturingProperty.h"

namespace {

constexpr uint32_t kSourceShaderMap = 1;
constexpr uint32_t kSourceDecalMap = 2;
constexpr uint32_t kFirstStandardMap = 2;  // base
constexpr uint32_t kLastStandardMap = 9;   // parallax
constexpr uint32_t kUseMapIndex = 1;       // bits 28-31

// The engine sampler states the map's modes set.
constexpr uint32_t kAddressU = 0;
constexpr uint32_t kAddressV = 1;
constexpr uint32_t kMagFilter = 4;
constexpr uint32_t kMinFilter = 5;
constexpr uint32_t kMipFilter = 6;

struct Source {
    NiTexture* texture = nullptr;
    uint32_t clamp = 0;
    uint32_t filter = 0;
    const NiTexturingProperty::Map* map = nullptr;  // when a map supplied it
    bool found = false;
};

Source FromMap(const NiTexturingProperty::Map* map)
{
    Source source;
    if (map) {
        source.texture = map->GetTexture();
        source.clamp = map->GetClampMode();
        source.filter = map->GetFilterMode();
        source.map = map;
        source.found = true;
    }
    return source;
}

// With bits 28-31 of the texture flags equal to 1 the stage also takes the effect's projection.
Source FromEffect(NiD3DPassStage* stage, const NiDynamicEffectState* effectState, uint16_t objectFlags)
{
    Source source;
    const uint32_t type = objectFlags >> 8;
    const uint32_t index = objectFlags & 0xFFu;
    // Lights (2-7) supply a texture only through a shadow generator's shadow map; nothing in this
    // program makes one, so they leave the stage without a texture.
    if (type < NiShaderMappingTable::OBJECT_ENVIRONMENT_MAP || type > NiShaderMappingTable::OBJECT_FOG_MAP) {
        return source;
    }
    auto* effect = NiTypeCastTo<NiTextureEffect>(NiShaderMappingTable::FindEffect(effectState, type, index));
    if (effect) {
        source.texture = effect->GetEffectTexture();
        source.clamp = effect->GetTextureClamp();
        source.filter = effect->GetTextureFilter();
        source.found = true;
        const NiDX9Renderer* renderer = NiDX9Renderer::GetCurrentDX9();
        if (renderer && (stage->GetTextureSource() >> 28) == kUseMapIndex) {
            NiD3DTexCoordGeneration::Apply(effect->GetTextureCoordGen(), effect->GetWorldProjectionMatrix(),
                                           effect->GetWorldProjectionTranslation(), *stage, *renderer);
        }
    }
    return source;
}

Source FromTexturing(const NiTexturingProperty* texturing, uint32_t flags)
{
    if (!texturing) {
        return {};
    }
    const uint32_t kind = (flags >> 24) & 0xFu;
    const uint32_t index = flags & 0xFFFFu;
    if (kind == kSourceShaderMap) {
        return index < texturing->GetShaderMapCount() ? FromMap(texturing->GetShaderMap(index)) : Source{};
    }
    if (kind == kSourceDecalMap) {
        return index < texturing->GetDecalMapCount() ? FromMap(texturing->GetDecalMap(index)) : Source{};
    }
    if (kind != 0) {
        return {};
    }
    const uint32_t standard = (flags >> 20) & 0xFu;
    if (standard < kFirstStandardMap || standard > kLastStandardMap) {
        return {};
    }
    return FromMap(texturing->GetMap(standard - kFirstStandardMap));
}

// A state marked use-map-value takes `value`, keeping its saved flag; the others keep theirs.
void SetIfUsesMapValue(NiD3DStageStateList* states, uint32_t samplerState, DWORD value)
{
    DWORD current = 0;
    bool saved = false;
    bool useMapValue = false;
    if (states->GetSamplerState(samplerState, current, saved, useMapValue) && useMapValue) {
        states->SetSamplerState(samplerState, value, saved, true);
    }
}

} // namespace

void NiBinaryShader::BindStageTexture(NiD3DPassStage* stage, const NiTexturingProperty* texturing,
                                      const NiDynamicEffectState* effectState)
{
    if (!stage) {
        return;
    }
    const uint32_t flags = stage->GetTextureSource();
    const uint16_t objectFlags = stage->GetObjectTextureSelector();
    Source source;
    if (objectFlags != 0) {
        source = FromEffect(stage, effectState, objectFlags);
    } else if (flags != 0) {
        source = FromTexturing(texturing, flags);
    }
    stage->SetTexture(source.texture);

    NiD3DStageStateList* states = stage->GetStateList();
    if (!states) {
        return;
    }
    if (source.map && (flags >> 28) == kUseMapIndex) {
        // The stage keeps its texture-coordinate generation bits (the high 16 bits).
        DWORD current = 0;
        bool saved = false;
        const DWORD generation = states->GetStageState(D3DTSS_TEXCOORDINDEX, current, saved) ? current & 0xFFFF0000u
                                                                                              : 0;
        states->SetStageState(D3DTSS_TEXCOORDINDEX, generation | source.map->GetTextureIndex(), saved);
    }
    if (!source.found) {
        return;
    }
    SetIfUsesMapValue(states, kAddressU, NiD3DPassStage::GetClampValue(source.clamp, 0));
    SetIfUsesMapValue(states, kAddressV, NiD3DPassStage::GetClampValue(source.clamp, 1));
    SetIfUsesMapValue(states, kMagFilter, NiD3DPassStage::GetFilterValue(source.filter, 1));
    SetIfUsesMapValue(states, kMinFilter, NiD3DPassStage::GetFilterValue(source.filter, 0));
    SetIfUsesMapValue(states, kMipFilter, NiD3DPassStage::GetFilterValue(source.filter, 2));
}
