#pragma once
// Reads SGI images (big-endian, 512-byte header; magic 474): one to four channels of one or two
// bytes (the high byte kept), stored verbatim as planes or as run-length rows through a table of row
// offsets and lengths. Output: RGBA32 for two or four channels (two: grey and alpha), RGB24 for one
// or three (one: grey copied to green and blue). Rows are stored bottom to top in the file.
//
// Refused: a wrong magic, storage other than 0 or 1, bytes per channel other than 1 and 2, no channel
// or more than 4, an empty side, a file shorter than its planes or its row tables, and a run-length
// row that starts before or runs out of the data block. Packets that run past the end of a row are
// cut there; a row that ends early leaves its remaining pixels 0.

#include "engine/main/image/NiImageReader.h"

#include <vector>

class NiSGIReader : public NiImageReader {
public:
    bool CanReadFile(const char* extension) const override;  // ".sgi", ".rgb", ".rgba", ".int", ".inta"

protected:
    bool ParseHeader(NiImageInput& input) override;
    uint64_t GetBytesNeeded() const override;  // every plane, or both row tables
    bool ReadPixels(NiImageInput& input, NiPixelData& image) override;

private:
    static constexpr uint32_t HEADER_SIZE = 512;

    bool ReadVerbatim(NiImageInput& input, NiPixelData& image);
    bool ReadRunLength(NiImageInput& input, NiPixelData& image);
    // Decodes one row of one channel, starting at byte `position` of the data block, into every
    // `stride`-th byte of `out`; false when the row runs out of the block.
    bool DecodeRow(const std::vector<uint8_t>& data, uint64_t position, uint8_t* out, uint32_t stride) const;
    void FixChannels(NiPixelData& image) const;

    uint16_t m_usChannels = 0;
    uint8_t m_ucBytesPerChannel = 0;
    bool m_bRunLength = false;
};
