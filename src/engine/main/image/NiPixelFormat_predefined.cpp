// The 72 predefined pixel formats, in their storage order. All have tiling none, no renderer hint,
// extra data 0 and sRGB off; LE marks little-endian, BE big-endian.
#include "engine/main/image/NiPixelFormat.h"

#include <iterator>

namespace {

using F = NiPixelFormat;
// Passed as the littleEndian argument: true makes the constructor set FLAG_LITTLE_ENDIAN (0x01) in
// the flags byte, false leaves that byte 0.
constexpr bool LE = true;
constexpr bool BE = false;
// Because this value matches any hint in operator==, a format carrying a specific renderer hint
// still compares equal to its constant here.
constexpr uint32_t NH = NiPixelFormat::NO_RENDERER_HINT;
constexpr NiPixelFormat::Tiling TN = NiPixelFormat::TILE_NONE;

// One-letter names keep the rows below short. After the sRGB flag, a row lists its slots from the
// lowest bits up, four arguments each: component, representation, width in bits, signed. In each
// row the slot widths add up to the bits-per-pixel argument; keep that true when editing, since
// shifts are sums of the widths before a slot.
constexpr auto R = NiPixelFormat::COMP_RED;
constexpr auto G = NiPixelFormat::COMP_GREEN;
constexpr auto B = NiPixelFormat::COMP_BLUE;
constexpr auto A = NiPixelFormat::COMP_ALPHA;
constexpr auto C = NiPixelFormat::COMP_COMPRESSED;
constexpr auto U = NiPixelFormat::COMP_OFFSET_U;
constexpr auto V = NiPixelFormat::COMP_OFFSET_V;
constexpr auto W = NiPixelFormat::COMP_OFFSET_W;
constexpr auto Q = NiPixelFormat::COMP_OFFSET_Q;
constexpr auto L = NiPixelFormat::COMP_LUMA;
// A padding slot is not an empty slot: it takes up bits and counts as a component. BGRX32
// therefore has four components where BGR24 has three.
constexpr auto X = NiPixelFormat::COMP_PADDING;
constexpr auto I = NiPixelFormat::COMP_INTENSITY;
constexpr auto P = NiPixelFormat::COMP_INDEX;
constexpr auto D = NiPixelFormat::COMP_DEPTH;
constexpr auto S = NiPixelFormat::COMP_STENCIL;

constexpr auto N = NiPixelFormat::REP_NORM_INT;
constexpr auto H = NiPixelFormat::REP_HALF;
constexpr auto FL = NiPixelFormat::REP_FLOAT;
constexpr auto IX = NiPixelFormat::REP_INDEX;
constexpr auto CP = NiPixelFormat::REP_COMPRESSED;
// Also the constructor's default for slots left out, so the component kind, not this value, tells
// padding from an empty slot.
constexpr auto UK = NiPixelFormat::REP_UNKNOWN;

} // namespace

// clang-format off
constinit const NiPixelFormat NiPixelFormat::PAL4(FORMAT_PAL, 4, TN, LE, NH, false, P, IX, 4, false);
// Differs from PAL4 in the format field alone; IsPalettized accepts both. constinit makes the
// compiler reject a row that would need run-time initialisation, so static constructors in other
// source files can already use these constants.
constinit const NiPixelFormat NiPixelFormat::PALA4(FORMAT_PALALPHA, 4, TN, LE, NH, false, P, IX, 4, false);
// The same layout as a default-constructed NiPixelFormat, so the two compare equal.
constinit const NiPixelFormat NiPixelFormat::PAL8(FORMAT_PAL, 8, TN, LE, NH, false, P, IX, 8, false);
constinit const NiPixelFormat NiPixelFormat::PALA8(FORMAT_PALALPHA, 8, TN, LE, NH, false, P, IX, 8, false);
// Red is bits 0-7, green 8-15, blue 16-23 and alpha 24-31. Read as a little-endian word, the bytes
// in memory run R, G, B, A.
constinit const NiPixelFormat NiPixelFormat::RGBA32(FORMAT_RGBA, 32, TN, LE, NH, false,
    R, N, 8, false, G, N, 8, false, B, N, 8, false, A, N, 8, false);
