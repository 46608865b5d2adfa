// Render-target groups on Wine's device: which groups validate, what binding a group and clearing it
// ask of the device, what a failed bind leaves current, presenting, and saving the screen to a file.
#include "support/d3d9/RendererTestSupport.h"

#include "support/TempDir.h"

#include "engine/dx9/NiDX9AdditionalDepthStencilBufferData.h"
#include "engine/dx9/NiDX9Direct3DBufferData.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/main/render/NiDepthStencilBuffer.h"
#include "engine/main/render/NiMaterial.h"

#include <gtest/gtest.h>

#include <d3dx9.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using test::RealRenderer;

namespace {

// A render target made by the test on the renderer's device, wrapped as buffer data.
Ni2DBufferPtr MakeTarget(test::RecordingDevice& device, uint32_t width, uint32_t height, D3DFORMAT format)
{
    IDirect3DSurface9* surface = nullptr;
    // A refused format or size gives a null buffer, which the tests assert on before using it.
    if (device.CreateRenderTarget(width, height, format, D3DMULTISAMPLE_NONE, 0, FALSE, &surface, nullptr) != D3D_OK) {
        return nullptr;
    }
    Ni2DBufferPtr buffer;
    // The surface is handed over as buffer data, so the renderer can treat it like a buffer of its
    // own making.
    NiDX9Direct3DBufferData::Create(surface, buffer);
    return buffer;
}

// Gives the group as many slots as there are buffers and puts buffer i in slot i, so the order of
// the list is the order of the device's render targets. A null depthStencil leaves the group
// without one. If the group cannot be created, the guards skip the attaching and null is returned.
NiRenderTargetGroupPtr MakeGroup(NiRenderer* renderer, const std::vector<Ni2DBuffer*>& buffers,
                                 NiDepthStencilBuffer* depthStencil)
{
    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(static_cast<uint32_t>(buffers.size()), renderer);
    for (uint32_t i = 0; group && i < buffers.size(); ++i) {
        group->AttachBuffer(buffers[i], i);
    }
    if (group && depthStencil) {
        group->AttachDepthStencilBuffer(depthStencil);
    }
    return group;
}

// Two render targets at most; `independent` says whether they may differ in bit depth.
std::function<void(D3DCAPS9&)> TwoTargets(bool independent)
{
    // The flag is captured by value, because the returned function runs after this call has ended.
    return [independent](D3DCAPS9& caps) {
        caps.NumSimultaneousRTs = 2;
        if (independent) {
            caps.PrimitiveMiscCaps |= D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS;
        } else {
            // Cleared explicitly, since the real device may report the capability by itself.
            caps.PrimitiveMiscCaps &= ~DWORD(D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS);
        }
    };
}

// Returns at most `bytes` bytes. A shorter file gives a shorter string and a missing one an empty
// string, so a comparison with a signature fails cleanly.
std::string ReadHead(const std::filesystem::path& file, size_t bytes)
{
    // Binary mode keeps line ends as they are; the PNG signature contains both a CR LF pair and a
    // lone LF.
    std::ifstream in(file, std::ios::binary);
    std::string head(bytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(bytes));
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

} // namespace

TEST(NiDX9RendererTargets, GroupValidation)
{
    struct Target {
        uint32_t width;
        uint32_t height;
        D3DFORMAT format;
    };
    // DEPTH_WITHOUT_SURFACE starts out like DEPTH_SAME_SIZE and has its surface taken away before
    // the group is validated.
    enum DepthKind { NO_DEPTH, DEPTH_SAME_SIZE, DEPTH_SMALLER, DEPTH_WITHOUT_SURFACE };
    struct Case {
        const char* name;
        bool independentBitDepths;
        std::vector<Target> targets;
        DepthKind depth;
        bool valid;
    };
    const Case cases[] = {
        {"one target", false, {{64, 64, D3DFMT_A8R8G8B8}}, NO_DEPTH, true},
        {"two of one size and depth", false, {{64, 64, D3DFMT_A8R8G8B8}, {64, 64, D3DFMT_X8R8G8B8}}, NO_DEPTH, true},
        {"two sizes", true, {{64, 64, D3DFMT_A8R8G8B8}, {32, 64, D3DFMT_A8R8G8B8}}, NO_DEPTH, false},
        {"two bit depths, not independent", false, {{64, 64, D3DFMT_A8R8G8B8}, {64, 64, D3DFMT_R5G6B5}}, NO_DEPTH,
         false},
        {"two bit depths, independent", true, {{64, 64, D3DFMT_A8R8G8B8}, {64, 64, D3DFMT_R5G6B5}}, NO_DEPTH, true},
        {"a depth buffer of the targets' size", false, {{64, 64, D3DFMT_A8R8G8B8}}, DEPTH_SAME_SIZE, true},
        {"a depth buffer smaller than the targets", false, {{64, 64, D3DFMT_A8R8G8B8}}, DEPTH_SMALLER, false},
        {"a depth buffer that lost its surface", false, {{64, 64, D3DFMT_A8R8G8B8}}, DEPTH_WITHOUT_SURFACE, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The capabilities are set when the device is made, so a case needs a renderer of its own.
        RealRenderer real(TwoTargets(entry.independentBitDepths));
        if (!real.IsValid()) {
            GTEST_SKIP() << real.Error();
        }
        NiDX9Renderer* renderer = real.Renderer();
        // The smart pointers keep the targets alive until the end of the case; the raw pointers
        // beside them are what MakeGroup takes.
        std::vector<Ni2DBufferPtr> targets;
        std::vector<Ni2DBuffer*> buffers;
        for (const Target& target : entry.targets) {
            targets.push_back(MakeTarget(*real.Device(), target.width, target.height, target.format));
            ASSERT_NE(targets.back(), nullptr) << "Wine makes render targets of format " << target.format;
            buffers.push_back(targets.back());
        }
        NiDepthStencilBufferPtr depth;
        if (entry.depth != NO_DEPTH) {
            // The buffer that will lose its surface also gets 64 x 64, so that its size cannot be
            // the reason for the refusal.
            const uint32_t size = entry.depth == DEPTH_SMALLER ? 32 : 64;
            depth = NiDepthStencilBuffer::Create(size, size, renderer, &NiPixelFormat::S8D24, Ni2DBuffer::MULTISAMPLE_NONE);
            ASSERT_NE(depth, nullptr);
        }
        if (entry.depth == DEPTH_WITHOUT_SURFACE) {
            // Has to come after the buffer is created and before validation: the buffer object
            // stays, but the surface behind it is gone.
            NiDX9AdditionalDepthStencilBufferData::ReleaseAllSurfaces();
        }
        NiRenderTargetGroupPtr group = MakeGroup(renderer, buffers, depth);
        ASSERT_NE(group, nullptr);
        // For example, A8R8G8B8 has 32 bits and R5G6B5 has 16, so that pair passes only where the
        // device allows independent bit depths. A8R8G8B8 with X8R8G8B8 passes without it, being 32
        // bits each.
        EXPECT_EQ(renderer->ValidateRenderTargetGroup(group), entry.valid);
    }
}

TEST(NiDX9RendererTargets, AGroupOfMoreBuffersThanTheDeviceBindsFails)
{
    // The group is made on a renderer that takes three buffers and judged by one that binds two.
    RealRenderer maker;
    if (!maker.IsValid()) {
        GTEST_SKIP() << maker.Error();
    }
    // The limit comes from the real device, as no capabilities are overridden for this renderer.
    if (maker.Renderer()->GetMaxBuffersPerRenderTargetGroup() < 3) {
        GTEST_SKIP() << "Wine's device binds fewer than three render targets";
    }
    std::vector<Ni2DBufferPtr> targets;
    for (int i = 0; i < 3; ++i) {
        targets.push_back(MakeTarget(*maker.Device(), 64, 64, D3DFMT_A8R8G8B8));
        ASSERT_NE(targets.back(), nullptr);
    }
    NiRenderTargetGroupPtr group = MakeGroup(maker.Renderer(), {targets[0], targets[1], targets[2]}, nullptr);
    ASSERT_NE(group, nullptr);
    // Shows that the three targets agree in size and format, which leaves their number as the
    // difference for the second renderer.
    EXPECT_TRUE(maker.Renderer()->ValidateRenderTargetGroup(group));

    // Independent bit depths are allowed, so that this rule cannot cause the refusal. Both
    // renderers live at the same time, and the group still belongs to the first.
    RealRenderer judge(TwoTargets(true));
    if (!judge.IsValid()) {
        GTEST_SKIP() << judge.Error();
    }
    EXPECT_FALSE(judge.Renderer()->ValidateRenderTargetGroup(group));
}

TEST(NiDX9RendererTargets, DepthBufferCompatibility)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    Ni2DBufferPtr target = MakeTarget(*real.Device(), 64, 64, D3DFMT_A8R8G8B8);
    ASSERT_NE(target, nullptr);
    NiDepthStencilBufferPtr larger =
        NiDepthStencilBuffer::Create(128, 128, renderer, &NiPixelFormat::S8D24, Ni2DBuffer::MULTISAMPLE_NONE);
    // As wide as the target but half as high: one short side is enough to make it unfit.
    NiDepthStencilBufferPtr lower =
        NiDepthStencilBuffer::Create(64, 32, renderer, &NiPixelFormat::S8D24, Ni2DBuffer::MULTISAMPLE_NONE);
    ASSERT_NE(larger, nullptr);
    ASSERT_NE(lower, nullptr);

    EXPECT_TRUE(renderer->IsDepthBufferCompatible(target, larger)) << "a larger depth buffer covers the target";
    EXPECT_FALSE(renderer->IsDepthBufferCompatible(target, lower));
    EXPECT_TRUE(renderer->IsDepthBufferCompatible(target, nullptr)) << "no depth buffer is no conflict";
    // The target is required, unlike the depth buffer.
    EXPECT_FALSE(renderer->IsDepthBufferCompatible(nullptr, larger));

    // This pair was accepted a few lines above, so the scripted answer alone turns the result
    // around.
    real.D3D()->Script().SetResult("CheckDepthStencilMatch", D3DERR_NOTAVAILABLE);
    EXPECT_FALSE(renderer->IsDepthBufferCompatible(target, larger)) << "Direct3D has the last word";
    // The format search below must see Direct3D's real answers again.
    real.D3D()->Script().ClearAll();

    const NiPixelFormat* format = renderer->FindClosestDepthStencilFormat(target->GetPixelFormat(), 24, 8);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->GetBits(NiPixelFormat::COMP_DEPTH), 24u);
    EXPECT_EQ(format->GetBits(NiPixelFormat::COMP_STENCIL), 8u);
    // Compares addresses, not contents: asking twice must give the same record, so callers may
    // compare formats by pointer.
    EXPECT_EQ(renderer->FindClosestDepthStencilFormat(target->GetPixelFormat(), 24, 8), format)
        << "one record per Direct3D format";
}

