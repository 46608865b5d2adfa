// Device creation over the scripted IDirect3D9: the reasons a creation fails (the last-error text the
// user is shown) and how a request is adjusted before it reaches CreateDevice.
#include "support/d3d9/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using test::FakeRendererSetup;

namespace {

// Takes the default size of WindowedParameters, which a presentation case below expects to be 256
// wide.
NiDX9Renderer::CreationParameters Windowed(const FakeRendererSetup& setup)
{
    return test::WindowedParameters(setup.Window());
}

// Starts from the windowed request and replaces its use flags outright, so flags a case wants in
// addition must be set afterwards. The size has to match a mode of the fake adapter: 1024x768
// does, 800x600 does not.
NiDX9Renderer::CreationParameters FullScreen(const FakeRendererSetup& setup, uint32_t width, uint32_t height)
{
    NiDX9Renderer::CreationParameters parameters = test::WindowedParameters(setup.Window(), width, height);
    parameters.m_uiUseFlags = NiDX9Renderer::USE_FULLSCREEN;
    return parameters;
}

} // namespace

// Each case breaks one thing, in the machine or in the request, and expects Create to return null
// with the exact text of the step that gave up. The cases run roughly in the order of those steps,
// so whatever comes before the broken one has to succeed.
TEST(NiDX9RendererCreation, FailuresLeaveTheirReason)
{
    struct Case {
        const char* name;
        // Runs after the request has been filled in and before Create, so it may change either the
        // fake machine or the request.
        std::function<void(FakeRendererSetup&, NiDX9Renderer::CreationParameters&)> arrange;
        const char* lastError;
    };
    const Case cases[] = {
        {"an adapter the machine lacks",
         [](FakeRendererSetup&, NiDX9Renderer::CreationParameters& p) { p.m_uiAdapter = 1; },
         "Creation failed: Invalid Adapter"},
        {"a device description past the table",
         [](FakeRendererSetup&, NiDX9Renderer::CreationParameters& p) { p.m_uiDeviceDesc = 7; },
         "Creation failed: Invalid 3D device type"},
        {"a reference device on an adapter without one",
         [](FakeRendererSetup&, NiDX9Renderer::CreationParameters& p) { p.m_uiDeviceDesc = NiDX9Renderer::DEVDESC_REF; },
         "Creation failed: Invalid 3D device type"},
        {"no display mode in any candidate format",
         [](FakeRendererSetup& s, NiDX9Renderer::CreationParameters&) { s.Adapter().modes.clear(); },
         "Creation failed: Could not find desired framebuffer format"},
        {"no depth/stencil format the device takes",
         [](FakeRendererSetup& s, NiDX9Renderer::CreationParameters&) {
             // Only the depth/stencil usage is refused. Refusing every query could end the
             // creation earlier, at the framebuffer format, with a different text.
             s.D3D().Answer().checkDeviceFormat = [](UINT, D3DDEVTYPE, D3DFORMAT, DWORD usage, D3DRESOURCETYPE,
                                                     D3DFORMAT) {
                 return usage == D3DUSAGE_DEPTHSTENCIL ? D3DERR_NOTAVAILABLE : D3D_OK;
             };
         },
         "Creation failed: Could not find desired depth/stencil format"},
        {"a full-screen size the adapter lacks",
         [](FakeRendererSetup& s, NiDX9Renderer::CreationParameters& p) { p = FullScreen(s, 800, 600); },
         "Creation failed: Could not match desired fullscreen mode"},
        {"the reference device failing",
         [](FakeRendererSetup& s, NiDX9Renderer::CreationParameters& p) {
             // Without reference capabilities the request would end as an invalid device type, as
             // in the case above, and never reach CreateDevice.
             s.Adapter().caps[D3DDEVTYPE_REF] = test::RecordingDevice::StandaloneCaps();
             s.D3D().Script().SetResult("CreateDevice", D3DERR_NOTAVAILABLE);
             p.m_uiDeviceDesc = NiDX9Renderer::DEVDESC_REF;
         },
         "Creation failed: Could not create reference device"},
        {"every hardware description failing",
         [](FakeRendererSetup& s, NiDX9Renderer::CreationParameters&) {
             // SetResult holds for every later call, so all the hardware descriptions fail and not
             // just the first.
             s.D3D().Script().SetResult("CreateDevice", D3DERR_NOTAVAILABLE);
         },
         "Creation failed: Could not create hardware device"},
        {"a device with one texture blend stage",
         [](FakeRendererSetup& s, NiDX9Renderer::CreationParameters&) {
             s.D3D().Answer().capsEditor = [](D3DDEVTYPE, D3DCAPS9& caps) { caps.MaxTextureBlendStages = 1; };
         },
         "Creation failed: Device does not support single-pass multi-texture"},
        {"the capabilities cannot be read",
         [](FakeRendererSetup& s, NiDX9Renderer::CreationParameters&) {
             // The failure is scripted on the device once it exists. CreateDevice itself succeeds,
             // and it is the device's own GetDeviceCaps that fails.
             s.D3D().Answer().onDeviceCreated = [](test::RecordingDevice& device) {
                 device.Script().SetResult("GetDeviceCaps", D3DERR_INVALIDCALL);
             };
         },
         "Creation failed: Could not query device caps"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A fresh setup for each case, because scripted results, edited modes and the call log
        // would otherwise carry over into the next one.
        FakeRendererSetup setup;
        NiDX9Renderer::CreationParameters parameters = Windowed(setup);
        entry.arrange(setup, parameters);
        EXPECT_EQ(setup.Create(parameters), nullptr);
        EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), entry.lastError);
        // A failed creation must not leave the global current renderer pointing at an object that
        // no longer exists.
        EXPECT_EQ(NiRenderer::GetCurrent(), nullptr) << "the failed renderer is gone";
    }
}

