// The texture-format table and the two texture-format choosers.
#include "engine/dx9/NiDX9TextureFormatTable.h"

#include "engine/main/image/NiStandardImageLoader.h"
#include "support/d3d9/ComRef.h"
#include "support/d3d9/FakeDirect3D9.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Marks just the listed kinds through SetSupported and asks no device, so a chooser's answer
// depends on the list alone. Listing a palettized kind leaves its slot null, which some rows below
// rely on.
NiDX9TextureFormatTable TableWith(const std::vector<uint32_t>& kinds)
{
    NiDX9TextureFormatTable table;
    for (uint32_t kind : kinds) {
        table.SetSupported(kind);
    }
    return table;
}

// Marks each kind from 0 up to TEX_NUM - 1. TEX_NUM is the count and not a slot, so the loop stops
// before it.
NiDX9TextureFormatTable FullTable()
{
    NiDX9TextureFormatTable table;
    for (uint32_t kind = 0; kind < TEX_NUM; ++kind) {
        table.SetSupported(kind);
    }
    return table;
}

// The slot a chosen format came from, -1 for none.
int SlotOf(const NiPixelFormat* format)
{
    // A table's format carries its slot number as extra data, which turns the chooser's pointer
    // back into a number a row can state. The number is read while a temporary table passed to the
    // chooser still exists.
    return format ? static_cast<int>(format->GetExtraData()) : -1;
}

// Takes plain numbers so that rows can also pass values no preference has, such as layout 15 or
// alpha 4.
NiTexture::FormatPrefs Prefs(uint32_t layout, uint32_t alpha)
{
    NiTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = layout;
    prefs.m_eAlphaFmt = alpha;
    return prefs;
}

} // namespace

TEST(NiDX9TextureFormatTable, SlotsCarryTheirKindAndDirect3DFormat)
{
    const NiDX9TextureFormatTable table = FullTable();
    EXPECT_EQ(table.GetFormat(TEX_PAL8), nullptr) << "palettized slots are never filled";
    EXPECT_EQ(table.GetFormat(TEX_PALALPHA8), nullptr);
    // TEX_NUM is one past the last slot, so the lookup has to answer null here and not read beyond
    // the table.
    EXPECT_EQ(table.GetFormat(TEX_NUM), nullptr);
    const NiPixelFormat* argb = table.GetFormat(TEX_A8R8G8B8);
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(*argb, NiPixelFormat::BGRA32);
    EXPECT_EQ(argb->GetRendererHint(), static_cast<uint32_t>(D3DFMT_A8R8G8B8));
    // SlotOf depends on this: without the slot number in the extra data, the chooser rows below
    // could not tell the slots apart.
    EXPECT_EQ(argb->GetExtraData(), uint32_t(TEX_A8R8G8B8));
    EXPECT_EQ(NiDX9TextureKindFormat(TEX_L6V5U5), D3DFMT_L6V5U5);
    EXPECT_EQ(NiDX9TextureKindFormat(TEX_PAL8), D3DFMT_UNKNOWN);
}

TEST(NiDX9TextureFormatTable, FillKeepsWhatTheDeviceAcceptsForTheResourceType)
{
    auto d3d = test::ComRef<test::FakeDirect3D9>::Adopt(test::FakeDirect3D9::Create());
    d3d->Adapters().push_back(test::FakeAdapter::Default());
    // The fake device takes A8R8G8B8 and DXT5 for every resource type but L8 for plain textures
    // only. That makes the expected counts 3 for textures and 2 for cube maps.
    d3d->Answer().checkDeviceFormat = [](UINT, D3DDEVTYPE, D3DFORMAT, DWORD usage, D3DRESOURCETYPE resource,
                                         D3DFORMAT format) -> HRESULT {
        // A query with any usage flag is refused, so Fill reaches its counts only by asking with
        // usage 0.
        if (usage != 0) {
            return D3DERR_NOTAVAILABLE;
        }
        if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_DXT5) {
            return D3D_OK;
        }
        return resource == D3DRTYPE_TEXTURE && format == D3DFMT_L8 ? D3D_OK : D3DERR_NOTAVAILABLE;
    };
    NiDX9TextureFormatTable table;
    EXPECT_EQ(table.Fill(d3d.Get(), 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DRTYPE_TEXTURE), 3u);
    EXPECT_NE(table.GetFormat(TEX_L8), nullptr);
    EXPECT_EQ(table.GetFormat(TEX_R5G6B5), nullptr);
    // The table has 22 slots, 0 to 21, and two are palettized, which leaves 20 queries. The count
    // is taken before the second Fill, which would add queries of its own.
    EXPECT_EQ(d3d->Log().Count("CheckDeviceFormat"), 20u) << "every slot but the two palettized ones";

    // The same table is filled again on purpose: L8 was found the first time and is refused for
    // cube maps, so a slot left over from the first fill would show.
    EXPECT_EQ(table.Fill(d3d.Get(), 0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DRTYPE_CUBETEXTURE), 2u);
    EXPECT_EQ(table.GetFormat(TEX_L8), nullptr) << "a refill forgets what the last one found";
    EXPECT_NE(table.GetFormat(TEX_DXT5), nullptr);
}

