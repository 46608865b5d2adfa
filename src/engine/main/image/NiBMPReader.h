#pragma once
// Reads uncompressed BMP files (little-endian): 4- and 8-bit images become PAL8 with a 256-entry
// palette without alpha (4-bit rows expanded to one index per pixel, high nibble first), 24-bit RGB24
// and 32-bit RGBA32 (the fourth byte kept as alpha). Rows are bottom-up unless the height is
// negative. Information headers longer than 40 bytes are read for their first 40 bytes.
//
// Refused: a wrong magic, an information header shorter than 40 bytes, run-length compression
// (1 and 2), other bit counts, an empty or negative width, an empty height, more than 256 colours for
// a palettized image, and files shorter than their palette or pixels. Other compression values are
// read as uncompressed.

#include "engine/main/image/NiImageReader.h"

class NiBMPReader : public NiImageReader {
public:
    bool CanReadFile(const char* extension) const override;  // ".bmp"

protected:
    bool ParseHeader(NiImageInput& input) override;
    uint64_t GetBytesNeeded() const override;  // the colours and every row
    bool ReadPixels(NiImageInput& input, NiPixelData& image) override;

private:
    bool ReadPalette(NiImageInput& input, NiPixelData& image);
    bool ReadRows(NiImageInput& input, NiPixelData& image);

    uint16_t m_usBitCount = 0;
    uint32_t m_uiColours = 0;
    uint32_t m_uiPixelOffset = 0;
    uint32_t m_uiInfoSize = 0;
    bool m_bBottomUp = true;
};
