#include "engine/main/image/NiTGAReader.h"

#include "engine/main/image/NiImageInput.h"
#include "engine/system/NiTStlAllocator.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t MAX_COLOUR_MAP = 0x3FFF;  // length + first index must stay below
constexpr uint32_t MAX_RUN = 128;            // pixels in one packet

NiPalette::Entry Decode16(const uint8_t* bytes, uint8_t alpha)
{
    const uint32_t word = bytes[0] | (bytes[1] << 8);
    return {static_cast<uint8_t>(((word >> 10) & 31) << 3), static_cast<uint8_t>(((word >> 5) & 31) << 3),
            static_cast<uint8_t>((word & 31) << 3), alpha};
}

template <uint32_t Bytes>
void RepeatPixelOf(uint8_t* out, const uint8_t* value, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i, out += Bytes) {
        std::memcpy(out, value, Bytes);
    }
}

// `count` copies of one pixel of `bytes` bytes (1 to 4), each copy one store of a fixed size.
void RepeatPixel(uint8_t* out, const uint8_t* value, uint32_t bytes, uint32_t count)
{
    switch (bytes) {
    case 1:
        std::memset(out, value[0], count);
        break;
    case 2:
        RepeatPixelOf<2>(out, value, count);
        break;
    case 3:
        RepeatPixelOf<3>(out, value, count);
        break;
    case 4:
        RepeatPixelOf<4>(out, value, count);
        break;
    default:
        break;  // 4-bit indices are never run-length coded
    }
}

uint32_t OutputRowBytes(const NiPixelFormat& format, uint32_t width)
{
    return format.GetBitsPerPixel() == 4 ? width / 2 : width * (format.GetBitsPerPixel() / 8u);
}

} // namespace

bool NiTGAReader::CanReadFile(const char* extension) const
{
    static const char* const accepted[] = {".tga", ".targa", nullptr};
    return ExtensionIsOneOf(extension, accepted);
}

bool NiTGAReader::ParseHeader(NiImageInput& input)
{
    input.SetEndianSwap(false);
    m_ucIdLength = input.U8();
    m_ucColourMapType = input.U8();
    m_ucImageType = input.U8();
    m_usFirstIndex = input.U16();
    m_usColourMapLength = input.U16();
    m_ucColourMapEntrySize = input.U8();
    m_usXOrigin = input.U16();
    m_usYOrigin = input.U16();
    m_usWidth = input.U16();
    m_usHeight = input.U16();
    m_ucPixelDepth = input.U8();
    m_ucDescriptor = input.U8();
    m_kLayout.m_uiWidth = m_usWidth;
    m_kLayout.m_uiHeight = m_usHeight;
    if (!input.Skip(m_ucIdLength) || m_usWidth == 0 || m_usHeight == 0) {
        return false;
    }

    m_bBottomUp = (m_ucDescriptor & 0x20) == 0;
    switch (m_ucImageType) {
    case 1:
    case 9:
        m_bPalettized = true;
        break;
    case 2:
    case 3:
    case 10:
    case 11:
        m_bPalettized = false;
        break;
    default:
        return false;
    }
    m_bRunLength = m_ucImageType >= 9;
    m_bAlpha = (m_bPalettized ? m_ucColourMapEntrySize : m_ucPixelDepth) == 32;

    if (m_bPalettized) {
        const bool fourBit = m_usColourMapLength == 16;
        m_kLayout.m_kFormat = fourBit ? (m_bAlpha ? NiPixelFormat::PALA4 : NiPixelFormat::PAL4)
                                  : (m_bAlpha ? NiPixelFormat::PALA8 : NiPixelFormat::PAL8);
        // Indices must be as wide as the output's, or a row would not fit its destination row.
        if (m_ucPixelDepth == 4 && fourBit && !m_bRunLength) {
            m_eDecoder = DECODE_PAL4;
            m_uiSourceBytesPerPixel = 0;
        } else if (m_ucPixelDepth == 8 && !fourBit) {
            m_eDecoder = DECODE_PAL8;
            m_uiSourceBytesPerPixel = 1;
        } else {
            return false;
        }
        return true;
    }

    m_kLayout.m_kFormat = m_bAlpha ? NiPixelFormat::RGBA32 : NiPixelFormat::RGB24;
    switch (m_ucPixelDepth) {
    case 8:
        m_eDecoder = DECODE_GREY8;
        m_uiSourceBytesPerPixel = 1;
        return true;
    case 15:
    case 16:
        m_eDecoder = DECODE_ARGB16;
        m_uiSourceBytesPerPixel = 2;
        return true;
    case 24:
        m_eDecoder = DECODE_BGR24;
        m_uiSourceBytesPerPixel = 3;
        return true;
    case 32:
        m_eDecoder = DECODE_BGRA32;
        m_uiSourceBytesPerPixel = 4;
        return true;
    default:
        return false;
    }
}

uint32_t NiTGAReader::SourceRowBytes() const
{
    return m_eDecoder == DECODE_PAL4 ? m_usWidth / 2u : m_usWidth * m_uiSourceBytesPerPixel;
}

