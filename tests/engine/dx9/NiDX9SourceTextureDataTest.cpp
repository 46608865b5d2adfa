// Source textures on Wine's device: images made by the test (in memory, as TGA/BMP/DDS files, as
// persistent data) become managed textures whose texels read back; the format and size rules with
// their error images; skipped levels; the direct load through D3DX; cube maps; the stream loader's
// persistent-data class while a renderer lives; a loader thread making data while frames draw.
#include "TextureTestSupport.h"
#include "support/d3d9/RendererTestSupport.h"

#include "support/ImageFileWriters.h"
#include "support/TempDir.h"
#include "support/engine/NifBytes.h"

#include "engine/dx9/NiDX9PersistentSrcTextureRendererData.h"
#include "engine/dx9/NiDX9PixelFormats.h"
#include "engine/dx9/NiDX9SourceCubeMapData.h"
#include "engine/dx9/NiDX9SourceTextureData.h"
#include "engine/dx9/NiDX9TexturePreparer.h"
#include "engine/main/image/NiErrorPixelData.h"
#include "engine/main/image/NiSourceCubeMap.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/object/NifStream.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using test::AsArgb;
using test::DataOf;
using test::NoDataOnLoad;
using test::Prefs;
using test::RealRenderer;
using test::ShapeOf;

namespace {

// Short names for the third argument of Prefs, which decides whether a texture is to get a mipmap
// chain.
constexpr uint32_t MIP_NO = NiTexture::FormatPrefs::MIPMAP_NO;
constexpr uint32_t MIP_YES = NiTexture::FormatPrefs::MIPMAP_YES;

// Gives null both when the texture has no renderer data and when its data is of another kind, so a
// single ASSERT_NE on the result covers both. IsSourceData must be asked first because static_cast
// does no check of its own.
NiDX9SourceTextureData* SourceDataOf(const NiTexture* texture)
{
    NiDX9BaseTextureData* data = DataOf(texture);
    return data && data->IsSourceData() ? static_cast<NiDX9SourceTextureData*>(data) : nullptr;
}

// A source cube map over pixel data of the test.
class TestCubeMap : public NiSourceCubeMap {
public:
    // Puts the faces straight into the base class's member, so the cube map has an image without
    // any file being named or read.
    explicit TestCubeMap(NiPixelData* faces) { m_spSrcPixelData = faces; }
};

// The bytes of the error image of `code` in the renderer's default format, row by row.
std::vector<uint8_t> ErrorImageBytes(NiTexture* texture, uint32_t code)
{
    // Copies only GetSizeInBytes(0) bytes from the start of the image: the top level, and for a
    // cube map the first face of it. The cube map test compares this with face 4 and so relies on
    // the six error faces being alike.
    NiPixelData* image = NiErrorPixelData::Get(texture, code);
    // Without an image the result is empty, so a comparison with real texels fails as a test
    // failure instead of reading through null.
    if (!image) {
        return {};
    }
    return std::vector<uint8_t>(image->GetPixels(), image->GetPixels() + image->GetSizeInBytes(0));
}

uint32_t BytesPerTexel(IDirect3DBaseTexture9* texture)
{
    // Whole bytes only: 32 bits per texel give 4 and 16 give 2. A format with fewer than 8 bits
    // per texel would give 0, so this serves the uncompressed formats the replacements are drawn
    // in.
    return NiDX9Renderer::GetFormatBitsPerPixel(ShapeOf(texture).format) / 8;
}

} // namespace

