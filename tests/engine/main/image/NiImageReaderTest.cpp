// Image files written here are read back by name through the standard loader: TGA, BMP, DDS, SGI and
// NIF images, with the format and pixel bytes each should give.
#include "support/ImageFileWriters.h"
#include "ImageTestSupport.h"

#include "engine/main/object/NiFloatExtraData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using F = NiPixelFormat;
using Bytes = std::vector<uint8_t>;
using NiTGAReaderTest = test::ImageTest;
using NiBMPReaderTest = test::ImageTest;
using NiDDSReaderTest = test::ImageTest;
using NiSGIReaderTest = test::ImageTest;
using NiNIFImageReaderTest = test::ImageTest;

namespace {

// Appends the bytes of `part` to an empty vector `times` times, so zero times or an empty part
// gives an empty result. The tests use it for palettes of equal entries: four bytes repeated 16
// times give 64 bytes.
Bytes Repeat(const Bytes& part, size_t times)
{
    Bytes out;
    for (size_t i = 0; i < times; ++i) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Concatenates the parts in the order given. A braced list of numbers inside the argument becomes
// a `Bytes` of its own, so file tables can be written inline next to named vectors.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// One picture written both ways: as plain rows (`plain`) and as run-length packets (`packed`) of every
// length from 1 to 20 pixels, repeated and raw by turns of a fixed pseudo-random sequence. The last
// packet claims more pixels than the picture has left and carries only the bytes of those it needs.
struct TwoForms {
    Bytes plain;
    Bytes packed;
};

// Builds both forms in one pass, so they describe the same pixels by construction: each packet
// appends its header and needed values to `packed`, and every pixel it covers to `plain`. `plain`
// ends with exactly `pixels * bytesPerPixel` bytes.
TwoForms PictureInBothForms(uint32_t pixels, uint32_t bytesPerPixel)
{
    TwoForms forms;
    // The seed is set anew on each call, so the same arguments give the same picture every time
    // and a failure can be repeated.
    uint32_t state = 5;
    // A linear congruential generator: unsigned arithmetic wraps modulo 2^32, and the upper 16
    // bits are returned because the low bits of such a generator repeat after short periods.
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 16;
    };
    uint32_t done = 0;
    while (done < pixels) {
        const uint32_t length = 1 + next() % 20;
        // Clamps the packet to what is left. With 185 pixels in all and 180 done, a length of 12
        // gives 5 used pixels, and only those reach `plain`.
        const uint32_t used = std::min(length, pixels - done);
        // True only when the packet overshoots the picture. One that ends exactly on the last
        // pixel does not count as last and may still be a repeat.
        const bool last = used < length;
        // An overshooting packet is always raw, so its data really does stop before the count in
        // its header. The short circuit also means that no number is drawn for it here.
        const bool repeats = !last && next() % 2 == 0;
        // The top bit marks a repeat and the low seven bits hold the length minus one: four
        // repeats give 0x83, two raw pixels give 0x01. The full `length` goes in, not `used`,
        // which is what makes the last packet claim too much.
        forms.packed.push_back(static_cast<uint8_t>((repeats ? 0x80 : 0) | (length - 1)));
        // Declared outside the pixel loop so that a repeated packet keeps the bytes drawn for its
        // first pixel.
        Bytes value(bytesPerPixel);
        for (uint32_t i = 0; i < used; ++i) {
            // A raw packet draws and stores a new value for each pixel. A repeated one does so
            // only for the first, while `plain` still receives the value for every pixel.
            if (!repeats || i == 0) {
                for (uint8_t& byte : value) {
                    byte = static_cast<uint8_t>(next());
                }
                forms.packed.insert(forms.packed.end(), value.begin(), value.end());
            }
            forms.plain.insert(forms.plain.end(), value.begin(), value.end());
        }
        done += used;
    }
    return forms;
}

} // namespace

// --- TGA -----------------------------------------------------------------------------------------

TEST_F(NiTGAReaderTest, BottomUpTrueColourRowsAreFlippedAndBlueRedExchanged)
{
    test::TgaFile tga;
    tga.width = 2;
    tga.height = 2;
    tga.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // the bottom row first, blue-green-red
    NiPixelDataPtr image = Load("rows.tga", tga.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), F::RGB24);
    EXPECT_EQ(image->GetNumMipmapLevels(), 1u);
    // The file's second row, 7 to 12, comes out first, and each pixel is reversed: 7, 8, 9 becomes
    // 9, 8, 7.
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}));
}

