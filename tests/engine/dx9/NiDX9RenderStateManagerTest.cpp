// The render-state mirror over the recording device: which device calls a property state produces,
// the reset, vertex processing and the material cache.
#include "engine/dx9/NiDX9RenderStateManager.h"

#include "Dx9TestSupport.h"
#include "engine/dx9/NiDX9ShaderConstantStaging.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/scene/NiShadeProperty.h"
#include "engine/main/scene/NiStencilProperty.h"
#include "engine/main/math/NiTransform.h"
#include "engine/main/scene/NiWireframeProperty.h"
#include "engine/main/scene/NiZBufferProperty.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>

using test::RS;

namespace {

// Raster capabilities for the cases with table fog. Cases that pass 0 instead expect no writes to
// the fog table and vertex modes.
constexpr DWORD kTableFog = D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG;

// Direct3D takes float render states as a DWORD with the same bit pattern, so expected values need
// a bit cast and not a numeric conversion.
DWORD Bits(float value)
{
    return std::bit_cast<DWORD>(value);
}

// Passes null as the first argument of Create, as these tests need only the device and its
// capabilities.
NiDX9RenderStateManagerPtr MakeManager(IDirect3DDevice9* device, bool hasDepthBuffer = true)
{
    return NiDX9RenderStateManager::Create(nullptr, device, test::CapsOf(device), hasDepthBuffer);
}

NiFogPropertyPtr MakeFog(NiFogProperty::FogFunction function, float depth, const NiColor& color)
{
    NiFogPropertyPtr fog = new NiFogProperty();
    fog->SetFog(true);
    fog->SetFogFunction(function);
    fog->SetDepth(depth);
    fog->SetFogColor(color);
    return fog;
}

// Stencilling itself stays at its default, off, so the cases using this helper expect
// STENCILENABLE 0 followed by the cull mode.
NiStencilPropertyPtr MakeStencil(NiStencilProperty::DrawMode mode)
{
    NiStencilPropertyPtr stencil = new NiStencilProperty();
    stencil->SetDrawMode(mode);
    return stencil;
}

} // namespace

