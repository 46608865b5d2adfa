/*
 * Moves arrays of four-byte values through a stream in one call and advances its position by the
 * bytes actually moved.
 */
#include "engine/shaderlib/NiShaderStreamValues.h"

#include "engine/system/NiByteStream.h"

#include <climits>

namespace {

constexpr unsigned int VALUE_BYTES = 4;

} // namespace

unsigned int NiStreamRead32BitValues(NiByteStream& stream, void* values, unsigned int count)
{
    // Stops the byte count from wrapping: 1073741824 values times 4 would come out as 0.
    if (count > UINT_MAX / VALUE_BYTES) {
        return 0;
    }
    const unsigned int read = stream.ReadElements(values, count * VALUE_BYTES, &VALUE_BYTES, 1);
    stream.AddToPosition(read);
    return read;
}

unsigned int NiStreamWrite32BitValues(NiByteStream& stream, const void* values, unsigned int count)
{
    if (count > UINT_MAX / VALUE_BYTES) {
        return 0;
    }
    const unsigned int written = stream.WriteElements(values, count * VALUE_BYTES, &VALUE_BYTES, 1);
    stream.AddToPosition(written);
    return written;
}
