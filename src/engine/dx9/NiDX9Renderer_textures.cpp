// NiDX9Renderer: the texture defaults (built at creation and after every device reset) and the
// renderer data of textures: creating it (source data under the texture lock), purging it, the three
// maps of default-pool data that a device reset deletes and makes again, and dynamic-texture locking.
#include "engine/dx9/NiDX9Renderer.h"

#include "engine/dx9/NiDX9AdditionalDepthStencilBufferData.h"
#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9DynamicTextureData.h"
#include "engine/dx9/NiDX9RenderedCubeMapData.h"
#include "engine/dx9/NiDX9RenderedTextureData.h"
#include "engine/dx9/NiDX9SourceCubeMapData.h"
#include "engine/dx9/NiDX9SourceTextureData.h"
#include "engine/main/image/NiDynamicTexture.h"
#include "engine/main/image/NiErrorPixelData.h"
#include "engine/main/image/NiRenderedCubeMap.h"
#include "engine/main/image/NiRenderedTexture.h"
#include "engine/main/image/NiSourceCubeMap.h"

#include <cstring>
#include <iterator>

namespace {

// Which table kind each texture-format table describes.
constexpr D3DRESOURCETYPE kTableResources[NiDX9Renderer::TEXTURE_FORMAT_TABLES] = {
    D3DRTYPE_TEXTURE, D3DRTYPE_TEXTURE, D3DRTYPE_CUBETEXTURE, D3DRTYPE_CUBETEXTURE};

// The kinds a table's default format is taken from, in order of preference.
constexpr uint32_t kDefaultKinds[] = {TEX_R5G6B5, TEX_X1R5G5B5, TEX_X8R8G8B8, TEX_A4R4G4B4, TEX_A1R5G5B5, TEX_A8R8G8B8};

// Width and height in texels. In a 16-bit kind a 4 x 4 image is 32 bytes, in a 32-bit kind 64.
constexpr uint32_t kDefaultImageSize = 4;

// The two-texel texture's preferences: the default layout, no alpha, no mipmaps.
constexpr NiTexture::FormatPrefs kTwoTexelPrefs{NiTexture::FormatPrefs::PIXEL_LAYOUT_DEFAULT, 0,
                                                NiTexture::FormatPrefs::MIPMAP_NO};

} // namespace