TEST(NiDX9RenderStateManager, PropertyStepsMakeExactlyTheseDeviceCalls)
{
    // Camera near 1, far 101, fog depth 0.25: b = 25; maximum fog 0.5 gives the end factor 1.
    const DWORD density = Bits(1.0f / 25.0f);
    // The fog depth spans 0.25 * (101 - 1) = 25, so fog starts at 101 - 25 = 76 and ends at 101 +
    // 25 = 126. At the far plane the linear factor is (126 - 101) / (126 - 76) = 0.5, which is the
    // maximum fog set below.
    const DWORD start = Bits(76.0f);
    const DWORD end = Bits(126.0f);
    // (1, 0.5, 0.25) packs to 0xFFFF7F3F: each channel truncated.
    const NiColor colour(1.0f, 0.5f, 0.25f);
    // 0.5 * 255 = 127.5 becomes 7F and 0.25 * 255 = 63.75 becomes 3F. Rounding would give 80 and
    // 40.
    const DWORD packed = 0xFFFF7F3F;

    using Step = std::function<void(NiDX9RenderStateManager&)>;
    // One property step with the exact device calls it must cause, in order. A step that depends
    // on earlier state puts its preparation in before, which may be null.
    struct Case {
        const char* what;
        DWORD rasterCaps;
        Step before;  // applied first; its calls are not checked
        Step step;
        std::vector<std::string> calls;
    };
    // Takes the raw flag word, so a case can also set field values that no named setter would
    // offer.
    auto alpha = [](uint16_t flags, uint8_t reference = 0) {
        NiAlphaPropertyPtr property = new NiAlphaProperty();
        property->SetFlags(flags);
        property->SetTestRef(reference);
        return property;
    };
    // With both test and write off, depth is disabled. Write without test must keep ZENABLE on,
    // because Direct3D writes no depth otherwise, so the test is made to pass with D3DCMP_ALWAYS.
    auto zbuffer = [](bool test, bool write, NiZBufferProperty::TestFunction function) {
        NiZBufferPropertyPtr property = new NiZBufferProperty();
        property->SetZBufferTest(test);
        property->SetZBufferWrite(write);
        property->SetTestFunction(function);
        return property;
    };
    // Blending on, SRCALPHA / INVSRCALPHA, test off.
    const uint16_t blending = 0x00ED;
    // In the alpha flags bit 0 enables blending, bits 1 to 4 hold the source function, bits 5 to 8
    // the destination, bit 9 enables the test and the function starts at bit 10. So 0x00ED is on
    // with source 6 and destination 7, and 0x00EC differs only in the enable bit. A source value
    // of 12 has no table entry, so SRCBLEND is not written.
    const Case cases[] = {
        {"blending on", 0, nullptr, [&](auto& m) { m.SetAlpha(alpha(blending)); },
         {RS(D3DRS_ALPHABLENDENABLE, 1), RS(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), RS(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA),
          RS(D3DRS_ALPHATESTENABLE, 0)}},
        {"blending switched off leaves the blend functions", 0, [&](auto& m) { m.SetAlpha(alpha(blending)); },
         [&](auto& m) { m.SetAlpha(alpha(0x00EC)); }, {RS(D3DRS_ALPHABLENDENABLE, 0)}},
        {"alpha test GREATER 128", 0, nullptr,
         [&](auto& m) { m.SetAlpha(alpha(0x00EC | 0x0200 | NiAlphaProperty::TEST_GREATER << 10, 128)); },
         {RS(D3DRS_ALPHABLENDENABLE, 0), RS(D3DRS_ALPHATESTENABLE, 1), RS(D3DRS_ALPHAFUNC, D3DCMP_GREATER),
          RS(D3DRS_ALPHAREF, 128)}},
        {"a blend field beyond the table leaves that state", 0, nullptr,
         [&](auto& m) { m.SetAlpha(alpha(0x0001 | 12 << 1 | NiAlphaProperty::ALPHA_ZERO << 5)); },
         {RS(D3DRS_ALPHABLENDENABLE, 1), RS(D3DRS_DESTBLEND, D3DBLEND_ZERO), RS(D3DRS_ALPHATESTENABLE, 0)}},
        {"z-buffer write only", 0, nullptr,
         [&](auto& m) { m.SetZBuffer(zbuffer(false, true, NiZBufferProperty::TEST_LESS)); },
         {RS(D3DRS_ZENABLE, 1), RS(D3DRS_ZFUNC, D3DCMP_ALWAYS), RS(D3DRS_ZWRITEENABLE, 1)}},
        {"z-buffer test only", 0, nullptr,
         [&](auto& m) { m.SetZBuffer(zbuffer(true, false, NiZBufferProperty::TEST_LESS)); },
         {RS(D3DRS_ZENABLE, 1), RS(D3DRS_ZFUNC, D3DCMP_LESS), RS(D3DRS_ZWRITEENABLE, 0)}},
        {"z-buffer off", 0, nullptr,
         [&](auto& m) { m.SetZBuffer(zbuffer(false, false, NiZBufferProperty::TEST_LESS)); },
         {RS(D3DRS_ZENABLE, 0), RS(D3DRS_ZWRITEENABLE, 0)}},
        {"fog off", kTableFog, nullptr, [&](auto& m) { m.SetFog(NiFogProperty::GetDefault()); },
         {RS(D3DRS_FOGENABLE, 0)}},
        {"fog depth-linear with table fog", kTableFog, nullptr,
         [&](auto& m) { m.SetFog(MakeFog(NiFogProperty::FOG_Z_LINEAR, 0.25f, colour)); },
         {RS(D3DRS_FOGENABLE, 1), RS(D3DRS_FOGDENSITY, density), RS(D3DRS_FOGSTART, start), RS(D3DRS_FOGEND, end),
          RS(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR), RS(D3DRS_FOGVERTEXMODE, D3DFOG_NONE), RS(D3DRS_RANGEFOGENABLE, 0),
          RS(D3DRS_FOGCOLOR, packed)}},
        {"fog depth-linear without table fog", 0, nullptr,
         [&](auto& m) { m.SetFog(MakeFog(NiFogProperty::FOG_Z_LINEAR, 0.25f, colour)); },
         {RS(D3DRS_FOGENABLE, 1), RS(D3DRS_FOGDENSITY, density), RS(D3DRS_FOGSTART, start), RS(D3DRS_FOGEND, end),
          RS(D3DRS_RANGEFOGENABLE, 0), RS(D3DRS_FOGCOLOR, packed)}},
        {"fog range-squared", kTableFog, nullptr,
         [&](auto& m) { m.SetFog(MakeFog(NiFogProperty::FOG_RANGE_SQ, 0.25f, colour)); },
         {RS(D3DRS_FOGENABLE, 1), RS(D3DRS_FOGDENSITY, density), RS(D3DRS_FOGSTART, start), RS(D3DRS_FOGEND, end),
          RS(D3DRS_FOGTABLEMODE, D3DFOG_NONE), RS(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR), RS(D3DRS_RANGEFOGENABLE, 1),
          RS(D3DRS_FOGCOLOR, packed)}},
        {"fog vertex alpha ends with fog off", kTableFog, nullptr,
         [&](auto& m) { m.SetFog(MakeFog(NiFogProperty::FOG_VERTEX_ALPHA, 0.25f, NiFogProperty::DEFAULT_FOG_COLOR)); },
         {RS(D3DRS_FOGENABLE, 1), RS(D3DRS_FOGDENSITY, density), RS(D3DRS_FOGSTART, start), RS(D3DRS_FOGEND, end),
          RS(D3DRS_FOGENABLE, 0), RS(D3DRS_FOGCOLOR, 0xFF000000)}},
        {"stencil on", 0, nullptr,
         [&](auto& m) {
             NiStencilPropertyPtr stencil = new NiStencilProperty();
             stencil->SetStencilOn(true);
             stencil->SetStencilFunction(NiStencilProperty::TEST_GREATER);
             stencil->SetStencilReference(3);
             stencil->SetStencilMask(0xFF);
             stencil->SetStencilFailAction(NiStencilProperty::ACTION_KEEP);
             // Expected as INCRSAT, the increment that stops at the maximum instead of wrapping to
             // 0.
             stencil->SetStencilPassZFailAction(NiStencilProperty::ACTION_INCREMENT);
             stencil->SetStencilPassAction(NiStencilProperty::ACTION_REPLACE);
             // The draw mode names the faces to show, while the Direct3D cull mode names those to
             // drop, so drawing clockwise faces culls the counter-clockwise ones. Modes 0 and 1
             // both cull clockwise. Cull reversal swaps the two windings and has no effect on
             // drawing both sides.
             stencil->SetDrawMode(NiStencilProperty::DRAW_CW);
             m.SetStencil(stencil);
         },
         {RS(D3DRS_STENCILENABLE, 1), RS(D3DRS_STENCILFUNC, D3DCMP_GREATER), RS(D3DRS_STENCILREF, 3),
          RS(D3DRS_STENCILMASK, 0xFF), RS(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP),
          RS(D3DRS_STENCILZFAIL, D3DSTENCILOP_INCRSAT), RS(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE),
          RS(D3DRS_CULLMODE, D3DCULL_CCW)}},
        {"draw mode 0", 0, nullptr, [&](auto& m) { m.SetStencil(MakeStencil(NiStencilProperty::DRAW_CCW_OR_BOTH)); },
         {RS(D3DRS_STENCILENABLE, 0), RS(D3DRS_CULLMODE, D3DCULL_CW)}},
        {"draw mode 1", 0, nullptr, [&](auto& m) { m.SetStencil(MakeStencil(NiStencilProperty::DRAW_CCW)); },
         {RS(D3DRS_STENCILENABLE, 0), RS(D3DRS_CULLMODE, D3DCULL_CW)}},
        {"draw mode 2", 0, nullptr, [&](auto& m) { m.SetStencil(MakeStencil(NiStencilProperty::DRAW_CW)); },
         {RS(D3DRS_STENCILENABLE, 0), RS(D3DRS_CULLMODE, D3DCULL_CCW)}},
        {"draw mode 3", 0, nullptr, [&](auto& m) { m.SetStencil(MakeStencil(NiStencilProperty::DRAW_BOTH)); },
         {RS(D3DRS_STENCILENABLE, 0), RS(D3DRS_CULLMODE, D3DCULL_NONE)}},
        {"draw mode 0, cull reversed", 0, [](auto& m) { m.SetCullReversal(true); },
         [&](auto& m) { m.SetStencil(MakeStencil(NiStencilProperty::DRAW_CCW_OR_BOTH)); },
         {RS(D3DRS_STENCILENABLE, 0), RS(D3DRS_CULLMODE, D3DCULL_CCW)}},
        {"draw mode 1, cull reversed", 0, [](auto& m) { m.SetCullReversal(true); },
         [&](auto& m) { m.SetStencil(MakeStencil(NiStencilProperty::DRAW_CCW)); },
         {RS(D3DRS_STENCILENABLE, 0), RS(D3DRS_CULLMODE, D3DCULL_CCW)}},
        {"draw mode 2, cull reversed", 0, [](auto& m) { m.SetCullReversal(true); },
         [&](auto& m) { m.SetStencil(MakeStencil(NiStencilProperty::DRAW_CW)); },
         {RS(D3DRS_STENCILENABLE, 0), RS(D3DRS_CULLMODE, D3DCULL_CW)}},
        {"draw mode 3, cull reversed", 0, [](auto& m) { m.SetCullReversal(true); },
         [&](auto& m) { m.SetStencil(MakeStencil(NiStencilProperty::DRAW_BOTH)); },
         {RS(D3DRS_STENCILENABLE, 0), RS(D3DRS_CULLMODE, D3DCULL_NONE)}},
        {"the whole property state, in order", 0, nullptr,
         [&](auto& m) {
             // Only wireframe, shade and stencil are set. The alpha, depth, dither, specular,
             // material and fog calls in the expected list come from the default properties.
             NiPropertyStatePtr state = new NiPropertyState();
             NiWireframePropertyPtr wireframe = new NiWireframeProperty();
             wireframe->SetWireframe(true);
             state->SetProperty(wireframe);
             NiShadePropertyPtr shade = new NiShadeProperty();
             shade->SetSmooth(false);
             state->SetProperty(shade);
             state->SetProperty(MakeStencil(NiStencilProperty::DRAW_BOTH));
             m.UpdateRenderState(state);
             // Removes the renderer data that UpdateRenderState attached to the default material.
             // That property is shared, so it would otherwise carry data of this manager into the
             // next case. The purge adds no device call to the list.
             m.PurgeMaterial(NiMaterialProperty::GetDefault());
         },
         {RS(D3DRS_FILLMODE, D3DFILL_WIREFRAME), RS(D3DRS_SHADEMODE, D3DSHADE_FLAT), RS(D3DRS_ALPHABLENDENABLE, 0),
          RS(D3DRS_ALPHATESTENABLE, 0), RS(D3DRS_ZENABLE, 1), RS(D3DRS_ZFUNC, D3DCMP_LESSEQUAL),
          RS(D3DRS_ZWRITEENABLE, 1), RS(D3DRS_DITHERENABLE, 0), RS(D3DRS_SPECULARENABLE, 0),
          RS(D3DRS_STENCILENABLE, 0), RS(D3DRS_CULLMODE, D3DCULL_NONE), "SetMaterial", RS(D3DRS_FOGENABLE, 0)}},
    };

    // Every case gets its own device and manager, so the mirror starts empty and the first write
    // of each state reaches the log, even when its value equals the Direct3D default.
    for (const Case& c : cases) {
        auto device = test::MakeDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                       [&](D3DCAPS9& caps) { caps.RasterCaps = c.rasterCaps; });
        NiDX9RenderStateManagerPtr manager = MakeManager(device.Get());
        // These values yield the fog density, start and end worked out above. They are set before
        // the log is cleared.
        manager->SetCameraNearAndFar(1.0f, 101.0f);
        manager->SetMaxFogValue(0.5f);
        if (c.before) {
            c.before(*manager);
        }
        device->Log().Clear();
        c.step(*manager);
        std::vector<std::string> calls;
        for (const test::D3D9Call& call : device->Log().Calls()) {
            // SetMaterial is matched by name alone; its contents are checked in the material test
            // below.
            calls.push_back(call.name == "SetMaterial" ? call.name : call.Text());
        }
        EXPECT_EQ(calls, c.calls) << c.what;
    }
}

