/*
 * Wraps the device's render target 0 as an on-screen buffer that can be presented. Create and
 * Recreate both fetch the surface through TakeRenderTarget, then pass its size on to the owner
 * buffer. The device is held by a counted reference, which presenting and fetching need.
 */
#include "engine/dx9/NiDX9ImplicitBufferData.h"

#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9Formats.h"

NiDX9ImplicitBufferData::~NiDX9ImplicitBufferData()
{
    NiDX9Release(m_pkDevice);
}

NiDX9ImplicitBufferData* NiDX9ImplicitBufferData::Create(IDirect3DDevice9* device,
                                                         const D3DPRESENT_PARAMETERS& params, Ni2DBufferPtr& buffer)
{
    if (!device) {
        return nullptr;
    }
    // The smart pointer destroys the record on each early return. At the end a raw pointer goes
    // out, so it is returned only if a buffer is there to hold the record.
    NiPointer<NiDX9ImplicitBufferData> data = new NiDX9ImplicitBufferData();
    data->m_kPresentParams = params;
    NiDX9Assign(data->m_pkDevice, device);
    D3DSURFACE_DESC desc;
    if (!data->TakeRenderTarget(desc)) {
        return nullptr;
    }
    NiDX9Trace("NiDX9Renderer::Create> Using %s backbuffer format\n", NiDX9FormatName(desc.Format));
    data->AttachTo(buffer, desc);
    return buffer ? data.Get() : nullptr;
}

bool NiDX9ImplicitBufferData::TakeRenderTarget(D3DSURFACE_DESC& desc)
{
    IDirect3DSurface9* surface = nullptr;
    if (!m_pkDevice || !NI_D3D_CHECK(m_pkDevice->GetRenderTarget(0, &surface))) {
        return false;
    }
    if (!TakeSurface(surface, desc)) {
        // The qualified call drops the surface side only; this class's override would release the
        // device too.
        NiDX92DBufferData::ReleaseReferences();
        return false;
    }
    return true;
}

bool NiDX9ImplicitBufferData::DisplayFrame()
{
    return m_pkDevice && NI_D3D_CHECK(m_pkDevice->Present(nullptr, nullptr, nullptr, nullptr));
}

bool NiDX9ImplicitBufferData::Recreate(IDirect3DDevice9* device)
{
    if (GetSurface()) {
        Shutdown();
    }
    // What was recorded as bound dates from before the reset, so it is dropped before the new
    // surface is taken.
    ForgetBoundRenderTarget(0);
    ForgetBoundDepthStencil();
    NiDX9Assign(m_pkDevice, device);
    D3DSURFACE_DESC desc;
    if (!TakeRenderTarget(desc)) {
        return false;
    }
    if (Ni2DBuffer* buffer = GetBuffer()) {
        buffer->ResetDimensions(desc.Width, desc.Height);
    }
    NiDX9Trace("NiDX9Renderer::Recreate> Using %s backbuffer format\n", NiDX9FormatName(desc.Format));
    return true;
}

void NiDX9ImplicitBufferData::ReleaseReferences()
{
    NiDX92DBufferData::ReleaseReferences();
    NiDX9Release(m_pkDevice);
}