// Every CreateDevice call is made to fail, so the log shows the whole order of attempts: pure,
// hardware, mixed, then software vertex processing. The device type stays HAL throughout, so a
// hardware request does not fall back to the reference device.
TEST(NiDX9RendererCreation, HardwareRequestFallsThroughEveryHardwareDescription)
{
    FakeRendererSetup setup;
    setup.D3D().Script().SetResult("CreateDevice", D3DERR_NOTAVAILABLE);
    EXPECT_EQ(setup.Create(Windowed(setup)), nullptr);

    std::vector<int64_t> behaviors;
    for (const test::D3D9Call& call : setup.D3D().Log().Calls("CreateDevice")) {
        // The logged arguments follow the CreateDevice signature: 1 is the device type and 3 the
        // behavior flags.
        EXPECT_EQ(call.args[1], D3DDEVTYPE_HAL);
        behaviors.push_back(call.args[3]);
    }
    const std::vector<int64_t> expected = {
        D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_HARDWARE_VERTEXPROCESSING,
        D3DCREATE_MIXED_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING};
    EXPECT_EQ(behaviors, expected) << "descriptions 0, 1, 2, 3";
}

// One queued failure hits the first attempt only. The second, with mixed vertex processing,
// succeeds, and the renderer must then describe the device it got, not the one requested.
TEST(NiDX9RendererCreation, ReferenceRequestFallsThroughToTheNextReferenceDescription)
{
    FakeRendererSetup setup;
    setup.Adapter().caps[D3DDEVTYPE_REF] = test::RecordingDevice::StandaloneCaps();
    setup.D3D().Script().QueueResult("CreateDevice", D3DERR_NOTAVAILABLE);
    NiDX9Renderer::CreationParameters parameters = Windowed(setup);
    parameters.m_uiDeviceDesc = NiDX9Renderer::DEVDESC_REF_HWVERTEX;
    // These flags are not part of a device description, so they must be added again on the second
    // attempt.
    parameters.m_uiUseFlags = NiDX9Renderer::USE_MULTITHREADED | NiDX9Renderer::USE_FPU_PRESERVE;
    NiDX9RendererPtr renderer = setup.Create(parameters);
    ASSERT_NE(renderer, nullptr) << NiDX9Renderer::GetLastErrorString();
    EXPECT_EQ(renderer->GetDeviceType(), D3DDEVTYPE_REF);
    EXPECT_EQ(renderer->GetBehaviorFlags(),
              DWORD(D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE))
        << "description 6 keeps the requested flags";
    // Rejects only software processing without mixed. A mixed device may report both.
    EXPECT_FALSE(renderer->GetSWVertexProcessing() && !renderer->GetMixedVertexProcessing());
    EXPECT_STREQ(renderer->GetDriverInfo(), "Fake adapter (REF- MT MIXVP)");
}