TEST(NiDX9RenderStateManager, FirstWriteReachesTheDeviceUnlessItIsTheSentinel)
{
    auto device = test::MakeDevice();
    NiDX9RenderStateManagerPtr manager = MakeManager(device.Get());
    device->Log().Clear();
    // The mirror starts with UNSET entries and not with Direct3D defaults, so the first call is
    // sent even though it changes nothing on the device. The second finds the same value in the
    // mirror and is dropped.
    manager->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);  // the Direct3D default
    manager->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    // The value equals the mirror's empty entry, so it counts as already set and no call is made.
    manager->SetRenderState(D3DRS_LIGHTING, NiDX9RenderStateManager::UNSET);
    manager->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    manager->SetSamplerState(2, 13, 7);  // engine index 13 is D3DSAMPLERSTATETYPE 0
    // Engine index 0 is sent as sampler state type 1, D3DSAMP_ADDRESSU, so the engine's numbering
    // differs from Direct3D's and callers must pass engine indices.
    manager->SetSamplerState(2, 0, D3DTADDRESS_CLAMP);
    EXPECT_EQ(device->Log().Texts(), (std::vector<std::string>{RS(D3DRS_CULLMODE, D3DCULL_CCW),
                                                               "SetTextureStageState(0, 1, 4)",
                                                               "SetSamplerState(2, 0, 7)",
                                                               "SetSamplerState(2, 1, 3)"}));
}