TEST(NiDX9RendererTargets, ASecondBufferThatCannotBeBoundLeavesTheDefaultGroupCurrent)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    test::RecordingDevice* device = real.Device();
    // Has the size of the default back buffer, because the targets of a group must agree in size.
    Ni2DBufferPtr second = MakeTarget(*device, 256, 256, D3DFMT_A8R8G8B8);
    ASSERT_NE(second, nullptr);
    NiRenderTargetGroupPtr group = MakeGroup(renderer, {renderer->GetDefaultBackBuffer(), second}, nullptr);
    ASSERT_TRUE(renderer->ValidateRenderTargetGroup(group));

    ASSERT_TRUE(renderer->BeginFrame());
    // Without this step the group below would have to bind buffer 0 as well, and the queued
    // refusal would hit that buffer in place of the second.
    ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));  // the back buffer is bound
    ASSERT_TRUE(renderer->EndRenderTargetGroup());

    device->Log().Clear();
    // Taken by the next SetRenderTarget call, which is the one for buffer 1.
    device->Script().QueueResult("SetRenderTarget", D3DERR_INVALIDCALL);
    // Returns false, and yet a group is current afterwards: drawing goes to the default group, not
    // to a half-bound one.
    EXPECT_FALSE(renderer->BeginUsingRenderTargetGroup(group, NiRenderer::CLEAR_BACKBUFFER));
    EXPECT_EQ(renderer->GetCurrentRenderTargetGroup(), renderer->GetDefaultRenderTargetGroup());
    EXPECT_EQ(device->Log().Texts("SetRenderTarget").size(), 1u)
        << "buffer 0 is bound already; buffer 1 is refused; the default group needs no call";
    EXPECT_EQ(device->Log().Count("Clear"), 1u) << "the default group is cleared instead";
    // Ends the frame with the fallback group still open; no EndRenderTargetGroup comes first, and
    // both calls must still succeed.
    ASSERT_TRUE(renderer->EndFrame());
    ASSERT_TRUE(renderer->DisplayFrame());

    // With the device willing, the same group binds both targets.
    ASSERT_TRUE(renderer->BeginFrame());
    device->Log().Clear();
    EXPECT_TRUE(renderer->BeginUsingRenderTargetGroup(group, NiRenderer::CLEAR_BACKBUFFER));
    EXPECT_EQ(renderer->GetCurrentRenderTargetGroup(), group.Get());
    // Buffer 0 is the back buffer, which stayed bound from the frame before.
    EXPECT_EQ(device->Log().Texts("SetRenderTarget").size(), 1u) << "only buffer 1 is new";
    EXPECT_TRUE(renderer->EndRenderTargetGroup());
    EXPECT_EQ(renderer->GetCurrentRenderTargetGroup(), nullptr);
    ASSERT_TRUE(renderer->EndFrame());
    ASSERT_TRUE(renderer->DisplayFrame());
}

