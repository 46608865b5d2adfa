/*
 * Decodes SGI images into interleaved pixels of one byte per channel. ParseHeader has to run
 * first, because it stores the size, channel count, bytes per channel and storage kind that the
 * other methods read. ReadPixels then takes the verbatim or the run-length path; both write one
 * channel at a time into its byte of each pixel and turn the rows over vertically. FixChannels
 * finishes grey images last.
 */
#include "engine/main/image/NiSGIReader.h"

#include "engine/main/image/NiImageInput.h"

#include <cstring>

namespace {

constexpr uint16_t SGI_MAGIC = 474;

} // namespace

bool NiSGIReader::CanReadFile(const char* extension) const
{
    static const char* const accepted[] = {".sgi", ".rgb", ".rgba", ".int", ".inta", nullptr};
    return ExtensionIsOneOf(extension, accepted);
}

bool NiSGIReader::ParseHeader(NiImageInput& input)
{
    // Must come before the first multi-byte read, since the magic number is already stored
    // big-endian.
    input.SetEndianSwap(true);
    const uint16_t magic = input.U16();
    const uint8_t storage = input.U8();
    m_ucBytesPerChannel = input.U8();
    input.U16();  // dimension
    m_kLayout.m_uiWidth = input.U16();
    m_kLayout.m_uiHeight = input.U16();
    m_usChannels = input.U16();
    input.U32();  // pixmin
    input.U32();  // pixmax
    // The fields up to here take 20 bytes; 84 skipped, 4 for the colour-map id and 404 more bring
    // the position to 512, where the pixel data or the row tables begin.
    input.Skip(84);
    input.U32();  // colour-map id
    input.Skip(404);
    // One test after all the reads covers a short header as well as bad values. The decoders rely
    // on these limits: one or two bytes per channel, one to four channels and no empty side.
    if (input.Failed() || magic != SGI_MAGIC || storage > 1 ||
        (m_ucBytesPerChannel != 1 && m_ucBytesPerChannel != 2) || m_usChannels == 0 || m_usChannels > 4 ||
        m_kLayout.m_uiWidth == 0 || m_kLayout.m_uiHeight == 0) {
        return false;
    }
    m_bRunLength = storage == 1;
    m_kLayout.m_kFormat = (m_usChannels == 2 || m_usChannels == 4) ? NiPixelFormat::RGBA32 : NiPixelFormat::RGB24;
    return true;
}

uint64_t NiSGIReader::GetBytesNeeded() const
{
    // Widened to 64 bits because the product can pass 32 bits: four channels of 65535 x 65535 at
    // two bytes come to over 34 billion. A run-length file needs at least its tables, 4 bytes of
    // offset and 4 of length per row, so 64 x 64 with three channels gives 192 rows and 1536
    // bytes.
    const uint64_t rows = uint64_t(m_usChannels) * m_kLayout.m_uiHeight;
    return m_bRunLength ? rows * 8 : rows * m_kLayout.m_uiWidth * m_ucBytesPerChannel;
}

bool NiSGIReader::ReadPixels(NiImageInput& input, NiPixelData& image)
{
    const bool read = m_bRunLength ? ReadRunLength(input, image) : ReadVerbatim(input, image);
    if (!read) {
        return false;
    }
    FixChannels(image);
    return true;
}

bool NiSGIReader::ReadVerbatim(NiImageInput& input, NiPixelData& image)
{
    const uint32_t width = m_kLayout.m_uiWidth;
    const uint32_t height = m_kLayout.m_uiHeight;
    const uint32_t stride = image.GetPixelStride();
    const uint32_t rowBytes = width * m_ucBytesPerChannel;
    std::vector<uint8_t> row(rowBytes);
    for (uint32_t channel = 0; channel < m_usChannels; ++channel) {
        for (uint32_t r = 0; r < height; ++r) {
            if (!input.Read(row.data(), rowBytes)) {
                return false;
            }
            // File row 0 is the bottom one, so with a height of 3 it lands in image row 2. Adding
            // the channel number selects the byte within the pixel, and stepping by the stride
            // keeps to that channel.
            uint8_t* out = image.GetPixels() + size_t(height - 1 - r) * width * stride + channel;
            // Of a two-byte value the first (the high byte) is kept.
            for (uint32_t x = 0; x < width; ++x, out += stride) {
                *out = row[x * m_ucBytesPerChannel];
            }
        }
    }
    return true;
}

