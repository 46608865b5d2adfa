// The Direct3D format tables: names, bits per pixel, depth and stencil bits, frame-buffer codes and
// device-type codes.
#include "engine/dx9/NiDX9Formats.h"

#include <gtest/gtest.h>

namespace {

// One row feeds both lookups, so a format's name and its bits per pixel are checked together. bits
// is signed because the size lookup answers -1 for a value it does not list.
struct FormatCase {
    D3DFORMAT format;
    const char* name;
    int32_t bits;
};

// Zero and -1 differ: DXT1 has a name but no size per pixel and gives 0, while D3DFMT_A1 is not
// listed and gives "UNKNOWN" with -1. D3DFMT_UNKNOWN stands between them, with the fallback name
// but a size of 0.
const FormatCase kFormatCases[] = {
    {D3DFMT_R8G8B8, "D3DFMT_R8G8B8", 24},
    {D3DFMT_A8R8G8B8, "D3DFMT_A8R8G8B8", 32},
    {D3DFMT_A16B16G16R16, "D3DFMT_A16B16G16R16", 64},
    {D3DFMT_R3G3B2, "D3DFMT_R3G3B2", 8},
    {D3DFMT_A8P8, "D3DFMT_A8P8", 16},
    {D3DFMT_A4L4, "D3DFMT_A4L4", 8},
    {D3DFMT_A2W10V10U10, "D3DFMT_A2W10V10U10", 32},
    {D3DFMT_D16_LOCKABLE, "D3DFMT_D16_LOCKABLE", 16},
    {D3DFMT_D24S8, "D3DFMT_D24S8", 32},
    {D3DFMT_D32F_LOCKABLE, "D3DFMT_D32F_LOCKABLE", 32},
    {D3DFMT_D24FS8, "D3DFMT_D24FS8", 32},
    {D3DFMT_L16, "D3DFMT_L16", 16},
    {D3DFMT_VERTEXDATA, "D3DFMT_VERTEXDATA", 0},
    {D3DFMT_INDEX16, "D3DFMT_INDEX16", 16},
    {D3DFMT_INDEX32, "D3DFMT_INDEX32", 32},
    {D3DFMT_Q16W16V16U16, "D3DFMT_Q16W16V16U16", 64},
    {D3DFMT_A32B32G32R32F, "D3DFMT_A32B32G32R32F", 128},
    {D3DFMT_CxV8U8, "D3DFMT_CxV8U8", 16},
    {D3DFMT_MULTI2_ARGB8, "D3DFMT_MULTI2_ARGB8", 0},
    {D3DFMT_DXT1, "D3DFMT_DXT1", 0},
    {D3DFMT_DXT5, "D3DFMT_DXT5", 0},
    {D3DFMT_R8G8_B8G8, "D3DFMT_R8G8_B8G8", 0},
    // Outside the named list.
    {D3DFMT_UNKNOWN, "UNKNOWN", 0},
    {D3DFMT_D32_LOCKABLE, "UNKNOWN", -1},
    {D3DFMT_A1, "UNKNOWN", -1},
    {static_cast<D3DFORMAT>(37), "UNKNOWN", -1},
    {static_cast<D3DFORMAT>(0x12345678), "UNKNOWN", -1},
};

} // namespace

TEST(NiDX9Formats, NamesAndBitsPerPixel)
{
    for (const FormatCase& c : kFormatCases) {
        EXPECT_STREQ(NiDX9FormatName(c.format), c.name) << "format " << c.format;
        EXPECT_EQ(NiDX9BitsPerPixel(c.format), c.bits) << "format " << c.format;
    }
}

