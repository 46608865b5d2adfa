// NiD3D10BinaryShader: where each pass texture comes from at draw time, and the sampler fields that
// follow the texture's own clamp and filter modes.
//
// A texture's object-texture word (high byte - 8 the source, low byte an index) names a texture
// effect of the draw; otherwise its flags name a map of the object's texturing property: kinds
// 0x200000-0x900000 the standard maps in slot order, 0xA00000 a decal and 0xB00000 a shader map (the
// index in the low 16 bits). Shadow maps of lights (sources 4-6) bind nothing: nothing in this
// program makes a shadow map.
#include "engine/d3d10/NiD3D10BinaryShader.h"

#include "engine/d3d10/NiD3D10RenderStateManager.h"
#include "engine/main/render/NiShaderMappingTable.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <cfloat>

namespace {

constexpr uint32_t kFirstEffectSource = 8;
constexpr uint32_t kLastTextureEffectSource = 3;  // sources 0-3: texture effects
constexpr uint32_t kFirstStandardKind = 0x2;
constexpr uint32_t kLastStandardKind = 0x9;
constexpr uint32_t kDecalKind = 0xA;
constexpr uint32_t kShaderMapKind = 0xB;

struct Source {
    NiTexture* texture = nullptr;
    uint32_t clamp = 0;
    uint32_t filter = 0;
};

Source FromMap(const NiTexturingProperty::Map* map)
{
    if (!map) {
        return {};
    }
    return {map->GetTexture(), static_cast<uint32_t>(map->GetClampMode()), static_cast<uint32_t>(map->GetFilterMode())};
}

Source FromEffect(const NiDynamicEffectState* effectState, uint16_t objectTexture)
{
    const uint32_t high = objectTexture >> 8;
    if (high < kFirstEffectSource || high - kFirstEffectSource > kLastTextureEffectSource) {
        return {};
    }
    NiDynamicEffect* found = NiShaderMappingTable::FindEffect(effectState, high, objectTexture & 0xFF);
    auto* effect = NiTypeCastTo<NiTextureEffect>(found);
    if (!effect) {
        return {};
    }
    return {effect->GetEffectTexture(), static_cast<uint32_t>(effect->GetTextureClamp()),
            static_cast<uint32_t>(effect->GetTextureFilter())};
}

Source FromTexturing(const NiTexturingProperty* texturing, uint32_t flags)
{
    if (!texturing) {
        return {};
    }
    const uint32_t kind = (flags >> 20) & 0xF;
    const uint32_t index = flags & 0xFFFF;
    if (kind >= kFirstStandardKind && kind <= kLastStandardKind) {
        return FromMap(texturing->GetMap(kind - kFirstStandardKind));
    }
    if (kind == kDecalKind) {
        return index < texturing->GetDecalMapCount() ? FromMap(texturing->GetDecalMap(index)) : Source{};
    }
    if (kind == kShaderMapKind) {
        return index < texturing->GetShaderMapCount() ? FromMap(texturing->GetShaderMap(index)) : Source{};
    }
    return {};
}

} // namespace

void NiD3D10BinaryShader::BindPassTexture(NiD3D10Pass& pass, uint32_t j, const NiTexturingProperty* texturing,
                                          const NiDynamicEffectState* effectState)
{
    Source source;
    if (j < pass.GetTextureCount()) {
        const uint16_t objectTexture = pass.GetTextureIndex(j);
        const uint32_t flags = pass.GetTextureFlags(j);
        if (objectTexture != 0 && effectState) {
            source = FromEffect(effectState, objectTexture);
        } else if (flags != 0) {
            source = FromTexturing(texturing, flags);
        }
        pass.SetPixelTexture(j, source.texture);
    }

    if (!pass.GetRenderStateGroup()) {
        pass.SetRenderStateGroup(new NiD3D10RenderStateGroup);
    }
    NiD3D10RenderStateGroup& group = *pass.GetRenderStateGroup();
    constexpr uint32_t pixel = NiGPUProgram::PROGRAM_PIXEL;
    D3D10_FILTER filter{};
    if (!group.GetSamplerFilter(pixel, j, filter)) {
        group.SetSamplerFilter(pixel, j, NiD3D10RenderStateManager::ConvertQzFilterModeToD3D10Filter(source.filter));
        const bool mipmaps = NiD3D10RenderStateManager::ConvertQzFilterModeToMipmapEnable(source.filter);
        group.SetSamplerMaxLOD(pixel, j, mipmaps ? FLT_MAX : 0.0f);
    }
    D3D10_TEXTURE_ADDRESS_MODE address{};
    if (!group.GetSamplerAddressU(pixel, j, address)) {
        group.SetSamplerAddressU(pixel, j, NiD3D10RenderStateManager::ConvertQzClampModeToD3D10AddressU(source.clamp));
    }
    if (!group.GetSamplerAddressV(pixel, j, address)) {
        group.SetSamplerAddressV(pixel, j, NiD3D10RenderStateManager::ConvertQzClampModeToD3D10AddressV(source.clamp));
    }
}

uint32_t NiD3D10BinaryShader::UpdateForDraw(NiGeometry* geometry, NiSkinInstance* skin, RenderData* renderData,
                                            NiPropertyState* propertyState, NiDynamicEffectState* effectState,
                                            const NiTransform& world, const NiBound& worldBound)
{
    const auto* texturing =
        propertyState ? static_cast<const NiTexturingProperty*>(propertyState->GetProperty(NiProperty::TYPE_TEXTURING))
                      : nullptr;
    for (uint32_t i = 0; i < GetPassCount(); ++i) {
        NiD3D10Pass* pass = GetPass(i);
        for (uint32_t j = 0; pass && j < pass->GetSamplerCount(); ++j) {
            BindPassTexture(*pass, j, texturing, effectState);
        }
    }
    return NiD3D10Shader::UpdateForDraw(geometry, skin, renderData, propertyState, effectState, world, worldBound);
}
