/*
 * Makes and tears down the Direct3D side of a cube map that can be drawn into. Create picks a
 * format, makes the texture, links the new data to the cube map and then gives each face buffer
 * its own data. A failure before the link only has to delete the data; one after it must also
 * clear the face buffers. The destructor takes the cube map out of the renderer's records.
 */
#include "engine/dx9/NiDX9RenderedCubeMapData.h"

#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9TextureBufferData.h"
#include "engine/dx9/NiDX9TextureFormatTable.h"
#include "engine/main/image/NiRenderedCubeMap.h"

namespace {

constexpr uint32_t kCubeRenderTargetTable = 3;

} // namespace

NiDX9RenderedCubeMapData::NiDX9RenderedCubeMapData(NiTexture* texture, NiDX9Renderer* renderer)
    : NiDX9RenderedTextureData(texture, renderer)
{
}

// The base destructor runs after this one and makes its own removal call for rendered textures, so
// both kinds of record are dealt with.
NiDX9RenderedCubeMapData::~NiDX9RenderedCubeMapData()
{
    if (m_pkRenderer && m_pkTexture) {
        m_pkRenderer->RemoveRenderedCubeMapData(m_pkTexture);
    }
}

NiDX9RenderedCubeMapData* NiDX9RenderedCubeMapData::Create(NiRenderedCubeMap* cubeMap, NiDX9Renderer* renderer)
{
    if (!cubeMap || !renderer || !renderer->GetD3DDevice()) {
        return nullptr;
    }
    auto* data = new NiDX9RenderedCubeMapData(cubeMap, renderer);
    // Cube faces are square, so the width alone gives the size and the height is never read.
    const uint32_t edge = cubeMap->GetWidth();
    data->m_uiWidth = edge;
    data->m_uiHeight = edge;
    data->m_usLevels = 1;
    const NiPixelFormat* format = NiDX9ChooseTextureFormat(cubeMap->GetFormatPreferences(),
                                                           renderer->GetTextureFormatTable(kCubeRenderTargetTable));
    if (!format) {
        delete data;
        return nullptr;
    }
    data->m_kPixelFormat = *format;
    IDirect3DCubeTexture9* d3dTexture = nullptr;
    const HRESULT result = renderer->GetD3DDevice()->CreateCubeTexture(
        edge, 1, D3DUSAGE_RENDERTARGET, data->GetD3DFormat(), D3DPOOL_DEFAULT, &d3dTexture, nullptr);
    if (FAILED(result)) {
        NiDX9Trace("NiDX9RenderedCubeMapData::CreateSurf> Failed CreateImageSurface - %s\n", GetD3DErrorName(result));
        delete data;
        return nullptr;
    }
    data->SetD3DTexture(d3dTexture);
    cubeMap->SetRendererData(data);

    bool faces = true;
    // Stops at the first face that fails. The cast needs the cube map's face numbers to follow
    // Direct3D's order, which starts with positive X at 0.
    for (uint32_t face = 0; face < NiRenderedCubeMap::FACE_COUNT && faces; ++face) {
        Ni2DBufferPtr buffer = cubeMap->GetFaceBuffer(face);
        if (!buffer ||
            !NiDX9TextureBufferData::Create(d3dTexture, static_cast<D3DCUBEMAP_FACES>(face), buffer)) {
            NiDX9Trace("NiDX9RenderedCubeMapData::Create> NiDX9TextureBufferData::CreateCubeFace - %s\n",
                       GetD3DErrorName(D3DERR_INVALIDCALL));
            faces = false;
        }
    }
    d3dTexture->Release();  // the data and the face buffers hold their own references
    if (!faces) {
        // If face 3 fails, faces 0 to 2 already carry buffer data for this texture, so every face
        // buffer is cleared before the data goes.
        for (uint32_t face = 0; face < NiRenderedCubeMap::FACE_COUNT; ++face) {
            if (Ni2DBuffer* buffer = cubeMap->GetFaceBuffer(face)) {
                buffer->SetRendererData(nullptr);
            }
        }
        delete data;  // also clears the cube map's pointer
        return nullptr;
    }
    return data;
}
