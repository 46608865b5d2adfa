/*
 * Turns a DDS file into the engine's pixel data in three stages. ParseHeader reads the header
 * strictly in file order, settles the byte order from the magic and records two formats: the one
 * stored in the file and the one the image will have. GetBytesNeeded sizes the pixel data from the
 * stored format. ReadPixels walks the faces and levels, copying them directly when the two formats
 * agree and going through ReadMaskLevel otherwise. Both rely on the formats, masks and layout left
 * by ParseHeader, so it has to succeed first.
 */
#include "engine/main/image/NiDDSReader.h"

#include "engine/main/image/NiImageInput.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr uint32_t DDS_MAGIC = 0x20534444;  // "DDS "
constexpr uint32_t DDS_MAGIC_SWAPPED = 0x44445320;
constexpr uint32_t HEADER_SIZE = 124;
constexpr uint32_t FLAGS_REQUIRED = 0x1007;  // caps, height, width, pixel format
constexpr uint32_t FLAG_DEPTH = 0x800000;
constexpr uint32_t PF_FOURCC = 0x4;
constexpr uint32_t PF_RGB = 0x40;
constexpr uint32_t PF_ALPHA_PIXELS = 0x1;
constexpr uint32_t CAPS_COMPLEX = 0x8;
constexpr uint32_t CAPS_TEXTURE_OR_MIPMAP = 0x401000;
constexpr uint32_t CAPS_MIPMAP = 0x400000;
constexpr uint32_t CAPS2_CUBEMAP = 0x200;
constexpr uint32_t CAPS2_ALL_FACES = 0xFC00;
constexpr uint32_t CAPS2_VOLUME = 0x200000;
constexpr uint32_t MASK_CHUNK = 512;  // 16-bit levels are expanded this many file bytes at a time

// An n-bit value widened to 8 bits by repeating its bit pattern from the top (the largest value
// becomes 255); wider values keep their top 8 bits.
uint8_t Expand(uint32_t value, uint32_t bits)
{
    // An absent channel reads as 0. The early return also keeps the loop below from running
    // forever, since its step would be 0.
    if (bits == 0) {
        return 0;
    }
    if (bits >= 8) {
        return static_cast<uint8_t>(value >> (bits - 8));
    }
    uint32_t result = 0;
    // Copies of the value are laid down from bit 7 downwards until the next one would fall wholly
    // below bit 0. A 5-bit 16 gives 16 << 3 = 128, then 16 >> 2 = 4, so 132.
    for (int shift = 8 - static_cast<int>(bits); shift > -static_cast<int>(bits); shift -= static_cast<int>(bits)) {
        result |= shift >= 0 ? value << shift : value >> -shift;
    }
    return static_cast<uint8_t>(result);
}

// One channel of a masked pixel. The bit count equals the field's width only when the mask's set
// bits are adjacent, as in 0x7E0 with shift 5 and 6 bits.
struct Channel {
    uint32_t mask;
    uint32_t shift;
    uint32_t bits;
    uint8_t Read(uint32_t pixel) const { return Expand((pixel & mask) >> shift, bits); }
};

Channel MakeChannel(uint32_t mask)
{
    // countr_zero gives 32 for an empty mask, and shifting a 32-bit pixel by 32 is undefined, so
    // the shift is forced to 0.
    return {mask, mask ? static_cast<uint32_t>(std::countr_zero(mask)) : 0u,
            static_cast<uint32_t>(std::popcount(mask))};
}

} // namespace

bool NiDDSReader::CanReadFile(const char* extension) const
{
    static const char* const accepted[] = {".dds", nullptr};
    return ExtensionIsOneOf(extension, accepted);
}

