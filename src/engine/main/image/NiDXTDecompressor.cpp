/*
 * Decodes block-compressed images into plain 32-bit pixels. Decompress allocates the result, then
 * hands each level of each face to ExpandLevel, which walks the 4 x 4 blocks, gets four colours
 * from DecodePalette and, depending on the kind, sixteen alphas from the nibble table or
 * DecodeDxt5Alpha. Colour and alpha are merged per pixel with a mask. The nibble table is filled
 * in the constructor and only read afterwards.
 */
#include "engine/main/image/NiDXTDecompressor.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

// Pixels are built as words whose bytes in memory are red, green, blue, alpha.
static_assert(std::endian::native == std::endian::little, "RGBA32 pixels are built as little-endian words");

constexpr uint32_t ALPHA_MASK = 0xFF000000u;

// Joins the bytes by hand, low byte first, so the block pointer needs no alignment.
uint16_t ReadU16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Each argument must fit in 8 bits; a larger one would spill into the next channel.
uint32_t Pixel(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

// The four colours of an 8-byte colour block, as RGBA32 pixels.
void DecodePalette(const uint8_t* block, bool threeColourMode, uint32_t (&colours)[4])
{
    const uint16_t c0 = ReadU16(block);
    const uint16_t c1 = ReadU16(block + 2);
    // 5:6:5 widened by shifting.
    const uint32_t r0 = (c0 >> 11) << 3, g0 = ((c0 >> 5) & 0x3F) << 2, b0 = (c0 & 0x1F) << 3;
    const uint32_t r1 = (c1 >> 11) << 3, g1 = ((c1 >> 5) & 0x3F) << 2, b1 = (c1 & 0x1F) << 3;
    colours[0] = Pixel(r0, g0, b0, 255);
    colours[1] = Pixel(r1, g1, b1, 255);
    // The order of the raw endpoints selects the mode. With 0xF800 then 0x001F, colour 2 has red
    // 165 and blue 82; with the two exchanged in a DXT1 block, it has 124 of each and colour 3 is
    // its transparent copy. Equal endpoints also take the second branch.
    if (!threeColourMode || c0 > c1) {
        colours[2] = Pixel((2 * r0 + r1) / 3, (2 * g0 + g1) / 3, (2 * b0 + b1) / 3, 255);
        colours[3] = Pixel((r0 + 2 * r1) / 3, (g0 + 2 * g1) / 3, (b0 + 2 * b1) / 3, 255);
    } else {
        colours[2] = Pixel((r0 + r1) / 2, (g0 + g1) / 2, (b0 + b1) / 2, 255);
        colours[3] = colours[2] & ~ALPHA_MASK;
    }
}

// The sixteen alphas of an 8-byte DXT5 alpha block, row by row, as the alpha byte of a pixel word.
void DecodeDxt5Alpha(const uint8_t* block, uint32_t (&alphas)[16])
{
    const uint32_t a0 = block[0];
    const uint32_t a1 = block[1];
    uint32_t table[8] = {a0, a1};
    // Endpoints 255 and 0 give a ramp of 218 down to 36 in entries 2 to 7. Endpoints 0 and 255
    // give 51 to 204 in entries 2 to 5, leaving two entries for exact 0 and 255. Equal endpoints
    // take the second form.
    if (a0 > a1) {
        for (uint32_t i = 1; i <= 6; ++i) {
            table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        }
    } else {
        for (uint32_t i = 1; i <= 4; ++i) {
            table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        }
        table[6] = 0;
        table[7] = 255;
    }
    uint64_t bits = 0;
    // Starting from the last byte leaves block[2] lowest, so pixel 0 has bits 0-2. One 48-bit
    // value is needed because indices cross bytes: pixel 2 uses bits 6-8.
    for (int i = 5; i >= 0; --i) {
        bits = (bits << 8) | block[2 + i];
    }
    for (uint32_t p = 0; p < 16; ++p, bits >>= 3) {
        alphas[p] = table[bits & 7] << 24;
    }
}

using AlphaPairs = uint8_t[256][2];

// One level of one face, from blocks of the given kind; false when the source runs out. A template,
// so that the kind costs nothing inside the block loop.
template <NiPixelFormat::Format Kind>
bool ExpandLevel(const uint8_t* in, const uint8_t* end, uint8_t* out, uint32_t width, uint32_t height,
                 const AlphaPairs& alphaPairs)
{
    constexpr bool DXT1 = Kind == NiPixelFormat::FORMAT_DXT1;
    constexpr ptrdiff_t BLOCK_BYTES = DXT1 ? 8 : 16;
    // DXT1 keeps the colours' own alpha; DXT3 and DXT5 replace it.
    constexpr uint32_t KEEP = DXT1 ? 0xFFFFFFFFu : ~ALPHA_MASK;
    const uint32_t pitch = width * 4;
    for (uint32_t by = 0; by < height; by += 4) {
        for (uint32_t bx = 0; bx < width; bx += 4, in += BLOCK_BYTES) {
            // Tested before the block is touched, and the source pointer moves only after a whole
            // block, so it never passes the end.
            if (end - in < BLOCK_BYTES) {
                return false;
            }
            uint32_t alphas[16] = {};  // DXT1: none
            if constexpr (Kind == NiPixelFormat::FORMAT_DXT3) {
                for (uint32_t i = 0; i < 8; ++i) {
                    // The low nibble belongs to the left pixel: a byte of 0xF0 gives alpha 0, then
                    // 255.
                    alphas[2 * i] = uint32_t(alphaPairs[in[i]][0]) << 24;
                    alphas[2 * i + 1] = uint32_t(alphaPairs[in[i]][1]) << 24;
                }
            } else if constexpr (Kind == NiPixelFormat::FORMAT_DXT5) {
                DecodeDxt5Alpha(in, alphas);
            }
            const uint8_t* colourBlock = DXT1 ? in : in + 8;
            uint32_t colours[4];
            DecodePalette(colourBlock, DXT1, colours);
            const uint32_t rows = std::min(4u, height - by);
            // The input still advances by a full block at an edge. For a 5 x 5 image the last
            // block supplies one row of 4 bytes.
            const uint32_t columnBytes = std::min(4u, width - bx) * 4;
            for (uint32_t y = 0; y < rows; ++y) {
                const uint32_t indices = colourBlock[4 + y];
                const uint32_t* rowAlphas = alphas + 4 * y;
                uint32_t row[4];
                for (uint32_t x = 0; x < 4; ++x) {
                    // Two bits per pixel, leftmost pixel lowest: an index byte of 0xE4 picks
                    // colours 0, 1, 2, 3.
                    row[x] = (colours[(indices >> (2 * x)) & 3] & KEEP) | (rowAlphas[x] & ~KEEP);
                }
                std::memcpy(out + (by + y) * pitch + bx * 4, row, columnBytes);
            }
        }
    }
    return true;
}

} // namespace

