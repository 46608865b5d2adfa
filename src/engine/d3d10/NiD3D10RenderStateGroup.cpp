/*
 * Collects pipeline state one field at a time and records which fields were set, so that a
 * consumer can merge those and leave the rest of its own state alone. A setter stores its value in
 * a Direct3D description and ORs the field's bit into that description's mask; the blend factor,
 * sample mask and stencil reference use a bool instead. No setter clears a bit or flag, so a later
 * call just replaces the value. Apart from the border colour, single sampler fields pass through
 * two templates that check the indices. The bulk readers hand out whole descriptions with their
 * masks, and the two must be used together.
 */
#include "engine/d3d10/NiD3D10RenderStateGroup.h"

#include <cstring>

namespace {

// Bits of the masks (see the header).
constexpr uint32_t kAlphaToCoverage = 0x1;
// First of eight consecutive bits, shifted left by the target index. Target 7 gives 0x2 << 7 =
// 0x100, the last bit below kSrcBlend.
constexpr uint32_t kBlendEnable0 = 0x2;
constexpr uint32_t kSrcBlend = 0x200;
constexpr uint32_t kDestBlend = 0x400;
constexpr uint32_t kBlendOp = 0x800;
constexpr uint32_t kSrcBlendAlpha = 0x1000;
constexpr uint32_t kDestBlendAlpha = 0x2000;
constexpr uint32_t kBlendOpAlpha = 0x4000;
// Shifted by the target like kBlendEnable0: targets 0 to 7 take 0x8000 to 0x400000. These bits lie
// above the single-field ones, so the shift runs into no other constant.
constexpr uint32_t kWriteMask0 = 0x8000;

// Numbering restarts at 0x1 because the depth-stencil description has its own mask. The same
// number stands for a different field in each set, so a constant may only be ORed into the mask it
// belongs to.
constexpr uint32_t kDepthEnable = 0x1;
constexpr uint32_t kDepthWriteMask = 0x2;
constexpr uint32_t kDepthFunc = 0x4;
constexpr uint32_t kStencilEnable = 0x8;
constexpr uint32_t kStencilReadMask = 0x10;
constexpr uint32_t kStencilWriteMask = 0x20;
// The four front bits and the four back bits keep the same order, the back ones four places higher
// (0x40 << 4 = 0x400). The manager's MergeFace counts up from the first bit of a face and depends
// on this.
constexpr uint32_t kFrontFail = 0x40;
constexpr uint32_t kFrontDepthFail = 0x80;
constexpr uint32_t kFrontPass = 0x100;
constexpr uint32_t kFrontFunc = 0x200;
constexpr uint32_t kBackFail = 0x400;
constexpr uint32_t kBackDepthFail = 0x800;
constexpr uint32_t kBackPass = 0x1000;
constexpr uint32_t kBackFunc = 0x2000;

// The manager names these fields by bit index, so a value changed here must change there too:
// kScissorEnable, 0x80, is index 7 in its SetRasterizerDesc.
constexpr uint32_t kFillMode = 0x1;
constexpr uint32_t kCullMode = 0x2;
constexpr uint32_t kFrontCounterClockwise = 0x4;
constexpr uint32_t kDepthBias = 0x8;
constexpr uint32_t kDepthBiasClamp = 0x10;
constexpr uint32_t kSlopeScaledDepthBias = 0x20;
constexpr uint32_t kDepthClipEnable = 0x40;
constexpr uint32_t kScissorEnable = 0x80;
constexpr uint32_t kMultisampleEnable = 0x100;
constexpr uint32_t kAntialiasedLineEnable = 0x200;

// Every stage and sampler pair has its own mask built from these bits.
constexpr uint32_t kFilter = 0x1;
constexpr uint32_t kAddressU = 0x2;
constexpr uint32_t kAddressV = 0x4;
constexpr uint32_t kAddressW = 0x8;
constexpr uint32_t kMipLODBias = 0x10;
constexpr uint32_t kMaxAnisotropy = 0x20;
constexpr uint32_t kComparisonFunc = 0x40;
constexpr uint32_t kBorderColor = 0x80;
constexpr uint32_t kMinLOD = 0x100;
constexpr uint32_t kMaxLOD = 0x200;

// Reduces a 32-bit flag to its low byte without normalizing it to 0 or 1: 2 stays 2, 0x101 becomes
// 1, and 0x100 becomes 0, which is FALSE. Code reading the result must compare with zero, not with
// TRUE.
BOOL LowByte(uint32_t value)
{
    return static_cast<BOOL>(value & 0xFF);
}

} // namespace