bool NiDDSReader::ParseHeader(NiImageInput& input)
{
    m_kLayout.m_bReuseNeedsChain = true;
    // The magic has to be read unswapped, because its byte order decides the setting for the
    // fields after it.
    input.SetEndianSwap(false);
    const uint32_t magic = input.U32();
    if (magic == DDS_MAGIC_SWAPPED) {
        input.SetEndianSwap(true);
    } else if (magic != DDS_MAGIC) {
        return false;
    }
    const uint32_t headerSize = input.U32();
    const uint32_t flags = input.U32();
    m_kLayout.m_uiHeight = input.U32();
    m_kLayout.m_uiWidth = input.U32();
    input.U32();  // pitch or linear size
    const uint32_t depth = input.U32();
    const uint32_t mipmapCount = input.U32();
    input.Skip(44);
    input.U32();  // pixel-format size
    const uint32_t formatFlags = input.U32();
    uint8_t fourCC[4] = {};
    input.Read(fourCC, 4);
    // One test of Failed covers the whole run of reads above. A depth flag with a depth of 0 still
    // passes as a flat image.
    if (input.Failed() || headerSize != HEADER_SIZE || (flags & FLAGS_REQUIRED) != FLAGS_REQUIRED ||
        ((flags & FLAG_DEPTH) && depth != 0) || m_kLayout.m_uiWidth == 0 || m_kLayout.m_uiHeight == 0) {
        return false;
    }

    std::memset(m_auiMasks, 0, sizeof(m_auiMasks));
    if (formatFlags & PF_FOURCC) {
        uint32_t code = 0;
        std::memcpy(&code, fourCC, 4);
        if (std::memcmp(fourCC, "DXT1", 4) == 0) {
            m_kFileFormat = NiPixelFormat::DXT1;
        } else if (std::memcmp(fourCC, "DXT3", 4) == 0) {
            m_kFileFormat = NiPixelFormat::DXT3;
        } else if (std::memcmp(fourCC, "DXT5", 4) == 0) {
            m_kFileFormat = NiPixelFormat::DXT5;
        } else {
            // Float formats are named by their Direct3D 9 format number.
            if (magic == DDS_MAGIC_SWAPPED) {
                // A byte-reversed file stores 113 as 00 00 00 71, which loads as 0x71000000;
                // reversing the bytes restores 0x71.
                code = (code >> 24) | ((code >> 8) & 0xFF00u) | ((code << 8) & 0xFF0000u) | (code << 24);
            }
            switch (code) {
            case 111:
                m_kFileFormat = NiPixelFormat::R16;
                break;
            case 112:
                m_kFileFormat = NiPixelFormat::RG32;
                break;
            case 113:
                m_kFileFormat = NiPixelFormat::RGBA64;
                break;
            case 114:
                m_kFileFormat = NiPixelFormat::R32;
                break;
            case 115:
                m_kFileFormat = NiPixelFormat::RG64;
                break;
            case 116:
                m_kFileFormat = NiPixelFormat::RGBA128;
                break;
            default:
                return false;
            }
        }
        // Steps over the bit count and the four masks, 5 x 4 bytes, so that both branches reach
        // the caps at the same offset.
        input.Skip(20);
        m_kLayout.m_kFormat = m_kFileFormat;
        m_bMaskFormat = false;
    } else if (formatFlags & PF_RGB) {
        m_bMaskFormat = true;
        const uint32_t bitCount = input.U32();
        m_auiMasks[0] = input.U32();
        m_auiMasks[1] = input.U32();
        m_auiMasks[2] = input.U32();
        const uint32_t alphaMask = input.U32();
        // Without the flag the mask field is ignored, and a zero mask later means that the pixels
        // have no alpha.
        m_auiMasks[3] = (formatFlags & PF_ALPHA_PIXELS) ? alphaMask : 0;
        if (bitCount != 16 && bitCount != 24 && bitCount != 32) {
            return false;
        }
        m_kFileFormat = NiPixelFormat::CreateFromBitMasks(static_cast<uint8_t>(bitCount), m_auiMasks[0],
                                                          m_auiMasks[1], m_auiMasks[2], m_auiMasks[3]);
        if (bitCount == 24) {
            m_kLayout.m_kFormat = NiPixelFormat::RGB24;
        } else if (bitCount == 32) {
            m_kLayout.m_kFormat = NiPixelFormat::RGBA32;
        } else {
            m_kLayout.m_kFormat = m_auiMasks[3] ? NiPixelFormat::RGBA32 : NiPixelFormat::RGB24;
        }
    } else {
        return false;
    }

    const uint32_t caps1 = input.U32();
    const uint32_t caps2 = input.U32();
    // These 12 bytes complete the 128 bytes of magic and header, so the input now stands at the
    // first pixel.
    input.Skip(12);
    if (input.Failed() || ((caps1 & CAPS_COMPLEX) == 0 && (caps1 & CAPS_TEXTURE_OR_MIPMAP) == 0) ||
        (caps2 & CAPS2_VOLUME)) {
        return false;
    }
    if (caps2 & CAPS2_CUBEMAP) {
        if ((caps2 & CAPS2_ALL_FACES) != CAPS2_ALL_FACES) {
            return false;
        }
        m_kLayout.m_uiFaces = 6;
    }
    // A count of 0 or 1 leaves the layout's level count alone. The upper limit also keeps the
    // shifts by level in GetBytesNeeded well under 32 bits.
    if ((caps1 & CAPS_COMPLEX) && (caps1 & CAPS_MIPMAP) && mipmapCount != 1 && mipmapCount != 0) {
        if (mipmapCount > NiPixelData::MAX_MIPMAP_LEVELS) {
            return false;
        }
        m_kLayout.m_uiLevels = mipmapCount;
    }
    return true;
}

