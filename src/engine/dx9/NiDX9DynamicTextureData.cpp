/*
 * Builds and tears down the Direct3D half of a texture that the CPU writes. Create rejects
 * unusable input, picks a pixel format, makes the default-pool texture and, on a device without
 * dynamic textures, its system-memory twin. The record is attached to the engine texture only as
 * the last step, so a failure on the way deletes the record and leaves the engine texture as it
 * was.
 */
#include "engine/dx9/NiDX9DynamicTextureData.h"

#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9TextureFormatTable.h"
#include "engine/main/image/NiDynamicTexture.h"

NiDX9DynamicTextureData::NiDX9DynamicTextureData(NiTexture* texture, NiDX9Renderer* renderer)
    : NiDX9BaseTextureData(texture, renderer, KIND_DYNAMIC)
{
}

NiDX9DynamicTextureData::~NiDX9DynamicTextureData()
{
    // Also reached through the deletes in Create, when there may be no texture to forget yet.
    if (m_pkRenderer && m_pkTexture) {
        m_pkRenderer->RemoveDynamicTextureData(m_pkTexture);
    }
    NiDX9Release(m_pkStagingTexture);
}

NiDX9DynamicTextureData* NiDX9DynamicTextureData::Create(NiDynamicTexture* texture, NiDX9Renderer* renderer)
{
    if (!texture || !renderer || !renderer->GetD3DDevice()) {
        return nullptr;
    }
    if (texture->GetTiled()) {
        NiDX9Trace("NiDX9DynamicTextureData Failed> Can not create a tiled dynamic texture.\n");
        return nullptr;
    }
    auto* data = new NiDX9DynamicTextureData(texture, renderer);
    data->m_uiWidth = texture->GetWidth();
    data->m_uiHeight = texture->GetHeight();
    data->m_usLevels = 1;
    const NiPixelFormat* format =
        NiDX9ChooseTextureFormat(texture->GetFormatPreferences(), renderer->GetTextureFormatTable(0));
    if (!format) {
        delete data;
        return nullptr;
    }
    data->m_kPixelFormat = *format;

    IDirect3DDevice9* device = renderer->GetD3DDevice();
    const bool dynamic = renderer->GetDynamicTexturesCapable();
    IDirect3DTexture9* d3dTexture = nullptr;
    // Direct3D lets a default-pool texture be locked only if it was made with D3DUSAGE_DYNAMIC,
    // hence the twin below.
    const HRESULT result =
        device->CreateTexture(data->m_uiWidth, data->m_uiHeight, 1, dynamic ? D3DUSAGE_DYNAMIC : 0,
                              data->GetD3DFormat(), D3DPOOL_DEFAULT, &d3dTexture, nullptr);
    if (FAILED(result)) {
        NiDX9Trace("NiDX9DynamicTextureData::CreateSurf> Failed CreateImageSurface - %s\n", GetD3DErrorName(result));
        delete data;
        return nullptr;
    }
    data->SetD3DTexture(d3dTexture);
    d3dTexture->Release();
    // UpdateTexture needs a system-memory source of the same format, so size, level count and
    // format repeat those above.
    if (!dynamic && FAILED(device->CreateTexture(data->m_uiWidth, data->m_uiHeight, 1, 0, data->GetD3DFormat(),
                                                 D3DPOOL_SYSTEMMEM, &data->m_pkStagingTexture, nullptr))) {
        data->m_pkStagingTexture = nullptr;
        delete data;
        return nullptr;
    }
    texture->SetRendererData(data);
    return data;
}
