#pragma once
// File helpers of the shader libraries that load through this renderer: the parts of a program or
// shader file's path, and counted blocks of their binary files (a 32-bit byte count, then the bytes).
//
// The counts come from files: a count larger than the bytes left in the file (or than the caller's
// buffer) fails the read before anything is read or allocated by it.

#include <cstddef>
#include <cstdint>

class NiBufferedFile;

class NiD3DUtility {
public:
    static constexpr size_t MAX_EXTENSION_LENGTH = 255;

    // The extension of the path's file name, with its point ("" when it has none). False, with
    // `extension` emptied, when it is longer than MAX_EXTENSION_LENGTH or does not fit `size`.
    static bool GetFileExtension(const char* path, char* extension, size_t size);
    // The file name of the path with its extension. False, with `name` emptied, when it does not
    // fit `size`.
    static bool GetFileName(const char* path, char* name, size_t size);

    // Reads a counted block into the caller's buffer; `size` receives the count. False when the
    // count exceeds `bufferSize` or the bytes left in the file, or the file ends early.
    static bool ReadData(NiBufferedFile& file, void* buffer, uint32_t bufferSize, uint32_t& size);
    // Reads a counted block into a new engine-heap block (NiMemAlloc; the caller frees it with
    // NiMemFree); a count of 0 gives null. False, with `data` null, when the count exceeds the bytes
    // left in the file or the file ends early.
    static bool ReadAllocatedData(NiBufferedFile& file, uint8_t*& data, uint32_t& size);
};
