#pragma once
// A depth/stencil surface: the buffer kind that a render-target group may attach beside its colour
// buffers.

#include "engine/main/render/Ni2DBuffer.h"

class NiRenderer;
class NiDepthStencilBuffer;
using NiDepthStencilBufferPtr = NiPointer<NiDepthStencilBuffer>;

class NiDepthStencilBuffer : public Ni2DBuffer {
    NI_DECLARE_RTTI

public:
    ~NiDepthStencilBuffer() override;

    // Null unless the format is a depth/stencil format; otherwise the buffer with its renderer data,
    // or null when that cannot be made. The renderer argument is not used: the current renderer is.
    static NiDepthStencilBufferPtr Create(uint32_t width, uint32_t height, NiRenderer* renderer,
                                          const NiPixelFormat* format, uint16_t multisample);
    // A buffer around renderer data the renderer made for an existing surface. Null when the data is
    // null or has no pixel format (refused data that nothing holds is freed).
    static NiDepthStencilBufferPtr Create(uint32_t width, uint32_t height, RendererData* data);
    // A depth/stencil buffer that suits `buffer`: its size and multisample setting, and the format
    // the renderer finds for the buffer's format (32 depth bits, 8 stencil bits). Null when either
    // argument is null or the renderer finds no format.
    static NiDepthStencilBufferPtr CreateCompatible(Ni2DBuffer* buffer, NiRenderer* renderer);

    // True when data exists or no renderer is current; otherwise the current renderer decides.
    bool CreateRendererData(const NiPixelFormat* format, uint16_t multisample) override;

protected:
    NiDepthStencilBuffer() = default;
};