TEST_F(NiTGAReaderTest, DirectPixelDepthsDecodeToRGB24OrRGBA32)
{
    struct Case {
        const char* what;
        uint8_t imageType;
        uint8_t depth;
        uint16_t width;
        Bytes pixels;
        const NiPixelFormat* format;
        Bytes expected;
    };
    // Sixteen-bit pixels are stored low byte first. 0x00, 0x7C is 0x7C00, whose red field is 31
    // and becomes 248, a plain shift left by three and not a stretch to 255. 0xE0, 0x83 is 0x83E0:
    // green is 31, and the set top bit leaves no trace in the result.
    const Case cases[] = {
        {"32-bit keeps alpha", 2, 32, 2, {1, 2, 3, 4, 5, 6, 7, 8}, &F::RGBA32, {3, 2, 1, 4, 7, 6, 5, 8}},
        {"8-bit grey", 3, 8, 2, {10, 20}, &F::RGB24, {10, 10, 10, 20, 20, 20}},
        {"16-bit A1R5G5B5 drops the top bit", 2, 16, 2, {0x00, 0x7C, 0xE0, 0x83}, &F::RGB24, {248, 0, 0, 0, 248, 0}},
        {"15-bit is read like 16-bit", 2, 15, 1, {0x1F, 0x00}, &F::RGB24, {0, 0, 248}},
    };
    for (const Case& c : cases) {
        test::TgaFile tga;
        tga.imageType = c.imageType;
        tga.depth = c.depth;
        tga.width = c.width;
        // Marks the rows as top-down, so the expected bytes follow the order of the file.
        tga.descriptor = 0x20;
        tga.pixels = c.pixels;
        NiPixelDataPtr image = Load("direct.tga", tga.Bytes());
        ASSERT_NE(image, nullptr) << c.what;
        EXPECT_EQ(image->GetPixelFormat(), *c.format) << c.what;
        EXPECT_EQ(test::LevelBytes(*image), c.expected) << c.what;
    }
}

TEST_F(NiTGAReaderTest, RunLengthPacketsContinueAcrossRowEnds)
{
    test::TgaFile tga;
    tga.imageType = 10;
    tga.width = 3;
    tga.height = 2;
    tga.descriptor = 0x20;
    // Four repeats of one pixel (the whole first row and one of the second), then two raw pixels.
    tga.pixels = {0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9};
    NiPixelDataPtr image = Load("packets.tga", tga.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1, 6, 5, 4, 9, 8, 7}));

    // A raw packet may span rows too, and bottom-up files fill from the last row.
    tga.descriptor = 0;
    // Header 0x05 announces six raw pixels, two full rows of three. Pixels 1 to 3 belong to the
    // bottom row, so the result starts with pixels 4 to 6.
    tga.pixels = {0x05, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6};
    image = Load("raw.tga", tga.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{4, 4, 4, 5, 5, 5, 6, 6, 6, 1, 1, 1, 2, 2, 2, 3, 3, 3}));

    // Grey pixels in packets (type 11), still bottom-up: the sixth pixel ends the top row.
    tga.imageType = 11;
    tga.depth = 8;
    tga.pixels = {0x84, 50, 0x00, 60};
    image = Load("grey.tga", tga.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), F::RGB24);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{50, 50, 50, 50, 50, 50, 60, 60, 60, 50, 50, 50, 50, 50, 50, 50, 50, 50}));
}

