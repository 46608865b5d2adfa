// NiDX9Renderer: the texture defaults (built at creation and after every device reset) and the
// renderer data of textures.
//
// The texture renderer data classes are not part of the renderer yet: it makes data for no texture
// (the create operations answer false, locking answers null), and what it purges or deletes is
// whatever data a texture holds.
#include "engine/dx9/NiDX9Renderer.h"

#include "engine/dx9/NiDX9AdditionalDepthStencilBufferData.h"
#include "engine/main/NiRenderedTexture.h"
#include "engine/main/NiSourceCubeMap.h"

#include <cstring>
#include <iterator>

namespace {

// Which table kind each texture-format table describes.
constexpr D3DRESOURCETYPE kTableResources[NiDX9Renderer::TEXTURE_FORMAT_TABLES] = {
    D3DRTYPE_TEXTURE, D3DRTYPE_TEXTURE, D3DRTYPE_CUBETEXTURE, D3DRTYPE_CUBETEXTURE};

// The kinds a table's default format is taken from, in order of preference.
constexpr uint32_t kDefaultKinds[] = {TEX_R5G6B5, TEX_X1R5G5B5, TEX_X8R8G8B8, TEX_A4R4G4B4, TEX_A1R5G5B5, TEX_A8R8G8B8};

constexpr uint32_t kDefaultImageSize = 4;

// The two-texel texture's preferences: the default layout, no alpha, no mipmaps.
constexpr NiTexture::FormatPrefs kTwoTexelPrefs{NiTexture::FormatPrefs::PIXEL_LAYOUT_DEFAULT, 0,
                                                NiTexture::FormatPrefs::MIPMAP_NO};

} // namespace

bool NiDX9Renderer::InitializeTextureDefaults()
{
    IDirect3D9* d3d = GetDirect3D();
    for (uint32_t table = 0; table < TEXTURE_FORMAT_TABLES; ++table) {
        m_akTextureFormats[table].Fill(d3d, m_uiAdapter, m_eDevType, m_eAdapterFormat, kTableResources[table]);
        m_apkDefaultFormats[table] = nullptr;
        for (uint32_t kind : kDefaultKinds) {
            if (const NiPixelFormat* format = m_akTextureFormats[table].GetFormat(kind)) {
                m_apkDefaultFormats[table] = format;
                break;
            }
        }
        if (m_apkDefaultFormats[table]) {
            NiPixelDataPtr image =
                new NiPixelData(kDefaultImageSize, kDefaultImageSize, *m_apkDefaultFormats[table], 1, 1);
            if (image->HasStorage()) {
                std::memset(image->GetPixels(), 0xFF, image->GetTotalSizeInBytes());
            }
            m_aspDefaultData[table] = image;
        }
    }
    const NiPixelFormat* format = m_apkDefaultFormats[0];
    if (!format) {
        return false;
    }
    m_uiDefaultTextureKind = format->GetExtraData();

    // First texel all zero bits, second all one bits.
    NiPixelDataPtr twoTexels = new NiPixelData(2, 1, *format, 1, 1);
    if (twoTexels->HasStorage()) {
        const uint32_t bytesPerTexel = format->GetBitsPerPixel() / 8;
        uint8_t* pixels = twoTexels->GetPixels();
        std::memset(pixels, 0x00, bytesPerTexel);
        std::memset(pixels + bytesPerTexel, 0xFF, bytesPerTexel);
    }
    m_spTwoTexelTexture = NiSourceTexture::CreateFromPixelData(twoTexels, kTwoTexelPrefs);
    return true;
}

void NiDX9Renderer::ReleaseTextureDefaults()
{
    for (uint32_t table = 0; table < TEXTURE_FORMAT_TABLES; ++table) {
        m_akTextureFormats[table].Clear();
        m_apkDefaultFormats[table] = nullptr;
        m_aspDefaultData[table] = nullptr;
    }
    m_uiDefaultTextureKind = TEX_NUM;
}

// --- texture renderer data ---

bool NiDX9Renderer::CreateSourceTextureRendererData(NiSourceTexture* texture)
{
    if (!texture) {
        return false;
    }
    NiCriticalSectionLock lock(GetTextureLock());
    return texture->GetRendererData() != nullptr;
}

bool NiDX9Renderer::CreateSourceCubeMapRendererData(NiSourceCubeMap* cubeMap)
{
    if (!cubeMap) {
        return false;
    }
    NiCriticalSectionLock lock(GetTextureLock());
    return cubeMap->GetRendererData() != nullptr;
}

bool NiDX9Renderer::CreateRenderedTextureRendererData(NiRenderedTexture* texture, uint32_t)
{
    return texture && texture->GetRendererData() != nullptr;
}

bool NiDX9Renderer::CreateRenderedCubeMapRendererData(NiRenderedCubeMap*)
{
    return false;
}

bool NiDX9Renderer::CreateDynamicTextureRendererData(NiDynamicTexture*)
{
    return false;
}

void* NiDX9Renderer::LockDynamicTexture(NiDynamicTexture*, int32_t& pitch)
{
    pitch = 0;
    return nullptr;
}

bool NiDX9Renderer::UnLockDynamicTexture(NiDynamicTexture*)
{
    return false;
}

bool NiDX9Renderer::PurgeTextureRendererData(NiTexture* texture)
{
    NiTexture::RendererData* data = texture ? texture->GetRendererData() : nullptr;
    if (!data) {
        return true;
    }
    if (auto* rendered = NiTypeCastTo<NiRenderedTexture>(texture)) {
        if (Ni2DBuffer* buffer = rendered->GetBuffer()) {
            buffer->SetRendererData(nullptr);
        }
    }
    texture->SetRendererData(nullptr);
    delete data;
    return true;
}

bool NiDX9Renderer::PurgeAllTextures()
{
    NiCriticalSectionLock lock(NiTexture::GetListLock());
    for (NiTexture* texture = NiTexture::GetListHead(); texture; texture = texture->GetListNext()) {
        PurgeTextureRendererData(texture);
    }
    return true;
}

bool NiDX9Renderer::CreateDepthStencilRendererData(NiDepthStencilBuffer* buffer, const NiPixelFormat* format,
                                                   uint16_t multisample)
{
    return buffer && NiDX9AdditionalDepthStencilBufferData::Create(this, buffer, format, multisample) != nullptr;
}
