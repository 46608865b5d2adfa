// The render-state manager: engine properties and values converted into Direct3D 10 descriptions,
// and render-state groups merged over the current state.
#include "engine/d3d10/NiD3D10RenderStateManager.h"

#include "engine/d3d10/NiD3D10RenderStateGroup.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/scene/NiStencilProperty.h"
#include "engine/main/scene/NiWireframeProperty.h"
#include "engine/main/scene/NiZBufferProperty.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using Manager = NiD3D10RenderStateManager;

// Comparing raw bytes covers each member without naming it, but it also takes in the padding after
// the two 8-bit stencil masks. It therefore relies on both managers having started from the same
// bytes. Sampler descriptions and the sample mask are not compared.
bool SameBytes(const Manager& a, const Manager& b)
{
    return std::memcmp(&a.GetBlendDesc(), &b.GetBlendDesc(), sizeof(D3D10_BLEND_DESC)) == 0 &&
           std::memcmp(&a.GetDepthStencilDesc(), &b.GetDepthStencilDesc(), sizeof(D3D10_DEPTH_STENCIL_DESC)) == 0 &&
           std::memcmp(&a.GetRasterizerDesc(), &b.GetRasterizerDesc(), sizeof(D3D10_RASTERIZER_DESC)) == 0 &&
           a.GetStencilRef() == b.GetStencilRef();
}

} // namespace

TEST(NiD3D10RenderStateManager, EngineValuesConvertOrFallBack)
{
    // An out-of-range engine value yields a fixed default, not an error. Depth and stencil tests
    // number their functions differently: 0 is ALWAYS for depth but NEVER for stencil, so their
    // converters are not interchangeable. One clamp value covers both axes, so it needs two
    // converters: mode 1 clamps U and wraps V.
    const struct
    {
        const char* what;
        // The converters return different enums, and one returns a bool. Wrapping them with a
        // uint32_t result lets them share a table, with false and true read as 0 and 1.
        std::function<uint32_t(uint32_t)> convert;
        uint32_t input;
        uint32_t output;
    } cases[] = {
        {"blend 6", Manager::ConvertQzBlendToD3D10Blend, 6, D3D10_BLEND_SRC_ALPHA},
        {"blend 10", Manager::ConvertQzBlendToD3D10Blend, 10, D3D10_BLEND_SRC_ALPHA_SAT},
        {"blend 11 falls back", Manager::ConvertQzBlendToD3D10Blend, 11, D3D10_BLEND_ZERO},
        {"Z test 0", Manager::ConvertQzDepthFuncToD3D10Comparison, 0, D3D10_COMPARISON_ALWAYS},
        {"Z test 7", Manager::ConvertQzDepthFuncToD3D10Comparison, 7, D3D10_COMPARISON_NEVER},
        {"stencil test 0", Manager::ConvertQzStencilFuncToD3D10Comparison, 0, D3D10_COMPARISON_NEVER},
        {"stencil test 9 falls back", Manager::ConvertQzStencilFuncToD3D10Comparison, 9, D3D10_COMPARISON_NEVER},
        {"stencil action 3", Manager::ConvertQzStencilActionToD3D10StencilOp, 3, D3D10_STENCIL_OP_INCR_SAT},
        {"stencil action 6 falls back", Manager::ConvertQzStencilActionToD3D10StencilOp, 6, D3D10_STENCIL_OP_KEEP},
        {"clamp 1, U", Manager::ConvertQzClampModeToD3D10AddressU, 1, D3D10_TEXTURE_ADDRESS_CLAMP},
        {"clamp 1, V", Manager::ConvertQzClampModeToD3D10AddressV, 1, D3D10_TEXTURE_ADDRESS_WRAP},
        {"clamp 4 falls back, U", Manager::ConvertQzClampModeToD3D10AddressU, 4, D3D10_TEXTURE_ADDRESS_CLAMP},
        {"clamp 4 falls back, V", Manager::ConvertQzClampModeToD3D10AddressV, 4, D3D10_TEXTURE_ADDRESS_CLAMP},
        {"filter 2", Manager::ConvertQzFilterModeToD3D10Filter, 2, D3D10_FILTER_MIN_MAG_MIP_LINEAR},
        {"filter 1 mipmapping", Manager::ConvertQzFilterModeToMipmapEnable, 1, false},
        {"filter 6 falls back", Manager::ConvertQzFilterModeToD3D10Filter, 6, D3D10_FILTER_MIN_MAG_MIP_POINT},
        {"filter 6 mipmapping falls back", Manager::ConvertQzFilterModeToMipmapEnable, 6, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.convert(c.input), c.output) << c.what;
    }
}

