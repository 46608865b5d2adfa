/*
 * Converts between engine pixel formats and Direct3D 9 formats with constant tables. Towards the
 * engine, a linear search finds the shared layout, and the result is a copy stamped with the
 * Direct3D format as its renderer hint. Towards Direct3D, that hint wins outright. Without one,
 * depth formats and 8-bit single-channel formats are decided in code, then the table keyed by kind
 * and bit count is searched, then the table that also compares a channel mask. A layout that
 * matches nothing becomes D3DFMT_UNKNOWN.
 */
#include "engine/dx9/NiDX9PixelFormats.h"

#include <iterator>

namespace {

struct Template {
    D3DFORMAT m_eFormat;
    // Points at a shared layout that is not owned here. Storing only addresses keeps the table
    // independent of the order in which the layouts themselves are constructed.
    const NiPixelFormat* m_pkLayout;
};

// The engine layout of each Direct3D format that has one. D3DFMT_A16B16G16R16 shares the 64-bit
// floating-point layout, and the two floating-point depth formats share one 32-bit depth layout.
const Template kTemplates[] = {
    {D3DFMT_R8G8B8, &NiPixelFormat::BGR24},
    {D3DFMT_A8R8G8B8, &NiPixelFormat::BGRA32},
    {D3DFMT_X8R8G8B8, &NiPixelFormat::BGRX32},
    {D3DFMT_R5G6B5, &NiPixelFormat::BGR565},
    {D3DFMT_X1R5G5B5, &NiPixelFormat::BGRX5551},
    {D3DFMT_A1R5G5B5, &NiPixelFormat::BGRA5551},
    {D3DFMT_A4R4G4B4, &NiPixelFormat::BGRA4444},
    {D3DFMT_R3G3B2, &NiPixelFormat::BGR233},
    {D3DFMT_A8, &NiPixelFormat::A8},
    {D3DFMT_A8R3G3B2, &NiPixelFormat::BGRA2338},
    {D3DFMT_X4R4G4B4, &NiPixelFormat::BGRX4444},
    {D3DFMT_A2B10G10R10, &NiPixelFormat::RGBA1010102},
    {D3DFMT_A8B8G8R8, &NiPixelFormat::RGBA32},
    {D3DFMT_X8B8G8R8, &NiPixelFormat::RGBX32},
    {D3DFMT_G16R16, &NiPixelFormat::GR1616},
    {D3DFMT_A2R10G10B10, &NiPixelFormat::BGRA1010102},
    {D3DFMT_A16B16G16R16, &NiPixelFormat::RGBA64},
    {D3DFMT_A8P8, &NiPixelFormat::PAL8A8},
    {D3DFMT_P8, &NiPixelFormat::PAL8},
    {D3DFMT_L8, &NiPixelFormat::L8},
    {D3DFMT_A8L8, &NiPixelFormat::L8A8},
    {D3DFMT_A4L4, &NiPixelFormat::L4A4},
    {D3DFMT_V8U8, &NiPixelFormat::BUMP16},
    {D3DFMT_L6V5U5, &NiPixelFormat::BUMPLUMA556},
    {D3DFMT_X8L8V8U8, &NiPixelFormat::BUMPLUMA32},
    {D3DFMT_Q8W8V8U8, &NiPixelFormat::UVWQ8888},
    {D3DFMT_V16U16, &NiPixelFormat::UV1616},
    {D3DFMT_A2W10V10U10, &NiPixelFormat::UVWA1010102},
    {D3DFMT_D16_LOCKABLE, &NiPixelFormat::D16},
    {D3DFMT_D32, &NiPixelFormat::D32},
    {D3DFMT_D15S1, &NiPixelFormat::S1D15},
    {D3DFMT_D24S8, &NiPixelFormat::S8D24},
    {D3DFMT_D24X8, &NiPixelFormat::X8D24},
    {D3DFMT_D24X4S4, &NiPixelFormat::S4X4D24},
    {D3DFMT_D16, &NiPixelFormat::D16},
    {D3DFMT_L16, &NiPixelFormat::L16},
    {D3DFMT_D32F_LOCKABLE, &NiPixelFormat::S8D24F},
    {D3DFMT_D24FS8, &NiPixelFormat::S8D24F},
    {D3DFMT_Q16W16V16U16, &NiPixelFormat::OPAQUE64},
    {D3DFMT_R16F, &NiPixelFormat::R16},
    {D3DFMT_G16R16F, &NiPixelFormat::RG32},
    {D3DFMT_A16B16G16R16F, &NiPixelFormat::RGBA64},
    {D3DFMT_R32F, &NiPixelFormat::R32},
    {D3DFMT_G32R32F, &NiPixelFormat::RG64},
    {D3DFMT_A32B32G32R32F, &NiPixelFormat::RGBA128},
    {D3DFMT_CxV8U8, &NiPixelFormat::BUMP16},
    {D3DFMT_DXT1, &NiPixelFormat::DXT1},
    {D3DFMT_DXT3, &NiPixelFormat::DXT3},
    {D3DFMT_DXT5, &NiPixelFormat::DXT5},
};
// A format missing from the table raises no error at run time, it just gets the empty layout, so
// the row count is pinned here and must change together with the table.
static_assert(std::size(kTemplates) == 49);

using PF = NiPixelFormat;

// What a Direct3D format without an engine layout gets.
constexpr NiPixelFormat kUnknownLayout(PF::FORMAT_UNKNOWN, 0, PF::TILE_NONE, true, PF::NO_RENDERER_HINT, false,
                                       PF::COMP_EMPTY, PF::REP_UNKNOWN, 0, false);
constexpr int32_t kFourChannels = 14;  // a kind the engine reads from files but names no constant for
// Zero acts as a wildcard in BitsRule, so a rule cannot ask for a bit count of literally 0.
constexpr uint8_t kAnyBits = 0;

// Kinds whose format follows from the bit count alone (kAnyBits: from the kind alone).
struct BitsRule {
    int32_t m_iKind;
    uint8_t m_ucBits;
    D3DFORMAT m_eFormat;
};
// Searched from the top, first match wins. A kAnyBits row would hide later rows of the same kind,
// so a kind uses either one wildcard row or rows with distinct bit counts.
constexpr BitsRule kBitsRules[] = {
    {PF::FORMAT_RGB, 24, D3DFMT_R8G8B8},
    {PF::FORMAT_RGBA, 64, D3DFMT_A16B16G16R16F},
    {PF::FORMAT_RGBA, 128, D3DFMT_A32B32G32R32F},
    {PF::FORMAT_PAL, kAnyBits, D3DFMT_P8},
    {PF::FORMAT_DXT1, kAnyBits, D3DFMT_DXT1},
    {PF::FORMAT_DXT3, kAnyBits, D3DFMT_DXT3},
    {PF::FORMAT_DXT5, kAnyBits, D3DFMT_DXT5},
    {PF::FORMAT_BUMP, kAnyBits, D3DFMT_V8U8},
    {PF::FORMAT_BUMPLUMA, 16, D3DFMT_L6V5U5},
    {PF::FORMAT_BUMPLUMA, 32, D3DFMT_X8L8V8U8},
    {PF::FORMAT_ONE_CHANNEL, 16, D3DFMT_R16F},
    {PF::FORMAT_ONE_CHANNEL, 32, D3DFMT_R32F},
    {PF::FORMAT_TWO_CHANNEL, 16, D3DFMT_A8L8},
    {PF::FORMAT_TWO_CHANNEL, 32, D3DFMT_G16R16F},
    {PF::FORMAT_TWO_CHANNEL, 64, D3DFMT_G32R32F},
    {kFourChannels, 32, D3DFMT_A8R8G8B8},
    {kFourChannels, 64, D3DFMT_A16B16G16R16F},
    {kFourChannels, 128, D3DFMT_A32B32G32R32F},
};

// Kinds and bit counts where one component's mask picks the format.
struct MaskRule {
    int32_t m_iKind;
    uint8_t m_ucBits;
    PF::Component m_eComponent;
    // Compared for equality with the whole mask, not tested bit by bit. A value of 0 means the
    // component must be absent.
    uint32_t m_uiMask;
    D3DFORMAT m_eFormat;
};
// Rows that share a kind and bit count test the same component against different masks, so at most
// one can match and their order is free. For 16-bit FORMAT_RGB, a red mask of 0xF800 gives R5G6B5,
// 0x7C00 gives X1R5G5B5, and no red at all gives L16.
constexpr MaskRule kMaskRules[] = {
    {PF::FORMAT_RGB, 8, PF::COMP_RED, 0xE0, D3DFMT_R3G3B2},
    {PF::FORMAT_RGB, 8, PF::COMP_RED, 0, D3DFMT_L8},
    {PF::FORMAT_RGB, 16, PF::COMP_RED, 0xF800, D3DFMT_R5G6B5},
    {PF::FORMAT_RGB, 16, PF::COMP_RED, 0x7C00, D3DFMT_X1R5G5B5},
    {PF::FORMAT_RGB, 16, PF::COMP_RED, 0x0F00, D3DFMT_X4R4G4B4},
    {PF::FORMAT_RGB, 16, PF::COMP_RED, 0, D3DFMT_L16},
    {PF::FORMAT_RGB, 32, PF::COMP_RED, 0xFF0000, D3DFMT_X8R8G8B8},
    {PF::FORMAT_RGB, 32, PF::COMP_RED, 0xFF, D3DFMT_X8B8G8R8},
    {PF::FORMAT_RGB, 32, PF::COMP_RED, 0xFFFF0000, D3DFMT_G16R16},
    {PF::FORMAT_RGBA, 8, PF::COMP_LUMA, 0, D3DFMT_A8},
    {PF::FORMAT_RGBA, 8, PF::COMP_LUMA, 0xF, D3DFMT_A4L4},
    {PF::FORMAT_RGBA, 16, PF::COMP_RED, 0x7C00, D3DFMT_A1R5G5B5},
    {PF::FORMAT_RGBA, 16, PF::COMP_RED, 0x0F00, D3DFMT_A4R4G4B4},
    {PF::FORMAT_RGBA, 16, PF::COMP_RED, 0xE0, D3DFMT_A8R3G3B2},
    {PF::FORMAT_RGBA, 16, PF::COMP_RED, 0, D3DFMT_A8L8},
    {PF::FORMAT_RGBA, 32, PF::COMP_RED, 0xFF0000, D3DFMT_A8R8G8B8},
    {PF::FORMAT_RGBA, 32, PF::COMP_RED, 0x3FF, D3DFMT_A2B10G10R10},
    {PF::FORMAT_RGBA, 32, PF::COMP_RED, 0xFF, D3DFMT_A8B8G8R8},
    {PF::FORMAT_RGBA, 32, PF::COMP_RED, 0x3FF00000, D3DFMT_A2R10G10B10},
};

// Tells depth formats apart by total size and stencil bits. The lockable and floating-point depth
// formats are never returned from here; they survive a round trip only through the renderer hint.
D3DFORMAT DepthStencilFormat(const NiPixelFormat& format)
{
    const uint8_t stencil = format.GetBits(PF::COMP_STENCIL);
    switch (format.GetBitsPerPixel()) {
    case 16:
        return stencil == 1 ? D3DFMT_D15S1 : D3DFMT_D16;
    case 32:
        if (stencil == 4) {
            return D3DFMT_D24X4S4;
        }
        if (stencil == 8) {
            return D3DFMT_D24S8;
        }
        // Reached for 32-bit formats with neither 4 nor 8 stencil bits; the depth width then
        // separates 24 bits plus padding from a full 32.
        return format.GetBits(PF::COMP_DEPTH) == 24 ? D3DFMT_D24X8 : D3DFMT_D32;
    default:
        return D3DFMT_UNKNOWN;
    }
}

} // namespace

