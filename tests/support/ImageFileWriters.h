#pragma once
// Image files for the reader tests and for tests that need a picture on disk, byte by byte: every
// header field can be set or broken on purpose, and the pixel bytes are given as they lie in the file.

#include <cstdint>
#include <string>
#include <vector>

namespace test {

struct TgaFile {
    std::string id;
    uint8_t colourMapType = 0;
    uint8_t imageType = 2;
    uint16_t firstIndex = 0;
    uint16_t colourMapLength = 0;
    uint8_t colourMapEntrySize = 0;
    uint16_t width = 1;
    uint16_t height = 1;
    uint8_t depth = 24;
    uint8_t descriptor = 0;  // 0x20: top-down
    std::vector<uint8_t> colourMap;
    std::vector<uint8_t> pixels;

    std::vector<uint8_t> Bytes() const;
};

struct BmpFile {
    int32_t width = 1;
    int32_t height = 1;  // negative: top-down
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t colours = 0;
    uint32_t infoSize = 40;          // bytes after the first 40 are written as zeros
    std::vector<uint8_t> palette;    // blue, green, red, unused per colour
    std::vector<uint8_t> pixels;     // rows as in the file, padding included
    int64_t pixelOffset = -1;        // -1: right after the palette

    std::vector<uint8_t> Bytes() const;
};

constexpr uint32_t FourCC(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}

struct DdsFile {
    uint32_t magic = 0x20534444;
    uint32_t headerSize = 124;
    uint32_t flags = 0x1007;
    uint32_t height = 4;
    uint32_t width = 4;
    uint32_t depth = 0;
    uint32_t mipmapCount = 0;
    uint32_t formatFlags = 0x4;  // 0x4 four-character code, 0x40 masks, 0x1 alpha mask valid
    uint32_t fourCC = FourCC("DXT1");
    uint32_t bitCount = 0;
    uint32_t masks[4] = {};  // red, green, blue, alpha
    uint32_t caps1 = 0x1000;
    uint32_t caps2 = 0;
    bool bigEndian = false;  // header numbers written byte-reversed (the data as given)
    std::vector<uint8_t> data;

    std::vector<uint8_t> Bytes() const;
};

struct SgiFile {
    uint16_t magic = 474;
    uint8_t storage = 0;  // 1: run-length
    uint8_t bytesPerChannel = 1;
    uint16_t xSize = 1;
    uint16_t ySize = 1;
    uint16_t zSize = 1;
    std::vector<uint8_t> data;  // everything after the 512-byte header

    std::vector<uint8_t> Bytes() const;
};

// An SGI run-length body: the start and length tables for rows[r + c x ySize] stored one after
// another, then the rows.
std::vector<uint8_t> SgiRunLengthBody(const std::vector<std::vector<uint8_t>>& rows);

// A DXT1 colour block (also the colour half of DXT3/DXT5): endpoints and sixteen 2-bit indices, row by
// row.
std::vector<uint8_t> DxtColourBlock(uint16_t c0, uint16_t c1, const uint8_t (&indices)[16]);
// A DXT5 alpha block: endpoints and sixteen 3-bit indices.
std::vector<uint8_t> Dxt5AlphaBlock(uint8_t a0, uint8_t a1, const uint8_t (&indices)[16]);

} // namespace test
