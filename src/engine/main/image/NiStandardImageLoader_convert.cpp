// Conversion between pixel formats: which pairs can be converted, the per-pixel routines and the
// conversion of whole images.
//
// Channels are moved through a description of each format (mask, shift and loss of red, green, blue
// and alpha): Widen brings a channel to 8 bits by shifting (no bit replication: a 5-bit 31 becomes
// 248) and Narrow takes 8 bits back into a channel. 16- and 32-bit pixels are read and written as
// little-endian words, 24-bit pixels as three bytes, 4-bit indices high nibble first.
#include "engine/main/image/NiStandardImageLoader.h"

#include <cstring>

namespace {

using Format = NiPixelFormat;

constexpr NiPixelFormat::Component CHANNELS[4] = {NiPixelFormat::COMP_RED, NiPixelFormat::COMP_GREEN,
                                                  NiPixelFormat::COMP_BLUE, NiPixelFormat::COMP_ALPHA};
enum { RED, GREEN, BLUE, ALPHA };

struct ChannelDesc {
    uint32_t mask[4];
    uint32_t shift[4];
    int loss[4];  // 8 - width; negative for channels wider than 8 bits

    explicit ChannelDesc(const NiPixelFormat& format)
    {
        for (int c = 0; c < 4; ++c) {
            mask[c] = format.GetMask(CHANNELS[c]);
            shift[c] = format.GetShift(CHANNELS[c]);
            loss[c] = 8 - static_cast<int>(format.GetBits(CHANNELS[c]));
        }
    }
    uint8_t Widen(uint32_t pixel, int c) const
    {
        const uint32_t value = shift[c] < 32 ? (pixel & mask[c]) >> shift[c] : 0;
        return static_cast<uint8_t>(loss[c] >= 0 ? value << loss[c] : value >> -loss[c]);
    }
    uint32_t Narrow(uint32_t value, int c) const
    {
        const uint32_t scaled = loss[c] >= 0 ? value >> loss[c] : value << -loss[c];
        return shift[c] < 32 ? (scaled << shift[c]) & mask[c] : 0;
    }
};

// One level of one face, as a routine sees it.
struct Level {
    uint32_t pixels;
    uint8_t* destination;
    uint32_t destinationSize;
    const uint8_t* source;
    uint32_t sourceSize;
};

// What a routine needs of the two formats; built once per conversion.
struct Conversion {
    ChannelDesc source;
    ChannelDesc destination;
    uint32_t sourceBytes;       // bytes per source pixel (0 for 4-bit indices)
    uint32_t destinationBytes;  // bytes per destination pixel
    bool sourceIsBGR;           // 24-bit sources: red mask 0xFF0000 and green mask 0xFF00
    bool destinationRedLow;     // 24-bit destinations: red mask 0xFF (else 0xFF0000)
    uint32_t table[256];        // palette sources: finished destination pixels
    NiPalette::Entry palette[256];  // palette sources: entries, missing ones zero