TEST(NiD3D10RenderStateManager, PropertiesSetTheirFields)
{
    const struct
    {
        // Each case pairs an action with a check of its outcome, and the text identifies the case
        // when either one fails.
        const char* what;
        std::function<bool(Manager&)> apply;
        std::function<bool(const Manager&)> holds;
    } cases[] = {
        {"alpha flags 0x00ED: blending from source alpha to inverse source alpha",
         [](Manager& m) {
             NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty;
             // 0x00ED = 1 | (6 << 1) | (7 << 5): blending on, source factor 6 (source alpha) and
             // destination factor 7 (inverse source alpha).
             alpha->SetFlags(0x00ED);
             return m.ApplyAlphaProperty(alpha);
         },
         [](const Manager& m) {
             const D3D10_BLEND_DESC& b = m.GetBlendDesc();
             // The engine property has one blending switch, while the description has one per
             // render target, so all eight must follow it.
             for (BOOL enable : b.BlendEnable) {
                 if (enable != TRUE) {
                     return false;
                 }
             }
             return b.SrcBlend == D3D10_BLEND_SRC_ALPHA && b.DestBlend == D3D10_BLEND_INV_SRC_ALPHA &&
                    b.BlendOp == D3D10_BLEND_OP_ADD;
         }},
        {"Z-buffer write bit only: depth on, all written, always passes",
         [](Manager& m) {
             NiPointer<NiZBufferProperty> z = new NiZBufferProperty;
             // The write bit is set and the test bit is clear. Direct3D 10 writes no depth while
             // DepthEnable is off, so the manager has to enable depth and let every pixel pass to
             // keep the write.
             z->SetFlags(0x0002);
             return m.ApplyZBufferProperty(z);
         },
         [](const Manager& m) {
             const D3D10_DEPTH_STENCIL_DESC& d = m.GetDepthStencilDesc();
             return d.DepthEnable == TRUE && d.DepthWriteMask == D3D10_DEPTH_WRITE_MASK_ALL &&
                    d.DepthFunc == D3D10_COMPARISON_ALWAYS;
         }},
        {"stencil off with draw mode 3: no culling, counter-clockwise front",
         [](Manager& m) {
             NiPointer<NiStencilProperty> stencil = new NiStencilProperty;
             // The draw mode sits at bit 10 of the stencil flags and sets the culling. It takes
             // effect even though bit 0, the stencil switch, is clear.
             stencil->SetFlags(3 << 10);
             return m.ApplyStencilProperty(stencil);
         },
         [](const Manager& m) {
             return m.GetRasterizerDesc().CullMode == D3D10_CULL_NONE &&
                    m.GetRasterizerDesc().FrontCounterClockwise == TRUE &&
                    m.GetDepthStencilDesc().StencilEnable == FALSE;
         }},
        {"stencil on: masks, reference and both faces",
         [](Manager& m) {
             NiPointer<NiStencilProperty> stencil = new NiStencilProperty;
             // Bit 0 switches the stencil on, the 2 at bit 1 is the fail action (replace) and the
             // 5 at bit 12 is the function (not equal). The draw mode is left at 0, which gives
             // back-face culling.
             stencil->SetFlags(0x1 | (2 << 1) | (5 << 12));
             // Direct3D 10 stencil masks are 8 bits wide, so 0x1F0 loses its top bit and becomes
             // 0xF0.
             stencil->SetStencilMask(0x1F0);
             stencil->SetStencilReference(7);
             return m.ApplyStencilProperty(stencil);
         },
         [](const Manager& m) {
             const D3D10_DEPTH_STENCIL_DESC& d = m.GetDepthStencilDesc();
             // The engine has one mask and one set of actions. The mask has to reach both the read
             // and the write mask, and the actions both faces.
             return d.StencilEnable == TRUE && d.StencilReadMask == 0xF0 && d.StencilWriteMask == 0xF0 &&
                    m.GetStencilRef() == 7 && d.FrontFace.StencilFunc == D3D10_COMPARISON_NOT_EQUAL &&
                    d.FrontFace.StencilFailOp == D3D10_STENCIL_OP_REPLACE &&
                    d.BackFace.StencilFailOp == D3D10_STENCIL_OP_REPLACE &&
                    m.GetRasterizerDesc().CullMode == D3D10_CULL_BACK;
         }},
        {"wireframe on",
         [](Manager& m) {
             NiPointer<NiWireframeProperty> wire = new NiWireframeProperty;
             wire->SetFlags(1);
             return m.ApplyWireframeProperty(wire);
         },
         [](const Manager& m) { return m.GetRasterizerDesc().FillMode == D3D10_FILL_WIREFRAME; }},
    };
    for (const auto& c : cases) {
        // A new manager for each case, so that no check can pass on state left over from an
        // earlier one.
        Manager manager;
        EXPECT_TRUE(c.apply(manager)) << c.what;
        EXPECT_TRUE(c.holds(manager)) << c.what;
    }
}

TEST(NiD3D10RenderStateManager, ANullPropertyFailsAndChangesNothing)
{
    Manager manager;
    // A second untouched manager serves as the reference, since both begin with the same default
    // state.
    const Manager before;

    EXPECT_FALSE(manager.ApplyAlphaProperty(nullptr));
    EXPECT_FALSE(manager.ApplyStencilProperty(nullptr));
    EXPECT_FALSE(manager.ApplyWireframeProperty(nullptr));
    EXPECT_FALSE(manager.ApplyZBufferProperty(nullptr));
    EXPECT_FALSE(manager.ApplyProperties(nullptr));

    // Compared once after all five calls, so a refused call that had altered a description or the
    // stencil reference would show here.
    EXPECT_TRUE(SameBytes(manager, before));
}

