// Pixel formats: the predefined table, comparisons, masks and shifts, the two mask constructors.
#include "engine/main/image/NiPixelFormat.h"

#include <gtest/gtest.h>

#include <set>

using F = NiPixelFormat;

TEST(NiPixelFormat, PredefinedFormatsAreDistinctExceptTheFourDocumentedAliases)
{
    const NiPixelFormat* const* all = F::GetPredefinedFormats();
    // Each pair has the entry with the lower table index first, because the loop below looks up
    // {all[i], all[j]} with j greater than i. A pair written the other way round would not be
    // found.
    const std::set<std::pair<const F*, const F*>> aliases = {
        {&F::RGBA16, &F::RGBA5551}, {&F::BGRA16, &F::BGRA5551}, {&F::BGR555, &F::BGRX5551},
        {&F::BUMPLUMA32, &F::UVLX8888}};
    int equalPairs = 0;
    for (uint32_t i = 0; i < F::NUM_PREDEFINED; ++i) {
        EXPECT_EQ(all[i]->GetRendererHint(), F::NO_RENDERER_HINT) << i;
        EXPECT_EQ(all[i]->GetTiling(), F::TILE_NONE) << i;
        EXPECT_FALSE(all[i]->GetSRGB()) << i;
        EXPECT_EQ(all[i]->GetLittleEndian(), i < 19 || i > 28) << "entries 19-28 are the big-endian ones: " << i;
        for (uint32_t j = i + 1; j < F::NUM_PREDEFINED; ++j) {
            if (*all[i] == *all[j]) {
                ++equalPairs;
                EXPECT_TRUE(aliases.count({all[i], all[j]}) == 1) << i << " equals " << j;
            }
        }
    }
    // The check in the loop rejects an equal pair that is not listed; this count covers the other
    // direction. Each pair is visited once, so a total of 4 means that each of the four listed
    // aliases was met.
    EXPECT_EQ(equalPairs, 4);
    EXPECT_EQ(all[0], &F::PAL4);
    EXPECT_EQ(all[31], &F::BGR233);
    EXPECT_EQ(F::BGR233.GetBitsPerPixel(), 10);
    EXPECT_EQ(all[71], &F::S4X4D24);
}

TEST(NiPixelFormat, DefaultValueIsThePal8Layout)
{
    const NiPixelFormat format;
    EXPECT_EQ(format, F::PAL8);
    EXPECT_TRUE(format.IsPalettized());
    EXPECT_EQ(format.GetNumComponents(), 1u);
    EXPECT_EQ(format.GetExtraData(), 0u);
}

TEST(NiPixelFormat, RendererHintOfNoneMatchesAnyHintAndSrgbAndExtraDataAreIgnored)
{
    NiPixelFormat a = F::RGBA32;
    NiPixelFormat b = F::RGBA32;
    // The hint changes in steps: 28 against none is equal, 28 against 87 is not, and 28 against 28
    // is equal again, so in the last comparison of a and b only the extra data differs.
    b.SetRendererHint(28);
    EXPECT_TRUE(a == b) << "one side has no hint";
    a.SetRendererHint(87);
    EXPECT_TRUE(a != b) << "two different real hints";
    a.SetRendererHint(28);
    a.SetExtraData(12345);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(F::RGBA32 == F::BGRA32);
}

TEST(NiPixelFormat, FunctionallyEquivalentIgnoresOnlyTheByteOrder)
{
    NiPixelFormat bigEndian = F::RGBA32;
    bigEndian.SetLittleEndian(false);
    EXPECT_FALSE(bigEndian == F::RGBA32);
    EXPECT_TRUE(bigEndian.FunctionallyEquivalent(F::RGBA32));
    EXPECT_TRUE(F::RGBA64_BE.FunctionallyEquivalent(F::RGBA64));
    EXPECT_FALSE(F::RGBA32.FunctionallyEquivalent(F::BGRA32));
    // The fourth argument, false, makes this value big-endian like the changed copy above, and the
    // sixth sets sRGB. The two therefore differ in sRGB alone, which operator== lets pass.
    const NiPixelFormat srgb(F::FORMAT_RGBA, 32, F::TILE_NONE, false, F::NO_RENDERER_HINT, true, F::COMP_RED,
                             F::REP_NORM_INT, 8, false, F::COMP_GREEN, F::REP_NORM_INT, 8, false, F::COMP_BLUE,
                             F::REP_NORM_INT, 8, false, F::COMP_ALPHA, F::REP_NORM_INT, 8, false);
    EXPECT_TRUE(srgb == bigEndian) << "operator== ignores sRGB";
    // The byte orders differ here too, but this comparison ignores them, so the sRGB flag is what
    // makes it fail.
    EXPECT_FALSE(srgb.FunctionallyEquivalent(F::RGBA32)) << "but the functional test compares it";
}

