/*
 * Keeps a surface's size together with a counted pointer to the renderer's data, and answers
 * format and multisample queries from that data. Both copy operations check that the two buffers
 * have data and then hand the work to the current renderer. A buffer created from a size alone
 * cannot be copied until SetRendererData has given it data.
 */
#include "engine/main/render/Ni2DBuffer.h"

#include "engine/main/render/NiRenderer.h"

NI_IMPLEMENT_RTTI(Ni2DBuffer, NiObject);

Ni2DBuffer::~Ni2DBuffer() = default;

Ni2DBufferPtr Ni2DBuffer::Create(uint32_t width, uint32_t height)
{
    Ni2DBufferPtr buffer = new Ni2DBuffer();
    buffer->m_uiWidth = width;
    buffer->m_uiHeight = height;
    return buffer;
}

Ni2DBufferPtr Ni2DBuffer::Create(uint32_t width, uint32_t height, RendererData* data)
{
    NiPointer<RendererData> held = data;  // a refused data object is not leaked
    if (!data || !data->GetPixelFormat()) {
        return nullptr;
    }
    Ni2DBufferPtr buffer = Create(width, height);
    buffer->m_spRendererData = data;
    return buffer;
}

const NiPixelFormat* Ni2DBuffer::GetPixelFormat() const
{
    return m_spRendererData ? m_spRendererData->GetPixelFormat() : nullptr;
}

uint16_t Ni2DBuffer::GetMultisample() const
{
    return m_spRendererData ? m_spRendererData->GetMultisample() : MULTISAMPLE_NONE;
}

void Ni2DBuffer::ResetDimensions(uint32_t width, uint32_t height)
{
    // Only the stored numbers change; the renderer data stays as it is, so whoever resizes the
    // device surface must update that separately.
    m_uiWidth = width;
    m_uiHeight = height;
}

bool Ni2DBuffer::FastCopy(Ni2DBuffer* destination, const NiRect<uint32_t>* sourceRect, uint32_t destinationX,
                          uint32_t destinationY)
{
    // The renderer is looked up on each call. The rectangle and the target position are passed on
    // unchecked.
    NiRenderer* renderer = NiRenderer::GetCurrent();
    if (!renderer || !m_spRendererData || !destination || !destination->m_spRendererData) {
        return false;
    }
    return renderer->FastCopy(this, destination, sourceRect, destinationX, destinationY);
}

bool Ni2DBuffer::Copy(Ni2DBuffer* destination, const NiRect<uint32_t>* sourceRect,
                      const NiRect<uint32_t>* destinationRect, CopyFilter filter)
{
    NiRenderer* renderer = NiRenderer::GetCurrent();
    if (!renderer || !m_spRendererData || !destination || !destination->m_spRendererData) {
        return false;
    }
    return renderer->Copy(this, destination, sourceRect, destinationRect, filter);
}

bool Ni2DBuffer::CreateRendererData(const NiPixelFormat*, uint16_t)
{
    // The base class has no way to make a surface; NiDepthStencilBuffer overrides this.
    return false;
}

void Ni2DBuffer::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
