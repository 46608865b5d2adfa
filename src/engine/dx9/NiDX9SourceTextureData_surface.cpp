// NiDX9SourceTextureData: the Direct3D textures (managed pool, skipped top levels), copying image
// levels into their surfaces, adopting a texture made elsewhere and the direct load through D3DX.
#include "engine/dx9/NiDX9SourceTextureData.h"

#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/image/NiPersistentSrcTextureRendererData.h"
#include "engine/system/EngineFile.h"
#include "engine/system/EnginePath.h"
#include "engine/system/EngineString.h"
#include "engine/system/NiMemObject.h"

#include <d3dx9.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Counts the terminator, so LoadFileDirect takes names of at most 259 characters.
constexpr uint32_t kPathSize = 260;
constexpr uint32_t kFileBufferSize = 32768;
// The m_ePixelLayout value that limits a direct load to the formats in kBumpFormats.
constexpr uint32_t kLayoutBump = 4;

// The file formats a bump-map preference accepts from a direct load.
constexpr D3DFORMAT kBumpFormats[] = {D3DFMT_V8U8,        D3DFMT_L6V5U5,       D3DFMT_X8L8V8U8,     D3DFMT_Q8W8V8U8,
                                      D3DFMT_V16U16,      D3DFMT_A2W10V10U10, D3DFMT_Q16W16V16U16, D3DFMT_CxV8U8};

// The extensions handed to D3DX, compared without case.
constexpr const char* kDirectExtensions[] = {".bmp", ".tga", ".dds"};

// Pairs NiMemFree with the NiMemAlloc in LoadFileDirect, so each early return there gives the
// file's bytes back to the engine's allocator.
struct EngineMemoryDeleter {
    void operator()(void* memory) const { NiMemFree(memory); }
};

} // namespace

// --- creating the Direct3D texture ---

HRESULT NiDX9SourceTextureData::CreateManagedTexture(uint32_t width, uint32_t height, uint32_t& levels,
                                                     D3DFORMAT format)
{
    const uint32_t flags = m_pkRenderer->GetFlags();
    // A count of 0 must become 1 before `levels - 1` below, which would otherwise wrap to a huge
    // unsigned value. A size such as 100x64 also gets a single level unless the renderer has the
    // CAPS_NONPOW2_TEXT flag.
    if (levels == 0 ||
        (!(IsPowerOfTwo(width) && IsPowerOfTwo(height)) && (flags & NiRenderer::CAPS_NONPOW2_TEXT) == 0)) {
        levels = 1;
    }
    // Capped so that at least one level is left. A 256x256 image of 9 levels with a skip level of
    // 2 becomes a 64x64 texture of 7 levels; an image with one level skips nothing, whatever the
    // renderer asks for.
    const uint32_t skip = std::min<uint32_t>(m_pkRenderer->GetMipmapSkipLevel(), levels - 1);
    for (uint32_t i = 0; i < skip; ++i) {
        width = HalveRoundingUp(width);
        height = HalveRoundingUp(height);
    }
    // Set before the creation and kept if it fails. CopyImageToSurface adds this count to each
    // level number, so it has to match the texture made here.
    m_uiSkippedLevels = skip;
    m_uiWidth = width;
    m_uiHeight = height;

    // A managed texture keeps a system-memory copy in the runtime, so it survives a device reset
    // and can be locked for the level copy without a staging surface.
    IDirect3DTexture9* texture = nullptr;
    const HRESULT result = m_pkRenderer->GetD3DDevice()->CreateTexture(width, height, levels - skip, 0, format,
                                                                       D3DPOOL_MANAGED, &texture, nullptr);
    if (SUCCEEDED(result)) {
        SetD3DTexture(texture);
        texture->Release();  // the data's own reference stays
    }
    return result;
}

bool NiDX9SourceTextureData::CreateSurf(const NiPixelData& data)
{
    // A local copy, because CreateManagedTexture may lower it to 1. The format comes from
    // GetD3DFormat, so it has to be set before this call; the texture is still empty afterwards
    // and CopyImageToSurface fills it.
    uint32_t levels = data.GetNumMipmapLevels();
    const HRESULT result = CreateManagedTexture(data.GetWidth(0), data.GetHeight(0), levels, GetD3DFormat());
    if (FAILED(result)) {
        NiDX9Trace("NiDX9SourceTextureData::CreateSurf> Failed CreateImageSurface - %s\n", GetD3DErrorName(result));
        return false;
    }
    return true;
}

