#pragma once
// A depth/stencil surface the renderer makes on request (NiDepthStencilBuffer::Create through
// NiDX9Renderer::CreateDepthStencilRendererData), in a given format and multisample setting. It
// lives in the default pool, so every one of them is released before a device reset and made again
// after it; the process-wide list of live ones (newest first) is what the renderer walks then.
//
// Threads: objects may enter and leave the list on loader threads; the list has its own lock.

#include "engine/dx9/NiDX9DepthStencilBufferData.h"

class NiDX9Renderer;

class NiDX9AdditionalDepthStencilBufferData final : public NiDX9DepthStencilBufferData {
public:
    // Null (the list unchanged, no surface made) without a format, for a format Direct3D does not
    // name, when the device does not take it as a depth/stencil format, or when the surface cannot
    // be made. The data becomes `buffer`'s renderer data.
    static NiDX9AdditionalDepthStencilBufferData* Create(NiDX9Renderer* renderer, NiDepthStencilBuffer* buffer,
                                                         const NiPixelFormat* format, uint16_t multisample);
    ~NiDX9AdditionalDepthStencilBufferData() override;  // leaves the list first

    // Makes the surface again at the owner buffer's size.
    bool Recreate(IDirect3DDevice9* device) override;

    // Before and after a device reset: every live object drops / remakes its surface.
    static void ReleaseAllSurfaces();
    static void RecreateAllSurfaces(IDirect3DDevice9* device);
    static uint32_t GetLiveCount();

private:
    NiDX9AdditionalDepthStencilBufferData();
    // CheckDeviceFormat on the renderer's adapter, then CreateDepthStencilSurface with the stored
    // format and multisample code. Null on failure, traced with `operation`.
    IDirect3DSurface9* MakeSurface(const NiDX9Renderer* renderer, IDirect3DDevice9* device, uint32_t width,
                                   uint32_t height, const char* operation) const;

    D3DFORMAT m_eFormat = D3DFMT_UNKNOWN;  // kept to make the surface again
};