constinit const NiPixelFormat NiPixelFormat::RGB24(FORMAT_RGB, 24, TN, LE, NH, false,
    R, N, 8, false, G, N, 8, false, B, N, 8, false);
// Identical to RGBA5551 further down. A search of the table from the front that uses operator==
// stops here, at index 6, and does not get to RGBA5551 at index 36.
constinit const NiPixelFormat NiPixelFormat::RGBA16(FORMAT_RGBA, 16, TN, LE, NH, false,
    R, N, 5, false, G, N, 5, false, B, N, 5, false, A, N, 1, false);
constinit const NiPixelFormat NiPixelFormat::BGRA16(FORMAT_RGBA, 16, TN, LE, NH, false,
    B, N, 5, false, G, N, 5, false, R, N, 5, false, A, N, 1, false);
constinit const NiPixelFormat NiPixelFormat::BUMP16(FORMAT_BUMP, 16, TN, LE, NH, false,
    U, N, 8, true, V, N, 8, true);
// Identical to UVLX8888. The offsets are signed, the luma is not, and the last 8 bits are padding.
constinit const NiPixelFormat NiPixelFormat::BUMPLUMA32(FORMAT_BUMPLUMA, 32, TN, LE, NH, false,
    U, N, 8, true, V, N, 8, true, L, N, 8, false, X, UK, 8, false);
// Block-compressed data has no per-pixel bit layout, so bits per pixel and the slot width are both
// 0. Code that works out sizes from bits per pixel has to test IsCompressed first. The three DXT
// rows differ in the format field alone.
constinit const NiPixelFormat NiPixelFormat::DXT1(FORMAT_DXT1, 0, TN, LE, NH, false, C, CP, 0, false);
constinit const NiPixelFormat NiPixelFormat::DXT3(FORMAT_DXT3, 0, TN, LE, NH, false, C, CP, 0, false);
constinit const NiPixelFormat NiPixelFormat::DXT5(FORMAT_DXT5, 0, TN, LE, NH, false, C, CP, 0, false);
// Four signed 32-bit floats; 128 still fits the uint8_t that holds bits per pixel.
constinit const NiPixelFormat NiPixelFormat::RGBA128(FORMAT_RGBA, 128, TN, LE, NH, false,
    R, FL, 32, true, G, FL, 32, true, B, FL, 32, true, A, FL, 32, true);
// Half floats: 4 x 16 bits.
constinit const NiPixelFormat NiPixelFormat::RGBA64(FORMAT_RGBA, 64, TN, LE, NH, false,
    R, H, 16, true, G, H, 16, true, B, H, 16, true, A, H, 16, true);
// The number in the name is the whole pixel, not the channel: two 32-bit floats here, two 16-bit
// halves in RG32.
constinit const NiPixelFormat NiPixelFormat::RG64(FORMAT_TWO_CHANNEL, 64, TN, LE, NH, false,
    R, FL, 32, true, G, FL, 32, true);
constinit const NiPixelFormat NiPixelFormat::RG32(FORMAT_TWO_CHANNEL, 32, TN, LE, NH, false,
    R, H, 16, true, G, H, 16, true);
constinit const NiPixelFormat NiPixelFormat::R32(FORMAT_ONE_CHANNEL, 32, TN, LE, NH, false, R, FL, 32, true);
constinit const NiPixelFormat NiPixelFormat::R16(FORMAT_ONE_CHANNEL, 16, TN, LE, NH, false, R, H, 16, true);
// The _BE rows repeat the slots of their little-endian namesakes and change just the byte-order
// flag. operator== therefore tells the pair apart, while FunctionallyEquivalent treats them as the
// same. A change to one row of a pair must be made to the other as well.
constinit const NiPixelFormat NiPixelFormat::RGBA128_BE(FORMAT_RGBA, 128, TN, BE, NH, false,
    R, FL, 32, true, G, FL, 32, true, B, FL, 32, true, A, FL, 32, true);