// The image has the full chain 8x4, 4x2, 2x1 and 1x1. Its texels encode x, y and level, so a
// swapped level, a wrong row pitch or a wrong channel order each shows up as a mismatch at a named
// texel.
TEST(NiDX9SourceTextureData, PixelDataBecomesATextureWhoseLevelsReadBack)
{
    // Declared before the renderer and therefore destroyed after it, since locals go in reverse
    // order. The other tests keep the same order.
    test::TextureTestScope scope;
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromPixelData(test::MakeRgbaImage(8, 4, 4),
                                                                      Prefs(2, 2, MIP_YES));
    ASSERT_NE(texture, nullptr);
    NiDX9SourceTextureData* data = SourceDataOf(texture);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->GetD3DTexture(), nullptr);
    EXPECT_FALSE(data->IsReplacement());
    EXPECT_TRUE(data->IsMipmapped());
    const test::TextureShape shape = ShapeOf(data->GetD3DTexture());
    EXPECT_EQ(shape.format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(shape.levels, 4u);
    // Texels of the four levels times 4 bytes: 8*4, 4*2, 2*1 and 1*1 make 43 texels, or 172 bytes.
    EXPECT_EQ(data->GetByteSize(), (32u + 8u + 2u + 1u) * 4u);
    for (uint32_t level = 0; level < 4; ++level) {
        const std::vector<uint32_t> texels = test::ReadTexels32(data->GetD3DTexture(), level);
        // Each level halves both sides but stops at 1. At level 3 the width is 8 >> 3 = 1, while 4
        // >> 3 = 0 has to be raised to 1.
        const uint32_t width = std::max(1u, 8u >> level);
        const uint32_t height = std::max(1u, 4u >> level);
        ASSERT_EQ(texels.size(), size_t(width) * height) << "level " << level;
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                EXPECT_EQ(texels[y * width + x], AsArgb(test::Rgba(x, y, level)))
                    << "level " << level << " texel " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(texture->GetSourcePixelData(), nullptr) << "a static texture drops its pixels once uploaded";
}

// A model written while a renderer lives: a static texture made then has already dropped its pixels
// on upload, so its block links no image and the file loads to the replacement; made with its pixels
// kept, as the model writers keep them, the image travels in the file and reads back from the device.
TEST(NiDX9SourceTextureData, PixelDataSavedInAFileBecomesATextureWhenLoaded)
{
    test::TextureTestScope scope;
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    // The release flag is global, so its value is kept and put back as soon as the texture is
    // made. That way the load below runs under the usual setting, and an ASSERT that leaves the
    // test early cannot pass the changed flag on to later tests.
    const bool releasing = g_bReleasePixelDataAfterUpload;
    for (const bool keepPixels : {true, false}) {
        g_bReleasePixelDataAfterUpload = !keepPixels;
        NiSourceTexturePtr made = NiSourceTexture::CreateFromPixelData(test::MakeRgbaImage(4, 2), Prefs(2, 2, MIP_NO));
        g_bReleasePixelDataAfterUpload = releasing;
        ASSERT_NE(made, nullptr);
        // Checks the premise of the round: the pixels are still there to be saved only when the
        // flag said to keep them.
        EXPECT_EQ(made->GetSourcePixelData() != nullptr, keepPixels);

        NifStream in;
        ASSERT_TRUE(test::LoadBytes(in, test::SaveObjects({made}))) << in.GetLastErrorText();
        auto* loaded = NiTypeCastTo<NiSourceTexture>(in.GetTopObjectAt(0));
        ASSERT_NE(loaded, nullptr);
        // Nothing here asks the renderer for the data; loading the file must have made it, with or
        // without an image in the block.
        NiDX9SourceTextureData* data = SourceDataOf(loaded);
        ASSERT_NE(data, nullptr) << keepPixels;
        ASSERT_NE(data->GetD3DTexture(), nullptr);
        EXPECT_EQ(data->IsReplacement(), !keepPixels);
        if (keepPixels) {
            const std::vector<uint32_t> texels = test::ReadTexels32(data->GetD3DTexture(), 0);
            ASSERT_EQ(texels.size(), 8u);
            for (uint32_t i = 0; i < 8; ++i) {
                // Turns the running index back into a position in the 4-wide image: texel 5 is x =
                // 1, y = 1.
                EXPECT_EQ(texels[i], AsArgb(test::Rgba(i % 4, i / 4, 0))) << "texel " << i;
            }
        }
    }
}

TEST(NiDX9SourceTextureData, ATgaFileWrittenByTheTestReadsBackInTrueColour)
{
    test::TextureTestScope scope;
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    test::TgaFile tga;
    tga.width = 4;
    tga.height = 2;
    tga.depth = 24;
    tga.descriptor = 0x20;  // top-down
    std::vector<uint32_t> expected;
    // The three channels follow different ramps that all stay within a byte, so mixed-up channels
    // or rows cannot match by chance. For i = 7 red is 0xE5, green 0x80 and blue 0x77. The file
    // stores them as blue, green, red, while the expected value is 0xE58077.
    for (uint32_t i = 0; i < 8; ++i) {
        const uint8_t red = uint8_t(0x20 * i + 5), green = uint8_t(0xF0 - 0x10 * i), blue = uint8_t(0x11 * i);
        tga.pixels.insert(tga.pixels.end(), {blue, green, red});
        expected.push_back(uint32_t(red) << 16 | uint32_t(green) << 8 | blue);
    }
    test::TempDir dir;
    const std::vector<uint8_t> bytes = tga.Bytes();
    const std::string path = dir.WriteFile("wall.tga", bytes.data(), bytes.size()).string();

    NiSourceTexturePtr texture = NiSourceTexture::CreateFromFile(path.c_str(), Prefs(6, 3, MIP_NO));
    ASSERT_NE(texture, nullptr);
    NiDX9SourceTextureData* data = SourceDataOf(texture);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->IsReplacement());
    // One read for the whole creation: the file went through the test's image loader and was not
    // opened by it a second time.
    EXPECT_EQ(scope.Loader().Reads(), 1);
    const std::vector<uint32_t> texels = test::ReadTexels32(data->GetD3DTexture(), 0);
    ASSERT_EQ(texels.size(), expected.size());
    for (size_t i = 0; i < texels.size(); ++i) {
        // A 24-bit file carries no alpha, so the top byte is masked off and only the colour is
        // compared.
        EXPECT_EQ(texels[i] & 0xFFFFFF, expected[i]) << "texel " << i;
    }
}

