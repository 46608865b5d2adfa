/*
 * Cuts the name and extension out of a path, and reads blocks that start with their byte count
 * from an engine file. Both path functions end in Copy, which writes the whole string with its
 * terminator or leaves an empty one, so a result is not cut short. Both block readers take the
 * count first and compare it with the bytes left before they read or allocate by it.
 */
#include "engine/dx9/NiD3DUtility.h"

#include "engine/system/NiBufferedFile.h"
#include "engine/system/NiMemObject.h"

#include <cstring>

namespace {

// The file name part: after the last separator (or drive colon).
const char* NameOf(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/' || *p == ':') {
            name = p + 1;
        }
    }
    return name;
}

bool Copy(const char* begin, size_t length, char* out, size_t size)
{
    if (!out || size == 0) {
        return false;
    }
    // The terminator needs a byte too, so an equal length already fails: ".psh" has 4 characters
    // and needs a size of 5.
    if (length >= size) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, begin, length);
    out[length] = '\0';
    return true;
}

uint32_t BytesLeft(NiBufferedFile& file)
{
    const unsigned int total = file.GetFileSize();
    const unsigned int position = file.GetPosition();
    // At or past the end this gives 0; the unsigned subtraction would wrap to a huge count there
    // and let a bad block pass.
    return position < total ? total - position : 0;
}

bool ReadCount(NiBufferedFile& file, uint32_t& count)
{
    count = 0;
    return file.Read4(&count) == sizeof(count);
}

} // namespace

bool NiD3DUtility::GetFileExtension(const char* path, char* extension, size_t size)
{
    if (!path) {
        return Copy("", 0, extension, size);
    }
    const char* name = NameOf(path);
    // Searching the name alone keeps a point in a folder out: "a.b/c" gives the name "c" and no
    // extension.
    const char* dot = std::strrchr(name, '.');
    const size_t length = dot ? std::strlen(dot) : 0;
    if (length > MAX_EXTENSION_LENGTH) {
        Copy("", 0, extension, size);
        return false;
    }
    return Copy(dot ? dot : "", length, extension, size);
}

bool NiD3DUtility::GetFileName(const char* path, char* name, size_t size)
{
    const char* start = path ? NameOf(path) : "";
    return Copy(start, std::strlen(start), name, size);
}

bool NiD3DUtility::ReadData(NiBufferedFile& file, void* buffer, uint32_t bufferSize, uint32_t& size)
{
    size = 0;
    uint32_t count = 0;
    // ReadCount has to run first: it moves the position past the count, so BytesLeft measures only
    // what follows it.
    if (!ReadCount(file, count) || count > bufferSize || count > BytesLeft(file) || (count > 0 && !buffer)) {
        return false;
    }
    size = count;
    return file.ReadBytes(buffer, count) == count;
}

bool NiD3DUtility::ReadAllocatedData(NiBufferedFile& file, uint8_t*& data, uint32_t& size)
{
    data = nullptr;
    size = 0;
    uint32_t count = 0;
    if (!ReadCount(file, count) || count > BytesLeft(file)) {
        return false;
    }
    if (count == 0) {
        return true;
    }
    auto* block = static_cast<uint8_t*>(NiMemAlloc(count));
    if (!block || file.ReadBytes(block, count) != count) {
        NiMemFree(block);
        return false;
    }
    data = block;
    size = count;
    return true;
}