// The member initializers leave the slot tables all zero, which would point every sampler at
// sampler 0. Passing null for each of the three stages fills in the identity mapping instead.
NiD3D10RenderStateGroup::NiD3D10RenderStateGroup()
{
    SetSamplerSlots(0, nullptr);
    SetSamplerSlots(1, nullptr);
    SetSamplerSlots(2, nullptr);
}

// --- blend ---

void NiD3D10RenderStateGroup::SetAlphaToCoverageEnable(uint32_t value)
{
    m_kBlendDesc.AlphaToCoverageEnable = LowByte(value);
    m_uiBlendMask |= kAlphaToCoverage;
}

void NiD3D10RenderStateGroup::SetBlendEnable(uint32_t target, uint32_t value)
{
    // Checked before both the array access and the shift. Target 8 would otherwise give 0x2 << 8 =
    // 0x200 and mark the source blend as set.
    if (target >= RENDER_TARGET_COUNT) {
        return;
    }
    m_kBlendDesc.BlendEnable[target] = LowByte(value);
    m_uiBlendMask |= kBlendEnable0 << target;
}

void NiD3D10RenderStateGroup::SetSrcBlend(D3D10_BLEND value)
{
    m_kBlendDesc.SrcBlend = value;
    m_uiBlendMask |= kSrcBlend;
}

void NiD3D10RenderStateGroup::SetDestBlend(D3D10_BLEND value)
{
    m_kBlendDesc.DestBlend = value;
    m_uiBlendMask |= kDestBlend;
}

void NiD3D10RenderStateGroup::SetBlendOp(D3D10_BLEND_OP value)
{
    m_kBlendDesc.BlendOp = value;
    m_uiBlendMask |= kBlendOp;
}

// Alpha factors and operation have their own fields and bits. Setting the colour ones does not set
// these, so a caller that wants both must call both.
void NiD3D10RenderStateGroup::SetSrcBlendAlpha(D3D10_BLEND value)
{
    m_kBlendDesc.SrcBlendAlpha = value;
    m_uiBlendMask |= kSrcBlendAlpha;
}

void NiD3D10RenderStateGroup::SetDestBlendAlpha(D3D10_BLEND value)
{
    m_kBlendDesc.DestBlendAlpha = value;
    m_uiBlendMask |= kDestBlendAlpha;
}

void NiD3D10RenderStateGroup::SetBlendOpAlpha(D3D10_BLEND_OP value)
{
    m_kBlendDesc.BlendOpAlpha = value;
    m_uiBlendMask |= kBlendOpAlpha;
}

void NiD3D10RenderStateGroup::SetRenderTargetWriteMask(uint32_t target, uint8_t mask)
{
    // The description holds eight write masks, so a larger index would write past the array.
    if (target >= RENDER_TARGET_COUNT) {
        return;
    }
    m_kBlendDesc.RenderTargetWriteMask[target] = mask;
    // The bit marks the target's mask as set even when the mask is 0, which lets a group switch
    // off all writes to a target.
    m_uiBlendMask |= kWriteMask0 << target;
}

void NiD3D10RenderStateGroup::SetBlendFactor(const float factor[4])
{
    // The size comes from the member because an array parameter is really a pointer; sizeof factor
    // would give the pointer's size. The caller must supply four readable floats.
    std::memcpy(m_afBlendFactor, factor, sizeof m_afBlendFactor);
    m_bBlendFactorSet = true;
}

