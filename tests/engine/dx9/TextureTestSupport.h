#pragma once
// Helpers of the texture-data tests: the client's image loader (counting the files it reads) made
// current while a test runs, the renderer's skip-level count put back afterwards, pixel data made
// by the test, and the texels of a Direct3D texture level read back.

#include "engine/dx9/NiDX9BaseTextureData.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/image/NiStandardImageLoader.h"
#include "engine/main/image/NiTexture.h"

#include <d3d9.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace test {

// The client's loader, counting ReadImageFile calls.
class CountingImageLoader : public NiStandardImageLoader {
public:
    NiPixelDataPtr ReadImageFile(const char* fileName, NiPixelData* existing) override
    {
        ++m_iReads;
        return NiStandardImageLoader::ReadImageFile(fileName, existing);
    }
    int Reads() const { return m_iReads; }

private:
    std::atomic<int> m_iReads{0};
};

// Makes a counting loader current, and puts back the previous loader, the renderer's skip count and
// the engine's mipmap default when it goes.
class TextureTestScope {
public:
    TextureTestScope();
    ~TextureTestScope();
    TextureTestScope(const TextureTestScope&) = delete;
    TextureTestScope& operator=(const TextureTestScope&) = delete;

    CountingImageLoader& Loader() { return *m_spLoader; }

private:
    NiImageLoaderPtr m_spPrevious;
    NiPointer<CountingImageLoader> m_spLoader;
    bool m_bMipmapByDefault;
};

// Turns renderer-data creation on load off while it lives (the test asks for the data itself).
class NoDataOnLoad {
public:
    NoDataOnLoad() : m_bSaved(g_bCreateRendererDataOnLoad) { g_bCreateRendererDataOnLoad = false; }
    ~NoDataOnLoad() { g_bCreateRendererDataOnLoad = m_bSaved; }
    NoDataOnLoad(const NoDataOnLoad&) = delete;
    NoDataOnLoad& operator=(const NoDataOnLoad&) = delete;

private:
    bool m_bSaved;
};

// An RGBA32 image whose texel (x, y) of level l is Rgba(x, y, l) (bytes R, G, B, A).
NiPixelDataPtr MakeRgbaImage(uint32_t width, uint32_t height, uint32_t levels = 1);
uint32_t Rgba(uint32_t x, uint32_t y, uint32_t level);  // 0xAABBGGRR as the bytes lie
// An RGBA32 texel (bytes R, G, B, A) as A8R8G8B8 stores it.
inline uint32_t AsArgb(uint32_t rgba)
{
    return (rgba & 0xFF00FF00u) | (rgba & 0xFFu) << 16 | (rgba >> 16 & 0xFFu);
}

// Preferences: layout, alpha format, mipmap choice.
NiTexture::FormatPrefs Prefs(uint32_t layout, uint32_t alpha, uint32_t mipmap);

// The texture's Direct3D 9 data (null when it has none).
inline NiDX9BaseTextureData* DataOf(const NiTexture* texture)
{
    return texture ? static_cast<NiDX9BaseTextureData*>(texture->GetRendererData()) : nullptr;
}

// Size and level count of a 2D or cube texture's top level.
struct TextureShape {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t levels = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    D3DRESOURCETYPE type = D3DRTYPE_FORCE_DWORD;
};
TextureShape ShapeOf(IDirect3DBaseTexture9* texture);

// The rows of one level (of face 0, or of `face` of a cube texture), each cut to `rowBytes` bytes;
// empty when the level cannot be locked.
std::vector<uint8_t> ReadLevel(IDirect3DBaseTexture9* texture, uint32_t level, uint32_t rowBytes,
                               uint32_t face = 0);
// The 32-bit texels of one level of a 32-bit texture, row by row.
std::vector<uint32_t> ReadTexels32(IDirect3DBaseTexture9* texture, uint32_t level);

} // namespace test
