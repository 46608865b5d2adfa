/*
 * Builds a Direct3D cube texture for a source cube map and refreshes it when the pixels or palette
 * change. Create looks for persistent data, then pixel data, then a file; a chooser checks size
 * and format, and the faces are copied either as stored or after conversion. A failed check swaps
 * in an error image and sets m_bReplacement, which sends creation down the pixel-data path and
 * makes Update do nothing.
 */
#include "engine/dx9/NiDX9SourceCubeMapData.h"

#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9PixelFormats.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9TextureFormatTable.h"
#include "engine/main/image/NiImageLoader.h"
#include "engine/main/image/NiPersistentSrcTextureRendererData.h"
#include "engine/main/image/NiSourceCubeMap.h"

#include <algorithm>
#include <cstdio>

namespace {

// Index of the cube-map table in the renderer's format tables and default formats.
constexpr uint32_t kCubeTable = 2;

// The faces of a cube share one edge length, so 256x256 passes and 256x128 does not.
bool IsSquarePowerOfTwo(uint32_t width, uint32_t height)
{
    return width == height && NiDX9BaseTextureData::IsPowerOfTwo(width);
}

// A null entry means there is no format of that kind; a single entry that is set makes the table
// usable.
bool TableIsEmpty(const NiDX9TextureFormatTable& table)
{
    for (uint32_t kind = 0; kind < TEX_NUM; ++kind) {
        if (table.GetFormat(kind)) {
            return false;
        }
    }
    return true;
}

} // namespace

NiDX9SourceCubeMapData::NiDX9SourceCubeMapData(NiTexture* texture, NiDX9Renderer* renderer)
    : NiDX9SourceTextureData(texture, renderer)
{
}

// The new data belongs to this function until SetRendererData is called; a failed creation deletes
// it before it is set on the cube map.
NiDX9SourceCubeMapData* NiDX9SourceCubeMapData::Create(NiSourceCubeMap* cubeMap, NiDX9Renderer* renderer)
{
    if (!cubeMap || !renderer) {
        return nullptr;
    }
    if (TableIsEmpty(renderer->GetTextureFormatTable(kCubeTable))) {
        NiDX9Trace("NiDX9SourceCubeMapData::Create> No Cube Map texture formats supported\n");
        return nullptr;
    }
    auto* data = new NiDX9SourceCubeMapData(cubeMap, renderer);

    NiPersistentSrcTextureRendererData* persistent = cubeMap->GetPersistentSourceRendererData();
    NiPixelDataPtr image;
    if (!persistent) {
        image = cubeMap->GetSourcePixelData();
        // True means the file was loaded directly, with nothing left to convert or copy. Otherwise
        // image may have been filled, and if it is still null ChoosePixelDataFormat supplies an
        // error image.
        if (!image && cubeMap->GetPlatformFilename() && data->FindImageFile(cubeMap, image)) {
            cubeMap->SetRendererData(data);
            return data;
        }
    }

    bool created;
    if (persistent) {
        const NiPixelFormat* format = data->ChoosePersistentFormat(cubeMap, *persistent, image);
        // The flag is read only after the chooser has run, because the chooser sets it; the
        // persistent data is then passed over for the error image.
        created = data->m_bReplacement ? data->CreateFromPixelData(cubeMap, image, format)
                                       : data->CreateFromPersistentData(*persistent);
    } else {
        const NiPixelFormat* format = data->ChoosePixelDataFormat(cubeMap, image);
        created = data->CreateFromPixelData(cubeMap, image, format);
    }
    if (!created) {
        delete data;
        return nullptr;
    }
    cubeMap->SetRendererData(data);
    return data;
}

// --- formats ---

const NiPixelFormat* NiDX9SourceCubeMapData::ChoosePersistentFormat(NiSourceCubeMap* cubeMap,
                                                                    NiPersistentSrcTextureRendererData& persistent,
                                                                    NiPixelDataPtr& image)
{
    // A later error replaces the image of an earlier one: an oversized map without a usable format
    // first gets ERROR_CUBE_FORMAT and ends with ERROR_CUBE_SIZE.
    const uint32_t width = persistent.GetWidth(0);
    const uint32_t height = persistent.GetHeight(0);
    const NiPixelFormat* format = nullptr;
    if (!IsSquarePowerOfTwo(width, height)) {
        image = UseErrorImage(ERROR_CUBE_SIZE, nullptr);
    } else {
        const NiImageLoader* loader = NiImageLoader::GetInstance();
        if (loader) {
            format = NiDX9ChooseSourceTextureFormat(persistent.GetPixelFormat(), cubeMap->GetFormatPreferences(),
                                                   m_pkRenderer->GetTextureFormatTable(kCubeTable), *loader);
        }
        if (!format) {
            image = UseErrorImage(ERROR_CUBE_FORMAT, nullptr);
        }
    }
    const D3DCAPS9& caps = m_pkRenderer->GetDeviceCaps();
    if (width > caps.MaxTextureWidth || height > caps.MaxTextureHeight) {
        image = UseErrorImage(ERROR_CUBE_SIZE, nullptr);
    }
    // Persistent data is uploaded without conversion, so its own format must be known to Direct3D
    // and accepted by the adapter; the match found above is not enough.
    if (!m_bReplacement) {
        const D3DFORMAT d3dFormat = NiDX9GetD3DFormat(persistent.GetPixelFormat());
        if (d3dFormat == D3DFMT_UNKNOWN ||
            FAILED(NiDX9Renderer::GetDirect3D()->CheckDeviceFormat(
                m_pkRenderer->GetAdapter(), m_pkRenderer->GetDeviceType(), m_pkRenderer->GetAdapterFormat(), 0,
                D3DRTYPE_TEXTURE, d3dFormat))) {
            image = UseErrorImage(ERROR_CUBE_FORMAT, nullptr);
        } else {
            NiPixelFormat stored = persistent.GetPixelFormat();
            // The hint carries the D3DFORMAT inside the pixel format, which
            // CreateFromPersistentData then copies into m_kPixelFormat.
            stored.SetRendererHint(static_cast<uint32_t>(d3dFormat));
            persistent.SetPixelFormat(stored);
        }
    }
    // Create uses this result only after a replacement; otherwise the format comes from the
    // persistent data itself.
    return m_bReplacement ? m_pkRenderer->GetDefaultTextureFormat(kCubeTable) : format;
}