void NiD3D10RenderStateGroup::SetSampleMask(uint32_t mask)
{
    m_uiSampleMask = mask;
    // A separate flag is needed because every 32-bit value is a possible sample mask, so none
    // could stand for "unset".
    m_bSampleMaskSet = true;
}

// --- depth-stencil ---

void NiD3D10RenderStateGroup::SetDepthEnable(uint32_t value)
{
    m_kDepthStencilDesc.DepthEnable = LowByte(value);
    m_uiDepthStencilMask |= kDepthEnable;
}

void NiD3D10RenderStateGroup::SetDepthWriteMask(D3D10_DEPTH_WRITE_MASK value)
{
    m_kDepthStencilDesc.DepthWriteMask = value;
    m_uiDepthStencilMask |= kDepthWriteMask;
}

void NiD3D10RenderStateGroup::SetDepthFunc(D3D10_COMPARISON_FUNC value)
{
    m_kDepthStencilDesc.DepthFunc = value;
    m_uiDepthStencilMask |= kDepthFunc;
}

void NiD3D10RenderStateGroup::SetStencilEnable(uint32_t value)
{
    m_kDepthStencilDesc.StencilEnable = LowByte(value);
    m_uiDepthStencilMask |= kStencilEnable;
}

// The parameter is a byte, like the description's field, so wider values are cut at the call. A
// mask of 0 still counts as set.
void NiD3D10RenderStateGroup::SetStencilReadMask(uint8_t mask)
{
    m_kDepthStencilDesc.StencilReadMask = mask;
    m_uiDepthStencilMask |= kStencilReadMask;
}

void NiD3D10RenderStateGroup::SetStencilWriteMask(uint8_t mask)
{
    m_kDepthStencilDesc.StencilWriteMask = mask;
    m_uiDepthStencilMask |= kStencilWriteMask;
}

// Front and back faces are stored and marked separately. Setting an operation for one face leaves
// the other as it was, so two-sided stencil needs both calls.
void NiD3D10RenderStateGroup::SetFrontStencilFailOp(D3D10_STENCIL_OP value)
{
    m_kDepthStencilDesc.FrontFace.StencilFailOp = value;
    m_uiDepthStencilMask |= kFrontFail;
}

void NiD3D10RenderStateGroup::SetFrontStencilDepthFailOp(D3D10_STENCIL_OP value)
{
    m_kDepthStencilDesc.FrontFace.StencilDepthFailOp = value;
    m_uiDepthStencilMask |= kFrontDepthFail;
}

void NiD3D10RenderStateGroup::SetFrontStencilPassOp(D3D10_STENCIL_OP value)
{
    m_kDepthStencilDesc.FrontFace.StencilPassOp = value;
    m_uiDepthStencilMask |= kFrontPass;
}

void NiD3D10RenderStateGroup::SetFrontStencilFunc(D3D10_COMPARISON_FUNC value)
{
    m_kDepthStencilDesc.FrontFace.StencilFunc = value;
    m_uiDepthStencilMask |= kFrontFunc;
}

void NiD3D10RenderStateGroup::SetBackStencilFailOp(D3D10_STENCIL_OP value)
{
    m_kDepthStencilDesc.BackFace.StencilFailOp = value;
    m_uiDepthStencilMask |= kBackFail;
}

void NiD3D10RenderStateGroup::SetBackStencilDepthFailOp(D3D10_STENCIL_OP value)
{
    m_kDepthStencilDesc.BackFace.StencilDepthFailOp = value;
    m_uiDepthStencilMask |= kBackDepthFail;
}

void NiD3D10RenderStateGroup::SetBackStencilPassOp(D3D10_STENCIL_OP value)
{
    m_kDepthStencilDesc.BackFace.StencilPassOp = value;
    m_uiDepthStencilMask |= kBackPass;
}

void NiD3D10RenderStateGroup::SetBackStencilFunc(D3D10_COMPARISON_FUNC value)
{
    m_kDepthStencilDesc.BackFace.StencilFunc = value;
    m_uiDepthStencilMask |= kBackFunc;
}