TEST(NiPixelFormat, MasksAndShiftsFollowSlotOrderAndByteOrder)
{
    struct Case {
        const NiPixelFormat* format;
        F::Component component;
        uint32_t mask;
        uint8_t shift;
    };
    // Slots fill the pixel from bit 0, so a shift is the sum of the widths before it: in BGR565
    // green follows 5 blue bits and its mask is 0x3F << 5 = 0x7E0, and red starts at 5 + 6 = 11.
    // In the big-endian 16-bit rows the shift counts from the other end: red gives 16 - 0 - 5 = 11
    // and alpha 16 - 15 - 1 = 0. There the shift is not the position of the mask's lowest bit.
    const Case cases[] = {
        {&F::BGR565, F::COMP_GREEN, 0x7E0, 5},
        {&F::BGR565, F::COMP_RED, 0xF800, 11},
        {&F::RGB24, F::COMP_ALPHA, 0, 0},
        {&F::RGBA32, F::COMP_ALPHA, 0xFF000000u, 24},
        {&F::ARGB32, F::COMP_BLUE, 0xFF000000u, 24},
        {&F::RGBA16_BE, F::COMP_RED, 0x1F00, 11},  // 0x1F byte-reversed, shifted right by 16
        {&F::RGBA16_BE, F::COMP_ALPHA, 0x80, 0},
        {&F::RGBA1010102, F::COMP_ALPHA, 0xC0000000u, 30},
        {&F::RGBA128, F::COMP_GREEN, 0, 32},        // beyond the low 32 bits
        {&F::OPAQUE64, F::COMP_PADDING, 0xFFFFFFFFu, 0},
        {&F::DXT1, F::COMP_COMPRESSED, 0, 0},      // 0 bits wide
        {&F::PAL8, F::COMP_INDEX, 0xFF, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.format->GetMask(c.component), c.mask) << c.component << " of #" << (c.format - &F::PAL4);
        EXPECT_EQ(c.format->GetShift(c.component), c.shift) << c.component;
    }
    EXPECT_EQ(F::BGR565.GetBits(F::COMP_GREEN), 6);
    EXPECT_EQ(F::BGR565.GetBits(F::COMP_ALPHA), 0);
}

TEST(NiPixelFormat, ComponentAccessReportsSlotsUpToTheFirstEmptyOne)
{
    EXPECT_EQ(F::RGB24.GetNumComponents(), 3u);
    EXPECT_EQ(F::RGBA32.GetNumComponents(), 4u);
    F::Component kind;
    F::Representation representation;
    uint8_t bits = 0;
    bool isSigned = false;
    ASSERT_TRUE(F::BUMP16.GetComponent(1, kind, representation, bits, isSigned));
    EXPECT_EQ(kind, F::COMP_OFFSET_V);
    EXPECT_EQ(bits, 8);
    EXPECT_TRUE(isSigned);
    EXPECT_FALSE(F::BUMP16.GetComponent(2, kind, representation, bits, isSigned));
    // A failed call still writes its outputs: kind held COMP_OFFSET_V from the call before and is
    // now COMP_EMPTY.
    EXPECT_EQ(kind, F::COMP_EMPTY);
    EXPECT_FALSE(F::BUMP16.GetComponent(7, kind, representation, bits, isSigned));
    EXPECT_TRUE(F::DXT5.IsCompressed());
    EXPECT_FALSE(F::DXT5.IsPalettized());
    EXPECT_TRUE(F::PALA4.IsPalettized());
}

