#pragma once
// The renderer fields that shaders, programs and constant maps keep: the renderer they work for, its
// render-state mirror and a counted reference to its device (so the device outlives the object).

struct IDirect3DDevice9;
class NiDX9Renderer;
class NiDX9RenderStateManager;

// Points the fields at a renderer, or at none: takes a reference to the new device before dropping the
// one held, so setting the same renderer again keeps the device alive.
void NiD3DSetRendererFields(NiDX9Renderer* renderer, IDirect3DDevice9*& device, NiDX9Renderer*& rendererField,
                            NiDX9RenderStateManager*& renderState);
// The same without a render-state mirror.
void NiD3DSetRendererFields(NiDX9Renderer* renderer, IDirect3DDevice9*& device, NiDX9Renderer*& rendererField);
