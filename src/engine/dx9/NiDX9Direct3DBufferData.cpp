/*
 * Wraps a caller's surface in reference-counted buffer data and attaches it; if the description
 * cannot be read, the local smart pointer drops the data.
 */
#include "engine/dx9/NiDX9Direct3DBufferData.h"

NiDX9Direct3DBufferData* NiDX9Direct3DBufferData::Create(IDirect3DSurface9* surface, Ni2DBufferPtr& buffer)
{
    if (!surface) {
        return nullptr;
    }
    NiPointer<NiDX9Direct3DBufferData> data = new NiDX9Direct3DBufferData();
    D3DSURFACE_DESC desc;
    if (!data->TakeSurface(surface, desc)) {
        return nullptr;
    }
    data->AttachTo(buffer, desc);
    return buffer ? data.Get() : nullptr;
}
