#include "engine/main/image/NiDXTDecompressor.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

uint16_t ReadU16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

Rgba Widen565(uint16_t value)
{
    return {static_cast<uint8_t>((value >> 11) << 3), static_cast<uint8_t>(((value >> 5) & 0x3F) << 2),
            static_cast<uint8_t>((value & 0x1F) << 3), 255};
}

// The four colours of an 8-byte colour block.
void DecodePalette(const uint8_t* block, bool threeColourMode, Rgba (&colours)[4])
{
    const uint16_t c0 = ReadU16(block);
    const uint16_t c1 = ReadU16(block + 2);
    const Rgba a = Widen565(c0);
    const Rgba b = Widen565(c1);
    colours[0] = a;
    colours[1] = b;
    if (!threeColourMode || c0 > c1) {
        colours[2] = {static_cast<uint8_t>((2 * a.r + b.r) / 3), static_cast<uint8_t>((2 * a.g + b.g) / 3),
                      static_cast<uint8_t>((2 * a.b + b.b) / 3), 255};
        colours[3] = {static_cast<uint8_t>((a.r + 2 * b.r) / 3), static_cast<uint8_t>((a.g + 2 * b.g) / 3),
                      static_cast<uint8_t>((a.b + 2 * b.b) / 3), 255};
    } else {
        colours[2] = {static_cast<uint8_t>((a.r + b.r) / 2), static_cast<uint8_t>((a.g + b.g) / 2),
                      static_cast<uint8_t>((a.b + b.b) / 2), 255};
        colours[3] = colours[2];
        colours[3].a = 0;
    }
}

// The sixteen alphas of an 8-byte DXT5 alpha block, row by row.
void DecodeDxt5Alpha(const uint8_t* block, uint8_t (&alphas)[16])
{
    const uint32_t a0 = block[0];
    const uint32_t a1 = block[1];
    uint8_t table[8] = {static_cast<uint8_t>(a0), static_cast<uint8_t>(a1)};
    if (a0 > a1) {
        for (uint32_t i = 1; i <= 6; ++i) {
            table[i + 1] = static_cast<uint8_t>(((7 - i) * a0 + i * a1) / 7);
        }
    } else {
        for (uint32_t i = 1; i <= 4; ++i) {
            table[i + 1] = static_cast<uint8_t>(((5 - i) * a0 + i * a1) / 5);
        }
        table[6] = 0;
        table[7] = 255;
    }
    uint64_t bits = 0;
    for (int i = 5; i >= 0; --i) {
        bits = (bits << 8) | block[2 + i];
    }
    for (uint32_t p = 0; p < 16; ++p) {
        alphas[p] = table[(bits >> (3 * p)) & 7];
    }
}

} // namespace

NiDXTDecompressor::NiDXTDecompressor()
{
    for (uint32_t b = 0; b < 256; ++b) {
        m_aucAlphaPairs[b][0] = static_cast<uint8_t>((b & 15) * 17);
        m_aucAlphaPairs[b][1] = static_cast<uint8_t>((b >> 4) * 17);
    }
}

NiPixelDataPtr NiDXTDecompressor::Decompress(const NiPixelData* source) const
{
    if (!source || !source->HasStorage() || !source->GetPixelFormat().IsCompressed()) {
        return nullptr;
    }
    const NiPixelFormat::Format kind = source->GetPixelFormat().GetFormat();
    const uint32_t blockBytes = kind == NiPixelFormat::FORMAT_DXT1 ? 8 : 16;
    NiPixelDataPtr result = new NiPixelData(source->GetWidth(0), source->GetHeight(0), NiPixelFormat::RGBA32,
                                            source->GetNumMipmapLevels(), source->GetNumFaces());
    if (!result->HasStorage() || result->GetNumMipmapLevels() != source->GetNumMipmapLevels()) {
        return nullptr;
    }

    for (uint32_t face = 0; face < source->GetNumFaces(); ++face) {
        for (uint32_t level = 0; level < source->GetNumMipmapLevels(); ++level) {
            const uint32_t width = result->GetWidth(level);
            const uint32_t height = result->GetHeight(level);
            if (source->GetWidth(level) != width || source->GetHeight(level) != height) {
                return nullptr;  // tables from a file that do not form a chain
            }
            const uint8_t* in = source->GetPixels(level, face);
            const uint8_t* end = in + source->GetSizeInBytes(level);
            uint8_t* out = result->GetPixels(level, face);
            const uint32_t pitch = width * 4;
            for (uint32_t by = 0; by < height; by += 4) {
                for (uint32_t bx = 0; bx < width; bx += 4, in += blockBytes) {
                    if (end - in < static_cast<ptrdiff_t>(blockBytes)) {
                        return nullptr;
                    }
                    uint8_t alphas[16];
                    const uint8_t* colourBlock = in;
                    if (kind == NiPixelFormat::FORMAT_DXT3) {
                        for (uint32_t i = 0; i < 8; ++i) {
                            alphas[2 * i] = m_aucAlphaPairs[in[i]][0];
                            alphas[2 * i + 1] = m_aucAlphaPairs[in[i]][1];
                        }
                        colourBlock = in + 8;
                    } else if (kind == NiPixelFormat::FORMAT_DXT5) {
                        DecodeDxt5Alpha(in, alphas);
                        colourBlock = in + 8;
                    }
                    Rgba colours[4];
                    DecodePalette(colourBlock, kind == NiPixelFormat::FORMAT_DXT1, colours);
                    const uint32_t rows = std::min(4u, height - by);
                    const uint32_t columns = std::min(4u, width - bx);
                    for (uint32_t y = 0; y < rows; ++y) {
                        const uint8_t indices = colourBlock[4 + y];
                        uint8_t* pixel = out + (by + y) * pitch + bx * 4;
                        for (uint32_t x = 0; x < columns; ++x, pixel += 4) {
                            Rgba colour = colours[(indices >> (2 * x)) & 3];
                            if (kind != NiPixelFormat::FORMAT_DXT1) {
                                colour.a = alphas[y * 4 + x];
                            }
                            std::memcpy(pixel, &colour, 4);
                        }
                    }
                }
            }
        }
    }
    return result;
}
