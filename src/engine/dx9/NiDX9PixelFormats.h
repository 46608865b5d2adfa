#pragma once
// Engine pixel formats and Direct3D 9 formats, both ways. Every renderer part that hands a surface
// or texture format to Direct3D, or describes a surface to the engine, goes through these two.
//
// A pixel format made here (or by the texture-format tables) carries its Direct3D format as renderer
// hint; a format with a hint converts back to exactly that format, whatever its layout says.

#include "engine/main/image/NiPixelFormat.h"

#include <d3d9.h>

// The Direct3D format of an engine pixel format: the renderer hint when set, otherwise worked out
// from the kind, bits per pixel and channel masks. D3DFMT_UNKNOWN for a layout Direct3D 9 lacks.
D3DFORMAT NiDX9GetD3DFormat(const NiPixelFormat& format);

// A new engine pixel format for a Direct3D format: a copy of the engine layout of that format (an
// empty layout of kind FORMAT_UNKNOWN for formats without one), with the Direct3D format as
// renderer hint and extra data 0.
NiPixelFormat NiDX9CreatePixelFormat(D3DFORMAT format);
