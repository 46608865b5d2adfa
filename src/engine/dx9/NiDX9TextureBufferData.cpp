/*
 * Wraps level 0 of a texture, or of one cube face, as buffer data that holds a reference to the
 * texture beside its surface. Both Create functions take the texture reference, fetch the surface
 * and leave the rest to Finish, which takes the surface over and attaches the data to the buffer.
 */
#include "engine/dx9/NiDX9TextureBufferData.h"

#include "engine/dx9/NiDX9Check.h"

NiDX9TextureBufferData::~NiDX9TextureBufferData()
{
    NiDX9Release(m_pkTexture);
}

void NiDX9TextureBufferData::ReleaseReferences()
{
    NiDX92DBufferData::ReleaseReferences();
    NiDX9Release(m_pkTexture);
}

NiDX9TextureBufferData* NiDX9TextureBufferData::Create(IDirect3DTexture9* texture, Ni2DBufferPtr& buffer)
{
    if (!texture) {
        return nullptr;
    }
    // The smart pointer deletes the new object, and with it the texture reference, if the surface
    // cannot be fetched.
    NiPointer<NiDX9TextureBufferData> data = new NiDX9TextureBufferData();
    NiDX9Assign(data->m_pkTexture, static_cast<IDirect3DBaseTexture9*>(texture));
    IDirect3DSurface9* surface = nullptr;
    const HRESULT result = texture->GetSurfaceLevel(0, &surface);
    if (FAILED(result)) {
        NiDX9Trace("NiDX9TextureBufferData::Create> FAILED- GetSurfaceLevel - %s", GetD3DErrorName(result));
        return nullptr;
    }
    return Finish(data, surface, buffer);
}

NiDX9TextureBufferData* NiDX9TextureBufferData::Create(IDirect3DCubeTexture9* texture, D3DCUBEMAP_FACES face,
                                                       Ni2DBufferPtr& buffer)
{
    if (!texture) {
        return nullptr;
    }
    NiPointer<NiDX9TextureBufferData> data = new NiDX9TextureBufferData();
    NiDX9Assign(data->m_pkTexture, static_cast<IDirect3DBaseTexture9*>(texture));
    IDirect3DSurface9* surface = nullptr;
    // The face picks one of six surfaces, so a whole cube map needs six of these objects.
    const HRESULT result = texture->GetCubeMapSurface(face, 0, &surface);
    if (FAILED(result)) {
        NiDX9Trace("NiDX9TextureBufferData::Create> FAILED- GetCubeMapSurface - %s", GetD3DErrorName(result));
        return nullptr;
    }
    return Finish(data, surface, buffer);
}

NiDX9TextureBufferData* NiDX9TextureBufferData::Finish(NiDX9TextureBufferData* data, IDirect3DSurface9* surface,
                                                       Ni2DBufferPtr& buffer)
{
    NiPointer<NiDX9TextureBufferData> held = data;  // a failed one goes with this pointer
    D3DSURFACE_DESC desc;
    if (!data->TakeSurface(surface, desc)) {
        return nullptr;
    }
    data->AttachTo(buffer, desc);
    // `held` drops its reference on return, so the caller's raw pointer stays valid only through
    // references held elsewhere. Without a buffer the result is null.
    return buffer ? data : nullptr;
}