bool NiSGIReader::ReadRunLength(NiImageInput& input, NiPixelData& image)
{
    const uint32_t width = m_kLayout.m_uiWidth;
    const uint32_t height = m_kLayout.m_uiHeight;
    const uint32_t rows = uint32_t(m_usChannels) * height;
    std::vector<uint32_t> starts(rows);
    std::vector<uint32_t> lengths(rows);
    if (!input.Read(starts.data(), rows * 4, 4) || !input.Read(lengths.data(), rows * 4, 4)) {
        return false;
    }
    // Summed in 64 bits so that large 32-bit lengths cannot wrap round to a small total. The sum
    // is compared with what is left of the input before the vector is allocated, so a false table
    // cannot demand more memory than the file has bytes.
    uint64_t dataBytes = 0;
    for (uint32_t length : lengths) {
        dataBytes += length;
    }
    if (dataBytes > input.Remaining()) {
        return false;
    }
    const uint32_t dataStart = input.Position();
    std::vector<uint8_t> data(static_cast<size_t>(dataBytes));
    if (!input.Read(data.data(), static_cast<uint32_t>(dataBytes))) {
        return false;
    }

    const uint32_t stride = image.GetPixelStride();
    // A zero packet can end a row before its full width; clearing first gives the pixels it leaves
    // out a defined value.
    std::memset(image.GetPixels(), 0, image.GetSizeInBytes(0));
    for (uint32_t channel = 0; channel < m_usChannels; ++channel) {
        for (uint32_t r = 0; r < height; ++r) {
            // The tables list all rows of channel 0, then all of channel 1, and so on: row 2 of
            // channel 1 in an image 64 high is entry 66.
            const uint32_t start = starts[r + channel * height];
            // Offsets count from the start of the file, while the vector starts at dataStart. An
            // offset below that would wrap in the unsigned subtraction further down.
            if (start < dataStart) {
                return false;
            }
            uint8_t* out = image.GetPixels() + size_t(height - 1 - r) * width * stride + channel;
            if (!DecodeRow(data, start - dataStart, out, stride)) {
                return false;
            }
        }
    }
    return true;
}

bool NiSGIReader::DecodeRow(const std::vector<uint8_t>& data, uint64_t position, uint8_t* out, uint32_t stride) const
{
    const uint32_t width = m_kLayout.m_uiWidth;
    // With two bytes per channel every count and value is a big-endian word: the count is its low
    // byte, a value keeps its high byte.
    const uint32_t unit = m_ucBytesPerChannel;
    const uint64_t size = data.size();
    // Takes one unit from the block and moves on, or fails at its end. With one byte per channel,
    // count and value are the same byte, and the caller uses whichever it asked for.
    auto next = [&](uint8_t& count, uint8_t& value) {
        if (position + unit > size) {
            return false;
        }
        value = data[static_cast<size_t>(position)];
        count = data[static_cast<size_t>(position + unit - 1)];
        position += unit;
        return true;
    };

    uint32_t x = 0;
    while (x < width) {
        uint8_t packet = 0;
        uint8_t high = 0;
        if (!next(packet, high)) {
            return false;
        }
        if (packet == 0) {
            break;
        }
        // The low seven bits are the count and the top bit tells the kind: 0x83 is followed by
        // three separate values, 0x03 by one value that is repeated three times.
        const uint32_t count = packet & 0x7Fu;
        if (packet & 0x80) {
            for (uint32_t i = 0; i < count && x < width; ++i, ++x) {
                uint8_t low = 0;
                uint8_t value = 0;
                if (!next(low, value)) {
                    return false;
                }
                out[x * stride] = value;
            }
        } else {
            uint8_t low = 0;
            uint8_t value = 0;
            if (!next(low, value)) {
                return false;
            }
            for (uint32_t i = 0; i < count && x < width; ++i, ++x) {
                out[x * stride] = value;
            }
        }
    }
    return true;
}

void NiSGIReader::FixChannels(NiPixelData& image) const
{
    // With three or four channels, each plane already sits in its final byte.
    if (m_usChannels > 2) {
        return;
    }
    const uint32_t width = m_kLayout.m_uiWidth;
    const uint32_t height = m_kLayout.m_uiHeight;
    uint8_t* pixel = image.GetPixels();
    const uint32_t stride = image.GetPixelStride();
    const uint32_t count = width * height;
    for (uint32_t i = 0; i < count; ++i, pixel += stride) {
        // Alpha arrives as the second channel, in byte 1, and has to move to byte 3 before grey
        // overwrites it: grey 10 with alpha 200 goes from 10, 200 to 10, 10, 10, 200.
        if (m_usChannels == 2) {
            pixel[3] = pixel[1];
        }
        pixel[1] = pixel[2] = pixel[0];
    }
}
