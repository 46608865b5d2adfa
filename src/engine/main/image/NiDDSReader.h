#pragma once
// Reads DDS files (little-endian; a file whose magic reads byte-reversed is read with byte swapping):
// DXT1/DXT3/DXT5 and the 16/32/64/128-bit float four-character codes are read as they are; 16-, 24-
// and 32-bit mask formats are expanded to RGB24 or RGBA32 (a 16-bit file keeps alpha when it has an
// alpha mask). Cube maps need all six faces and give six faces in file order; mipmap chains are
// read when the caps say so.
//
// Refused: a wrong magic or header size, header flags without 0x1007, volume textures, unknown
// four-character codes, mask formats of other bit counts, caps without the texture bits, partial
// cube maps, more than 16 levels, an empty side, and files shorter than their pixels.

#include "engine/main/image/NiImageReader.h"

class NiDDSReader : public NiImageReader {
public:
    bool CanReadFile(const char* extension) const override;  // ".dds"

protected:
    bool ParseHeader(NiImageInput& input) override;
    uint64_t GetBytesNeeded() const override;  // every level of every face
    bool ReadPixels(NiImageInput& input, NiPixelData& image) override;

private:
    bool ReadMaskLevel(NiImageInput& input, uint8_t* out, uint32_t pixels);

    NiPixelFormat m_kFileFormat;  // what the file stores (the layout's format is what ReadFile gives)
    uint32_t m_auiMasks[4] = {};  // red, green, blue, alpha of a mask format
    bool m_bMaskFormat = false;   // the file format comes from masks, not a four-character code
};
