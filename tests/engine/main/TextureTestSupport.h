#pragma once
// Shared set-up of the texture tests: the texture classes registered with the NIF class registry, a
// standard image loader made current, the engine's texture switches restored afterwards, and
// helpers that write TGA files and take saved NIF files apart.

#include "support/ImageFileWriters.h"
#include "support/NifFileBuilder.h"

#include "engine/main/image/NiPalette.h"
#include "engine/main/image/NiPersistentSrcTextureRendererData.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/image/NiPixelFormat.h"
#include "engine/main/image/NiSourceCubeMap.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/image/NiStandardImageLoader.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/NiNodePool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test {

class TextureTest : public testing::Test {
protected:
    void SetUp() override
    {
        NifStream::RegisterStreamableClass("NiSourceTexture", NiSourceTexture::CreateObject);
        NifStream::RegisterStreamableClass("NiSourceCubeMap", NiSourceCubeMap::CreateObject);
        NifStream::RegisterStreamableClass("NiPersistentSrcTextureRendererData",
                                           NiPersistentSrcTextureRendererData::CreateObject);
        NifStream::RegisterStreamableClass("NiPixelData", NiPixelData::CreateObject);
        NifStream::RegisterStreamableClass("NiPalette", NiPalette::CreateObject);
        NiImageLoader::SetInstance(new NiStandardImageLoader());
    }
    void TearDown() override
    {
        g_bCreateRendererDataOnLoad = m_bCreateRendererDataOnLoad;
        g_bReleasePixelDataAfterUpload = m_bReleasePixelDataAfterUpload;
        NiImageLoader::ReleaseInstance();
        // The loader's reader list and the streams' texture palettes take nodes from the shared node
        // pool, whose block the core frees only at shutdown, after the environment's leak check:
        // give it back once no node is in use.
        if (NiNodePool::GetFreeNodeCount() == NiNodePool::GetBlockCount() * (NiNodePool::BLOCK_NODES - 1)) {
            NiNodePool::Purge();
        }
    }

    const bool m_bCreateRendererDataOnLoad = g_bCreateRendererDataOnLoad;
    const bool m_bReleasePixelDataAfterUpload = g_bReleasePixelDataAfterUpload;
};

// A 24-bit top-down TGA whose pixel bytes are `seed`, `seed` + 1, ...
inline std::vector<uint8_t> TgaBytes(uint16_t width, uint16_t height, uint8_t seed = 0)
{
    TgaFile tga;
    tga.width = width;
    tga.height = height;
    tga.descriptor = 0x20;
    tga.pixels.resize(size_t(width) * height * 3);
    for (size_t i = 0; i < tga.pixels.size(); ++i) {
        tga.pixels[i] = static_cast<uint8_t>(seed + i);
    }
    return tga.Bytes();
}

// The live textures of the global list, in list order.
inline std::vector<NiTexture*> LiveTextures()
{
    std::vector<NiTexture*> textures;
    NiCriticalSectionLock lock(NiTexture::GetListLock());
    for (NiTexture* texture = NiTexture::GetListHead(); texture; texture = texture->GetListNext()) {
        textures.push_back(texture);
    }
    return textures;
}

// A pixel format in its NIF layout from 10.3.0.3 on (the sRGB byte from 20.3.0.4 on).
inline void AppendPixelFormat(NifBytes& bytes, const NiPixelFormat& format, uint32_t version)
{
    bytes.U32(static_cast<uint32_t>(format.GetFormat())).U8(format.GetBitsPerPixel());
    bytes.U32(format.GetRendererHint()).U32(format.GetExtraData()).U8(format.GetFlags());
    bytes.U32(static_cast<uint32_t>(format.GetTiling()));
    if (version >= NifPackVersion(20, 3, 0, 4)) {
        bytes.U8(format.GetSRGB() ? 1 : 0);
    }
    for (uint32_t slot = 0; slot < NiPixelFormat::NUM_COMPONENTS; ++slot) {
        NiPixelFormat::Component component = NiPixelFormat::COMP_EMPTY;
        NiPixelFormat::Representation representation = NiPixelFormat::REP_UNKNOWN;
        uint8_t bits = 0;
        bool isSigned = false;
        format.GetComponent(slot, component, representation, bits, isSigned);
        bytes.U32(static_cast<uint32_t>(component)).U32(static_cast<uint32_t>(representation));
        bytes.U8(bits).U8(isSigned ? 1 : 0);
    }
}

// The bytes of each block of a little-endian NIF file of version 20.2.0.5 or later.
inline std::vector<std::vector<uint8_t>> SplitBlocks(const std::vector<uint8_t>& file)
{
    size_t at = 0;
    auto u8 = [&] { return file.at(at++); };
    auto u16 = [&] { uint16_t v; std::memcpy(&v, &file.at(at), 2); at += 2; return v; };
    auto u32 = [&] { uint32_t v; std::memcpy(&v, &file.at(at), 4); at += 4; return v; };
    while (u8() != '\n') {
    }
    u32();  // version
    u8();   // endian
    u32();  // user version
    const uint32_t objects = u32();
    const uint16_t types = u16();
    for (uint16_t i = 0; i < types; ++i) {
        at += u32();
    }
    at += 2u * objects;  // type indices
    std::vector<uint32_t> sizes(objects);
    for (uint32_t& size : sizes) {
        size = u32();
    }
    const uint32_t strings = u32();
    u32();  // longest
    for (uint32_t i = 0; i < strings; ++i) {
        at += u32();
    }
    at += 4u * u32();  // groups
    std::vector<std::vector<uint8_t>> blocks;
    for (uint32_t size : sizes) {
        blocks.emplace_back(file.begin() + static_cast<ptrdiff_t>(at), file.begin() + static_cast<ptrdiff_t>(at + size));
        at += size;
    }
    return blocks;
}

inline uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, &bytes.at(at), 4);
    return value;
}

} // namespace test
