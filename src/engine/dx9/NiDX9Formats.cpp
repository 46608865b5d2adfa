/*
 * Answers questions about Direct3D formats and device types from constant tables. Name and bits
 * per pixel come from one list searched by value, depth and stencil bits from a second, shorter
 * one. Frame-buffer, display and device-type codes are used directly as array indices, so the
 * order of those tables must match the code numbers. Inputs outside a table get a fixed fallback
 * or false, and nothing here keeps state between calls.
 */
#include "engine/dx9/NiDX9Formats.h"

#include <iterator>

namespace {

// One row of the format list. A bit count of 0 marks formats that are listed for their name but
// have no per-pixel size given, such as the DXT ones.
struct FormatEntry {
    D3DFORMAT m_eFormat;
    const char* m_pcName;
    int32_t m_iBits;
};

// Makes the name from the constant's own spelling, so the two cannot drift apart.
#define NI_DX9_FORMAT(format, bits) {format, #format, bits}

// Every format the renderer names, with its bits per pixel.
constexpr FormatEntry kFormats[] = {
    NI_DX9_FORMAT(D3DFMT_R8G8B8, 24),
    NI_DX9_FORMAT(D3DFMT_A8R8G8B8, 32),
    NI_DX9_FORMAT(D3DFMT_X8R8G8B8, 32),
    NI_DX9_FORMAT(D3DFMT_R5G6B5, 16),
    NI_DX9_FORMAT(D3DFMT_X1R5G5B5, 16),
    NI_DX9_FORMAT(D3DFMT_A1R5G5B5, 16),
    NI_DX9_FORMAT(D3DFMT_A4R4G4B4, 16),
    NI_DX9_FORMAT(D3DFMT_R3G3B2, 8),
    NI_DX9_FORMAT(D3DFMT_A8, 8),
    NI_DX9_FORMAT(D3DFMT_A8R3G3B2, 16),
    NI_DX9_FORMAT(D3DFMT_X4R4G4B4, 16),
    NI_DX9_FORMAT(D3DFMT_A2B10G10R10, 32),
    NI_DX9_FORMAT(D3DFMT_A8B8G8R8, 32),
    NI_DX9_FORMAT(D3DFMT_X8B8G8R8, 32),
    NI_DX9_FORMAT(D3DFMT_G16R16, 32),
    NI_DX9_FORMAT(D3DFMT_A2R10G10B10, 32),
    NI_DX9_FORMAT(D3DFMT_A16B16G16R16, 64),
    NI_DX9_FORMAT(D3DFMT_A8P8, 16),
    NI_DX9_FORMAT(D3DFMT_P8, 8),
    NI_DX9_FORMAT(D3DFMT_L8, 8),
    NI_DX9_FORMAT(D3DFMT_A8L8, 16),
    NI_DX9_FORMAT(D3DFMT_A4L4, 8),
    NI_DX9_FORMAT(D3DFMT_V8U8, 16),
    NI_DX9_FORMAT(D3DFMT_L6V5U5, 16),
    NI_DX9_FORMAT(D3DFMT_X8L8V8U8, 32),
    NI_DX9_FORMAT(D3DFMT_Q8W8V8U8, 32),
    NI_DX9_FORMAT(D3DFMT_V16U16, 32),
    NI_DX9_FORMAT(D3DFMT_A2W10V10U10, 32),
    NI_DX9_FORMAT(D3DFMT_D16_LOCKABLE, 16),
    NI_DX9_FORMAT(D3DFMT_D32, 32),
    NI_DX9_FORMAT(D3DFMT_D15S1, 16),
    NI_DX9_FORMAT(D3DFMT_D24S8, 32),
    NI_DX9_FORMAT(D3DFMT_D24X8, 32),
    NI_DX9_FORMAT(D3DFMT_D24X4S4, 32),
    NI_DX9_FORMAT(D3DFMT_D16, 16),
    NI_DX9_FORMAT(D3DFMT_D32F_LOCKABLE, 32),
    NI_DX9_FORMAT(D3DFMT_D24FS8, 32),
    NI_DX9_FORMAT(D3DFMT_L16, 16),
    NI_DX9_FORMAT(D3DFMT_VERTEXDATA, 0),
    NI_DX9_FORMAT(D3DFMT_INDEX16, 16),
    NI_DX9_FORMAT(D3DFMT_INDEX32, 32),
    NI_DX9_FORMAT(D3DFMT_Q16W16V16U16, 64),
    NI_DX9_FORMAT(D3DFMT_R16F, 16),
    NI_DX9_FORMAT(D3DFMT_G16R16F, 32),
    NI_DX9_FORMAT(D3DFMT_A16B16G16R16F, 64),
    NI_DX9_FORMAT(D3DFMT_R32F, 32),
    NI_DX9_FORMAT(D3DFMT_G32R32F, 64),
    NI_DX9_FORMAT(D3DFMT_A32B32G32R32F, 128),
    NI_DX9_FORMAT(D3DFMT_CxV8U8, 16),
    NI_DX9_FORMAT(D3DFMT_MULTI2_ARGB8, 0),
    NI_DX9_FORMAT(D3DFMT_DXT1, 0),
    NI_DX9_FORMAT(D3DFMT_DXT2, 0),
    NI_DX9_FORMAT(D3DFMT_DXT3, 0),
    NI_DX9_FORMAT(D3DFMT_DXT4, 0),
    NI_DX9_FORMAT(D3DFMT_DXT5, 0),
    NI_DX9_FORMAT(D3DFMT_YUY2, 0),
    NI_DX9_FORMAT(D3DFMT_UYVY, 0),
    NI_DX9_FORMAT(D3DFMT_G8R8_G8B8, 0),
    NI_DX9_FORMAT(D3DFMT_R8G8_B8G8, 0),
};
// Adding or removing a row breaks the build here until this count is changed too; the header
// quotes the same number.
static_assert(std::size(kFormats) == 59);

#undef NI_DX9_FORMAT

// Linear search. Null means the format is not listed, which the callers turn into "UNKNOWN" or -1.
const FormatEntry* FindFormat(D3DFORMAT format)
{
    for (const FormatEntry& entry : kFormats) {
        if (entry.m_eFormat == format) {
            return &entry;
        }
    }
    return nullptr;
}

// Counts only bits that hold data: D24X8 is 24 and 0 here although it takes 32 bits per pixel, and
// D15S1 is 15 and 1.
struct DepthBits {
    D3DFORMAT m_eFormat;
    uint32_t m_uiDepth;
    uint32_t m_uiStencil;
};

constexpr DepthBits kDepthBits[] = {
    {D3DFMT_D16_LOCKABLE, 16, 0}, {D3DFMT_D16, 16, 0},   {D3DFMT_D32, 32, 0},     {D3DFMT_D15S1, 15, 1},
    {D3DFMT_D24S8, 24, 8},        {D3DFMT_D24X8, 24, 0}, {D3DFMT_D24X4S4, 24, 4},
};

// Indexed by NiDX9FrameBufferFormat.
constexpr D3DFORMAT kFrameBufferFormats[] = {
    D3DFMT_UNKNOWN,  D3DFMT_R8G8B8,   D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8,      D3DFMT_R5G6B5, D3DFMT_X1R5G5B5,
    D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_R3G3B2,   D3DFMT_A8,            D3DFMT_A8R3G3B2, D3DFMT_X4R4G4B4,
    D3DFMT_R16F,     D3DFMT_G16R16F,  D3DFMT_A16B16G16R16F, D3DFMT_R32F,      D3DFMT_G32R32F, D3DFMT_A32B32G32R32F,
};
// Catches a new code without a row, but not rows in the wrong order.
static_assert(std::size(kFrameBufferFormats) == FBFMT_NUM);

// Indexed by NiDX9FrameBufferFormat.
constexpr D3DFORMAT kDisplayFormats[] = {
    D3DFMT_UNKNOWN,  D3DFMT_R8G8B8,   D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,  D3DFMT_X1R5G5B5,
    D3DFMT_X1R5G5B5, D3DFMT_X4R4G4B4, D3DFMT_R3G3B2,   D3DFMT_UNKNOWN,  D3DFMT_UNKNOWN, D3DFMT_X4R4G4B4,
    D3DFMT_UNKNOWN,  D3DFMT_UNKNOWN,  D3DFMT_UNKNOWN,  D3DFMT_UNKNOWN,  D3DFMT_UNKNOWN, D3DFMT_UNKNOWN,
};
static_assert(std::size(kDisplayFormats) == FBFMT_NUM);

// What one device-type code stands for: the device type and the vertex-processing flags to create
// it with.
struct DeviceTypeCode {
    D3DDEVTYPE m_eType;
    DWORD m_uiVertexProcessing;
};

// The row number is the code, so rows must not be reordered.
constexpr DeviceTypeCode kDeviceTypes[] = {
    {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE},
    {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
    {D3DDEVTYPE_HAL, D3DCREATE_MIXED_VERTEXPROCESSING},
    {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
    {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
    {D3DDEVTYPE_REF, D3DCREATE_HARDWARE_VERTEXPROCESSING},
    {D3DDEVTYPE_REF, D3DCREATE_MIXED_VERTEXPROCESSING},
};
static_assert(std::size(kDeviceTypes) == NI_DX9_DEVICE_TYPE_CODES);

// Covers the pure-device flag (0x10) and the software (0x20), hardware (0x40) and mixed (0x80)
// vertex-processing flags.
constexpr DWORD kVertexProcessingBits = 0xF0;

} // namespace

// A namespace-scope const is local to its source file by default; the extern declaration in the
// header is what lets other files link to this array.
const D3DFORMAT g_aeNiDX9DepthStencilCandidates[NI_DX9_DEPTH_STENCIL_CANDIDATES] = {
    D3DFMT_D16_LOCKABLE, D3DFMT_D32,           D3DFMT_D15S1,  D3DFMT_D24S8, D3DFMT_D24X8,
    D3DFMT_D24X4S4,      D3DFMT_D32F_LOCKABLE, D3DFMT_D24FS8, D3DFMT_D16,
};

const char* NiDX9FormatName(D3DFORMAT format)
{
    const FormatEntry* entry = FindFormat(format);
    return entry ? entry->m_pcName : "UNKNOWN";
}

int32_t NiDX9BitsPerPixel(D3DFORMAT format)
{
    // D3DFMT_UNKNOWN has no row in the list, so without this test it would give -1 instead of 0.
    if (format == D3DFMT_UNKNOWN) {
        return 0;
    }
    const FormatEntry* entry = FindFormat(format);
    return entry ? entry->m_iBits : -1;
}

void NiDX9DepthStencilBits(D3DFORMAT format, uint32_t& depthBits, uint32_t& stencilBits)
{
    // Cleared first, so a format that matches no row leaves both outputs at 0 and not at the
    // caller's old values.
    depthBits = 0;
    stencilBits = 0;
    for (const DepthBits& entry : kDepthBits) {
        if (entry.m_eFormat == format) {
            depthBits = entry.m_uiDepth;
            stencilBits = entry.m_uiStencil;
            return;
        }
    }
}

D3DFORMAT NiDX9FrameBufferD3DFormat(uint32_t code)
{
    return code < FBFMT_NUM ? kFrameBufferFormats[code] : D3DFMT_UNKNOWN;
}

NiDX9FrameBufferFormat NiDX9FrameBufferFormatFromD3D(D3DFORMAT format)
{
    // Starts after code 0, whose row is D3DFMT_UNKNOWN. No format appears twice in the table, so
    // each code above 0 survives the trip to Direct3D and back.
    for (uint32_t code = FBFMT_R8G8B8; code < FBFMT_NUM; ++code) {
        if (kFrameBufferFormats[code] == format) {
            return NiDX9FrameBufferFormat(code);
        }
    }
    return FBFMT_UNKNOWN;
}

D3DFORMAT NiDX9DisplayFormatOf(uint32_t code)
{
    // This mapping cannot be reversed: codes 2 (A8R8G8B8) and 3 (X8R8G8B8) both give X8R8G8B8.
    return code < FBFMT_NUM ? kDisplayFormats[code] : D3DFMT_UNKNOWN;
}

bool NiDX9DeviceTypeFromCode(uint32_t code, D3DDEVTYPE& deviceType, DWORD& behaviorFlags)
{
    // Tested before any write, so a bad code leaves both outputs alone.
    if (code >= NI_DX9_DEVICE_TYPE_CODES) {
        return false;
    }
    deviceType = kDeviceTypes[code].m_eType;
    // Flags outside the mask are kept. With flags 0x46 and code 3, clearing leaves 0x06 and
    // software processing makes it 0x26.
    behaviorFlags = (behaviorFlags & ~kVertexProcessingBits) | kDeviceTypes[code].m_uiVertexProcessing;
    return true;
}