TEST(NiPixelFormat, CreateFromRGBAMasksPicksThePredefinedFormatOrUnknown)
{
    struct Case {
        F::Format format;
        uint8_t bits;
        uint32_t r, g, b, a;
        const NiPixelFormat* expected;  // null: FORMAT_UNKNOWN
    };
    // The 32-bit RGBA row with masks 1, 2, 3, 4 shows that RGBA32 is also the result for masks
    // that fit no layout, while 16-bit RGBA with 5-6-5 masks and no alpha ends as unknown. For the
    // DXT3 and bump rows the bit count plays no part: 0, 99 and 8 are all accepted. A palette of 4
    // bits is unknown here although F::PAL4 exists.
    const Case cases[] = {
        {F::FORMAT_RGB, 24, 0xFF, 0xFF00, 0xFF0000, 0, &F::RGB24},
        {F::FORMAT_RGB, 24, 0xFF0000, 0xFF00, 0xFF, 0, &F::BGR24},
        {F::FORMAT_RGB, 16, 0xF800, 0x7E0, 0x1F, 0, &F::BGR565},
        {F::FORMAT_RGBA, 16, 0x1F, 0x3E0, 0x7C00, 0x8000, &F::RGBA16},
        {F::FORMAT_RGBA, 16, 0x7C00, 0x3E0, 0x1F, 0x8000, &F::BGRA16},
        {F::FORMAT_RGBA, 16, 0xF00, 0xF0, 0xF, 0xF000, &F::BGRA4444},
        {F::FORMAT_RGBA, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u, &F::BGRA32},
        {F::FORMAT_RGBA, 32, 1, 2, 3, 4, &F::RGBA32},
        {F::FORMAT_PAL, 8, 0, 0, 0, 0, &F::PAL8},
        {F::FORMAT_PALALPHA, 8, 0, 0, 0, 0, &F::PALA8},
        {F::FORMAT_DXT3, 0, 9, 9, 9, 9, &F::DXT3},
        {F::FORMAT_BUMP, 99, 0, 0, 0, 0, &F::BUMP16},
        {F::FORMAT_BUMPLUMA, 8, 0, 0, 0, 0, &F::BUMPLUMA32},
        {F::FORMAT_RGBA, 16, 0xF800, 0x7E0, 0x1F, 0, nullptr},
        {F::FORMAT_PAL, 4, 0, 0, 0, 0, nullptr},
        {static_cast<F::Format>(7), 8, 0, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        NiPixelFormat format = F::L8A8;  // slots the unknown results must keep
        // Hint 5 is there to show that the unknown branch resets it. The branch for known formats
        // would not show this, since operator== takes the missing hint of a predefined format as a
        // match for any other.
        format.SetRendererHint(5);
        format.CreateFromRGBAMasks(c.format, c.bits, c.r, c.g, c.b, c.a);
        if (c.expected) {
            EXPECT_EQ(format, *c.expected) << c.format << "/" << int(c.bits);
        } else {
            EXPECT_EQ(format.GetFormat(), F::FORMAT_UNKNOWN) << c.format << "/" << int(c.bits);
            EXPECT_EQ(format.GetBitsPerPixel(), c.bits);
            EXPECT_EQ(format.GetRendererHint(), F::NO_RENDERER_HINT);
            EXPECT_EQ(format.GetBits(F::COMP_LUMA), 8) << "slots stay as they were";
        }
    }
}

TEST(NiPixelFormat, CreateFromBitMasksSortsColourSlotsByMaskAndKeepsAlphaLast)
{
    EXPECT_EQ(F::CreateFromBitMasks(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u), F::BGRA32);
    EXPECT_EQ(F::CreateFromBitMasks(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u), F::RGBA32);
    EXPECT_EQ(F::CreateFromBitMasks(24, 0xFF0000, 0xFF00, 0xFF, 0), F::BGR24);

    // The masks are the evidence here. GetMask works from slot order and widths, so it gives back
    // the three input masks only if the slots are red 5, green 6 and blue 5 bits, counted from bit
    // 0.
    const NiPixelFormat r5g6b5 = F::CreateFromBitMasks(16, 0x1F, 0x7E0, 0xF800, 0);
    EXPECT_EQ(r5g6b5.GetFormat(), F::FORMAT_RGB);
    EXPECT_EQ(r5g6b5.GetMask(F::COMP_RED), 0x1Fu);
    EXPECT_EQ(r5g6b5.GetMask(F::COMP_GREEN), 0x7E0u);
    EXPECT_EQ(r5g6b5.GetMask(F::COMP_BLUE), 0xF800u);

    // A channel without a mask takes no slot.
    const NiPixelFormat noGreen = F::CreateFromBitMasks(16, 0xF800, 0, 0x1F, 0x8000);
    // The non-zero alpha mask selects FORMAT_RGBA; the 5-6-5 case above passed 0 and became
    // FORMAT_RGB. The three slots that remain are blue, red and alpha.
    EXPECT_EQ(noGreen.GetFormat(), F::FORMAT_RGBA);
    EXPECT_EQ(noGreen.GetNumComponents(), 3u);
    EXPECT_EQ(noGreen.GetBits(F::COMP_GREEN), 0);
    EXPECT_EQ(noGreen.GetBits(F::COMP_RED), 5);
}
