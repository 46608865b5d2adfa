#pragma once
// The Direct3D 9 renderer's data for one engine texture: the Direct3D texture it owns and what the
// renderer knows of it (size of the top level present, level count, the engine pixel format of the
// texels as stored, which carries the Direct3D format as renderer hint).
//
//   NiDX9BaseTextureData
//     NiDX9SourceTextureData        an image file, pixel data or persistent data (managed pool)
//       NiDX9SourceCubeMapData      six faces of one image
//     NiDX9RenderedTextureData      a render target (default pool, rebuilt after a reset)
//       NiDX9RenderedCubeMapData    six render-target faces
//     NiDX9DynamicTextureData       written by the CPU (default pool, rebuilt after a reset)
//
// The texture owns its data and deletes it; the data's destructor unbinds its Direct3D texture from
// every texture stage before releasing it, so a stage never keeps a freed texture.

#include "engine/main/image/NiPixelFormat.h"
#include "engine/main/image/NiTexture.h"

#include <d3d9.h>

#include <cstdint>

class NiDX9Renderer;

class NiDX9BaseTextureData : public NiTexture::RendererData {
public:
    // Kind flags.
    static constexpr uint16_t KIND_SOURCE = 1;    // also source cube maps
    static constexpr uint16_t KIND_RENDERED = 2;  // also rendered cube maps
    static constexpr uint16_t KIND_DYNAMIC = 4;

    ~NiDX9BaseTextureData() override;  // unbinds and releases the Direct3D texture

    // --- the operations added here, in their fixed order ---
    // Reads the level count and the top level's size and format of `texture` into this data; false for
    // a palettized format. Stores no texture here (the source data's version does).
    virtual bool AdoptD3DTexture(IDirect3DBaseTexture9* texture);

    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    IDirect3DBaseTexture9* GetD3DTexture() const { return m_pkD3DTexture; }
    const NiPixelFormat& GetPixelFormat() const { return m_kPixelFormat; }
    D3DFORMAT GetD3DFormat() const;  // of the pixel format
    uint16_t GetLevels() const { return m_usLevels; }
    uint16_t GetKindFlags() const { return m_usKind; }
    bool IsSourceData() const { return (m_usKind & KIND_SOURCE) != 0; }
    bool IsRenderedData() const { return (m_usKind & KIND_RENDERED) != 0; }
    bool IsDynamicData() const { return (m_usKind & KIND_DYNAMIC) != 0; }

    // Power of two: non-zero with one bit set. Halving rounds up: (value + value mod 2) / 2.
    static bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }
    static uint32_t HalveRoundingUp(uint32_t value) { return (value + value % 2) / 2; }

protected:
    NiDX9BaseTextureData(NiTexture* texture, NiDX9Renderer* renderer, uint16_t kind);

    // Stores `texture` with a reference of its own (null releases the one held, unbinding it first).
    void SetD3DTexture(IDirect3DBaseTexture9* texture);
    // The common part of AdoptD3DTexture: level count, size, pixel format. False for a palettized top
    // level; `type` tells what kind of texture it is.
    bool ReadD3DTexture(IDirect3DBaseTexture9* texture, D3DRESOURCETYPE& type, uint32_t& depth);

    NiPixelFormat m_kPixelFormat;
    NiDX9Renderer* m_pkRenderer;  // not counted: the renderer deletes every data before it goes
    IDirect3DBaseTexture9* m_pkD3DTexture = nullptr;  // counted
    uint16_t m_usLevels = 0;
    uint16_t m_usKind;
};
