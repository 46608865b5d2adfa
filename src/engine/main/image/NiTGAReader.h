#pragma once
// Reads TGA files (little-endian, 18-byte header): types 1 (palettized), 2 and 3 (direct) and their
// run-length forms 9, 10 and 11. Output: PAL4/PALA4 for a 16-entry colour map, else PAL8/PALA8 with a
// new palette; direct images RGBA32 for 32-bit pixels, else RGB24. Rows are bottom-up unless
// descriptor bit 5 is set; a run-length packet may continue into the next row. Origins, descriptor
// bit 4 and any footer are ignored.
//
// Refused: other types, direct 4-bit pixels, depths other than 4, 8, 15, 16, 24 and 32, palettized
// pixels whose depth does not match the palette size (4-bit indices need a 16-entry colour map, 8-bit
// indices any other), run-length 4-bit images, colour-map entry sizes other than 8, 15, 16, 24 and
// 32 bits, and files shorter than their pixels need.

#include "engine/main/image/NiImageReader.h"

#include <vector>

class NiTGAReader : public NiImageReader {
public:
    bool CanReadFile(const char* extension) const override;  // ".tga", ".targa"

protected:
    bool ParseHeader(NiImageInput& input) override;
    bool ReadPreamble(NiImageInput& input) override;  // the colour map; refuses rows of no bytes
    uint64_t GetBytesNeeded() const override;         // every row, or one packet per 128 pixels
    bool ReadPixels(NiImageInput& input, NiPixelData& image) override;

private:
    enum RowDecoder {
        DECODE_PAL4,    // width / 2 packed index bytes, each less the first colour-map index
        DECODE_PAL8,    // one index per pixel, less the first colour-map index
        DECODE_GREY8,   // grey copied to red, green and blue
        DECODE_ARGB16,  // A1R5G5B5 words, alpha dropped
        DECODE_BGR24,
        DECODE_BGRA32,
    };

    bool ReadColourMap(NiImageInput& input);
    uint32_t SourceRowBytes() const;

    // The header, as read.
    uint8_t m_ucIdLength = 0;
    uint8_t m_ucColourMapType = 0;
    uint8_t m_ucImageType = 0;
    uint16_t m_usFirstIndex = 0;
    uint16_t m_usColourMapLength = 0;
    uint8_t m_ucColourMapEntrySize = 0;
    uint16_t m_usXOrigin = 0;
    uint16_t m_usYOrigin = 0;
    uint16_t m_usWidth = 0;
    uint16_t m_usHeight = 0;
    uint8_t m_ucPixelDepth = 0;
    uint8_t m_ucDescriptor = 0;

    // What the header means.
    uint32_t m_uiSourceBytesPerPixel = 0;
    bool m_bAlpha = false;
    bool m_bPalettized = false;
    bool m_bBottomUp = false;
    bool m_bRunLength = false;
    RowDecoder m_eDecoder = DECODE_BGR24;

    std::vector<uint8_t> m_kRow;                // one row of file bytes (images without packets)
    std::vector<NiPalette::Entry> m_kColourMap;  // converted colour-map entries
};