// Each case changes the request or the fake machine, then checks the parameters that CreateDevice
// received. Back buffer counts are held between 1 and 3, and values the device or a window cannot
// take are replaced instead of failing the creation.
TEST(NiDX9RendererCreation, ThePresentationRequestIsAdjustedBeforeCreateDevice)
{
    struct Case {
        const char* name;
        std::function<void(FakeRendererSetup&, NiDX9Renderer::CreationParameters&)> arrange;
        std::function<void(const D3DPRESENT_PARAMETERS&)> check;
    };
    const Case cases[] = {
        {"a full-screen rate the mode lacks takes the closest",
         [](FakeRendererSetup& s, NiDX9Renderer::CreationParameters& p) {
             s.Adapter().AddMode(1024, 768, 75, D3DFMT_X8R8G8B8);
             // This assignment replaces the whole request, so the refresh rate has to be set after
             // it. The 75 Hz mode added above is 5 away from the 70 asked for.
             p = FullScreen(s, 1024, 768);
             p.m_uiRefreshRate = 70;
         },
         [](const D3DPRESENT_PARAMETERS& pp) {
             EXPECT_FALSE(pp.Windowed);
             EXPECT_EQ(pp.FullScreen_RefreshRateInHz, 75u);
         }},
        {"five back buffers become three",
         [](FakeRendererSetup&, NiDX9Renderer::CreationParameters& p) { p.m_uiBackBufferCount = 5; },
         [](const D3DPRESENT_PARAMETERS& pp) { EXPECT_EQ(pp.BackBufferCount, 3u); }},
        {"no back buffer becomes one",
         [](FakeRendererSetup&, NiDX9Renderer::CreationParameters& p) { p.m_uiBackBufferCount = 0; },
         [](const D3DPRESENT_PARAMETERS& pp) { EXPECT_EQ(pp.BackBufferCount, 1u); }},
        {"a multisample type the device rejects becomes none",
         [](FakeRendererSetup&, NiDX9Renderer::CreationParameters& p) { p.m_uiFrameBufferMode = (3u << 16) | 2u; },
         [](const D3DPRESENT_PARAMETERS& pp) {
             // The upper half of the request asks for samples and the lower half for quality 2.
             // Once the type falls back to none the quality must go to 0 as well, yet the swap
             // effect remains discard and the back buffer stays unlockable.
             EXPECT_EQ(pp.MultiSampleType, D3DMULTISAMPLE_NONE);
             EXPECT_EQ(pp.MultiSampleQuality, 0u) << "no quality without multisampling";
             EXPECT_EQ(pp.SwapEffect, D3DSWAPEFFECT_DISCARD) << "a multisample request discards";
             EXPECT_EQ(pp.Flags, 0u) << "not lockable";
         }},
        {"too high a quality becomes the highest level",
         [](FakeRendererSetup& s, NiDX9Renderer::CreationParameters& p) {
             // Two levels mean that qualities 0 and 1 are valid, so the 5 asked for below is
             // lowered to 2 - 1 = 1.
             s.D3D().Answer().checkMultiSample = [](UINT, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE,
                                                    DWORD* levels) {
                 if (levels) {  // the adapter enumeration asks without a place for the count
                     *levels = 2;
                 }
                 return D3D_OK;
             };
             p.m_uiFrameBufferMode = (3u << 16) | 5u;
         },
         [](const D3DPRESENT_PARAMETERS& pp) {
             // The 3 in the upper half of the mode selects four samples.
             EXPECT_EQ(pp.MultiSampleType, D3DMULTISAMPLE_4_SAMPLES);
             EXPECT_EQ(pp.MultiSampleQuality, 1u);
         }},
        {"the non-maskable request",
         [](FakeRendererSetup& s, NiDX9Renderer::CreationParameters& p) {
             // With four levels the highest quality is 3, so the request for 3 passes unchanged.
             s.D3D().Answer().checkMultiSample = [](UINT, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE,
                                                    DWORD* levels) {
                 if (levels) {  // the adapter enumeration asks without a place for the count
                     *levels = 4;
                 }
                 return D3D_OK;
             };
             p.m_uiFrameBufferMode = NiDX9Renderer::FBMODE_MULTISAMPLES_NONMASKABLE | 3u;
         },
         [](const D3DPRESENT_PARAMETERS& pp) {
             EXPECT_EQ(pp.MultiSampleType, D3DMULTISAMPLE_NONMASKABLE);
             EXPECT_EQ(pp.MultiSampleQuality, 3u);
         }},
        {"windowed, interval two becomes immediate",
         [](FakeRendererSetup&, NiDX9Renderer::CreationParameters& p) {
             // A window in Direct3D 9 can present immediately or at interval one, but not at two.
             // The next case shows that one is kept.
             p.m_uiPresentationInterval = NiDX9Renderer::PRESENT_INTERVAL_TWO;
         },
         [](const D3DPRESENT_PARAMETERS& pp) { EXPECT_EQ(pp.PresentationInterval, UINT(D3DPRESENT_INTERVAL_IMMEDIATE)); }},
        {"windowed, interval one stays",
         [](FakeRendererSetup&, NiDX9Renderer::CreationParameters& p) {
             p.m_uiPresentationInterval = NiDX9Renderer::PRESENT_INTERVAL_ONE;
         },
         [](const D3DPRESENT_PARAMETERS& pp) { EXPECT_EQ(pp.PresentationInterval, UINT(D3DPRESENT_INTERVAL_ONE)); }},
        {"full screen, an interval the device lacks becomes one",
         [](FakeRendererSetup& s, NiDX9Renderer::CreationParameters& p) {
             // Full screen falls back to interval one, unlike the window above, which falls back
             // to immediate. The interval is set after the assignment because that replaces the
             // request.
             p = FullScreen(s, 1024, 768);
             p.m_uiPresentationInterval = NiDX9Renderer::PRESENT_INTERVAL_FOUR;
         },
         [](const D3DPRESENT_PARAMETERS& pp) {
             EXPECT_EQ(pp.PresentationInterval, UINT(D3DPRESENT_INTERVAL_ONE));
             EXPECT_EQ(pp.FullScreen_RefreshRateInHz, 0u) << "no rate asked, the default rate";
         }},
        {"windowed, chosen formats and the flip swap effect",
         [](FakeRendererSetup&, NiDX9Renderer::CreationParameters& p) {
             p.m_uiSwapEffect = D3DSWAPEFFECT_FLIP;
             // A rate is asked for so that the 0 checked below proves it was dropped; Direct3D
             // requires 0 for a window.
             p.m_uiRefreshRate = 85;
         },
         [](const D3DPRESENT_PARAMETERS& pp) {
             EXPECT_TRUE(pp.Windowed);
             EXPECT_EQ(pp.BackBufferFormat, D3DFMT_X8R8G8B8) << "the 32-bit format the desktop shows";
             // Only the fact that a depth format was found is checked, not which one the search
             // settled on.
             EXPECT_NE(pp.AutoDepthStencilFormat, D3DFMT_UNKNOWN);
             EXPECT_TRUE(pp.EnableAutoDepthStencil);
             EXPECT_EQ(pp.SwapEffect, D3DSWAPEFFECT_FLIP);
             EXPECT_EQ(pp.Flags, DWORD(D3DPRESENTFLAG_LOCKABLE_BACKBUFFER));
             EXPECT_EQ(pp.FullScreen_RefreshRateInHz, 0u) << "no rate in a window";
             EXPECT_EQ(pp.BackBufferWidth, 256u);
         }},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        FakeRendererSetup setup;
        NiDX9Renderer::CreationParameters parameters = Windowed(setup);
        entry.arrange(setup, parameters);
        NiDX9RendererPtr renderer = setup.Create(parameters);
        EXPECT_NE(renderer, nullptr) << NiDX9Renderer::GetLastErrorString();
        // Exactly one call shows that the values were adjusted beforehand and not by a retry. The
        // check is fatal because the next line reads the parameters of that call.
        ASSERT_EQ(setup.D3D().Log().Count("CreateDevice"), 1u);
        entry.check(setup.CreateDeviceParameters(0));
    }
}

