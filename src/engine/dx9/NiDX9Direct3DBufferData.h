#pragma once
// Buffer data around a surface made outside the renderer (for example a render target the game
// makes for its post effects). The data takes over the caller's reference to the surface.

#include "engine/dx9/NiDX92DBufferData.h"

class NiDX9Direct3DBufferData final : public NiDX92DBufferData {
public:
    // Null (the surface's reference released) when its description cannot be read; `buffer` as for
    // every buffer data (see AttachTo).
    static NiDX9Direct3DBufferData* Create(IDirect3DSurface9* surface, Ni2DBufferPtr& buffer);

private:
    NiDX9Direct3DBufferData() = default;
};