TEST_F(NiTGAReaderTest, RunLengthFilesDecodeToTheSameBytesAsTheirPlainForm)
{
    struct Case {
        const char* what;
        uint8_t plainType;
        uint8_t depth;
        uint8_t descriptor;
    };
    const Case cases[] = {
        {"32-bit, bottom-up", 2, 32, 0},     {"32-bit, top-down", 2, 32, 0x20}, {"24-bit, bottom-up", 2, 24, 0},
        {"16-bit, top-down", 2, 16, 0x20},   {"8-bit grey, bottom-up", 3, 8, 0},
        {"8-bit indices, top-down", 1, 8, 0x20},
    };
    for (const Case& c : cases) {
        test::TgaFile tga;
        tga.width = 37;  // rows end inside packets, short ones included
        tga.height = 5;
        tga.depth = c.depth;
        tga.descriptor = c.descriptor;
        // The map covers indices 3 to 202, while the picture's indices are arbitrary bytes and may
        // fall outside it. The test therefore asks only that both files decode alike, not what
        // such an index turns into.
        if (c.plainType == 1) {
            tga.colourMapType = 1;
            tga.firstIndex = 3;
            tga.colourMapLength = 200;
            tga.colourMapEntrySize = 24;
            tga.colourMap.assign(200 * 3, 7);
        }
        // The byte count per pixel is rounded up from the depth: 8 gives 1, 16 gives 2, 24 gives
        // 3. The picture has 37 * 5 = 185 pixels.
        const TwoForms forms = PictureInBothForms(tga.width * tga.height, (c.depth + 7) / 8);
        tga.imageType = c.plainType;
        tga.pixels = forms.plain;
        NiPixelDataPtr plain = Load("plain.tga", tga.Bytes());
        // Each run-length type is its plain type plus 8: 1 becomes 9, 2 becomes 10 and 3 becomes
        // 11. All other header fields stay as they were, so only the packing differs between the
        // two files.
        tga.imageType = static_cast<uint8_t>(c.plainType + 8);
        tga.pixels = forms.packed;
        NiPixelDataPtr packed = Load("packed.tga", tga.Bytes());
        // Both pointers must be checked before the comparisons dereference them; a failed ASSERT
        // leaves the whole test, not just this case.
        ASSERT_NE(plain, nullptr) << c.what;
        ASSERT_NE(packed, nullptr) << c.what;
        EXPECT_EQ(packed->GetPixelFormat(), plain->GetPixelFormat()) << c.what;
        EXPECT_EQ(test::LevelBytes(*packed), test::LevelBytes(*plain)) << c.what;

        // One byte fewer and the last packet is cut short: the file is refused.
        tga.pixels.pop_back();
        EXPECT_EQ(Load("short.tga", tga.Bytes()), nullptr) << c.what;
    }
}

TEST_F(NiTGAReaderTest, ColourMappedImagesGetAPaletteOfTheColourMap)
{
    test::TgaFile tga;
    tga.imageType = 1;
    tga.depth = 8;
    tga.width = 3;
    tga.descriptor = 0x20;
    tga.colourMapType = 1;
    tga.colourMapLength = 256;
    tga.colourMapEntrySize = 24;
    // Entries are stored blue, green, red, and each channel differs so that a swap shows. The
    // casts wrap at 256, so the last entry is 255, 0, 1.
    for (int i = 0; i < 256; ++i) {
        tga.colourMap.insert(tga.colourMap.end(), {uint8_t(i), uint8_t(i + 1), uint8_t(i + 2)});
    }
    tga.pixels = {0, 255, 7};
    NiPixelDataPtr image = Load("mapped.tga", tga.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), F::PAL8);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{0, 255, 7}));
    NiPalette* palette = image->GetPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetNumEntries(), 256u);
    EXPECT_FALSE(palette->GetHasAlpha());
    const NiPalette::Entry entry = palette->GetEntries()[7];
    // Entry 7 is stored as 7, 8, 9 and must come back as red 9, green 8, blue 7. Without alpha in
    // the map, alpha reads as 255.
    EXPECT_EQ(Bytes({entry.m_ucRed, entry.m_ucGreen, entry.m_ucBlue, entry.m_ucAlpha}), (Bytes{9, 8, 7, 255}));

    // 32-bit entries give alpha, and indices count from the first colour-map index.
    tga.firstIndex = 10;
    tga.colourMapLength = 20;
    tga.colourMapEntrySize = 32;
    tga.colourMap.clear();
    for (int i = 0; i < 20; ++i) {
        tga.colourMap.insert(tga.colourMap.end(), {uint8_t(i), 0, 0, uint8_t(100 + i)});
    }
    // With a first index of 10 and 20 entries, the valid indices run from 10 to 29. The first
    // index is subtracted on loading, so 12, 10, 29 become 2, 0, 19, and the palette keeps 20
    // entries.
    tga.pixels = {12, 10, 29};
    image = Load("alpha.tga", tga.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), F::PALA8);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{2, 0, 19}));
    ASSERT_NE(image->GetPalette(), nullptr);
    EXPECT_TRUE(image->GetPalette()->GetHasAlpha());
    EXPECT_EQ(image->GetPalette()->GetNumEntries(), 20u);
    EXPECT_EQ(image->GetPalette()->GetEntries()[2].m_ucBlue, 2);
    EXPECT_EQ(image->GetPalette()->GetEntries()[2].m_ucAlpha, 102);

    // The same as run-length packets.
    tga.imageType = 9;
    // The first packet repeats index 12 three times and already fills the width of 3. The packet
    // for index 29 is left over and must neither fail the load nor change the result.
    tga.pixels = {0x82, 12, 0x00, 29};
    image = Load("packed.tga", tga.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{2, 2, 2}));
}