TEST(NiDX9SourceTextureData, AMissingFileDrawsTheReplacementImage)
{
    test::TextureTestScope scope;
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    test::TempDir dir;
    // The path is only put together, not written, so the folder exists but the file does not.
    const std::string path = (dir / "nowhere.tga").string();
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromFile(path.c_str());
    ASSERT_NE(texture, nullptr) << "a missing file still gives a drawable texture";
    NiDX9SourceTextureData* data = SourceDataOf(texture);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->IsReplacement());
    ASSERT_NE(data->GetD3DTexture(), nullptr);
    EXPECT_EQ(data->GetD3DFormat(), NiDX9GetD3DFormat(*real.Renderer()->GetDefaultTextureFormat(0)))
        << "replacements are drawn in the default format";
    // The replacement image is 32 texels wide. ReadLevel is told how many bytes of a row hold
    // texels, because a locked surface's rows can be longer than that.
    const uint32_t rowBytes = 32 * BytesPerTexel(data->GetD3DTexture());
    EXPECT_EQ(test::ReadLevel(data->GetD3DTexture(), 0, rowBytes),
              ErrorImageBytes(texture, NiDX9SourceTextureData::ERROR_NO_IMAGE));
}

TEST(NiDX9SourceTextureData, UpdateUploadsChangedPixelsButNeverTouchesAReplacement)
{
    test::TextureTestScope scope;
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9TexturePreparer* preparer = real.Renderer()->GetTexturePreparer();
    ASSERT_NE(preparer, nullptr);
    // While this object lives, making a texture does not make its renderer data at once. That
    // leaves time for SetStatic(false) before the explicit create call; a texture still static at
    // its first upload would drop the pixels this test goes on to change.
    NoDataOnLoad noData;

    // A texture that is not static keeps its pixels; a new revision reaches the device when prepared.
    NiPixelDataPtr image = test::MakeRgbaImage(4, 4);
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromPixelData(image, Prefs(2, 2, MIP_NO));
    texture->SetStatic(false);
    ASSERT_TRUE(real.Renderer()->CreateSourceTextureRendererData(texture));
    NiDX9SourceTextureData* data = SourceDataOf(texture);
    ASSERT_NE(data, nullptr);
    // The texture holds the very same pixel object, not a copy, which is why writing to `image`
    // below changes the texture's source.
    ASSERT_EQ(texture->GetSourcePixelData(), image);
    // Writing the bytes alone is not noticed: MarkAsChanged gives the image a new revision, and
    // preparing the texture compares that with the revision last uploaded. Equal bytes make the
    // expected texel 0x40404040 whatever the channel order.
    std::memset(image->GetPixels(), 0x40, image->GetSizeInBytes(0));
    image->MarkAsChanged();
    bool changed, mipmapped, nonPowerOfTwo;
    EXPECT_EQ(preparer->PrepareForRendering(texture, changed, mipmapped, nonPowerOfTwo), data->GetD3DTexture());
    EXPECT_EQ(data->GetPixelDataRevision(), image->GetRevisionID());
    EXPECT_EQ(test::ReadTexels32(data->GetD3DTexture(), 0).front(), 0x40404040u);

    // Pixels in a format no texture can take: the replacement is never updated again.
    const NiPixelFormat unusable(NiPixelFormat::FORMAT_RENDERERSPECIFIC, 32, NiPixelFormat::TILE_NONE, true,
                                 NiPixelFormat::NO_RENDERER_HINT, false, NiPixelFormat::COMP_RED,
                                 NiPixelFormat::REP_NORM_INT, 32, false);
    // Only the format is at fault here, since 4x4 is a valid size on any device. The replacement
    // must therefore carry the error image for ERROR_NO_FORMAT.
    NiPixelDataPtr odd = new NiPixelData(4, 4, unusable);
    NiSourceTexturePtr broken = NiSourceTexture::CreateFromPixelData(odd);
    broken->SetStatic(false);
    ASSERT_TRUE(real.Renderer()->CreateSourceTextureRendererData(broken));
    NiDX9SourceTextureData* replacement = SourceDataOf(broken);
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(replacement->IsReplacement());
    const uint32_t rowBytes = 32 * BytesPerTexel(replacement->GetD3DTexture());
    const std::vector<uint8_t> before = test::ReadLevel(replacement->GetD3DTexture(), 0, rowBytes);
    EXPECT_EQ(before, ErrorImageBytes(broken, NiDX9SourceTextureData::ERROR_NO_FORMAT));
    // The image now gets a newer revision than the one recorded, which for an ordinary texture
    // would start an upload. Both ways in are tried, through the preparer and by calling Update
    // directly. Recorded revision and texels must stay as they were, because the 4x4 source has
    // nothing to do with the 32x32 error image on the device.
    const uint32_t revision = replacement->GetPixelDataRevision();
    odd->MarkAsChanged();
    preparer->PrepareForRendering(broken, changed, mipmapped, nonPowerOfTwo);
    replacement->Update();
    EXPECT_EQ(replacement->GetPixelDataRevision(), revision);
    EXPECT_EQ(test::ReadLevel(replacement->GetD3DTexture(), 0, rowBytes), before);
}

