// Sprites drawn on the device and read back: a picture's texels, a colour quad blended at half alpha
// over the background, and a sprite cut at the clip bounds.
#include "support/ui/DeviceTestSupport.h"

#include "client/ui/cSprite.h"

namespace test {
namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kYellow = 0xFFFF00;

// 8 x 8, in quadrants of 4 x 4: red, green / blue, yellow (opaque).
uint32_t Quadrants(uint32_t x, uint32_t y)
{
    const uint32_t akColours[4] = {kRed, kGreen, kBlue, kYellow};
    return 0xFF000000u | akColours[(y / 4) * 2 + x / 4];
}

using cSpriteDeviceTest = DeviceUITest;

TEST_F(cSpriteDeviceTest, PictureColourQuadAndClippedSpriteReadBack)
{
    WriteTgaOf(m_kFolder, "Quadrants.tga", 8, 8, Quadrants);
    cSprite kPicture;
    kPicture.Init(nullptr, 0, 0, 128, 128, "Quadrants.tga", false, 1.0f, 1.0f, 1.0f);
    cSprite kHalf;
    kHalf.InitColor(nullptr, 128, 0, 128, 128, 1.0f, 0.0f, 0.0f, 0.5f, false);
    // The same picture at (64, 128) 128 x 128, cut on the left at screen x 128: only its right half
    // (green over yellow) shows, at x 128 to 191.
    cSprite kClipped;
    kClipped.Init(nullptr, 64, 128, 128, 128, "Quadrants.tga", false, 1.0f, 1.0f, 1.0f);
    kClipped.SetClip(cSprite::CLIP_LEFT, 128.0f / kSize, 0.0f);

    const NiColorRGBA kBackground(0.0f, 0.0f, 1.0f, 1.0f);
    NiPixelDataPtr spPixels = DrawFrame(kBackground, [&] {
        kPicture.Render();
        kHalf.Render();
        kClipped.RenderAtClipped(0, 1);  // a new offset: the cut is computed now
    });
    ASSERT_NE(spPixels, nullptr);

    // The picture: each quadrant's texel colour, well inside it.
    EXPECT_TRUE(PixelNear(*spPixels, 32, 32, kRed));
    EXPECT_TRUE(PixelNear(*spPixels, 96, 32, kGreen));
    EXPECT_TRUE(PixelNear(*spPixels, 32, 96, kBlue));
    EXPECT_TRUE(PixelNear(*spPixels, 96, 96, kYellow));

    // Red at alpha 0.5 over blue: half of each.
    for (uint32_t x : {136u, 192u, 248u}) {
        EXPECT_TRUE(PixelNear(*spPixels, x, 64, 0x800080)) << "x " << x;
    }

    // The clipped sprite: background where it was cut away, the right half of the picture where
    // it shows (one pixel lower: the offset).
    EXPECT_TRUE(PixelNear(*spPixels, 80, 160, kBlue)) << "cut away";
    EXPECT_TRUE(PixelNear(*spPixels, 120, 224, kBlue)) << "cut away";
    EXPECT_TRUE(PixelNear(*spPixels, 140, 160, kGreen));
    EXPECT_TRUE(PixelNear(*spPixels, 180, 160, kGreen));
    EXPECT_TRUE(PixelNear(*spPixels, 140, 224, kYellow));
    EXPECT_TRUE(PixelNear(*spPixels, 180, 224, kYellow));
    EXPECT_TRUE(PixelNear(*spPixels, 220, 160, kBlue)) << "right of the sprite";
}

} // namespace
} // namespace test
