// The shader libraries' file helpers: path parts, and counted blocks whose counts come from the file.
#include "engine/dx9/NiD3DUtility.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiMemoryFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A memory file holding `bytes` (the file frees its copy).
std::unique_ptr<NiMemoryFile> FileOf(const std::vector<uint8_t>& bytes)
{
    // The block comes from the engine's allocator because the file takes it over and frees it; the
    // vector's own memory could not be handed over.
    void* block = NiMemAlloc(bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    return std::make_unique<NiMemoryFile>(block, NI_FILE_READ, static_cast<unsigned int>(bytes.size()));
}

// A count (little-endian) followed by `payload` bytes of 'a', 'b', ...
std::vector<uint8_t> Block(uint32_t count, uint32_t payload)
{
    // The casts keep the low eight bits of each shift, so 6 becomes 06 00 00 00. Count and payload
    // are separate so that a test can announce more bytes than follow.
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
                                  static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 24)};
    for (uint32_t i = 0; i < payload; ++i) {
        bytes.push_back(static_cast<uint8_t>('a' + i % 26));
    }
    return bytes;
}

} // namespace

TEST(NiD3DUtility, PathParts)
{
    struct Case {
        const char* path;
        const char* extension;
        const char* name;
    };
    // The rows cover the separators: a dot in a directory name starts no extension, only the last
    // dot of a file name does, and a drive colon ends the directory part like a slash. An empty
    // path succeeds with two empty strings.
    const Case cases[] = {
        {"C:\\Shaders\\Water.fx", ".fx", "Water.fx"},
        {"Data/Shaders.v2/Sky", "", "Sky"},
        {"Glow.Pixel.PSO", ".PSO", "Glow.Pixel.PSO"},
        {"D:noext", "", "noext"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        char extension[16];
        char name[32];
        EXPECT_TRUE(NiD3DUtility::GetFileExtension(c.path, extension, sizeof extension)) << c.path;
        EXPECT_STREQ(extension, c.extension) << c.path;
        EXPECT_TRUE(NiD3DUtility::GetFileName(c.path, name, sizeof name)) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
    }
    // "Water.fx" needs nine bytes with its terminator. The output is left empty, not cut to
    // "Wate".
    char small[5];
    EXPECT_FALSE(NiD3DUtility::GetFileName("dir\\Water.fx", small, sizeof small)) << "the output is too small";
    EXPECT_STREQ(small, "");
    // The extension has 257 characters with its dot and would fit into 300 bytes, so the refusal
    // comes from a limit of the helper's own.
    const std::string longExtension = "a." + std::string(256, 'x');
    char wide[300];
    EXPECT_FALSE(NiD3DUtility::GetFileExtension(longExtension.c_str(), wide, sizeof wide));
}

TEST(NiD3DUtility, CountedBlocksAreCheckedAgainstTheFileAndTheBuffer)
{
    struct Case {
        const char* what;
        uint32_t count, payload, buffer;
        bool read;
    };
    // 0xFFFFFFF0 is -16 as a signed number, so it would pass a signed comparison with the bytes
    // left.
    const Case cases[] = {
        {"whole block", 5, 5, 8, true},
        {"empty block", 0, 0, 8, true},
        {"count past the end of the file", 6, 5, 8, false},
        {"count beyond the buffer", 9, 9, 8, false},
        {"huge count", 0xFFFFFFF0u, 3, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<NiMemoryFile> file = FileOf(Block(c.count, c.payload));
        char buffer[8] = {};
        // A value no case expects, so a failed read has to set the size to 0 itself.
        uint32_t size = 99;
        EXPECT_EQ(NiD3DUtility::ReadData(*file, buffer, c.buffer, size), c.read);
        EXPECT_EQ(size, c.read ? c.count : 0u);
        if (c.read && c.count > 0) {
            EXPECT_EQ(std::string(buffer, c.count), "abcde");
        }

        // The allocating reader knows no buffer: only the file limits it.
        file = FileOf(Block(c.count, c.payload));
        // A non-null start value shows that the reader clears the pointer on failure and for an
        // empty block. Otherwise the 1 would reach NiMemFree below.
        uint8_t* data = reinterpret_cast<uint8_t*>(1);
        // The case with nine bytes fails above on its eight-byte buffer but succeeds here.
        const bool fits = c.count <= c.payload;
        EXPECT_EQ(NiD3DUtility::ReadAllocatedData(*file, data, size), fits);
        EXPECT_EQ(size, fits ? c.count : 0u);
        EXPECT_EQ(data != nullptr, fits && c.count > 0);
        NiMemFree(data);
    }
}