TEST(NiD3D10RenderStateManager, ThePropertiesOfAStateApplyTogether)
{
    NiPointer<NiPropertyState> state = new NiPropertyState;
    NiPointer<NiZBufferProperty> z = new NiZBufferProperty;
    // The test bit is set, the write bit is clear and the function field at bit 2 holds 1, which
    // is LESS.
    z->SetFlags(0x0001 | (1 << 2));
    state->SetProperty(z);
    Manager manager;

    // The state was given a Z-buffer property and nothing else. The call succeeds because the
    // other types come from their defaults; a missing one would be a null property, which fails.
    EXPECT_TRUE(manager.ApplyProperties(state)) << "every type has its default property";

    EXPECT_EQ(manager.GetDepthStencilDesc().DepthFunc, D3D10_COMPARISON_LESS);
    EXPECT_EQ(manager.GetDepthStencilDesc().DepthWriteMask, D3D10_DEPTH_WRITE_MASK_ZERO);
}

TEST(NiD3D10RenderStateManager, AGroupMergesOnlyItsSetFields)
{
    Manager manager;
    NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty;
    // Gives the manager values that differ from its defaults, so fields missing from the group can
    // be seen to survive the merge.
    alpha->SetFlags(0x00ED);
    manager.ApplyAlphaProperty(alpha);
    NiD3D10RenderStateGroupPtr group = new NiD3D10RenderStateGroup;
    // Index 9 is beyond the eight render targets and is ignored. The valid call for target 2 below
    // then turns off that one target.
    group->SetBlendEnable(9, TRUE);
    group->SetBlendEnable(2, FALSE);
    group->SetDestBlend(D3D10_BLEND_ONE);
    group->SetStencilRef(5);
    group->SetCullMode(D3D10_CULL_FRONT);

    EXPECT_TRUE(manager.ApplyRenderStateGroup(*group));

    const D3D10_BLEND_DESC& blend = manager.GetBlendDesc();
    // Target 1 still has the TRUE that the alpha property gave it, because the group's mask lacks
    // its bit.
    EXPECT_EQ(blend.BlendEnable[1], TRUE) << "unset in the group";
    EXPECT_EQ(blend.BlendEnable[2], FALSE);
    EXPECT_EQ(blend.SrcBlend, D3D10_BLEND_SRC_ALPHA);
    EXPECT_EQ(blend.DestBlend, D3D10_BLEND_ONE);
    EXPECT_EQ(manager.GetStencilRef(), 5u);
    EXPECT_EQ(manager.GetRasterizerDesc().CullMode, D3D10_CULL_FRONT);
    EXPECT_EQ(manager.GetSampleMask(), 0u) << "no sample mask in the group";
}

TEST(NiD3D10RenderStateManager, SamplerJTakesTheGroupSamplerOfSlotEntryJ)
{
    NiD3D10RenderStateGroupPtr group = new NiD3D10RenderStateGroup;
    group->SetSamplerFilter(1, 5, D3D10_FILTER_ANISOTROPIC);
    group->SetSamplerAddressU(1, 0, D3D10_TEXTURE_ADDRESS_MIRROR);
    uint8_t slots[16];
    for (uint8_t i = 0; i < 16; ++i) {
        // Identity to begin with; the two entries changed below are the ones under test.
        slots[i] = i;
    }
    // Slot entry j names the group sampler that manager sampler j reads. Sampler 2 therefore takes
    // group sampler 5, while entry 16 lies past the sixteen samplers and selects none.
    slots[2] = 5;
    slots[5] = 16;
    group->SetSamplerSlots(1, slots);
    Manager manager;
    D3D10_SAMPLER_DESC preset{};
    preset.Filter = D3D10_FILTER_MIN_MAG_MIP_LINEAR;
    preset.AddressU = D3D10_TEXTURE_ADDRESS_BORDER;
    // Mask 0x3 merges bits 0 and 1, the filter and the U address, so sampler 5 holds values that a
    // wrong merge would overwrite.
    manager.SetSamplerDesc(1, 5, preset, 0x3);

    manager.ApplyRenderStateGroup(*group);

    EXPECT_EQ(manager.GetSamplerDesc(1, 2)->Filter, D3D10_FILTER_ANISOTROPIC) << "sampler 2 from group sampler 5";
    // The group does have an anisotropic filter for its own sampler 5, but manager sampler 5 looks
    // through entry 5, which is 16, and so keeps the preset.
    EXPECT_EQ(manager.GetSamplerDesc(1, 5)->Filter, D3D10_FILTER_MIN_MAG_MIP_LINEAR) << "entry 16: left as it is";
    EXPECT_EQ(manager.GetSamplerDesc(1, 0)->AddressU, D3D10_TEXTURE_ADDRESS_MIRROR);
    // The group's sampler 0 has just its U address set, so the filter stays at the manager's
    // starting value of 0.
    EXPECT_EQ(manager.GetSamplerDesc(1, 0)->Filter, 0) << "only the set field";
    EXPECT_EQ(manager.GetSamplerDesc(0, 2)->Filter, 0) << "other stages untouched";
}

