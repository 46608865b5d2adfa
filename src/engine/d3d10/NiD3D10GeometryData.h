#pragma once
// The Direct3D 10 data of one engine geometry: its vertex streams (data streams, their buffers and
// strides), its primitives (per primitive an index stream and buffer, index format, byte offset,
// per-stream vertex offsets, index count, start index and base vertex), the input elements of its
// vertex description and the input layouts made from them, one per vertex program.
//
// Primitives are grouped: one group per skin partition, else one. The primitive table holds the
// first primitive of each group and, last, the total; the renderer's packers fill it. Misuse (an
// index out of range, a stream of the wrong type) warns and changes nothing. Holds one reference on
// each stream, buffer and layout. The renderer hangs it on the engine geometry data it was packed
// from (as that data's renderer data). Rendering thread only.

#include "engine/d3d10/NiD3D10DataStream.h"
#include "engine/main/geometry/NiGeometryRendererData.h"
#include "engine/system/NiTMapBase.h"

#include <d3d10.h>

#include <cstdint>
#include <vector>

class NiD3D10GeometryData : public NiGeometryRendererData {
public:
    // Vertex format word.
    static constexpr uint32_t FORMAT_TANGENTS = 1u << 21;  // tangents and binormals
    static constexpr uint32_t FORMAT_COLOURS = 1u << 22;
    static constexpr uint32_t FORMAT_NORMALS = 1u << 23;
    static constexpr uint32_t FORMAT_TEXTURE_SHIFT = 24;  // bits 24-31: texture-coordinate sets

    // `groups` primitive groups (at least 1), no primitives, no streams.
    explicit NiD3D10GeometryData(uint32_t groups);
    ~NiD3D10GeometryData() override;
    NiD3D10GeometryData(const NiD3D10GeometryData&) = delete;
    NiD3D10GeometryData& operator=(const NiD3D10GeometryData&) = delete;

    // --- groups and primitives ---
    uint32_t GetGroupCount() const { return m_uiGroupCount; }
    uint32_t GetFirstPrimitive(uint32_t group) const;       // 0 past the groups
    uint32_t GetGroupPrimitiveCount(uint32_t group) const;  // 0 past the groups
    uint32_t GetPrimitiveCount() const { return m_kPrimitiveTable.back(); }
    // The packers' side: group `group` starts at `first`; SetPrimitiveCount sets the total and
    // makes as many primitive records (their offset arrays sized for the streams).
    void SetFirstPrimitive(uint32_t group, uint32_t first);
    void SetPrimitiveCount(uint32_t count);

    // --- vertex streams ---
    uint32_t GetVertexBufferCount() const { return static_cast<uint32_t>(m_kStreams.size()); }
    // Releases every stream and buffer and makes `count` empty ones (offsets of every primitive too).
    void SetVertexBufferCount(uint32_t count);
    void SetVertexBuffer(uint32_t index, NiD3D10DataStream* stream);
    NiD3D10DataStream* GetVertexBuffer(uint32_t index) const;
    ID3D10Buffer* GetD3DVertexBuffer(uint32_t index) const;  // null past the streams
    const uint32_t* GetVertexBufferStrides() const { return m_kStrides.data(); }
    void SetVertexBufferStrides(const uint32_t* strides, uint32_t count);  // null: zeros
    void SetVertexBufferOffsets(uint32_t primitive, const uint32_t* offsets, uint32_t count);
    const uint32_t* GetVertexBufferOffsets(uint32_t primitive) const;  // null past the primitives

    // --- per primitive ---
    void SetIndexStream(uint32_t primitive, NiD3D10DataStream* stream);
    NiD3D10DataStream* GetIndexStream(uint32_t primitive) const;
    ID3D10Buffer* GetD3DIndexBuffer(uint32_t primitive) const;  // null past the primitives
    void SetIndexFormat(uint32_t primitive, DXGI_FORMAT format);
    void SetIndexBufferOffset(uint32_t primitive, uint32_t offset);
    void SetIndexCount(uint32_t primitive, uint32_t count);
    void SetStartIndex(uint32_t primitive, uint32_t start);
    void SetBaseVertex(uint32_t primitive, int32_t base);
    // 0 past the primitives.
    DXGI_FORMAT GetIndexFormat(uint32_t primitive) const;
    uint32_t GetIndexBufferOffset(uint32_t primitive) const;
    uint32_t GetIndexCount(uint32_t primitive) const;
    uint32_t GetStartIndex(uint32_t primitive) const;
    int32_t GetBaseVertex(uint32_t primitive) const;

    // --- input elements and layouts ---
    void SetInputElements(const D3D10_INPUT_ELEMENT_DESC* elements, uint32_t count);
    const D3D10_INPUT_ELEMENT_DESC* GetInputElements() const { return m_kElements.data(); }
    uint32_t GetInputElementCount() const { return static_cast<uint32_t>(m_kElements.size()); }
    // Finds the layout made for this vertex program (by its code address) or asks the current
    // Direct3D 10 renderer's device for one (error 15 when it fails; the current layout stays).
    void SetInputLayoutForShader(const void* code, size_t size);
    ID3D10InputLayout* GetInputLayout() const { return m_pkCurrentLayout; }

    // Takes each stream's current buffer (a promoted or resized stream has a new one).
    void RefreshVertexBuffers();
    void RefreshIndexBuffers();

    // The engine keeps its own copy of every kind: the device buffers are written, never read back.
    bool ContainsVertexData(unsigned int) const override { return false; }

    uint32_t GetVertexFormat() const { return m_uiVertexFormat; }
    void SetVertexFormat(uint32_t format) { m_uiVertexFormat = format; }
    static uint32_t MakeVertexFormatWord(bool colours, bool normals, bool tangents, uint32_t textureSets);
    static bool HasColours(uint32_t format) { return (format & FORMAT_COLOURS) != 0; }

private:
    struct Primitive {
        NiD3D10DataStreamPtr m_spIndexStream;
        ID3D10Buffer* m_pkIndexBuffer = nullptr;
        DXGI_FORMAT m_eIndexFormat = DXGI_FORMAT_UNKNOWN;
        uint32_t m_uiIndexOffset = 0;
        std::vector<uint32_t> m_kVertexOffsets;
        uint32_t m_uiIndexCount = 0;
        uint32_t m_uiStartIndex = 0;
        int32_t m_iBaseVertex = 0;
    };

    Primitive* CheckPrimitive(uint32_t primitive) const;  // warns and gives null past the primitives
    static bool CheckStream(NiD3D10DataStream* stream, uint32_t typeBit, const char* noBuffer, const char* wrongType);
    static void HoldBuffer(ID3D10Buffer*& held, ID3D10Buffer* buffer);
    void ReleaseStreams();

    uint32_t m_uiGroupCount;
    std::vector<uint32_t> m_kPrimitiveTable;  // groups + 1
    mutable std::vector<Primitive> m_kPrimitives;
    std::vector<NiD3D10DataStreamPtr> m_kStreams;
    std::vector<ID3D10Buffer*> m_kBuffers;
    std::vector<uint32_t> m_kStrides;
    std::vector<D3D10_INPUT_ELEMENT_DESC> m_kElements;
    ID3D10InputLayout* m_pkCurrentLayout = nullptr;
    NiTPointerMap<const void*, ID3D10InputLayout*> m_kLayouts;
    uint32_t m_uiVertexFormat = 0;
};
