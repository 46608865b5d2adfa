// Mipmap chains made with a box filter, and bump maps made from height fields.
#include "engine/main/image/NiStandardImageLoader.h"

#include <algorithm>

namespace {

// True when every level of the image has the standard size of its chain (tables loaded from a file
// may differ) and room for its pixels.
bool HasStandardChain(const NiPixelData& image)
{
    // Each expected size comes from level 0, halved per level, rounded down and held at 1: a base
    // of 8 x 2 must be followed by 4 x 1, 2 x 1 and 1 x 1.
    const uint32_t width = image.GetWidth(0);
    const uint32_t height = image.GetHeight(0);
    for (uint32_t level = 0; level < image.GetNumMipmapLevels(); ++level) {
        const uint32_t w = std::max(1u, width >> level);
        const uint32_t h = std::max(1u, height >> level);
        // A level with spare bytes passes and only one too small fails, because the loops that
        // rely on this check walk the pixels without testing bounds.
        if (image.GetWidth(level) != w || image.GetHeight(level) != h ||
            image.GetSizeInBytes(level) < NiPixelData::ComputeLevelSize(image.GetPixelFormat(), w, h)) {
            return false;
        }
    }
    return true;
}

// One level from the level above it: each pixel the truncated average of its 2 x 2 block, or of its
// two neighbours when the level above is one pixel wide or high. Samples beyond an odd edge repeat
// the last row or column.
void FilterLevel(const uint8_t* in, uint32_t inWidth, uint32_t inHeight, uint8_t* out, uint32_t outWidth,
                 uint32_t outHeight, uint32_t bytes)
{
    // Clamping lets a caller ask for the second sample without checking the edge. An output 2 wide
    // made from an input 5 wide reads columns 0 to 3.
    auto at = [&](uint32_t x, uint32_t y) {
        return in + (size_t(std::min(y, inHeight - 1)) * inWidth + std::min(x, inWidth - 1)) * bytes;
    };
    for (uint32_t y = 0; y < outHeight; ++y) {
        // The output pointer runs on from row to row, so the rows of a level must be packed
        // without padding.
        for (uint32_t x = 0; x < outWidth; ++x, out += bytes) {
            if (inWidth == 1 && inHeight == 1) {
                std::copy(at(0, 0), at(0, 0) + bytes, out);
            } else if (inWidth == 1 || inHeight == 1) {
                // The pair lies along the side that is still longer than one pixel: in a column
                // one pixel wide, output row 3 averages input rows 6 and 7.
                const uint8_t* a = inWidth == 1 ? at(0, 2 * y) : at(2 * x, 0);
                const uint8_t* b = inWidth == 1 ? at(0, 2 * y + 1) : at(2 * x + 1, 0);
                for (uint32_t c = 0; c < bytes; ++c) {
                    out[c] = static_cast<uint8_t>((a[c] + b[c]) >> 1);
                }
            } else {
                const uint8_t* a = at(2 * x, 2 * y);
                const uint8_t* b = at(2 * x + 1, 2 * y);
                const uint8_t* c = at(2 * x, 2 * y + 1);
                const uint8_t* d = at(2 * x + 1, 2 * y + 1);
                for (uint32_t i = 0; i < bytes; ++i) {
                    // The bytes are promoted to int before adding, so the sum, at most 1020, can't
                    // overflow. Values 10, 11, 11 and 11 add up to 43 and give 10. Every byte is
                    // averaged alone, which only works for formats with one byte per channel.
                    out[i] = static_cast<uint8_t>((a[i] + b[i] + c[i] + d[i]) >> 2);
                }
            }
        }
    }
}

} // namespace

bool NiStandardImageLoader::NeedsRGB24ForMipmaps(const NiPixelFormat& format) const
{
    // Palettized pixels are indices, whose average would name an unrelated colour, so they have to
    // be expanded before filtering.
    return format == NiPixelFormat::PAL4 || format == NiPixelFormat::PAL8 || format == NiPixelFormat::RGB24;
}

bool NiStandardImageLoader::NeedsRGBA32ForMipmaps(const NiPixelFormat& format) const
{
    return format == NiPixelFormat::PALA4 || format == NiPixelFormat::PALA8 || format == NiPixelFormat::RGBA32;
}

bool NiStandardImageLoader::CanGenerateMipmaps(const NiPixelFormat& format) const
{
    return NeedsRGB24ForMipmaps(format) || NeedsRGBA32ForMipmaps(format);
}

