/*
 * Decodes uncompressed Windows bitmaps with 4, 8, 24 or 32 bits per pixel into palette, RGB or
 * RGBA pixels. ParseHeader has to run first, because it fills the layout, bit count, colour count
 * and offsets that the other methods work from. ReadPixels then moves forward through the input,
 * palette before rows, and puts the colour channels in order at the end. Short input or an
 * unsupported header shows up as a false return.
 */
#include "engine/main/image/NiBMPReader.h"

#include "engine/main/image/NiImageInput.h"

#include <utility>
#include <vector>

namespace {

// The file starts with the letter B, which is the low byte of this little-endian value.
constexpr uint16_t BMP_MAGIC = 0x4D42;  // "BM"
constexpr uint32_t FILE_HEADER_SIZE = 14;
constexpr uint32_t INFO_HEADER_SIZE = 40;
constexpr uint32_t MAX_SIDE = 65535;
constexpr uint32_t PALETTE_ENTRIES = 256;

} // namespace

bool NiBMPReader::CanReadFile(const char* extension) const
{
    static const char* const accepted[] = {".bmp", nullptr};
    return ExtensionIsOneOf(extension, accepted);
}

// Reads all 14 + 40 header bytes in file order, including values it drops, so that the input
// stands right behind the basic information header for ReadPalette. Failure is tested once, after
// the last read.
bool NiBMPReader::ParseHeader(NiImageInput& input)
{
    input.SetEndianSwap(false);
    const uint16_t magic = input.U16();
    input.U32();  // file size
    input.U16();  // reserved
    input.U16();
    m_uiPixelOffset = input.U32();
    m_uiInfoSize = input.U32();
    const int32_t width = input.I32();
    const int32_t height = input.I32();
    input.U16();  // planes
    m_usBitCount = input.U16();
    const uint32_t compression = input.U32();
    input.U32();  // image size
    input.U32();  // resolutions
    input.U32();
    m_uiColours = input.U32();
    input.U32();  // important colours
    if (input.Failed() || magic != BMP_MAGIC || m_uiInfoSize < INFO_HEADER_SIZE) {
        return false;
    }

    switch (m_usBitCount) {
    case 4:
    case 8:
        m_kLayout.m_kFormat = NiPixelFormat::PAL8;
        break;
    case 24:
        m_kLayout.m_kFormat = NiPixelFormat::RGB24;
        break;
    case 32:
        m_kLayout.m_kFormat = NiPixelFormat::RGBA32;
        break;
    default:
        return false;
    }
    // These are the two run-length encodings; ReadRows expects plain rows.
    if (compression == 1 || compression == 2) {
        return false;
    }
    // A positive height means the bottom row is stored first, a negative one the top row. Widening
    // before the negation matters for the lowest 32-bit value, whose positive counterpart does not
    // fit 32 bits.
    m_bBottomUp = height >= 0;
    const int64_t absoluteHeight = height < 0 ? -int64_t(height) : int64_t(height);
    if (width <= 0 || static_cast<uint32_t>(width) > MAX_SIDE || absoluteHeight == 0 || absoluteHeight > MAX_SIDE) {
        return false;
    }
    m_kLayout.m_uiWidth = static_cast<uint32_t>(width);
    m_kLayout.m_uiHeight = static_cast<uint32_t>(absoluteHeight);
    // A colour count of 0 stands for the full palette: 16 entries at 4 bits, 256 at 8.
    if (m_uiColours == 0 && m_usBitCount <= 8) {
        m_uiColours = 1u << m_usBitCount;
    }
    // ReadPalette reads this many entries into a fixed array of 256.
    if (m_usBitCount <= 8 && m_uiColours > PALETTE_ENTRIES) {
        return false;
    }
    return true;
}