TEST_F(NiTGAReaderTest, SixteenColourMapsWithFourBitIndicesGivePal4)
{
    test::TgaFile tga;
    tga.imageType = 1;
    tga.depth = 4;
    tga.width = 4;
    tga.height = 2;
    tga.colourMapType = 1;
    tga.colourMapLength = 16;
    tga.colourMapEntrySize = 16;
    // Each entry is the word 0x801F, low byte first: blue is 31, which becomes 248, and the top
    // bit is set.
    tga.colourMap = Repeat({0x1F, 0x80}, 16);
    // Two indices share a byte, so a row of four takes two bytes. Turning the picture over swaps
    // these pairs and leaves the nibbles inside each byte alone.
    tga.pixels = {0x12, 0x34, 0x56, 0x78};
    NiPixelDataPtr image = Load("nibbles.tga", tga.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), F::PAL4);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{0x56, 0x78, 0x12, 0x34}));
    ASSERT_NE(image->GetPalette(), nullptr);
    EXPECT_EQ(image->GetPalette()->GetNumEntries(), 16u);
    EXPECT_EQ(image->GetPalette()->GetEntries()[0].m_ucBlue, 248);
    EXPECT_EQ(image->GetPalette()->GetEntries()[0].m_ucAlpha, 255);
}

TEST_F(NiTGAReaderTest, TheIdFieldIsSkippedAndExtensionsCompareWithoutCase)
{
    test::TgaFile tga;
    tga.id = "made by a test";
    tga.pixels = {1, 2, 3};
    // The same bytes are loaded under each name, so only the extension can make a difference.
    for (const char* name : {"id.tga", "ID.TGA", "id.Targa"}) {
        NiPixelDataPtr image = Load(name, tga.Bytes());
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(test::LevelBytes(*image), (Bytes{3, 2, 1})) << name;
    }
}

// --- BMP -----------------------------------------------------------------------------------------

TEST_F(NiBMPReaderTest, TrueColourRowsArePaddedAndBottomUpUnlessTheHeightIsNegative)
{
    test::BmpFile bmp;
    bmp.width = 3;
    bmp.height = 2;
    // Three pixels take 9 bytes, and each row is padded to a multiple of four, here 12. The three
    // zeros must be skipped, or the second row would start at the wrong byte.
    bmp.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
    NiPixelDataPtr image = Load("rows.bmp", bmp.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), F::RGB24);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{13, 12, 11, 16, 15, 14, 19, 18, 17, 3, 2, 1, 6, 5, 4, 9, 8, 7}));

    test::BmpFile top;
    top.width = 2;
    // A negative height means that rows are stored top-down. The sign only gives the direction, so
    // the image still reports a height of 2. At 32 bits the fourth byte of each pixel is kept as
    // alpha.
    top.height = -2;
    top.bitCount = 32;
    top.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    image = Load("top.bmp", top.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), F::RGBA32);
    EXPECT_EQ(image->GetHeight(0), 2u);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}));
}