TEST(NiD3D10RenderStateGroup, AFreshGroupReportsEveryFieldUnset)
{
    NiD3D10RenderStateGroupPtr group = new NiD3D10RenderStateGroup;
    // This call and the next use the first index past the samplers and one past the render
    // targets. Neither may mark a field, so the group must still count as fresh.
    group->SetBlendEnable(9, TRUE);
    group->SetSamplerFilter(1, 16, D3D10_FILTER_ANISOTROPIC);

    bool enable = false;
    float factor[4] = {};
    uint32_t value = 0;
    D3D10_FILTER filter{};
    D3D10_TEXTURE_ADDRESS_MODE mode{};
    for (uint32_t i = 0; i < 8; ++i) {
        // The getter's result tells whether the field was ever set; the value argument has no
        // meaning when it is false.
        EXPECT_FALSE(group->GetBlendEnable(i, enable)) << i;
    }
    EXPECT_FALSE(group->GetBlendFactor(factor));
    EXPECT_FALSE(group->GetSampleMask(value));
    EXPECT_FALSE(group->GetStencilRef(value));
    for (uint32_t stage = 0; stage < 3; ++stage) {
        for (uint32_t sampler = 0; sampler < 16; ++sampler) {
            EXPECT_FALSE(group->GetSamplerFilter(stage, sampler, filter));
            EXPECT_FALSE(group->GetSamplerAddressU(stage, sampler, mode));
            EXPECT_FALSE(group->GetSamplerAddressV(stage, sampler, mode));
        }
        // Unlike the other fields, the slot table has a usable default: until it is replaced, each
        // sampler reads the group sampler of its own number.
        EXPECT_EQ(group->GetSamplerSlots(stage)[7], 7) << "identity slots";
    }
    D3D10_BLEND_DESC blend{};
    D3D10_DEPTH_STENCIL_DESC depth{};
    D3D10_RASTERIZER_DESC raster{};
    // The masks start at 1 so that a getter which left its argument alone, instead of writing 0,
    // would be caught by the check below.
    uint32_t masks[3] = {1, 1, 1};
    group->GetBlendDesc(blend, masks[0]);
    group->GetDepthStencilDesc(depth, masks[1]);
    group->GetRasterizerDesc(raster, masks[2]);
    EXPECT_EQ(masks[0] | masks[1] | masks[2], 0u);
}

