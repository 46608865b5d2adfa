// Conversion between pixel formats, mipmap generation, height-to-bump maps and DXT expansion.
#include "support/ImageFileWriters.h"
#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using F = NiPixelFormat;
using Bytes = std::vector<uint8_t>;
using NiStandardImageLoaderConversion = test::ImageTest;

namespace {

// Joins the parts in the order given, used for DXT block sequences and for an expected pixel with
// an alpha byte added.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Copies one pixel's bytes, so the result stays valid if the image is changed or freed later. It
// works only for formats with whole bytes per pixel: neither a 4-bit index nor a pixel in a DXT
// block has an address of its own. Nothing is range-checked, so x, y, level and face must exist.
Bytes Pixel(const NiPixelData& image, uint32_t x, uint32_t y, uint32_t level = 0, uint32_t face = 0)
{
    const uint32_t stride = image.GetPixelStride();
    // Uses the width of the level asked for, not of the image. In a 6-pixel-wide RGBA32 level,
    // pixel (0, 5) starts at 5 x 6 x 4 = 120.
    const uint8_t* p = image.GetPixels(level, face) + (size_t(y) * image.GetWidth(level) + x) * stride;
    return Bytes(p, p + stride);
}

} // namespace

TEST_F(NiStandardImageLoaderConversion, CanConvertPixelDataFollowsItsRules)
{
    NiPixelFormat bigRGBA32 = F::RGBA32;
    // A changed copy of the shared constant. The layout stays RGBA32 and only the byte order
    // differs, which is enough to make the pair below refused.
    bigRGBA32.SetLittleEndian(false);
    struct Case {
        const NiPixelFormat* source;
        const NiPixelFormat* destination;
        bool expected;
    };
    // The rules have a direction and depend on the exact pair: PAL8 reaches BGR565 and PAL4 does
    // not. A false here does not mean that ConvertPixelData fails, as BGR565 to RGBA32 is false in
    // this table and is converted in the next test.
    const Case cases[] = {
        {&F::DXT1, &F::DXT1, true},        {&F::DXT1, &F::DXT5, false},       {&F::RGB24, &F::DXT1, false},
        {&F::RGBA64_BE, &F::RGBA64, true}, {&bigRGBA32, &F::BGRA32, false},   {&F::RGB24, &F::BGR24, true},
        {&F::RGB24, &F::RGB24, true},      {&F::PAL4, &F::RGBA32, true},      {&F::PAL4, &F::BGR565, false},
        {&F::PAL4, &F::PALA4, true},       {&F::PAL4, &F::PAL8, false},       {&F::PAL8, &F::BGR565, true},
        {&F::PALA8, &F::BGR24, true},      {&F::PALA8, &F::PAL8, true},       {&F::PAL8, &F::L8, false},
        {&F::RGBA32, &F::BUMPLUMA32, true}, {&F::DXT5, &F::RGBA32, true},     {&F::RGB24, &F::L8, false},
        {&F::BUMP16, &F::BUMPLUMA32, true}, {&F::BUMP16, &F::RGBA32, false},  {&F::RGBA16, &F::BGRA16, true},
        {&F::RGBA16, &F::BGR565, false},   {&F::ARGB32, &F::BGRA32, true},    {&F::BGR565, &F::RGBA32, false},
        {&F::RGBA32, &F::RGBA128, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_spLoader->CanConvertPixelData(*c.source, *c.destination), c.expected)
            << (c.source - &F::PAL4) << " -> " << (c.destination - &F::PAL4);
    }
}

