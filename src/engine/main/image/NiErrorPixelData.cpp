#include "engine/main/image/NiErrorPixelData.h"

#include "engine/main/image/NiPixelData.h"

#include <cstring>

namespace {

// Two equal colours make a plain single-coloured square instead of a checker board.
struct Placeholder {
    uint8_t colour1[4];  // red, green, blue, alpha: each 0 or 255
    uint8_t colour2[4];
    uint32_t faces;
};

// Indexed by the code without bit 31.
constexpr Placeholder PLACEHOLDERS[NiErrorPixelData::NUM_CODES] = {
    {{255, 0, 255, 255}, {255, 0, 255, 255}, 1},  // 0x80000000
    {{0, 0, 255, 255}, {255, 255, 0, 255}, 1},    // 0x80000001
    {{0, 255, 0, 255}, {255, 0, 0, 255}, 6},      // 0x80000002
    {{0, 255, 255, 255}, {255, 255, 0, 255}, 1},  // 0x80000003
    {{255, 0, 0, 255}, {255, 255, 0, 255}, 1},    // 0x80000004
    {{255, 0, 255, 255}, {255, 0, 255, 255}, 1},  // 0x80000005
    {{0, 255, 255, 255}, {0, 255, 255, 255}, 1},  // 0x80000006
    {{0, 255, 0, 255}, {255, 255, 0, 255}, 6},    // 0x80000007
    {{0, 255, 0, 255}, {255, 0, 255, 255}, 6},    // 0x80000008
    {{0, 255, 0, 255}, {0, 255, 255, 255}, 6},    // 0x80000009
};

constexpr uint32_t SIDE = 32;
constexpr uint32_t SQUARE = 16;

NiErrorPixelData::BuilderFn s_pfnBuilder = &NiErrorPixelData::DefaultBuilder;
NiPixelFormat s_kFormat;
bool s_bFormatSet = false;  // until set, the placeholders are RGBA32
// A non-null entry holds one reference owned by the cache; callers receive the bare pointer.
NiPixelData* s_apkCache[NiErrorPixelData::NUM_CODES] = {};

uint32_t PackColour(const NiPixelFormat& format, const uint8_t (&colour)[4])
{
    constexpr NiPixelFormat::Component channels[4] = {NiPixelFormat::COMP_RED, NiPixelFormat::COMP_GREEN,
                                                      NiPixelFormat::COMP_BLUE, NiPixelFormat::COMP_ALPHA};
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t shift = format.GetShift(channels[i]);
        // A component placed at bit 32 or above cannot be shifted into the 32-bit value, so it
        // stays 0.
        if (shift < 32) {
            // Masking alone is enough to narrow a colour because it is 0 or 255: for mask 0xF800,
            // 255 << 11 = 0x7F800 is cut to 0xF800, full red.
            value |= (uint32_t(colour[i]) << shift) & format.GetMask(channels[i]);
        }
    }
    return value;
}

NiPixelData* Build(const Placeholder& placeholder)
{
    const NiPixelFormat& format = NiErrorPixelData::GetPixelFormat();
    auto* image = new NiPixelData(SIDE, SIDE, format, 1, placeholder.faces);
    if (!image->HasStorage()) {
        // The image is returned even without pixels, so DefaultBuilder can take its reference
        // without a null test.
        return image;
    }
    const uint32_t values[2] = {PackColour(format, placeholder.colour1), PackColour(format, placeholder.colour2)};
    const uint32_t stride = image->GetPixelStride();
    const uint32_t stored = stride < 4 ? stride : 4;  // wider pixels get zeros above the 32-bit value
    for (uint32_t face = 0; face < image->GetNumFaces(); ++face) {
        uint8_t* out = image->GetPixels(0, face);
        std::memset(out, 0, image->GetSizeInBytes(0));
        if (stride == 0) {
            continue;  // block-compressed or below 8 bits: left blank
        }
        for (uint32_t row = 0; row < SIDE; ++row) {
            for (uint32_t column = 0; column < SIDE; ++column, out += stride) {
                // Row 3, column 20 compares 0 with 1 and gets the second colour; row 20, column 20
                // compares 1 with 1 and gets the first.
                const uint32_t value = values[row / SQUARE == column / SQUARE ? 0 : 1];
                for (uint32_t b = 0; b < stored; ++b) {
                    out[b] = static_cast<uint8_t>(value >> (8 * b));
                }
            }
        }
    }
    return image;
}

} // namespace

NiPixelData* NiErrorPixelData::Get(NiTexture* texture, uint32_t code)
{
    if ((code & 0x80000000u) == 0) {
        return nullptr;
    }
    if (!s_pfnBuilder) {
        s_pfnBuilder = &DefaultBuilder;
    }
    return s_pfnBuilder(texture, code);
}

NiPixelData* NiErrorPixelData::DefaultBuilder(NiTexture*, uint32_t code)
{
    const uint32_t index = code & 0x7FFFFFFFu;
    if (index >= NUM_CODES) {
        return nullptr;
    }
    if (!s_apkCache[index]) {
        s_apkCache[index] = Build(PLACEHOLDERS[index]);
        // This reference keeps the image alive after callers drop theirs, until ReleaseAll gives
        // it up.
        s_apkCache[index]->IncRefCount();
    }
    return s_apkCache[index];
}

void NiErrorPixelData::SetBuilder(BuilderFn builder)
{
    s_pfnBuilder = builder ? builder : &DefaultBuilder;
}

void NiErrorPixelData::SetPixelFormat(const NiPixelFormat& format)
{
    s_kFormat = format;
    s_bFormatSet = true;
    // Cached images are in the old format, so they are dropped and rebuilt on the next request.
    // Holders of their own reference keep the old image.
    ReleaseAll();
}

const NiPixelFormat& NiErrorPixelData::GetPixelFormat()
{
    return s_bFormatSet ? s_kFormat : NiPixelFormat::RGBA32;
}

void NiErrorPixelData::ReleaseAll()
{
    for (NiPixelData*& entry : s_apkCache) {
        if (entry) {
            NiPixelData* old = entry;
            // Cleared before the release, so the cache never points at an image that is being
            // destroyed.
            entry = nullptr;
            old->DecRefCount();
        }
    }
}