TEST(NiDX9RendererTargets, ClearFlagsFollowTheDepthBuffer)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    test::RecordingDevice* device = real.Device();
    Ni2DBufferPtr target = MakeTarget(*device, 64, 64, D3DFMT_A8R8G8B8);
    // X8D24 has 24 depth bits and no stencil, which is what makes the stencil flag drop out below.
    NiDepthStencilBufferPtr depthOnly =
        NiDepthStencilBuffer::Create(64, 64, renderer, &NiPixelFormat::X8D24, Ni2DBuffer::MULTISAMPLE_NONE);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(depthOnly, nullptr);
    NiRenderTargetGroupPtr group = MakeGroup(renderer, {target}, depthOnly);

    struct Case {
        uint32_t flags;
        std::vector<std::string> clears;  // the device's Clear calls, without the colour and values
    };
    const Case cases[] = {
        {0, {}},
        {NiRenderer::CLEAR_ZBUFFER | NiRenderer::CLEAR_STENCIL, {"flags 2"}},
        {NiRenderer::CLEAR_STENCIL, {}},
        {NiRenderer::CLEAR_ALL, {"flags 3"}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.flags);
        ASSERT_TRUE(renderer->BeginFrame());
        // Emptied after BeginFrame, so the log holds just what binding and clearing the group ask
        // for.
        device->Log().Clear();
        // The stencil flag is masked out for this depth buffer. Depth with stencil leaves 2,
        // everything leaves 1 + 2 = 3, and stencil alone leaves nothing, so the device gets no
        // Clear call at all.
        ASSERT_TRUE(renderer->BeginUsingRenderTargetGroup(group, entry.flags));
        std::vector<std::string> clears;
        for (const test::D3D9Call& call : device->Log().Calls("Clear")) {
            EXPECT_EQ(call.args[0], 1) << "one rectangle";
            // The device's Clear takes the rectangle count, the rectangles and then the flags, so
            // the flags are argument 2.
            clears.push_back("flags " + std::to_string(call.args[2]));
        }
        EXPECT_EQ(clears, entry.clears) << "D3DCLEAR_TARGET 1, D3DCLEAR_ZBUFFER 2, D3DCLEAR_STENCIL 4";
        if (entry.flags == 0) {
            EXPECT_EQ(device->Log().Count("SetViewport"), 0u) << "a clear of nothing does nothing";
        }
        // Group and frame are closed in each case, because the next one begins a new frame on the
        // same renderer.
        ASSERT_TRUE(renderer->EndRenderTargetGroup());
        ASSERT_TRUE(renderer->EndFrame());
        ASSERT_TRUE(renderer->DisplayFrame());
    }
}