TEST_F(NiStandardImageLoaderConversion, PixelsConvertBetweenTheListedFormats)
{
    // The holders own the palettes for the whole test. The table stores raw pointers, which stay
    // valid only as long as the holders do.
    const NiPalettePtr paletteHolder = test::MakeGreyPalette(true);  // entry i: (i, 255 - i, i / 2, i ^ 0x55)
    const NiPalettePtr palette16Holder = test::MakeGreyPalette(true, 16);
    NiPalette* palette = paletteHolder;
    NiPalette* palette16 = palette16Holder;
    struct Case {
        const char* what;
        const NiPixelFormat* source;
        uint32_t width;
        Bytes pixels;
        NiPalette* palette;
        const NiPixelFormat* destination;
        Bytes expected;
    };
    // Packed formats are stored low byte first and narrowed by dropping low bits. For FF 80 08 to
    // BGR565, red gives 31 << 11, green 32 << 5 and blue 1, together 0xFC01, stored as 01 FC.
    // Widening shifts back and fills with zeros, so 31 becomes 248 and not 255. Palette entry 3 is
    // (3, 252, 1) with alpha 3 ^ 0x55 = 0x56, which only a PALA8 source keeps.
    const Case cases[] = {
        {"RGB24 to BGR24 swaps bytes 0 and 2", &F::RGB24, 2, {1, 2, 3, 4, 5, 6}, nullptr, &F::BGR24, {3, 2, 1, 6, 5, 4}},
        {"RGB24 to RGB24 copies", &F::RGB24, 1, {1, 2, 3}, nullptr, &F::RGB24, {1, 2, 3}},
        {"RGB24 to BGR565 keeps the top bits", &F::RGB24, 1, {0xFF, 0x80, 0x08}, nullptr, &F::BGR565, {0x01, 0xFC}},
        {"RGB24 to RGBA32 adds full alpha", &F::RGB24, 1, {1, 2, 3}, nullptr, &F::RGBA32, {1, 2, 3, 255}},
        {"BGR565 to RGBA32 widens without replication", &F::BGR565, 1, {0xFF, 0xFF}, nullptr, &F::RGBA32,
         {248, 252, 248, 255}},
        {"BGRA4444 to RGBA32", &F::BGRA4444, 1, {0xA5, 0xF0}, nullptr, &F::RGBA32, {0x00, 0xA0, 0x50, 0xF0}},
        {"PAL8 to RGBA32 ignores palette alpha", &F::PAL8, 1, {3}, palette, &F::RGBA32, {3, 252, 1, 255}},
        {"PALA8 to RGBA32 keeps it", &F::PALA8, 1, {3}, palette, &F::RGBA32, {3, 252, 1, 0x56}},
        {"PAL8 to BGR565", &F::PAL8, 1, {255}, palette, &F::BGR565, {0x0F, 0xF8}},
        {"PAL4 indices high nibble first", &F::PAL4, 2, {0x3A}, palette16, &F::RGBA32,
         {3, 252, 1, 255, 10, 245, 5, 255}},
        {"PAL8 to BGR24", &F::PAL8, 1, {3}, palette, &F::BGR24, {1, 252, 3}},
        {"PALA8 to RGB24", &F::PALA8, 1, {3}, palette, &F::RGB24, {3, 252, 1}},
        {"RGBA32 to BGRA32", &F::RGBA32, 1, {1, 2, 3, 4}, nullptr, &F::BGRA32, {3, 2, 1, 4}},
        {"ARGB32 to RGBA32", &F::ARGB32, 1, {4, 1, 2, 3}, nullptr, &F::RGBA32, {1, 2, 3, 4}},
        {"RGBA16 to BGRA16", &F::RGBA16, 1, {0x41, 0x8C}, nullptr, &F::BGRA16, {0x43, 0x84}},
        {"RGBA32 to RGB24 drops alpha", &F::RGBA32, 1, {1, 2, 3, 4}, nullptr, &F::RGB24, {1, 2, 3}},
        {"RGBA32 to BGR24", &F::RGBA32, 1, {1, 2, 3, 4}, nullptr, &F::BGR24, {3, 2, 1}},
        {"RGBA32 to BGR565", &F::RGBA32, 1, {0xFF, 0x80, 0x08, 0x10}, nullptr, &F::BGR565, {0x01, 0xFC}},
        {"RGBA32 to ten-bit channels", &F::RGBA32, 1, {0xFF, 0, 0, 0xFF}, nullptr, &F::RGBA1010102,
         {0xFC, 0x03, 0x00, 0xC0}},
        {"ten-bit channels to RGBA32", &F::RGBA1010102, 1, {0xFC, 0x03, 0x00, 0xC0}, nullptr, &F::RGBA32,
         {0xFF, 0, 0, 0xC0}},  // two alpha bits widen by shifting
        {"BGR24 to RGBA32", &F::BGR24, 1, {3, 2, 1}, nullptr, &F::RGBA32, {1, 2, 3, 255}},
        {"BGRA32 to RGB24", &F::BGRA32, 1, {3, 2, 1, 4}, nullptr, &F::RGB24, {1, 2, 3}},
        {"BGR565 to RGB24", &F::BGR565, 1, {0x1F, 0x00}, nullptr, &F::RGB24, {0, 0, 248}},
    };
    for (const Case& c : cases) {
        NiPixelDataPtr source = test::MakeImage(c.width, 1, *c.source, c.pixels);
        // Null for formats that hold colours directly; indexed sources need it before the
        // conversion.
        source->SetPalette(c.palette);
        NiPixelDataPtr result = m_spLoader->ConvertPixelData(source, *c.destination, nullptr, false);
        ASSERT_NE(result, nullptr) << c.what;
        // With no destination passed in, even a conversion to the same format has to return a new
        // image and not the source.
        EXPECT_NE(result, source) << c.what;
        EXPECT_EQ(result->GetPixelFormat(), *c.destination) << c.what;
        EXPECT_EQ(test::LevelBytes(*result), c.expected) << c.what;
    }
}