TEST_F(NiBMPReaderTest, PalettizedImagesGiveIndicesAndA256EntryPalette)
{
    test::BmpFile bmp;
    bmp.width = 2;
    bmp.height = 1;
    bmp.bitCount = 8;
    bmp.colours = 2;
    // Entries are blue, green, red and a fourth byte. That byte is 0 here, yet the palette reports
    // alpha 255, so it is not taken as alpha.
    bmp.palette = {10, 20, 30, 0, 40, 50, 60, 0};
    bmp.pixels = {1, 0, 0, 0};
    NiPixelDataPtr image = Load("eight.bmp", bmp.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), F::PAL8);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{1, 0}));
    NiPalette* palette = image->GetPalette();
    ASSERT_NE(palette, nullptr);
    // The palette has the full 256 entries although the file defines two, which gives every
    // possible 8-bit index an entry; the unused ones are black.
    EXPECT_EQ(palette->GetNumEntries(), 256u);
    EXPECT_FALSE(palette->GetHasAlpha());
    const NiPalette::Entry* entries = palette->GetEntries();
    EXPECT_EQ(Bytes({entries[1].m_ucRed, entries[1].m_ucGreen, entries[1].m_ucBlue, entries[1].m_ucAlpha}),
              (Bytes{60, 50, 40, 255}));
    EXPECT_EQ(Bytes({entries[2].m_ucRed, entries[2].m_ucGreen, entries[2].m_ucBlue}), (Bytes{0, 0, 0}))
        << "entries beyond the file's colours";

    test::BmpFile nibbles;
    nibbles.width = 5;
    nibbles.height = 2;
    nibbles.bitCount = 4;  // colour count 0: sixteen colours
    nibbles.palette = Repeat({1, 2, 3, 0}, 16);
    // Five 4-bit indices take three bytes, padded to four, with the high nibble first. The low
    // nibble of the third byte is filler. The indices are widened to one byte each, so the upper
    // row reads 6, 7, 8, 9, 10.
    nibbles.pixels = {0x12, 0x34, 0x50, 0, 0x67, 0x89, 0xA0, 0};
    image = Load("four.bmp", nibbles.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), F::PAL8);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{6, 7, 8, 9, 10, 1, 2, 3, 4, 5}));
}

TEST_F(NiBMPReaderTest, LongerInformationHeadersAndGapsBeforeThePixelsAreSkipped)
{
    test::BmpFile bmp;
    bmp.infoSize = 124;
    bmp.bitCount = 8;
    bmp.colours = 1;
    bmp.palette = {10, 20, 30, 0};
    // File header, information header, one four-byte palette entry and a gap of 10 bytes: the
    // pixels start at 152. The palette must be looked for after the header's own size of 124, and
    // the pixels at this offset rather than right after the palette.
    bmp.pixelOffset = 14 + 124 + 4 + 10;
    bmp.pixels = {0, 0, 0, 0};
    NiPixelDataPtr image = Load("v5.bmp", bmp.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPalette()->GetEntries()[0].m_ucRed, 30);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{0}));

    test::BmpFile gap;
    gap.width = 1;
    gap.pixelOffset = 14 + 40 + 6;
    gap.pixels = {1, 2, 3, 0};
    image = Load("gap.bmp", gap.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{3, 2, 1}));
}

// --- DDS -----------------------------------------------------------------------------------------

TEST_F(NiDDSReaderTest, CompressedImagesAreReadAsTheyAre)
{
    test::DdsFile dds;
    // The twelve entries not listed are zero.
    const uint8_t indices[16] = {1, 2, 3, 0};
    dds.data = test::DxtColourBlock(0xF800, 0x001F, indices);
    NiPixelDataPtr image = Load("one.dds", dds.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), F::DXT1);
    EXPECT_EQ(test::LevelBytes(*image), dds.data);

    // A mipmapped DXT3 chain: 8x8, 4x4, 2x2, 1x1.
    dds.fourCC = test::FourCC("DXT3");
    dds.width = dds.height = 8;
    dds.flags |= 0x20000;
    dds.mipmapCount = 4;
    dds.caps1 = 0x401008;
    dds.data.clear();
    // DXT3 stores each 4x4 block in 16 bytes. The 8x8 level needs four blocks and each smaller
    // level one, seven in all. Blocks 0 to 3 are level 0, so level 1 is filled with 4 and level 3
    // with 6.
    for (uint8_t i = 0; i < 7; ++i) {
        dds.data.insert(dds.data.end(), 16, i);
    }
    const std::string path = Write("chain.dds", dds.Bytes());
    NiPixelFormat format;
    bool mipmapped = false;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t faces = 0;
    // The same file is first queried for its properties alone and then read in full, so both paths
    // through the loader are held to the same header.
    ASSERT_TRUE(m_spLoader->ReadImageFileInfo(path.c_str(), format, mipmapped, width, height, faces));
    EXPECT_EQ(format, F::DXT3);
    EXPECT_TRUE(mipmapped);
    EXPECT_EQ(width, 8u);
    EXPECT_EQ(faces, 1u);
    image = m_spLoader->ReadImageFile(path.c_str(), nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetNumMipmapLevels(), 4u);
    EXPECT_EQ(test::LevelBytes(*image, 1), Bytes(16, 4));
    EXPECT_EQ(test::LevelBytes(*image, 3), Bytes(16, 6));
}