namespace {

// Where the member that a mask bit selects lies in its description: the bit tables of the merges.
struct MemberPlace {
    // Position of the bit in the mask, not its value: the tests shift 1 by this number.
    uint32_t bit;
    // Byte offset from the start of the description; for an array element it already includes the
    // element's index.
    size_t offset;
    size_t size;
};

// The member may be a nested one such as FrontFace.StencilFailOp. Both offsetof and sizeof accept
// that without an object.
#define ORV_MEMBER(T, bit, member) MemberPlace{bit, offsetof(T, member), sizeof(T::member)}
// For one element of an array member. In the blend description, BlendEnable starts at byte 4 with
// 4-byte elements, so element 3 lies at 4 + 3 * 4 = 16.
#define ORV_ELEMENT(T, bit, member, i) MemberPlace{bit, offsetof(T, member) + (i) * sizeof(T::member[0]), sizeof(T::member[0])}

// Bit layout of the blend mask. Each array element has a bit of its own: target i uses bit 1 + i
// for its blend switch and bit 15 + i for its write mask, so the mask occupies bits 0 to 22.
const std::vector<MemberPlace>& BlendBits()
{
    using T = D3D10_BLEND_DESC;
    // Built on the first call and kept, so the returned reference and pointers into the table stay
    // valid for the rest of the run.
    static const std::vector<MemberPlace> places = {
        ORV_MEMBER(T, 0, AlphaToCoverageEnable),
        ORV_ELEMENT(T, 1, BlendEnable, 0), ORV_ELEMENT(T, 2, BlendEnable, 1), ORV_ELEMENT(T, 3, BlendEnable, 2),
        ORV_ELEMENT(T, 4, BlendEnable, 3), ORV_ELEMENT(T, 5, BlendEnable, 4), ORV_ELEMENT(T, 6, BlendEnable, 5),
        ORV_ELEMENT(T, 7, BlendEnable, 6), ORV_ELEMENT(T, 8, BlendEnable, 7),
        ORV_MEMBER(T, 9, SrcBlend), ORV_MEMBER(T, 10, DestBlend), ORV_MEMBER(T, 11, BlendOp),
        ORV_MEMBER(T, 12, SrcBlendAlpha), ORV_MEMBER(T, 13, DestBlendAlpha), ORV_MEMBER(T, 14, BlendOpAlpha),
        ORV_ELEMENT(T, 15, RenderTargetWriteMask, 0), ORV_ELEMENT(T, 16, RenderTargetWriteMask, 1),
        ORV_ELEMENT(T, 17, RenderTargetWriteMask, 2), ORV_ELEMENT(T, 18, RenderTargetWriteMask, 3),
        ORV_ELEMENT(T, 19, RenderTargetWriteMask, 4), ORV_ELEMENT(T, 20, RenderTargetWriteMask, 5),
        ORV_ELEMENT(T, 21, RenderTargetWriteMask, 6), ORV_ELEMENT(T, 22, RenderTargetWriteMask, 7),
    };
    return places;
}

// Bit layout of the depth-stencil mask. The two faces repeat one order of fail, depth fail, pass
// and function, the front from bit 6 and the back from bit 10, so a back-face bit is its
// front-face bit plus 4.
const std::vector<MemberPlace>& DepthStencilBits()
{
    using T = D3D10_DEPTH_STENCIL_DESC;
    static const std::vector<MemberPlace> places = {
        ORV_MEMBER(T, 0, DepthEnable), ORV_MEMBER(T, 1, DepthWriteMask), ORV_MEMBER(T, 2, DepthFunc),
        ORV_MEMBER(T, 3, StencilEnable), ORV_MEMBER(T, 4, StencilReadMask), ORV_MEMBER(T, 5, StencilWriteMask),
        ORV_MEMBER(T, 6, FrontFace.StencilFailOp), ORV_MEMBER(T, 7, FrontFace.StencilDepthFailOp),
        ORV_MEMBER(T, 8, FrontFace.StencilPassOp), ORV_MEMBER(T, 9, FrontFace.StencilFunc),
        ORV_MEMBER(T, 10, BackFace.StencilFailOp), ORV_MEMBER(T, 11, BackFace.StencilDepthFailOp),
        ORV_MEMBER(T, 12, BackFace.StencilPassOp), ORV_MEMBER(T, 13, BackFace.StencilFunc),
    };
    return places;
}

// Bit layout of the rasterizer mask: one bit per member in declaration order, 0 to 9.
const std::vector<MemberPlace>& RasterizerBits()
{
    using T = D3D10_RASTERIZER_DESC;
    static const std::vector<MemberPlace> places = {
        ORV_MEMBER(T, 0, FillMode), ORV_MEMBER(T, 1, CullMode), ORV_MEMBER(T, 2, FrontCounterClockwise),
        ORV_MEMBER(T, 3, DepthBias), ORV_MEMBER(T, 4, DepthBiasClamp), ORV_MEMBER(T, 5, SlopeScaledDepthBias),
        ORV_MEMBER(T, 6, DepthClipEnable), ORV_MEMBER(T, 7, ScissorEnable), ORV_MEMBER(T, 8, MultisampleEnable),
        ORV_MEMBER(T, 9, AntialiasedLineEnable),
    };
    return places;
}

// Bit layout of the sampler mask. The border colour has a single bit for its four floats, so its
// 16 bytes are merged together or not at all.
const std::vector<MemberPlace>& SamplerBits()
{
    using T = D3D10_SAMPLER_DESC;
    static const std::vector<MemberPlace> places = {
        ORV_MEMBER(T, 0, Filter), ORV_MEMBER(T, 1, AddressU), ORV_MEMBER(T, 2, AddressV), ORV_MEMBER(T, 3, AddressW),
        ORV_MEMBER(T, 4, MipLODBias), ORV_MEMBER(T, 5, MaxAnisotropy), ORV_MEMBER(T, 6, ComparisonFunc),
        ORV_MEMBER(T, 7, BorderColor), ORV_MEMBER(T, 8, MinLOD), ORV_MEMBER(T, 9, MaxLOD),
    };
    return places;
}

#undef ORV_MEMBER
#undef ORV_ELEMENT

// A merge of a description whose every byte is `fill` under one bit copies exactly the member of that
// bit; bits the table does not name copy nothing, and all the table's bits copy every member.
template <class Desc>
void ExpectMergeFollowsBits(const char* what, const std::vector<MemberPlace>& places,
                            const std::function<void(Manager&, const Desc&, uint32_t)>& merge,
                            const std::function<const Desc&(const Manager&)>& read)
{
    constexpr uint8_t fill = 0xA5;
    Desc source;
    // Fills padding as well as members, so a merge that copied the whole description instead of
    // one member would also be noticed there.
    std::memset(&source, fill, sizeof source);
    // Takes a copy of the bytes, because the reference returned by the manager would show the
    // later state once the merge has run.
    const auto bytesOf = [](const Desc& desc) {
        const auto* p = reinterpret_cast<const uint8_t*>(&desc);
        return std::vector<uint8_t>(p, p + sizeof desc);
    };
    uint32_t allBits = 0;
    for (const MemberPlace& place : places) {
        allBits |= 1u << place.bit;
        // A new manager for each bit, so that members merged for earlier bits cannot hide a wrong
        // copy.
        Manager manager;
        const std::vector<uint8_t> before = bytesOf(read(manager));
        merge(manager, source, 1u << place.bit);
        const std::vector<uint8_t> after = bytesOf(read(manager));
        std::vector<uint8_t> expected = before;
        // The expected result is the earlier state with just this member's bytes replaced. One
        // comparison then proves both that the member was copied and that its neighbours were not.
        std::fill(expected.begin() + static_cast<std::ptrdiff_t>(place.offset),
                  expected.begin() + static_cast<std::ptrdiff_t>(place.offset + place.size), fill);
        // If the member had held the fill from the start, a merge that did nothing would pass, so
        // the case is stopped instead.
        ASSERT_NE(before, expected) << what << " bit " << place.bit << ": the member held the fill already";
        EXPECT_EQ(after, expected) << what << " bit " << place.bit;
    }

    Manager untouched;
    const std::vector<uint8_t> before = bytesOf(read(untouched));
    // For the rasterizer, allBits is 0x3FF, so this passes 0xFFFFFC00: a mask of undefined bits
    // has to be ignored.
    merge(untouched, source, ~allBits);
    EXPECT_EQ(bytesOf(read(untouched)), before) << what << ": bits outside the table";

    Manager whole;
    merge(whole, source, allBits);
    // Despite its name, this holds the bytes read back after the merge. They are checked member by
    // member, because padding has no bit and need not carry the fill.
    std::vector<uint8_t> expected = bytesOf(read(whole));
    for (const MemberPlace& place : places) {
        for (size_t i = 0; i < place.size; ++i) {
            EXPECT_EQ(expected[place.offset + i], fill) << what << ": every bit, member of bit " << place.bit;
        }
    }
}

} // namespace

