/*
 * Finds the renderer data behind an engine texture and answers draw-time questions from it.
 * PrepareForRendering, IsReady and GetTextureFormat turn away a null texture or renderer, then go
 * through FindOrCreateData, which holds the texture lock only for the look-up and creation.
 * Reading sizes, formats and levels and calling Update happen after that lock is left. Only
 * PrepareForRendering calls Update.
 */
#include "engine/dx9/NiDX9TexturePreparer.h"

#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9SourceTextureData.h"
#include "engine/main/image/NiSourceTexture.h"

NiDX9TexturePreparer::NiDX9TexturePreparer(NiDX9Renderer* renderer) : m_pkRenderer(renderer)
{
    NiDX9Assign(m_pkDevice, renderer ? renderer->GetD3DDevice() : nullptr);
}

NiDX9TexturePreparer::~NiDX9TexturePreparer()
{
    NiDX9Release(m_pkDevice);
}

NiDX9BaseTextureData* NiDX9TexturePreparer::FindOrCreateData(NiTexture* texture, bool& made)
{
    made = false;
    NiCriticalSectionLock lock(m_pkRenderer->GetTextureLock());
    auto* data = static_cast<NiDX9BaseTextureData*>(texture->GetRendererData());
    if (!data) {
        auto* source = NiTypeCastTo<NiSourceTexture>(texture);
        if (!source) {
            return nullptr;
        }
        data = NiDX9SourceTextureData::Create(source, m_pkRenderer);
        // When Create fails, `made` stays false and the caller gets null, so a later call tries
        // again if the texture still has no data.
        made = data != nullptr;
    }
    return data;
}

IDirect3DBaseTexture9* NiDX9TexturePreparer::PrepareForRendering(NiTexture* texture, bool& changed, bool& mipmapped,
                                                                 bool& nonPowerOfTwo)
{
    changed = false;
    mipmapped = false;
    nonPowerOfTwo = false;
    if (!texture || !m_pkRenderer) {
        return nullptr;
    }
    // `changed` doubles as the `made` result, so it is already true for data made in this call,
    // whether or not the branch below sets it.
    NiDX9BaseTextureData* data = FindOrCreateData(texture, changed);
    if (!data) {
        return nullptr;
    }
    nonPowerOfTwo = !NiDX9BaseTextureData::IsPowerOfTwo(data->GetWidth()) ||
                    !NiDX9BaseTextureData::IsPowerOfTwo(data->GetHeight());
    if (data->IsSourceData()) {
        auto* source = static_cast<NiDX9SourceTextureData*>(data);
        if (!source->GetD3DTexture()) {
            source->Update();
            changed = true;
        } else if (!static_cast<NiSourceTexture*>(texture)->GetStatic()) {
            source->Update();
        }
    }
    // Read after Update, so the level count describes the same texture that the next line returns.
    mipmapped = data->GetLevels() > 1;
    return data->GetD3DTexture();
}

bool NiDX9TexturePreparer::IsReady(NiTexture* texture)
{
    if (!texture || !m_pkRenderer) {
        return false;
    }
    bool made = false;
    NiDX9BaseTextureData* data = FindOrCreateData(texture, made);
    if (!data) {
        return false;
    }
    if (data->IsRenderedData() || data->IsDynamicData()) {
        return data->GetD3DTexture() != nullptr;
    }
    // Source data counts as ready even without a Direct3D texture, because PrepareForRendering
    // calls Update when it finds none.
    return true;
}

D3DFORMAT NiDX9TexturePreparer::GetTextureFormat(NiTexture* texture)
{
    if (!texture || !m_pkRenderer) {
        return D3DFMT_X8R8G8B8;
    }
    bool made = false;
    NiDX9BaseTextureData* data = FindOrCreateData(texture, made);
    return data ? data->GetD3DFormat() : D3DFMT_X8R8G8B8;
}
