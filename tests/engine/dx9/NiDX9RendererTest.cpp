// The renderer on Wine's Direct3D 9 device: creation, the description text, a frame cleared to a
// colour and read back, and what destroying the renderer leaves behind.
#include "support/d3d9/RendererTestSupport.h"

#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9TextureFormatTable.h"

#include <gtest/gtest.h>

#include <regex>

using test::RealRenderer;

namespace {

// 128/255 falls exactly on an 8-bit step (0x80), so the readback can be compared for equality. A
// value such as 0.5 would lie between 127 and 128 and make the result depend on rounding.
constexpr NiColorRGBA kTeal(0.0f, 128.0f / 255.0f, 1.0f, 1.0f);
// The same colour as the pixels are read back, red in the highest byte: red 0x00, green 0x80, blue
// 0xFF. The three channels differ, so a swapped pair would show.
constexpr uint32_t kTealRgb = 0x0080FF;

} // namespace

TEST(NiDX9Renderer, CreatesWindowedOnWinesDevice)
{
    RealRenderer real;
    // GTEST_SKIP returns from the test body, so nothing below runs with an invalid renderer. A
    // machine that cannot create the device gives a skipped test, not a failed one.
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    EXPECT_EQ(NiRenderer::GetCurrent(), renderer);
    EXPECT_TRUE(NiIsKindOfClass<NiDX9Renderer>(renderer));
    // Stricter than the check above: a class derived from the renderer passes the kind-of test but
    // fails this one unless it reports the renderer's own type.
    EXPECT_TRUE(NiIsExactKindClass<NiDX9Renderer>(renderer)) << "the game's class answers to the renderer's type";
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), "");

    const std::string description = renderer->GetDriverInfo();
    // regex_match has to cover the whole string: some text, a space, then a bracket with the
    // device type, a hyphen and capitals or spaces. "Adapter (HAL-MIXED)" would match; text after
    // the closing bracket would not.
    EXPECT_TRUE(std::regex_match(description, std::regex(R"(.+ \((HAL|REF|SW|\?\?\?)-[A-Z ]+\))")))
        << description;

    ASSERT_NE(renderer->GetDefaultRenderTargetGroup(), nullptr);
    EXPECT_EQ(renderer->GetDefaultBackBuffer()->GetWidth(), 256u);
    EXPECT_EQ(renderer->GetDefaultBackBuffer()->GetHeight(), 256u);
    ASSERT_NE(renderer->GetDefaultDepthStencilBuffer(), nullptr) << "an automatic depth/stencil buffer was asked for";
    EXPECT_EQ(renderer->GetCurrentRenderTargetGroup(), nullptr) << "no group is current between frames";
    EXPECT_NE(renderer->GetRenderState(), nullptr);
    EXPECT_NE(renderer->GetBufferGroupManager(), nullptr);
    EXPECT_NE(renderer->GetStaticBufferGroup(), nullptr);
    EXPECT_NE(renderer->GetDynamicBufferGroup(), nullptr);
    EXPECT_NE(renderer->GetDefaultTextureFormat(0), nullptr) << "a 2D texture format exists";
    EXPECT_LT(renderer->GetDefaultTextureKind(), uint32_t(TEX_NUM));
    // An ASSERT, because the next two lines dereference this pointer.
    ASSERT_NE(renderer->GetDefaultTextureData(0), nullptr);
    EXPECT_EQ(renderer->GetDefaultTextureData(0)->GetWidth(), 4u);
    EXPECT_EQ(renderer->GetDefaultTextureData(0)->GetPixels()[0], 0xFF) << "the default image is white";
}

