#pragma once
// Shared set-up of the image tests: a temp folder to write image files into, a standard image loader
// to read them back by name, and the image classes registered with the NIF class registry.

#include "engine/main/image/NiPalette.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/image/NiStandardImageLoader.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/NiNodePool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test {

class ImageTest : public testing::Test {
protected:
    void SetUp() override
    {
        NifStream::RegisterStreamableClass("NiPixelData", NiPixelData::CreateObject);
        NifStream::RegisterStreamableClass("NiPalette", NiPalette::CreateObject);
        m_spLoader = new NiStandardImageLoader();
    }
    void TearDown() override
    {
        // The loader's reader list takes its nodes from the shared node pool, whose block the core
        // library frees only at shutdown, after the environment's leak check: give it back once
        // no node is in use.
        m_spLoader = nullptr;
        if (NiNodePool::GetFreeNodeCount() == NiNodePool::GetBlockCount() * (NiNodePool::BLOCK_NODES - 1)) {
            NiNodePool::Purge();
        }
    }

    // Writes the bytes to a file of that name and returns its full path.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        return m_kDir.WriteFile(name, bytes.data(), bytes.size()).string();
    }
    NiPixelDataPtr Load(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        return m_spLoader->ReadImageFile(Write(name, bytes).c_str(), nullptr);
    }

    TempDir m_kDir;
    NiPointer<NiStandardImageLoader> m_spLoader;
};

// The bytes of one level of one face.
inline std::vector<uint8_t> LevelBytes(const NiPixelData& image, uint32_t level = 0, uint32_t face = 0)
{
    const uint8_t* pixels = image.GetPixels(level, face);
    return pixels ? std::vector<uint8_t>(pixels, pixels + image.GetSizeInBytes(level)) : std::vector<uint8_t>();
}

// A new image of one level whose level-0 bytes are `bytes` (which must have the level's size).
inline NiPixelDataPtr MakeImage(uint32_t width, uint32_t height, const NiPixelFormat& format,
                                const std::vector<uint8_t>& bytes, uint32_t faces = 1)
{
    NiPixelDataPtr image = new NiPixelData(width, height, format, 1, faces);
    EXPECT_EQ(image->GetSizeInBytes(0), bytes.size());
    for (uint32_t face = 0; face < faces; ++face) {
        std::memcpy(image->GetPixels(0, face), bytes.data(), bytes.size());
    }
    return image;
}

inline NiPalette* MakeGreyPalette(bool alpha, uint32_t entries = 256)
{
    std::vector<NiPalette::Entry> colours(entries);
    for (uint32_t i = 0; i < entries; ++i) {
        colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2),
                      static_cast<uint8_t>(i ^ 0x55)};
    }
    return new NiPalette(alpha, entries, colours.data());
}

} // namespace test