void NiD3D10RenderStateGroup::SetStencilRef(uint32_t reference)
{
    // Direct3D 10 takes the reference when the depth-stencil state is bound, not as part of its
    // description, so it has its own member and flag here.
    m_uiStencilRef = reference;
    m_bStencilRefSet = true;
}

// --- rasterizer ---

void NiD3D10RenderStateGroup::SetFillMode(D3D10_FILL_MODE value)
{
    m_kRasterizerDesc.FillMode = value;
    m_uiRasterizerMask |= kFillMode;
}

void NiD3D10RenderStateGroup::SetCullMode(D3D10_CULL_MODE value)
{
    m_kRasterizerDesc.CullMode = value;
    m_uiRasterizerMask |= kCullMode;
}

void NiD3D10RenderStateGroup::SetFrontCounterClockwise(uint32_t value)
{
    m_kRasterizerDesc.FrontCounterClockwise = LowByte(value);
    m_uiRasterizerMask |= kFrontCounterClockwise;
}

// This bias is an integer in the Direct3D 10 description, while the clamp and the slope-scaled
// bias are floats. Negative values are kept as given.
void NiD3D10RenderStateGroup::SetDepthBias(int32_t value)
{
    m_kRasterizerDesc.DepthBias = value;
    m_uiRasterizerMask |= kDepthBias;
}

void NiD3D10RenderStateGroup::SetDepthBiasClamp(float value)
{
    m_kRasterizerDesc.DepthBiasClamp = value;
    m_uiRasterizerMask |= kDepthBiasClamp;
}

void NiD3D10RenderStateGroup::SetSlopeScaledDepthBias(float value)
{
    m_kRasterizerDesc.SlopeScaledDepthBias = value;
    m_uiRasterizerMask |= kSlopeScaledDepthBias;
}

void NiD3D10RenderStateGroup::SetDepthClipEnable(uint32_t value)
{
    m_kRasterizerDesc.DepthClipEnable = LowByte(value);
    m_uiRasterizerMask |= kDepthClipEnable;
}

void NiD3D10RenderStateGroup::SetScissorEnable(uint32_t value)
{
    m_kRasterizerDesc.ScissorEnable = LowByte(value);
    m_uiRasterizerMask |= kScissorEnable;
}

void NiD3D10RenderStateGroup::SetMultisampleEnable(uint32_t value)
{
    m_kRasterizerDesc.MultisampleEnable = LowByte(value);
    m_uiRasterizerMask |= kMultisampleEnable;
}

void NiD3D10RenderStateGroup::SetAntialiasedLineEnable(uint32_t value)
{
    m_kRasterizerDesc.AntialiasedLineEnable = LowByte(value);
    m_uiRasterizerMask |= kAntialiasedLineEnable;
}

// --- samplers ---

template <class T>
void NiD3D10RenderStateGroup::SetSamplerField(uint32_t stage, uint32_t sampler, uint32_t bit,
                                              T D3D10_SAMPLER_DESC::*field, T value)
{
    // The indices are unsigned, so a negative argument arrives as a huge number and is dropped
    // here as well.
    if (stage >= STAGE_COUNT || sampler >= SAMPLER_COUNT) {
        return;
    }
    // The pointer to member selects the field, so one body serves every assignable field type. The
    // caller must pair it with the matching bit: a wrong pair would store one field and mark
    // another.
    m_akSamplerDescs[stage][sampler].*field = value;
    m_auiSamplerMasks[stage][sampler] |= bit;
}

// Counterpart of SetSamplerField. It succeeds only for a field whose bit is set, and on failure
// leaves the caller's value alone, so a default placed there beforehand survives.
template <class T>
bool NiD3D10RenderStateGroup::GetSamplerField(uint32_t stage, uint32_t sampler, uint32_t bit,
                                              T D3D10_SAMPLER_DESC::*field, T& value) const
{
    // The range tests must come first: short-circuiting keeps the mask array from being read with
    // a bad index.
    if (stage >= STAGE_COUNT || sampler >= SAMPLER_COUNT || (m_auiSamplerMasks[stage][sampler] & bit) == 0) {
        return false;
    }
    value = m_akSamplerDescs[stage][sampler].*field;
    return true;
}