TEST(NiDX9TextureFormatTable, ChooseTextureFormatRows)
{
    struct Case {
        uint32_t layout;
        uint32_t alpha;
        std::vector<uint32_t> slots;
        int expected;
    };
    // The order inside a slot list has no meaning; the chooser's own preference decides. For
    // layout 1 with alpha 2, {5, 4, 3} gives 4 although 5 is listed first, and {5, 3} gives 5, so
    // the preference runs 4, 5, 3. Some fallbacks are closed: layout 2 with alpha 2 takes 4 when 5
    // is missing, but with only slot 3 it gives -1.
    const Case cases[] = {
        {0, 0, {6, 8, 1, 0}, 8},            // palettized slots are empty: on to DXT1
        {0, 0, {0, 1}, 1},                  // then high colour, R5G6B5 first
        {5, 1, {7, 3, 4, 5}, 3},            // 4-bit palettes choose like 8-bit ones
        {0, 2, {9, 5, 4}, 9},
        {1, 0, {2, 5, 0}, 0},
        {1, 2, {5, 4, 3}, 4},
        {1, 2, {5, 3}, 5},
        {2, 0, {1, 2, 5}, 2},
        {2, 1, {3, 4, 5}, 5},
        {2, 1, {3, 4}, 3},
        {2, 2, {3, 4}, 4},
        {2, 2, {3}, -1},
        {3, 1, {8, 9, 3}, 8},
        {3, 2, {8, 9, 4}, 9},
        {3, 2, {8, 5}, 5},
        {4, 0, {11, 12, 13, 2}, 13},
        {4, 0, {11, 12, 2}, 11},
        {4, 1, {11, 12, 5}, 12},
        {4, 2, {5, 4}, 5},
        {7, 0, {14, 15}, 14},
        {7, 1, {14, 15}, 15},
        {7, 2, {14, 3}, 3},                 // alpha 2 falls back to C1, not C2
        {8, 0, {19, 21}, 19},
        {8, 2, {17, 18}, 17},
        {9, 1, {16, 20}, 20},
        {10, 0, {16, 19, 21}, 21},
        {11, 0, {17, 18}, 17},
        {12, 0, {21}, 21},
        {13, 1, {18, 21}, 18},
        {14, 0, {18, 21}, 21},
        {15, 0, {5}, -1},                   // no such layout
        {2, 4, {5}, -1},                    // no such alpha
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SlotOf(NiDX9ChooseTextureFormat(Prefs(c.layout, c.alpha), TableWith(c.slots))), c.expected)
            << "layout " << c.layout << ", alpha " << c.alpha;
    }
}

TEST(NiDX9TextureFormatTable, DefaultLayoutAndAlphaChooseLikeTrueColourWithoutAlpha)
{
    // The two calls are compared with each other, not with fixed slots, so the lists cover full,
    // partial and empty tables.
    const std::vector<uint32_t> tables[] = {{0, 1, 2, 3, 4, 5}, {1, 3, 4}, {4}, {5, 3}, {}, {8, 11}};
    for (const auto& slots : tables) {
        const NiDX9TextureFormatTable table = TableWith(slots);
        EXPECT_EQ(SlotOf(NiDX9ChooseTextureFormat(Prefs(6, 3), table)),
                  SlotOf(NiDX9ChooseTextureFormat(Prefs(2, 0), table)));
    }
    // The comparisons above would also hold if both calls gave -1 each time, so this pins one real
    // answer, slot 2.
    EXPECT_EQ(SlotOf(NiDX9ChooseTextureFormat(Prefs(6, 3), FullTable())), 2);
}