D3DFORMAT NiDX9GetD3DFormat(const NiPixelFormat& format)
{
    // Must come first: several Direct3D formats share one layout, such as D16 and D16_LOCKABLE,
    // and only the hint can tell them apart.
    if (format.GetRendererHint() != PF::NO_RENDERER_HINT) {
        return static_cast<D3DFORMAT>(format.GetRendererHint());
    }
    const int32_t kind = format.GetFormat();
    const uint8_t bits = format.GetBitsPerPixel();
    if (kind == PF::FORMAT_DEPTH_STENCIL) {
        return DepthStencilFormat(format);
    }
    // Handled apart from the tables because any nonzero alpha mask means A8, while the mask table
    // can only test for one exact value.
    if (kind == PF::FORMAT_ONE_CHANNEL && bits == 8) {
        return format.GetMask(PF::COMP_ALPHA) != 0 ? D3DFMT_A8 : D3DFMT_L8;
    }
    for (const BitsRule& rule : kBitsRules) {
        if (rule.m_iKind == kind && (rule.m_ucBits == kAnyBits || rule.m_ucBits == bits)) {
            return rule.m_eFormat;
        }
    }
    for (const MaskRule& rule : kMaskRules) {
        if (rule.m_iKind != kind || rule.m_ucBits != bits) {
            continue;
        }
        // For 32-bit FORMAT_RGBA with red mask 0x3FF, the bits table has only 64 and 128 for that
        // kind, so the search arrives here, passes the 0xFF0000 row and returns A2B10G10R10 at the
        // 0x3FF row.
        if (format.GetMask(rule.m_eComponent) == rule.m_uiMask) {
            return rule.m_eFormat;
        }
    }
    return D3DFMT_UNKNOWN;
}

NiPixelFormat NiDX9CreatePixelFormat(D3DFORMAT format)
{
    NiPixelFormat result = kUnknownLayout;
    for (const Template& entry : kTemplates) {
        if (entry.m_eFormat == format) {
            result = *entry.m_pkLayout;
            break;
        }
    }
    // Set after the copy so that it replaces whatever hint the layout carried. This also happens
    // for formats without a layout, so they too convert back to the format they came from.
    result.SetRendererHint(static_cast<uint32_t>(format));
    result.SetExtraData(0);
    return result;
}