const NiPixelFormat* NiDX9SourceCubeMapData::ChoosePixelDataFormat(NiSourceCubeMap* cubeMap, NiPixelDataPtr& image)
{
    if (!image) {
        char reason[300];
        const char* name = cubeMap->GetFilename();
        // The buffer holds 299 characters and the terminator, so a very long name is cut short.
        std::snprintf(reason, sizeof reason, "Failed to find texture %s\n", name ? name : "");
        image = UseErrorImage(ERROR_CUBE_IMAGE, reason);
        return m_pkRenderer->GetDefaultTextureFormat(kCubeTable);
    }
    const NiPixelFormat* format = nullptr;
    if (!IsSquarePowerOfTwo(image->GetWidth(0), image->GetHeight(0))) {
        image = UseErrorImage(ERROR_CUBE_SIZE, nullptr);
    } else {
        const NiImageLoader* loader = NiImageLoader::GetInstance();
        if (loader) {
            format = NiDX9ChooseSourceTextureFormat(image->GetPixelFormat(), cubeMap->GetFormatPreferences(),
                                                   m_pkRenderer->GetTextureFormatTable(kCubeTable), *loader);
        }
        // A palettized source is refused even when the table offers a format for it.
        if (!format || image->GetPixelFormat().IsPalettized()) {
            image = UseErrorImage(ERROR_CUBE_FORMAT, nullptr);
        }
    }
    const D3DCAPS9& caps = m_pkRenderer->GetDeviceCaps();
    // UseErrorImage can yield null, hence the test. After a replacement it is the error image's
    // size that is measured.
    if (image && (image->GetWidth(0) > caps.MaxTextureWidth || image->GetHeight(0) > caps.MaxTextureHeight)) {
        image = UseErrorImage(ERROR_BAD_SIZE, nullptr);
    }
    return m_bReplacement ? m_pkRenderer->GetDefaultTextureFormat(kCubeTable) : format;
}

// --- creation ---

bool NiDX9SourceCubeMapData::CreateFromPersistentData(NiPersistentSrcTextureRendererData& persistent)
{
    m_kPixelFormat = persistent.GetPixelFormat();
    m_uiWidth = persistent.GetWidth(0);
    m_uiHeight = persistent.GetHeight(0);
    // A device that does not filter mipmapped cube maps gets one level, however many the data
    // holds.
    m_usLevels = static_cast<uint16_t>(m_pkRenderer->GetMipmapCubeMaps() ? persistent.GetNumMipmapLevels() : 1);
    m_bMipmapped = m_usLevels != 1;
    TrackPalette(persistent.GetPalette());
    // The offset past the last level serves as the size of one face: 84 bytes a face make 504 for
    // six. Every level of the source counts, even when only one is uploaded.
    m_uiByteSize = persistent.GetOffsetInBytes(persistent.GetNumMipmapLevels()) * persistent.GetNumFaces();
    if (!CreateCubeMap()) {
        return false;
    }
    // CopyFaceToSurface reports nothing back, so a failed copy does not make the creation fail.
    for (uint32_t face = 0; face < FACE_COUNT; ++face) {
        CopyFaceToSurface(persistent, face);
    }
    return true;
}

