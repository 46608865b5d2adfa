// Format choice for a texture's preferences per target platform, and conversion to that format.
// Nothing in the game calls these; they are kept for the tools that prepare textures per platform.
//
// Preferences (the texture's): pixel layout 0-14 (6: as the source) and alpha format 0 (none),
// 1 (one bit), 2 (smooth), 3 (as the source); the mipmap preference plays no part. "Has alpha" means a DXT or PALALPHA format, or a direct format with
// alpha bits: platforms 4 and 5 ask it of the alpha reference format, platform 6 of the source.
#include "engine/main/image/NiStandardImageLoader.h"

namespace {

using F = NiPixelFormat;

bool HasAlpha(const NiPixelFormat& format)
{
    return format.IsCompressed() || format.GetFormat() == F::FORMAT_PALALPHA ||
           (!format.IsPalettized() && format.GetBits(F::COMP_ALPHA) > 0);
}

// The source's own DXT kind, else DXT5 with alpha and DXT1 without.
const NiPixelFormat* DxtFor(const NiPixelFormat& source, bool alpha)
{
    switch (source.GetFormat()) {
    case F::FORMAT_DXT1:
        return &F::DXT1;
    case F::FORMAT_DXT3:
        return &F::DXT3;
    case F::FORMAT_DXT5:
        return &F::DXT5;
    default:
        return alpha ? &F::DXT5 : &F::DXT1;
    }
}

} // namespace

const NiPixelFormat* NiStandardImageLoader::ChooseFormat(uint32_t platform, const NiTexture::FormatPrefs& prefs,
                                                         const NiPixelFormat& alphaReference,
                                                         const NiPixelFormat& source)
{
    switch (platform) {
    case 0:
        if (prefs.m_ePixelLayout == 4 && (source.IsPalettized() || source.GetBitsPerPixel() == 16)) {
            return &F::RGBA32;
        }
        return &source;
    case 4:
        return ChooseFormatPlatform4(prefs, alphaReference, source);
    case 5:
        return ChooseFormatPlatform5(prefs, alphaReference, source);
    case 6:
        return ChooseFormatPlatform6(prefs, alphaReference, source);
    default:
        return nullptr;
    }
}

const NiPixelFormat* NiStandardImageLoader::ChooseFormatPlatform4(const NiTexture::FormatPrefs& prefs,
                                                                  const NiPixelFormat& alphaReference,
                                                                  const NiPixelFormat& source)
{
    const bool alpha = HasAlpha(alphaReference);
    switch (prefs.m_ePixelLayout) {
    case 0:
    case 5:
        return alpha ? &F::DXT5 : &F::DXT1;
    case 1:
        return alpha ? &F::BGRA4444 : &F::BGR565;
    case 3:
        return DxtFor(source, alpha);
    case 4:
        return &F::BUMPLUMA32;
    case 6:
        if (source.IsPalettized() || source.IsCompressed()) {
            return DxtFor(source, alpha);
        }
        if (source.GetBitsPerPixel() == 16) {
            return alpha ? &F::BGRA4444 : &F::BGR565;
        }
        if (source.GetBitsPerPixel() == 64) {
            return &F::RGBA64;
        }
        return source.GetBitsPerPixel() == 128 ? &F::RGBA128 : &F::BGRA32;
    case 13:
        return &F::RGBA64;
    case 14:
        return &F::RGBA128;
    default:  // 2, 7-12 and anything else
        return &F::BGRA32;
    }
}

