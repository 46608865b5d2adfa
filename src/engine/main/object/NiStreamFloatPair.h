#pragma once
// Saving a pair of 32-bit floats (a texture coordinate, a range, a 2D point) into a NIF stream: two
// 4-byte components, each in the stream's byte order, as two Write(float) calls would write them.

class NifStream;
class NiPoint2;

void NiStreamSaveFloatPair(const NiPoint2& pair, NifStream& stream);
void NiStreamSaveFloatPairAt(const float* pair, NifStream& stream);  // pair[0], then pair[1]
