#pragma once
// Helpers shared by every binary-shader record (both renderers use the same records): the owned
// text buffers of the records.

#include <cstdint>

namespace NSBStream {

// Copies `source` into the engine-heap buffer `text` whose size is `bufferSize` bytes. A null or
// empty source frees the buffer (text null) and returns 0. Otherwise the buffer is kept when the
// source and its terminator fit, else replaced by one of exactly that size; returns the size of
// the buffer now in use.
uint32_t CopyString(char*& text, uint32_t bufferSize, const char* source);

} // namespace NSBStream