TEST(NiDX9RendererTargets, AClearOfPartOfTheTargetClearsThatRectangle)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    ASSERT_TRUE(renderer->BeginFrame());
    ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    // Drops the full clear made on binding, so the single Clear counted below is the partial one.
    real.Device()->Log().Clear();
    const NiRect<float> rect(0.25f, 0.75f, 1.0f, 0.5f);  // left, right, top, bottom; y from the bottom
    renderer->ClearBuffer(&rect, NiRenderer::CLEAR_BACKBUFFER);
    const auto clears = real.Device()->Log().Calls("Clear");
    ASSERT_EQ(clears.size(), 1u);
    const auto rects = clears[0].DataAs<D3DRECT>();
    ASSERT_EQ(rects.size(), 1u);
    // The back buffer is 256 x 256. Across, 0.25 and 0.75 become 64 and 192. Down, the axis is
    // flipped: top 1.0 becomes (1 - 1.0) * 256 = 0 and bottom 0.5 becomes 128.
    EXPECT_EQ(rects[0].x1, 64);
    EXPECT_EQ(rects[0].y1, 0);
    EXPECT_EQ(rects[0].x2, 192);
    EXPECT_EQ(rects[0].y2, 128);
    ASSERT_TRUE(renderer->EndRenderTargetGroup());
    ASSERT_TRUE(renderer->EndFrame());
    ASSERT_TRUE(renderer->DisplayFrame());
}