TEST_F(NiStandardImageLoaderConversion, UnlistedPairsAreRefused)
{
    struct Case {
        const NiPixelFormat* source;
        uint32_t bytes;
        const NiPixelFormat* destination;
    };
    const Case cases[] = {
        {&F::DXT1, 8, &F::DXT5},       {&F::PAL4, 2, &F::BGR565}, {&F::RGBA128, 16, &F::RGBA32},
        {&F::RGB24, 3, &F::L8},        {&F::PAL8, 1, &F::PAL4},   {&F::RGBA32, 4, &F::R16},
    };
    for (const Case& c : cases) {
        // Gives each format a size it can hold: DXT1 has 4 bits per pixel and is compressed, so it
        // gets a whole 4 x 4 block; PAL4 gets 4 x 1, which is 2 bytes; the others get a single
        // pixel.
        NiPixelDataPtr source = new NiPixelData(c.source->GetBitsPerPixel() == 4 ? 4 : 1,
                                                c.source->IsCompressed() ? 4 : 1, *c.source);
        std::memset(source->GetPixels(), 0, source->GetSizeInBytes(0));
        if (c.source->IsPalettized()) {
            // Gives indexed sources a palette, so their refusal is caused by the pair of formats
            // and not by an absent palette.
            source->SetPalette(test::MakeGreyPalette(false));
        }
        EXPECT_EQ(m_spLoader->ConvertPixelData(source, *c.destination, nullptr, false), nullptr)
            << (c.source - &F::PAL4) << " -> " << (c.destination - &F::PAL4);
    }
    // The reverse situation: PAL8 to RGBA32 is a listed pair, and the palette is the one thing
    // lacking.
    NiPixelDataPtr noPalette = test::MakeImage(1, 1, F::PAL8, {0});
    EXPECT_EQ(m_spLoader->ConvertPixelData(noPalette, F::RGBA32, nullptr, false), nullptr)
        << "a palettized source needs its palette";
}

TEST_F(NiStandardImageLoaderConversion, PaletteOnlyChangesCopyIndicesAndAdjustThePalette)
{
    NiPixelDataPtr plain = test::MakeImage(2, 1, F::PAL8, {7, 9});
    plain->SetPalette(test::MakeGreyPalette(false));
    NiPixelDataPtr withAlpha = m_spLoader->ConvertPixelData(plain, F::PALA8, nullptr, false);
    ASSERT_NE(withAlpha, nullptr);
    // The indices pass through unchanged; the two formats differ only in what the palette says
    // about alpha.
    EXPECT_EQ(test::LevelBytes(*withAlpha), (Bytes{7, 9}));
    ASSERT_NE(withAlpha->GetPalette(), nullptr);
    // The converted image needs its own palette, because the alpha of entry 0 is altered and the
    // source must not see that.
    EXPECT_NE(withAlpha->GetPalette(), plain->GetPalette());
    // Copied like the others, entry 0 would have alpha 0 ^ 0x55 = 0x55, so 255 shows that it was
    // set on purpose.
    EXPECT_EQ(withAlpha->GetPalette()->GetEntries()[0].m_ucAlpha, 255) << "the first entry becomes opaque";
    EXPECT_EQ(withAlpha->GetPalette()->GetEntries()[7].m_ucAlpha, 7 ^ 0x55) << "the others are copied";

    NiPixelDataPtr translucent = test::MakeImage(2, 1, F::PALA8, {7, 9});
    // More entries than an 8-bit index can reach, to show that the new palette is cut to 256.
    translucent->SetPalette(test::MakeGreyPalette(true, 300));
    NiPixelDataPtr opaque = m_spLoader->ConvertPixelData(translucent, F::PAL8, nullptr, false);
    ASSERT_NE(opaque, nullptr);
    ASSERT_NE(opaque->GetPalette(), nullptr);
    EXPECT_FALSE(opaque->GetPalette()->GetHasAlpha());
    EXPECT_EQ(opaque->GetPalette()->GetNumEntries(), 256u) << "the first 256 entries";
    EXPECT_EQ(opaque->GetPalette()->GetEntries()[9].m_ucRed, 9);
}

