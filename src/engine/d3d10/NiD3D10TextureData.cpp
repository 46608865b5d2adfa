/*
 * Keeps a texture's shader-resource view alive by reference counting and looks it up for a pass,
 * having a source texture's renderer data created when it is missing.
 */
#include "engine/d3d10/NiD3D10TextureData.h"

#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/object/NiRunTimeType.h"

NiD3D10TextureData::NiD3D10TextureData(NiTexture* texture, ID3D10ShaderResourceView* view)
    : NiTexture::RendererData(texture), m_pkView(view)
{
    if (m_pkView) {
        m_pkView->AddRef();
    }
}

NiD3D10TextureData::~NiD3D10TextureData()
{
    if (m_pkView) {
        m_pkView->Release();
    }
}

ID3D10ShaderResourceView* NiD3D10TextureData::ViewOf(NiTexture* texture)
{
    if (!texture) {
        return nullptr;
    }
    if (!texture->GetRendererData()) {
        if (auto* source = NiTypeCastTo<NiSourceTexture>(texture)) {
            source->CreateRendererData();
        }
    }
    // Read again, since the call above may just have attached the data; the cast gives null for
    // none or for another renderer's.
    auto* data = dynamic_cast<NiD3D10TextureData*>(texture->GetRendererData());
    return data ? data->GetShaderResourceView() : nullptr;
}