TEST(NiDX9RendererTargets, TheBackBufferEndedTwiceInAFrameIsPresentedOnce)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    ASSERT_TRUE(renderer->BeginFrame());
    // Ending the group on screen must not present by itself; that waits for DisplayFrame, however
    // often the group was used in the frame.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        EXPECT_EQ(renderer->GetCurrentOnscreenRenderTargetGroup(), renderer->GetDefaultRenderTargetGroup());
        ASSERT_TRUE(renderer->EndRenderTargetGroup());
        EXPECT_EQ(renderer->GetCurrentOnscreenRenderTargetGroup(), nullptr);
    }
    ASSERT_TRUE(renderer->EndFrame());
    ASSERT_TRUE(renderer->DisplayFrame());
    // The log was not cleared, so this count covers the renderer's whole life so far.
    EXPECT_EQ(real.Device()->Log().Count("Present"), 1u);
}

TEST(NiDX9RendererTargets, ScreenshotsGoToFilesInFoldersMadeForThem)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    ASSERT_TRUE(test::DrawClearedFrame(*renderer, NiColorRGBA(1.0f, 0.0f, 0.0f, 1.0f)));
    test::TempDir temp;

    const std::filesystem::path refused = temp / "refused" / "shot.bmp";
    EXPECT_FALSE(renderer->SaveScreenShot(refused.string().c_str(), 3));
    // The missing folder shows that the format is checked before directories are made.
    EXPECT_FALSE(std::filesystem::exists(temp / "refused")) << "an unsupported format touches nothing";

    struct Case {
        uint32_t format;
        const char* file;
        // Its length also decides how many bytes ReadHead reads.
        std::string signature;
        D3DXIMAGE_FILEFORMAT d3dx;
    };
    const Case cases[] = {
        {NiRenderer::SCREENSHOT_PNG, "png/in/two/shot.png", std::string("\x89PNG\r\n\x1a\n", 8), D3DXIFF_PNG},
        {NiRenderer::SCREENSHOT_JPEG, "jpeg/shot.jpg", std::string("\xFF\xD8\xFF", 3), D3DXIFF_JPG},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.file);
        // None of the folders in the path exist yet; the PNG case needs three levels of them.
        const std::filesystem::path file = temp / entry.file;
        // On failure the same back buffer goes to D3DX directly. If D3DX fails too, the format is
        // not supported here and the test is skipped; if it succeeds, the renderer is to blame and
        // the test fails.
        if (!renderer->SaveScreenShot(file.string().c_str(), entry.format)) {
            // Tell a missing image writer apart from a fault of ours.
            IDirect3DSurface9* backBuffer = nullptr;
            ASSERT_EQ(renderer->GetD3DDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
            const std::filesystem::path probe = temp / "probe";
            const HRESULT direct = D3DXSaveSurfaceToFileA(probe.string().c_str(), entry.d3dx, backBuffer, nullptr, nullptr);
            // GetBackBuffer added a reference. It is given back before the assertion, which may
            // leave the test.
            backBuffer->Release();
            ASSERT_TRUE(FAILED(direct)) << "D3DX writes this format, yet the renderer did not";
            // Leaves the whole test, so a missing PNG writer means that JPEG is not tried either.
            GTEST_SKIP() << "Wine's D3DX cannot write image format " << entry.d3dx;
        }
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(ReadHead(file, entry.signature.size()), entry.signature);
    }
}

