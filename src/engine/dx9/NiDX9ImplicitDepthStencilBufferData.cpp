/*
 * Wraps the depth/stencil surface the device has bound, at creation and again after a reset, and
 * records it as bound each time.
 */
#include "engine/dx9/NiDX9ImplicitDepthStencilBufferData.h"

#include "engine/dx9/NiDX9Check.h"

NiDX9ImplicitDepthStencilBufferData* NiDX9ImplicitDepthStencilBufferData::Create(IDirect3DDevice9* device,
                                                                                 NiDepthStencilBufferPtr& buffer)
{
    IDirect3DSurface9* surface = nullptr;
    if (!device || FAILED(device->GetDepthStencilSurface(&surface)) || !surface) {
        return nullptr;  // no automatic depth/stencil surface: a normal case, not traced
    }
    NiPointer<NiDX9ImplicitDepthStencilBufferData> data = new NiDX9ImplicitDepthStencilBufferData();
    D3DSURFACE_DESC desc;
    if (!data->TakeSurface(surface, desc)) {
        return nullptr;
    }
    // The surface was fetched as the device's current one, so the record of what is bound can be
    // set without binding anything.
    RecordBoundDepthStencil(surface);
    data->AttachTo(buffer, desc);
    return buffer ? data.Get() : nullptr;
}

bool NiDX9ImplicitDepthStencilBufferData::Recreate(IDirect3DDevice9* device)
{
    if (GetSurface()) {
        Shutdown();
    }
    IDirect3DSurface9* surface = nullptr;
    // Checked with NI_D3D_CHECK, unlike in Create: this record exists only because the device had
    // such a surface before.
    if (!device || !NI_D3D_CHECK(device->GetDepthStencilSurface(&surface))) {
        return false;
    }
    if (!AdoptRecreatedSurface(surface)) {
        return false;
    }
    RecordBoundDepthStencil(surface);
    return true;
}