TEST(NiDX9RenderStateManager, SavedStatesComeBackOnRestore)
{
    auto device = test::MakeDevice();
    NiDX9RenderStateManagerPtr manager = MakeManager(device.Get());
    manager->InitializeDefaults();  // ZWRITEENABLE 0, ALPHAREF 0, saved alike
    device->Log().Clear();
    // Saves the current 0 and writes 1.
    manager->SaveAndSetRenderState(D3DRS_ZWRITEENABLE, 1);
    manager->SaveAndSetRenderState(D3DRS_ZWRITEENABLE, 1);  // the saved value becomes 1 as well
    // There is one saved value for each state and not a stack. The second save replaced 0 with 1,
    // so restoring finds 1 already set and sends nothing.
    manager->RestoreRenderState(D3DRS_ZWRITEENABLE);
    manager->SaveAndSetRenderState(D3DRS_ALPHAREF, 9);
    // With a single save in between, restoring brings back 0 and reaches the device.
    manager->RestoreRenderState(D3DRS_ALPHAREF);
    EXPECT_EQ(device->Log().Texts(), (std::vector<std::string>{RS(D3DRS_ZWRITEENABLE, 1), RS(D3DRS_ALPHAREF, 9),
                                                               RS(D3DRS_ALPHAREF, 0)}));
    EXPECT_EQ(manager->GetRenderState(D3DRS_ALPHAREF), 0u);
    EXPECT_EQ(manager->GetSavedRenderState(D3DRS_ZWRITEENABLE), 1u);
    manager->PurgeMaterial(NiMaterialProperty::GetDefault());
}