void NiD3D10RenderStateGroup::SetSamplerFilter(uint32_t stage, uint32_t sampler, D3D10_FILTER value)
{
    SetSamplerField(stage, sampler, kFilter, &D3D10_SAMPLER_DESC::Filter, value);
}

void NiD3D10RenderStateGroup::SetSamplerAddressU(uint32_t stage, uint32_t sampler, D3D10_TEXTURE_ADDRESS_MODE value)
{
    SetSamplerField(stage, sampler, kAddressU, &D3D10_SAMPLER_DESC::AddressU, value);
}

void NiD3D10RenderStateGroup::SetSamplerAddressV(uint32_t stage, uint32_t sampler, D3D10_TEXTURE_ADDRESS_MODE value)
{
    SetSamplerField(stage, sampler, kAddressV, &D3D10_SAMPLER_DESC::AddressV, value);
}

void NiD3D10RenderStateGroup::SetSamplerAddressW(uint32_t stage, uint32_t sampler, D3D10_TEXTURE_ADDRESS_MODE value)
{
    SetSamplerField(stage, sampler, kAddressW, &D3D10_SAMPLER_DESC::AddressW, value);
}

void NiD3D10RenderStateGroup::SetSamplerMipLODBias(uint32_t stage, uint32_t sampler, float value)
{
    SetSamplerField(stage, sampler, kMipLODBias, &D3D10_SAMPLER_DESC::MipLODBias, value);
}

// T is deduced from both the member and the value, so their types must agree exactly. Direct3D's
// UINT and uint32_t are the same type here.
void NiD3D10RenderStateGroup::SetSamplerMaxAnisotropy(uint32_t stage, uint32_t sampler, uint32_t value)
{
    SetSamplerField(stage, sampler, kMaxAnisotropy, &D3D10_SAMPLER_DESC::MaxAnisotropy, value);
}

void NiD3D10RenderStateGroup::SetSamplerComparisonFunc(uint32_t stage, uint32_t sampler, D3D10_COMPARISON_FUNC value)
{
    SetSamplerField(stage, sampler, kComparisonFunc, &D3D10_SAMPLER_DESC::ComparisonFunc, value);
}

// Cannot use SetSamplerField because the border colour is an array, which C++ does not assign. It
// repeats the range check and the marking by hand.
void NiD3D10RenderStateGroup::SetSamplerBorderColor(uint32_t stage, uint32_t sampler, const float color[4])
{
    if (stage >= STAGE_COUNT || sampler >= SAMPLER_COUNT) {
        return;
    }
    std::memcpy(m_akSamplerDescs[stage][sampler].BorderColor, color, sizeof(float[4]));
    m_auiSamplerMasks[stage][sampler] |= kBorderColor;
}

void NiD3D10RenderStateGroup::SetSamplerMinLOD(uint32_t stage, uint32_t sampler, float value)
{
    SetSamplerField(stage, sampler, kMinLOD, &D3D10_SAMPLER_DESC::MinLOD, value);
}

void NiD3D10RenderStateGroup::SetSamplerMaxLOD(uint32_t stage, uint32_t sampler, float value)
{
    SetSamplerField(stage, sampler, kMaxLOD, &D3D10_SAMPLER_DESC::MaxLOD, value);
}

// --- getters ---

bool NiD3D10RenderStateGroup::GetBlendEnable(uint32_t target, bool& enable) const
{
    // The range test guards the shift too: target 8 would test bit 0x200, which belongs to the
    // source blend.
    if (target >= RENDER_TARGET_COUNT || (m_uiBlendMask & (kBlendEnable0 << target)) == 0) {
        return false;
    }
    // Compared with zero because LowByte can leave values other than 1, such as 2.
    enable = m_kBlendDesc.BlendEnable[target] != 0;
    return true;
}

