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

// Pixel converters from the file's pixels to the output's: `Convert` turns `count` pixels of `In`
// bytes each into pixels of `Out` bytes each. The decoders are written once over them, so each format
// gets its own loop with fixed pixel sizes.
struct IndexConverter {  // an index less the first colour-map index
    static constexpr uint32_t In = 1;
    static constexpr uint32_t Out = 1;
    uint8_t first;
    void Convert(const uint8_t* in, uint8_t* out, uint32_t count) const
    {
        for (uint32_t i = 0; i < count; ++i) {
            out[i] = static_cast<uint8_t>(in[i] - first);
        }
    }
};

struct GreyConverter {  // grey copied to red, green and blue
    static constexpr uint32_t In = 1;
    static constexpr uint32_t Out = 3;
    void Convert(const uint8_t* in, uint8_t* out, uint32_t count) const
    {
        for (uint32_t i = 0; i < count; ++i, out += 3) {
            out[0] = out[1] = out[2] = in[i];
        }
    }
};

struct Argb16Converter {  // A1R5G5B5 words, alpha dropped
    static constexpr uint32_t In = 2;
    static constexpr uint32_t Out = 3;
    void Convert(const uint8_t* in, uint8_t* out, uint32_t count) const
    {
        for (uint32_t i = 0; i < count; ++i, in += 2, out += 3) {
            const NiPalette::Entry entry = Decode16(in, 255);
            out[0] = entry.m_ucRed;
            out[1] = entry.m_ucGreen;
            out[2] = entry.m_ucBlue;
        }
    }
};

