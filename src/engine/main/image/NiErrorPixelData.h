#pragma once
// Placeholder images that a renderer shows in place of a texture it cannot create: 32 x 32 checker
// boards of two colours (the top-left and bottom-right 16 x 16 squares in the first), chosen by a
// negative code, built once in the current placeholder format and cached.
//
// Codes 0x80000000-0x80000009; the Direct3D 9 renderer asks for 0x80000004 / 0x80000006 for 2D
// textures and 0x80000007-0x80000009 for cube maps (six faces). Not locked: the cache and the format
// are set up and used from the render thread.

#include <cstdint>

class NiPixelData;
class NiPixelFormat;
class NiTexture;

class NiErrorPixelData {
public:
    static constexpr uint32_t NUM_CODES = 10;

    // Builds (or finds) the image for a code. The result belongs to the cache; take a reference.
    using BuilderFn = NiPixelData* (*)(NiTexture* texture, uint32_t code);

    // Null when bit 31 of the code is clear; otherwise what the builder hook gives.
    static NiPixelData* Get(NiTexture* texture, uint32_t code);
    // The standard checker boards; null for an index (code without bit 31) of 10 or more.
    static NiPixelData* DefaultBuilder(NiTexture* texture, uint32_t code);
    static void SetBuilder(BuilderFn builder);  // null puts DefaultBuilder back

    // The format of every placeholder (RGBA32 until set); changing it drops every cached image.
    static void SetPixelFormat(const NiPixelFormat& format);
    static const NiPixelFormat& GetPixelFormat();
    // Releases every cached image (core library shutdown).
    static void ReleaseAll();
};