const NiPixelFormat* NiStandardImageLoader::ChooseFormatPlatform5(const NiTexture::FormatPrefs& prefs,
                                                                  const NiPixelFormat& alphaReference,
                                                                  const NiPixelFormat& source)
{
    const uint32_t alphaFormat = prefs.m_eAlphaFmt;
    const bool alpha = HasAlpha(alphaReference);
    const bool smooth = alphaFormat == 2;
    switch (prefs.m_ePixelLayout) {
    case 0:
    case 5:
        return smooth ? &F::DXT5 : &F::DXT1;
    case 1:
        return alpha ? &F::BGRA4444 : &F::BGR565;
    case 3:
        return DxtFor(source, smooth);
    case 4:
        return &F::BUMPLUMA32;
    case 6:
        if (source.IsPalettized() || source.IsCompressed()) {
            return DxtFor(source, smooth);
        }
        if (source.GetBitsPerPixel() == 16) {
            switch (alphaFormat) {
            case 0:
                return &F::BGR565;
            case 1:
            case 2:
                return &F::BGRA4444;
            default:
                return alpha ? &F::BGRA4444 : &F::BGR565;
            }
        }
        if (source == F::RGBA64 || source == F::RGBA64_BE) {
            return &F::RGBA64_BE;
        }
        if (source == F::RGBA128 || source == F::RGBA128_BE) {
            return &F::RGBA128_BE;
        }
        return &F::ARGB32;
    case 12:
    case 13:
        return &F::RGBA64_BE;
    case 14:
        return &F::RGBA128_BE;
    default:  // 2, 7-11 and anything else
        return &F::ARGB32;
    }
}

const NiPixelFormat* NiStandardImageLoader::ChooseFormatPlatform6(const NiTexture::FormatPrefs& prefs,
                                                                  const NiPixelFormat&, const NiPixelFormat& source)
{
    const uint32_t alphaFormat = prefs.m_eAlphaFmt;
    const bool alpha = HasAlpha(source);
    const bool smooth = alphaFormat == 2;
    switch (prefs.m_ePixelLayout) {
    case 0:
    case 5:
        return smooth ? &F::DXT5 : &F::DXT1;
    case 1:
        return alphaFormat == 1 ? &F::BGRA5551 : smooth ? &F::BGRA4444 : &F::BGR565;
    case 2:
        return alphaFormat == 0 ? &F::BGRX32 : &F::BGRA32;
    case 3:
        return DxtFor(source, smooth);
    case 4:
        return &F::BUMPLUMA32;
    case 6:
        if (source.IsPalettized() || source.IsCompressed()) {
            return DxtFor(source, smooth);
        }
        if (source.GetBitsPerPixel() == 16) {
            switch (alphaFormat) {
            case 0:
                return &F::BGR565;
            case 1:
                return &F::BGRA5551;
            case 2:
                return &F::BGRA4444;
            default:
                return alpha ? &F::BGRA4444 : &F::BGR565;
            }
        }
        if (source.GetBitsPerPixel() == 32) {
            switch (alphaFormat) {
            case 0:
                return &F::BGRX32;
            case 1:
            case 2:
                return &F::BGRA32;
            default:
                if (source.GetFormat() == F::FORMAT_RGB) {
                    return &F::BGRX32;
                }
                return source.GetFormat() == F::FORMAT_RGBA ? &F::BGRA32 : &source;
            }
        }
        return &source;
    case 7:
        return alphaFormat == 0 ? &F::L8 : &F::A8;
    case 8:
        return &F::R16;
    case 9:
        return &F::R32;
    case 10:
        return &F::RG32;
    case 11:
        return &F::RG64;
    case 12:
    case 13:
        return &F::RGBA64;
    case 14:
        return &F::RGBA128;
    default:
        return &source;
    }
}

NiPixelDataPtr NiStandardImageLoader::ConvertForPlatform(uint32_t platform, const NiTexture::FormatPrefs& prefs,
                                                         NiPixelData* source, const NiPixelFormat& sourceFormat)
{
    if (!source || !source->HasStorage()) {
        return nullptr;
    }
    const NiPixelFormat* format = ChooseFormat(platform, prefs, source->GetPixelFormat(), sourceFormat);
    if (!format) {
        return nullptr;
    }
    if (*format == source->GetPixelFormat()) {
        return source;
    }
    if (!CanConvertPixelData(source->GetPixelFormat(), *format)) {
        return nullptr;
    }
    NiPixelDataPtr result = new NiPixelData(source->GetWidth(0), source->GetHeight(0), *format,
                                            source->GetNumMipmapLevels(), source->GetNumFaces());
    if (!result->HasStorage() || !ConvertPixelDataFormat(result, source, -1)) {
        return nullptr;
    }
    return result;
}
