#pragma once
// The part of an image block that NiPixelData and NiPersistentSrcTextureRendererData store alike:
// pixel format, palette link, level count, pixel stride, then width, height and start offset of each
// level and the end offset of the last. What follows the tables (face size, faces, pixels) differs.

#include "engine/main/image/NiPalette.h"

#include <cstdint>

class NifStream;
class NiPixelFormat;

// Reads the format, the palette link and the tables into `offsets` (levels + 1 entries), `widths`
// and `heights`, which must hold `maxLevels` (+ 1). False when the count cannot be read or exceeds
// `maxLevels` (then `tooManyLevels` is the read error); the caller stops reading then.
bool NiReadPixelBlockTables(NifStream& stream, NiPixelFormat& format, uint32_t maxLevels,
                            const char* tooManyLevels, uint32_t& levels, uint32_t& stride,
                            uint32_t* widths, uint32_t* heights, uint32_t* offsets);
// Writes what NiReadPixelBlockTables reads; `endOffset` is the end of the last level (the tables
// may be null when there are no levels).
void NiWritePixelBlockTables(NifStream& stream, const NiPixelFormat& format, const NiPalette* palette,
                             uint32_t levels, uint32_t stride, const uint32_t* widths,
                             const uint32_t* heights, const uint32_t* offsets,
                             uint32_t endOffset);
// Link pass: the palette link must name a palette or nothing; anything else is a read error and
// leaves `palette` as it was.
void NiResolvePaletteLink(NifStream& stream, NiPalettePtr& palette);