TEST(NiDX9RenderStateManager, NormalizationFollowsTheScale)
{
    struct Case {
        float scale;
        bool force;
        DWORD expected;
    };
    // Scales within about one hundredth of 1 count as unscaled, while 0.98 and 1.02 turn
    // normalization on. Scaled normals change in length and would distort the lighting. The force
    // flag turns it on even at scale 1.
    const Case cases[] = {{0.99f, false, 0}, {1.01f, false, 0}, {1.0f, false, 0}, {0.98f, false, 1},
                          {1.02f, false, 1}, {1.0f, true, 1}};
    for (const Case& c : cases) {
        auto device = test::MakeDevice();
        NiDX9RenderStateManagerPtr manager = MakeManager(device.Get());
        manager->SetForceNormalization(c.force);
        NiTransform world;
        world.m_fScale = c.scale;
        device->Log().Clear();
        manager->UpdateNormalization(world);
        // One call is expected even for the value 0, because the new manager's mirror holds no
        // value yet.
        EXPECT_EQ(device->Log().Texts(), (std::vector<std::string>{RS(D3DRS_NORMALIZENORMALS, c.expected)}))
            << "scale " << c.scale << (c.force ? " forced" : "");
    }
}

TEST(NiDX9RenderStateManager, TheSameMaterialIsSentOnceUntilItsRevisionMoves)
{
    auto device = test::MakeDevice();
    NiDX9RenderStateManagerPtr manager = MakeManager(device.Get());
    NiMaterialPropertyPtr material = new NiMaterialProperty();
    material->SetDiffuseColor(NiColor(1.0f, 0.0f, 0.0f));
    material->SetAlpha(0.5f);
    NiPropertyStatePtr state = new NiPropertyState();
    state->SetProperty(material);

    device->Log().Clear();
    manager->UpdateRenderState(state);
    // Same material and same revision, so this second update must not send the material again.
    manager->UpdateRenderState(state);
    ASSERT_EQ(device->Log().Count("SetMaterial"), 1u);
    const auto sent = device->Log().Calls("SetMaterial")[0].DataAs<D3DMATERIAL9>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Diffuse.r, 1.0f);
    // The material's alpha travels in the alpha channel of the diffuse colour.
    EXPECT_EQ(sent[0].Diffuse.a, 0.5f);
    // The test sets no power, so 4 comes from the property's default.
    EXPECT_EQ(sent[0].Power, 4.0f);

    // The setter moves the material's revision. That is how the cache sees a change although the
    // pointer is the same.
    material->SetEmittance(NiColor(0.0f, 1.0f, 0.0f));
    manager->UpdateRenderState(state);
    ASSERT_EQ(device->Log().Count("SetMaterial"), 2u);
    EXPECT_EQ(device->Log().Calls("SetMaterial")[1].DataAs<D3DMATERIAL9>()[0].Emissive.g, 1.0f);

    // Purging removes the cached data from the material and also clears the current entry, so the
    // cache does not go on naming a material that may be freed.
    manager->PurgeMaterial(material);
    EXPECT_EQ(material->GetRendererData(), nullptr);
    EXPECT_EQ(manager->GetMaterialCache().GetCurrent(), nullptr);
}

