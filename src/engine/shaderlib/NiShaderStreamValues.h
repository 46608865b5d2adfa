#pragma once
// Arrays of 32-bit values (integers or floats) through an engine byte stream, as one transfer of
// count x 4 bytes with an element size of 4: the stream swaps each value when its byte order asks
// for it. Each adds the bytes moved to the stream's position and returns them (less than
// count x 4 on a short transfer; 0 when count x 4 does not fit 32 bits).

class NiByteStream;

unsigned int NiStreamRead32BitValues(NiByteStream& stream, void* values, unsigned int count);
unsigned int NiStreamWrite32BitValues(NiByteStream& stream, const void* values, unsigned int count);