NiPixelDataPtr NiStandardImageLoader::GenerateMipmapLevels(NiPixelData* source, NiPixelData* existing)
{
    // Null is returned for unusable input, for a format outside the two groups above, and when
    // allocation or conversion fails.
    if (!source || !source->HasStorage() || source->GetNumMipmapLevels() == 0) {
        return nullptr;
    }
    const NiPixelFormat* working = nullptr;
    if (NeedsRGB24ForMipmaps(source->GetPixelFormat())) {
        working = &NiPixelFormat::RGB24;
    } else if (NeedsRGBA32ForMipmaps(source->GetPixelFormat())) {
        working = &NiPixelFormat::RGBA32;
    } else {
        return nullptr;
    }

    NiPixelDataPtr chain;
    // A caller's image is reused only if it matches the source in base size and faces and is
    // already in the working format; its pixels are then overwritten. It may be the source itself,
    // in which case the conversion below is skipped.
    if (existing && existing->HasStorage() && existing->GetPixelFormat() == *working &&
        existing->GetNumMipmapLevels() >= 2 && existing->GetNumFaces() == source->GetNumFaces() &&
        existing->GetWidth(0) == source->GetWidth(0) && existing->GetHeight(0) == source->GetHeight(0) &&
        HasStandardChain(*existing)) {
        chain = existing;
    } else {
        chain = new NiPixelData(source->GetWidth(0), source->GetHeight(0), *working, 0, source->GetNumFaces());
        if (!chain->HasStorage()) {
            return nullptr;
        }
    }
    if (chain != source && !ConvertPixelDataFormat(chain, source, 0)) {
        return nullptr;
    }

    const uint32_t bytes = chain->GetPixelStride();
    for (uint32_t face = 0; face < chain->GetNumFaces(); ++face) {
        // Levels must be built in ascending order, since each reads the one just written; level 0
        // has to hold the converted pixels by now.
        for (uint32_t level = 1; level < chain->GetNumMipmapLevels(); ++level) {
            FilterLevel(chain->GetPixels(level - 1, face), chain->GetWidth(level - 1), chain->GetHeight(level - 1),
                        chain->GetPixels(level, face), chain->GetWidth(level), chain->GetHeight(level), bytes);
        }
    }
    return chain;
}

NiPixelDataPtr NiStandardImageLoader::ConvertHeightToBump(const NiPixelData* source, const NiPixelFormat& destination)
{
    // The standard chain matters here because the loops take their sizes from the source while
    // writing into a newly made image.
    if (!source || !source->HasStorage() || !HasStandardChain(*source)) {
        return nullptr;
    }
    const NiPixelFormat& format = source->GetPixelFormat();
    const NiPixelFormat* result = nullptr;
    // The requested destination only counts for RGB24 sources; an RGBA32 source gives BUMPLUMA32
    // whatever was asked for.
    if (format == NiPixelFormat::RGBA32) {
        result = &NiPixelFormat::BUMPLUMA32;
    } else if (format == NiPixelFormat::RGB24) {
        result = destination == NiPixelFormat::BUMPLUMA32 ? &NiPixelFormat::BUMPLUMA32 : &NiPixelFormat::BUMP16;
    } else {
        return nullptr;
    }
    NiPixelDataPtr bump = new NiPixelData(source->GetWidth(0), source->GetHeight(0), *result,
                                          source->GetNumMipmapLevels(), 1);
    if (!bump->HasStorage()) {
        return nullptr;
    }
    const uint32_t inBytes = source->GetPixelStride();
    const uint32_t outBytes = bump->GetPixelStride();
    for (uint32_t level = 0; level < source->GetNumMipmapLevels(); ++level) {
        const uint32_t width = source->GetWidth(level);
        const uint32_t height = source->GetHeight(level);
        const uint8_t* in = source->GetPixels(level, 0);
        uint8_t* out = bump->GetPixels(level, 0);
        // The height is the first byte of a pixel; the other colour bytes are ignored.
        auto heightAt = [&](uint32_t x, uint32_t y) { return in[(size_t(y) * width + x) * inBytes]; };
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x, out += outBytes) {
                const uint8_t h = heightAt(x, y);
                uint8_t du = 0;
                uint8_t dv = 0;
                // A side of one pixel has no neighbour, so its slope stays 0 and x - 1 can't wrap
                // below zero.
                if (width > 1) {
                    // The slope is the step to the next pixel, or from the previous one in the
                    // last column. It is stored modulo 256: going from 100 to 97 gives 253, the
                    // byte for -3.
                    du = static_cast<uint8_t>(x + 1 < width ? heightAt(x + 1, y) - h : h - heightAt(x - 1, y));
                }
                if (height > 1) {
                    dv = static_cast<uint8_t>(y + 1 < height ? heightAt(x, y + 1) - h : h - heightAt(x, y - 1));
                }
                out[0] = du;
                out[1] = dv;
                // Only the four-byte result has room for these: the source's fourth byte, or 255
                // when it has none, and then the height itself.
                if (outBytes == 4) {
                    out[2] = inBytes == 4 ? in[(size_t(y) * width + x) * 4 + 3] : 255;
                    out[3] = h;
                }
            }
        }
    }
    return bump;
}
