#pragma once
// The Direct3D 10 renderer's data for one engine texture: the shader-resource view the passes bind
// for it (one reference, released with the data). Whatever makes the texture's Direct3D 10 resource
// attaches this data to the texture, which owns it from then on.
//
// ViewOf is what a pass asks: a source texture without renderer data first asks the current
// renderer for it (NiSourceTexture::CreateRendererData); a texture whose data is not Direct3D 10
// data, or that still has none, has no view.

#include "engine/main/image/NiTexture.h"

#include <d3d10.h>

class NiD3D10TextureData : public NiTexture::RendererData {
public:
    // Holds one reference to `view` (may be null).
    NiD3D10TextureData(NiTexture* texture, ID3D10ShaderResourceView* view);
    ~NiD3D10TextureData() override;

    ID3D10ShaderResourceView* GetShaderResourceView() const { return m_pkView; }

    // The view bound for `texture` (null for a null texture); not a reference of the caller's.
    static ID3D10ShaderResourceView* ViewOf(NiTexture* texture);

private:
    ID3D10ShaderResourceView* m_pkView = nullptr;
};