bool NiBMPReader::ReadPalette(NiImageInput& input, NiPixelData& image)
{
    // Whatever lies between the information header and the colours (longer headers).
    if (!input.Skip(m_uiInfoSize - INFO_HEADER_SIZE)) {
        return false;
    }
    if (m_kLayout.m_kFormat == NiPixelFormat::PAL8) {
        NiPalette::Entry entries[PALETTE_ENTRIES];
        for (NiPalette::Entry& entry : entries) {
            entry = {0, 0, 0, 255};  // entries beyond the file's colours stay black
        }
        // The file's four bytes per colour are blue, green, red and a reserved one. They are read
        // straight into the entries, so red and blue change places below and the reserved byte
        // gives way to full alpha.
        if (!input.Read(entries, m_uiColours * 4)) {
            return false;
        }
        for (uint32_t i = 0; i < m_uiColours; ++i) {
            std::swap(entries[i].m_ucRed, entries[i].m_ucBlue);
            entries[i].m_ucAlpha = 255;
        }
        image.SetPalette(new NiPalette(false, PALETTE_ENTRIES, entries));
    } else if (!input.Skip(uint64_t(m_uiColours) * 4)) {
        return false;
    }
    // What is left between the colours and the pixels. An offset of 70 with a 40-byte header and
    // no colours leaves 70 - 14 - 40 = 16 bytes to skip. A zero or negative gap skips nothing.
    const int64_t gap = int64_t(m_uiPixelOffset) - int64_t(m_uiColours) * 4 - FILE_HEADER_SIZE - m_uiInfoSize;
    return gap <= 0 || input.Skip(static_cast<uint64_t>(gap));
}

bool NiBMPReader::ReadRows(NiImageInput& input, NiPixelData& image)
{
    const uint32_t width = m_kLayout.m_uiWidth;
    const uint32_t height = m_kLayout.m_uiHeight;
    const uint32_t stride = image.GetPixelStride();
    const uint32_t rowBytes = width * stride;
    // File rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 15 bytes, stored as
    // 16.
    const uint32_t fileRowBytes = (width * m_usBitCount + 31) / 32 * 4;
    uint8_t* pixels = image.GetPixels();
    auto destinationRow = [&](uint32_t row) {
        // In a bottom-up file of 10 rows, file row 0 lands in image row 9.
        return pixels + size_t(m_bBottomUp ? height - 1 - row : row) * rowBytes;
    };

    if (m_usBitCount == 4) {
        std::vector<uint8_t> packed(fileRowBytes);
        for (uint32_t row = 0; row < height; ++row) {
            if (!input.Read(packed.data(), fileRowBytes)) {
                return false;
            }
            uint8_t* out = destinationRow(row);
            for (uint32_t x = 0; x < width; ++x) {
                const uint8_t byte = packed[x / 2];
                // The high half of a byte is the left pixel: 0x3A gives index 3, then 10. Each
                // index gets a whole byte in the image.
                out[x] = (x & 1) ? (byte & 0x0F) : (byte >> 4);
            }
        }
        return true;
    }
    // Valid only past the 4-bit case, where image rows are wider than file rows and the difference
    // would wrap.
    const uint32_t padding = fileRowBytes - rowBytes;
    // Rows that need neither flipping nor padding lie in the file just as in the image, so one
    // read takes them all.
    if (!m_bBottomUp && padding == 0) {
        return input.Read(pixels, rowBytes * height);
    }
    for (uint32_t row = 0; row < height; ++row) {
        if (!input.Read(destinationRow(row), rowBytes) || !input.Skip(padding)) {
            return false;
        }
    }
    return true;
}

// Counts the colour table and the padded rows in 64 bits. Longer headers and gaps before the
// pixels are not included.
uint64_t NiBMPReader::GetBytesNeeded() const
{
    const uint64_t fileRowBytes = (uint64_t(m_kLayout.m_uiWidth) * m_usBitCount + 31) / 32 * 4;
    const uint64_t colourBytes = m_usBitCount <= 8 ? uint64_t(m_uiColours) * 4 : 0;
    return colourBytes + fileRowBytes * m_kLayout.m_uiHeight;
}

bool NiBMPReader::ReadPixels(NiImageInput& input, NiPixelData& image)
{
    if (!ReadPalette(input, image) || !ReadRows(input, image)) {
        return false;
    }
    // The file stores blue first, so bytes 0 and 2 are swapped; a fourth byte stays in place.
    // Palette images had this done on their entries in ReadPalette.
    if (m_usBitCount >= 24) {
        uint8_t* pixel = image.GetPixels();
        const uint32_t stride = image.GetPixelStride();
        const uint32_t count = m_kLayout.m_uiWidth * m_kLayout.m_uiHeight;
        for (uint32_t i = 0; i < count; ++i, pixel += stride) {
            std::swap(pixel[0], pixel[2]);
        }
    }
    return true;
}
