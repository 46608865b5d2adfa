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

#include <cstdint>
#include <cstring>
#include <functional>

namespace {

using Manager = NiD3D10RenderStateManager;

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
    const struct
    {
        const char* what;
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
        const char* what;
        std::function<bool(Manager&)> apply;
        std::function<bool(const Manager&)> holds;
    } cases[] = {
        {"alpha flags 0x00ED: blending from source alpha to inverse source alpha",
         [](Manager& m) {
             NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty;
             alpha->SetFlags(0x00ED);
             return m.ApplyAlphaProperty(alpha);
         },
         [](const Manager& m) {
             const D3D10_BLEND_DESC& b = m.GetBlendDesc();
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
             stencil->SetFlags(0x1 | (2 << 1) | (5 << 12));
             stencil->SetStencilMask(0x1F0);
             stencil->SetStencilReference(7);
             return m.ApplyStencilProperty(stencil);
         },
         [](const Manager& m) {
             const D3D10_DEPTH_STENCIL_DESC& d = m.GetDepthStencilDesc();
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
        Manager manager;
        EXPECT_TRUE(c.apply(manager)) << c.what;
        EXPECT_TRUE(c.holds(manager)) << c.what;
    }
}

TEST(NiD3D10RenderStateManager, ANullPropertyFailsAndChangesNothing)
{
    Manager manager;
    const Manager before;

    EXPECT_FALSE(manager.ApplyAlphaProperty(nullptr));
    EXPECT_FALSE(manager.ApplyStencilProperty(nullptr));
    EXPECT_FALSE(manager.ApplyWireframeProperty(nullptr));
    EXPECT_FALSE(manager.ApplyZBufferProperty(nullptr));
    EXPECT_FALSE(manager.ApplyProperties(nullptr));

    EXPECT_TRUE(SameBytes(manager, before));
}

TEST(NiD3D10RenderStateManager, ThePropertiesOfAStateApplyTogether)
{
    NiPointer<NiPropertyState> state = new NiPropertyState;
    NiPointer<NiZBufferProperty> z = new NiZBufferProperty;
    z->SetFlags(0x0001 | (1 << 2));
    state->SetProperty(z);
    Manager manager;

    EXPECT_TRUE(manager.ApplyProperties(state)) << "every type has its default property";

    EXPECT_EQ(manager.GetDepthStencilDesc().DepthFunc, D3D10_COMPARISON_LESS);
    EXPECT_EQ(manager.GetDepthStencilDesc().DepthWriteMask, D3D10_DEPTH_WRITE_MASK_ZERO);
}

TEST(NiD3D10RenderStateManager, AGroupMergesOnlyItsSetFields)
{
    Manager manager;
    NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty;
    alpha->SetFlags(0x00ED);
    manager.ApplyAlphaProperty(alpha);
    NiD3D10RenderStateGroupPtr group = new NiD3D10RenderStateGroup;
    group->SetBlendEnable(9, TRUE);
    group->SetBlendEnable(2, FALSE);
    group->SetDestBlend(D3D10_BLEND_ONE);
    group->SetStencilRef(5);
    group->SetCullMode(D3D10_CULL_FRONT);

    EXPECT_TRUE(manager.ApplyRenderStateGroup(*group));

    const D3D10_BLEND_DESC& blend = manager.GetBlendDesc();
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
        slots[i] = i;
    }
    slots[2] = 5;
    slots[5] = 16;
    group->SetSamplerSlots(1, slots);
    Manager manager;
    D3D10_SAMPLER_DESC preset{};
    preset.Filter = D3D10_FILTER_MIN_MAG_MIP_LINEAR;
    preset.AddressU = D3D10_TEXTURE_ADDRESS_BORDER;
    manager.SetSamplerDesc(1, 5, preset, 0x3);

    manager.ApplyRenderStateGroup(*group);

    EXPECT_EQ(manager.GetSamplerDesc(1, 2)->Filter, D3D10_FILTER_ANISOTROPIC) << "sampler 2 from group sampler 5";
    EXPECT_EQ(manager.GetSamplerDesc(1, 5)->Filter, D3D10_FILTER_MIN_MAG_MIP_LINEAR) << "entry 16: left as it is";
    EXPECT_EQ(manager.GetSamplerDesc(1, 0)->AddressU, D3D10_TEXTURE_ADDRESS_MIRROR);
    EXPECT_EQ(manager.GetSamplerDesc(1, 0)->Filter, 0) << "only the set field";
    EXPECT_EQ(manager.GetSamplerDesc(0, 2)->Filter, 0) << "other stages untouched";
}

TEST(NiD3D10RenderStateGroup, AFreshGroupReportsEveryFieldUnset)
{
    NiD3D10RenderStateGroupPtr group = new NiD3D10RenderStateGroup;
    group->SetBlendEnable(9, TRUE);
    group->SetSamplerFilter(1, 16, D3D10_FILTER_ANISOTROPIC);

    bool enable = false;
    float factor[4] = {};
    uint32_t value = 0;
    D3D10_FILTER filter{};
    D3D10_TEXTURE_ADDRESS_MODE mode{};
    for (uint32_t i = 0; i < 8; ++i) {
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
        EXPECT_EQ(group->GetSamplerSlots(stage)[7], 7) << "identity slots";
    }
    D3D10_BLEND_DESC blend{};
    D3D10_DEPTH_STENCIL_DESC depth{};
    D3D10_RASTERIZER_DESC raster{};
    uint32_t masks[3] = {1, 1, 1};
    group->GetBlendDesc(blend, masks[0]);
    group->GetDepthStencilDesc(depth, masks[1]);
    group->GetRasterizerDesc(raster, masks[2]);
    EXPECT_EQ(masks[0] | masks[1] | masks[2], 0u);
}
