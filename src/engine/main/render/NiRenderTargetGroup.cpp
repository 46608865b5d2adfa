/*
 * Builds render-target groups, answers questions about their buffers, and deletes the renderer's
 * data for the combination when a buffer is attached. The factories check the request against the
 * renderer before a group is allocated, and the four-argument Create settles on a depth/stencil
 * buffer and leaves the rest to CreateWithBuffer. The getters that take an index rely on GetBuffer
 * for the range check.
 */
#include "engine/main/render/NiRenderTargetGroup.h"

#include "engine/main/render/NiRenderer.h"

NI_IMPLEMENT_RTTI(NiRenderTargetGroup, NiObject);

NiRenderTargetGroup::~NiRenderTargetGroup()
{
    // The data is held by a raw pointer, so it has to be deleted by hand. Members are destroyed
    // after this body, so the buffers are still held while the data goes.
    SetRendererData(nullptr);
}

NiRenderTargetGroupPtr NiRenderTargetGroup::Create(uint32_t count, NiRenderer* renderer)
{
    // MAX_BUFFERS is the size of the fixed array, so a count of 9 is refused even if the renderer
    // allows 16. A count of 0 passes and gives a group with no usable slot.
    if (!renderer || count > renderer->GetMaxBuffersPerRenderTargetGroup() || count > MAX_BUFFERS) {
        return nullptr;
    }
    return new NiRenderTargetGroup(count);
}

NiRenderTargetGroupPtr NiRenderTargetGroup::CreateWithBuffer(Ni2DBuffer* buffer, NiRenderer* renderer,
                                                             NiDepthStencilBuffer* depthStencil)
{
    NiDepthStencilBufferPtr heldDepthStencil = depthStencil;  // a refused new buffer is not leaked
    if (!renderer || !buffer || renderer->GetMaxBuffersPerRenderTargetGroup() == 0) {
        return nullptr;
    }
    if (depthStencil && !renderer->IsDepthBufferCompatible(buffer, depthStencil)) {
        return nullptr;
    }
    NiRenderTargetGroupPtr group = new NiRenderTargetGroup(1);
    group->m_aspBuffers[0] = buffer;
    group->m_spDepthStencilBuffer = depthStencil;
    return group;
}

NiRenderTargetGroupPtr NiRenderTargetGroup::Create(Ni2DBuffer* buffer, NiRenderer* renderer,
                                                   bool useDefaultDepthStencil, bool createDepthStencil)
{
    if (!renderer || !buffer) {
        return nullptr;
    }
    NiDepthStencilBufferPtr depthStencil;
    if (useDefaultDepthStencil) {
        NiDepthStencilBuffer* defaultBuffer = renderer->GetDefaultDepthStencilBuffer();
        if (defaultBuffer && renderer->IsDepthBufferCompatible(buffer, defaultBuffer)) {
            depthStencil = defaultBuffer;
        }
    }
    // Also reached when the default buffer was missing or did not suit. If CreateCompatible gives
    // null, the group is still made, just without depth/stencil, so a caller that needs one must
    // check.
    if (!depthStencil && createDepthStencil) {
        depthStencil = NiDepthStencilBuffer::CreateCompatible(buffer, renderer);
    }
    return CreateWithBuffer(buffer, renderer, depthStencil);
}

uint32_t NiRenderTargetGroup::GetWidth(uint32_t index) const
{
    const Ni2DBuffer* buffer = GetBuffer(index);
    return buffer ? buffer->GetWidth() : 0;
}

uint32_t NiRenderTargetGroup::GetHeight(uint32_t index) const
{
    const Ni2DBuffer* buffer = GetBuffer(index);
    return buffer ? buffer->GetHeight() : 0;
}

uint32_t NiRenderTargetGroup::GetDepthStencilWidth() const
{
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetWidth() : 0;
}

uint32_t NiRenderTargetGroup::GetDepthStencilHeight() const
{
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetHeight() : 0;
}

const NiPixelFormat* NiRenderTargetGroup::GetPixelFormat(uint32_t index) const
{
    const Ni2DBuffer* buffer = GetBuffer(index);
    return buffer ? buffer->GetPixelFormat() : nullptr;
}

const NiPixelFormat* NiRenderTargetGroup::GetDepthStencilPixelFormat() const
{
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetPixelFormat() : nullptr;
}

uint32_t NiRenderTargetGroup::GetBufferCount() const
{
    return m_uiNumBuffers;
}

bool NiRenderTargetGroup::AttachBuffer(Ni2DBuffer* buffer, uint32_t index)
{
    // The new buffer is not compared with the old one, so attaching the same buffer again also
    // deletes the data.
    SetRendererData(nullptr);
    if (index >= m_uiNumBuffers) {
        return false;
    }
    m_aspBuffers[index] = buffer;
    return true;
}

bool NiRenderTargetGroup::AttachDepthStencilBuffer(NiDepthStencilBuffer* buffer)
{
    SetRendererData(nullptr);
    m_spDepthStencilBuffer = buffer;
    return true;
}

Ni2DBuffer* NiRenderTargetGroup::GetBuffer(uint32_t index) const
{
    // The limit is the group's own count, not the array size: with a count of 2, index 2 gives
    // null. An empty slot gives null too, so null alone does not tell the cases apart.
    return index < m_uiNumBuffers ? m_aspBuffers[index].Get() : nullptr;
}

NiDepthStencilBuffer* NiRenderTargetGroup::GetDepthStencilBuffer() const
{
    return m_spDepthStencilBuffer;
}

NiRenderTargetGroup::RendererData* NiRenderTargetGroup::GetRendererData() const
{
    return m_pkRendererData;
}

void NiRenderTargetGroup::SetRendererData(RendererData* data)
{
    // Without this test, setting the current pointer again would delete the data and then store a
    // dangling pointer. The group owns what it is given, so the caller must not delete it.
    if (data != m_pkRendererData) {
        delete m_pkRendererData;
        m_pkRendererData = data;
    }
}

Ni2DBuffer::RendererData* NiRenderTargetGroup::GetBufferRendererData(uint32_t index) const
{
    const Ni2DBuffer* buffer = GetBuffer(index);
    return buffer ? buffer->GetRendererData() : nullptr;
}

Ni2DBuffer::RendererData* NiRenderTargetGroup::GetDepthStencilBufferRendererData() const
{
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetRendererData() : nullptr;
}

void NiRenderTargetGroup::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObject::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
