// NiDX9SourceTextureData: creation (finding the image, choosing the format, the error images) and
// Update. Surfaces, level copies and the direct file load are in _surface.cpp.
#include "engine/dx9/NiDX9SourceTextureData.h"

#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9PixelFormats.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9SourceCubeMapData.h"
#include "engine/dx9/NiDX9TextureFormatTable.h"
#include "engine/main/image/NiErrorPixelData.h"
#include "engine/main/image/NiImageLoader.h"
#include "engine/main/image/NiPersistentSrcTextureRendererData.h"
#include "engine/main/image/NiSourceCubeMap.h"
#include "engine/main/image/NiSourceTexture.h"

#include <cstdio>

namespace {

// Values of m_ePixelLayout, used to turn a compressed preference into true colour where blocks
// cannot be used.
constexpr uint32_t kLayoutCompressed = 3;
constexpr uint32_t kLayoutTrueColour = 2;

// Gives the formatted messages a valid string even when the texture has no file name.
const char* NameOf(const NiSourceTexture* texture)
{
    const char* name = texture->GetFilename();
    return name ? name : "";
}

} // namespace

NiDX9SourceTextureData::NiDX9SourceTextureData(NiTexture* texture, NiDX9Renderer* renderer)
    : NiDX9BaseTextureData(texture, renderer, KIND_SOURCE)
{
}

NiDX9SourceTextureData::~NiDX9SourceTextureData()
{
    m_spPalette = nullptr;
}

// Unlike a cube map, a 2D texture gets its data even when no surface could be made, so a result
// that is not null does not prove that there is a device texture.
NiDX9BaseTextureData* NiDX9SourceTextureData::Create(NiSourceTexture* texture, NiDX9Renderer* renderer)
{
    if (!texture || !renderer) {
        return nullptr;
    }
    // Tested first, because a cube map is a source texture too and would otherwise be built as a
    // flat one.
    if (auto* cubeMap = NiTypeCastTo<NiSourceCubeMap>(texture)) {
        return NiDX9SourceCubeMapData::Create(cubeMap, renderer);
    }
    auto* data = new NiDX9SourceTextureData(texture, renderer);

    NiPersistentSrcTextureRendererData* persistent = texture->GetPersistentSourceRendererData();
    NiPixelDataPtr image;
    if (!persistent) {
        image = texture->GetSourcePixelData();
        // After a direct load the data is complete, so the format choice and the upload are
        // skipped.
        if (!image && data->FindImageFile(texture, image)) {
            texture->SetRendererData(data);
            return data;
        }
    }
    if (persistent) {
        data->CreateFromPersistentData(texture, persistent);
    } else {
        data->CreateFromPixelData(texture, image);
    }

    texture->SetRendererData(data);
    // The engine drops the pixels of a static texture once they are on the device; a texture that
    // is not static keeps them, so that Update can upload them again when they change.
    if (g_bReleasePixelDataAfterUpload && texture->GetStatic()) {
        texture->DestroyAppPixelData();
    }
    return data;
}

// Only the direct load returns true. A file read into image returns false, because its pixels
// still have to be checked, converted and uploaded; image stays null when there is no loader or no
// name.
bool NiDX9SourceTextureData::FindImageFile(NiSourceTexture* texture, NiPixelDataPtr& image)
{
    const char* name = texture->GetPlatformFilename();
    if (texture->GetLoadDirectToRendererData() && LoadFileDirect(name, texture->GetFormatPreferences())) {
        return true;
    }
    NiImageLoader* loader = NiImageLoader::GetInstance();
    if (loader && name) {
        image = loader->ReadImageFile(name, nullptr);
    }
    return false;
}

// --- finding the format ---

NiPixelData* NiDX9SourceTextureData::UseErrorImage(uint32_t code, const char* reason)
{
    // A null reason means that the image is replaced without a trace message.
    if (reason) {
        NiDX9Trace("%s", reason);
    }
    // No code here clears this flag again. It turns off the format search and the conversion, and
    // keeps Update away from the error image.
    m_bReplacement = true;
    return NiErrorPixelData::Get(m_pkTexture, code);
}

