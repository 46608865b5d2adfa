// NiD3D10RenderStateManager: the masked merges of descriptions and of render-state groups.
#include "engine/d3d10/NiD3D10RenderStateManager.h"

#include "engine/d3d10/NiD3D10RenderStateGroup.h"

#include <cstring>

namespace {

// Copies `from` into `to` when bit `bit` of `mask` is set.
template <class T>
void Merge(T& to, const T& from, uint32_t mask, uint32_t bit)
{
    // The last argument is a bit index, not a mask value: index 9 tests 0x200.
    if (mask & (1u << bit)) {
        to = from;
    }
}

// Merges one face from four consecutive bits in the order fail, depth-fail, pass, function. With
// firstBit 10 these are bits 10 to 13, or 0x400 to 0x2000.
void MergeFace(D3D10_DEPTH_STENCILOP_DESC& to, const D3D10_DEPTH_STENCILOP_DESC& from, uint32_t mask,
               uint32_t firstBit)
{
    Merge(to.StencilFailOp, from.StencilFailOp, mask, firstBit);
    Merge(to.StencilDepthFailOp, from.StencilDepthFailOp, mask, firstBit + 1);
    Merge(to.StencilPassOp, from.StencilPassOp, mask, firstBit + 2);
    Merge(to.StencilFunc, from.StencilFunc, mask, firstBit + 3);
}

} // namespace

NiD3D10RenderStateManager::NiD3D10RenderStateManager() = default;

void NiD3D10RenderStateManager::SetBlendDesc(const D3D10_BLEND_DESC& desc, uint32_t mask)
{
    D3D10_BLEND_DESC& to = m_kBlendDesc;
    Merge(to.AlphaToCoverageEnable, desc.AlphaToCoverageEnable, mask, 0);
    // Each target has two separate bits. Target 7 uses bit 8 (0x100) for its enable and bit 22
    // (0x400000) for its write mask, matching the group's shifted constants.
    for (uint32_t i = 0; i < 8; ++i) {
        Merge(to.BlendEnable[i], desc.BlendEnable[i], mask, 1 + i);
        Merge(to.RenderTargetWriteMask[i], desc.RenderTargetWriteMask[i], mask, 15 + i);
    }
    Merge(to.SrcBlend, desc.SrcBlend, mask, 9);
    Merge(to.DestBlend, desc.DestBlend, mask, 10);
    Merge(to.BlendOp, desc.BlendOp, mask, 11);
    Merge(to.SrcBlendAlpha, desc.SrcBlendAlpha, mask, 12);
    Merge(to.DestBlendAlpha, desc.DestBlendAlpha, mask, 13);
    Merge(to.BlendOpAlpha, desc.BlendOpAlpha, mask, 14);
}

void NiD3D10RenderStateManager::SetDepthStencilDesc(const D3D10_DEPTH_STENCIL_DESC& desc, uint32_t mask)
{
    D3D10_DEPTH_STENCIL_DESC& to = m_kDepthStencilDesc;
    Merge(to.DepthEnable, desc.DepthEnable, mask, 0);
    Merge(to.DepthWriteMask, desc.DepthWriteMask, mask, 1);
    Merge(to.DepthFunc, desc.DepthFunc, mask, 2);
    Merge(to.StencilEnable, desc.StencilEnable, mask, 3);
    Merge(to.StencilReadMask, desc.StencilReadMask, mask, 4);
    Merge(to.StencilWriteMask, desc.StencilWriteMask, mask, 5);
    // The front face takes bits 6 to 9, so the back face must start at 10.
    MergeFace(to.FrontFace, desc.FrontFace, mask, 6);
    MergeFace(to.BackFace, desc.BackFace, mask, 10);
}

// Fields whose bit is clear keep their earlier value, so successive calls add up; a mask of 0
// changes nothing.
void NiD3D10RenderStateManager::SetRasterizerDesc(const D3D10_RASTERIZER_DESC& desc, uint32_t mask)
{
    D3D10_RASTERIZER_DESC& to = m_kRasterizerDesc;
    Merge(to.FillMode, desc.FillMode, mask, 0);
    Merge(to.CullMode, desc.CullMode, mask, 1);
    Merge(to.FrontCounterClockwise, desc.FrontCounterClockwise, mask, 2);
    Merge(to.DepthBias, desc.DepthBias, mask, 3);
    Merge(to.DepthBiasClamp, desc.DepthBiasClamp, mask, 4);
    Merge(to.SlopeScaledDepthBias, desc.SlopeScaledDepthBias, mask, 5);
    Merge(to.DepthClipEnable, desc.DepthClipEnable, mask, 6);
    Merge(to.ScissorEnable, desc.ScissorEnable, mask, 7);
    Merge(to.MultisampleEnable, desc.MultisampleEnable, mask, 8);
    Merge(to.AntialiasedLineEnable, desc.AntialiasedLineEnable, mask, 9);
}

