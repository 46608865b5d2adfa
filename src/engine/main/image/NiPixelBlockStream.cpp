/*
 * Reads and writes the common head of an image block: format, palette link, level count, stride
 * and level tables. Both directions must keep the same field order, since nothing in the stream
 * labels the fields. The palette arrives in two passes: the table read only consumes its link id,
 * and NiResolvePaletteLink fetches the object later.
 */
#include "engine/main/image/NiPixelBlockStream.h"

#include "engine/main/image/NiPixelFormat.h"
#include "engine/main/object/NifStream.h"

bool NiReadPixelBlockTables(NifStream& stream, NiPixelFormat& format, uint32_t maxLevels,
                            const char* tooManyLevels, uint32_t& levels, uint32_t& stride,
                            uint32_t* widths, uint32_t* heights, uint32_t* offsets)
{
    format.LoadBinary(stream);
    stream.ReadLinkId();  // palette

    levels = 0;
    // Each level takes 12 bytes: width, height and offset as 32-bit values.
    if (!stream.ReadCount(levels, 12)) {
        return false;
    }
    if (levels > maxLevels) {
        stream.SetReadError(tooManyLevels);
        return false;
    }
    stream.Read(stride);
    for (uint32_t i = 0; i < levels; ++i) {
        stream.Read(widths[i]);
        stream.Read(heights[i]);
        stream.Read(offsets[i]);
        // A level without rows or columns holds no pixels, yet every conversion would make it at
        // least one wide or high, sized by the other side alone.
        if ((widths[i] == 0 || heights[i] == 0) && !stream.HasReadError()) {
            // After a failed read a zero may be no file value, so the earlier error is kept. The
            // function can then still return true, so callers also test HasReadError.
            stream.SetReadError("an image level has an empty side.");
            return false;
        }
    }
    stream.Read(offsets[levels]);
    return true;
}

void NiWritePixelBlockTables(NifStream& stream, const NiPixelFormat& format, const NiPalette* palette,
                             uint32_t levels, uint32_t stride, const uint32_t* widths,
                             const uint32_t* heights, const uint32_t* offsets,
                             uint32_t endOffset)
{
    format.SaveBinary(stream);
    stream.WriteLinkId(palette);
    stream.Write(levels);
    stream.Write(stride);
    for (uint32_t i = 0; i < levels; ++i) {
        stream.Write(widths[i]);
        stream.Write(heights[i]);
        stream.Write(offsets[i]);
    }
    stream.Write(endOffset);
}

void NiResolvePaletteLink(NifStream& stream, NiPalettePtr& palette)
{
    NiObject* linked = stream.GetNextLinkedObject();
    if (linked && !NiIsKindOf(NiPalette::ms_kRTTI, linked)) {
        stream.SetReadError("a palette link names an object that is not a palette.");
        return;
    }
    // A null link clears the palette.
    palette = static_cast<NiPalette*>(linked);
}