// Format and size rules, each on a renderer whose capabilities the case sets.
TEST(NiDX9SourceTextureData, FormatsSizesAndSkippedLevels)
{
    enum Caps { ANY_SIZE, CONDITIONAL, POW2_ONLY };
    struct Case {
        const char* name;
        Caps caps;
        // Number of top levels the renderer is told to leave out. The expected sizes below are
        // those left after skipping.
        uint16_t skip;
        uint32_t width, height, levels;
        NiTexture::FormatPrefs prefs;
        uint32_t expectWidth, expectHeight, expectLevels;
        D3DFORMAT expectFormat;  // D3DFMT_UNKNOWN: any
        bool replacement;
    };
    // Skipping takes levels off the top: 256x256 with 9 levels and skip 2 leaves 64x64 with 7. Odd
    // sides round up when halved, so 5x3 becomes 3x2 and then 2x1, where a plain shift would give
    // 2x1 and 1x1. An image with a single level has nothing to skip.
    const Case cases[] = {
        {"100x60, compressed wanted, conditional sizes: true colour, one level", CONDITIONAL, 0, 100, 60, 1,
         Prefs(3, 3, MIP_YES), 100, 60, 1, D3DFMT_A8R8G8B8, false},
        {"256x256 with 9 levels, skip 2", ANY_SIZE, 2, 256, 256, 9, Prefs(2, 3, MIP_YES), 64, 64, 7,
         D3DFMT_A8R8G8B8, false},
        {"1x1 skips nothing", ANY_SIZE, 2, 1, 1, 1, Prefs(2, 3, MIP_YES), 1, 1, 1, D3DFMT_A8R8G8B8, false},
        {"5x3 skip 1 halves to 3x2", ANY_SIZE, 1, 5, 3, 3, Prefs(2, 3, MIP_YES), 3, 2, 2, D3DFMT_A8R8G8B8, false},
        {"5x3 skip 2 halves to 2x1", ANY_SIZE, 2, 5, 3, 3, Prefs(2, 3, MIP_YES), 2, 1, 1, D3DFMT_A8R8G8B8, false},
        {"100x60 without other sizes: replacement", POW2_ONLY, 0, 100, 60, 1, Prefs(2, 3, MIP_NO), 32, 32, 1,
         D3DFMT_UNKNOWN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TextureTestScope scope;
        RealRenderer real([&c](D3DCAPS9& caps) {
            // Both bits are cleared first, so ANY_SIZE needs no branch. In Direct3D the POW2 bit
            // alone demands powers of two; together with NONPOW2CONDITIONAL it permits other sizes
            // under conditions, among them a single level and no compressed format.
            caps.TextureCaps &= ~(D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
            if (c.caps == CONDITIONAL) {
                caps.TextureCaps |= D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
            } else if (c.caps == POW2_ONLY) {
                caps.TextureCaps |= D3DPTEXTURECAPS_POW2;
            }
        });
        if (!real.IsValid()) {
            // GTEST_SKIP returns from the test function, so it ends the remaining cases as well
            // and not just this one.
            GTEST_SKIP() << real.Error();
        }
        // Must come before the texture is made, because the levels are dropped while its data is
        // being created.
        real.Renderer()->SetMipmapSkipLevel(c.skip);
        NiSourceTexturePtr texture =
            NiSourceTexture::CreateFromPixelData(test::MakeRgbaImage(c.width, c.height, c.levels), c.prefs);
        ASSERT_NE(texture, nullptr);
        NiDX9SourceTextureData* data = SourceDataOf(texture);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->IsReplacement(), c.replacement);
        const test::TextureShape shape = ShapeOf(data->GetD3DTexture());
        EXPECT_EQ(shape.width, c.expectWidth);
        EXPECT_EQ(shape.height, c.expectHeight);
        EXPECT_EQ(shape.levels, c.expectLevels);
        // The data reports the size on the device, not that of the source image: 64 for the
        // 256-wide case.
        EXPECT_EQ(data->GetWidth(), c.expectWidth);
        EXPECT_EQ(data->GetHeight(), c.expectHeight);
        if (c.expectFormat != D3DFMT_UNKNOWN) {
            EXPECT_EQ(shape.format, c.expectFormat);
        }
        // Left out are replacements, which show another picture, and images from which no level
        // was taken. For the rest texel (0, 0) tells which level it came from, since MakeRgbaImage
        // works the level into the colour.
        if (!c.replacement && c.skip > 0 && c.levels > 1) {
            // The top level present is the image's level `skip`.
            const std::vector<uint32_t> texels = test::ReadTexels32(data->GetD3DTexture(), 0);
            ASSERT_FALSE(texels.empty());
            EXPECT_EQ(texels[0], AsArgb(test::Rgba(0, 0, c.skip)));
        }
    }
}

TEST(NiDX9SourceCubeMapData, SquareFacesReadBackAndOblongFacesGetTheReplacement)
{
    test::TextureTestScope scope;
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NoDataOnLoad noData;
    // One level and six faces. Each face is filled with its own byte, 0x10 for face 0 up to 0x60
    // for face 5. None is zero, so a face that was not uploaded or went to the wrong place is
    // noticed, and the channel order does not matter.
    NiPixelDataPtr faces = new NiPixelData(8, 8, NiPixelFormat::RGBA32, 1, 6);
    for (uint32_t face = 0; face < 6; ++face) {
        std::memset(faces->GetPixels(0, face), int(0x10 * (face + 1)), faces->GetSizeInBytes(0));
    }
    NiPointer<TestCubeMap> cube = new TestCubeMap(faces);
    cube->SetFormatPreferences(Prefs(2, 2, MIP_NO));
    ASSERT_TRUE(real.Renderer()->CreateSourceCubeMapRendererData(cube));
    NiDX9SourceTextureData* data = SourceDataOf(cube);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->IsReplacement());
    EXPECT_EQ(ShapeOf(data->GetD3DTexture()).type, D3DRTYPE_CUBETEXTURE);
    for (uint32_t face = 0; face < 6; ++face) {
        const std::vector<uint8_t> bytes = test::ReadLevel(data->GetD3DTexture(), 0, 8 * 4, face);
        ASSERT_EQ(bytes.size(), 8u * 8u * 4u);
        EXPECT_EQ(bytes[0], uint8_t(0x10 * (face + 1))) << "face " << face;
    }

    // Both sides are powers of two, so the only rule broken is that cube faces must be square.
    // Creation still reports success, because the replacement is a usable cube texture.
    NiPointer<TestCubeMap> oblong = new TestCubeMap(new NiPixelData(64, 32, NiPixelFormat::RGBA32, 1, 6));
    ASSERT_TRUE(real.Renderer()->CreateSourceCubeMapRendererData(oblong));
    NiDX9SourceTextureData* replaced = SourceDataOf(oblong);
    ASSERT_NE(replaced, nullptr);
    EXPECT_TRUE(replaced->IsReplacement());
    const test::TextureShape shape = ShapeOf(replaced->GetD3DTexture());
    EXPECT_EQ(shape.type, D3DRTYPE_CUBETEXTURE);
    EXPECT_EQ(shape.width, 32u) << "the six-face error image";
    const uint32_t rowBytes = 32 * BytesPerTexel(replaced->GetD3DTexture());
    // Reads face 4 instead of face 0, which shows that the error image reached the later faces
    // too.
    EXPECT_EQ(test::ReadLevel(replaced->GetD3DTexture(), 0, rowBytes, 4),
              ErrorImageBytes(oblong, NiDX9SourceTextureData::ERROR_CUBE_SIZE));
}

