// Format choice for a texture's preferences per target platform (one table of rules per platform),
// and conversion to that format.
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

// One choice by the alpha preference (0-2, and 3 for "as the source" and anything above) and by
// whether the platform's alpha question is answered yes; null stands for the source's own format.
struct Pick {
    const NiPixelFormat* m_apFormat[4][2];  // [preference][has alpha]

    const NiPixelFormat* Get(uint32_t alphaFormat, bool alpha, const NiPixelFormat& source) const
    {
        const NiPixelFormat* format = m_apFormat[alphaFormat < 3 ? alphaFormat : 3][alpha ? 1 : 0];
        return format ? format : &source;
    }
};

constexpr Pick Same(const NiPixelFormat* format)
{
    return {{{format, format}, {format, format}, {format, format}, {format, format}}};
}

constexpr Pick ByAlpha(const NiPixelFormat* yes, const NiPixelFormat* no)
{
    return {{{no, yes}, {no, yes}, {no, yes}, {no, yes}}};
}

// By the preference; "as the source" by the alpha question.
constexpr Pick ByPref(const NiPixelFormat* none, const NiPixelFormat* oneBit, const NiPixelFormat* smooth,
                      const NiPixelFormat* sourceAlpha, const NiPixelFormat* sourceNoAlpha)
{
    return {{{none, none}, {oneBit, oneBit}, {smooth, smooth}, {sourceNoAlpha, sourceAlpha}}};
}

// The smooth-alpha preference (2) against all others.
constexpr Pick BySmooth(const NiPixelFormat* smooth, const NiPixelFormat* other)
{
    return ByPref(other, other, smooth, other, other);
}

constexpr uint32_t kLayouts = 15;
constexpr uint32_t kLayoutDxt = 3;     // the source's own DXT kind, else the platform's DXT pick
constexpr uint32_t kLayoutSource = 6;  // follows the source (see PlatformRule)

// A platform's rules. Layout 6 ("as the source"): a palettized or compressed source takes the DXT
// rule, a 16-bit one the 16-bit pick, any other the platform's rule for wide sources.
struct PlatformRule {
    bool m_bAlphaOfSource;  // the alpha question asked of the source, else of the alpha reference
    Pick m_akLayout[kLayouts];  // layouts 3 and 6 are answered by the rules below
    Pick m_kOther;              // any layout above 14
    Pick m_kDxt;
    Pick m_kSource16;
    const NiPixelFormat* (*m_pfnWideSource)(const NiPixelFormat& source, uint32_t alphaFormat);
};

const NiPixelFormat* WideSource4(const NiPixelFormat& source, uint32_t)
{
    if (source.GetBitsPerPixel() == 64) {
        return &F::RGBA64;
    }
    return source.GetBitsPerPixel() == 128 ? &F::RGBA128 : &F::BGRA32;
}

const NiPixelFormat* WideSource5(const NiPixelFormat& source, uint32_t)
{
    if (source == F::RGBA64 || source == F::RGBA64_BE) {
        return &F::RGBA64_BE;
    }
    if (source == F::RGBA128 || source == F::RGBA128_BE) {
        return &F::RGBA128_BE;
    }
    return &F::ARGB32;
}