TEST(NiDX9RendererTargets, ProgramCachePlaceAndProfiles)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    const char* vertex = nullptr;
    const char* pixel = nullptr;
    ASSERT_TRUE(real.Renderer()->GetProgramProfiles(vertex, pixel));
    // Only the prefix is fixed; the version after it depends on the device.
    EXPECT_EQ(std::string(vertex).substr(0, 3), "vs_");
    EXPECT_EQ(std::string(pixel).substr(0, 3), "ps_");
    if (std::string(vertex) == "vs_3_0") {
        EXPECT_STREQ(pixel, "ps_3_0") << "vs_3_0 only beside ps_3_0";
    }

    // A directory that is given comes back as it is; null falls back on the material's default
    // working directory.
    EXPECT_STREQ(NiDX9Renderer::GetProgramCacheDirectory("Shaders\\Cache"), "Shaders\\Cache");
    NiMaterial::SetDefaultWorkingDirectory("Data\\Programs");
    EXPECT_STREQ(NiDX9Renderer::GetProgramCacheDirectory(nullptr), NiMaterial::GetDefaultWorkingDirectory());
    // Needed beside the comparison above, because EXPECT_STREQ also accepts two null pointers.
    EXPECT_NE(NiDX9Renderer::GetProgramCacheDirectory(nullptr), nullptr);
    // The setting is static and would otherwise stay in force for later tests.
    NiMaterial::SetDefaultWorkingDirectory(nullptr);
}

TEST(NiDX9RendererTargets, ReleasingAProgramsShaderUnbindsTheBoundOne)
{
    // Runs on the fake Direct3D instead of Wine's device, so a renderer that cannot be made is a
    // failure and not a reason to skip.
    test::FakeRendererSetup setup;
    NiDX9RendererPtr renderer = setup.Create(test::WindowedParameters(setup.Window()));
    ASSERT_NE(renderer, nullptr) << NiDX9Renderer::GetLastErrorString();
    test::RecordingDevice* device = setup.D3D().LastDevice();
    constexpr DWORD kReturn[] = {0xFFFE0101, 0x0000FFFF};  // vs_1_1, end
    IDirect3DVertexShader9* vertex = nullptr;
    ASSERT_EQ(device->CreateVertexShader(kReturn, &vertex), D3D_OK);
    // Bound through the render state and not straight on the device, since the render state is
    // asked below which shader is current.
    renderer->GetRenderState()->SetVertexShader(vertex);

    device->Log().Clear();
    // ReleaseVertexShader clears the handle passed to it, so a second pointer is needed to reach
    // the shader afterwards.
    IDirect3DVertexShader9* mine = vertex;
    mine->AddRef();  // the test's own reference, to see the program's go
    renderer->ReleaseVertexShader(vertex);
    EXPECT_EQ(vertex, nullptr) << "the program's handle is cleared";
    EXPECT_EQ(renderer->GetRenderState()->GetVertexShader(), nullptr);
    EXPECT_EQ(device->Log().Texts("SetVertexShader"), std::vector<std::string>{"SetVertexShader(0)"});
    // Zero means that the test held the last reference; one left with the program or a binding
    // would show up here.
    EXPECT_EQ(mine->Release(), 0u) << "the program's reference went with it";

    // A null handle is accepted: there is nothing to release, and the device is left alone.
    IDirect3DPixelShader9* none = nullptr;
    device->Log().Clear();
    renderer->ReleasePixelShader(none);
    EXPECT_EQ(device->Log().Count("SetPixelShader"), 0u) << "nothing bound, nothing to unbind";
}

