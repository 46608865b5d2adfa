#pragma once
// The vertex description of a Direct3D 10 geometry: a shader declaration turned into the input
// elements of an input layout, with the byte offset of every entry and the stride of every stream.
//
// An entry is valid when it names a parameter (not SHADERPARAM_NONE) and a type below 17; streams
// are packed tightly in entry order. The elements, offsets and strides are rebuilt lazily, on the
// first query after the declaration changed (UpdateInputElements). The entry's byte offset is kept
// in its m_uiStream (the stream of a declaration's entry is the array's own).
//
// Also here, from library start-up: the element types' DXGI formats and byte sizes. The shader
// declaration numbers its element types like Direct3D 9's declaration types (0 FLOAT1 to 16
// FLOAT16_4, 17 UNUSED); DEC3N takes the unsigned normalised 10:10:10:2 format (DXGI has no signed one).
// Rendering thread only.

#include "engine/main/render/NiShaderDeclaration.h"

#include <d3d10.h>
#include <dxgi.h>

#include <cstdint>
#include <vector>

// Bits per element of a DXGI format; 0 for the block-compressed ones, 0xFFFFFFFF below 1 and
// above 88.
uint32_t GetDXGIFormatBits(uint32_t format);

class NiD3D10VertexDescription;
using NiD3D10VertexDescriptionPtr = NiPointer<NiD3D10VertexDescription>;

class NiD3D10VertexDescription : public NiShaderDeclaration {
    NI_DECLARE_RTTI

public:
    static constexpr uint32_t ELEMENT_TYPE_COUNT = 18;
    static constexpr uint32_t MAX_STREAMS = 15;

    // A description of `entriesPerStream` entries in each of `streamCount` streams into `out`
    // (releasing what it held). False, `out` null, for more than MAX_STREAMS streams.
    static bool Create(uint32_t entriesPerStream, uint32_t streamCount, NiD3D10VertexDescriptionPtr& out);
    // The same as a new object nobody holds yet (the renderer's declaration factory); null on failure.
    static NiD3D10VertexDescription* CreateUnheld(uint32_t entriesPerStream, uint32_t streamCount);
    ~NiD3D10VertexDescription() override;

    // True when every stream has its entries.
    bool Initialize(uint32_t entriesPerStream, uint32_t streamCount);
    // Rebuilds elements, offsets and strides when the declaration changed.
    void UpdateInputElements();
    uint32_t GetStreamStride(uint32_t stream);                   // 0 for an invalid stream
    int32_t GetEntryOffset(uint32_t stream, uint32_t entry);    // -1 for an invalid stream or entry

    // What the last update made.
    const D3D10_INPUT_ELEMENT_DESC* GetInputElements() const { return m_kElements.data(); }
    uint32_t GetInputElementCount() const { return static_cast<uint32_t>(m_kElements.size()); }
    bool IsStreamUsed(uint32_t stream) const { return stream < m_kUsed.size() && m_kUsed[stream]; }

    // --- element types (from library start-up) ---
    static void BuildFormatTables();
    // DXGI_FORMAT_UNKNOWN and 0 for types of 18 and above (UNUSED, 17, has the size 0x1FFFFFFF).
    static DXGI_FORMAT GetElementFormat(uint32_t type);
    static uint32_t GetElementSize(uint32_t type);

private:
    NiD3D10VertexDescription(uint32_t entriesPerStream, uint32_t streamCount);

    std::vector<D3D10_INPUT_ELEMENT_DESC> m_kElements;
    std::vector<uint32_t> m_kStrides;
    std::vector<bool> m_kUsed;
};
