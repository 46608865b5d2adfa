#pragma once
// A texture whose image is a buffer that the renderer draws into: a scene rendered to a texture and
// then sampled. Not streamed as an image of its own (its stream operations are NiTexture's).

#include "engine/main/render/Ni2DBuffer.h"
#include "engine/main/image/NiTexture.h"

#include <cstdint>

class NiRenderer;
class NiRenderedTexture;
using NiRenderedTexturePtr = NiPointer<NiRenderedTexture>;

class NiRenderedTexture : public NiTexture {
    NI_DECLARE_RTTI

public:
    ~NiRenderedTexture() override;  // releases the buffer

    // A texture with a new buffer of the size, made drawable by the renderer (which is handed
    // `format` as it is). Null without a renderer, for a size that is zero or not a power of two
    // unless the renderer allows other sizes (GetFlags 0x8 or 0x4), or when the renderer fails.
    static NiRenderedTexturePtr Create(uint32_t width, uint32_t height, NiRenderer* renderer,
                                       const FormatPrefs& prefs = g_kDefaultTexturePrefs, uint32_t format = 0);

    uint32_t GetWidth() const override;   // the buffer's; 0 without a buffer
    uint32_t GetHeight() const override;

    // --- operations added here ---
    virtual Ni2DBuffer* GetBuffer() const;

    // The NiTexture lines, then the "NiRenderedTexture" header.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    NiRenderedTexture() = default;

    Ni2DBufferPtr m_spBuffer;
};
