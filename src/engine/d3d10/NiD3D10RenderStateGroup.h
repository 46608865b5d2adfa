#pragma once
// A pass's (or a shader's) Direct3D 10 pipeline states, collected field by field: the blend,
// depth-stencil and rasterizer descriptions, 3 stages x 16 sampler descriptions (stage 0 vertex,
// 1 pixel, 2 geometry), the blend factor, sample mask and stencil reference, each with a record of
// which fields were set. NiD3D10RenderStateManager merges only the set fields over its own state.
//
// Mask bits, one per field in the description's member order (the manager's merge uses the same):
//   blend          0x1 alpha-to-coverage, 0x2 << i blend enable i, 0x200 source, 0x400 destination,
//                  0x800 operation, 0x1000-0x4000 the same for alpha, 0x8000 << i write mask i
//   depth-stencil  0x1 depth enable, 0x2 write mask, 0x4 function, 0x8 stencil enable, 0x10 read mask,
//                  0x20 write mask, 0x40-0x200 front fail, depth-fail, pass, function, 0x400-0x2000 back
//   rasterizer     0x1 fill, 0x2 cull, 0x4 front counter-clockwise, 0x8 depth bias, 0x10 bias clamp,
//                  0x20 slope-scaled bias, 0x40 depth clip, 0x80 scissor, 0x100 multisample,
//                  0x200 antialiased lines
//   sampler        0x1 filter, 0x2-0x8 address U, V, W, 0x10 LOD bias, 0x20 anisotropy, 0x40 comparison,
//                  0x80 border colour, 0x100 minimum LOD, 0x200 maximum LOD
// Fields whose bit is clear are undefined and never read. Boolean setters keep the value's low byte;
// an index of 8 or more (blend enable, write mask), a stage of 3 or more or a sampler of 16 or more
// is ignored. Each stage's slot table says which slot each of its 16 samplers uses (identity until
// replaced).

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"

#include <d3d10.h>

#include <cstdint>

class NiD3D10RenderStateGroup : public NiRefObject {
public:
    static constexpr uint32_t STAGE_COUNT = 3;
    static constexpr uint32_t SAMPLER_COUNT = 16;
    static constexpr uint32_t RENDER_TARGET_COUNT = 8;

    NiD3D10RenderStateGroup();  // every field unset, identity slot tables

    // --- blend ---
    void SetAlphaToCoverageEnable(uint32_t value);
    void SetBlendEnable(uint32_t target, uint32_t value);
    void SetSrcBlend(D3D10_BLEND value);
    void SetDestBlend(D3D10_BLEND value);
    void SetBlendOp(D3D10_BLEND_OP value);
    void SetSrcBlendAlpha(D3D10_BLEND value);
    void SetDestBlendAlpha(D3D10_BLEND value);
    void SetBlendOpAlpha(D3D10_BLEND_OP value);
    void SetRenderTargetWriteMask(uint32_t target, uint8_t mask);
    void SetBlendFactor(const float factor[4]);
    void SetSampleMask(uint32_t mask);

    // --- depth-stencil ---
    void SetDepthEnable(uint32_t value);
    void SetDepthWriteMask(D3D10_DEPTH_WRITE_MASK value);
    void SetDepthFunc(D3D10_COMPARISON_FUNC value);
    void SetStencilEnable(uint32_t value);
    void SetStencilReadMask(uint8_t mask);
    void SetStencilWriteMask(uint8_t mask);
    void SetFrontStencilFailOp(D3D10_STENCIL_OP value);
    void SetFrontStencilDepthFailOp(D3D10_STENCIL_OP value);
    void SetFrontStencilPassOp(D3D10_STENCIL_OP value);
    void SetFrontStencilFunc(D3D10_COMPARISON_FUNC value);
    void SetBackStencilFailOp(D3D10_STENCIL_OP value);
    void SetBackStencilDepthFailOp(D3D10_STENCIL_OP value);
    void SetBackStencilPassOp(D3D10_STENCIL_OP value);
    void SetBackStencilFunc(D3D10_COMPARISON_FUNC value);
    void SetStencilRef(uint32_t reference);

    // --- rasterizer ---
    void SetFillMode(D3D10_FILL_MODE value);
    void SetCullMode(D3D10_CULL_MODE value);
    void SetFrontCounterClockwise(uint32_t value);
    void SetDepthBias(int32_t value);
    void SetDepthBiasClamp(float value);
    void SetSlopeScaledDepthBias(float value);
    void SetDepthClipEnable(uint32_t value);
    void SetScissorEnable(uint32_t value);
    void SetMultisampleEnable(uint32_t value);
    void SetAntialiasedLineEnable(uint32_t value);