struct Bgr24Converter {
    static constexpr uint32_t In = 3;
    static constexpr uint32_t Out = 3;
    void Convert(const uint8_t* in, uint8_t* out, uint32_t count) const
    {
        for (uint32_t i = 0; i < count; ++i, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
};

struct Bgra32Converter {  // blue and red exchanged within each little-endian word
    static constexpr uint32_t In = 4;
    static constexpr uint32_t Out = 4;
    void Convert(const uint8_t* in, uint8_t* out, uint32_t count) const
    {
        for (uint32_t i = 0; i < count; ++i, in += 4, out += 4) {
            uint32_t word;
            std::memcpy(&word, in, 4);
            word = (word & 0xFF00FF00u) | ((word >> 16) & 0xFFu) | ((word & 0xFFu) << 16);
            std::memcpy(out, &word, 4);
        }
    }
};

// `count` copies of one output pixel of `Bytes` bytes, each copy one store of a fixed size.
template <uint32_t Bytes>
void RepeatPixel(uint8_t* out, const uint8_t* value, uint32_t count)
{
    if constexpr (Bytes == 1) {
        std::memset(out, value[0], count);
    } else {
        for (uint32_t i = 0; i < count; ++i, out += Bytes) {
            std::memcpy(out, value, Bytes);
        }
    }
}

// Where the decoded pixels go: rows of `rowBytes` bytes from `pixels0`, filled bottom-up or top-down.
struct Destination {
    uint8_t* pixels0;
    size_t rowBytes;
    uint32_t height;
    bool bottomUp;
    uint8_t* Row(uint32_t row) const
    {
        return pixels0 + size_t(bottomUp ? height - 1 - row : row) * rowBytes;
    }
};

constexpr uint32_t SHORT_PACKET = 8;  // pixels a short packet is written as, whatever its length

// Decodes the run-length packets in [packet, end) straight into the output, which holds `width` x
// `height` pixels; a packet may continue into the next row, and what a packet holds past the last pixel
// is ignored. Each packet's bytes are checked once; false when the packets end before the last pixel.
template <class Converter>
bool DecodePackets(const Converter& converter, const uint8_t* packet, const uint8_t* end, uint32_t width,
                   const Destination& destination)
{
    constexpr uint32_t In = Converter::In;
    constexpr uint32_t Out = Converter::Out;
    uint64_t pixelsLeft = uint64_t(width) * destination.height;
    uint32_t row = 0;
    uint32_t x = 0;
    uint8_t* out = destination.Row(0);
    while (pixelsLeft != 0) {
        if (packet == end) {
            return false;
        }
        const uint8_t header = *packet++;
        const bool repeats = (header & 0x80) != 0;
        uint32_t count = static_cast<uint32_t>(std::min<uint64_t>((header & 0x7Fu) + 1, pixelsLeft));
        const size_t available = static_cast<size_t>(end - packet);
        if (available < (repeats ? In : size_t(count) * In)) {
            return false;
        }
        pixelsLeft -= count;
        uint8_t value[Out] = {};
        if (repeats) {
            converter.Convert(packet, value, 1);
        }

        // A short packet that ends well inside its row is written as SHORT_PACKET pixels: the ones past
        // its end lie in the same row and are overwritten by the packets that follow, and the fixed
        // length spares the processor a guess at each packet's length (art is mostly short packets).
        if (count <= SHORT_PACKET && width - x > SHORT_PACKET &&
            (repeats || available >= SHORT_PACKET * In)) {
            if (repeats) {
                RepeatPixel<Out>(out, value, SHORT_PACKET);
                packet += In;
            } else {
                converter.Convert(packet, out, SHORT_PACKET);
                packet += size_t(count) * In;
            }
            out += size_t(count) * Out;
            x += count;
            continue;
        }

        while (count != 0) {
            const uint32_t take = std::min(count, width - x);
            if (repeats) {
                RepeatPixel<Out>(out, value, take);
            } else {
                converter.Convert(packet, out, take);
                packet += size_t(take) * In;
            }
            out += size_t(take) * Out;
            x += take;
            count -= take;
            if (x == width && ++row < destination.height) {
                x = 0;
                out = destination.Row(row);
            }
        }
        if (repeats) {
            packet += In;
        }
    }
    return true;
}

// Reads every row (`rowBytes` bytes of the file each) and converts it into the output.
template <class Converter>
bool DecodeRows(const Converter& converter, NiImageInput& input, uint32_t rowBytes, uint32_t count,
                const Destination& destination, std::vector<uint8_t>& row)
{
    row.resize(rowBytes);
    for (uint32_t y = 0; y < destination.height; ++y) {
        if (!input.Read(row.data(), rowBytes)) {
            return false;
        }
        converter.Convert(row.data(), destination.Row(y), count);
    }
    return true;
}

// Converts the pixels into the output: from rows of `rowBytes` file bytes each, or from the
// run-length packets that make up the rest of the file.
template <class Converter>
bool Decode(const Converter& converter, NiImageInput& input, bool runLength, uint32_t rowBytes, uint32_t width,
            const Destination& destination, std::vector<uint8_t>& row)
{
    if (!runLength) {
        return DecodeRows(converter, input, rowBytes, width, destination, row);
    }
    // Packets are decoded from memory: the rest of the file, read at once into engine memory, whose
    // kept large blocks spare the next image the first touch of fresh pages.
    std::vector<uint8_t, NiTStlAllocator<uint8_t>> packets(static_cast<size_t>(input.Remaining()));
    if (!input.Read(packets.data(), static_cast<uint32_t>(packets.size()))) {
        return false;
    }
    return DecodePackets(converter, packets.data(), packets.data() + packets.size(), width, destination);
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
    const Destination destination{image.GetPixels(0, 0), OutputRowBytes(m_kLayout.m_kFormat, m_usWidth),
                                   m_usHeight, m_bBottomUp};
    const IndexConverter indices{static_cast<uint8_t>(m_usFirstIndex)};
    const uint32_t rowBytes = SourceRowBytes();
    const auto decode = [&](const auto& converter) {
        return Decode(converter, input, m_bRunLength, rowBytes, m_usWidth, destination, m_kRow);
    };
    switch (m_eDecoder) {
    case DECODE_PAL4:  // two indices a byte, never run-length coded
        return DecodeRows(indices, input, rowBytes, m_usWidth / 2u, destination, m_kRow);
    case DECODE_PAL8:
        return decode(indices);
    case DECODE_GREY8:
        return decode(GreyConverter{});
    case DECODE_ARGB16:
        return decode(Argb16Converter{});
    case DECODE_BGR24:
        return decode(Bgr24Converter{});
    case DECODE_BGRA32:
        return decode(Bgra32Converter{});
    }
    return false;
}