    Conversion(const NiPixelFormat& from, const NiPixelFormat& to)
        : source(from), destination(to), sourceBytes(from.GetBitsPerPixel() / 8u),
          destinationBytes(to.GetBitsPerPixel() / 8u),
          sourceIsBGR(source.mask[RED] == 0xFF0000 && source.mask[GREEN] == 0xFF00),
          destinationRedLow(destination.mask[RED] == 0xFF), table(), palette()
    {
    }
};

using Routine = void (*)(const Conversion& conversion, const Level& level);

uint32_t Load(const uint8_t* p, uint32_t bytes)
{
    uint32_t value = 0;
    std::memcpy(&value, p, bytes > 4 ? 4 : bytes);
    return value;
}

void Store(uint8_t* p, uint32_t value, uint32_t bytes)
{
    std::memcpy(p, &value, bytes > 4 ? 4 : bytes);
}

// The index of pixel i of a palettized level: a byte, or a nibble high first. Indices beyond the
// level's bytes (the odd last pixel of a 4-bit level) read as 0.
uint8_t IndexAt(const Conversion& conversion, const Level& level, uint32_t i)
{
    if (conversion.sourceBytes == 1) {
        return level.source[i];
    }
    const uint32_t byte = i / 2;
    if (byte >= level.sourceSize) {
        return 0;
    }
    return (i & 1) ? (level.source[byte] & 0x0F) : (level.source[byte] >> 4);
}

void PaletteToPacked(const Conversion& conversion, const Level& level)
{
    uint8_t* out = level.destination;
    for (uint32_t i = 0; i < level.pixels; ++i, out += conversion.destinationBytes) {
        Store(out, conversion.table[IndexAt(conversion, level, i)], conversion.destinationBytes);
    }
}

void PaletteTo24(const Conversion& conversion, const Level& level)
{
    uint8_t* out = level.destination;
    for (uint32_t i = 0; i < level.pixels; ++i, out += 3) {
        const NiPalette::Entry& entry = conversion.palette[IndexAt(conversion, level, i)];
        out[0] = conversion.destinationRedLow ? entry.m_ucRed : entry.m_ucBlue;
        out[1] = entry.m_ucGreen;
        out[2] = conversion.destinationRedLow ? entry.m_ucBlue : entry.m_ucRed;
    }
}

// Bytes red, green, blue (and alpha) narrowed into a 16- or 32-bit destination.
void BytesToPacked(const Conversion& conversion, const Level& level)
{
    const ChannelDesc& d = conversion.destination;
    const uint8_t* in = level.source;
    uint8_t* out = level.destination;
    const bool hasAlpha = conversion.sourceBytes == 4;
    for (uint32_t i = 0; i < level.pixels; ++i, in += conversion.sourceBytes, out += conversion.destinationBytes) {
        const uint32_t value = d.Narrow(in[0], RED) | d.Narrow(in[1], GREEN) | d.Narrow(in[2], BLUE) |
                               d.Narrow(hasAlpha ? in[3] : 255, ALPHA);
        Store(out, value, conversion.destinationBytes);
    }
}

// Bytes 0, 1, 2 of an RGB24 or RGBA32 source in the destination's red-blue order.
void BytesTo24(const Conversion& conversion, const Level& level)
{
    const uint8_t* in = level.source;
    uint8_t* out = level.destination;
    for (uint32_t i = 0; i < level.pixels; ++i, in += conversion.sourceBytes, out += 3) {
        out[0] = conversion.destinationRedLow ? in[0] : in[2];
        out[1] = in[1];
        out[2] = conversion.destinationRedLow ? in[2] : in[0];
    }
}

// Every channel widened from the source and narrowed into the destination (same pixel size).
void PackedToPacked(const Conversion& conversion, const Level& level)
{
    const ChannelDesc& s = conversion.source;
    const ChannelDesc& d = conversion.destination;
    const uint8_t* in = level.source;
    uint8_t* out = level.destination;
    for (uint32_t i = 0; i < level.pixels; ++i, in += conversion.sourceBytes, out += conversion.destinationBytes) {
        const uint32_t pixel = Load(in, conversion.sourceBytes);
        uint32_t value = 0;
        for (int c = 0; c < 4; ++c) {
            value |= d.Narrow(s.Widen(pixel, c), c);
        }
        Store(out, value, conversion.destinationBytes);
    }
}

// U, V (and luminance) bytes through the destination's red, green and alpha channels. The predefined
// bump formats have no colour channels, so this gives zeros between them.
void BumpToBump(const Conversion& conversion, const Level& level)
{
    const ChannelDesc& d = conversion.destination;
    const uint8_t* in = level.source;
    uint8_t* out = level.destination;
    const bool hasLuma = conversion.sourceBytes == 4;
    for (uint32_t i = 0; i < level.pixels; ++i, in += conversion.sourceBytes, out += conversion.destinationBytes) {
        const uint32_t value = d.Narrow(in[0], RED) | d.Narrow(in[1], GREEN) | d.Narrow(hasLuma ? in[2] : 255, ALPHA);
        Store(out, value, conversion.destinationBytes);
    }
}

// A 16- or 32-bit source widened into RGBA32 bytes (alpha 255 without an alpha channel) or RGB24.
void PackedToBytes(const Conversion& conversion, const Level& level)
{
    const ChannelDesc& s = conversion.source;
    const bool hasAlpha = s.mask[ALPHA] != 0;
    const uint8_t* in = level.source;
    uint8_t* out = level.destination;
    for (uint32_t i = 0; i < level.pixels; ++i, in += conversion.sourceBytes, out += conversion.destinationBytes) {
        const uint32_t pixel = Load(in, conversion.sourceBytes);
        out[0] = s.Widen(pixel, RED);
        out[1] = s.Widen(pixel, GREEN);
        out[2] = s.Widen(pixel, BLUE);
        if (conversion.destinationBytes == 4) {
            out[3] = hasAlpha ? s.Widen(pixel, ALPHA) : 255;
        }
    }
}

// A 24-bit source into RGBA32 (alpha 255) or RGB24, red first: swapped when the source is BGR.
void Bytes24ToBytes(const Conversion& conversion, const Level& level)
{
    const bool swap = conversion.sourceIsBGR;
    const uint8_t* in = level.source;
    uint8_t* out = level.destination;
    for (uint32_t i = 0; i < level.pixels; ++i, in += 3, out += conversion.destinationBytes) {
        out[0] = swap ? in[2] : in[0];
        out[1] = in[1];
        out[2] = swap ? in[0] : in[2];
        if (conversion.destinationBytes == 4) {
            out[3] = 255;
        }
    }
}

bool IsColourKind(const NiPixelFormat& format)
{
    return format.GetFormat() == Format::FORMAT_RGB || format.GetFormat() == Format::FORMAT_RGBA;
}

bool IsBumpKind(const NiPixelFormat& format)
{
    return format.GetFormat() == Format::FORMAT_BUMP || format.GetFormat() == Format::FORMAT_BUMPLUMA;
}

bool Is16Or32(const NiPixelFormat& format)
{
    return format.GetBitsPerPixel() == 16 || format.GetBitsPerPixel() == 32;
}

bool IsAny32BitRGBA(const NiPixelFormat& format)
{
    return format == Format::RGBA32 || format == Format::BGRA32 || format == Format::ARGB32;
}

// The routine for a pair of formats (first matching rule), or null.
Routine ChooseRoutine(const NiPixelFormat& s, const NiPixelFormat& d)
{
    const bool colour = IsColourKind(d);
    const uint32_t dBits = d.GetBitsPerPixel();
    if (s.IsPalettized() && s.GetBitsPerPixel() != 4 && s.GetBitsPerPixel() != 8) {
        return nullptr;  // indices are read as nibbles or bytes only
    }
    if ((s == Format::PAL4 || s == Format::PAL8 || s == Format::PALA4 || s == Format::PALA8) && colour &&
        (dBits == 32 || (dBits == 16 && s.GetBitsPerPixel() == 8))) {
        return PaletteToPacked;
    }
    if (s.IsPalettized() && colour && dBits == 24) {
        return PaletteTo24;
    }
    if (s == Format::RGB24 && colour && Is16Or32(d)) {
        return BytesToPacked;
    }
    if (s == Format::RGB24 && colour && dBits == 24) {
        return BytesTo24;
    }
    if (IsAny32BitRGBA(s) && IsAny32BitRGBA(d)) {
        return PackedToPacked;
    }
    if (s == Format::RGBA32 && colour && Is16Or32(d)) {
        return BytesToPacked;
    }
    if (s == Format::RGBA32 && colour && dBits == 24) {
        return BytesTo24;
    }
    if ((s == Format::BUMP16 || s == Format::BUMPLUMA32) && IsBumpKind(d) && Is16Or32(d)) {
        return BumpToBump;
    }
    if ((s == Format::RGBA16 && d == Format::BGRA16) || (s == Format::BGRA16 && d == Format::RGBA16)) {
        return PackedToPacked;
    }
    if (IsColourKind(s) && Is16Or32(s) && (d == Format::RGBA32 || d == Format::RGB24)) {
        return PackedToBytes;
    }
    if (IsColourKind(s) && s.GetBitsPerPixel() == 24 && d == Format::RGBA32) {
        return Bytes24ToBytes;
    }
    if (IsColourKind(s) && s.GetBitsPerPixel() == 24 && d == Format::RGB24) {
        const uint32_t red = s.GetMask(Format::COMP_RED);
        const bool sourceIsBGR = red == 0xFF0000 && s.GetMask(Format::COMP_GREEN) == 0xFF00;
        return red == 0xFF || sourceIsBGR ? Bytes24ToBytes : nullptr;
    }
    return nullptr;
}

// The source's palette (missing entries zero) and, for packed destinations, the finished pixels.
void PreparePalette(Conversion& conversion, const NiPalette& palette, bool keepAlpha)
{
    const uint32_t count = palette.GetNumEntries() < 256 ? palette.GetNumEntries() : 256;
    if (count > 0) {
        std::memcpy(conversion.palette, palette.GetEntries(), count * sizeof(NiPalette::Entry));
    }
    const ChannelDesc& d = conversion.destination;
    for (uint32_t i = 0; i < 256; ++i) {
        const NiPalette::Entry& entry = conversion.palette[i];
        conversion.table[i] = d.Narrow(entry.m_ucRed, RED) | d.Narrow(entry.m_ucGreen, GREEN) |
                              d.Narrow(entry.m_ucBlue, BLUE) | d.Narrow(keepAlpha ? entry.m_ucAlpha : 255, ALPHA);
    }
}

// Gives the destination the source's palette: assigned into its own, or a new copy.
void CopyPalette(NiPixelData& destination, const NiPalette& palette)
{
    if (NiPalette* own = destination.GetPalette(); own && own != &palette) {
        *own = palette;
    } else if (!own) {
        destination.SetPalette(new NiPalette(palette));
    }
}

void CopyLevels(NiPixelData& destination, const NiPixelData& source, uint32_t first, uint32_t last)
{
    for (uint32_t face = 0; face < destination.GetNumFaces(); ++face) {
        for (uint32_t level = first; level <= last; ++level) {
            std::memcpy(destination.GetPixels(level, face), source.GetPixels(level, face),
                        destination.GetSizeInBytes(level));
        }
    }
}

bool IsPowerOfTwo(uint32_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

} // namespace

bool NiStandardImageLoader::CanConvertPixelData(const NiPixelFormat& s, const NiPixelFormat& d) const
{
    if (s == d) {
        return true;
    }
    if (d.IsCompressed()) {
        return false;
    }
    if (s.GetLittleEndian() != d.GetLittleEndian()) {
        return s.FunctionallyEquivalent(d);
    }
    const uint32_t dBits = d.GetBitsPerPixel();
    if (dBits == 24) {
        const uint32_t red = d.GetMask(Format::COMP_RED);
        if (d.GetMask(Format::COMP_GREEN) != 0xFF00 || (red != 0xFF && red != 0xFF0000)) {
            return false;
        }
    }
    const bool colour = IsColourKind(d);
    if (s == Format::PAL4 || s == Format::PALA4) {
        return colour ? (dBits == 24 || dBits == 32) : (d == Format::PAL4 || d == Format::PALA4);
    }
    if (s == Format::PAL8 || s == Format::PALA8) {
        return colour ? (dBits == 16 || dBits == 24 || dBits == 32) : (d == Format::PAL8 || d == Format::PALA8);
    }
    if (s == Format::RGB24 || s == Format::RGBA32 || s.IsCompressed()) {
        return (colour || IsBumpKind(d)) && (dBits == 16 || dBits == 24 || dBits == 32);
    }
    if (s == Format::BUMP16 || s == Format::BUMPLUMA32) {
        return IsBumpKind(d) && (dBits == 16 || dBits == 24 || dBits == 32);
    }
    if (s == Format::RGBA16 || s == Format::BGRA16) {
        const uint32_t red = d.GetMask(Format::COMP_RED);
        const uint32_t blue = d.GetMask(Format::COMP_BLUE);
        return dBits == 16 && d.GetMask(Format::COMP_ALPHA) == 0x8000 && d.GetMask(Format::COMP_GREEN) == 0x3E0 &&
               ((red == 0x1F && blue == 0x7C00) || (red == 0x7C00 && blue == 0x1F));
    }
    if (IsAny32BitRGBA(d)) {
        return IsAny32BitRGBA(s);
    }
    return false;
}

bool NiStandardImageLoader::ConvertPixelDataFormat(NiPixelData* destination, const NiPixelData* source, int32_t level)
{
    if (!destination || !source || !destination->HasStorage() || !source->HasStorage() ||
        destination == source) {
        return false;
    }
    NiPixelData& p = *destination;
    const NiPixelData& q = *source;
    if (p.GetWidth(0) != q.GetWidth(0) || p.GetHeight(0) != q.GetHeight(0) || p.GetNumFaces() != q.GetNumFaces()) {
        return false;
    }
    uint32_t first = 0;
    uint32_t last = 0;
    if (level < 0) {
        if (q.GetNumMipmapLevels() < p.GetNumMipmapLevels() || p.GetNumMipmapLevels() == 0) {
            return false;
        }
        last = p.GetNumMipmapLevels() - 1;
    } else {
        const auto only = static_cast<uint32_t>(level);
        if (only >= p.GetNumMipmapLevels() || only >= q.GetNumMipmapLevels()) {
            return false;
        }
        first = last = only;
    }
    // Both images must lay the converted levels out alike before a byte moves.
    for (uint32_t l = first; l <= last; ++l) {
        if (p.GetWidth(l) != q.GetWidth(l) || p.GetHeight(l) != q.GetHeight(l)) {
            return false;
        }
    }

    const NiPixelFormat& s = q.GetPixelFormat();
    const NiPixelFormat& d = p.GetPixelFormat();
    auto sameSizes = [&] {
        for (uint32_t l = first; l <= last; ++l) {
            if (p.GetSizeInBytes(l) != q.GetSizeInBytes(l)) {
                return false;
            }
        }
        return true;
    };
    if (s == d) {
        if (!sameSizes()) {
            return false;
        }
        CopyLevels(p, q, first, last);
        if (q.GetPalette()) {
            CopyPalette(p, *q.GetPalette());
        }
        return true;
    }
    if (d.IsCompressed()) {
        return false;
    }
    if (d.GetBitsPerPixel() == 24) {
        const uint32_t red = d.GetMask(Format::COMP_RED);
        if (d.GetMask(Format::COMP_GREEN) != 0xFF00 || (red != 0xFF && red != 0xFF0000)) {
            return false;
        }
    }
    if (s.IsPalettized() && !q.GetPalette()) {
        return false;
    }
    if (s.IsPalettized() && d.IsPalettized()) {
        const bool addAlpha = (s == Format::PAL4 && d == Format::PALA4) || (s == Format::PAL8 && d == Format::PALA8);
        const bool dropAlpha = (s == Format::PALA4 && d == Format::PAL4) || (s == Format::PALA8 && d == Format::PAL8);
        if ((!addAlpha && !dropAlpha) || !sameSizes()) {
            return false;
        }
        CopyLevels(p, q, first, last);
        const NiPalette& palette = *q.GetPalette();
        if (addAlpha) {
            CopyPalette(p, palette);
            if (p.GetPalette()->GetNumEntries() > 0) {
                p.GetPalette()->GetEntries()[0].m_ucAlpha = 255;
            }
        } else {
            // A palette without alpha of the first 16 or 256 entries.
            const uint32_t entries = s.GetBitsPerPixel() == 4 ? 16 : 256;
            NiPalette::Entry copied[256] = {};
            const uint32_t available = palette.GetNumEntries() < entries ? palette.GetNumEntries() : entries;
            if (available > 0) {
                std::memcpy(copied, palette.GetEntries(), available * sizeof(NiPalette::Entry));
            }
            p.SetPalette(new NiPalette(false, entries, copied));
        }
        return true;
    }

    const Routine routine = ChooseRoutine(s, d);
    if (!routine) {
        return false;
    }
    // Every level must hold what its pixels need on both sides.
    for (uint32_t l = first; l <= last; ++l) {
        if (p.GetSizeInBytes(l) < NiPixelData::ComputeLevelSize(d, p.GetWidth(l), p.GetHeight(l)) ||
            q.GetSizeInBytes(l) < NiPixelData::ComputeLevelSize(s, q.GetWidth(l), q.GetHeight(l))) {
            return false;
        }
    }
    Conversion conversion(s, d);
    if (s.IsPalettized()) {
        PreparePalette(conversion, *q.GetPalette(), s.GetFormat() == Format::FORMAT_PALALPHA);
    }
    for (uint32_t face = 0; face < p.GetNumFaces(); ++face) {
        for (uint32_t l = first; l <= last; ++l) {
            const Level work = {p.GetWidth(l) * p.GetHeight(l), p.GetPixels(l, face), p.GetSizeInBytes(l),
                                q.GetPixels(l, face), q.GetSizeInBytes(l)};
            routine(conversion, work);
        }
    }
    return true;
}

NiPixelDataPtr NiStandardImageLoader::ConvertPixelData(NiPixelData* source, const NiPixelFormat& destination,
                                                       NiPixelData* existing, bool mipmap)
{
    if (!source || !source->HasStorage()) {
        return nullptr;
    }
    // `current` is the image the next step works on; `held` keeps an image made on the way alive
    // (the caller's own images are only borrowed).
    NiPixelData* current = source;
    NiPixelDataPtr held;

    if (current->GetPixelFormat().GetLittleEndian() != destination.GetLittleEndian()) {
        if (!current->GetPixelFormat().FunctionallyEquivalent(destination)) {
            return nullptr;
        }
        if (existing == current) {
            if (!current->SwapByteOrder()) {
                return nullptr;
            }
        } else {
            NiPixelDataPtr copy = new NiPixelData(*current);
            if (!copy->HasStorage() || !copy->SwapByteOrder()) {
                return nullptr;
            }
            held = copy;
            current = held;
        }
    }

    if (current->GetPixelFormat().IsCompressed() &&
        current->GetPixelFormat().GetFormat() != destination.GetFormat()) {
        NiPixelDataPtr expanded = m_kDecompressor.Decompress(current);
        if (!expanded) {
            return nullptr;
        }
        held = expanded;
        current = held;
    }

    const bool colourOrBump = IsColourKind(destination) || IsBumpKind(destination);
    if (mipmap && current->GetNumMipmapLevels() == 1 && IsPowerOfTwo(current->GetWidth(0)) &&
        IsPowerOfTwo(current->GetHeight(0)) && colourOrBump) {
        if (NiPixelDataPtr chain = GenerateMipmapLevels(current, existing)) {
            held = chain;
            current = held;
        }
    }

    if (existing && existing->GetPixelFormat() == destination && (!mipmap || existing->GetNumMipmapLevels() > 1)) {
        if (existing == current || ConvertPixelDataFormat(existing, current, -1)) {
            return existing;
        }
    }

    if (IsBumpKind(destination)) {
        if (NiPixelDataPtr bump = ConvertHeightToBump(current, destination)) {
            held = bump;
            current = held;
        }
    }

    // An image made on the way (expanded, mipmapped, swapped) that already has the destination format
    // is the answer: a copy of it into a new image would hold the same bytes.
    if (held && current == held && held != existing && current->GetPixelFormat() == destination) {
        return held;
    }
    NiPixelDataPtr result = new NiPixelData(current->GetWidth(0), current->GetHeight(0), destination,
                                            current->GetNumMipmapLevels(), current->GetNumFaces());
    if (!result->HasStorage() || !ConvertPixelDataFormat(result, current, -1)) {
        return nullptr;
    }
    return result;
}