bool NiDX9SourceTextureData::CreateSurfFromRendererData(const NiPersistentSrcTextureRendererData& data,
                                                        D3DFORMAT format)
{
    uint32_t levels = data.GetNumMipmapLevels();
    const HRESULT result = CreateManagedTexture(data.GetWidth(0), data.GetHeight(0), levels, format);
    // Uses the count as CreateManagedTexture handed it back, before the skipped levels are taken
    // off: an image of 2 levels with 1 skipped still counts as mipmapped, though its Direct3D
    // texture has one level.
    m_bMipmapped = levels != 1;
    if (FAILED(result)) {
        NiDX9Trace("NiDX9SourceTextureData::CreateSurfFromRendererData> FAILED to create texture of format: 0x%x, "
                   "D3D error: %s\n",
                   static_cast<unsigned>(format), GetD3DErrorName(result));
        return false;
    }
    return true;
}

// --- copying levels ---

NiDX9SourceTextureData::SourceLevel NiDX9SourceTextureData::LevelOf(const NiPixelData& data, uint32_t level,
                                                                     uint32_t face)
{
    // Only borrows the pixels: the result points into the image, which must stay alive and
    // unchanged until CopyLevelToSurface is done.
    SourceLevel source;
    source.m_pucPixels = data.GetPixels(level, face);
    source.m_uiWidth = data.GetWidth(level);
    source.m_uiHeight = data.GetHeight(level);
    source.m_uiBytesPerPixel = data.GetPixelStride();
    source.m_eFormat = data.GetPixelFormat().GetFormat();
    return source;
}

// Gives the same five values as the overload for NiPixelData, which lets CopyImageToSurface be one
// template over both kinds of image.
NiDX9SourceTextureData::SourceLevel NiDX9SourceTextureData::LevelOf(const NiPersistentSrcTextureRendererData& data,
                                                                     uint32_t level, uint32_t face)
{
    SourceLevel source;
    source.m_pucPixels = data.GetPixels(level, face);
    source.m_uiWidth = data.GetWidth(level);
    source.m_uiHeight = data.GetHeight(level);
    source.m_uiBytesPerPixel = data.GetPixelStride();
    source.m_eFormat = data.GetPixelFormat().GetFormat();
    return source;
}

void NiDX9SourceTextureData::CopyLevelToSurface(const SourceLevel& source, IDirect3DSurface9* surface,
                                                const char* caller)
{
    if (!source.m_pucPixels) {
        return;  // the image has no such level
    }
    D3DSURFACE_DESC desc{};
    HRESULT result = surface->GetDesc(&desc);
    if (FAILED(result)) {
        NiDX9Trace("%s> Failed GetDesc - %s\n", caller, GetD3DErrorName(result));
        return;
    }
    D3DLOCKED_RECT locked{};
    // A null rectangle locks the whole surface. From here on there is no early return, so the
    // unlock at the end is reached on each path that holds the lock.
    result = surface->LockRect(&locked, nullptr, 0);
    if (FAILED(result)) {
        NiDX9Trace("%s> Failed GetSurfaceLevel - %s\n", caller, GetD3DErrorName(result));
        return;
    }

    // The smaller height bounds the copy on both sides: no row is read past the source level or
    // written past the surface.
    uint32_t rows = std::min(source.m_uiHeight, static_cast<uint32_t>(desc.Height));
    uint32_t sourceRowBytes = source.m_uiBytesPerPixel * source.m_uiWidth;
    uint32_t destinationRowBytes = static_cast<uint32_t>(locked.Pitch);
    // Block formats need their own row sizes, since the pitch of a compressed surface spans a row
    // of 4x4 blocks and not a row of pixels.
    const bool blocks = source.m_eFormat == NiPixelFormat::FORMAT_DXT1 ||
                        source.m_eFormat == NiPixelFormat::FORMAT_DXT3 ||
                        source.m_eFormat == NiPixelFormat::FORMAT_DXT5;
    if (blocks) {
        // A "row" is a quarter of a row of 4x4 blocks: 2 bytes per block for DXT1, 4 otherwise.
        rows = (rows + 3) & ~3u;
        // For a DXT1 level 16 pixels wide and high, the tight pitch is 4 blocks of 8 bytes, 32,
        // and a quarter is 8; the source side gives ((16 + 3) / 2) & ~1 = 8 too. 16 such rows make
        // 128 bytes, the size of the 16 blocks. A level 2 pixels wide still gives 2 bytes, thus
        // one whole block over 4 rows.
        destinationRowBytes /= 4;
        sourceRowBytes = source.m_eFormat == NiPixelFormat::FORMAT_DXT1 ? ((source.m_uiWidth + 3) / 2) & ~1u
                                                                         : (source.m_uiWidth + 3) & ~3u;
    }

    auto* destination = static_cast<uint8_t*>(locked.pBits);
    const uint8_t* from = source.m_pucPixels;
    // Equal row sizes mean neither side has padding, so the level goes over in one copy.
    if (destinationRowBytes == sourceRowBytes) {
        std::memcpy(destination, from, size_t(rows) * sourceRowBytes);
    } else {
        // The driver may pad rows. An uncompressed level 100 pixels wide at 2 bytes has 200-byte
        // rows; against a pitch of 256, each step copies 200 bytes, then moves 256 in the surface
        // and 200 in the source.
        const uint32_t rowBytes = std::min(destinationRowBytes, sourceRowBytes);
        for (uint32_t row = 0; row < rows; ++row) {
            std::memcpy(destination, from, rowBytes);
            destination += locked.Pitch / (blocks ? 4 : 1);
            from += sourceRowBytes;
        }
    }
    NI_D3D_CHECK(surface->UnlockRect());
}

