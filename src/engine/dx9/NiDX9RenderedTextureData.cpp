/*
 * Makes and tears down the Direct3D side of a texture that can be drawn into. Create picks a
 * format, makes a one-level texture, links the new data to the engine texture and then gives the
 * texture's buffer its own data. Each failure deletes the data and returns null, so a caller gets
 * either a complete result or nothing. The destructor takes the texture out of the renderer's
 * records, and it also runs for the cube-map class derived from this one.
 */
#include "engine/dx9/NiDX9RenderedTextureData.h"

#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9TextureBufferData.h"
#include "engine/dx9/NiDX9TextureFormatTable.h"
#include "engine/main/image/NiRenderedTexture.h"

namespace {

constexpr uint32_t kRenderTargetTable = 1;

} // namespace

NiDX9RenderedTextureData::NiDX9RenderedTextureData(NiTexture* texture, NiDX9Renderer* renderer)
    : NiDX9BaseTextureData(texture, renderer, KIND_RENDERED)
{
}

NiDX9RenderedTextureData::~NiDX9RenderedTextureData()
{
    if (m_pkRenderer && m_pkTexture) {
        m_pkRenderer->RemoveRenderedTextureData(m_pkTexture);
    }
}

NiDX9RenderedTextureData* NiDX9RenderedTextureData::Create(NiRenderedTexture* texture, NiDX9Renderer* renderer)
{
    if (!texture || !renderer || !renderer->GetD3DDevice()) {
        return nullptr;
    }
    auto* data = new NiDX9RenderedTextureData(texture, renderer);
    data->m_uiWidth = texture->GetWidth();
    data->m_uiHeight = texture->GetHeight();
    data->m_usLevels = 1;
    const NiPixelFormat* format = NiDX9ChooseTextureFormat(texture->GetFormatPreferences(),
                                                           renderer->GetTextureFormatTable(kRenderTargetTable));
    if (!format) {
        // Nothing has been set on the texture yet, so deleting the data is enough here and after a
        // failed CreateTexture.
        delete data;
        return nullptr;
    }
    data->m_kPixelFormat = *format;
    IDirect3DTexture9* d3dTexture = nullptr;
    HRESULT result = renderer->GetD3DDevice()->CreateTexture(data->m_uiWidth, data->m_uiHeight, 1,
                                                             D3DUSAGE_RENDERTARGET, data->GetD3DFormat(),
                                                             D3DPOOL_DEFAULT, &d3dTexture, nullptr);
    if (FAILED(result)) {
        NiDX9Trace("NiDX9RenderedTextureData::CreateSurf> Failed CreateImageSurface - %s\n", GetD3DErrorName(result));
        delete data;
        return nullptr;
    }
    data->SetD3DTexture(d3dTexture);
    texture->SetRendererData(data);

    Ni2DBufferPtr buffer = texture->GetBuffer();
    // A missing buffer and a failed Create both end as null, so the one test below covers both.
    NiDX9TextureBufferData* bufferData = buffer ? NiDX9TextureBufferData::Create(d3dTexture, buffer) : nullptr;
    // Gives up the reference that CreateTexture returned. Doing it before the test keeps the count
    // right on both the success and the failure path.
    d3dTexture->Release();  // the data and the buffer data hold their own references
    if (!bufferData) {
        NiDX9Trace("NiDX9RenderedTextureData::Create> Failed NiDX92DBufferData::Create - %s\n",
                   GetD3DErrorName(D3DERR_INVALIDCALL));
        delete data;  // also clears the texture's pointer
        return nullptr;
    }
    return data;
}