bool NiDX9SourceTextureData::SizeFitsDevice(uint32_t width, uint32_t height) const
{
    const D3DCAPS9& caps = m_pkRenderer->GetDeviceCaps();
    if (width > caps.MaxTextureWidth || height > caps.MaxTextureHeight) {
        return false;
    }
    const uint32_t aspect = caps.MaxTextureAspectRatio;
    // A limit of zero means no limit, and zero sides are kept out of the divisions. The quotients
    // are whole numbers: with a limit of 8, 1024x128 gives 8 and fits, while 1024x64 gives 16 and
    // does not.
    if (aspect != 0 && width != 0 && height != 0 && (aspect < width / height || aspect < height / width)) {
        return false;
    }
    return true;
}

const NiPixelFormat* NiDX9SourceTextureData::ChoosePersistentFormat(
    NiSourceTexture* texture, const NiPersistentSrcTextureRendererData& persistent, NiPixelDataPtr& image,
    D3DFORMAT& d3dFormat)
{
    const NiDX9TextureFormatTable& table = m_pkRenderer->GetTextureFormatTable(0);
    const uint32_t flags = m_pkRenderer->GetFlags();
    const uint32_t width = persistent.GetWidth(0);
    const uint32_t height = persistent.GetHeight(0);
    const NiImageLoader* loader = NiImageLoader::GetInstance();

    // Every check runs; the last error decides the replacement image.
    const NiPixelFormat* format = nullptr;
    // Either capability is enough here: 300x200 passes with one of them and gets ERROR_BAD_SIZE
    // with neither.
    if ((IsPowerOfTwo(width) && IsPowerOfTwo(height)) ||
        (flags & (NiRenderer::CAPS_NONPOW2_TEXT | NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT)) != 0) {
        if (loader) {
            format = NiDX9ChooseSourceTextureFormat(persistent.GetPixelFormat(), texture->GetFormatPreferences(),
                                                   table, *loader);
        }
        if (!format) {
            image = UseErrorImage(ERROR_NO_FORMAT, nullptr);
        }
    } else {
        image = UseErrorImage(ERROR_BAD_SIZE, nullptr);
    }
    // The stored bytes are uploaded unconverted, so their own format must have a Direct3D
    // equivalent that the adapter accepts, whatever the chooser found. The caller gets it back for
    // creating the surface.
    d3dFormat = NiDX9GetD3DFormat(persistent.GetPixelFormat());
    if (d3dFormat == D3DFMT_UNKNOWN) {
        image = UseErrorImage(ERROR_NO_FORMAT, nullptr);
    } else if (FAILED(NiDX9Renderer::GetDirect3D()->CheckDeviceFormat(
                   m_pkRenderer->GetAdapter(), m_pkRenderer->GetDeviceType(), m_pkRenderer->GetAdapterFormat(), 0,
                   D3DRTYPE_TEXTURE, d3dFormat))) {
        image = UseErrorImage(ERROR_NO_FORMAT, nullptr);
    }
    // This check comes last, so a size error wins over a format error.
    if (!SizeFitsDevice(width, height)) {
        image = UseErrorImage(ERROR_BAD_SIZE, nullptr);
    }
    // The caller ignores this pointer and goes by m_bReplacement.
    return format;
}

