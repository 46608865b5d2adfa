#pragma once
// Buffer data of a back buffer shown in a window: it has presentation parameters, and the renderer
// presents it at the end of a frame in which it was drawn to.

#include "engine/dx9/NiDX92DBufferData.h"

class NiDX9OnscreenBufferData : public NiDX92DBufferData {
public:
    // The parameters of the swap chain the buffer belongs to. For the device's own back buffer these
    // are the parameters the renderer resets the device with, and it changes them in place.
    virtual D3DPRESENT_PARAMETERS& GetPresentParams() = 0;

protected:
    NiDX9OnscreenBufferData() = default;
};
