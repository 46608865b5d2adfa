// Binary-shader state groups converted into Direct3D 10 render-state groups: render states into
// the blend, depth-stencil and rasterizer fields, sampler states into one pixel-stage sampler.
#include "engine/shaderlib/NSBStateGroup.h"

#include "engine/d3d10/NiD3D10RenderStateGroup.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <functional>
#include <initializer_list>

namespace {

// One state entry in the file's own numbering. The same number means different things for render
// states and sampler states; which applies depends on the method the group is later converted
// with.
struct State {
    uint32_t state;
    uint32_t value;
    uint32_t flags = 0;
};

// A group built as a shader file would hold it (entries appended as they are).
void Fill(NSBStateGroup& group, std::initializer_list<State> states)
{
    // Nothing is checked or sorted here, so unknown numbers reach the conversion under test in the
    // order given.
    for (const State& s : states) {
        auto* entry = new NSBStateGroup::Entry;
        entry->SetState(s.state);
        entry->SetValue(s.value);
        entry->SetFlags(s.flags);
        group.AddEntry(entry);
    }
}

// Each description comes with a mask of the fields that were actually set. The mask is needed
// because zero in a field could be either a converted value or the initial one.
struct Fields {
    D3D10_BLEND_DESC blend{};
    uint32_t blendMask = 0;
    D3D10_DEPTH_STENCIL_DESC depth{};
    uint32_t depthMask = 0;
    D3D10_RASTERIZER_DESC raster{};
    uint32_t rasterMask = 0;
};

Fields Read(const NiD3D10RenderStateGroup& group)
{
    Fields f;
    group.GetBlendDesc(f.blend, f.blendMask);
    group.GetDepthStencilDesc(f.depth, f.depthMask);
    group.GetRasterizerDesc(f.raster, f.rasterMask);
    return f;
}

bool NoneSet(const Fields& f)
{
    // Looks at the masks only; field contents mean nothing while their bit is clear.
    return f.blendMask == 0 && f.depthMask == 0 && f.rasterMask == 0;
}

} // namespace

TEST(NSBStateGroupD3D10, RenderStatesBecomeTheirFieldsOrStayUnset)
{
    // Most values shift on the way to the Direct3D 10 enumerations: fill 1 becomes 2 (wireframe)
    // and cull 2 becomes 3 (back). Unknown values leave the mask clear instead of choosing a
    // default. For state 150, the mask bit is 0x8000 shifted by target 5, and 0x10F is stored as
    // 0x0F.
    const struct
    {
        const char* what;
        std::initializer_list<State> states;
        std::function<bool(const Fields&)> holds;
    } cases[] = {
        {"fill 3 is unknown", {{1, 3}}, NoneSet},
        {"fill 1 is wireframe",
         {{1, 1}},
         [](const Fields& f) { return f.rasterMask == 0x1 && f.raster.FillMode == 2; }},
        {"cull 2 is back", {{8, 2}}, [](const Fields& f) { return f.rasterMask == 0x2 && f.raster.CullMode == 3; }},
        {"blend 17 is 16", {{6, 17}}, [](const Fields& f) { return f.blendMask == 0x200 && f.blend.SrcBlend == 16; }},
        {"blend 11 is unknown", {{7, 11}}, NoneSet},
        {"state 142 is blend enable 1",
         {{142, 1}},
         [](const Fields& f) { return f.blendMask == 0x4 && f.blend.BlendEnable[1] == TRUE; }},
        {"state 153 is counter-clockwise",
         {{153, 7}},
         [](const Fields& f) { return f.rasterMask == 0x4 && f.raster.FrontCounterClockwise == TRUE; }},
        {"Z test 0 is never, stencil op 2 is replace",
         {{9, 0}, {25, 2}},
         [](const Fields& f) {
             // Two states set two bits, 0x4 for the depth function and 0x100 for the front face's
             // stencil pass operation. Both values move up by one: 0 becomes
             // D3D10_COMPARISON_NEVER, which is 1, and 2 becomes D3D10_STENCIL_OP_REPLACE, which
             // is 3.
             return f.depthMask == (0x4 | 0x100) && f.depth.DepthFunc == D3D10_COMPARISON_NEVER &&
                    f.depth.FrontFace.StencilPassOp == D3D10_STENCIL_OP_REPLACE;
         }},
        {"the slope bias is the value's bits",
         {{71, std::bit_cast<uint32_t>(0.5f)}},
         [](const Fields& f) { return f.rasterMask == 0x20 && f.raster.SlopeScaledDepthBias == 0.5f; }},
        {"write mask 5 is state 150",
         {{150, 0x10F}},
         [](const Fields& f) { return f.blendMask == (0x8000u << 5) && f.blend.RenderTargetWriteMask[5] == 0x0F; }},
        {"state 0x7FFFFFFF in the middle is skipped, the rest applied",
         {{0, 1}, {0x7FFFFFFF, 1}, {22, 1}},
         [](const Fields& f) {
             // The unknown state sits between two known ones on purpose: state 22 still sets bit
             // 0x8, so the conversion goes on past an entry it cannot use.
             return f.depthMask == (0x1 | 0x8) && f.depth.DepthEnable == TRUE && f.depth.StencilEnable == TRUE;
         }},
        {"an entry with flag bit 1 is skipped",
         {{0, 1, NSBStateGroup::FLAG_IGNORE}, {3, 1}},
         [](const Fields& f) { return f.depthMask == 0x2 && f.depth.DepthWriteMask == D3D10_DEPTH_WRITE_MASK_ALL; }},
    };
    for (const auto& c : cases) {
        NSBStateGroup states;
        Fill(states, c.states);
        NiD3D10RenderStateGroupPtr group = new NiD3D10RenderStateGroup;

        // The result is true even for rows where nothing could be converted. It says that the
        // group had entries, not that a field was set.
        EXPECT_TRUE(states.ApplyRenderStates(group)) << c.what;

        EXPECT_TRUE(c.holds(Read(*group))) << c.what;
    }
}