bool NiDX9SourceCubeMapData::CreateFromPixelData(NiSourceCubeMap* cubeMap, NiPixelDataPtr image,
                                                 const NiPixelFormat* format)
{
    const uint32_t mipmap = cubeMap->GetFormatPreferences().m_eMipMapped;
    // MIPMAP_YES does not ask the device, while MIPMAP_DEFAULT needs both the global default and
    // device support. Either way the level count below falls to 1 without that support.
    m_bMipmapped = (!m_bReplacement && mipmap == NiTexture::FormatPrefs::MIPMAP_YES) ||
                   (mipmap == NiTexture::FormatPrefs::MIPMAP_DEFAULT && g_bMipmapByDefault &&
                    m_pkRenderer->GetMipmapCubeMaps());

    NiPixelDataPtr converted = image;
    if (!m_bReplacement && image && format) {
        NiImageLoader* loader = NiImageLoader::GetInstance();
        converted = loader ? loader->ConvertPixelData(image, *format, image, m_bMipmapped) : nullptr;
        if (!converted) {
            // A failed conversion ends like a failed check: m_bReplacement is set, and the error
            // image is uploaded unconverted in the default format.
            image = UseErrorImage(ERROR_CUBE_FORMAT, nullptr);
            converted = image;
            format = m_pkRenderer->GetDefaultTextureFormat(kCubeTable);
        }
    }
    if (!converted || !format) {
        return false;  // no memory for even the error image, or no default cube format
    }
    // The revision is the source's, not the converted copy's, because Update compares it with the
    // source.
    m_uiCubeRevision = image->GetRevisionID();
    m_kPixelFormat = *format;
    // One width serves for both sides, since the choosers turn away images that are not square.
    m_uiWidth = m_uiHeight = converted->GetWidth(0);
    m_usLevels = static_cast<uint16_t>(m_pkRenderer->GetMipmapCubeMaps() ? converted->GetNumMipmapLevels() : 1);
    if (!CreateCubeMap()) {
        return false;
    }
    for (uint32_t face = 0; face < FACE_COUNT; ++face) {
        CopyFaceToSurface(*converted, face);
    }
    TrackPalette(image->GetPalette());
    m_uiByteSize = converted->GetOffsetInBytes(converted->GetNumMipmapLevels()) * converted->GetNumFaces();
    return true;
}

bool NiDX9SourceCubeMapData::CreateCubeMap()
{
    IDirect3DCubeTexture9* texture = nullptr;
    // Direct3D keeps a system-memory copy of managed textures, so this one survives a device reset
    // without a new upload.
    const HRESULT result = m_pkRenderer->GetD3DDevice()->CreateCubeTexture(
        m_uiWidth, m_usLevels, 0, GetD3DFormat(), D3DPOOL_MANAGED, &texture, nullptr);
    if (FAILED(result) || !texture) {
        NiDX9Trace("NiDX9SourceCubeMapData::CreateCubeMap> Failed CreateCubeTexture - %s\n", GetD3DErrorName(result));
        return false;
    }
    SetD3DTexture(texture);
    texture->Release();  // the data's own reference stays
    return true;
}

// Does nothing when there is no texture or it is not a cube texture. A level that cannot be opened
// ends the face, and the levels copied before it stay.
template <class Image>
void NiDX9SourceCubeMapData::CopyFaceToSurface(const Image& image, uint32_t face)
{
    if (!m_pkD3DTexture || m_pkD3DTexture->GetType() != D3DRTYPE_CUBETEXTURE) {
        return;
    }
    auto* texture = static_cast<IDirect3DCubeTexture9*>(m_pkD3DTexture);
    // The smaller count keeps the loop within the levels that the texture really has.
    const uint32_t levels = std::min<uint32_t>(m_usLevels, texture->GetLevelCount());
    for (uint32_t level = 0; level < levels; ++level) {
        IDirect3DSurface9* surface = nullptr;
        // The index is used directly as D3DCUBEMAP_FACES, so the image must store its faces as +X,
        // -X, +Y, -Y, +Z, -Z.
        const HRESULT result = texture->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face), level, &surface);
        if (FAILED(result)) {
            NiDX9Trace("NiDX9SourceCubeMapData::CopyDataToSurface> Failed GetSurfaceLevel (%u)- %s\n", level,
                       GetD3DErrorName(result));
            return;
        }
        // A face the image lacks (a one-face image) has no pixels and is left as it is.
        CopyLevelToSurface(LevelOf(image, level, face), surface, "NiDX9SourceCubeMapData::CopyDataToSurfaceLevel");
        surface->Release();
    }
}

// --- uploads after creation ---

void NiDX9SourceCubeMapData::Update()
{
    // An error image is kept for good, even if the source's pixels change later.
    if (m_bReplacement || !m_pkTexture) {
        return;
    }
    NiPixelDataPtr image = static_cast<NiSourceCubeMap*>(m_pkTexture)->GetSourcePixelData();
    if (!image) {
        return;
    }
    // Called ahead of the test, not inside it, so that the palette's revision is recorded even
    // when the pixels changed too.
    const bool paletteChanged = TrackPalette(image->GetPalette());
    if (image->GetRevisionID() == m_uiCubeRevision && !paletteChanged) {
        return;
    }
    NiImageLoader* loader = NiImageLoader::GetInstance();
    // Converting to the format chosen at creation makes the new pixels fit the existing texture.
    NiPixelDataPtr converted = loader ? loader->ConvertPixelData(image, m_kPixelFormat, image, m_bMipmapped) : nullptr;
    // Recorded even when the conversion failed, so the same pixels are not tried again on every
    // call.
    m_uiCubeRevision = image->GetRevisionID();
    if (converted) {
        for (uint32_t face = 0; face < FACE_COUNT; ++face) {
            CopyFaceToSurface(*converted, face);
        }
    }
}
