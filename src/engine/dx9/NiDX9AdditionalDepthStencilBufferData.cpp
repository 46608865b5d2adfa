/*
 * Makes depth/stencil surfaces on request and keeps a locked, process-wide list of the objects
 * meant to hold them. Create and Recreate share MakeSurface, which asks Direct3D about the format
 * before the device is asked for a surface. Around a device reset, ReleaseAllSurfaces has to come
 * before and RecreateAllSurfaces after. In between, the object keeps the format and multisample
 * code, and the owner buffer keeps the size.
 */
#include "engine/dx9/NiDX9AdditionalDepthStencilBufferData.h"

#include "engine/dx9/NiDX9Check.h"
#include "engine/dx9/NiDX9PixelFormats.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/system/NiCriticalSection.h"

#include <algorithm>
#include <vector>

namespace {

// The live objects, newest first. Not counted: each leaves the list in its destructor.
struct LiveList {
    NiCriticalSection m_kLock;
    std::vector<NiDX9AdditionalDepthStencilBufferData*> m_kObjects;
};

LiveList& Live()
{
    // Built on first use, so an object constructed during static initialization of another source
    // file still finds a working list and lock.
    static LiveList list;
    return list;
}

} // namespace

NiDX9AdditionalDepthStencilBufferData::NiDX9AdditionalDepthStencilBufferData()
{
    // The object is listed before it has a surface, so code that walks the list must cope with an
    // empty one.
    NiCriticalSectionLock lock(Live().m_kLock);
    Live().m_kObjects.insert(Live().m_kObjects.begin(), this);
}

NiDX9AdditionalDepthStencilBufferData::~NiDX9AdditionalDepthStencilBufferData()
{
    // A walk over the list under the same lock either ends before this object leaves or no longer
    // meets it. The lock is released before the base destructor runs.
    NiCriticalSectionLock lock(Live().m_kLock);
    auto& objects = Live().m_kObjects;
    objects.erase(std::remove(objects.begin(), objects.end(), this), objects.end());
}

NiDX9AdditionalDepthStencilBufferData* NiDX9AdditionalDepthStencilBufferData::Create(NiDX9Renderer* renderer,
                                                                                     NiDepthStencilBuffer* buffer,
                                                                                     const NiPixelFormat* format,
                                                                                     uint16_t multisample)
{
    if (!renderer || !buffer || !format) {
        return nullptr;
    }
    const D3DFORMAT d3dFormat = NiDX9GetD3DFormat(*format);
    if (d3dFormat == D3DFMT_UNKNOWN) {
        return nullptr;
    }
    // The counted pointer destroys the object on each early return below, which also takes it off
    // the list again.
    NiPointer<NiDX9AdditionalDepthStencilBufferData> data = new NiDX9AdditionalDepthStencilBufferData();
    // Format and multisample code must be set before MakeSurface, which reads both from the
    // object.
    data->m_eFormat = d3dFormat;
    data->m_usMultisample = multisample;
    IDirect3DSurface9* surface = data->MakeSurface(renderer, renderer->GetD3DDevice(), buffer->GetWidth(),
                                                   buffer->GetHeight(), "Create");
    D3DSURFACE_DESC desc;
    // TakeSurface keeps the reference even when it fails, so the surface is released with the
    // object and must not be released here too.
    if (!surface || !data->TakeSurface(surface, desc)) {
        return nullptr;
    }
    NiDepthStencilBufferPtr owner = buffer;
    data->AttachTo(owner, desc);
    // The local reference ends here; the plain pointer returned stays valid because the buffer now
    // holds the data.
    return data;
}

IDirect3DSurface9* NiDX9AdditionalDepthStencilBufferData::MakeSurface(const NiDX9Renderer* renderer,
                                                                      IDirect3DDevice9* device, uint32_t width,
                                                                      uint32_t height, const char* operation) const
{
    IDirect3D9* d3d = NiDX9Renderer::GetDirect3D();
    // Starting from a failure code sends a missing renderer, device or Direct3D object down the
    // same traced path as a refused format.
    HRESULT result = D3DERR_NOTAVAILABLE;
    if (renderer && device && d3d) {
        result = d3d->CheckDeviceFormat(renderer->GetAdapter(), renderer->GetDeviceType(), renderer->GetAdapterFormat(),
                                        D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, m_eFormat);
    }
    IDirect3DSurface9* surface = nullptr;
    if (SUCCEEDED(result)) {
        D3DMULTISAMPLE_TYPE type;
        DWORD quality;
        DecodeMultisample(GetMultisample(), type, quality);
        // FALSE turns discarding off, so the depth contents survive while another depth surface is
        // bound.
        result = device->CreateDepthStencilSurface(width, height, m_eFormat, type, quality, FALSE, &surface, nullptr);
    }
    if (FAILED(result)) {
        NiDX9Trace("NiDX9AdditionalDepthStencilBufferData::%s> FAILED %s", operation, GetD3DErrorName(result));
        return nullptr;
    }
    return surface;
}

bool NiDX9AdditionalDepthStencilBufferData::Recreate(IDirect3DDevice9* device)
{
    // A surface still held is dropped first, so this also works without an earlier
    // ReleaseAllSurfaces.
    if (GetSurface()) {
        Shutdown();
    }
    Ni2DBuffer* buffer = GetBuffer();
    if (m_eFormat == D3DFMT_UNKNOWN || !buffer) {
        return false;
    }
    auto* renderer = NiTypeCastTo<NiDX9Renderer>(NiRenderer::GetCurrent());
    IDirect3DSurface9* surface = MakeSurface(renderer, device, buffer->GetWidth(), buffer->GetHeight(), "Recreate");
    return surface && AdoptRecreatedSurface(surface);
}

void NiDX9AdditionalDepthStencilBufferData::ReleaseAllSurfaces()
{
    NiCriticalSectionLock lock(Live().m_kLock);
    // The lock is held for the whole walk, and Shutdown must not create or destroy an object of
    // this class: that would change the vector under the loop.
    for (NiDX9AdditionalDepthStencilBufferData* data : Live().m_kObjects) {
        data->Shutdown();
    }
}

void NiDX9AdditionalDepthStencilBufferData::RecreateAllSurfaces(IDirect3DDevice9* device)
{
    NiCriticalSectionLock lock(Live().m_kLock);
    for (NiDX9AdditionalDepthStencilBufferData* data : Live().m_kObjects) {
        // The result is not looked at, so one failure does not stop the rest. The failed object
        // stays listed and is tried again on the next call.
        data->Recreate(device);
    }
}

uint32_t NiDX9AdditionalDepthStencilBufferData::GetLiveCount()
{
    NiCriticalSectionLock lock(Live().m_kLock);
    return static_cast<uint32_t>(Live().m_kObjects.size());
}