const NiPixelFormat* NiDX9SourceTextureData::ChoosePixelDataFormat(NiSourceTexture* texture, NiPixelDataPtr& image)
{
    if (!image) {
        char reason[300];
        std::snprintf(reason, sizeof reason, "Failed to find texture %s\n", NameOf(texture));
        image = UseErrorImage(ERROR_NO_IMAGE, reason);
        // Null is enough here: UseErrorImage has set m_bReplacement, so CreateFromPixelData takes
        // the default format.
        return nullptr;
    }
    const uint32_t flags = m_pkRenderer->GetFlags();
    // A local copy, so that changing the layout below affects this search and not the texture's
    // own preferences.
    NiTexture::FormatPrefs prefs = texture->GetFormatPreferences();
    bool search = true;
    // With 300x200, full support keeps the preferences, conditional support rules out a compressed
    // layout, and with neither the image is replaced.
    if ((IsPowerOfTwo(image->GetWidth(0)) && IsPowerOfTwo(image->GetHeight(0))) ||
        (flags & NiRenderer::CAPS_NONPOW2_TEXT) != 0) {
        // the texture's own preferences
    } else if ((flags & NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT) != 0) {
        // Block-compressed textures need sides of whole blocks, which such a size cannot promise.
        if (prefs.m_ePixelLayout == kLayoutCompressed) {
            prefs.m_ePixelLayout = kLayoutTrueColour;
        }
    } else {
        image = UseErrorImage(ERROR_BAD_SIZE, nullptr);
        search = false;
    }

    const NiPixelFormat* format = nullptr;
    if (search) {
        const NiImageLoader* loader = NiImageLoader::GetInstance();
        if (loader) {
            format = NiDX9ChooseSourceTextureFormat(image->GetPixelFormat(), prefs,
                                                   m_pkRenderer->GetTextureFormatTable(0), *loader);
        }
        // Also reached without an image loader, since format is then still null.
        if (!format) {
            image = UseErrorImage(ERROR_NO_FORMAT, nullptr);
        }
    }
    // By now image may be an error image, or null if none could be had, so it is tested before its
    // size is read.
    if (image && !SizeFitsDevice(image->GetWidth(0), image->GetHeight(0))) {
        image = UseErrorImage(ERROR_BAD_SIZE, nullptr);
    }
    return format;
}

// --- the two ways of creating ---

void NiDX9SourceTextureData::CreateFromPersistentData(NiSourceTexture* texture,
                                                      NiPersistentSrcTextureRendererData* persistent)
{
    NiPixelDataPtr image;
    D3DFORMAT d3dFormat = D3DFMT_UNKNOWN;
    ChoosePersistentFormat(texture, *persistent, image, d3dFormat);
    // The error image is ordinary pixel data, so the other path takes over; it finds
    // m_bReplacement set and skips its own checks.
    if (m_bReplacement) {
        CreateFromPixelData(texture, image);
        return;
    }
    m_kPixelFormat = persistent->GetPixelFormat();
    m_uiWidth = persistent->GetWidth(0);
    m_uiHeight = persistent->GetHeight(0);
    m_usLevels = static_cast<uint16_t>(persistent->GetNumMipmapLevels());
    m_bMipmapped = m_usLevels != 1;
    // The offset past the last level is the size of one face. A 4x4 image of 32-bit pixels with
    // three levels packed without gaps has 64 + 16 + 4 = 84 bytes.
    m_uiByteSize = persistent->GetOffsetInBytes(persistent->GetNumMipmapLevels()) * persistent->GetNumFaces();
    TrackPalette(persistent->GetPalette());
    // If no surface can be made the copy is skipped, but the size, format and palette recorded
    // above stay.
    if (CreateSurfFromRendererData(*persistent, d3dFormat)) {
        CopyImageToSurface(*persistent, "NiDX9SourceTextureData::CopyRendererDataToSurface",
                           "NiDX9SourceTextureData::CopyRendererDataToSurfaceLevel");
    }
}