TEST(NiDX9TextureFormatTable, ChooseSourceTextureFormatRows)
{
    // The converter the game installs (the engine's default one converts only between equal formats).
    NiPointer<NiImageLoader> loader = new NiStandardImageLoader();
    // A source whose format value is a bare 7 cast to the enumeration. Its row expects -1 even
    // with every usable slot filled.
    const NiPixelFormat kUnknown7(static_cast<NiPixelFormat::Format>(7), 32, NiPixelFormat::TILE_NONE, true,
                                  NiPixelFormat::NO_RENDERER_HINT, false, NiPixelFormat::COMP_RED,
                                  NiPixelFormat::REP_NORM_INT, 32, false);
    struct Case {
        const char* what;
        // Only a reference is kept, so a source must outlive the rows; kUnknown7 is therefore
        // declared before them.
        const NiPixelFormat& source;
        uint32_t layout;
        uint32_t alpha;
        std::vector<uint32_t> slots;
        int expected;
    };
    // Each slot except 6 and 7, the palettized ones, which would stay empty anyway.
    const std::vector<uint32_t> all = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                                 17, 18, 19, 20, 21};
    // The result depends on the source as well as on the preferences. RGB24 asked for as
    // compressed ends at slot 2, since it cannot be converted to DXT, while a DXT1 source with
    // default preferences stays at slot 8. With slots {3, 4} and default layout, RGBA32 gives 3
    // for alpha 1 and 4 for alpha 0.
    const Case cases[] = {
        {"RGB default", NiPixelFormat::RGB24, 6, 3, all, 2},
        {"RGB high colour", NiPixelFormat::RGB24, 1, 0, all, 1},
        {"RGB compressed: DXT cannot be converted to", NiPixelFormat::RGB24, 3, 0, all, 2},
        {"palettized to true colour", NiPixelFormat::PAL8, 6, 3, all, 2},
        {"palettized with alpha takes the general steps", NiPixelFormat::PALA8, 6, 3, all, 5},
        {"RGBA high colour, binary alpha", NiPixelFormat::RGBA32, 1, 1, all, 3},
        {"RGBA high colour, smooth alpha", NiPixelFormat::RGBA32, 1, 2, all, 4},
        {"RGBA default", NiPixelFormat::RGBA32, 6, 3, {3, 4, 5}, 5},
        {"RGBA without A8R8G8B8, binary alpha", NiPixelFormat::RGBA32, 6, 1, {3, 4}, 3},
        {"RGBA without A8R8G8B8", NiPixelFormat::RGBA32, 6, 0, {3, 4}, 4},
        {"DXT1 kept", NiPixelFormat::DXT1, 6, 3, all, 8},
        {"DXT3 kept when compressed is asked", NiPixelFormat::DXT3, 3, 0, all, 9},
        {"DXT5 kept", NiPixelFormat::DXT5, 7, 0, all, 10},
        {"DXT1 unpacked for true colour", NiPixelFormat::DXT1, 2, 0, all, 5},
        {"DXT5 unpacked for high colour", NiPixelFormat::DXT5, 1, 0, all, 4},
        {"bump source", NiPixelFormat::BUMP16, 6, 3, all, 11},
        {"bump with luminance source", NiPixelFormat::BUMPLUMA32, 6, 3, all, 12},
        {"bump layout from RGBA", NiPixelFormat::RGBA32, 4, 0, all, 13},
        {"bump layout from bump", NiPixelFormat::BUMP16, 4, 0, all, 11},
        {"bump layout, nothing convertible", NiPixelFormat::BUMP16, 4, 0, {0, 1, 2, 3, 4, 5}, -1},
        {"one channel, smooth alpha", NiPixelFormat::A8, 6, 2, all, 15},
        {"one channel luminance", NiPixelFormat::L8, 6, 0, all, 14},
        {"half-float RGBA", NiPixelFormat::RGBA64, 6, 3, all, 18},
        {"half-float two channels", NiPixelFormat::RG32, 6, 3, all, 17},
        {"float one channel", NiPixelFormat::R32, 6, 3, all, 19},
        {"float two channels", NiPixelFormat::RG64, 6, 3, all, 20},
        {"float RGBA", NiPixelFormat::RGBA128, 6, 3, all, 21},
        {"big-endian source", NiPixelFormat::RGBA128_BE, 6, 3, all, -1},
        {"kind 7", kUnknown7, 6, 3, all, -1},
        {"empty table", NiPixelFormat::RGBA32, 6, 3, {}, -1},
    };
    for (const Case& c : cases) {
        // The loader is an argument because the choice is limited to formats it can convert the
        // source to.
        EXPECT_EQ(SlotOf(NiDX9ChooseSourceTextureFormat(c.source, Prefs(c.layout, c.alpha), TableWith(c.slots),
                                                        *loader)),
                  c.expected)
            << c.what;
    }
}
