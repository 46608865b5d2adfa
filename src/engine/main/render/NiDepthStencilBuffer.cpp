/*
 * Creates depth-stencil surfaces in three ways: from a pixel format, around existing renderer
 * data, or to match another buffer. The matching form asks the renderer for a suitable format and
 * then goes through the first form, which calls CreateRendererData to have the current renderer
 * make the device data. Refusals are reported as null.
 */
#include "engine/main/render/NiDepthStencilBuffer.h"

#include "engine/main/image/NiPixelFormat.h"
#include "engine/main/render/NiRenderer.h"

NI_IMPLEMENT_RTTI(NiDepthStencilBuffer, Ni2DBuffer);

NiDepthStencilBuffer::~NiDepthStencilBuffer() = default;

NiDepthStencilBufferPtr NiDepthStencilBuffer::Create(uint32_t width, uint32_t height, NiRenderer*,
                                                     const NiPixelFormat* format, uint16_t multisample)
{
    if (!format || format->GetFormat() != NiPixelFormat::FORMAT_DEPTH_STENCIL) {
        return nullptr;
    }
    NiDepthStencilBufferPtr buffer = new NiDepthStencilBuffer();
    buffer->m_uiWidth = width;
    buffer->m_uiHeight = height;
    if (!buffer->CreateRendererData(format, multisample)) {
        // The smart pointer frees the unfinished buffer on this return.
        return nullptr;
    }
    return buffer;
}

NiDepthStencilBufferPtr NiDepthStencilBuffer::Create(uint32_t width, uint32_t height, RendererData* data)
{
    // Holding a reference from the start means that refused data nobody else holds is freed on
    // return.
    NiPointer<RendererData> held = data;
    if (!data || !data->GetPixelFormat()) {
        return nullptr;
    }
    NiDepthStencilBufferPtr buffer = new NiDepthStencilBuffer();
    buffer->m_uiWidth = width;
    buffer->m_uiHeight = height;
    buffer->m_spRendererData = data;
    return buffer;
}

NiDepthStencilBufferPtr NiDepthStencilBuffer::CreateCompatible(Ni2DBuffer* buffer, NiRenderer* renderer)
{
    if (!buffer || !renderer) {
        return nullptr;
    }
    // The format is chosen to go with the other buffer's, whose size and multisample setting are
    // then taken over unchanged.
    const NiPixelFormat* format = renderer->FindClosestDepthStencilFormat(buffer->GetPixelFormat());
    if (!format) {
        return nullptr;
    }
    return Create(buffer->GetWidth(), buffer->GetHeight(), renderer, format, buffer->GetMultisample());
}

bool NiDepthStencilBuffer::CreateRendererData(const NiPixelFormat* format, uint16_t multisample)
{
    NiRenderer* renderer = NiRenderer::GetCurrent();
    if (m_spRendererData || !renderer) {
        return true;
    }
    return renderer->CreateDepthStencilRendererData(this, format, multisample);
}
