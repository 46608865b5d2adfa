#pragma once
// What a renderer draws into: up to eight colour buffers of one size and an optional depth/stencil
// buffer, bound as a whole by NiRenderer::BeginUsingRenderTargetGroup.
//
// The group's renderer data describes the bound combination: every change of buffers deletes it,
// and the renderer builds it again at the next bind.

#include "engine/main/render/Ni2DBuffer.h"
#include "engine/main/render/NiDepthStencilBuffer.h"

#include <cstdint>

class NiRenderer;
class NiRenderTargetGroup;
using NiRenderTargetGroupPtr = NiPointer<NiRenderTargetGroup>;

class NiRenderTargetGroup : public NiObject {
    NI_DECLARE_RTTI

public:
    static constexpr uint32_t MAX_BUFFERS = 8;

    // The renderer's data for a bound group; the group deletes it.
    class RendererData : public NiMemObject {
    public:
        RendererData() = default;
        virtual ~RendererData() = default;
        RendererData(const RendererData&) = delete;
        RendererData& operator=(const RendererData&) = delete;
    };

    ~NiRenderTargetGroup() override;  // deletes the renderer data, releases the buffers

    // An empty group of `count` buffers; null without a renderer, for a count the renderer cannot
    // bind, or for more than MAX_BUFFERS.
    static NiRenderTargetGroupPtr Create(uint32_t count, NiRenderer* renderer);
    // One buffer at index 0 with the depth/stencil buffer (may be null). Null without a renderer or
    // buffer, when the renderer binds no buffers, or when the depth/stencil buffer does not suit.
    static NiRenderTargetGroupPtr CreateWithBuffer(Ni2DBuffer* buffer, NiRenderer* renderer,
                                                   NiDepthStencilBuffer* depthStencil);
    // One buffer with the renderer's default depth/stencil buffer when asked and suitable, else (when
    // asked) a new compatible one, else none.
    static NiRenderTargetGroupPtr Create(Ni2DBuffer* buffer, NiRenderer* renderer, bool useDefaultDepthStencil,
                                         bool createDepthStencil);

    // --- operations added here, in their fixed order ---
    // The getters answer 0 or null for an index not below the count, an absent buffer, or (formats)
    // a buffer without renderer data.
    virtual uint32_t GetWidth(uint32_t index) const;
    virtual uint32_t GetHeight(uint32_t index) const;
    virtual uint32_t GetDepthStencilWidth() const;
    virtual uint32_t GetDepthStencilHeight() const;
    virtual const NiPixelFormat* GetPixelFormat(uint32_t index) const;
    virtual const NiPixelFormat* GetDepthStencilPixelFormat() const;
    virtual uint32_t GetBufferCount() const;
    // Both first delete the renderer data. False for an index not below the count (the data is gone
    // all the same); a null buffer clears the slot.
    virtual bool AttachBuffer(Ni2DBuffer* buffer, uint32_t index);
    virtual bool AttachDepthStencilBuffer(NiDepthStencilBuffer* buffer);
    virtual Ni2DBuffer* GetBuffer(uint32_t index) const;
    virtual NiDepthStencilBuffer* GetDepthStencilBuffer() const;
    virtual RendererData* GetRendererData() const;
    virtual void SetRendererData(RendererData* data);  // deletes the data it replaces
    virtual Ni2DBuffer::RendererData* GetBufferRendererData(uint32_t index) const;
    virtual Ni2DBuffer::RendererData* GetDepthStencilBufferRendererData() const;

    // The NiObject lines, then the "NiRenderTargetGroup" header.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    explicit NiRenderTargetGroup(uint32_t count) : m_uiNumBuffers(count) {}

private:
    Ni2DBufferPtr m_aspBuffers[MAX_BUFFERS];
    uint32_t m_uiNumBuffers;
    NiDepthStencilBufferPtr m_spDepthStencilBuffer;
    RendererData* m_pkRendererData = nullptr;
};
