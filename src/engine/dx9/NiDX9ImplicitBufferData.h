#pragma once
// The device's own back buffer (render target 0 of the implicit swap chain): presents the frame,
// keeps the presentation parameters the device was created or last reset with, and finds its new
// surface after a reset.

#include "engine/dx9/NiDX9OnscreenBufferData.h"

class NiDX9ImplicitBufferData final : public NiDX9OnscreenBufferData {
public:
    // Keeps the device and a copy of `params` and takes render target 0. Null when the device has no
    // render target 0; `buffer` as for every buffer data (see AttachTo).
    static NiDX9ImplicitBufferData* Create(IDirect3DDevice9* device, const D3DPRESENT_PARAMETERS& params,
                                           Ni2DBufferPtr& buffer);
    ~NiDX9ImplicitBufferData() override;  // releases the device too

    bool CanDisplayFrame() const override { return true; }
    bool DisplayFrame() override;  // Present of the whole back buffer; true when it succeeds
    // Takes the reset device's render target 0 and resizes the owner buffer to it.
    bool Recreate(IDirect3DDevice9* device) override;
    void ReleaseReferences() override;  // the surface and the device

    D3DPRESENT_PARAMETERS& GetPresentParams() override { return m_kPresentParams; }
    IDirect3DDevice9* GetDevice() const { return m_pkDevice; }

private:
    NiDX9ImplicitBufferData() = default;
    bool TakeRenderTarget(D3DSURFACE_DESC& desc);

    D3DPRESENT_PARAMETERS m_kPresentParams{};
    IDirect3DDevice9* m_pkDevice = nullptr;  // counted
};