// Files handed straight to D3DX with the load-directly hint, or to the image loader.
TEST(NiDX9SourceTextureData, DirectLoads)
{
    test::DdsFile dds;  // one DXT1 block, 4x4
    dds.data = {0x00, 0xF8, 0xE0, 0x07, 0x00, 0x00, 0x00, 0x00};
    test::BmpFile bmp;
    bmp.width = 2;
    bmp.height = 2;
    bmp.pixels = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};  // rows padded to 8 bytes
    struct Case {
        const char* name;
        const char* file;
        // The complete file contents. The .png case reuses the bitmap's bytes under another name,
        // so it is the extension that sends it to the image loader.
        std::vector<uint8_t> bytes;
        uint32_t layout;
        // True when D3DX is expected to read the file itself. The image loader's read count must
        // then stay at 0; otherwise it must be 1. For the fallback cases nothing more is checked,
        // so their texture may be a replacement.
        bool direct;
    };
    const Case cases[] = {
        {"capital .DDS goes to D3DX", "TILE.DDS", dds.Bytes(), 6, true},
        {".bmp goes to D3DX", "sign.bmp", bmp.Bytes(), 6, true},
        {".png falls back to the image loader", "sign.png", bmp.Bytes(), 6, false},
        {"a colour DDS for a bump map is refused", "bump.dds", dds.Bytes(), 4, false},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TextureTestScope scope;
        RealRenderer real;
        if (!real.IsValid()) {
            GTEST_SKIP() << real.Error();
        }
        D3DXIMAGE_INFO info{};
        // Asks D3DX about the same bytes in memory first, so a platform that cannot read the
        // format skips the test instead of failing it. Cases meant for the image loader do not
        // depend on this and are not asked.
        if (c.direct && FAILED(D3DXGetImageInfoFromFileInMemory(c.bytes.data(), UINT(c.bytes.size()), &info))) {
            GTEST_SKIP() << "Wine's D3DX cannot read the file of case: " << c.name;
        }
        const std::string path = dir.WriteFile(c.file, c.bytes.data(), c.bytes.size()).string();
        NiSourceTexturePtr texture = NiSourceTexture::CreateFromFile(path.c_str(), Prefs(c.layout, 3, MIP_NO), true);
        ASSERT_NE(texture, nullptr);
        NiDX9SourceTextureData* data = SourceDataOf(texture);
        ASSERT_NE(data, nullptr);
        // The scope is made anew in each round, so the count covers this one file.
        EXPECT_EQ(scope.Loader().Reads(), c.direct ? 0 : 1);
        if (c.direct) {
            EXPECT_FALSE(data->IsReplacement());
            const test::TextureShape shape = ShapeOf(data->GetD3DTexture());
            EXPECT_EQ(shape.width, texture->GetWidth());
            // Tells the two direct cases apart by file name: TILE.DDS is 4 texels wide and
            // sign.bmp is 2.
            EXPECT_EQ(data->GetWidth(), c.file[0] == 'T' ? 4u : 2u);
        }
    }
}

