#pragma once
// The buffer data of a render-target texture: level 0 of a 2D texture, or level 0 of one face of a
// cube texture. Holds the texture as well as the surface; remade through the texture's own renderer
// data after a device reset.

#include "engine/dx9/NiDX92DBufferData.h"

class NiDX9TextureBufferData final : public NiDX92DBufferData {
public:
    // Null when the surface cannot be had; `buffer` as for every buffer data (see AttachTo).
    static NiDX9TextureBufferData* Create(IDirect3DTexture9* texture, Ni2DBufferPtr& buffer);
    static NiDX9TextureBufferData* Create(IDirect3DCubeTexture9* texture, D3DCUBEMAP_FACES face,
                                          Ni2DBufferPtr& buffer);
    ~NiDX9TextureBufferData() override;  // releases the texture too

    void ReleaseReferences() override;  // the surface and the texture
    IDirect3DBaseTexture9* GetTexture() const { return m_pkTexture; }

private:
    NiDX9TextureBufferData() = default;
    static NiDX9TextureBufferData* Finish(NiDX9TextureBufferData* data, IDirect3DSurface9* surface,
                                          Ni2DBufferPtr& buffer);

    IDirect3DBaseTexture9* m_pkTexture = nullptr;  // counted
};