const NiPixelFormat* WideSource6(const NiPixelFormat& source, uint32_t alphaFormat)
{
    if (source.GetBitsPerPixel() != 32) {
        return &source;
    }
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

constexpr Pick kUnused = Same(nullptr);

const PlatformRule kPlatform4 = {
    false,
    {ByAlpha(&F::DXT5, &F::DXT1), ByAlpha(&F::BGRA4444, &F::BGR565), Same(&F::BGRA32), kUnused,
     Same(&F::BUMPLUMA32), ByAlpha(&F::DXT5, &F::DXT1), kUnused, Same(&F::BGRA32), Same(&F::BGRA32),
     Same(&F::BGRA32), Same(&F::BGRA32), Same(&F::BGRA32), Same(&F::BGRA32), Same(&F::RGBA64), Same(&F::RGBA128)},
    Same(&F::BGRA32),
    ByAlpha(&F::DXT5, &F::DXT1),
    ByAlpha(&F::BGRA4444, &F::BGR565),
    &WideSource4,
};

const PlatformRule kPlatform5 = {
    false,
    {BySmooth(&F::DXT5, &F::DXT1), ByAlpha(&F::BGRA4444, &F::BGR565), Same(&F::ARGB32), kUnused,
     Same(&F::BUMPLUMA32), BySmooth(&F::DXT5, &F::DXT1), kUnused, Same(&F::ARGB32), Same(&F::ARGB32),
     Same(&F::ARGB32), Same(&F::ARGB32), Same(&F::ARGB32), Same(&F::RGBA64_BE), Same(&F::RGBA64_BE),
     Same(&F::RGBA128_BE)},
    Same(&F::ARGB32),
    BySmooth(&F::DXT5, &F::DXT1),
    ByPref(&F::BGR565, &F::BGRA4444, &F::BGRA4444, &F::BGRA4444, &F::BGR565),
    &WideSource5,
};

const PlatformRule kPlatform6 = {
    true,
    {BySmooth(&F::DXT5, &F::DXT1), ByPref(&F::BGR565, &F::BGRA5551, &F::BGRA4444, &F::BGR565, &F::BGR565),
     ByPref(&F::BGRX32, &F::BGRA32, &F::BGRA32, &F::BGRA32, &F::BGRA32), kUnused, Same(&F::BUMPLUMA32),
     BySmooth(&F::DXT5, &F::DXT1), kUnused, ByPref(&F::L8, &F::A8, &F::A8, &F::A8, &F::A8), Same(&F::R16),
     Same(&F::R32), Same(&F::RG32), Same(&F::RG64), Same(&F::RGBA64), Same(&F::RGBA64), Same(&F::RGBA128)},
    Same(nullptr),
    BySmooth(&F::DXT5, &F::DXT1),
    ByPref(&F::BGR565, &F::BGRA5551, &F::BGRA4444, &F::BGRA4444, &F::BGR565),
    &WideSource6,
};

// The source's own DXT kind, else the platform's pick.
const NiPixelFormat* DxtFor(const PlatformRule& rule, uint32_t alphaFormat, bool alpha, const NiPixelFormat& source)
{
    switch (source.GetFormat()) {
    case F::FORMAT_DXT1:
        return &F::DXT1;
    case F::FORMAT_DXT3:
        return &F::DXT3;
    case F::FORMAT_DXT5:
        return &F::DXT5;
    default:
        return rule.m_kDxt.Get(alphaFormat, alpha, source);
    }
}

const NiPixelFormat* Choose(const PlatformRule& rule, const NiTexture::FormatPrefs& prefs,
                            const NiPixelFormat& alphaReference, const NiPixelFormat& source)
{
    const uint32_t layout = prefs.m_ePixelLayout;
    const uint32_t alphaFormat = prefs.m_eAlphaFmt;
    const bool alpha = HasAlpha(rule.m_bAlphaOfSource ? source : alphaReference);
    if (layout == kLayoutDxt) {
        return DxtFor(rule, alphaFormat, alpha, source);
    }
    if (layout == kLayoutSource) {
        if (source.IsPalettized() || source.IsCompressed()) {
            return DxtFor(rule, alphaFormat, alpha, source);
        }
        if (source.GetBitsPerPixel() == 16) {
            return rule.m_kSource16.Get(alphaFormat, alpha, source);
        }
        return rule.m_pfnWideSource(source, alphaFormat);
    }
    return (layout < kLayouts ? rule.m_akLayout[layout] : rule.m_kOther).Get(alphaFormat, alpha, source);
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
    return Choose(kPlatform4, prefs, alphaReference, source);
}

const NiPixelFormat* NiStandardImageLoader::ChooseFormatPlatform5(const NiTexture::FormatPrefs& prefs,
                                                                  const NiPixelFormat& alphaReference,
                                                                  const NiPixelFormat& source)
{
    return Choose(kPlatform5, prefs, alphaReference, source);
}

const NiPixelFormat* NiStandardImageLoader::ChooseFormatPlatform6(const NiTexture::FormatPrefs& prefs,
                                                                  const NiPixelFormat& alphaReference,
                                                                  const NiPixelFormat& source)
{
    return Choose(kPlatform6, prefs, alphaReference, source);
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