TEST(NSBStateGroupD3D10, AnEmptyGroupFails)
{
    NSBStateGroup states;
    NiD3D10RenderStateGroupPtr group = new NiD3D10RenderStateGroup;

    // Only a group without entries returns false, for render states and sampler states alike, and
    // the target group is left untouched.
    EXPECT_FALSE(states.ApplyRenderStates(group));
    EXPECT_FALSE(states.ApplySamplerStates(group, 0));
    EXPECT_TRUE(NoneSet(Read(*group)));
}

TEST(NSBStateGroupD3D10, ThePackedBlendFactorIsRedGreenBlueAlphaOver255)
{
    NSBStateGroup states;
    // The bytes run alpha, red, green, blue from the top: 80, FF, 40, 00. Reordered to red first,
    // they give 255, 64, 0 and 128 over 255, as checked below.
    Fill(states, {{88, 0x80FF4000}});
    NiD3D10RenderStateGroupPtr group = new NiD3D10RenderStateGroup;

    ASSERT_TRUE(states.ApplyRenderStates(group));

    float factor[4] = {};
    ASSERT_TRUE(group->GetBlendFactor(factor));
    EXPECT_FLOAT_EQ(factor[0], 1.0f);
    EXPECT_FLOAT_EQ(factor[1], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(factor[2], 0.0f);
    EXPECT_FLOAT_EQ(factor[3], 128.0f / 255.0f);
}

TEST(NSBStateGroupD3D10, SamplerFiltersCombineIntoOneFilterAndTheMaximumLOD)
{
    const struct
    {
        const char* what;
        std::initializer_list<State> states;
        D3D10_FILTER filter;
        uint32_t maxLODBits;
    } cases[] = {
        {"min linear, mag point, no mip", {{5, 2}, {4, 1}}, static_cast<D3D10_FILTER>(0x10), 0},
        {"a mip filter of 3", {{6, 3}, {5, 1}}, D3D10_FILTER_ANISOTROPIC, 0x7F7FFFFF},
        {"all linear", {{4, 2}, {5, 2}, {6, 2}}, D3D10_FILTER_MIN_MAG_MIP_LINEAR, 0x7F7FFFFF},
        {"a maximum LOD state is replaced", {{8, std::bit_cast<uint32_t>(4.0f)}}, D3D10_FILTER_MIN_MAG_MIP_POINT, 0},
    };
    for (const auto& c : cases) {
        NSBStateGroup states;
        Fill(states, c.states);
        NiD3D10RenderStateGroupPtr group = new NiD3D10RenderStateGroup;

        EXPECT_TRUE(states.ApplySamplerStates(group, 3)) << c.what;

        D3D10_SAMPLER_DESC desc{};
        uint32_t mask = 0;
        // The arguments are the stage, 1 for pixel, and the sampler number, which must match the 3
        // passed to the conversion.
        ASSERT_TRUE(group->GetSamplerDesc(1, 3, desc, mask)) << c.what;
        EXPECT_EQ(desc.Filter, c.filter) << c.what;
        // Compared as bits so that the largest float and zero have to match exactly.
        EXPECT_EQ(std::bit_cast<uint32_t>(desc.MaxLOD), c.maxLODBits) << c.what;
        // Bit 0x1 marks the filter and 0x200 the maximum LOD. Both are set in each row, also where
        // no mip filter or no filter state at all was given.
        EXPECT_EQ(mask & 0x201u, 0x201u) << c.what;
    }
}

TEST(NSBStateGroupD3D10, SamplerAddressesAndBorderGoToThePixelStageSampler)
{
    NSBStateGroup states;
    // In order: address U wrap, address V mirror once, an unknown state to be skipped, a border
    // colour with only alpha set, and a comparison function. Address and comparison values again
    // lie one below Direct3D 10: 4 becomes 5 and 7 becomes 8.
    Fill(states, {{0, 0}, {1, 4}, {0x7FFFFFFF, 0}, {3, 0xFF000000}, {14, 7}});
    NiD3D10RenderStateGroupPtr group = new NiD3D10RenderStateGroup;

    ASSERT_TRUE(states.ApplySamplerStates(group, 2));

    D3D10_TEXTURE_ADDRESS_MODE u{};
    D3D10_TEXTURE_ADDRESS_MODE v{};
    ASSERT_TRUE(group->GetSamplerAddressU(1, 2, u));
    ASSERT_TRUE(group->GetSamplerAddressV(1, 2, v));
    EXPECT_EQ(u, D3D10_TEXTURE_ADDRESS_WRAP);
    EXPECT_EQ(v, D3D10_TEXTURE_ADDRESS_MIRROR_ONCE);
    D3D10_SAMPLER_DESC desc{};
    uint32_t mask = 0;
    ASSERT_TRUE(group->GetSamplerDesc(1, 2, desc, mask));
    // Alpha is the top byte of the packed colour, 0xFF, and lands in the last component as 255
    // over 255.
    EXPECT_EQ(desc.BorderColor[3], 1.0f);
    EXPECT_EQ(desc.ComparisonFunc, D3D10_COMPARISON_ALWAYS);
    // Stage 0 is the vertex stage. Sampler 2 exists there as well, so this shows that the
    // conversion writes to the pixel stage alone and not to the same number in the vertex stage.
    EXPECT_FALSE(group->GetSamplerAddressU(0, 2, u)) << "the vertex stage is untouched";
}