constinit const NiPixelFormat NiPixelFormat::RGBA64_BE(FORMAT_RGBA, 64, TN, BE, NH, false,
    R, H, 16, true, G, H, 16, true, B, H, 16, true, A, H, 16, true);
constinit const NiPixelFormat NiPixelFormat::R32_BE(FORMAT_ONE_CHANNEL, 32, TN, BE, NH, false, R, FL, 32, true);
constinit const NiPixelFormat NiPixelFormat::RG32_BE(FORMAT_TWO_CHANNEL, 32, TN, BE, NH, false,
    R, H, 16, true, G, H, 16, true);
constinit const NiPixelFormat NiPixelFormat::RG64_BE(FORMAT_TWO_CHANNEL, 64, TN, BE, NH, false,
    R, FL, 32, true, G, FL, 32, true);
constinit const NiPixelFormat NiPixelFormat::R16_BE(FORMAT_ONE_CHANNEL, 16, TN, BE, NH, false, R, H, 16, true);
constinit const NiPixelFormat NiPixelFormat::RGBA16_BE(FORMAT_RGBA, 16, TN, BE, NH, false,
    R, N, 5, false, G, N, 5, false, B, N, 5, false, A, N, 1, false);
constinit const NiPixelFormat NiPixelFormat::BGRA16_BE(FORMAT_RGBA, 16, TN, BE, NH, false,
    B, N, 5, false, G, N, 5, false, R, N, 5, false, A, N, 1, false);
constinit const NiPixelFormat NiPixelFormat::BGR565_BE(FORMAT_RGB, 16, TN, BE, NH, false,
    B, N, 5, false, G, N, 6, false, R, N, 5, false);
constinit const NiPixelFormat NiPixelFormat::BGRA4444_BE(FORMAT_RGBA, 16, TN, BE, NH, false,
    B, N, 4, false, G, N, 4, false, R, N, 4, false, A, N, 4, false);
// I8, A8 and L8 have the same size and width and differ in component kind alone, which is enough
// to make them unequal.
constinit const NiPixelFormat NiPixelFormat::I8(FORMAT_ONE_CHANNEL, 8, TN, LE, NH, false, I, N, 8, false);
constinit const NiPixelFormat NiPixelFormat::A8(FORMAT_ONE_CHANNEL, 8, TN, LE, NH, false, A, N, 8, false);
// The colours fill bits 0-7 (2 + 3 + 3) and the padding slot adds bits 8-9, which gives the 10.
constinit const NiPixelFormat NiPixelFormat::BGR233(FORMAT_RGB, 10, TN, LE, NH, false,
    B, N, 2, false, G, N, 3, false, R, N, 3, false, X, UK, 2, false);
// The low byte holds the colours and the high byte the alpha, so alpha has shift 8 and mask
// 0xFF00.
constinit const NiPixelFormat NiPixelFormat::BGRA2338(FORMAT_RGBA, 16, TN, LE, NH, false,
    B, N, 2, false, G, N, 3, false, R, N, 3, false, A, N, 8, false);
// The top bit is padding and the format is FORMAT_RGB, so this does not equal RGBA5551 although
// the colour bits sit in the same places.
constinit const NiPixelFormat NiPixelFormat::RGB555(FORMAT_RGB, 16, TN, LE, NH, false,
    R, N, 5, false, G, N, 5, false, B, N, 5, false, X, UK, 1, false);
// Identical to BGRX5551.
constinit const NiPixelFormat NiPixelFormat::BGR555(FORMAT_RGB, 16, TN, LE, NH, false,
    B, N, 5, false, G, N, 5, false, R, N, 5, false, X, UK, 1, false);
