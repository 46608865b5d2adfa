/*
 * Repoints an object's renderer, device and render-state manager fields together, with the
 * four-argument form building on the three-argument one.
 */
#include "engine/dx9/NiD3DRendererFields.h"

#include "engine/dx9/NiDX9Renderer.h"

void NiD3DSetRendererFields(NiDX9Renderer* renderer, IDirect3DDevice9*& device, NiDX9Renderer*& rendererField,
                            NiDX9RenderStateManager*& renderState)
{
    NiD3DSetRendererFields(renderer, device, rendererField);
    // The manager is borrowed: unlike the device, it gets no reference here.
    renderState = renderer ? renderer->GetRenderState() : nullptr;
}

void NiD3DSetRendererFields(NiDX9Renderer* renderer, IDirect3DDevice9*& device, NiDX9Renderer*& rendererField)
{
    IDirect3DDevice9* newDevice = renderer ? renderer->GetD3DDevice() : nullptr;
    if (newDevice) {
        newDevice->AddRef();
    }
    if (device) {
        device->Release();
    }
    device = newDevice;
    rendererField = renderer;
}