TEST(NiDX9SourceTextureData, LoadFileDirectRefusesNamesThatWouldBeCut)
{
    test::TextureTestScope scope;
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiSourceTexturePtr texture = NiSourceTexture::CreateFromPixelData(test::MakeRgbaImage(2, 2));
    NiDX9SourceTextureData* data = SourceDataOf(texture);
    ASSERT_NE(data, nullptr);
    // The texture from the pixel data, kept so that the refused load can be shown to leave it in
    // place.
    IDirect3DBaseTexture9* before = data->GetD3DTexture();

    test::TempDir dir;
    test::DdsFile dds;
    dds.data = std::vector<uint8_t>(8, 0);
    const std::vector<uint8_t> bytes = dds.Bytes();
    const std::string path = dir.WriteFile("a.dds", bytes.data(), bytes.size()).string();
    // The same file named through enough ".\" folders to reach 260 characters.
    std::string longName = path.substr(0, path.size() - 4);
    // Splits the path after its last backslash, so that the padding can go between folder and file
    // name and the result still names the same existing file. A refusal is then due to the length
    // and not to a missing file.
    const std::string folder = longName.substr(0, longName.rfind('\\') + 1);
    const std::string file = longName.substr(folder.size()) + ".dds";
    std::string padded = folder;
    // Each round adds two characters, so a shorter path ends at 260 or 261: 40 characters need 110
    // rounds and reach 260, 41 need as many and reach 261. Windows' MAX_PATH of 260 counts the
    // closing null, so neither fits such a buffer.
    while (padded.size() + file.size() < 260) {
        padded += ".\\";
    }
    padded += file;
    ASSERT_GE(padded.size(), 260u);
    EXPECT_FALSE(data->LoadFileDirect(padded.c_str(), Prefs(6, 3, MIP_NO)));
    EXPECT_EQ(data->GetD3DTexture(), before) << "nothing changed";
    EXPECT_FALSE(data->LoadFileDirect((dir / "missing.dds").string().c_str(), Prefs(6, 3, MIP_NO)));
}

