// NSBStateGroup: the group converted into the fields of a Direct3D 10 render-state group. The
// numbering of states and values is the binary shader's (Direct3D 9's render and sampler states).
#include "engine/shaderlib/NSBStateGroup.h"

#include "engine/d3d10/NiD3D10RenderStateGroup.h"

#include <bit>
#include <cfloat>

namespace {

// Entries with this state number are passed over by both Apply methods, just like entries marked
// as ignored.
constexpr uint32_t kSkippedState = 0x7FFFFFFF;
// Every sampler setter below is given this stage, so sampler states from a group reach no other
// shader stage.
constexpr uint32_t kPixelStage = 1;

// The engine numbers 0 to `last` of a state as the Direct3D 10 values from `first` on; false for
// any other number.
template <class Value>
bool Shift(uint32_t value, uint32_t last, Value first, Value& out)
{
    // The value is unsigned, so the upper bound is the only check needed. On failure `out` is left
    // alone and the caller must not use it.
    if (value > last) {
        return false;
    }
    out = static_cast<Value>(value + first);
    return true;
}

bool Comparison(uint32_t value, D3D10_COMPARISON_FUNC& out)
{
    // Direct3D 10 counts its comparisons from 1, so 0 becomes NEVER, 3 becomes LESS_EQUAL and 7
    // becomes ALWAYS. The helpers for stencil operations, blend operations and address modes shift
    // by one in the same way.
    return Shift(value, 7, D3D10_COMPARISON_NEVER, out);
}

bool StencilOp(uint32_t value, D3D10_STENCIL_OP& out)
{
    return Shift(value, 7, D3D10_STENCIL_OP_KEEP, out);
}

bool BlendOp(uint32_t value, D3D10_BLEND_OP& out)
{
    return Shift(value, 4, D3D10_BLEND_OP_ADD, out);
}

// Direct3D 9's blend numbers: 1-11 as they are, 14-15 and 16-19 shifted by the three factors
// Direct3D 10 does not have.
bool Blend(uint32_t value, D3D10_BLEND& out)
{
    uint32_t converted = 0;
    // The input is zero-based: 0 becomes 1 (ZERO), 4 becomes 5 (SRC_ALPHA) and 13 becomes 14
    // (BLEND_FACTOR). From 17 on the shift turns round, so 17 becomes 16 (SRC1_COLOR). The gaps
    // 11, 12, 15 and 16 have no counterpart and are refused.
    if (value <= 10 || value == 13 || value == 14) {
        converted = value + 1;
    } else if (value >= 17 && value <= 20) {
        converted = value - 1;
    } else {
        return false;
    }
    out = static_cast<D3D10_BLEND>(converted);
    return true;
}

bool Address(uint32_t value, D3D10_TEXTURE_ADDRESS_MODE& out)
{
    return Shift(value, 4, D3D10_TEXTURE_ADDRESS_WRAP, out);
}

// A packed colour: alpha in the top byte, then red, green and blue; each channel / 255.
void UnpackColor(uint32_t packed, float color[4])
{
    // The output order is red, green, blue, alpha, unlike the packed order: 0x80FF0000 gives 1, 0,
    // 0 and about 0.502.
    color[0] = static_cast<float>((packed >> 16) & 0xFF) / 255.0f;
    color[1] = static_cast<float>((packed >> 8) & 0xFF) / 255.0f;
    color[2] = static_cast<float>(packed & 0xFF) / 255.0f;
    color[3] = static_cast<float>((packed >> 24) & 0xFF) / 255.0f;
}

// Both Apply methods ask this before converting an entry, so a skipped entry changes nothing in
// the group.
bool IsSkipped(const NSBStateGroup::Entry* entry)
{
    return entry->IsIgnored() || entry->GetState() == kSkippedState;
}

// Converts one entry into one field of the group. A number that the conversion helpers refuse
// leaves the field as it was, and a state without a case is dropped silently; neither is reported
// to the caller.
void ApplyRenderState(NiD3D10RenderStateGroup& group, uint32_t state, uint32_t value)
{
    D3D10_COMPARISON_FUNC comparison{};
    D3D10_STENCIL_OP stencilOp{};
    D3D10_BLEND blend{};
    D3D10_BLEND_OP blendOp{};
    const uint8_t lowByte = static_cast<uint8_t>(value & 0xFF);
    // Switches arrive as any non-zero number and are reduced to TRUE or FALSE.
    const uint32_t enabled = value != 0 ? TRUE : FALSE;
    switch (state) {
    case 0:
        group.SetDepthEnable(enabled);
        break;
    case 1:
        // 1 becomes WIREFRAME (2) and 2 becomes SOLID (3). 0 is left out because Direct3D 10 has
        // no point fill mode.
        if (value == 1 || value == 2) {
            group.SetFillMode(static_cast<D3D10_FILL_MODE>(value + 1));
        }
        break;
    case 3:
        group.SetDepthWriteMask(static_cast<D3D10_DEPTH_WRITE_MASK>(value));
        break;
    case 6:
        if (Blend(value, blend)) {
            group.SetSrcBlend(blend);
        }
        break;
    case 7:
        if (Blend(value, blend)) {
            group.SetDestBlend(blend);
        }
        break;
    case 8:
        // 0, 1 and 2 become NONE, FRONT and BACK, which Direct3D 10 numbers 1 to 3.
        if (value <= 2) {
            group.SetCullMode(static_cast<D3D10_CULL_MODE>(value + 1));
        }
        break;
    case 9:
        if (Comparison(value, comparison)) {
            group.SetDepthFunc(comparison);
        }
        break;
    case 13:
        // This state switches blending for render target 0 only; targets 1 to 7 have their own
        // states, handled in the default branch.
        group.SetBlendEnable(0, enabled);
        break;
    case 22:
        group.SetStencilEnable(enabled);
        break;
    case 23:
        if (StencilOp(value, stencilOp)) {
            group.SetFrontStencilFailOp(stencilOp);
        }
        break;
    case 24:
        if (StencilOp(value, stencilOp)) {
            group.SetFrontStencilDepthFailOp(stencilOp);
        }
        break;
    case 25:
        if (StencilOp(value, stencilOp)) {
            group.SetFrontStencilPassOp(stencilOp);
        }
        break;
    case 26:
        if (Comparison(value, comparison)) {
            group.SetFrontStencilFunc(comparison);
        }
        break;
    case 27:
        group.SetStencilRef(value);
        break;
    case 28:
        group.SetStencilReadMask(lowByte);
        break;
    case 29:
        group.SetStencilWriteMask(lowByte);
        break;
    case 51:
        group.SetDepthClipEnable(enabled);
        break;
    case 59:
        group.SetMultisampleEnable(enabled);
        break;
    case 60:
        group.SetSampleMask(value);
        break;
    case 65:
        // The write masks of targets 0 to 3 come from states 65, 85, 86 and 87, those of targets 4
        // to 7 from the default branch.
        group.SetRenderTargetWriteMask(0, lowByte);
        break;
    case 85:
        group.SetRenderTargetWriteMask(1, lowByte);
        break;
    case 86:
        group.SetRenderTargetWriteMask(2, lowByte);
        break;
    case 87:
        group.SetRenderTargetWriteMask(3, lowByte);
        break;
    case 67:
        if (BlendOp(value, blendOp)) {
            group.SetBlendOp(blendOp);
        }
        break;
    case 102:
        if (BlendOp(value, blendOp)) {
            group.SetBlendOpAlpha(blendOp);
        }
        break;
    case 70:
        group.SetScissorEnable(enabled);
        break;
    case 71:
        // The entry holds the bits of a float, so they are reinterpreted, not converted:
        // 0x3F800000 means 1.0.
        group.SetSlopeScaledDepthBias(std::bit_cast<float>(value));
        break;
    case 72:
        group.SetAntialiasedLineEnable(enabled);
        break;
    case 81:
        if (StencilOp(value, stencilOp)) {
            group.SetBackStencilFailOp(stencilOp);
        }
        break;
    case 82:
        if (StencilOp(value, stencilOp)) {
            group.SetBackStencilDepthFailOp(stencilOp);
        }
        break;
    case 83:
        if (StencilOp(value, stencilOp)) {
            group.SetBackStencilPassOp(stencilOp);
        }
        break;
    case 84:
        if (Comparison(value, comparison)) {
            group.SetBackStencilFunc(comparison);
        }
        break;
    case 88: {
        float factor[4];
        UnpackColor(value, factor);
        group.SetBlendFactor(factor);
        break;
    }
    case 90:
        // Unlike the slope-scaled bias this is an integer, with the bits read as signed:
        // 0xFFFFFFFF is a bias of -1.
        group.SetDepthBias(static_cast<int32_t>(value));
        break;
    case 100:
        if (Blend(value, blend)) {
            group.SetSrcBlendAlpha(blend);
        }
        break;
    case 101:
        if (Blend(value, blend)) {
            group.SetDestBlendAlpha(blend);
        }
        break;
    case 114:
        group.SetAlphaToCoverageEnable(enabled);
        break;
    case 153:
        group.SetFrontCounterClockwise(enabled);
        break;
    case 154:
        group.SetDepthBiasClamp(std::bit_cast<float>(value));
        break;
    default:
        // 142 to 148 map to render targets 1 to 7, so 142 - 141 = 1.
        if (state >= 142 && state <= 148) {
            group.SetBlendEnable(state - 141, enabled);
        } else if (state >= 149 && state <= 152) {
            // 149 to 152 map to render targets 4 to 7, so 149 - 145 = 4.
            group.SetRenderTargetWriteMask(state - 145, lowByte);
        }
        break;
    }
}

// Sampler filter states: 0 none, 1 point, 2 linear, 3 anisotropic.
struct Filters {
    uint32_t mag = 0;
    uint32_t min = 0;
    uint32_t mip = 0;
};

// Writes most states straight to the pixel stage's sampler, but only collects the three filter
// states in `filters`. Direct3D 10 has a single combined filter value, which cannot be formed
// until all entries have been read.
void ApplySamplerState(NiD3D10RenderStateGroup& group, uint32_t sampler, uint32_t state, uint32_t value,
                       Filters& filters)
{
    D3D10_TEXTURE_ADDRESS_MODE address{};
    D3D10_COMPARISON_FUNC comparison{};
    switch (state) {
    case 0:
        if (Address(value, address)) {
            group.SetSamplerAddressU(kPixelStage, sampler, address);
        }
        break;
    case 1:
        if (Address(value, address)) {
            group.SetSamplerAddressV(kPixelStage, sampler, address);
        }
        break;
    case 2:
        if (Address(value, address)) {
            group.SetSamplerAddressW(kPixelStage, sampler, address);
        }
        break;
    case 3: {
        float color[4];
        UnpackColor(value, color);
        group.SetSamplerBorderColor(kPixelStage, sampler, color);
        break;
    }
    case 4:
        // Stored unchecked; ApplySamplerStates compares the numbers later, so the entries may come
        // in any order.
        filters.mag = value;
        break;
    case 5:
        filters.min = value;
        break;
    case 6:
        filters.mip = value;
        break;
    case 7:
        group.SetSamplerMipLODBias(kPixelStage, sampler, std::bit_cast<float>(value));
        break;
    case 8:
        group.SetSamplerMaxLOD(kPixelStage, sampler, std::bit_cast<float>(value));
        break;
    case 9:
        group.SetSamplerMaxAnisotropy(kPixelStage, sampler, value);
        break;
    case 13:
        group.SetSamplerMinLOD(kPixelStage, sampler, std::bit_cast<float>(value));
        break;
    case 14:
        if (Comparison(value, comparison)) {
            group.SetSamplerComparisonFunc(kPixelStage, sampler, comparison);
        }
        break;
    default: break;
    }
}

} // namespace