constinit const NiPixelFormat NiPixelFormat::BGR565(FORMAT_RGB, 16, TN, LE, NH, false,
    B, N, 5, false, G, N, 6, false, R, N, 5, false);
constinit const NiPixelFormat NiPixelFormat::RGBA5551(FORMAT_RGBA, 16, TN, LE, NH, false,
    R, N, 5, false, G, N, 5, false, B, N, 5, false, A, N, 1, false);
// Identical to BGRA16.
constinit const NiPixelFormat NiPixelFormat::BGRA5551(FORMAT_RGBA, 16, TN, LE, NH, false,
    B, N, 5, false, G, N, 5, false, R, N, 5, false, A, N, 1, false);
constinit const NiPixelFormat NiPixelFormat::BGRX5551(FORMAT_RGB, 16, TN, LE, NH, false,
    B, N, 5, false, G, N, 5, false, R, N, 5, false, X, UK, 1, false);
constinit const NiPixelFormat NiPixelFormat::BGRA4444(FORMAT_RGBA, 16, TN, LE, NH, false,
    B, N, 4, false, G, N, 4, false, R, N, 4, false, A, N, 4, false);
// The padding is marked as a normalised integer here, unlike the UK padding of BGRX5551 and
// BGRX32. Slots are part of the comparison, so a format built by hand has to use the same
// representation to match.
constinit const NiPixelFormat NiPixelFormat::BGRX4444(FORMAT_RGB, 16, TN, LE, NH, false,
    B, N, 4, false, G, N, 4, false, R, N, 4, false, X, N, 4, false);
constinit const NiPixelFormat NiPixelFormat::BGR24(FORMAT_RGB, 24, TN, LE, NH, false,
    B, N, 8, false, G, N, 8, false, R, N, 8, false);
// The masks are blue 0xFF, green 0xFF00, red 0xFF0000 and alpha 0xFF000000, with shifts 0, 8, 16
// and 24.
constinit const NiPixelFormat NiPixelFormat::BGRA32(FORMAT_RGBA, 32, TN, LE, NH, false,
    B, N, 8, false, G, N, 8, false, R, N, 8, false, A, N, 8, false);
// Alpha comes first and so takes the lowest byte; blue ends up in bits 24-31.
constinit const NiPixelFormat NiPixelFormat::ARGB32(FORMAT_RGBA, 32, TN, LE, NH, false,
    A, N, 8, false, R, N, 8, false, G, N, 8, false, B, N, 8, false);
constinit const NiPixelFormat NiPixelFormat::BGRX32(FORMAT_RGB, 32, TN, LE, NH, false,
    B, N, 8, false, G, N, 8, false, R, N, 8, false, X, UK, 8, false);
constinit const NiPixelFormat NiPixelFormat::RGBX32(FORMAT_RGB, 32, TN, LE, NH, false,
    R, N, 8, false, G, N, 8, false, B, N, 8, false, X, UK, 8, false);
// Alpha starts after 10 + 10 + 10 bits: shift 30, mask 0xC0000000.
constinit const NiPixelFormat NiPixelFormat::RGBA1010102(FORMAT_RGBA, 32, TN, LE, NH, false,
    R, N, 10, false, G, N, 10, false, B, N, 10, false, A, N, 2, false);
constinit const NiPixelFormat NiPixelFormat::BGRA1010102(FORMAT_RGBA, 32, TN, LE, NH, false,
    B, N, 10, false, G, N, 10, false, R, N, 10, false, A, N, 2, false);
// The colours are signed 10-bit floats but alpha stays an unsigned 2-bit integer, so slots must be
// decoded one by one, not by one rule for the whole pixel.
constinit const NiPixelFormat NiPixelFormat::RGBA1010102F(FORMAT_RGBA, 32, TN, LE, NH, false,
    R, FL, 10, true, G, FL, 10, true, B, FL, 10, true, A, N, 2, false);
