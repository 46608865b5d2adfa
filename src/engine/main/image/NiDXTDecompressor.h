#pragma once
// Expands DXT1, DXT3 and DXT5 (S3TC) images into RGBA32, every face and level.
//
// Fixed choices: 5:6:5 endpoints widen by shifting (low bits zero, 31 -> 248); DXT3 and DXT5 always
// use four colours; DXT1 uses the three-colour mode (index 3 = the average colour with alpha 0) when
// c0 <= c1 as 16-bit numbers. A block at the right or bottom edge of a side that is not a multiple
// of 4 fills only the pixels inside the image but consumes its whole size.
//
// The decoding state lives in each call, so one decompressor may serve several threads.

#include "engine/main/image/NiPixelData.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiDXTDecompressor : public NiMemObject {
public:
    NiDXTDecompressor();

    // A new RGBA32 image of the source's size, level count and face count; null when the source
    // is not DXT1/3/5 or has no pixels.
    NiPixelDataPtr Decompress(const NiPixelData* source) const;

private:
    // For every byte b the two DXT3 alphas (b & 15) x 17 and (b >> 4) x 17.
    uint8_t m_aucAlphaPairs[256][2];
};