TEST_F(NiDDSReaderTest, CubeMapsNeedAllSixFacesAndKeepTheirOrder)
{
    test::DdsFile dds;
    dds.fourCC = test::FourCC("DXT5");
    dds.caps1 = 0x1008;
    dds.caps2 = 0x200 | 0xFC00;
    // Each face is a single 16-byte block filled with its own value, 0x10 to 0x15, so exchanged
    // faces would show.
    for (uint8_t face = 0; face < 6; ++face) {
        dds.data.insert(dds.data.end(), 16, static_cast<uint8_t>(0x10 + face));
    }
    NiPixelDataPtr image = Load("cube.dds", dds.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), F::DXT5);
    ASSERT_EQ(image->GetNumFaces(), 6u);
    for (uint32_t face = 0; face < 6; ++face) {
        EXPECT_EQ(test::LevelBytes(*image, 0, face), Bytes(16, static_cast<uint8_t>(0x10 + face))) << face;
    }
    // Conversion to an uncompressed format has to carry all the faces along, not just the first.
    NiPixelDataPtr expanded = m_spLoader->ConvertPixelData(image, F::RGBA32, nullptr, false);
    ASSERT_NE(expanded, nullptr);
    EXPECT_EQ(expanded->GetNumFaces(), 6u);

    // 0xFC00 has six bits set and 0x7C00 five. The data still holds six blocks, so the refusal
    // rests on the header and not on a lack of bytes.
    dds.caps2 = 0x200 | 0x7C00;  // one face missing
    EXPECT_EQ(Load("partial.dds", dds.Bytes()), nullptr);
}

TEST_F(NiDDSReaderTest, MaskFormatsExpandTheirChannelsToEightBits)
{
    struct Case {
        const char* what;
        uint32_t bits;
        uint32_t flags;
        // In the order red, green, blue, alpha.
        uint32_t masks[4];
        Bytes data;
        const NiPixelFormat* format;
        Bytes expected;
    };
    // Channels are stretched to the full range, unlike the 16-bit TGA pixels. In 565, blue 16 of
    // 31 becomes 132. The bytes 0xA3, 0xF5 form 0xF5A3: red 5, green 10, blue 3 become 85, 170,
    // 51. In A2R10G10B10 the word is 0x7FF003FF, whose alpha is 1 of 3 and becomes 85. The 32-bit
    // layout without an alpha mask still gives RGBA32, with alpha 255.
    const Case cases[] = {
        {"565 without alpha", 16, 0x40, {0xF800, 0x7E0, 0x1F, 0}, {0xFF, 0xFF, 0x00, 0xF8, 0xE0, 0x07, 0x10, 0x00},
         &F::RGB24, {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 132}},
        {"4444 with alpha", 16, 0x41, {0xF00, 0xF0, 0xF, 0xF000}, {0xA3, 0xF5}, &F::RGBA32, {85, 170, 51, 255}},
        {"1555 with alpha", 16, 0x41, {0x7C00, 0x3E0, 0x1F, 0x8000}, {0x00, 0x80, 0x1F, 0x00}, &F::RGBA32,
         {0, 0, 0, 255, 0, 0, 255, 0}},
        {"alpha mask without its flag", 16, 0x40, {0xF00, 0xF0, 0xF, 0xF000}, {0xA3, 0xF5}, &F::RGB24, {85, 170, 51}},
        {"A8R8G8B8", 32, 0x41, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}, {1, 2, 3, 4}, &F::RGBA32, {3, 2, 1, 4}},
        {"X8R8G8B8", 32, 0x40, {0xFF0000, 0xFF00, 0xFF, 0}, {1, 2, 3, 4}, &F::RGBA32, {3, 2, 1, 255}},
        {"A8B8G8R8 is read straight", 32, 0x41, {0xFF, 0xFF00, 0xFF0000, 0xFF000000u}, {1, 2, 3, 4}, &F::RGBA32,
         {1, 2, 3, 4}},
        {"A2R10G10B10", 32, 0x41, {0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000u}, {0xFF, 0x03, 0xF0, 0x7F}, &F::RGBA32,
         {255, 0, 255, 85}},
        {"B8G8R8", 24, 0x40, {0xFF0000, 0xFF00, 0xFF, 0}, {1, 2, 3}, &F::RGB24, {3, 2, 1}},
        {"R8G8B8", 24, 0x40, {0xFF, 0xFF00, 0xFF0000, 0}, {1, 2, 3}, &F::RGB24, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        test::DdsFile dds;
        // The width follows from the data, so a table row cannot disagree with its bytes: 8 bytes
        // at 16 bits make 4 pixels.
        dds.width = static_cast<uint32_t>(c.data.size() / (c.bits / 8));
        dds.height = 1;
        dds.formatFlags = c.flags;
        dds.bitCount = c.bits;
        std::copy(std::begin(c.masks), std::end(c.masks), dds.masks);
        dds.data = c.data;
        NiPixelDataPtr image = Load("masks.dds", dds.Bytes());
        ASSERT_NE(image, nullptr) << c.what;
        EXPECT_EQ(image->GetPixelFormat(), *c.format) << c.what;
        EXPECT_EQ(test::LevelBytes(*image), c.expected) << c.what;
    }
}