TEST(NiDX9SourceTextureData, PersistentDataIsUploadedAsItIs)
{
    test::TextureTestScope scope;
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiPointer<NiPersistentSrcTextureRendererData> persistent = new NiPersistentSrcTextureRendererData();
    persistent->SetPixelFormat(NiDX9CreatePixelFormat(D3DFMT_A8R8G8B8));
    persistent->SetPixelStride(4);
    // A 4x4 image at 4 bytes per texel needs 64 bytes, and its only level starts at offset 0.
    // Format and stride are set by hand because no image stands behind this data.
    ASSERT_TRUE(persistent->AllocateData(1, 1, 4 * 4 * 4));
    ASSERT_TRUE(persistent->SetLevel(0, 4, 4, 0));
    for (uint32_t i = 0; i < 16; ++i) {
        // Opaque texels whose channels rise by 1, 2 and 3 per step. The last, i = 15, is
        // 0xFF0F1E2D, so no channel carries into its neighbour. The values are already in the
        // device's A8R8G8B8 layout and must come back without any conversion.
        const uint32_t texel = 0xFF000000u | i * 0x00010203u;
        std::memcpy(persistent->GetPixels() + i * 4, &texel, 4);
    }
    NoDataOnLoad noData;
    // This texture has neither a file nor pixel data, so the texels read back can only have come
    // from the persistent data.
    NiSourceTexturePtr texture = new NiSourceTexture();
    texture->SetPersistentSourceRendererData(persistent);
    ASSERT_TRUE(real.Renderer()->CreateSourceTextureRendererData(texture));
    NiDX9SourceTextureData* data = SourceDataOf(texture);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->IsReplacement());
    EXPECT_EQ(data->GetByteSize(), 64u);
    const std::vector<uint32_t> texels = test::ReadTexels32(data->GetD3DTexture(), 0);
    ASSERT_EQ(texels.size(), 16u);
    for (uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(texels[i], 0xFF000000u | i * 0x00010203u) << "texel " << i;
    }
}

