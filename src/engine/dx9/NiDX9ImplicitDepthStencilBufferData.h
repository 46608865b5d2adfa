#pragma once
// The device's automatic depth/stencil surface (made with the device when the presentation
// parameters ask for one), found again after every reset.

#include "engine/dx9/NiDX9DepthStencilBufferData.h"

class NiDX9ImplicitDepthStencilBufferData final : public NiDX9DepthStencilBufferData {
public:
    // Null when the device has no depth/stencil surface; `buffer` as for every buffer data.
    static NiDX9ImplicitDepthStencilBufferData* Create(IDirect3DDevice9* device, NiDepthStencilBufferPtr& buffer);

    // Takes the reset device's depth/stencil surface and resizes the owner buffer to it.
    bool Recreate(IDirect3DDevice9* device) override;

private:
    NiDX9ImplicitDepthStencilBufferData() = default;
};