TEST_F(NiDDSReaderTest, FloatFormatsAndByteSwappedFilesAreRead)
{
    test::DdsFile dds;
    dds.width = dds.height = 1;
    dds.fourCC = 113;  // sixteen-bit float RGBA
    // One pixel of four 2-byte channels. The bytes pass through unchanged, so any eight values
    // will do.
    dds.data = {1, 2, 3, 4, 5, 6, 7, 8};
    NiPixelDataPtr image = Load("float.dds", dds.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), F::RGBA64);
    EXPECT_EQ(test::LevelBytes(*image), dds.data);

    test::DdsFile swapped;
    swapped.bigEndian = true;
    swapped.width = 1;
    swapped.height = 1;
    swapped.formatFlags = 0x41;
    swapped.bitCount = 32;
    swapped.masks[0] = 0xFF0000;
    swapped.masks[1] = 0xFF00;
    swapped.masks[2] = 0xFF;
    swapped.masks[3] = 0xFF000000u;
    swapped.data = {4, 3, 2, 1};  // 0x04030201, big-endian
    image = Load("swapped.dds", swapped.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{3, 2, 1, 4}));
}

// --- SGI -----------------------------------------------------------------------------------------

TEST_F(NiSGIReaderTest, VerbatimPlanesAreStackedBottomUpIntoChannels)
{
    test::SgiFile grey;
    grey.xSize = 2;
    grey.ySize = 2;
    // The bottom row, 10 and 20, is stored first and must come out last. A single channel is
    // copied into red, green and blue.
    grey.data = {10, 20, 30, 40};
    NiPixelDataPtr image = Load("grey.sgi", grey.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), F::RGB24);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{30, 30, 30, 40, 40, 40, 10, 10, 10, 20, 20, 20}));

    test::SgiFile wide;
    wide.bytesPerChannel = 2;
    wide.zSize = 3;
    // Three planes of one pixel, high byte first: 0x1234, 0xAB00 and 0x00FF give 0x12, 0xAB and
    // 0x00.
    wide.data = {0x12, 0x34, 0xAB, 0x00, 0x00, 0xFF};
    image = Load("wide.rgb", wide.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{0x12, 0xAB, 0x00})) << "the high byte of each value";

    test::SgiFile greyAlpha;
    greyAlpha.xSize = 2;
    greyAlpha.zSize = 2;
    // Whole planes follow one another, first grey 10, 20, then alpha 200, 100. The loader has to
    // interleave them, so the first pixel takes 10 from one plane and 200 from the other.
    greyAlpha.data = {10, 20, 200, 100};
    image = Load("ga.inta", greyAlpha.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), F::RGBA32);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{10, 10, 10, 200, 20, 20, 20, 100}));
}