// When Direct3D cannot provide the back buffers asked for, CreateDevice fails and writes the count
// it can provide into the parameters. The renderer has to try again with that count, here 2 in
// place of 3, before moving on to another description.
TEST(NiDX9RendererCreation, BackBufferCountLoweredByDirect3DIsRetriedOnce)
{
    FakeRendererSetup setup;
    setup.D3D().Answer().maxBackBufferCount = 2;
    NiDX9Renderer::CreationParameters parameters = Windowed(setup);
    parameters.m_uiBackBufferCount = 3;
    NiDX9RendererPtr renderer = setup.Create(parameters);
    ASSERT_NE(renderer, nullptr) << NiDX9Renderer::GetLastErrorString();
    ASSERT_EQ(setup.D3D().Log().Count("CreateDevice"), 2u);
    EXPECT_EQ(setup.CreateDeviceParameters(0).BackBufferCount, 3u);
    EXPECT_EQ(setup.CreateDeviceParameters(1).BackBufferCount, 2u) << "the count Direct3D left";
    // Equal behavior flags on the second call tell this retry apart from a fall through to the
    // next description, which would have dropped the pure device flag.
    EXPECT_EQ(setup.D3D().Log().Calls("CreateDevice")[1].args[3],
              D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING)
        << "the same description";
}

