/*
 * Hands a point's x and y to the stream as one two-float array, sharing the array write between
 * both functions.
 */
#include "engine/main/object/NiStreamFloatPair.h"

#include "engine/main/math/NiPoint2.h"
#include "engine/main/object/NifStream.h"

void NiStreamSaveFloatPair(const NiPoint2& pair, NifStream& stream)
{
    const float values[2] = {pair.x, pair.y};
    NiStreamSaveFloatPairAt(values, stream);
}

void NiStreamSaveFloatPairAt(const float* pair, NifStream& stream)
{
    stream.WriteArray(pair, 2);
}