TEST(NiDX9RendererTargets, CopiesBetweenBuffers)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    test::RecordingDevice* device = real.Device();
    // The four buffers separate the reasons for a refusal: `same` differs from the source in size
    // alone, `other` in pixel format alone, and `bare` was created without a renderer.
    Ni2DBufferPtr source = MakeTarget(*device, 64, 64, D3DFMT_A8R8G8B8);
    Ni2DBufferPtr same = MakeTarget(*device, 128, 128, D3DFMT_A8R8G8B8);
    Ni2DBufferPtr other = MakeTarget(*device, 64, 64, D3DFMT_X8R8G8B8);
    Ni2DBufferPtr bare = Ni2DBuffer::Create(64, 64);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(same, nullptr);
    ASSERT_NE(other, nullptr);

    // A fast copy needs one pixel format on both sides and lands at (x, y) with the source's size.
    device->Log().Clear();
    const NiRect<uint32_t> part(8, 40, 4, 20);  // left, right, top, bottom
    // The part is 40 - 8 = 32 wide and 20 - 4 = 16 high. Placed at (10, 30) it ends at 42 and 46,
    // so nothing is scaled although the destination is larger.
    EXPECT_TRUE(renderer->FastCopy(source, same, &part, 10, 30));
    ASSERT_EQ(device->Log().Count("StretchRect"), 1u);
    const auto rects = device->Log().Calls("StretchRect")[0].DataAs<RECT>();
    ASSERT_EQ(rects.size(), 2u) << "source and destination rectangles";
    EXPECT_EQ(rects[0].left, 8);
    EXPECT_EQ(rects[0].top, 4);
    EXPECT_EQ(rects[1].left, 10);
    EXPECT_EQ(rects[1].top, 30);
    EXPECT_EQ(rects[1].right, 42);
    EXPECT_EQ(rects[1].bottom, 46);
    // The filter is argument 4 of StretchRect. A fast copy keeps its size and so needs none.
    EXPECT_EQ(device->Log().Calls("StretchRect")[0].args[4], D3DTEXF_NONE);

    device->Log().Clear();
    EXPECT_FALSE(renderer->FastCopy(source, other, nullptr, 0, 0)) << "pixel formats differ";
    EXPECT_FALSE(renderer->FastCopy(source, bare, nullptr, 0, 0)) << "no renderer data";
    // Here the buffer without renderer data is the source, so both sides of a copy are covered.
    EXPECT_FALSE(renderer->Copy(bare, source, nullptr, nullptr, Ni2DBuffer::COPY_FILTER_POINT));
    // The three refusals above are decided without asking the device.
    EXPECT_EQ(device->Log().Count("StretchRect"), 0u);

    // A copy may change the format and scale, with the filter asked for.
    EXPECT_TRUE(renderer->Copy(source, other, nullptr, nullptr, Ni2DBuffer::COPY_FILTER_LINEAR));
    ASSERT_EQ(device->Log().Count("StretchRect"), 1u);
    EXPECT_EQ(device->Log().Calls("StretchRect")[0].args[4], D3DTEXF_LINEAR);

    device->Log().Clear();
    // The sizes differ but the request is a valid one, so the false result comes from the device's
    // answer alone.
    device->Script().SetResult("StretchRect", D3DERR_INVALIDCALL);
    EXPECT_FALSE(renderer->Copy(source, same, nullptr, nullptr, Ni2DBuffer::COPY_FILTER_POINT))
        << "a refused copy is reported";
}
