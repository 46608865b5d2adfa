/*
 * Gives texture tests a known image to load and a way to read back what reached Direct3D. A
 * TextureTestScope swaps the current image loader for a counting one and restores the global state
 * when it ends. MakeRgbaImage fills its levels from the Rgba formula, so a test can work out the
 * texel it expects from x, y and level. ShapeOf and ReadLevel accept 2D and cube textures, and
 * ReadTexels32 builds on ReadLevel for 2D textures.
 */
#include "TextureTestSupport.h"

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/render/NiRenderer.h"

#include <algorithm>
#include <cstring>

namespace test {

// The previous loader is held before the body replaces it, so that it can be put back at the end.
TextureTestScope::TextureTestScope()
    : m_spPrevious(NiImageLoader::GetInstance()), m_spLoader(new CountingImageLoader()),
      m_bMipmapByDefault(g_bMipmapByDefault)
{
    NiImageLoader::SetInstance(m_spLoader);
}

TextureTestScope::~TextureTestScope()
{
    NiImageLoader::SetInstance(m_spPrevious);
    g_bMipmapByDefault = m_bMipmapByDefault;
    // A test may have no renderer by now. The skip level goes to 0, not to a value saved by the
    // constructor.
    if (NiRenderer* renderer = NiRenderer::GetCurrent()) {
        renderer->SetMipmapSkipLevel(0);
    }
}

// Rgba(1, 2, 1) has red 40+10+7=57, green 100+20=120 and blue 3+10+30=43, which gives 0xFF2B7839.
// The masks make large coordinates wrap: at level 0, x=7 gives red 290, stored as 34.
uint32_t Rgba(uint32_t x, uint32_t y, uint32_t level)
{
    const uint32_t red = (x * 40 + 10 + level * 7) & 0xFF;
    const uint32_t green = (y * 50 + 20) & 0xFF;
    const uint32_t blue = (x * 3 + y * 5 + 30) & 0xFF;
    return red | green << 8 | blue << 16 | 0xFFu << 24;
}

NiPixelDataPtr MakeRgbaImage(uint32_t width, uint32_t height, uint32_t levels)
{
    NiPixelDataPtr image = new NiPixelData(width, height, NiPixelFormat::RGBA32, levels, 1);
    for (uint32_t level = 0; level < image->GetNumMipmapLevels(); ++level) {
        uint8_t* pixels = image->GetPixels(level);
        for (uint32_t y = 0; y < image->GetHeight(level); ++y) {
            for (uint32_t x = 0; x < image->GetWidth(level); ++x) {
                const uint32_t value = Rgba(x, y, level);
                // Rows are packed at the width of their own level. On a little-endian machine the
                // word lands as the bytes R, G, B, A.
                std::memcpy(pixels + (size_t(y) * image->GetWidth(level) + x) * 4, &value, 4);
            }
        }
    }
    return image;
}

NiTexture::FormatPrefs Prefs(uint32_t layout, uint32_t alpha, uint32_t mipmap)
{
    NiTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = layout;
    prefs.m_eAlphaFmt = alpha;
    prefs.m_eMipMapped = mipmap;
    return prefs;
}

TextureShape ShapeOf(IDirect3DBaseTexture9* texture)
{
    TextureShape shape;
    if (!texture) {
        return shape;
    }
    shape.type = texture->GetType();
    shape.levels = texture->GetLevelCount();
    // Zeroed, so a texture that is neither 2D nor cube reports size 0 but keeps its type and level
    // count.
    D3DSURFACE_DESC desc{};
    if (shape.type == D3DRTYPE_TEXTURE) {
        static_cast<IDirect3DTexture9*>(texture)->GetLevelDesc(0, &desc);
    } else if (shape.type == D3DRTYPE_CUBETEXTURE) {
        static_cast<IDirect3DCubeTexture9*>(texture)->GetLevelDesc(0, &desc);
    }
    shape.width = desc.Width;
    shape.height = desc.Height;
    shape.format = desc.Format;
    return shape;
}

std::vector<uint8_t> ReadLevel(IDirect3DBaseTexture9* texture, uint32_t level, uint32_t rowBytes, uint32_t face)
{
    std::vector<uint8_t> bytes;
    if (!texture) {
        return bytes;
    }
    IDirect3DSurface9* surface = nullptr;
    HRESULT result = E_FAIL;
    if (texture->GetType() == D3DRTYPE_TEXTURE) {
        result = static_cast<IDirect3DTexture9*>(texture)->GetSurfaceLevel(level, &surface);
    } else if (texture->GetType() == D3DRTYPE_CUBETEXTURE) {
        result = static_cast<IDirect3DCubeTexture9*>(texture)->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face),
                                                                                level, &surface);
    }
    if (FAILED(result)) {
        return bytes;
    }
    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(surface->GetDesc(&desc)) && SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        const auto* row = static_cast<const uint8_t*>(locked.pBits);
        // Steps by Pitch, because a locked row can be longer than its texels.
        for (uint32_t y = 0; y < desc.Height; ++y, row += locked.Pitch) {
            bytes.insert(bytes.end(), row, row + std::min<uint32_t>(rowBytes, static_cast<uint32_t>(locked.Pitch)));
        }
        surface->UnlockRect();
    }
    // Getting the surface added a reference, which must be dropped even when the lock failed.
    surface->Release();
    return bytes;
}

std::vector<uint32_t> ReadTexels32(IDirect3DBaseTexture9* texture, uint32_t level)
{
    D3DSURFACE_DESC desc{};
    if (!texture || texture->GetType() != D3DRTYPE_TEXTURE ||
        FAILED(static_cast<IDirect3DTexture9*>(texture)->GetLevelDesc(level, &desc))) {
        return {};
    }
    const std::vector<uint8_t> bytes = ReadLevel(texture, level, desc.Width * 4);
    // A failed read leaves no bytes, and so no texels.
    std::vector<uint32_t> texels(bytes.size() / 4);
    std::memcpy(texels.data(), bytes.data(), texels.size() * 4);
    return texels;
}

} // namespace test