// False for a null group or when there are no entries, in which case nothing is written. Entries
// are applied in list order, so a later entry for the same state overrides an earlier one. Skipped
// or unknown states do not make the result false.
bool NSBStateGroup::ApplyRenderStates(NiD3D10RenderStateGroup* group) const
{
    if (!group || m_kEntries.IsEmpty()) {
        return false;
    }
    for (NiTListIterator pos = m_kEntries.GetHeadPos(); pos;) {
        const Entry* entry = m_kEntries.GetNext(pos);
        if (!IsSkipped(entry)) {
            ApplyRenderState(*group, entry->GetState(), entry->GetValue());
        }
    }
    return true;
}

bool NSBStateGroup::ApplySamplerStates(NiD3D10RenderStateGroup* group, uint32_t sampler) const
{
    if (!group || m_kEntries.IsEmpty()) {
        return false;
    }
    // Starts with all three filters at 0, so a group without filter states ends up with point
    // filtering and no mipmapping.
    Filters filters;
    for (NiTListIterator pos = m_kEntries.GetHeadPos(); pos;) {
        const Entry* entry = m_kEntries.GetNext(pos);
        if (!IsSkipped(entry)) {
            ApplySamplerState(*group, sampler, entry->GetState(), entry->GetValue(), filters);
        }
    }
    constexpr uint32_t kLinear = 2;
    constexpr uint32_t kAnisotropic = 3;
    uint32_t filter = 0;
    bool mipmapping = false;
    // Direct3D 10 has no anisotropic setting per filter, so one anisotropic filter of the three
    // makes the whole sampler anisotropic and turns mipmapping on.
    if (filters.mag == kAnisotropic || filters.min == kAnisotropic || filters.mip == kAnisotropic) {
        filter = D3D10_FILTER_ANISOTROPIC;
        mipmapping = true;
    } else {
        // The bits are those of D3D10_FILTER, where a clear bit means point. Linear min and mag
        // with no mip filter give 0x10 | 0x4 = 0x14, which is MIN_MAG_LINEAR_MIP_POINT; all three
        // linear give 0x15.
        filter = (filters.min == kLinear ? 0x10 : 0) | (filters.mag == kLinear ? 0x4 : 0) |
                 (filters.mip == kLinear ? 0x1 : 0);
        // The combined value cannot tell a mip filter of none from point, since both leave the bit
        // clear, so the difference is kept separately here.
        mipmapping = filters.mip != 0;
    }
    group->SetSamplerFilter(kPixelStage, sampler, static_cast<D3D10_FILTER>(filter));
    // Without mipmapping a maximum LOD of 0 holds sampling at the most detailed level; otherwise
    // FLT_MAX leaves the whole mip chain open.
    group->SetSamplerMaxLOD(kPixelStage, sampler, mipmapping ? FLT_MAX : 0.0f);
    return true;
}