TEST_F(NiStandardImageLoaderConversion, ConvertPixelDataFormatConvertsOneLevelOfEveryFaceOrChecksBeforeWriting)
{
    // A level count of 0 asks for the full chain. For 8 x 8 that is 8, 4, 2 and 1, so levels 0 to
    // 3 exist, with two faces of each.
    NiPixelDataPtr source = new NiPixelData(8, 8, F::RGB24, 0, 2);
    for (uint32_t face = 0; face < 2; ++face) {
        for (uint32_t i = 0; i < source->GetFaceSizeInBytes(); ++i) {
            // Writes through the level 0 pointer across the whole face, which also fills the
            // smaller levels behind it. Adding the face number makes the two faces differ at every
            // byte, so mixing them up is noticed.
            source->GetPixels(0, face)[i] = static_cast<uint8_t>(i + face);
        }
    }
    NiPixelDataPtr destination = new NiPixelData(8, 8, F::RGBA32, 0, 2);
    // A marker value in every byte: anything still 0xEE after a call was not written.
    std::memset(destination->GetPixels(), 0xEE, destination->GetTotalSizeInBytes());
    // Converts level 2 alone, but for both faces. The loop below checks a pixel there and the
    // levels on either side of it.
    ASSERT_TRUE(m_spLoader->ConvertPixelDataFormat(destination, source, 2));
    for (uint32_t face = 0; face < 2; ++face) {
        EXPECT_EQ(Pixel(*destination, 1, 0, 2, face),
                  Concat({Pixel(*source, 1, 0, 2, face), Bytes{255}})) << face;
        EXPECT_EQ(Pixel(*destination, 0, 0, 1, face), (Bytes{0xEE, 0xEE, 0xEE, 0xEE})) << "level 1 untouched";
        EXPECT_EQ(Pixel(*destination, 0, 0, 3, face), (Bytes{0xEE, 0xEE, 0xEE, 0xEE})) << "level 3 untouched";
    }
    EXPECT_FALSE(m_spLoader->ConvertPixelDataFormat(destination, source, 4)) << "no level 4";

    // Half the height of the source. It also has one level where the source has four, and the
    // marker bytes are checked at the end.
    NiPixelDataPtr other = new NiPixelData(8, 4, F::RGBA32, 1, 2);
    std::memset(other->GetPixels(), 0xEE, other->GetTotalSizeInBytes());
    EXPECT_FALSE(m_spLoader->ConvertPixelDataFormat(other, source, -1)) << "another size";
    NiPixelDataPtr oneFace = new NiPixelData(8, 8, F::RGBA32, 1, 1);
    std::memset(oneFace->GetPixels(), 0xEE, oneFace->GetTotalSizeInBytes());
    EXPECT_FALSE(m_spLoader->ConvertPixelDataFormat(oneFace, source, -1)) << "another face count";
    // The destination has four levels and the source one. With -1 in place of a level number the
    // call has to serve them all, so it must refuse.
    NiPixelDataPtr moreLevels = new NiPixelData(8, 8, F::RGBA32, 0, 2);
    NiPixelDataPtr oneLevel = new NiPixelData(8, 8, F::RGB24, 1, 2);
    EXPECT_FALSE(m_spLoader->ConvertPixelDataFormat(moreLevels, oneLevel, -1)) << "the source lacks levels";
    // The refused calls must leave the marker in place, which means that sizes and face counts are
    // checked before the first pixel is written.
    EXPECT_EQ(Pixel(*other, 0, 0), (Bytes{0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(Pixel(*oneFace, 0, 0), (Bytes{0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST_F(NiStandardImageLoaderConversion, AnExistingDestinationOfTheFormatIsFilledAndReturned)
{
    NiPixelDataPtr source = test::MakeImage(2, 1, F::RGB24, {1, 2, 3, 4, 5, 6});
    // Already has the right size and format, so the converter has nothing to allocate and must
    // return this very object.
    NiPixelDataPtr existing = new NiPixelData(2, 1, F::RGBA32);
    NiPixelDataPtr result = m_spLoader->ConvertPixelData(source, F::RGBA32, existing, false);
    EXPECT_EQ(result, existing);
    EXPECT_EQ(test::LevelBytes(*existing), (Bytes{1, 2, 3, 255, 4, 5, 6, 255}));

    // Source, format and destination all agree, so the call must hand the same image back and not
    // a copy.
    NiPixelDataPtr same = m_spLoader->ConvertPixelData(source, F::RGB24, source, false);
    EXPECT_EQ(same, source) << "the source is its own destination";
}

TEST_F(NiStandardImageLoaderConversion, MipmapsAreTruncatedBoxAveragesOfPowerOfTwoImages)
{
    NiPixelDataPtr source = new NiPixelData(256, 256, F::RGB24);
    uint8_t* bytes = source->GetPixels();
    for (uint32_t i = 0; i < source->GetSizeInBytes(0); ++i) {
        // An uneven pattern, so neighbouring pixels differ and an average taken from the wrong
        // four pixels is unlikely to match by chance.
        bytes[i] = static_cast<uint8_t>((i * 37) ^ (i >> 5));
    }
    NiPixelDataPtr chain = m_spLoader->ConvertPixelData(source, F::RGB24, nullptr, true);
    ASSERT_NE(chain, nullptr);
    // 256, 128, 64, 32, 16, 8, 4, 2, 1: nine levels, the last of them number 8.
    EXPECT_EQ(chain->GetNumMipmapLevels(), 9u);
    EXPECT_EQ(chain->GetWidth(8), 1u);
    EXPECT_EQ(test::LevelBytes(*chain, 0), test::LevelBytes(*source, 0));
    for (uint32_t c = 0; c < 3; ++c) {
        // For the first channel the four bytes are 0, 111, 24 and 119. Their sum is 254, and 254
        // >> 2 is 63, where rounding would give 64, so the check tells truncation from rounding.
        const uint32_t sum = Pixel(*source, 0, 0)[c] + Pixel(*source, 1, 0)[c] + Pixel(*source, 0, 1)[c] +
                             Pixel(*source, 1, 1)[c];
        EXPECT_EQ(Pixel(*chain, 0, 0, 1)[c], sum >> 2) << c;
        // Level 2 is averaged from level 1 and not from the original: its pixel (1, 1) covers
        // columns and rows 2 and 3 of level 1. Truncation therefore happens once per level.
        const uint32_t sum2 = Pixel(*chain, 2, 2, 1)[c] + Pixel(*chain, 3, 2, 1)[c] + Pixel(*chain, 2, 3, 1)[c] +
                              Pixel(*chain, 3, 3, 1)[c];
        EXPECT_EQ(Pixel(*chain, 1, 1, 2)[c], sum2 >> 2) << c;
    }

    // Asking for mipmaps of such an image is not an error; the conversion succeeds and gives just
    // level 0. The pixels are never looked at, so they are not filled in.
    NiPixelDataPtr notSquare = new NiPixelData(256, 200, F::RGB24);
    NiPixelDataPtr noChain = m_spLoader->ConvertPixelData(notSquare, F::RGB24, nullptr, true);
    ASSERT_NE(noChain, nullptr);
    EXPECT_EQ(noChain->GetNumMipmapLevels(), 1u) << "200 is not a power of two";

    NiPixelDataPtr indexed = test::MakeImage(2, 2, F::PAL8, {0, 2, 4, 6});
    indexed->SetPalette(test::MakeGreyPalette(false));
    NiPixelDataPtr colours = m_spLoader->ConvertPixelData(indexed, F::RGBA32, nullptr, true);
    ASSERT_NE(colours, nullptr);
    ASSERT_EQ(colours->GetNumMipmapLevels(), 2u) << "made in RGB24, then converted";
    // Averages of the palette colours, not of the indices: red (0 + 2 + 4 + 6) / 4 = 3, green (255
    // + 253 + 251 + 249) / 4 = 252, blue (0 + 1 + 2 + 3) / 4 = 1 after truncation. Alpha 255 is
    // added by the step to RGBA32.
    EXPECT_EQ(Pixel(*colours, 0, 0, 1), (Bytes{3, 252, 1, 255}));
}

TEST_F(NiStandardImageLoaderConversion, AOnePixelWideLevelAveragesPairs)
{
    NiPixelDataPtr column = test::MakeImage(1, 4, F::RGBA32, {0, 0, 0, 0, 10, 20, 30, 41, 100, 100, 100, 100,
                                                              201, 1, 3, 5});
    // With a width of 1 there is no right-hand neighbour, so each new pixel is the truncated mean
    // of two: alpha (0 + 41) / 2 = 20, red (100 + 201) / 2 = 150. The last level then takes (5 +
    // 150) / 2 = 77.
    NiPixelDataPtr chain = m_spLoader->GenerateMipmapLevels(column, nullptr);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->GetNumMipmapLevels(), 3u);
    EXPECT_EQ(Pixel(*chain, 0, 0, 1), (Bytes{5, 10, 15, 20}));
    EXPECT_EQ(Pixel(*chain, 0, 1, 1), (Bytes{150, 50, 51, 52}));
    EXPECT_EQ(Pixel(*chain, 0, 0, 2), (Bytes{77, 30, 33, 36}));
    // BGR565 packs its channels into shared bytes, and the generator answers null for it instead
    // of averaging.
    EXPECT_EQ(m_spLoader->GenerateMipmapLevels(test::MakeImage(1, 1, F::BGR565, {0, 0}), nullptr), nullptr)
        << "only palettized, RGB24 and RGBA32 images";
}

TEST_F(NiStandardImageLoaderConversion, ByteOrderIsSwappedOnlyWhereTheComponentsAllowIt)
{
    NiPixelDataPtr big = test::MakeImage(1, 1, F::RGBA64_BE, {0, 1, 2, 3, 4, 5, 6, 7});
    NiPixelDataPtr little = m_spLoader->ConvertPixelData(big, F::RGBA64, nullptr, false);
    ASSERT_NE(little, nullptr);
    EXPECT_EQ(little->GetPixelFormat(), F::RGBA64);
    // The swap works on each 16-bit component, so bytes trade places in pairs and the order of the
    // channels stays.
    EXPECT_EQ(test::LevelBytes(*little), (Bytes{1, 0, 3, 2, 5, 4, 7, 6}));
    EXPECT_EQ(big->GetPixelFormat(), F::RGBA64_BE) << "the source is left alone";

    // Passing the source as destination permits changing it. From here on big is a little-endian
    // image, which the last check in this test starts from.
    NiPixelDataPtr inPlace = m_spLoader->ConvertPixelData(big, F::RGBA64, big, false);
    EXPECT_EQ(inPlace, big) << "a source that is also the destination is swapped in place";
    EXPECT_EQ(big->GetPixelFormat(), F::RGBA64);

    NiPixelFormat bigRGBA32 = F::RGBA32;
    bigRGBA32.SetLittleEndian(false);
    NiPixelDataPtr bytes = test::MakeImage(1, 1, bigRGBA32, {1, 2, 3, 4});
    // One-byte components have no byte order to swap, so a difference in the flag alone is
    // refused, not ignored.
    EXPECT_EQ(m_spLoader->ConvertPixelData(bytes, F::RGBA32, nullptr, false), nullptr) << "8-bit components";
    // Both formats take 64 bits per pixel, but four components of 16 bits are not two of 32, and
    // equal size is not enough.
    EXPECT_EQ(m_spLoader->ConvertPixelData(big, F::RG32_BE, nullptr, false), nullptr) << "not the same layout";
}

TEST_F(NiStandardImageLoaderConversion, HeightFieldsBecomeBumpOffsets)
{
    // Heights in red: 10 20 40 / 15 15 15.
    NiPixelDataPtr heights = test::MakeImage(3, 2, F::RGB24, {10, 0, 0, 20, 0, 0, 40, 0, 0, 15, 0, 0, 15, 0, 0, 15, 0, 0});
    // Every pixel stores two signed differences of red, to the right and then downwards, as single
    // bytes: 20 - 10 = 10 and 15 - 10 = 5 for the first, and 15 - 20 = -5, stored as 251, for the
    // second. The last column and the last row have no next neighbour and reuse the difference
    // from the one before, hence 20 at the end of the first row and the same down values in both
    // rows.
    NiPixelDataPtr bump = m_spLoader->ConvertPixelData(heights, F::BUMP16, nullptr, false);
    ASSERT_NE(bump, nullptr);
    EXPECT_EQ(bump->GetPixelFormat(), F::BUMP16);
    EXPECT_EQ(test::LevelBytes(*bump), (Bytes{10, 5, 20, 251, 20, 231, 0, 5, 0, 251, 0, 231}));

    NiPixelDataPtr withAlpha = test::MakeImage(2, 1, F::RGBA32, {10, 0, 0, 77, 30, 0, 0, 88});
    // The order of bytes is du, dv, source alpha, height. The right-hand pixel reuses 30 - 10 =
    // 20.
    NiPixelDataPtr luma = m_spLoader->ConvertPixelData(withAlpha, F::BUMPLUMA32, nullptr, false);
    ASSERT_NE(luma, nullptr);
    EXPECT_EQ(luma->GetPixelFormat(), F::BUMPLUMA32);
    EXPECT_EQ(test::LevelBytes(*luma), (Bytes{20, 0, 77, 10, 20, 0, 88, 30})) << "one row: no dv";

    // A single pixel has no neighbour in either direction, so both differences are 0. An RGB24
    // source has no alpha, and 255 is put in its place.
    NiPixelDataPtr rgbLuma = m_spLoader->ConvertHeightToBump(test::MakeImage(1, 1, F::RGB24, {9, 9, 9}), F::BUMPLUMA32);
    ASSERT_NE(rgbLuma, nullptr);
    EXPECT_EQ(test::LevelBytes(*rgbLuma), (Bytes{0, 0, 255, 9}));
    EXPECT_EQ(m_spLoader->ConvertHeightToBump(test::MakeImage(1, 1, F::BGR24, {9, 9, 9}), F::BUMP16), nullptr);
}

// --- DXT -----------------------------------------------------------------------------------------

TEST_F(NiStandardImageLoaderConversion, PartialDxtBlocksFillOnlyThePixelsInsideTheImage)
{
    // Index 0 for all 16 pixels selects the first colour of the block, so each block is a single
    // flat colour.
    const uint8_t zeros[16] = {};
    // Four solid blocks of a 6 x 6 image: red, green, blue, white.
    const Bytes blocks = Concat({test::DxtColourBlock(0xF800, 0, zeros), test::DxtColourBlock(0x07E0, 0, zeros),
                                 test::DxtColourBlock(0x001F, 0, zeros), test::DxtColourBlock(0xFFFF, 0, zeros)});
    // Sizes are rounded up to whole blocks: 6 pixels need 2 blocks each way, so 4 blocks stored
    // row by row. Each contributes only the pixels that fall inside 6 x 6.
    NiPixelDataPtr compressed = test::MakeImage(6, 6, F::DXT1, blocks);
    NiPixelDataPtr image = m_spLoader->ConvertPixelData(compressed, F::RGBA32, nullptr, false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(0), 6u);
    EXPECT_EQ(image->GetSizeInBytes(0), 6u * 6 * 4);
    // The last pixel of the full top-left block. The full red of 0xF800 is 31 in five bits and
    // widens to 31 << 3 = 248.
    EXPECT_EQ(Pixel(*image, 3, 3), (Bytes{248, 0, 0, 255}));
    EXPECT_EQ(Pixel(*image, 4, 0), (Bytes{0, 252, 0, 255})) << "right block, cut to two columns";
    EXPECT_EQ(Pixel(*image, 0, 5), (Bytes{0, 0, 248, 255})) << "bottom block, cut to two rows";
    EXPECT_EQ(Pixel(*image, 5, 5), (Bytes{248, 252, 248, 255}));
}

TEST_F(NiStandardImageLoaderConversion, DxtColourModesAndAlphaBlocks)
{
    // Every row counts 0, 1, 2, 3, so the x position of a pixel is also its colour index in the
    // checks below.
    const uint8_t ramp[16] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    // Wraps one block into a 4 x 4 image and decodes it directly, without going through
    // ConvertPixelData.
    auto decode = [&](const NiPixelFormat& format, const Bytes& block) {
        return m_spLoader->GetDecompressor().Decompress(test::MakeImage(4, 4, format, block));
    };

    // Three-colour mode (c0 <= c1): index 2 is the average, index 3 the average with alpha 0.
    NiPixelDataPtr three = decode(F::DXT1, test::DxtColourBlock(0x0000, 0xFFFF, ramp));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(Pixel(*three, 0, 0), (Bytes{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(*three, 1, 0), (Bytes{248, 252, 248, 255}));
    // Halfway between black and (248, 252, 248). Index 3 has the same colour here, and only its
    // alpha differs.
    EXPECT_EQ(Pixel(*three, 2, 0), (Bytes{124, 126, 124, 255}));
    EXPECT_EQ(Pixel(*three, 3, 0), (Bytes{124, 126, 124, 0}));

    // Four-colour mode: thirds, truncated.
    NiPixelDataPtr four = decode(F::DXT1, test::DxtColourBlock(0xF800, 0x001F, ramp));
    ASSERT_NE(four, nullptr);
    // Index 2 is two parts first colour and one part second: red 2 x 248 / 3 = 165 and blue 248 /
    // 3 = 82, both truncated. Index 3 has the weights the other way round.
    EXPECT_EQ(Pixel(*four, 2, 1), (Bytes{165, 0, 82, 255}));
    EXPECT_EQ(Pixel(*four, 3, 1), (Bytes{82, 0, 165, 255}));

    // DXT3: explicit 4-bit alphas, low nibble first, and always four colours.
    Bytes dxt3 = {0x21, 0xF0, 0, 0, 0, 0, 0, 0};
    // Reused for DXT3 and DXT5. With the smaller colour first, DXT1 would read it in three-colour
    // mode, so this order shows that the other formats do not.
    const Bytes colours = test::DxtColourBlock(0x0000, 0xFFFF, ramp);
    dxt3.insert(dxt3.end(), colours.begin(), colours.end());
    NiPixelDataPtr explicitAlpha = decode(F::DXT3, dxt3);
    ASSERT_NE(explicitAlpha, nullptr);
    // A 4-bit alpha is multiplied by 17, which maps 15 to 255. The byte 0x21 gives 1 and then 2,
    // so 17 and 34; pixel 3 takes the high half of 0xF0.
    EXPECT_EQ(Pixel(*explicitAlpha, 0, 0), (Bytes{0, 0, 0, 17}));
    EXPECT_EQ(Pixel(*explicitAlpha, 1, 0), (Bytes{248, 252, 248, 34}));
    // Two parts of the second colour and one of black: 2 x 248 / 3 = 165 and 2 x 252 / 3 = 168. In
    // three-colour mode this index would give 124, 126, 124.
    EXPECT_EQ(Pixel(*explicitAlpha, 3, 0), (Bytes{165, 168, 165, 255}));

    // DXT5: eight interpolated alphas when a0 > a1, six plus 0 and 255 otherwise.
    const uint8_t alphaIndices[16] = {0, 1, 2, 7, 5, 6, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    NiPixelDataPtr eight = decode(F::DXT5, Concat({test::Dxt5AlphaBlock(200, 100, alphaIndices), colours}));
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(Pixel(*eight, 0, 0)[3], 200);
    EXPECT_EQ(Pixel(*eight, 1, 0)[3], 100);
    // Index 2 is (6 x 200 + 100) / 7 = 185, truncated. Pixel 3 uses index 7, the far end of the
    // scale: (200 + 6 x 100) / 7 = 114.
    EXPECT_EQ(Pixel(*eight, 2, 0)[3], 185);
    EXPECT_EQ(Pixel(*eight, 3, 0)[3], 114);
    // The same two alphas exchanged. The order of the pair is what selects the mode, so the same
    // indices now give different values.
    NiPixelDataPtr six = decode(F::DXT5, Concat({test::Dxt5AlphaBlock(100, 200, alphaIndices), colours}));
    ASSERT_NE(six, nullptr);
    // Steps are fifths in this mode: (4 x 100 + 200) / 5 = 120 for index 2.
    EXPECT_EQ(Pixel(*six, 2, 0)[3], 120);
    EXPECT_EQ(Pixel(*six, 0, 1)[3], 180);
    // Row 1 holds the indices 5, 6, 3, 4. Index 6 is the fixed 0 and index 7, at pixel (3, 0), the
    // fixed 255, whatever the two stored alphas are.
    EXPECT_EQ(Pixel(*six, 1, 1)[3], 0);
    EXPECT_EQ(Pixel(*six, 3, 0)[3], 255);
    EXPECT_EQ(Pixel(*six, 3, 1)[3], 160);

    // An image that is not compressed gives null and not a copy of itself.
    EXPECT_EQ(m_spLoader->GetDecompressor().Decompress(test::MakeImage(1, 1, F::RGBA32, {1, 2, 3, 4})), nullptr);
}