bool NiD3D10RenderStateGroup::GetBlendFactor(float factor[4]) const
{
    // The flag decides, not the stored numbers: a factor of four zeros that was set is still
    // returned.
    if (!m_bBlendFactorSet) {
        return false;
    }
    std::memcpy(factor, m_afBlendFactor, sizeof m_afBlendFactor);
    return true;
}

bool NiD3D10RenderStateGroup::GetSampleMask(uint32_t& mask) const
{
    if (!m_bSampleMaskSet) {
        return false;
    }
    mask = m_uiSampleMask;
    return true;
}

bool NiD3D10RenderStateGroup::GetStencilRef(uint32_t& reference) const
{
    if (!m_bStencilRefSet) {
        return false;
    }
    reference = m_uiStencilRef;
    return true;
}

bool NiD3D10RenderStateGroup::GetSamplerFilter(uint32_t stage, uint32_t sampler, D3D10_FILTER& filter) const
{
    return GetSamplerField(stage, sampler, kFilter, &D3D10_SAMPLER_DESC::Filter, filter);
}

bool NiD3D10RenderStateGroup::GetSamplerAddressU(uint32_t stage, uint32_t sampler,
                                                 D3D10_TEXTURE_ADDRESS_MODE& mode) const
{
    return GetSamplerField(stage, sampler, kAddressU, &D3D10_SAMPLER_DESC::AddressU, mode);
}

bool NiD3D10RenderStateGroup::GetSamplerAddressV(uint32_t stage, uint32_t sampler,
                                                 D3D10_TEXTURE_ADDRESS_MODE& mode) const
{
    return GetSamplerField(stage, sampler, kAddressV, &D3D10_SAMPLER_DESC::AddressV, mode);
}

// --- bulk readers ---

void NiD3D10RenderStateGroup::GetBlendDesc(D3D10_BLEND_DESC& desc, uint32_t& mask) const
{
    // The copy includes the unset fields, so the caller has to consult the mask before using any
    // of them.
    desc = m_kBlendDesc;
    mask = m_uiBlendMask;
}

void NiD3D10RenderStateGroup::GetDepthStencilDesc(D3D10_DEPTH_STENCIL_DESC& desc, uint32_t& mask) const
{
    desc = m_kDepthStencilDesc;
    mask = m_uiDepthStencilMask;
}

void NiD3D10RenderStateGroup::GetRasterizerDesc(D3D10_RASTERIZER_DESC& desc, uint32_t& mask) const
{
    desc = m_kRasterizerDesc;
    mask = m_uiRasterizerMask;
}

bool NiD3D10RenderStateGroup::GetSamplerDesc(uint32_t stage, uint32_t sampler, D3D10_SAMPLER_DESC& desc,
                                             uint32_t& mask) const
{
    // Fails only for a bad index. A sampler with no field set still returns true, with a mask of
    // 0, and merging it changes nothing.
    if (stage >= STAGE_COUNT || sampler >= SAMPLER_COUNT) {
        return false;
    }
    desc = m_akSamplerDescs[stage][sampler];
    mask = m_auiSamplerMasks[stage][sampler];
    return true;
}

// The pointer leads into this object: it is valid only as long as the group lives, and later
// SetSamplerSlots calls change what it shows.
const uint8_t* NiD3D10RenderStateGroup::GetSamplerSlots(uint32_t stage) const
{
    return stage < STAGE_COUNT ? m_aaucSamplerSlots[stage] : nullptr;
}

void NiD3D10RenderStateGroup::SetSamplerSlots(uint32_t stage, const uint8_t* slots)
{
    if (stage >= STAGE_COUNT) {
        return;
    }
    // Copies all 16 entries, so a given table must hold at least that many and may be released
    // afterwards. Entries are not range-checked here; the manager skips those of 16 or more.
    for (uint32_t i = 0; i < SAMPLER_COUNT; ++i) {
        m_aaucSamplerSlots[stage][i] = slots ? slots[i] : static_cast<uint8_t>(i);
    }
}
