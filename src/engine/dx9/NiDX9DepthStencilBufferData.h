#pragma once
// Buffer data of a depth/stencil surface: binds it as the device's depth/stencil target and says
// which of depth and stencil it has (the clear asks).

#include "engine/dx9/NiDX92DBufferData.h"
#include "engine/main/render/NiDepthStencilBuffer.h"

class NiDX9DepthStencilBufferData : public NiDX92DBufferData {
public:
    // Unbinds the surface first when it is the current renderer's depth/stencil target.
    ~NiDX9DepthStencilBufferData() override;

    // False without a surface or when the device refuses; no device call when the table shows it bound.
    bool SetDepthStencilTarget(IDirect3DDevice9* device) override;

    bool HasDepthBits() const;    // a surface whose format has depth bits
    bool HasStencilBits() const;  // a surface whose format has stencil bits

protected:
    NiDX9DepthStencilBufferData() = default;
    // As NiDX92DBufferData::AttachTo, for depth/stencil buffers.
    void AttachTo(NiDepthStencilBufferPtr& buffer, const D3DSURFACE_DESC& desc);
    // Reads a remade surface's description into the pixel format and resizes the owner. False (the
    // surface released) when the description cannot be read.
    bool AdoptRecreatedSurface(IDirect3DSurface9* surface);
};