// Green is in the low half and red has shift 16, the reverse of RG32, and the channels are
// unsigned integers instead of halves.
constinit const NiPixelFormat NiPixelFormat::GR1616(FORMAT_TWO_CHANNEL, 32, TN, LE, NH, false,
    G, N, 16, false, R, N, 16, false);
constinit const NiPixelFormat NiPixelFormat::BUMPLUMA556(FORMAT_BUMPLUMA, 16, TN, LE, NH, false,
    U, N, 5, true, V, N, 5, true, L, N, 6, false);
// Slot 0 is a palette index, yet the format is FORMAT_TWO_CHANNEL, so IsPalettized returns false
// for it.
constinit const NiPixelFormat NiPixelFormat::PAL8A8(FORMAT_TWO_CHANNEL, 16, TN, LE, NH, false,
    P, IX, 8, false, A, N, 8, false);
constinit const NiPixelFormat NiPixelFormat::L8(FORMAT_ONE_CHANNEL, 8, TN, LE, NH, false, L, N, 8, false);
constinit const NiPixelFormat NiPixelFormat::L16(FORMAT_ONE_CHANNEL, 16, TN, LE, NH, false, L, N, 16, false);
constinit const NiPixelFormat NiPixelFormat::L8A8(FORMAT_TWO_CHANNEL, 16, TN, LE, NH, false,
    L, N, 8, false, A, N, 8, false);
// Both channels share one byte: 0xF3 holds luma 3 and alpha 15.
constinit const NiPixelFormat NiPixelFormat::L4A4(FORMAT_TWO_CHANNEL, 8, TN, LE, NH, false,
    L, N, 4, false, A, N, 4, false);
constinit const NiPixelFormat NiPixelFormat::UVWQ8888(FORMAT_BUMP, 32, TN, LE, NH, false,
    U, N, 8, true, V, N, 8, true, W, N, 8, true, Q, N, 8, true);
constinit const NiPixelFormat NiPixelFormat::UV1616(FORMAT_BUMP, 32, TN, LE, NH, false,
    U, N, 16, true, V, N, 16, true);
// U has 10 bits, V and W 11 each, so the shifts are 0, 10 and 21.
constinit const NiPixelFormat NiPixelFormat::UVW101111(FORMAT_BUMP, 32, TN, LE, NH, false,
    U, N, 10, true, V, N, 11, true, W, N, 11, true);
constinit const NiPixelFormat NiPixelFormat::UVLX8888(FORMAT_BUMPLUMA, 32, TN, LE, NH, false,
    U, N, 8, true, V, N, 8, true, L, N, 8, false, X, UK, 8, false);
constinit const NiPixelFormat NiPixelFormat::UVWA1010102(FORMAT_BUMP, 32, TN, LE, NH, false,
    U, N, 10, true, V, N, 10, true, W, N, 10, true, A, N, 2, false);
// The OPAQUE rows give a size and no meaning for the bits: a single padding slot as wide as the
// pixel. Even with width 0 that slot is not empty, so the component count is 1.
constinit const NiPixelFormat NiPixelFormat::OPAQUE0(FORMAT_ONE_CHANNEL, 0, TN, LE, NH, false, X, UK, 0, false);
constinit const NiPixelFormat NiPixelFormat::OPAQUE16(FORMAT_ONE_CHANNEL, 16, TN, LE, NH, false, X, UK, 16, false);
constinit const NiPixelFormat NiPixelFormat::OPAQUE32(FORMAT_ONE_CHANNEL, 32, TN, LE, NH, false, X, UK, 32, false);
constinit const NiPixelFormat NiPixelFormat::OPAQUE64(FORMAT_ONE_CHANNEL, 64, TN, LE, NH, false, X, UK, 64, false);
constinit const NiPixelFormat NiPixelFormat::D16(FORMAT_DEPTH_STENCIL, 16, TN, LE, NH, false, D, N, 16, false);
constinit const NiPixelFormat NiPixelFormat::D32(FORMAT_DEPTH_STENCIL, 32, TN, LE, NH, false, D, N, 32, false);
// Stencil is bit 0 and depth the 15 bits above it: 0x8001 holds stencil 1 and depth 0x4000.
constinit const NiPixelFormat NiPixelFormat::S1D15(FORMAT_DEPTH_STENCIL, 16, TN, LE, NH, false,
    S, N, 1, false, D, N, 15, false);