TEST(NiD3D10RenderStateManager, EachMaskBitMergesTheMemberItNames)
{
    // The description type is written out because it cannot be deduced from lambdas passed as
    // std::function. The read lambdas also need their explicit reference return type: without it
    // they would return a copy, and the reference handed on by std::function would dangle.
    ExpectMergeFollowsBits<D3D10_BLEND_DESC>(
        "blend", BlendBits(), [](Manager& m, const D3D10_BLEND_DESC& d, uint32_t mask) { m.SetBlendDesc(d, mask); },
        [](const Manager& m) -> const D3D10_BLEND_DESC& { return m.GetBlendDesc(); });
    ExpectMergeFollowsBits<D3D10_DEPTH_STENCIL_DESC>(
        "depth-stencil", DepthStencilBits(),
        [](Manager& m, const D3D10_DEPTH_STENCIL_DESC& d, uint32_t mask) { m.SetDepthStencilDesc(d, mask); },
        [](const Manager& m) -> const D3D10_DEPTH_STENCIL_DESC& { return m.GetDepthStencilDesc(); });
    ExpectMergeFollowsBits<D3D10_RASTERIZER_DESC>(
        "rasterizer", RasterizerBits(),
        [](Manager& m, const D3D10_RASTERIZER_DESC& d, uint32_t mask) { m.SetRasterizerDesc(d, mask); },
        [](const Manager& m) -> const D3D10_RASTERIZER_DESC& { return m.GetRasterizerDesc(); });
    // Stage 2 and sampler 9 are both away from 0, so a merge that ignored either index would leave
    // this sampler unchanged and fail.
    ExpectMergeFollowsBits<D3D10_SAMPLER_DESC>(
        "sampler 2/9", SamplerBits(),
        [](Manager& m, const D3D10_SAMPLER_DESC& d, uint32_t mask) { m.SetSamplerDesc(2, 9, d, mask); },
        [](const Manager& m) -> const D3D10_SAMPLER_DESC& { return *m.GetSamplerDesc(2, 9); });
}