TEST(NiDX9Formats, DepthAndStencilBits)
{
    struct Case {
        D3DFORMAT format;
        uint32_t depth;
        uint32_t stencil;
    };
    // The floating-point formats D32F_LOCKABLE and D24FS8 report 0 and 0, the same as a colour
    // format, although both count as 32 bits per pixel in the table above.
    const Case cases[] = {
        {D3DFMT_D16_LOCKABLE, 16, 0}, {D3DFMT_D16, 16, 0},        {D3DFMT_D32, 32, 0},
        {D3DFMT_D15S1, 15, 1},        {D3DFMT_D24S8, 24, 8},      {D3DFMT_D24X8, 24, 0},
        {D3DFMT_D24X4S4, 24, 4},      {D3DFMT_D32F_LOCKABLE, 0, 0}, {D3DFMT_D24FS8, 0, 0},
        {D3DFMT_A8R8G8B8, 0, 0},
    };
    for (const Case& c : cases) {
        // 99 is no expected answer, so the call must write both outputs, also when the result is
        // zero.
        uint32_t depth = 99;
        uint32_t stencil = 99;
        NiDX9DepthStencilBits(c.format, depth, stencil);
        EXPECT_EQ(depth, c.depth) << NiDX9FormatName(c.format);
        EXPECT_EQ(stencil, c.stencil) << NiDX9FormatName(c.format);
    }
}

TEST(NiDX9Formats, FrameBufferCodesMapBothWays)
{
    EXPECT_EQ(NiDX9FrameBufferD3DFormat(FBFMT_R8G8B8), D3DFMT_R8G8B8);
    EXPECT_EQ(NiDX9FrameBufferD3DFormat(FBFMT_X8R8G8B8), D3DFMT_X8R8G8B8);
    EXPECT_EQ(NiDX9FrameBufferD3DFormat(FBFMT_A32B32G32R32F), D3DFMT_A32B32G32R32F);
    EXPECT_EQ(NiDX9FrameBufferD3DFormat(0), D3DFMT_UNKNOWN);
    EXPECT_EQ(NiDX9FrameBufferD3DFormat(18), D3DFMT_UNKNOWN);
    // The round trip holds only while no two codes share a Direct3D format; otherwise the way back
    // could return just one of them.
    for (uint32_t code = FBFMT_R8G8B8; code < FBFMT_NUM; ++code) {
        EXPECT_EQ(NiDX9FrameBufferFormatFromD3D(NiDX9FrameBufferD3DFormat(code)), code);
    }
    EXPECT_EQ(NiDX9FrameBufferFormatFromD3D(D3DFMT_D24S8), FBFMT_UNKNOWN);
}

TEST(NiDX9Formats, DeviceTypeCodesReplaceOnlyTheVertexProcessingBits)
{
    struct Case {
        uint32_t code;
        D3DDEVTYPE type;
        DWORD processing;
    };
    // The values are Direct3D creation flags: 0x50 is hardware processing (0x40) with the pure
    // device bit (0x10), 0x20 is software and 0x80 is mixed.
    const Case cases[] = {
        {0, D3DDEVTYPE_HAL, 0x50}, {1, D3DDEVTYPE_HAL, 0x40}, {2, D3DDEVTYPE_HAL, 0x80}, {3, D3DDEVTYPE_HAL, 0x20},
        {4, D3DDEVTYPE_REF, 0x20}, {5, D3DDEVTYPE_REF, 0x40}, {6, D3DDEVTYPE_REF, 0x80},
    };
    for (const Case& c : cases) {
        D3DDEVTYPE type = D3DDEVTYPE_SW;
        // The flags start as 0x34. Code 1 must turn that into 0x44: the software and pure bits go,
        // and the multithreaded bit (0x4) stays.
        DWORD flags = D3DCREATE_MULTITHREADED | D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
        ASSERT_TRUE(NiDX9DeviceTypeFromCode(c.code, type, flags)) << c.code;
        EXPECT_EQ(type, c.type) << c.code;
        EXPECT_EQ(flags, DWORD(D3DCREATE_MULTITHREADED) | c.processing) << c.code;
    }
    // A code past the last one is refused and leaves both outputs as they were.
    D3DDEVTYPE type = D3DDEVTYPE_SW;
    DWORD flags = 0x1234;
    EXPECT_FALSE(NiDX9DeviceTypeFromCode(7, type, flags));
    EXPECT_EQ(type, D3DDEVTYPE_SW);
    EXPECT_EQ(flags, 0x1234u);
}