TEST_F(NiSGIReaderTest, RunLengthRowsDecodeCopiesAndRepeatsPerChannel)
{
    test::SgiFile sgi;
    sgi.storage = 1;
    sgi.xSize = 3;
    sgi.zSize = 4;
    // There is one packed row per channel, red to alpha. The top bit means copy here, the opposite
    // of TGA, and the low seven bits are the count itself, not the count minus one. A zero count
    // ends the row; the last row has none and ends because it is full.
    sgi.data = test::SgiRunLengthBody({
        {0x83, 1, 2, 3, 0},       // copy three
        {0x03, 9, 0},             // repeat three
        {0x02, 5, 0x81, 6, 0},    // repeat two, copy one
        {0x7F, 200},              // a repeat longer than the row stops at its end
    });
    NiPixelDataPtr image = Load("packets.rgba", sgi.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), F::RGBA32);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{1, 9, 5, 200, 2, 9, 5, 200, 3, 9, 6, 200}));

    // Two bytes per channel: counts in the low byte of a word, values keep the high byte. Two rows of
    // one channel share one run; the row table is bottom-up.
    test::SgiFile wide;
    wide.storage = 1;
    wide.bytesPerChannel = 2;
    wide.xSize = 2;
    wide.ySize = 3;
    // The 512-byte header is followed by two tables of three 4-byte entries, the row starts and
    // the row lengths, so the first run lies at 536, or 0x218.
    const uint32_t data = 512 + 8 * 3;
    // The word 0x0082 copies two values, 0x11FF and 0x2200, which keep 0x11 and 0x22; a zero word
    // ends the run. The run is 8 bytes long, so the next one starts at 0x220.
    const Bytes shared = {0x00, 0x82, 0x11, 0xFF, 0x22, 0x00, 0x00, 0x00};
    // The word 0x0002 repeats 0x7701 twice, which gives 0x77, 0x77. It belongs to row 2, the top
    // row, and so comes first in the result.
    const Bytes other = {0x00, 0x02, 0x77, 0x01, 0x00, 0x00};
    wide.data = Join({{0, 0, 2, 0x18, 0, 0, 2, 0x18, 0, 0, 2, 0x20},  // starts: rows 0 and 1 share
                      {0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 6},  // the shared run is counted once
                      shared, other});
    // The start table spells its offsets out as bytes. This check ties them to the computed
    // position, so a change to the layout cannot silently leave the table behind.
    ASSERT_EQ(data, 0x218u);
    image = Load("wide.sgi", wide.Bytes());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetPixelFormat(), F::RGB24);
    EXPECT_EQ(test::LevelBytes(*image), (Bytes{0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x11, 0x11, 0x11, 0x22, 0x22,
                                               0x22, 0x11, 0x11, 0x11, 0x22, 0x22, 0x22}));
}

// --- NIF -----------------------------------------------------------------------------------------

TEST_F(NiNIFImageReaderTest, AFileOfOnePixelDataIsAnImageAndAnythingElseIsNot)
{
    NiPixelDataPtr original = new NiPixelData(4, 2, F::RGBA32, 0, 1);
    // Fills the entire buffer, not only the first 4x2 pixels, so every byte that is saved and
    // later compared has a known value.
    std::memset(original->GetPixels(), 0x5A, original->GetTotalSizeInBytes());
    const std::string path = (m_kDir / "image.nif").string();
    {
        // The inner scope destroys the stream before the loader opens the file that it wrote.
        NifStream stream;
        stream.InsertTopObject(original);
        ASSERT_TRUE(stream.SaveFile(path.c_str()));
    }
    NiPixelDataPtr image = m_spLoader->ReadImageFile(path.c_str(), nullptr);
    ASSERT_NE(image, nullptr);
    // The image read back is compared by content with the one that was saved.
    EXPECT_TRUE(image->IsEqualTo(original));
    NiPixelFormat format;
    bool mipmapped = false;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t faces = 0;
    ASSERT_TRUE(m_spLoader->ReadImageFileInfo(path.c_str(), format, mipmapped, width, height, faces));
    EXPECT_EQ(format, F::RGBA32);
    EXPECT_TRUE(mipmapped);
    EXPECT_EQ(width, 4u);
    EXPECT_EQ(height, 2u);
    EXPECT_EQ(faces, 1u);

    const std::string two = (m_kDir / "two.nif").string();
    {
        NifStream stream;
        stream.InsertTopObject(original);
        // This object would be a valid image on its own, so only the number of top objects can
        // cause the refusal.
        stream.InsertTopObject(new NiPixelData(1, 1, F::RGB24));
        ASSERT_TRUE(stream.SaveFile(two.c_str()));
    }
    EXPECT_EQ(m_spLoader->ReadImageFile(two.c_str(), nullptr), nullptr) << "two top objects";

    const std::string other = (m_kDir / "other.nif").string();
    {
        NifStream stream;
        // Here the count is right, one top object, and only its type is wrong.
        stream.InsertTopObject(new NiFloatExtraData(2.0f));
        ASSERT_TRUE(stream.SaveFile(other.c_str()));
    }
    EXPECT_EQ(m_spLoader->ReadImageFile(other.c_str(), nullptr), nullptr) << "not a pixel data";
}