bool NiDDSReader::ReadMaskLevel(NiImageInput& input, uint8_t* out, uint32_t pixels)
{
    const uint32_t bits = m_kFileFormat.GetBitsPerPixel();
    const Channel channels[4] = {MakeChannel(m_auiMasks[0]), MakeChannel(m_auiMasks[1]), MakeChannel(m_auiMasks[2]),
                                 MakeChannel(m_auiMasks[3])};
    if (bits == 24) {
        if (!input.Read(out, pixels * 3)) {
            return false;
        }
        // A red mask of 0xFF0000 puts red in the third byte in memory, so red and blue trade
        // places to give RGB24 order.
        if (m_auiMasks[0] == 0xFF0000) {
            for (uint32_t i = 0; i < pixels; ++i) {
                std::swap(out[3 * i], out[3 * i + 2]);
            }
        }
        return true;
    }
    if (bits == 32) {
        // The file's pixels are as wide as the output, so they are read into the output and
        // converted in place. Each one is copied to a local first, because writing out[0] would
        // destroy bits the other channels need.
        if (!input.Read(out, pixels * 4, 4)) {
            return false;
        }
        const bool hasAlpha = m_auiMasks[3] != 0;
        for (uint32_t i = 0; i < pixels; ++i, out += 4) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, out, 4);
            out[0] = channels[0].Read(pixel);
            out[1] = channels[1].Read(pixel);
            out[2] = channels[2].Read(pixel);
            out[3] = hasAlpha ? channels[3].Read(pixel) : 255;
        }
        return true;
    }
    // 16 bits: expanded a chunk at a time into three or four bytes.
    const uint32_t outStride = m_kLayout.m_kFormat.GetBitsPerPixel() / 8u;
    // Two file bytes grow to three or four, so this case needs a buffer apart from the output. It
    // holds 256 pixels: a level of 600 is read as 256, 256 and 88.
    uint16_t chunk[MASK_CHUNK / 2];
    for (uint32_t done = 0; done < pixels;) {
        const uint32_t count = std::min<uint32_t>(pixels - done, MASK_CHUNK / 2);
        if (!input.Read(chunk, count * 2, 2)) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i, out += outStride) {
            out[0] = channels[0].Read(chunk[i]);
            out[1] = channels[1].Read(chunk[i]);
            out[2] = channels[2].Read(chunk[i]);
            if (outStride == 4) {
                out[3] = channels[3].Read(chunk[i]);
            }
        }
        done += count;
    }
    return true;
}

uint64_t NiDDSReader::GetBytesNeeded() const
{
    uint64_t fileBytes = 0;
    for (uint32_t level = 0; level < m_kLayout.m_uiLevels; ++level) {
        // Sides are halved per level but never drop below 1: 8 x 2 continues as 4 x 1, 2 x 1 and 1
        // x 1. The sum is kept in 64 bits so that large sizes do not wrap.
        fileBytes += NiPixelData::ComputeLevelSize(m_kFileFormat, std::max(1u, m_kLayout.m_uiWidth >> level),
                                                   std::max(1u, m_kLayout.m_uiHeight >> level));
    }
    return fileBytes * m_kLayout.m_uiFaces;
}

bool NiDDSReader::ReadPixels(NiImageInput& input, NiPixelData& image)
{
    // True for every four-character format, as ParseHeader sets both formats alike; a mask format
    // qualifies only if its masks describe exactly the output layout.
    const bool direct = m_kLayout.m_kFormat == m_kFileFormat;
    // Elements of the file's pixels, so that a byte-swapped file swaps whole values: blocks byte by
    // byte, mask pixels whole, float formats by component.
    uint32_t elementSize = 1;
    if (!m_kFileFormat.IsCompressed()) {
        const uint32_t unitBits = m_bMaskFormat ? m_kFileFormat.GetBitsPerPixel()
                                                : m_kFileFormat.GetBits(NiPixelFormat::COMP_RED);
        // RGBA64 swaps in units of 2 bytes and RGBA128 in units of 4, while a 32-bit mask pixel
        // swaps as one 4-byte value. Only the direct path uses this; ReadMaskLevel passes its own
        // sizes.
        elementSize = unitBits == 16 ? 2 : unitBits == 32 ? 4 : 1;
    }
    // A DDS file stores all levels of one face before the next face, and the input is read
    // straight through, so the face loop must stay outermost.
    for (uint32_t face = 0; face < m_kLayout.m_uiFaces; ++face) {
        for (uint32_t level = 0; level < m_kLayout.m_uiLevels; ++level) {
            uint8_t* out = image.GetPixels(level, face);
            const uint32_t width = image.GetWidth(level);
            const uint32_t height = image.GetHeight(level);
            if (direct) {
                const auto bytes = static_cast<uint32_t>(NiPixelData::ComputeLevelSize(m_kFileFormat, width, height));
                if (!input.Read(out, bytes, elementSize)) {
                    return false;
                }
            } else if (!ReadMaskLevel(input, out, width * height)) {
                return false;
            }
        }
    }
    return true;
}