TEST(NiDX9RenderStateManager, InitializeDefaultsTwiceLeavesTheSameDefaults)
{
    for (bool hasDepthBuffer : {true, false}) {
        auto device = test::MakeDevice();
        NiDX9RenderStateManagerPtr manager = MakeManager(device.Get(), hasDepthBuffer);
        manager->InitializeDefaults();
        // Changes a state after the first reset, so the checks on stage 0 below pass only if the
        // second reset really writes it again.
        manager->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
        device->Log().Clear();
        manager->InitializeDefaults();

        const auto zenable = device->Log().Calls("SetRenderState");
        ASSERT_FALSE(zenable.empty());
        EXPECT_EQ(zenable[0].Text(), RS(D3DRS_ZENABLE, hasDepthBuffer ? 1 : 0)) << "the reset starts with ZENABLE";
        // A lower bound, because the engine defaults are written after the reset and add further
        // SetRenderState calls.
        EXPECT_GE(zenable.size(), 103u) << "every render state, written unconditionally";
        EXPECT_EQ(device->Log().Count("SetTextureStageState"), 8u * 17u) << "8 blend stages";
        EXPECT_EQ(device->Log().Count("SetSamplerState"), 16u * 13u) << "pixel shaders 3.0: 16 samplers";

        // The values are read from the device and not from the mirror, which proves that the calls
        // had their effect.
        DWORD value = 0;
        device->GetTextureStageState(0, D3DTSS_COLOROP, &value);
        EXPECT_EQ(value, DWORD(D3DTOP_MODULATE));
        device->GetTextureStageState(0, D3DTSS_ALPHAOP, &value);
        EXPECT_EQ(value, DWORD(D3DTOP_SELECTARG1));
        // Stage 0 modulates, but a later stage such as 3 starts disabled. Its texture coordinate
        // index still defaults to its own stage number.
        device->GetTextureStageState(3, D3DTSS_COLOROP, &value);
        EXPECT_EQ(value, DWORD(D3DTOP_DISABLE));
        device->GetTextureStageState(3, D3DTSS_TEXCOORDINDEX, &value);
        EXPECT_EQ(value, 3u);
        device->GetRenderState(D3DRS_ZENABLE, &value);
        EXPECT_EQ(value, 1u) << "the engine defaults end with ZENABLE 1";
        device->GetRenderState(D3DRS_CULLMODE, &value);
        EXPECT_EQ(value, DWORD(D3DCULL_CW));
        device->GetRenderState(D3DRS_SRCBLEND, &value);
        EXPECT_EQ(value, DWORD(D3DBLEND_SRCALPHA));
        device->GetRenderState(D3DRS_POINTSIZE_MAX, &value);
        EXPECT_EQ(value, Bits(64.0f));
        device->GetSamplerState(15, D3DSAMP_DMAPOFFSET, &value);
        EXPECT_EQ(value, 256u);
        // The mirror must agree with the device here. If it still held D3DTOP_ADD, a later request
        // for that value would be dropped.
        EXPECT_EQ(manager->GetTextureStageState(0, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
        EXPECT_EQ(device->Log().Count("SetMaterial"), 0u) << "the default material waits for the first Apply";
        EXPECT_TRUE(manager->GetMaterialCache().IsDirty());

        // The mirror holds the default fog colour packed while the device holds 0.
        device->Log().Clear();
        NiFogPropertyPtr fog = MakeFog(NiFogProperty::FOG_VERTEX_ALPHA, 1.0f, NiFogProperty::DEFAULT_FOG_COLOR);
        manager->SetFog(fog);
        EXPECT_EQ(device->Log().Texts().back(), RS(D3DRS_FOGCOLOR, 0xFF000000));
        // The default material is shared by both passes of the loop, so it is detached from this
        // manager before the manager goes.
        manager->PurgeMaterial(NiMaterialProperty::GetDefault());
    }
}

TEST(NiDX9RenderStateManager, SamplerCountFollowsThePixelShaderVersion)
{
    // Pixel shader 1.4 offers six samplers, against sixteen for 3.0, and the blend stages are
    // lowered to six as well. The reset must stay within these limits: 6 * 13 sampler writes and 6
    // * 17 stage writes.
    auto device = test::MakeDevice(D3DCREATE_HARDWARE_VERTEXPROCESSING, [](D3DCAPS9& caps) {
        caps.PixelShaderVersion = D3DPS_VERSION(1, 4);
        caps.MaxTextureBlendStages = 6;
    });
    NiDX9RenderStateManagerPtr manager = MakeManager(device.Get());
    EXPECT_EQ(manager->GetSamplerCount(), 6u);
    device->Log().Clear();
    manager->InitializeDefaults();
    EXPECT_EQ(device->Log().Count("SetSamplerState"), 6u * 13u);
    EXPECT_EQ(device->Log().Count("SetTextureStageState"), 6u * 17u);
    manager->PurgeMaterial(NiMaterialProperty::GetDefault());
}

TEST(NiDX9RenderStateManager, SoftwareVertexProcessingSwitchesOnMixedDevicesOnly)
{
    const DWORD endToken = 0x0000FFFF;
    // The smallest shader stream for this test: a version token and the end token, with no
    // instructions.
    const DWORD code[] = {D3DVS_VERSION(1, 1), endToken};
    struct Case {
        DWORD behavior;
        bool startsInSoftware;
        std::vector<std::string> calls;
    };
    // Direct3D allows switching only on a device created for mixed processing. The other two keep
    // the mode they were created with, so the request makes no call. On the mixed device the
    // switch also unbinds the vertex shader.
    const Case cases[] = {
        {D3DCREATE_HARDWARE_VERTEXPROCESSING, false, {}},
        {D3DCREATE_SOFTWARE_VERTEXPROCESSING, true, {}},
        {D3DCREATE_MIXED_VERTEXPROCESSING, false, {"SetSoftwareVertexProcessing(1)", "SetVertexShader(0)"}},
    };
    for (const Case& c : cases) {
        auto device = test::MakeDevice(c.behavior);
        NiDX9RenderStateManagerPtr manager = MakeManager(device.Get());
        EXPECT_EQ(manager->GetSoftwareVertexProcessing(), c.startsInSoftware);
        auto shader = test::ComRef<IDirect3DVertexShader9>();
        ASSERT_EQ(device->CreateVertexShader(code, shader.Out()), D3D_OK);
        // Binds a shader first, so the mirror has something to lose when the mode changes.
        manager->SetVertexShader(shader.Get());
        device->Log().Clear();
        manager->SetSoftwareVertexProcessing(true);
        // Repeats the request to show that an unchanged mode sends nothing.
        manager->SetSoftwareVertexProcessing(true);
        EXPECT_EQ(device->Log().Texts(), c.calls) << "behaviour flags " << c.behavior;
        if (c.behavior == D3DCREATE_MIXED_VERTEXPROCESSING) {
            EXPECT_TRUE(manager->GetSoftwareVertexProcessing());
            EXPECT_EQ(manager->GetVertexShader(), nullptr);
        }
    }
}

TEST(NiDX9RenderStateManager, VertexFormatAndDeclarationTakeTurns)
{
    auto device = test::MakeDevice();
    NiDX9RenderStateManagerPtr manager = MakeManager(device.Get());
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                          D3DDECL_END()};
    auto declaration = test::ComRef<IDirect3DVertexDeclaration9>();
    ASSERT_EQ(device->CreateVertexDeclaration(elements, declaration.Out()), D3D_OK);
    device->Log().Clear();
    manager->SetFVF(D3DFVF_XYZ);
    manager->SetFVF(D3DFVF_XYZ);
    manager->SetVertexDeclaration(declaration.Get());
    manager->SetVertexDeclaration(declaration.Get());
    manager->SetFVF(D3DFVF_XYZ);  // the declaration was current: the same FVF is sent again
    // The format and the declaration replace each other in Direct3D, so setting one must make the
    // mirror forget the other. Of the six calls the two direct repeats are dropped, which leaves
    // two of each kind.
    manager->SetVertexDeclaration(declaration.Get());
    EXPECT_EQ(device->Log().Count("SetFVF"), 2u);
    EXPECT_EQ(device->Log().Count("SetVertexDeclaration"), 2u);
}

TEST(NiDX9RenderStateManager, ClearTextureUnbindsEverySamplerHoldingIt)
{
    auto device = test::MakeDevice();
    NiDX9RenderStateManagerPtr manager = MakeManager(device.Get());
    // Neither the mirror nor the standalone device touches a bound texture.
    auto* texture = reinterpret_cast<IDirect3DBaseTexture9*>(0x1000);
    manager->SetTexture(1, texture);
    manager->SetTexture(4, texture);
    device->Log().Clear();
    // Already bound to this sampler, so the log stays empty until ClearTexture.
    manager->SetTexture(1, texture);
    manager->ClearTexture(texture);
    // One unbinding call for each sampler that held the texture, in sampler order. The samplers
    // without it are left alone.
    EXPECT_EQ(device->Log().Texts(), (std::vector<std::string>{"SetTexture(1, 0)", "SetTexture(4, 0)"}));
    EXPECT_EQ(manager->GetTexture(4), nullptr);
}

TEST(NiDX9RenderStateManager, CreationMakesTheStagingObjectAndHoldsTheDevice)
{
    auto device = test::MakeDevice();
    const ULONG before = device->GetRefCount();
    {
        // The inner scope destroys the manager before the last check, which then shows that both
        // references to the device were given back.
        NiDX9RenderStateManagerPtr manager = MakeManager(device.Get());
        ASSERT_NE(manager->GetConstantStaging(), nullptr);
        EXPECT_EQ(device->GetRefCount(), before + 2) << "one reference each for the manager and the staging";
        EXPECT_EQ(manager->GetCapsFlags(), NiDX9RenderStateManager::CAPS_TABLE_FOG);
    }
    EXPECT_EQ(device->GetRefCount(), before);
}