void NiD3D10RenderStateManager::SetSamplerDesc(uint32_t stage, uint32_t sampler, const D3D10_SAMPLER_DESC& desc,
                                               uint32_t mask)
{
    if (stage >= STAGE_COUNT || sampler >= SAMPLER_COUNT) {
        return;
    }
    D3D10_SAMPLER_DESC& to = m_akSamplerDescs[stage][sampler];
    Merge(to.Filter, desc.Filter, mask, 0);
    Merge(to.AddressU, desc.AddressU, mask, 1);
    Merge(to.AddressV, desc.AddressV, mask, 2);
    Merge(to.AddressW, desc.AddressW, mask, 3);
    Merge(to.MipLODBias, desc.MipLODBias, mask, 4);
    Merge(to.MaxAnisotropy, desc.MaxAnisotropy, mask, 5);
    Merge(to.ComparisonFunc, desc.ComparisonFunc, mask, 6);
    // Merge assigns with =, which arrays do not allow, so bit 7 is tested by hand and the four
    // floats are copied.
    if (mask & (1u << 7)) {
        std::memcpy(to.BorderColor, desc.BorderColor, sizeof to.BorderColor);
    }
    Merge(to.MinLOD, desc.MinLOD, mask, 8);
    Merge(to.MaxLOD, desc.MaxLOD, mask, 9);
}

// Points into the manager's own state, so later merges show through it. Null means an index out of
// range.
const D3D10_SAMPLER_DESC* NiD3D10RenderStateManager::GetSamplerDesc(uint32_t stage, uint32_t sampler) const
{
    if (stage >= STAGE_COUNT || sampler >= SAMPLER_COUNT) {
        return nullptr;
    }
    return &m_akSamplerDescs[stage][sampler];
}

// Lays a group over the current state. Fields the group never set keep what earlier groups or
// calls left, so the order in which groups are applied matters.
bool NiD3D10RenderStateManager::ApplyRenderStateGroup(const NiD3D10RenderStateGroup& group)
{
    // One variable serves every description; each successful read overwrites it before the merge
    // that uses it.
    uint32_t mask = 0;
    D3D10_BLEND_DESC blend{};
    group.GetBlendDesc(blend, mask);
    SetBlendDesc(blend, mask);
    // Reads straight into the member: the getter leaves it untouched when the group has no factor,
    // so the old one stays. The sample mask and stencil reference work the same way.
    group.GetBlendFactor(m_afBlendFactor);
    group.GetSampleMask(m_uiSampleMask);

    D3D10_DEPTH_STENCIL_DESC depthStencil{};
    group.GetDepthStencilDesc(depthStencil, mask);
    SetDepthStencilDesc(depthStencil, mask);
    group.GetStencilRef(m_uiStencilRef);

    D3D10_RASTERIZER_DESC rasterizer{};
    group.GetRasterizerDesc(rasterizer, mask);
    SetRasterizerDesc(rasterizer, mask);

    for (uint32_t stage = 0; stage < STAGE_COUNT; ++stage) {
        // Null only for a stage outside the group's range. The table is read unchecked below, so
        // this class's STAGE_COUNT must not exceed the group's.
        const uint8_t* slots = group.GetSamplerSlots(stage);
        for (uint32_t j = 0; j < SAMPLER_COUNT; ++j) {
            D3D10_SAMPLER_DESC sampler{};
            // The table entry picks the group's sampler to read, while j is the sampler written
            // here. With slots[0] = 5, the group's sampler 5 is merged into sampler 0. One source
            // may feed several samplers, and an entry of 16 or more leaves sampler j unchanged.
            if (slots[j] < SAMPLER_COUNT && group.GetSamplerDesc(stage, slots[j], sampler, mask)) {
                SetSamplerDesc(stage, j, sampler, mask);
            }
        }
    }
    return true;
}