// Fills each format table from the adapter, picks a default format per table and builds the images
// that depend on it. Returns false only when table 0 has no default format; by then the tables are
// already filled, and the default kind, error format and two-texel texture are left as they were.
bool NiDX9Renderer::InitializeTextureDefaults()
{
    IDirect3D9* d3d = GetDirect3D();
    for (uint32_t table = 0; table < TEXTURE_FORMAT_TABLES; ++table) {
        m_akTextureFormats[table].Fill(d3d, m_uiAdapter, m_eDevType, m_eAdapterFormat, kTableResources[table]);
        m_apkDefaultFormats[table] = nullptr;
        // The first kind the table offers wins. A table with only X8R8G8B8 and A8R8G8B8 gets
        // X8R8G8B8, because that comes earlier in the list.
        for (uint32_t kind : kDefaultKinds) {
            if (const NiPixelFormat* format = m_akTextureFormats[table].GetFormat(kind)) {
                m_apkDefaultFormats[table] = format;
                break;
            }
        }
        // Tables 1 to 3 may end up without a default; such a table gets no image and the loop goes
        // on. Where there is one, every bit of the image is set, so all its channels are at full
        // value.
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
    {
        // Error images are drawn as they are, in the default format. Loader threads make them under
        // the texture lock.
        NiCriticalSectionLock lock(GetTextureLock());
        NiErrorPixelData::SetPixelFormat(*format);
    }

    // First texel all zero bits, second all one bits.
    NiPixelDataPtr twoTexels = new NiPixelData(2, 1, *format, 1, 1);
    if (twoTexels->HasStorage()) {
        // All the preferred kinds are 16 or 32 bits wide, so the division is exact. In R5G6B5 a
        // texel takes 2 bytes: bytes 0 and 1 become 0x00, bytes 2 and 3 become 0xFF.
        const uint32_t bytesPerTexel = format->GetBitsPerPixel() / 8;
        uint8_t* pixels = twoTexels->GetPixels();
        std::memset(pixels, 0x00, bytesPerTexel);
        std::memset(pixels + bytesPerTexel, 0xFF, bytesPerTexel);
    }
    m_spTwoTexelTexture = NiSourceTexture::CreateFromPixelData(twoTexels, kTwoTexelPrefs);
    return true;
}

// The default formats were looked up in the tables, so they are nulled together with clearing
// them. TEX_NUM marks that there is no default kind. The two-texel texture is not touched here;
// the next successful InitializeTextureDefaults replaces it.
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

namespace {

// The renderer data of a texture as the Direct3D 9 renderer's, or null.
NiDX9BaseTextureData* DataOf(const NiTexture* texture)
{
    // The cast is unchecked: it relies on all renderer data attached to textures deriving from
    // NiDX9BaseTextureData.
    return texture ? static_cast<NiDX9BaseTextureData*>(texture->GetRendererData()) : nullptr;
}

// Null for a null texture, for one without renderer data and for one whose data is of another
// kind, so callers need a single test before they use the dynamic interface.
NiDX9DynamicTextureData* DynamicDataOf(const NiTexture* texture)
{
    NiDX9BaseTextureData* data = DataOf(texture);
    return data && data->IsDynamicData() ? static_cast<NiDX9DynamicTextureData*>(data) : nullptr;
}

// The keys of a map, counted so that they outlive the data that the caller is about to delete.
void CollectTextures(const NiTPointerMap<NiTexture*, NiDX9BaseTextureData*>& map, std::vector<NiTexturePtr>& textures)
{
    // GetNext hands out the current entry and moves the position on; the position becomes null
    // after the last entry, and an empty map skips the loop.
    NiTMapIterator pos = map.GetFirstPos();
    while (pos) {
        NiTexture* texture;
        NiDX9BaseTextureData* data;
        map.GetNext(pos, texture, data);
        textures.push_back(texture);
    }
}

} // namespace

// The test and the creation share one hold of the texture lock, so two threads asking for the same
// texture cannot both create data for it. Success is judged by what the texture holds afterwards,
// not by the result of Create.
bool NiDX9Renderer::CreateSourceTextureRendererData(NiSourceTexture* texture)
{
    if (!texture) {
        return false;
    }
    NiCriticalSectionLock lock(GetTextureLock());
    if (!texture->GetRendererData()) {
        NiDX9SourceTextureData::Create(texture, this);
    }
    return texture->GetRendererData() != nullptr;
}

bool NiDX9Renderer::CreateSourceCubeMapRendererData(NiSourceCubeMap* cubeMap)
{
    if (!cubeMap) {
        return false;
    }
    NiCriticalSectionLock lock(GetTextureLock());
    // Tested under the lock, so a thread that waited while another made the data finds it here and
    // makes no second one.
    if (cubeMap->GetRendererData()) {
        return true;
    }
    return NiDX9SourceCubeMapData::Create(cubeMap, this) != nullptr;
}

// The second argument is ignored. Existing renderer data counts as success and leaves the map as
// it is.
bool NiDX9Renderer::CreateRenderedTextureRendererData(NiRenderedTexture* texture, uint32_t)
{
    if (!texture) {
        return false;
    }
    if (texture->GetRendererData()) {
        return true;
    }
    NiDX9RenderedTextureData* data = NiDX9RenderedTextureData::Create(texture, this);
    if (!data) {
        return false;
    }
    // Entered only after creation has succeeded. ReleaseDefaultPoolTextures finds its textures
    // through this map, so one missing here would not be purged before a device reset.
    m_kRenderedTextures.SetAt(texture, data);
    return true;
}

bool NiDX9Renderer::CreateRenderedCubeMapRendererData(NiRenderedCubeMap* cubeMap)
{
    if (!cubeMap) {
        return false;
    }
    if (cubeMap->GetRendererData()) {
        return true;
    }
    NiDX9RenderedCubeMapData* data = NiDX9RenderedCubeMapData::Create(cubeMap, this);
    if (!data) {
        return false;
    }
    m_kRenderedCubeMaps.SetAt(cubeMap, data);
    return true;
}

bool NiDX9Renderer::CreateDynamicTextureRendererData(NiDynamicTexture* texture)
{
    if (!texture) {
        return false;
    }
    // Looks for dynamic data in particular: renderer data of another kind does not count as
    // already created.
    if (DynamicDataOf(texture)) {
        return true;
    }
    NiDX9DynamicTextureData* data = NiDX9DynamicTextureData::Create(texture, this);
    if (!data) {
        return false;
    }
    m_kDynamicTextures.SetAt(texture, data);
    return true;
}

// Needs a device and a size within its limits: with a maximum width of 4096, 4096 passes and 4097
// gives null. The texture is returned as a plain pointer with no reference taken here, so the
// caller should put it in a counted pointer.
NiDynamicTexture* NiDX9Renderer::CreateDynamicTexture(uint32_t width, uint32_t height)
{
    if (!m_pkD3DDevice || width > m_kD3DCaps9.MaxTextureWidth || height > m_kD3DCaps9.MaxTextureHeight) {
        return nullptr;
    }
    auto* texture = new NiDynamicTexture(width, height);
    if (!CreateDynamicTextureRendererData(texture)) {
        NiDynamicTexturePtr discard = texture;  // nothing else holds it
        return nullptr;
    }
    return texture;
}

// Only breaks the links, the texture's pointer and the map entry; the data object itself is not
// deleted here.
void NiDX9Renderer::RemoveRenderedTextureData(NiTexture* texture)
{
    if (texture) {
        texture->SetRendererData(nullptr);
        m_kRenderedTextures.Remove(texture);
    }
}

void NiDX9Renderer::RemoveRenderedCubeMapData(NiTexture* texture)
{
    if (texture) {
        texture->SetRendererData(nullptr);
        // The key is taken out of both rendered maps, although CreateRenderedCubeMapRendererData
        // enters it in this one only.
        m_kRenderedCubeMaps.Remove(texture);
        m_kRenderedTextures.Remove(texture);
    }
}

void NiDX9Renderer::RemoveDynamicTextureData(NiTexture* texture)
{
    if (texture) {
        texture->SetRendererData(nullptr);
        m_kDynamicTextures.Remove(texture);
    }
}

// Returns the address of the top mipmap level, or null with a pitch of 0 on failure. A texture
// that is already locked is refused, so each successful call has to be matched by
// UnLockDynamicTexture before the next one.
void* NiDX9Renderer::LockDynamicTexture(NiDynamicTexture* texture, int32_t& pitch)
{
    pitch = 0;
    NiDX9DynamicTextureData* data = DynamicDataOf(texture);
    if (!data || data->IsLocked()) {
        return nullptr;
    }
    // Where the device supports dynamic textures, the texture itself is locked. Otherwise the
    // caller writes to a staging texture, whose contents UnLockDynamicTexture copies to the real
    // one.
    IDirect3DTexture9* locked = m_bDynamicTexturesCapable ? static_cast<IDirect3DTexture9*>(data->GetD3DTexture())
                                                          : data->GetStagingTexture();
    if (!locked) {
        return nullptr;
    }
    D3DLOCKED_RECT rect{};
    // D3DLOCK_DISCARD is allowed only on dynamic textures and leaves the old contents undefined,
    // so the caller must then write the whole image. The staging lock passes 0 and keeps what was
    // written before.
    const HRESULT result = locked->LockRect(0, &rect, nullptr, m_bDynamicTexturesCapable ? D3DLOCK_DISCARD : 0);
    if (FAILED(result)) {
        NiDX9Trace("NiDX9Renderer::LockDynamicTexture Failed> LockRect - %s\n", GetD3DErrorName(result));
        return nullptr;
    }
    // The pitch is the distance in bytes between rows and can be larger than width times texel
    // size, so rows must be stepped by it.
    pitch = rect.Pitch;
    // Set only once LockRect has succeeded, so a failed lock can simply be tried again.
    data->SetLocked(true);
    return rect.pBits;
}

bool NiDX9Renderer::UnLockDynamicTexture(NiDynamicTexture* texture)
{
    NiDX9DynamicTextureData* data = DynamicDataOf(texture);
    if (!data || !data->IsLocked()) {
        return false;
    }
    // Must choose the same texture as LockDynamicTexture did, so m_bDynamicTexturesCapable may not
    // change while a texture is locked.
    IDirect3DTexture9* locked = m_bDynamicTexturesCapable ? static_cast<IDirect3DTexture9*>(data->GetD3DTexture())
                                                          : data->GetStagingTexture();
    if (!locked) {
        return false;
    }
    HRESULT result = locked->UnlockRect(0);
    if (FAILED(result)) {
        NiDX9Trace("NiDX9Renderer::UnLockDynamicTexture Failed> UnlockRect - %s\n", GetD3DErrorName(result));
        return false;
    }
    // The texture counts as unlocked from here on, whether or not the upload below works.
    data->SetLocked(false);
    if (!m_bDynamicTexturesCapable) {
        if (!data->GetD3DTexture()) {
            return false;
        }
        // Has to follow UnlockRect, since a locked source cannot be copied. LockRect without a
        // rectangle marked the whole level as changed, so UpdateTexture copies all of it.
        result = m_pkD3DDevice->UpdateTexture(locked, data->GetD3DTexture());
        if (FAILED(result)) {
            NiDX9Trace("NiDX9Renderer::UnLockDynamicTexture Failed> UpdateTexture - %s\n", GetD3DErrorName(result));
            return false;
        }
    }
    return true;
}

// Deletes a texture's renderer data of any kind. A null texture or one without data counts as
// purged and returns true.
bool NiDX9Renderer::PurgeTextureRendererData(NiTexture* texture)
{
    NiTexture::RendererData* data = texture ? texture->GetRendererData() : nullptr;
    if (!data) {
        return true;
    }
    // The render buffers hold the texture's surfaces: they let go first.
    if (auto* cubeMap = NiTypeCastTo<NiRenderedCubeMap>(texture)) {
        // The cube map is tested for first, so that all its faces are handled even if it also
        // passes as an NiRenderedTexture.
        for (uint32_t face = 0; face < NiRenderedCubeMap::FACE_COUNT; ++face) {
            if (Ni2DBuffer* buffer = cubeMap->GetFaceBuffer(face)) {
                buffer->SetRendererData(nullptr);
            }
        }
    } else if (auto* rendered = NiTypeCastTo<NiRenderedTexture>(texture)) {
        if (Ni2DBuffer* buffer = rendered->GetBuffer()) {
            buffer->SetRendererData(nullptr);
        }
    }
    // Cleared before the delete, so the texture never points at a destroyed object, not even while
    // the destructor runs.
    texture->SetRendererData(nullptr);
    delete data;
    return true;
}

bool NiDX9Renderer::PurgeAllTextures()
{
    // Held for the whole walk to keep the list from changing. Purging deletes renderer data but
    // not the texture, so reading the next link afterwards is valid.
    NiCriticalSectionLock lock(NiTexture::GetListLock());
    for (NiTexture* texture = NiTexture::GetListHead(); texture; texture = texture->GetListNext()) {
        PurgeTextureRendererData(texture);
    }
    return true;
}

void NiDX9Renderer::ReleaseDefaultPoolTextures()
{
    // The list may still hold textures from an earlier release that were not yet made again. With
    // 2 left over and 3 collected now, first is 2 and only entries 2 to 4 are purged.
    const size_t first = m_kTexturesToRecreate.size();
    CollectTextures(m_kRenderedTextures, m_kTexturesToRecreate);
    CollectTextures(m_kRenderedCubeMaps, m_kTexturesToRecreate);
    CollectTextures(m_kDynamicTextures, m_kTexturesToRecreate);
    // Purging starts only when all three maps have been read, so no map is being iterated while
    // data is deleted. The counted pointers in the list keep the textures alive until they are
    // made again.
    for (size_t i = first; i < m_kTexturesToRecreate.size(); ++i) {
        PurgeTextureRendererData(m_kTexturesToRecreate[i]);
    }
}

void NiDX9Renderer::RecreateDefaultPoolTextures()
{
    std::vector<NiTexturePtr> textures;
    // The swap empties the member before any work starts. A texture whose creation fails is
    // therefore not kept for another try, and one that only this list still held is destroyed when
    // the local vector goes.
    textures.swap(m_kTexturesToRecreate);
    for (const NiTexturePtr& texture : textures) {
        // The cube map test precedes the rendered texture test, as in PurgeTextureRendererData.
        // Each create method also enters the texture in its map again, ready for the next release.
        if (auto* cubeMap = NiTypeCastTo<NiRenderedCubeMap>(texture)) {
            CreateRenderedCubeMapRendererData(cubeMap);
        } else if (auto* rendered = NiTypeCastTo<NiRenderedTexture>(texture)) {
            CreateRenderedTextureRendererData(rendered, 0);
        } else if (auto* dynamic = NiTypeCastTo<NiDynamicTexture>(texture)) {
            CreateDynamicTextureRendererData(dynamic);
        }
    }
}

bool NiDX9Renderer::CreateDepthStencilRendererData(NiDepthStencilBuffer* buffer, const NiPixelFormat* format,
                                                   uint16_t multisample)
{
    // The null test comes first, so Create is never reached without a buffer; format and
    // multisample are passed on unchecked.
    return buffer && NiDX9AdditionalDepthStencilBufferData::Create(this, buffer, format, multisample) != nullptr;
}