template <class Image>
void NiDX9SourceTextureData::CopyImageToSurface(const Image& image, const char* caller, const char* levelCaller)
{
    // The pointer is null after a failed creation, and the cast below is valid only for a 2D
    // texture.
    if (!m_pkD3DTexture || m_pkD3DTexture->GetType() != D3DRTYPE_TEXTURE) {
        return;
    }
    auto* texture = static_cast<IDirect3DTexture9*>(m_pkD3DTexture);
    // The Direct3D texture's count drives the loop, not the image's. With 9 image levels and 2
    // skipped, surfaces 0 to 6 are filled from image levels 2 to 8.
    const uint32_t levels = texture->GetLevelCount();
    for (uint32_t level = 0; level < levels; ++level) {
        IDirect3DSurface9* surface = nullptr;
        const HRESULT result = texture->GetSurfaceLevel(level, &surface);
        if (FAILED(result)) {
            NiDX9Trace("%s> Failed GetSurfaceLevel (%u)- %s\n", caller, level, GetD3DErrorName(result));
            return;
        }
        CopyLevelToSurface(LevelOf(image, level + m_uiSkippedLevels, 0), surface, levelCaller);
        // GetSurfaceLevel added a reference, and one left behind would keep the texture alive
        // after its owner released it.
        surface->Release();
    }
    // Records the image's own count, skipped levels included: 9 in a case where the texture has 7.
    // An early return above leaves the old value.
    m_usLevels = static_cast<uint16_t>(image.GetNumMipmapLevels());
}

// The template's body is in this source file, so callers in other source files link only against
// the two instantiations made here.
template void NiDX9SourceTextureData::CopyImageToSurface<NiPixelData>(const NiPixelData&, const char*, const char*);
template void NiDX9SourceTextureData::CopyImageToSurface<NiPersistentSrcTextureRendererData>(
    const NiPersistentSrcTextureRendererData&, const char*, const char*);

// --- textures made elsewhere ---

bool NiDX9SourceTextureData::AdoptD3DTexture(IDirect3DBaseTexture9* texture)
{
    D3DRESOURCETYPE type;
    uint32_t depth;
    // Has to come first: the type it reports decides which interface the casts below may use.
    if (!ReadD3DTexture(texture, type, depth)) {
        return false;
    }
    if (type != D3DRTYPE_TEXTURE && type != D3DRTYPE_CUBETEXTURE && type != D3DRTYPE_VOLUMETEXTURE) {
        return true;
    }
    m_bMipmapped = m_usLevels != 1;
    // Kept in bits and divided by 8 only after the multiplication, so a format of less than a byte
    // per pixel counts correctly: 4 bits at 256x256 give 262144 bits, or 32768 bytes.
    const uint32_t bitsPerPixel = NiDX9Renderer::GetFormatBitsPerPixel(GetD3DFormat());
    // Summed in 64 bits, since a large volume or cube map can pass 4 GB; the stored value is then
    // capped at UINT32_MAX and does not wrap.
    uint64_t bytes = 0;
    for (uint32_t level = 0; level < m_usLevels; ++level) {
        uint64_t width = 0;
        uint64_t height = 0;
        uint64_t levelDepth = 1;
        if (type == D3DRTYPE_VOLUMETEXTURE) {
            D3DVOLUME_DESC desc{};
            static_cast<IDirect3DVolumeTexture9*>(texture)->GetLevelDesc(level, &desc);
            width = desc.Width;
            height = desc.Height;
            levelDepth = desc.Depth;
        } else {
            D3DSURFACE_DESC desc{};
            if (type == D3DRTYPE_TEXTURE) {
                static_cast<IDirect3DTexture9*>(texture)->GetLevelDesc(level, &desc);
            } else {
                static_cast<IDirect3DCubeTexture9*>(texture)->GetLevelDesc(level, &desc);
            }
            width = desc.Width;
            height = desc.Height;
        }
        bytes += bitsPerPixel * width * height * levelDepth / 8;
    }
    // GetLevelDesc describes a single face, and the six faces of a cube map have the same size.
    if (type == D3DRTYPE_CUBETEXTURE) {
        bytes *= 6;
    }
    m_uiByteSize = static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX));
    SetD3DTexture(texture);
    return true;
}