NiDXTDecompressor::NiDXTDecompressor()
{
    for (uint32_t b = 0; b < 256; ++b) {
        // Multiplying by 17 spreads 0-15 evenly over 0-255: 0xA3 gives 51 and 170.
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
    NiPixelDataPtr result = new NiPixelData(source->GetWidth(0), source->GetHeight(0), NiPixelFormat::RGBA32,
                                            source->GetNumMipmapLevels(), source->GetNumFaces());
    // The new image may lack pixels or hold fewer levels than requested, and the loops below index
    // it by the source's counts.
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
            // The limit is this level's own size, so a short level fails instead of reading on
            // into the next one.
            const uint8_t* end = in + source->GetSizeInBytes(level);
            uint8_t* out = result->GetPixels(level, face);
            bool expanded = false;
            switch (kind) {
            case NiPixelFormat::FORMAT_DXT1:
                expanded = ExpandLevel<NiPixelFormat::FORMAT_DXT1>(in, end, out, width, height, m_aucAlphaPairs);
                break;
            case NiPixelFormat::FORMAT_DXT3:
                expanded = ExpandLevel<NiPixelFormat::FORMAT_DXT3>(in, end, out, width, height, m_aucAlphaPairs);
                break;
            // Whatever passed IsCompressed and is neither DXT1 nor DXT3 is decoded as DXT5.
            default:
                expanded = ExpandLevel<NiPixelFormat::FORMAT_DXT5>(in, end, out, width, height, m_aucAlphaPairs);
                break;
            }
            if (!expanded) {
                return nullptr;
            }
        }
    }
    return result;
}
