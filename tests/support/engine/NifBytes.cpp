/*
 * Turns engine objects into NIF bytes and back through one stream call each, with no file on disk.
 */
#include "support/engine/NifBytes.h"

#include "engine/system/NiMemObject.h"

#include <gtest/gtest.h>

namespace test {

std::vector<uint8_t> SaveObjects(const std::vector<NiObject*>& tops)
{
    NifStream stream;
    for (NiObject* top : tops) {
        stream.InsertTopObject(top);
    }
    char* buffer = nullptr;
    uint32_t size = 0;
    EXPECT_TRUE(stream.SaveBuffer(buffer, size));
    std::vector<uint8_t> bytes(buffer, buffer + size);
    // The block belongs to the engine's allocator, so it is copied before being freed here.
    NiMemFree(buffer);
    return bytes;
}

bool LoadBytes(NifStream& stream, const std::vector<uint8_t>& bytes)
{
    return stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

} // namespace test