TEST(NiDX9Renderer, ClearedFrameReadsBackInItsColour)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    // Every readback below looks at this one frame, so a failure to draw it ends the test.
    ASSERT_TRUE(test::DrawClearedFrame(*renderer, kTeal));
    EXPECT_EQ(renderer->GetFrameCount(), 1u);
    EXPECT_EQ(real.Device()->Log().Count("Present"), 1u);

    // A null rectangle asks for the whole back buffer.
    NiPixelDataPtr whole = renderer->TakeScreenShot(nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetWidth(), 256u);
    EXPECT_EQ(whole->GetHeight(), 256u);
    EXPECT_EQ(test::RgbAt(*whole, 0, 0), kTealRgb);
    // The last valid pixel. Together with (0, 0) it shows that the clear and the copy reached
    // opposite corners.
    EXPECT_EQ(test::RgbAt(*whole, 255, 255), kTealRgb);

    // The order is left, right, top, bottom, and right and bottom are exclusive: 0 to 256 is 256
    // pixels, the same picture as with null.
    const NiRect<uint32_t> all(0, 256, 0, 256);
    NiPixelDataPtr same = renderer->TakeScreenShot(&all);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->GetWidth(), 256u);
    EXPECT_EQ(same->GetHeight(), 256u);
    EXPECT_EQ(test::RgbAt(*same, 128, 17), kTealRgb);

    // Right 400 and bottom 300 lie outside the 256 by 256 buffer and are cut to 256, which leaves
    // 256 - 10 = 246 columns and 256 - 250 = 6 rows.
    const NiRect<uint32_t> beyond(10, 400, 250, 300);
    NiPixelDataPtr clamped = renderer->TakeScreenShot(&beyond);
    ASSERT_NE(clamped, nullptr);
    EXPECT_EQ(clamped->GetWidth(), 246u) << "the right edge is clamped to the buffer";
    EXPECT_EQ(clamped->GetHeight(), 6u);

    struct Refused {
        NiRect<uint32_t> rect;
        const char* why;
    };
    // Only right and bottom are clamped. A left edge of 256 would leave 256 - 256 = 0 columns, and
    // since the fields are unsigned, right 10 minus left 20 would wrap to a huge width. Such
    // rectangles must give null, not an empty or oversized picture.
    const Refused refused[] = {
        {{256, 300, 0, 10}, "left = width"},
        {{0, 10, 256, 300}, "top = height"},
        {{20, 10, 0, 10}, "right < left"},
        {{0, 10, 20, 10}, "bottom < top"},
        {{5, 5, 0, 10}, "right = left"},
    };
    for (const Refused& entry : refused) {
        EXPECT_EQ(renderer->TakeScreenShot(&entry.rect), nullptr) << entry.why;
    }
}

TEST(NiDX9Renderer, DestroyingItLeavesNoCurrentRendererAndReleasesTheDevice)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    ASSERT_TRUE(test::DrawClearedFrame(*real.Renderer(), kTeal));
    // This extra reference keeps the device and its log alive after the renderer is gone, so both
    // can still be examined below.
    auto device = test::ComRef<test::RecordingDevice>::Share(real.Device());
    // Proves that something besides this test holds the device now; otherwise the count of 1 after
    // Destroy would show nothing.
    ASSERT_GT(device->GetRefCount(), 1u);

    real.Destroy();
    EXPECT_EQ(NiRenderer::GetCurrent(), nullptr);
    EXPECT_EQ(device->GetRefCount(), 1u) << "only this test's reference is left";
    // Direct3D 9 holds a reference to the bound index buffer, so the last SetIndices call has to
    // bind null for that buffer to be freed.
    EXPECT_EQ(device->Log().Calls("SetIndices").back().Text(), "SetIndices(0)") << "the index buffer was unbound";
}

TEST(NiDX9Renderer, BackgroundColourAndClearValues)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    NiColorRGBA color;
    renderer->GetBackgroundColor(color);
    EXPECT_FLOAT_EQ(color.r, 128.0f / 255.0f) << "grey until set";
    EXPECT_FLOAT_EQ(color.a, 1.0f);

    // NiColor carries no alpha, so alpha must read back as 1. Green 0.5 gives 127.5, stored as
    // 127.
    renderer->SetBackgroundColor(NiColor(1.0f, 0.5f, 0.0f));
    renderer->GetBackgroundColor(color);
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    EXPECT_FLOAT_EQ(color.g, 127.0f / 255.0f) << "each channel times 255, truncated";
    EXPECT_FLOAT_EQ(color.b, 0.0f);
    EXPECT_FLOAT_EQ(color.a, 1.0f);

    renderer->SetDepthClear(0.25f);
    renderer->SetStencilClear(7);
    // An explicit alpha of 0 is kept, unlike the three-channel form above. Blue alone at full
    // strength then shows which byte each channel lands in.
    renderer->SetBackgroundColor(NiColorRGBA(0.0f, 0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(renderer->BeginFrame());
    // Cleared after BeginFrame, so the single Clear counted below comes from opening the render
    // target group.
    real.Device()->Log().Clear();
    ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    const auto clears = real.Device()->Log().Calls("Clear");
    ASSERT_EQ(clears.size(), 1u);
    // The indices follow IDirect3DDevice9::Clear: 3 is the colour, 4 the depth and 5 the stencil
    // value.
    EXPECT_EQ(clears[0].args[3], 0x000000FF) << "A-R-G-B";
    EXPECT_EQ(clears[0].args[4], test::D3D9Arg(0.25f));
    EXPECT_EQ(clears[0].args[5], 7);
    ASSERT_TRUE(renderer->EndRenderTargetGroup());
    ASSERT_TRUE(renderer->EndFrame());
    ASSERT_TRUE(renderer->DisplayFrame());

    EXPECT_TRUE(renderer->SetLeftRightSwap(true));
    EXPECT_TRUE(renderer->GetLeftRightSwap());
    // The maximum fog value has to stay above zero, so a negative one is raised to a small
    // positive number.
    renderer->SetMaxFogValue(-1.0f);
    EXPECT_FLOAT_EQ(renderer->GetMaxFogValue(), 0.00001f);
}