// Ties the group's setters to the same bit tables that the manager's merges were checked against.
// Each case calls one setter on a new group, then expects exactly one mask bit across the four
// descriptions and the value at the place the table gives for that bit. A setter and a merge that
// disagreed about a bit would copy the wrong member, and this shows it.
TEST(NiD3D10RenderStateGroup, EachSetterMarksTheBitOfItsMember)
{
    // The values index the arrays of masks, descriptions and tables below, so those must list
    // their elements in this same order.
    enum Kind { BLEND, DEPTH_STENCIL, RASTERIZER, SAMPLER };
    using Group = NiD3D10RenderStateGroup;
    // The border colour is checked by its first float alone, whose stored bits are 0x3E800000 for
    // 0.25.
    const float border[4] = {0.25f, 0.25f, 0.25f, 0.25f};
    const struct {
        const char* what;
        Kind kind;
        uint32_t bit;
        // Float members are given by their IEEE bit pattern, for example 0x3F000000 for 0.5 and
        // 0x40400000 for 3.0.
        uint32_t raw;  // the member's value as stored (its low byte for 8-bit members)
        std::function<void(Group&)> set;
    } cases[] = {
        {"alpha to coverage", BLEND, 0, 1, [](Group& g) { g.SetAlphaToCoverageEnable(1); }},
        {"blend enable 0", BLEND, 1, 1, [](Group& g) { g.SetBlendEnable(0, 1); }},
        {"blend enable 5", BLEND, 6, 1, [](Group& g) { g.SetBlendEnable(5, 1); }},
        {"blend enable 7", BLEND, 8, 1, [](Group& g) { g.SetBlendEnable(7, 1); }},
        {"source blend", BLEND, 9, D3D10_BLEND_SRC_ALPHA, [](Group& g) { g.SetSrcBlend(D3D10_BLEND_SRC_ALPHA); }},
        {"destination blend", BLEND, 10, D3D10_BLEND_INV_SRC_ALPHA,
         [](Group& g) { g.SetDestBlend(D3D10_BLEND_INV_SRC_ALPHA); }},
        {"blend operation", BLEND, 11, D3D10_BLEND_OP_MAX, [](Group& g) { g.SetBlendOp(D3D10_BLEND_OP_MAX); }},
        {"source blend alpha", BLEND, 12, D3D10_BLEND_DEST_ALPHA,
         [](Group& g) { g.SetSrcBlendAlpha(D3D10_BLEND_DEST_ALPHA); }},
        {"destination blend alpha", BLEND, 13, D3D10_BLEND_ONE, [](Group& g) { g.SetDestBlendAlpha(D3D10_BLEND_ONE); }},
        {"blend operation alpha", BLEND, 14, D3D10_BLEND_OP_MIN, [](Group& g) { g.SetBlendOpAlpha(D3D10_BLEND_OP_MIN); }},
        {"write mask 0", BLEND, 15, 0x0B, [](Group& g) { g.SetRenderTargetWriteMask(0, 0x0B); }},
        {"write mask 3", BLEND, 18, 0x07, [](Group& g) { g.SetRenderTargetWriteMask(3, 0x07); }},
        {"write mask 7", BLEND, 22, 0x0E, [](Group& g) { g.SetRenderTargetWriteMask(7, 0x0E); }},
        {"depth enable", DEPTH_STENCIL, 0, 1, [](Group& g) { g.SetDepthEnable(1); }},
        {"depth write mask", DEPTH_STENCIL, 1, D3D10_DEPTH_WRITE_MASK_ALL,
         [](Group& g) { g.SetDepthWriteMask(D3D10_DEPTH_WRITE_MASK_ALL); }},
        {"depth function", DEPTH_STENCIL, 2, D3D10_COMPARISON_GREATER,
         [](Group& g) { g.SetDepthFunc(D3D10_COMPARISON_GREATER); }},
        {"stencil enable", DEPTH_STENCIL, 3, 1, [](Group& g) { g.SetStencilEnable(1); }},
        {"stencil read mask", DEPTH_STENCIL, 4, 0x3C, [](Group& g) { g.SetStencilReadMask(0x3C); }},
        {"stencil write mask", DEPTH_STENCIL, 5, 0xC3, [](Group& g) { g.SetStencilWriteMask(0xC3); }},
        {"front fail", DEPTH_STENCIL, 6, D3D10_STENCIL_OP_ZERO,
         [](Group& g) { g.SetFrontStencilFailOp(D3D10_STENCIL_OP_ZERO); }},
        {"front depth fail", DEPTH_STENCIL, 7, D3D10_STENCIL_OP_REPLACE,
         [](Group& g) { g.SetFrontStencilDepthFailOp(D3D10_STENCIL_OP_REPLACE); }},
        {"front pass", DEPTH_STENCIL, 8, D3D10_STENCIL_OP_INCR_SAT,
         [](Group& g) { g.SetFrontStencilPassOp(D3D10_STENCIL_OP_INCR_SAT); }},
        {"front function", DEPTH_STENCIL, 9, D3D10_COMPARISON_EQUAL,
         [](Group& g) { g.SetFrontStencilFunc(D3D10_COMPARISON_EQUAL); }},
        {"back fail", DEPTH_STENCIL, 10, D3D10_STENCIL_OP_DECR_SAT,
         [](Group& g) { g.SetBackStencilFailOp(D3D10_STENCIL_OP_DECR_SAT); }},
        {"back depth fail", DEPTH_STENCIL, 11, D3D10_STENCIL_OP_INVERT,
         [](Group& g) { g.SetBackStencilDepthFailOp(D3D10_STENCIL_OP_INVERT); }},
        {"back pass", DEPTH_STENCIL, 12, D3D10_STENCIL_OP_INCR, [](Group& g) { g.SetBackStencilPassOp(D3D10_STENCIL_OP_INCR); }},
        {"back function", DEPTH_STENCIL, 13, D3D10_COMPARISON_LESS_EQUAL,
         [](Group& g) { g.SetBackStencilFunc(D3D10_COMPARISON_LESS_EQUAL); }},
        {"fill mode", RASTERIZER, 0, D3D10_FILL_WIREFRAME, [](Group& g) { g.SetFillMode(D3D10_FILL_WIREFRAME); }},
        {"cull mode", RASTERIZER, 1, D3D10_CULL_FRONT, [](Group& g) { g.SetCullMode(D3D10_CULL_FRONT); }},
        {"front counter-clockwise", RASTERIZER, 2, 1, [](Group& g) { g.SetFrontCounterClockwise(1); }},
        {"depth bias", RASTERIZER, 3, 77, [](Group& g) { g.SetDepthBias(77); }},
        {"depth bias clamp", RASTERIZER, 4, 0x3F000000u, [](Group& g) { g.SetDepthBiasClamp(0.5f); }},
        {"slope-scaled depth bias", RASTERIZER, 5, 0x40000000u, [](Group& g) { g.SetSlopeScaledDepthBias(2.0f); }},
        {"depth clip", RASTERIZER, 6, 1, [](Group& g) { g.SetDepthClipEnable(1); }},
        {"scissor", RASTERIZER, 7, 1, [](Group& g) { g.SetScissorEnable(1); }},
        {"multisample", RASTERIZER, 8, 1, [](Group& g) { g.SetMultisampleEnable(1); }},
        {"antialiased lines", RASTERIZER, 9, 1, [](Group& g) { g.SetAntialiasedLineEnable(1); }},
        {"sampler filter", SAMPLER, 0, D3D10_FILTER_ANISOTROPIC,
         [](Group& g) { g.SetSamplerFilter(2, 9, D3D10_FILTER_ANISOTROPIC); }},
        {"sampler address U", SAMPLER, 1, D3D10_TEXTURE_ADDRESS_MIRROR,
         [](Group& g) { g.SetSamplerAddressU(2, 9, D3D10_TEXTURE_ADDRESS_MIRROR); }},
        {"sampler address V", SAMPLER, 2, D3D10_TEXTURE_ADDRESS_BORDER,
         [](Group& g) { g.SetSamplerAddressV(2, 9, D3D10_TEXTURE_ADDRESS_BORDER); }},
        {"sampler address W", SAMPLER, 3, D3D10_TEXTURE_ADDRESS_CLAMP,
         [](Group& g) { g.SetSamplerAddressW(2, 9, D3D10_TEXTURE_ADDRESS_CLAMP); }},
        {"sampler LOD bias", SAMPLER, 4, 0x3F800000u, [](Group& g) { g.SetSamplerMipLODBias(2, 9, 1.0f); }},
        {"sampler anisotropy", SAMPLER, 5, 8, [](Group& g) { g.SetSamplerMaxAnisotropy(2, 9, 8); }},
        {"sampler comparison", SAMPLER, 6, D3D10_COMPARISON_NOT_EQUAL,
         [](Group& g) { g.SetSamplerComparisonFunc(2, 9, D3D10_COMPARISON_NOT_EQUAL); }},
        {"sampler border colour", SAMPLER, 7, 0x3E800000u, [&border](Group& g) { g.SetSamplerBorderColor(2, 9, border); }},
        {"sampler minimum LOD", SAMPLER, 8, 0x40400000u, [](Group& g) { g.SetSamplerMinLOD(2, 9, 3.0f); }},
        {"sampler maximum LOD", SAMPLER, 9, 0x40800000u, [](Group& g) { g.SetSamplerMaxLOD(2, 9, 4.0f); }},
    };
    const std::vector<MemberPlace>* tables[] = {&BlendBits(), &DepthStencilBits(), &RasterizerBits(), &SamplerBits()};
    for (const auto& c : cases) {
        // A new group per case, so that the mask can hold no bit but the one this setter marks.
        NiD3D10RenderStateGroupPtr group = new NiD3D10RenderStateGroup;
        c.set(*group);
        D3D10_BLEND_DESC blend{};
        D3D10_DEPTH_STENCIL_DESC depth{};
        D3D10_RASTERIZER_DESC raster{};
        D3D10_SAMPLER_DESC sampler{};
        uint32_t masks[4] = {};
        // All four descriptions are fetched for each case, because a setter that marked a bit in
        // the wrong one would otherwise go unnoticed.
        group->GetBlendDesc(blend, masks[BLEND]);
        group->GetDepthStencilDesc(depth, masks[DEPTH_STENCIL]);
        group->GetRasterizerDesc(raster, masks[RASTERIZER]);
        group->GetSamplerDesc(2, 9, sampler, masks[SAMPLER]);
        const void* descs[] = {&blend, &depth, &raster, &sampler};
        for (int kind = BLEND; kind <= SAMPLER; ++kind) {
            // The mask of the case's own kind must equal its single bit, with the other three at
            // 0. Write mask 3, for example, gives 1 << 18 = 0x40000 in the blend mask.
            EXPECT_EQ(masks[kind], kind == c.kind ? 1u << c.bit : 0u) << c.what;
        }
        const MemberPlace* place = nullptr;
        for (const MemberPlace& p : *tables[c.kind]) {
            if (p.bit == c.bit) {
                place = &p;
            }
        }
        // Stops the test before the null pointer is used if a case names a bit that its table
        // lacks.
        ASSERT_NE(place, nullptr) << c.what;
        uint32_t stored = 0;
        // Copies at most four bytes: the 16-byte border colour is cut to its first float, and an
        // 8-bit member fills one byte. Since stored starts at 0 and the platform is little-endian,
        // that byte reads back as the plain value: write mask 3 lies at offset 60 + 3 = 63 and
        // gives 0x07.
        std::memcpy(&stored, static_cast<const uint8_t*>(descs[c.kind]) + place->offset, std::min<size_t>(place->size, 4));
        EXPECT_EQ(stored, place->size == 1 ? (c.raw & 0xFF) : c.raw) << c.what;
    }
}