// Stencil is the low byte: 0x12345678 holds stencil 0x78 and depth 0x123456.
constinit const NiPixelFormat NiPixelFormat::S8D24(FORMAT_DEPTH_STENCIL, 32, TN, LE, NH, false,
    S, N, 8, false, D, N, 24, false);
// Same bit positions as S8D24, but the depth is a signed float, so the raw bits cannot be shared
// between the two.
constinit const NiPixelFormat NiPixelFormat::S8D24F(FORMAT_DEPTH_STENCIL, 32, TN, LE, NH, false,
    S, N, 8, false, D, FL, 24, true);
constinit const NiPixelFormat NiPixelFormat::X8D24(FORMAT_DEPTH_STENCIL, 32, TN, LE, NH, false,
    X, N, 8, false, D, N, 24, false);
// Depth keeps shift 8 as in S8D24; of the low byte, bits 0-3 are stencil and bits 4-7 padding.
constinit const NiPixelFormat NiPixelFormat::S4X4D24(FORMAT_DEPTH_STENCIL, 32, TN, LE, NH, false,
    S, N, 4, false, X, N, 4, false, D, N, 24, false);
// clang-format on

namespace {

// Holds addresses, not copies, so an entry and its named constant are the same object. Positions
// follow the definitions above; add a new format in both places and raise NUM_PREDEFINED.
constinit const NiPixelFormat* const s_apkPredefined[] = {
    &F::PAL4, &F::PALA4, &F::PAL8, &F::PALA8, &F::RGBA32, &F::RGB24, &F::RGBA16, &F::BGRA16,
    &F::BUMP16, &F::BUMPLUMA32, &F::DXT1, &F::DXT3, &F::DXT5, &F::RGBA128, &F::RGBA64, &F::RG64,
    &F::RG32, &F::R32, &F::R16, &F::RGBA128_BE, &F::RGBA64_BE, &F::R32_BE, &F::RG32_BE, &F::RG64_BE,
    &F::R16_BE, &F::RGBA16_BE, &F::BGRA16_BE, &F::BGR565_BE, &F::BGRA4444_BE, &F::I8, &F::A8, &F::BGR233,
    &F::BGRA2338, &F::RGB555, &F::BGR555, &F::BGR565, &F::RGBA5551, &F::BGRA5551, &F::BGRX5551, &F::BGRA4444,
    &F::BGRX4444, &F::BGR24, &F::BGRA32, &F::ARGB32, &F::BGRX32, &F::RGBX32, &F::RGBA1010102, &F::BGRA1010102,
    &F::RGBA1010102F, &F::GR1616, &F::BUMPLUMA556, &F::PAL8A8, &F::L8, &F::L16, &F::L8A8, &F::L4A4,
    &F::UVWQ8888, &F::UV1616, &F::UVW101111, &F::UVLX8888, &F::UVWA1010102, &F::OPAQUE0, &F::OPAQUE16, &F::OPAQUE32,
    &F::OPAQUE64, &F::D16, &F::D32, &F::S1D15, &F::S8D24, &F::S8D24F, &F::X8D24, &F::S4X4D24,
};
// Catches a missing or extra entry, but not two entries swapped or one listed twice.
static_assert(std::size(s_apkPredefined) == NiPixelFormat::NUM_PREDEFINED);

} // namespace

const NiPixelFormat* const* NiPixelFormat::GetPredefinedFormats()
{
    // The caller gets no length with the pointer and must stop at NUM_PREDEFINED. The array is
    // static, so the pointer stays valid and must not be freed.
    return s_apkPredefined;
}
