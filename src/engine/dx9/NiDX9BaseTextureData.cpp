/*
 * Ties a Direct3D texture to an engine texture and records its level count, size and pixel format.
 * SetD3DTexture swaps the texture held, and the destructor uses it with null to let go of the last
 * one. ReadD3DTexture only fills in the description, so holding the texture takes a separate
 * SetD3DTexture call.
 */
#include "engine/dx9/NiDX9BaseTextureData.h"

#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9PixelFormats.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9Renderer.h"

NiDX9BaseTextureData::NiDX9BaseTextureData(NiTexture* texture, NiDX9Renderer* renderer, uint16_t kind)
    : NiTexture::RendererData(texture), m_pkRenderer(renderer), m_usKind(kind)
{
}

NiDX9BaseTextureData::~NiDX9BaseTextureData()
{
    SetD3DTexture(nullptr);
}

D3DFORMAT NiDX9BaseTextureData::GetD3DFormat() const
{
    return NiDX9GetD3DFormat(m_kPixelFormat);
}

void NiDX9BaseTextureData::SetD3DTexture(IDirect3DBaseTexture9* texture)
{
    // The old texture is cleared from the render states while its pointer is still held. Setting
    // the same texture again skips this, so it is not unbound needlessly.
    if (m_pkD3DTexture && m_pkD3DTexture != texture && m_pkRenderer) {
        if (NiDX9RenderStateManager* states = m_pkRenderer->GetRenderState()) {
            states->ClearTexture(m_pkD3DTexture);
        }
    }
    NiDX9Assign(m_pkD3DTexture, texture);
}

bool NiDX9BaseTextureData::AdoptD3DTexture(IDirect3DBaseTexture9* texture)
{
    D3DRESOURCETYPE type;
    uint32_t depth;
    // Type and depth are dropped here; a caller that needs them, as for a volume texture, uses
    // ReadD3DTexture.
    return ReadD3DTexture(texture, type, depth);
}

bool NiDX9BaseTextureData::ReadD3DTexture(IDirect3DBaseTexture9* texture, D3DRESOURCETYPE& type, uint32_t& depth)
{
    depth = 1;
    // Both outputs are set before the null check, so they hold defined values even when the call
    // fails.
    type = texture ? texture->GetType() : D3DRTYPE_FORCE_DWORD;
    if (!texture) {
        return false;
    }
    m_usLevels = static_cast<uint16_t>(texture->GetLevelCount());
    D3DFORMAT format = D3DFMT_UNKNOWN;
    // Plain and cube textures share one description type. Level 0 is the largest, and for a cube
    // it gives the size of one face.
    if (type == D3DRTYPE_TEXTURE || type == D3DRTYPE_CUBETEXTURE) {
        D3DSURFACE_DESC desc{};
        const HRESULT result = type == D3DRTYPE_TEXTURE
                                   ? static_cast<IDirect3DTexture9*>(texture)->GetLevelDesc(0, &desc)
                                   : static_cast<IDirect3DCubeTexture9*>(texture)->GetLevelDesc(0, &desc);
        if (!NiDX9Check(result, "GetLevelDesc")) {
            return false;
        }
        m_uiWidth = desc.Width;
        m_uiHeight = desc.Height;
        format = desc.Format;
    } else if (type == D3DRTYPE_VOLUMETEXTURE) {
        D3DVOLUME_DESC desc{};
        if (!NI_D3D_CHECK(static_cast<IDirect3DVolumeTexture9*>(texture)->GetLevelDesc(0, &desc))) {
            return false;
        }
        m_uiWidth = desc.Width;
        m_uiHeight = desc.Height;
        depth = desc.Depth;
        format = desc.Format;
    } else {
        return true;  // nothing more to record of another kind
    }
    // Palettized formats are refused. Level count, width and height have been overwritten by now,
    // and only the pixel format keeps its former value, so false does not mean that nothing
    // changed.
    if (format == D3DFMT_A8P8 || format == D3DFMT_P8) {
        return false;
    }
    m_kPixelFormat = NiDX9CreatePixelFormat(format);
    return true;
}