bool NiTGAReader::ReadColourMap(NiImageInput& input)
{
    m_kColourMap.clear();
    if (m_ucColourMapType == 0) {
        return !m_bPalettized;
    }
    if (uint32_t(m_usColourMapLength) + m_usFirstIndex >= MAX_COLOUR_MAP) {
        return false;
    }
    uint32_t entryBytes = 0;
    switch (m_ucColourMapEntrySize) {
    case 8:
        entryBytes = 1;
        break;
    case 15:
    case 16:
        entryBytes = 2;
        break;
    case 24:
        entryBytes = 3;
        break;
    case 32:
        entryBytes = 4;
        break;
    default:
        return false;
    }
    const uint32_t bytes = m_usColourMapLength * entryBytes;
    if (bytes > input.Remaining()) {
        return false;
    }
    std::vector<uint8_t> raw(bytes);
    if (!input.Read(raw.data(), bytes)) {
        return false;
    }
    m_kColourMap.resize(m_usColourMapLength);
    for (uint32_t i = 0; i < m_usColourMapLength; ++i) {
        const uint8_t* p = raw.data() + i * entryBytes;
        NiPalette::Entry& entry = m_kColourMap[i];
        switch (entryBytes) {
        case 1:
            entry = {p[0], p[0], p[0], 255};
            break;
        case 2:
            entry = Decode16(p, 255);
            break;
        case 3:
            entry = {p[2], p[1], p[0], 255};
            break;
        default:
            entry = {p[2], p[1], p[0], p[3]};
            break;
        }
    }
    return true;
}

bool NiTGAReader::ReadRunLengthRow(const uint8_t*& packets, const uint8_t* end, uint8_t* row)
{
    const uint32_t bpp = m_uiSourceBytesPerPixel;
    uint32_t x = 0;
    while (x < m_usWidth) {
        if (m_uiRunPixelsLeft == 0) {
            if (packets == end) {
                return false;
            }
            const uint8_t header = *packets++;
            m_bRunRepeats = (header & 0x80) != 0;
            m_uiRunPixelsLeft = (header & 0x7Fu) + 1;
            if (m_bRunRepeats) {
                if (static_cast<size_t>(end - packets) < bpp) {
                    return false;
                }
                std::memcpy(m_aucRunValue, packets, bpp);
                packets += bpp;
            }
        }
        const uint32_t take = std::min<uint32_t>(m_uiRunPixelsLeft, m_usWidth - x);
        uint8_t* out = row + x * bpp;
        if (m_bRunRepeats) {
            RepeatPixel(out, m_aucRunValue, bpp, take);
        } else {
            const size_t bytes = size_t(take) * bpp;
            if (static_cast<size_t>(end - packets) < bytes) {
                return false;
            }
            std::memcpy(out, packets, bytes);
            packets += bytes;
        }
        x += take;
        m_uiRunPixelsLeft -= take;
    }
    return true;
}

void NiTGAReader::DecodeRow(const uint8_t* in, uint8_t* out) const
{
    const uint32_t width = m_usWidth;
    const uint8_t first = static_cast<uint8_t>(m_usFirstIndex);
    switch (m_eDecoder) {
    case DECODE_PAL4:
        for (uint32_t i = 0; i < width / 2; ++i) {
            out[i] = static_cast<uint8_t>(in[i] - first);
        }
        break;
    case DECODE_PAL8:
        for (uint32_t i = 0; i < width; ++i) {
            out[i] = static_cast<uint8_t>(in[i] - first);
        }
        break;
    case DECODE_GREY8:
        for (uint32_t i = 0; i < width; ++i, out += 3) {
            out[0] = out[1] = out[2] = in[i];
        }
        break;
    case DECODE_ARGB16:
        for (uint32_t i = 0; i < width; ++i, in += 2, out += 3) {
            const NiPalette::Entry entry = Decode16(in, 255);
            out[0] = entry.m_ucRed;
            out[1] = entry.m_ucGreen;
            out[2] = entry.m_ucBlue;
        }
        break;
    case DECODE_BGR24:
        for (uint32_t i = 0; i < width; ++i, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
        break;
    case DECODE_BGRA32:
        for (uint32_t i = 0; i < width; ++i, in += 4, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
        }
        break;
    }
}

bool NiTGAReader::ReadPreamble(NiImageInput& input)
{
    return ReadColourMap(input) && SourceRowBytes() != 0;
}

uint64_t NiTGAReader::GetBytesNeeded() const
{
    const uint64_t pixels = uint64_t(m_usWidth) * m_usHeight;
    return m_bRunLength ? (pixels + MAX_RUN - 1) / MAX_RUN * (1 + m_uiSourceBytesPerPixel)
                        : uint64_t(SourceRowBytes()) * m_usHeight;
}

bool NiTGAReader::ReadPixels(NiImageInput& input, NiPixelData& image)
{
    if (m_bPalettized) {
        image.SetPalette(new NiPalette(m_bAlpha, m_usColourMapLength, m_kColourMap.data()));
    }

    // Packets are decoded from memory: the rest of the file, read at once into engine memory, whose
    // kept large blocks spare the next image the first touch of fresh pages.
    std::vector<uint8_t, NiTStlAllocator<uint8_t>> packets;
    if (m_bRunLength) {
        packets.resize(static_cast<size_t>(input.Remaining()));
        if (!input.Read(packets.data(), static_cast<uint32_t>(packets.size()))) {
            return false;
        }
    }
    const uint8_t* packet = packets.data();
    const uint8_t* packetsEnd = packet + packets.size();
    const uint32_t rowBytes = SourceRowBytes();
    m_kRow.resize(rowBytes);
    m_uiRunPixelsLeft = 0;
    m_bRunRepeats = false;
    const uint32_t destinationRowBytes = OutputRowBytes(m_kLayout.m_kFormat, m_usWidth);
    uint8_t* pixels0 = image.GetPixels(0, 0);
    for (uint32_t row = 0; row < m_usHeight; ++row) {
        const bool read = m_bRunLength ? ReadRunLengthRow(packet, packetsEnd, m_kRow.data())
                                       : input.Read(m_kRow.data(), rowBytes);
        if (!read) {
            return false;
        }
        const uint32_t destinationRow = m_bBottomUp ? m_usHeight - 1 - row : row;
        DecodeRow(m_kRow.data(), pixels0 + size_t(destinationRow) * destinationRowBytes);
    }
    return true;
}
