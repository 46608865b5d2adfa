#pragma once
// The Direct3D 9 renderer's buffers for one geometry data object, one skin partition or one screen
// texture: its vertex streams (each a slice of some vertex buffer), their strides, the vertex format
// or declaration, the index buffer, and what the drawing code needs to issue the draw call.
//
// Records are made and destroyed by buffer groups only (NiDX9BufferGroup); the group that made a
// record gives each stream its memory. The owner object keeps the pointer as its renderer data.
//
// TRAP: a record's slices belong to its group; SetSlice stores a pointer and gives nothing back.
// Streams are returned through the group (FreeStream) before a record goes or its stream count falls.

#include "engine/main/geometry/NiGeometryRendererData.h"

#include <d3d9.h>

#include <cstdint>

class NiDX9BufferGroup;
struct NiDX9BufferSlice;

class NiDX9GeometryBufferData : public NiGeometryRendererData {
public:
    // Content flags: bits 24-31 the number of usable texture-coordinate sets.
    static constexpr uint32_t HAS_NBT = 1u << 21;  // normals, binormals and tangents
    static constexpr uint32_t HAS_COLORS = 1u << 22;
    static constexpr uint32_t HAS_NORMALS = 1u << 23;
    static constexpr uint32_t TEXTURE_SET_SHIFT = 24;

    NiDX9GeometryBufferData() = default;  // every field zero, no streams
    ~NiDX9GeometryBufferData() override;  // releases the index buffer and the declaration
    NiDX9GeometryBufferData(const NiDX9GeometryBufferData&) = delete;
    NiDX9GeometryBufferData& operator=(const NiDX9GeometryBufferData&) = delete;

    // Kind 3 normals, 4 colours, 5-12 texture set (kind - 5) below the set count, 13 and 14 tangents
    // and binormals; false for every other kind.
    bool ContainsVertexData(unsigned int kind) const override;

    // --- contents and origin ---
    uint32_t GetFlags() const { return m_uiFlags; }
    void SetFlags(uint32_t flags) { m_uiFlags = flags; }
    uint32_t GetTextureSetCount() const { return m_uiFlags >> TEXTURE_SET_SHIFT; }
    NiDX9BufferGroup* GetGroup() const { return m_pkGroup; }
    void SetGroup(NiDX9BufferGroup* group) { m_pkGroup = group; }

    // --- vertex format: an FVF code, or 0 and a declaration ---
    DWORD GetFVF() const { return m_uiFVF; }
    void SetFVF(DWORD fvf) { m_uiFVF = fvf; }
    IDirect3DVertexDeclaration9* GetVertexDeclaration() const { return m_pkDeclaration; }
    void SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration);  // counted
    bool GetSoftwareVP() const { return m_bSoftwareVP; }
    void SetSoftwareVP(bool software) { m_bSoftwareVP = software; }

    // --- vertices and streams ---
    uint32_t GetVertexCount() const { return m_uiVertexCount; }
    void SetVertexCount(uint32_t count) { m_uiVertexCount = count; }
    uint32_t GetActiveVertexCount() const { return m_uiActiveVertexCount; }
    void SetActiveVertexCount(uint32_t count) { m_uiActiveVertexCount = count; }
    uint32_t GetStreamCount() const { return m_uiStreamCount; }
    // New streams start with stride 0 and no slice; streams at or past `count` are given back to
    // the group first.
    void SetStreamCount(uint32_t count);
    uint32_t GetStride(uint32_t stream) const { return stream < m_uiStreamCount ? m_puiStrides[stream] : 0; }
    void SetStride(uint32_t stream, uint32_t stride);  // ignored past the stream count
    NiDX9BufferSlice* GetSlice(uint32_t stream) const
    {
        return stream < m_uiStreamCount ? m_ppkSlices[stream] : nullptr;
    }
    void SetSlice(uint32_t stream, NiDX9BufferSlice* slice);         // ignored past the stream count
    IDirect3DVertexBuffer9* GetVertexBuffer(uint32_t stream) const;  // null past the stream count
    // Where the first vertex lies in stream 0's buffer, in vertices.
    uint32_t GetBaseVertexIndex() const { return m_uiBaseVertexIndex; }
    void SetBaseVertexIndex(uint32_t index) { m_uiBaseVertexIndex = index; }

    // --- indices and primitives ---
    IDirect3DIndexBuffer9* GetIndexBuffer() const { return m_pkIndexBuffer; }
    // Counted; the old buffer is released.
    void SetIndexBuffer(IDirect3DIndexBuffer9* buffer, uint32_t indexCount, uint32_t bytes);
    uint32_t GetIndexCount() const { return m_uiIndexCount; }
    uint32_t GetIndexBufferSize() const { return m_uiIndexBufferSize; }
    D3DPRIMITIVETYPE GetPrimitiveType() const { return m_ePrimitiveType; }
    void SetPrimitiveType(D3DPRIMITIVETYPE type) { m_ePrimitiveType = type; }
    uint16_t GetPrimitiveCount() const { return m_usPrimitiveCount; }
    void SetPrimitiveCount(uint16_t count) { m_usPrimitiveCount = count; }
    uint16_t GetMaxPrimitiveCount() const { return m_usMaxPrimitiveCount; }
    void SetMaxPrimitiveCount(uint16_t count) { m_usMaxPrimitiveCount = count; }
    // Strip lengths and the index list belong to the source object; the record only points at them.
    uint16_t GetStripCount() const { return m_usStripCount; }
    const uint16_t* GetStripLengths() const { return m_pusStripLengths; }
    void SetStrips(uint16_t count, const uint16_t* lengths);
    const uint16_t* GetIndexList() const { return m_pusIndexList; }
    void SetIndexList(const uint16_t* indices) { m_pusIndexList = indices; }

private:
    uint32_t m_uiFlags = 0;
    NiDX9BufferGroup* m_pkGroup = nullptr;
    DWORD m_uiFVF = 0;
    IDirect3DVertexDeclaration9* m_pkDeclaration = nullptr;  // counted
    bool m_bSoftwareVP = false;
    uint32_t m_uiVertexCount = 0;
    uint32_t m_uiActiveVertexCount = 0;
    uint32_t m_uiStreamCount = 0;
    uint32_t* m_puiStrides = nullptr;          // NiMemAlloc'd, m_uiStreamCount entries
    NiDX9BufferSlice** m_ppkSlices = nullptr;  // NiMemAlloc'd, m_uiStreamCount entries
    uint32_t m_uiIndexCount = 0;
    uint32_t m_uiIndexBufferSize = 0;
    IDirect3DIndexBuffer9* m_pkIndexBuffer = nullptr;  // counted
    uint32_t m_uiBaseVertexIndex = 0;
    D3DPRIMITIVETYPE m_ePrimitiveType = D3DPT_TRIANGLELIST;
    uint16_t m_usPrimitiveCount = 0;
    uint16_t m_usMaxPrimitiveCount = 0;
    uint16_t m_usStripCount = 0;
    const uint16_t* m_pusStripLengths = nullptr;
    const uint16_t* m_pusIndexList = nullptr;
};