    // --- samplers (stage, sampler index, value) ---
    void SetSamplerFilter(uint32_t stage, uint32_t sampler, D3D10_FILTER value);
    void SetSamplerAddressU(uint32_t stage, uint32_t sampler, D3D10_TEXTURE_ADDRESS_MODE value);
    void SetSamplerAddressV(uint32_t stage, uint32_t sampler, D3D10_TEXTURE_ADDRESS_MODE value);
    void SetSamplerAddressW(uint32_t stage, uint32_t sampler, D3D10_TEXTURE_ADDRESS_MODE value);
    void SetSamplerMipLODBias(uint32_t stage, uint32_t sampler, float value);
    void SetSamplerMaxAnisotropy(uint32_t stage, uint32_t sampler, uint32_t value);
    void SetSamplerComparisonFunc(uint32_t stage, uint32_t sampler, D3D10_COMPARISON_FUNC value);
    void SetSamplerBorderColor(uint32_t stage, uint32_t sampler, const float color[4]);
    void SetSamplerMinLOD(uint32_t stage, uint32_t sampler, float value);
    void SetSamplerMaxLOD(uint32_t stage, uint32_t sampler, float value);

    // --- set-or-not getters: false, output untouched, while the field is unset ---
    bool GetBlendEnable(uint32_t target, bool& enable) const;
    bool GetBlendFactor(float factor[4]) const;
    bool GetSampleMask(uint32_t& mask) const;
    bool GetStencilRef(uint32_t& reference) const;
    bool GetSamplerFilter(uint32_t stage, uint32_t sampler, D3D10_FILTER& filter) const;
    bool GetSamplerAddressU(uint32_t stage, uint32_t sampler, D3D10_TEXTURE_ADDRESS_MODE& mode) const;
    bool GetSamplerAddressV(uint32_t stage, uint32_t sampler, D3D10_TEXTURE_ADDRESS_MODE& mode) const;

    // --- bulk readers: the description and its mask ---
    void GetBlendDesc(D3D10_BLEND_DESC& desc, uint32_t& mask) const;
    void GetDepthStencilDesc(D3D10_DEPTH_STENCIL_DESC& desc, uint32_t& mask) const;
    void GetRasterizerDesc(D3D10_RASTERIZER_DESC& desc, uint32_t& mask) const;
    // False (outputs untouched) for a stage or sampler out of range.
    bool GetSamplerDesc(uint32_t stage, uint32_t sampler, D3D10_SAMPLER_DESC& desc, uint32_t& mask) const;
    // The stage's 16 slots; null for a stage out of range. A null table restores identity.
    const uint8_t* GetSamplerSlots(uint32_t stage) const;
    void SetSamplerSlots(uint32_t stage, const uint8_t* slots);

private:
    // Stores a sampler field and marks it set; nothing out of range.
    template <class T>
    void SetSamplerField(uint32_t stage, uint32_t sampler, uint32_t bit, T D3D10_SAMPLER_DESC::*field, T value);
    // Reads a sampler field that was set.
    template <class T>
    bool GetSamplerField(uint32_t stage, uint32_t sampler, uint32_t bit, T D3D10_SAMPLER_DESC::*field, T& value) const;

    D3D10_BLEND_DESC m_kBlendDesc{};
    uint32_t m_uiBlendMask = 0;
    D3D10_DEPTH_STENCIL_DESC m_kDepthStencilDesc{};
    uint32_t m_uiDepthStencilMask = 0;
    D3D10_RASTERIZER_DESC m_kRasterizerDesc{};
    uint32_t m_uiRasterizerMask = 0;
    D3D10_SAMPLER_DESC m_akSamplerDescs[STAGE_COUNT][SAMPLER_COUNT]{};
    uint32_t m_auiSamplerMasks[STAGE_COUNT][SAMPLER_COUNT] = {};
    float m_afBlendFactor[4] = {};
    uint32_t m_uiSampleMask = 0;
    uint32_t m_uiStencilRef = 0;
    bool m_bBlendFactorSet = false;
    bool m_bSampleMaskSet = false;
    bool m_bStencilRefSet = false;
    uint8_t m_aaucSamplerSlots[STAGE_COUNT][SAMPLER_COUNT] = {};
};

using NiD3D10RenderStateGroupPtr = NiPointer<NiD3D10RenderStateGroup>;
