#pragma once
// The Direct3D 9 renderer's data for an engine buffer (Ni2DBuffer, NiDepthStencilBuffer): the
// IDirect3DSurface9, its pixel format and multisample code, binding it as a render target or as the
// depth/stencil target, and, in the subclasses, presenting it and remaking it around a device reset.
//
//   NiDX92DBufferData
//     NiDX9TextureBufferData                  level 0 of a render-target texture, or one cube face
//     NiDX9Direct3DBufferData                 a surface made elsewhere, wrapped
//     NiDX9OnscreenBufferData                 a back buffer with its presentation parameters
//       NiDX9ImplicitBufferData               the device's own back buffer: presents, remade after a reset
//     NiDX9DepthStencilBufferData             a depth/stencil surface
//       NiDX9ImplicitDepthStencilBufferData   the device's automatic one
//       NiDX9AdditionalDepthStencilBufferData one the renderer made on request
//
// Binding goes through the process-wide bound-surface table, which remembers the surface on render
// targets 0-3 and on the depth/stencil slot: binding a surface already there, or unbinding an empty
// slot, costs no device call.
//
// TRAP: the table is only right while every binding goes through these classes (and the renderer's
// unbinding). Code that sets render targets on the device directly must ForgetBoundSurfaces.
// Render thread only, except the list of additional depth/stencil buffers (its own lock).

#include "engine/main/render/Ni2DBuffer.h"
#include "engine/main/image/NiPixelFormat.h"

#include <d3d9.h>

#include <cstdint>

class NiDX92DBufferData : public Ni2DBuffer::RendererData {
public:
    static constexpr uint32_t BOUND_TARGETS = 4;  // render targets the table follows

    ~NiDX92DBufferData() override;  // releases the surface

    // --- the operations, in their fixed order ---
    virtual bool CanDisplayFrame() const;  // false
    virtual bool DisplayFrame();           // false
    virtual bool Shutdown();               // ReleaseReferences; true
    // Remakes the surface on a reset device; false here.
    virtual bool Recreate(IDirect3DDevice9* device);
    // Binds the surface as render target `index`. False without a surface, for an index not below the
    // render-target limit, or when the device refuses.
    virtual bool SetRenderTarget(IDirect3DDevice9* device, uint32_t index);
    virtual bool SetDepthStencilTarget(IDirect3DDevice9* device);  // false here
    // Releases the surface and forgets the pixel format; the object stays usable for Recreate.
    virtual void ReleaseReferences();

    Ni2DBuffer* GetBuffer() const { return m_pkBuffer; }  // the owner
    IDirect3DSurface9* GetSurface() const { return m_pkSurface; }

    // --- multisample codes: high byte the samples (1 none, 2-16, 255 non-maskable), low byte the quality ---
    static uint16_t EncodeMultisample(D3DMULTISAMPLE_TYPE type, DWORD quality);
    static void DecodeMultisample(uint16_t code, D3DMULTISAMPLE_TYPE& type, DWORD& quality);

    // --- the bound-surface table ---
    static IDirect3DSurface9* GetBoundRenderTarget(uint32_t index);  // null past the table
    static IDirect3DSurface9* GetBoundDepthStencil();
    // Unbind a render target / the depth/stencil slot; the device is called only when the table shows
    // a surface there. False when the device refuses.
    static bool ClearRenderTarget(IDirect3DDevice9* device, uint32_t index);
    static bool ClearDepthStencil(IDirect3DDevice9* device);
    // Empties entries without a device call: the device's own bindings went with a reset or the device.
    static void ForgetBoundRenderTarget(uint32_t index);
    static void ForgetBoundDepthStencil();
    static void ForgetBoundSurfaces();
    // The limit SetRenderTarget checks and whether render targets may differ in bit depth: the values
    // of the renderer whose back buffer was made last.
    static void SetRenderTargetLimits(uint32_t maxTargets, bool independentBitDepths);
    static uint32_t GetMaxRenderTargets();
    static bool GetIndependentBitDepths();

protected:
    NiDX92DBufferData();

    // Takes over the caller's reference to `surface`; reads its description into `desc`, the pixel
    // format and the multisample code. False (surface kept, for the caller to drop) when the
    // description cannot be read.
    bool TakeSurface(IDirect3DSurface9* surface, D3DSURFACE_DESC& desc);
    // Makes this data the renderer data of `buffer`, or of a new buffer of the surface's size when
    // `buffer` is null (handed back through it).
    void AttachTo(Ni2DBufferPtr& buffer, const D3DSURFACE_DESC& desc);
    void SetOwner(Ni2DBuffer* buffer) { m_pkBuffer = buffer; }
    static void RecordBoundDepthStencil(IDirect3DSurface9* surface);

private:
    NiPixelFormat m_kFormat;              // what the base's format pointer shows while a surface is held
    IDirect3DSurface9* m_pkSurface = nullptr;  // counted
    Ni2DBuffer* m_pkBuffer = nullptr;          // not counted: the buffer holds this data
};

using NiDX92DBufferDataPtr = NiPointer<NiDX92DBufferData>;