TEST(NiDX9PersistentSrcTextureRendererData, TheRendererSwapsTheStreamLoadersClassWhileItLives)
{
    const char* name = "NiPersistentSrcTextureRendererData";
    {
        RealRenderer real;
        if (!real.IsValid()) {
            GTEST_SKIP() << real.Error();
        }
        // The function is looked up again after the renderer has gone, because the registration
        // under the name is what changes. The exact class is asked for in both places, so that a
        // related class does not pass.
        NifStream::CreateFunction create = NifStream::FindCreateFunction(name);
        ASSERT_NE(create, nullptr);
        NiObjectPtr made = create();
        EXPECT_TRUE(NiIsExactKindClass<NiDX9PersistentSrcTextureRendererData>(made));
        EXPECT_STREQ(made->GetStreamType()->GetName(), name) << "files keep the engine's name";
    }
    // The inner block has ended and destroyed the renderer, so this lookup sees the registration
    // it left behind.
    NifStream::CreateFunction create = NifStream::FindCreateFunction(name);
    ASSERT_NE(create, nullptr);
    NiObjectPtr made = create();
    EXPECT_TRUE(NiIsExactKindClass<NiPersistentSrcTextureRendererData>(made))
        << "the engine's own class is back once the renderer is gone";
}

// A loader thread asks for the data of textures that the main thread prepares while drawing frames:
// each texture gets one data object (a second would replace the first, which the leak check finds).
TEST(NiDX9SourceTextureData, ALoaderThreadAndTheDrawingThreadMakeEachTexturesDataOnce)
{
    test::TextureTestScope scope;
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    std::vector<NiSourceTexturePtr> textures;
    {
        // The textures must start without renderer data, or there would be nothing left for the
        // two threads to compete for. The block ends before the loader thread starts.
        NoDataOnLoad noData;
        for (uint32_t i = 0; i < 48; ++i) {
            textures.push_back(NiSourceTexture::CreateFromPixelData(test::MakeRgbaImage(16, 16)));
        }
    }
    // Written by the loader and read by the drawing loop at the same time, hence atomic. The
    // thread borrows this flag, the renderer and the texture list by reference; all of them
    // outlive it because it is joined before the test ends, and the list itself is not changed
    // meanwhile.
    std::atomic<bool> loaderDone{false};
    std::thread loader([&] {
        for (const NiSourceTexturePtr& texture : textures) {
            renderer->CreateSourceTextureRendererData(texture);
        }
        loaderDone = true;
    });
    std::vector<NiTexture::RendererData*> seen(textures.size(), nullptr);
    // Draws at least three frames, even if the loader finishes at once, and at most 200 if it is
    // slow.
    for (int frame = 0; frame < 200 && !(loaderDone && frame > 2); ++frame) {
        // EXPECT and not ASSERT: leaving the function before the join would destroy a running
        // std::thread, which terminates the program.
        EXPECT_TRUE(test::DrawClearedFrame(*renderer, NiColorRGBA(0.0f, 0.0f, 1.0f, 1.0f)));
        for (size_t i = 0; i < textures.size(); ++i) {
            bool changed, mipmapped, nonPowerOfTwo;
            renderer->GetTexturePreparer()->PrepareForRendering(textures[i], changed, mipmapped, nonPowerOfTwo);
            // Keeps the first data object seen for each texture and tries again in the next frame
            // while there is none. After the join the texture must still hold that same object.
            if (!seen[i]) {
                seen[i] = textures[i]->GetRendererData();
            }
        }
    }
    loader.join();
    for (size_t i = 0; i < textures.size(); ++i) {
        ASSERT_NE(textures[i]->GetRendererData(), nullptr) << "texture " << i;
        EXPECT_EQ(textures[i]->GetRendererData(), seen[i]) << "texture " << i << " got its data twice";
        EXPECT_NE(DataOf(textures[i])->GetD3DTexture(), nullptr);
    }
}
