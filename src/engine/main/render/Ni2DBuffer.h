#pragma once
// A surface that a renderer draws into or reads from: a width, a height and the renderer's data for
// the device surface. Buffers are never streamed.

#include "engine/main/object/NiObject.h"
#include "engine/main/math/NiRect.h"

#include <cstdint>

class NiPixelFormat;
class Ni2DBuffer;
using Ni2DBufferPtr = NiPointer<Ni2DBuffer>;

class Ni2DBuffer : public NiObject {
    NI_DECLARE_RTTI

public:
    // The multisample setting of a buffer without renderer data.
    static constexpr uint16_t MULTISAMPLE_NONE = 0x100;

    enum CopyFilter : uint32_t {
        COPY_FILTER_NONE = 0,
        COPY_FILTER_POINT = 1,
        COPY_FILTER_LINEAR = 2,
    };

    // The renderer's data for a surface. The core reads only its pixel format (may be null: the
    // data describes no surface yet) and its multisample setting.
    class RendererData : public NiRefObject {
    public:
        RendererData(const NiPixelFormat* format, uint16_t multisample)
            : m_pkPixelFormat(format), m_usMultisample(multisample) {}

        const NiPixelFormat* GetPixelFormat() const { return m_pkPixelFormat; }
        uint16_t GetMultisample() const { return m_usMultisample; }

    protected:
        const NiPixelFormat* m_pkPixelFormat;  // not owned
        uint16_t m_usMultisample;
    };

    ~Ni2DBuffer() override;

    static Ni2DBufferPtr Create(uint32_t width, uint32_t height);  // without renderer data
    // Null when the data is null or has no pixel format (refused data that nothing holds is freed).
    static Ni2DBufferPtr Create(uint32_t width, uint32_t height, RendererData* data);

    uint32_t GetWidth() const { return m_uiWidth; }
    uint32_t GetHeight() const { return m_uiHeight; }
    RendererData* GetRendererData() const { return m_spRendererData; }
    const NiPixelFormat* GetPixelFormat() const;  // null without renderer data
    uint16_t GetMultisample() const;               // MULTISAMPLE_NONE without renderer data

    // For the renderer, when it wraps or resizes device surfaces.
    void SetRendererData(RendererData* data) { m_spRendererData = data; }
    void ResetDimensions(uint32_t width, uint32_t height);

    // --- operations added here, in their fixed order ---
    // Copy from this buffer through the current renderer; false unless both buffers have renderer
    // data and a renderer is current. A null rectangle means the whole buffer.
    virtual bool FastCopy(Ni2DBuffer* destination, const NiRect<uint32_t>* sourceRect = nullptr,
                          uint32_t destinationX = 0, uint32_t destinationY = 0);
    virtual bool Copy(Ni2DBuffer* destination, const NiRect<uint32_t>* sourceRect,
                      const NiRect<uint32_t>* destinationRect, CopyFilter filter);
    // Creates the renderer data for the given format and multisample setting; false here.
    virtual bool CreateRendererData(const NiPixelFormat* format, uint16_t multisample);

    // The NiObject lines, then the "Ni2DBuffer" header.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    Ni2DBuffer() = default;

    uint32_t m_uiWidth = 0;
    uint32_t m_uiHeight = 0;
    NiPointer<RendererData> m_spRendererData;
};
