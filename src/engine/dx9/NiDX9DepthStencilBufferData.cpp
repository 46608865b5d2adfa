/*
 * Keeps the device's depth/stencil binding and the separate record of it in step: a bind is
 * recorded after the device accepts it, and the record is cleared when the destructor unbinds the
 * surface. The record lets a repeated bind return early.
 */
#include "engine/dx9/NiDX9DepthStencilBufferData.h"

#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9Renderer.h"

NiDX9DepthStencilBufferData::~NiDX9DepthStencilBufferData()
{
    IDirect3DSurface9* surface = GetSurface();
    auto* renderer = NiTypeCastTo<NiDX9Renderer>(NiRenderer::GetCurrent());
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    if (!surface || !device) {
        return;
    }
    IDirect3DSurface9* current = nullptr;
    // GetDepthStencilSurface adds a reference to the surface it returns, so current is released
    // below whether or not it matches.
    if (SUCCEEDED(device->GetDepthStencilSurface(&current)) && current) {
        if (current == surface) {
            NI_D3D_CHECK(device->SetDepthStencilSurface(nullptr));
            // A stale record would make SetDepthStencilTarget skip the device call if a later
            // surface got the same address.
            ForgetBoundDepthStencil();
        }
        current->Release();
    }
}

bool NiDX9DepthStencilBufferData::SetDepthStencilTarget(IDirect3DDevice9* device)
{
    IDirect3DSurface9* surface = GetSurface();
    if (!surface || !device) {
        return false;
    }
    if (GetBoundDepthStencil() == surface) {
        return true;
    }
    if (!NI_D3D_CHECK(device->SetDepthStencilSurface(surface))) {
        return false;
    }
    RecordBoundDepthStencil(surface);
    return true;
}

bool NiDX9DepthStencilBufferData::HasDepthBits() const
{
    return GetSurface() && GetPixelFormat() && GetPixelFormat()->GetBits(NiPixelFormat::COMP_DEPTH) != 0;
}

bool NiDX9DepthStencilBufferData::HasStencilBits() const
{
    return GetSurface() && GetPixelFormat() && GetPixelFormat()->GetBits(NiPixelFormat::COMP_STENCIL) != 0;
}

void NiDX9DepthStencilBufferData::AttachTo(NiDepthStencilBufferPtr& buffer, const D3DSURFACE_DESC& desc)
{
    // An existing buffer object is kept and given this data, so pointers to it stay valid across
    // the change.
    if (buffer) {
        buffer->SetRendererData(this);
    } else {
        buffer = NiDepthStencilBuffer::Create(desc.Width, desc.Height, this);
    }
    SetOwner(buffer);
}

bool NiDX9DepthStencilBufferData::AdoptRecreatedSurface(IDirect3DSurface9* surface)
{
    D3DSURFACE_DESC desc;
    if (!TakeSurface(surface, desc)) {
        NiDX92DBufferData::ReleaseReferences();
        return false;
    }
    if (Ni2DBuffer* buffer = GetBuffer()) {
        buffer->ResetDimensions(desc.Width, desc.Height);
    }
    return true;
}