// Each case edits the capabilities before creation and compares the complete flag value, so an
// extra flag fails as well as a missing one.
TEST(NiDX9RendererCreation, CapabilitiesGiveTheRendererFlags)
{
    struct Case {
        const char* name;
        std::function<void(D3DCAPS9&)> edit;
        DWORD deviceDesc;
        uint32_t flags;
    };
    const Case cases[] = {
        {"any texture size, four blend matrices",
         [](D3DCAPS9& caps) { caps.TextureCaps &= ~DWORD(D3DPTEXTURECAPS_POW2); }, NiDX9Renderer::DEVDESC_PURE,
         NiRenderer::CAPS_NONPOW2_TEXT | NiRenderer::CAPS_HARDWARESKINNING},
        {"other sizes under conditions",
         [](D3DCAPS9& caps) {
             // Both bits together mean that other sizes work under restrictions, so the
             // conditional flag replaces the unrestricted one. Two blend matrices are too few for
             // skinning.
             caps.TextureCaps |= D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
             caps.MaxVertexBlendMatrices = 2;
         },
         NiDX9Renderer::DEVDESC_PURE, NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT},
        {"powers of two only",
         [](D3DCAPS9& caps) {
             caps.TextureCaps = (caps.TextureCaps | D3DPTEXTURECAPS_POW2) & ~DWORD(D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
             caps.MaxVertexBlendMatrices = 0;
         },
         NiDX9Renderer::DEVDESC_PURE, 0},
        {"software vertex processing blends four matrices whatever the device says",
         [](D3DCAPS9& caps) {
             // The same capabilities as in the case before, where the flags were 0. Only the
             // device description differs, so the skinning flag comes from software vertex
             // processing.
             caps.TextureCaps = (caps.TextureCaps | D3DPTEXTURECAPS_POW2) & ~DWORD(D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
             caps.MaxVertexBlendMatrices = 0;
         },
         NiDX9Renderer::DEVDESC_HAL_SWVERTEX, NiRenderer::CAPS_HARDWARESKINNING},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        FakeRendererSetup setup;
        // Wraps the one-argument edit to fit the hook, which also passes the device type. The edit
        // is captured by copy and applies to whichever type is queried.
        setup.D3D().Answer().capsEditor = [edit = entry.edit](D3DDEVTYPE, D3DCAPS9& caps) { edit(caps); };
        NiDX9Renderer::CreationParameters parameters = Windowed(setup);
        parameters.m_uiDeviceDesc = entry.deviceDesc;
        NiDX9RendererPtr renderer = setup.Create(parameters);
        ASSERT_NE(renderer, nullptr) << NiDX9Renderer::GetLastErrorString();
        EXPECT_EQ(renderer->GetFlags(), entry.flags);
        // The edits above do not touch what these values depend on, so they are the same in every
        // case.
        EXPECT_EQ(renderer->GetMaxBuffersPerRenderTargetGroup(), 4u);
        EXPECT_EQ(renderer->GetShaderVersionRecord()[1], 0xFFFF0000u);
        EXPECT_EQ(renderer->GetShaderVersionRecord()[9], 2u);
    }
}