void NiDX9SourceTextureData::CreateFromPixelData(NiSourceTexture* texture, NiPixelDataPtr image)
{
    // The flag is already set when the persistent path hands over an error image, which must not
    // be put through the checks again.
    const NiPixelFormat* format = m_bReplacement ? nullptr : ChoosePixelDataFormat(texture, image);
    // Tested a second time because the chooser may just have set it.
    if (m_bReplacement) {
        format = m_pkRenderer->GetDefaultTextureFormat(0);
    }
    if (!image || !format) {
        return;  // no memory for even the error image, or no default format
    }
    // Update compares this with the source image, so the source's revision is kept and not that of
    // the converted copy.
    m_uiPixelDataRevision = image->GetRevisionID();
    m_kPixelFormat = *format;
    m_uiWidth = image->GetWidth(0);
    m_uiHeight = image->GetHeight(0);

    const uint32_t mipmap = texture->GetFormatPreferences().m_eMipMapped;
    // An error image is never mipmapped. Otherwise MIPMAP_YES decides alone, and MIPMAP_DEFAULT
    // follows the global switch.
    m_bMipmapped = !m_bReplacement && (mipmap == NiTexture::FormatPrefs::MIPMAP_YES ||
                                       (mipmap == NiTexture::FormatPrefs::MIPMAP_DEFAULT && g_bMipmapByDefault));

    NiPixelDataPtr converted = image;
    // An error image skips the conversion and is uploaded as it is.
    if (!m_bReplacement) {
        NiImageLoader* loader = NiImageLoader::GetInstance();
        converted = loader ? loader->ConvertPixelData(image, m_kPixelFormat, image, m_bMipmapped) : nullptr;
        if (!converted) {
            return;  // the chooser promised a conversion the loader could not make
        }
    }
    if (CreateSurf(*converted)) {
        CopyImageToSurface(*converted, "NiDX9SourceTextureData::CopyDataToSurface",
                           "NiDX9SourceTextureData::CopyDataToSurfaceLevel");
    }
    // The level count and byte size describe the converted image, whose levels may differ from the
    // source's. Both are set even when CreateSurf fails.
    m_usLevels = static_cast<uint16_t>(converted->GetNumMipmapLevels());
    if (image->GetPalette()) {
        TrackPalette(image->GetPalette());
    }
    m_uiByteSize = converted->GetOffsetInBytes(converted->GetNumMipmapLevels()) * converted->GetNumFaces();
}

// --- uploads after creation ---

bool NiDX9SourceTextureData::TrackPalette(NiPalette* palette)
{
    // A missing palette is not a change: the last one stays recorded and no upload is asked for.
    if (!palette) {
        return false;
    }
    const uint32_t revision = palette->GetRevisionID();
    // Worked out before the fields are overwritten. The same palette going from revision 3 to 4 is
    // a change, and so is another palette with an equal revision.
    const bool changed = palette != m_spPalette || revision != m_uiPaletteRevision;
    if (palette != m_spPalette) {
        m_spPalette = palette;
    }
    m_uiPaletteRevision = revision;
    return changed;
}

void NiDX9SourceTextureData::Update()
{
    if (m_bReplacement || !m_pkTexture) {
        return;
    }
    auto* texture = static_cast<NiSourceTexture*>(m_pkTexture);
    NiPixelDataPtr image = texture->GetSourcePixelData();
    if (!image) {
        return;
    }
    // Runs before the revision test so that the palette is recorded in either case. A changed
    // palette alone brings a new upload, because the same indices then stand for other colours.
    const bool paletteChanged = TrackPalette(image->GetPalette());
    if (image->GetRevisionID() == m_uiPixelDataRevision && !paletteChanged) {
        return;
    }
    NiImageLoader* loader = NiImageLoader::GetInstance();
    // The format and mipmap choice made at creation are used again, so that the result matches the
    // existing surface.
    NiPixelDataPtr converted = loader ? loader->ConvertPixelData(image, m_kPixelFormat, image, m_bMipmapped) : nullptr;
    // Recorded whether or not the conversion worked, so failing pixels are tried again only after
    // another change.
    m_uiPixelDataRevision = image->GetRevisionID();
    if (converted && m_pkTexture) {
        CopyImageToSurface(*converted, "NiDX9SourceTextureData::CopyDataToSurface",
                           "NiDX9SourceTextureData::CopyDataToSurfaceLevel");
    }
}
