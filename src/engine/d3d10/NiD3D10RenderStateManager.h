#pragma once
// The Direct3D 10 pipeline state a renderer accumulates between draws: blend, depth-stencil and
// rasterizer descriptions, blend factor, sample mask, stencil reference and 3 stages x 16 sampler
// descriptions (stage = program type: 0 vertex, 1 pixel, 2 geometry). Every operation merges into
// the current state; nothing starts over from defaults. Building state objects from the
// descriptions is the drawing step's business.
//
// The Set*Desc merges copy the members whose bit is set in the mask (the mask layout of
// NiD3D10RenderStateGroup). The conversions map the engine's property values to Direct3D 10 ones; a
// value outside their table reports a warning and gives the fallback. An Apply* of a null property
// warns and returns false, changing nothing. Main (rendering) thread only.
// (NiD3D10RenderStateManager_convert.cpp: the conversions; _properties.cpp: the property appliers.)

#include <d3d10.h>

#include <cstdint>

class NiAlphaProperty;
class NiD3D10RenderStateGroup;
class NiPropertyState;
class NiStencilProperty;
class NiWireframeProperty;
class NiZBufferProperty;

class NiD3D10RenderStateManager {
public:
    static constexpr uint32_t STAGE_COUNT = 3;
    static constexpr uint32_t SAMPLER_COUNT = 16;

    NiD3D10RenderStateManager();  // every description zeroed

    // --- merges ---
    void SetBlendDesc(const D3D10_BLEND_DESC& desc, uint32_t mask);
    void SetDepthStencilDesc(const D3D10_DEPTH_STENCIL_DESC& desc, uint32_t mask);
    void SetRasterizerDesc(const D3D10_RASTERIZER_DESC& desc, uint32_t mask);
    // A stage of 3 or more or a sampler of 16 or more is ignored.
    void SetSamplerDesc(uint32_t stage, uint32_t sampler, const D3D10_SAMPLER_DESC& desc, uint32_t mask);

    // --- conversions of engine values ---
    static D3D10_BLEND ConvertQzBlendToD3D10Blend(uint32_t function);                   // else ZERO
    static D3D10_COMPARISON_FUNC ConvertQzStencilFuncToD3D10Comparison(uint32_t test);  // else NEVER
    static D3D10_STENCIL_OP ConvertQzStencilActionToD3D10StencilOp(uint32_t action);    // else KEEP
    // The Z-buffer tests run from "always" (0) to "never" (7).
    static D3D10_COMPARISON_FUNC ConvertQzDepthFuncToD3D10Comparison(uint32_t test);    // else NEVER
    static D3D10_FILTER ConvertQzFilterModeToD3D10Filter(uint32_t mode);                // else point
    static bool ConvertQzFilterModeToMipmapEnable(uint32_t mode);                      // else true
    static D3D10_TEXTURE_ADDRESS_MODE ConvertQzClampModeToD3D10AddressU(uint32_t mode);  // else CLAMP
    static D3D10_TEXTURE_ADDRESS_MODE ConvertQzClampModeToD3D10AddressV(uint32_t mode);  // else CLAMP

    // --- properties ---
    // Blending on: all eight blend enables, source and destination from the flags, ADD; off: the
    // eight enables cleared. Alpha-to-coverage, alpha blending and write masks stay.
    bool ApplyAlphaProperty(const NiAlphaProperty* property);
    // Stencil on: enable, masks, reference and both faces from the flags; off: disabled. Either way
    // the front face is counter-clockwise and the draw mode gives the cull mode.
    bool ApplyStencilProperty(const NiStencilProperty* property);
    bool ApplyWireframeProperty(const NiWireframeProperty* property);
    bool ApplyZBufferProperty(const NiZBufferProperty* property);
    // Alpha, stencil, wireframe, Z-buffer in turn, stopping at the first that fails.
    bool ApplyProperties(const NiPropertyState* state);
    // The group's set fields over the current state; sampler j of each stage from the group's
    // sampler numbered by entry j of the stage's slot table (entries of 16 or more leave j alone).
    bool ApplyRenderStateGroup(const NiD3D10RenderStateGroup& group);

    // --- current state ---
    const D3D10_BLEND_DESC& GetBlendDesc() const { return m_kBlendDesc; }
    const float* GetBlendFactor() const { return m_afBlendFactor; }
    uint32_t GetSampleMask() const { return m_uiSampleMask; }
    const D3D10_DEPTH_STENCIL_DESC& GetDepthStencilDesc() const { return m_kDepthStencilDesc; }
    uint32_t GetStencilRef() const { return m_uiStencilRef; }
    const D3D10_RASTERIZER_DESC& GetRasterizerDesc() const { return m_kRasterizerDesc; }
    // Null for a stage or sampler out of range.
    const D3D10_SAMPLER_DESC* GetSamplerDesc(uint32_t stage, uint32_t sampler) const;

private:
    D3D10_BLEND_DESC m_kBlendDesc{};
    float m_afBlendFactor[4] = {};
    uint32_t m_uiSampleMask = 0;
    D3D10_DEPTH_STENCIL_DESC m_kDepthStencilDesc{};
    uint32_t m_uiStencilRef = 0;
    D3D10_RASTERIZER_DESC m_kRasterizerDesc{};
    D3D10_SAMPLER_DESC m_akSamplerDescs[STAGE_COUNT][SAMPLER_COUNT]{};
};