bool NiDX9SourceTextureData::LoadFileDirect(const char* fileName, const NiTexture::FormatPrefs& prefs)
{
    // The checks run from cheap to costly: name, extension, file read, image header, and only then
    // the creation of a texture. A false return leads FindImageFile to the image loader. The
    // renderer's skip level has no part in this route, because CreateManagedTexture is not called.
    IDirect3DDevice9* device = m_pkRenderer ? m_pkRenderer->GetD3DDevice() : nullptr;
    if (!device || !fileName) {
        return false;
    }
    // A longer name would be cut into the name of another file: leave it to the image loader.
    const size_t length = std::strlen(fileName);
    if (length >= kPathSize) {
        return false;
    }
    char path[kPathSize];
    std::memcpy(path, fileName, length + 1);
    // Works on the local copy, so the caller's name stays as it was.
    StandardizePath(path);
    // Only the last dot counts: "a.dds.bak" yields ".bak" and is refused. A dot in a folder name
    // before a file without extension yields text with the rest of the path in it, which matches
    // nothing.
    const char* extension = std::strrchr(path, '.');
    if (!extension || std::none_of(std::begin(kDirectExtensions), std::end(kDirectExtensions),
                                   [extension](const char* known) { return EngineStrEqualNoCase(extension, known); })) {
        return false;
    }

    std::unique_ptr<void, EngineMemoryDeleter> buffer;
    unsigned int size = 0;
    {
        // The inner block closes the file before D3DX starts its work on the bytes in memory.
        std::unique_ptr<NiBufferedFile> file(CreateEngineFile(path, NI_FILE_READ, kFileBufferSize));
        if (!file || !file->IsGood()) {
            return false;
        }
        size = file->GetFileSize();
        if (size == 0) {
            return false;
        }
        buffer.reset(NiMemAlloc(size));
        // A short read counts as failure, so D3DX is not given a buffer whose tail was left
        // unfilled.
        if (!buffer || file->Read(buffer.get(), size) != size) {
            return false;
        }
    }

    // Reads the image's description without making a texture. Its format feeds the bump check, and
    // its resource type picks the matching D3DX function, as a .dds file can hold a 2D, cube or
    // volume texture.
    D3DXIMAGE_INFO info{};
    if (FAILED(D3DXGetImageInfoFromFileInMemory(buffer.get(), size, &info))) {
        return false;
    }
    if (prefs.m_ePixelLayout == kLayoutBump &&
        std::find(std::begin(kBumpFormats), std::end(kBumpFormats), info.Format) == std::end(kBumpFormats)) {
        return false;
    }
    IDirect3DBaseTexture9* texture = nullptr;
    // The starting value makes a resource type outside the three cases below end as a failure.
    HRESULT result = D3DERR_INVALIDCALL;
    switch (info.ResourceType) {
    case D3DRTYPE_TEXTURE: {
        IDirect3DTexture9* made = nullptr;
        result = D3DXCreateTextureFromFileInMemory(device, buffer.get(), size, &made);
        texture = made;
        break;
    }
    case D3DRTYPE_CUBETEXTURE: {
        IDirect3DCubeTexture9* made = nullptr;
        result = D3DXCreateCubeTextureFromFileInMemory(device, buffer.get(), size, &made);
        texture = made;
        break;
    }
    case D3DRTYPE_VOLUMETEXTURE: {
        IDirect3DVolumeTexture9* made = nullptr;
        result = D3DXCreateVolumeTextureFromFileInMemory(device, buffer.get(), size, &made);
        texture = made;
        break;
    }
    default:
        break;
    }
    // D3DX has copied the pixels into the texture by now, so the file's bytes are freed before the
    // adoption.
    buffer.reset();
    if (FAILED(result) || !texture) {
        return false;
    }
    const bool adopted = AdoptD3DTexture(texture);
    texture->Release();  // adopted: the data holds its own reference
    return adopted;
}
