#pragma once
// Small Direct3D 9 format tables shared by the whole renderer: the published name and the bits per
// pixel of a D3DFORMAT, depth and stencil bits of a depth format, the renderer's frame-buffer format
// codes and its device-type codes.

#include <d3d9.h>

#include <cstdint>

// "D3DFMT_A8R8G8B8" and so on for the 59 formats the renderer names in its log texts; "UNKNOWN" for
// every other value, D3DFMT_UNKNOWN included.
const char* NiDX9FormatName(D3DFORMAT format);

// Bits per pixel: 0 for D3DFMT_UNKNOWN, D3DFMT_VERTEXDATA and the four-character-code formats, -1 for a
// value outside the named list.
int32_t NiDX9BitsPerPixel(D3DFORMAT format);

// Depth and stencil bits of a depth format. Floating-point depth formats (D32F_LOCKABLE, D24FS8) and
// every non-depth format give 0 and 0.
void NiDX9DepthStencilBits(D3DFORMAT format, uint32_t& depthBits, uint32_t& stencilBits);

// The depth/stencil formats an adapter description checks, in this order.
constexpr uint32_t NI_DX9_DEPTH_STENCIL_CANDIDATES = 9;
extern const D3DFORMAT g_aeNiDX9DepthStencilCandidates[NI_DX9_DEPTH_STENCIL_CANDIDATES];

// The renderer's frame-buffer format codes. 0 asks the renderer to choose one.
enum NiDX9FrameBufferFormat : uint32_t {
    FBFMT_UNKNOWN = 0,
    FBFMT_R8G8B8,
    FBFMT_A8R8G8B8,
    FBFMT_X8R8G8B8,
    FBFMT_R5G6B5,
    FBFMT_X1R5G5B5,
    FBFMT_A1R5G5B5,
    FBFMT_A4R4G4B4,
    FBFMT_R3G3B2,
    FBFMT_A8,
    FBFMT_A8R3G3B2,
    FBFMT_X4R4G4B4,
    FBFMT_R16F,
    FBFMT_G16R16F,
    FBFMT_A16B16G16R16F,
    FBFMT_R32F,
    FBFMT_G32R32F,
    FBFMT_A32B32G32R32F,
    FBFMT_NUM,
};

// The Direct3D format of a frame-buffer code (D3DFMT_UNKNOWN for 0 and out-of-range codes) and back.
D3DFORMAT NiDX9FrameBufferD3DFormat(uint32_t code);
NiDX9FrameBufferFormat NiDX9FrameBufferFormatFromD3D(D3DFORMAT format);
// The display (adapter) format a frame-buffer format is shown on: the same layout without alpha.
// D3DFMT_UNKNOWN for codes without one (the floating-point and alpha-only formats, 0, out of range).
D3DFORMAT NiDX9DisplayFormatOf(uint32_t code);

// Device-type codes of a creation request: 0 HAL + hardware + pure, 1 HAL + hardware, 2 HAL + mixed,
// 3 HAL + software, 4 REF + software, 5 REF + hardware, 6 REF + mixed. Clears the vertex-processing
// bits (0xF0) of `behaviorFlags` and sets the code's. False (nothing written) for any other code.
bool NiDX9DeviceTypeFromCode(uint32_t code, D3DDEVTYPE& deviceType, DWORD& behaviorFlags);
constexpr uint32_t NI_DX9_DEVICE_TYPE_CODES = 7;
