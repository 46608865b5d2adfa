/*
 * Holds the vertex streams, strides and counted Direct3D objects of one drawable record. Strides
 * and slices are parallel arrays that SetStreamCount allocates, so it has to run before SetStride
 * and SetSlice, which ignore streams past the count. The destructor frees the arrays but returns
 * no slice to the group, so streams must be given back beforehand.
 */
#include "engine/dx9/NiDX9GeometryBufferData.h"

#include "engine/dx9/NiDX9BufferGroup.h"
#include "engine/dx9/NiDX9BufferSlice.h"
#include "engine/main/geometry/NiGeometryData.h"

NiDX9GeometryBufferData::~NiDX9GeometryBufferData()
{
    // Setting null reuses the setters' Release of the held object.
    SetIndexBuffer(nullptr, 0, 0);
    SetVertexDeclaration(nullptr);
    NiMemFree(m_puiStrides);
    NiMemFree(m_ppkSlices);
}

bool NiDX9GeometryBufferData::ContainsVertexData(unsigned int kind) const
{
    switch (kind) {
    case NiGeometryData::VERTEX_NORMAL:
        return (m_uiFlags & HAS_NORMALS) != 0;
    case NiGeometryData::VERTEX_COLOR:
        return (m_uiFlags & HAS_COLORS) != 0;
    case NiGeometryData::VERTEX_TANGENT:
    case NiGeometryData::VERTEX_BINORMAL:
        // One flag answers for tangents and binormals alike; normals depend on HAS_NORMALS alone.
        return (m_uiFlags & HAS_NBT) != 0;
    default:
        if (kind >= NiGeometryData::VERTEX_TEXCOORD0 && kind <= NiGeometryData::VERTEX_TEXCOORD7) {
            // Flags 0x02000000 mean two sets: VERTEX_TEXCOORD0 and VERTEX_TEXCOORD1 pass,
            // VERTEX_TEXCOORD2 fails because 2 < 2 is false.
            return kind - NiGeometryData::VERTEX_TEXCOORD0 < GetTextureSetCount();
        }
        return false;
    }
}

void NiDX9GeometryBufferData::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
    if (declaration == m_pkDeclaration) {
        return;
    }
    // The new reference is taken before the old one is dropped, so the new object cannot die in
    // between.
    if (declaration) {
        declaration->AddRef();
    }
    if (m_pkDeclaration) {
        m_pkDeclaration->Release();
    }
    m_pkDeclaration = declaration;
}

void NiDX9GeometryBufferData::SetStreamCount(uint32_t count)
{
    if (count == m_uiStreamCount) {
        return;
    }
    // Runs while the old arrays and count are still in place, since the group is handed this
    // record and a stream number. Going from 3 streams to 1 returns streams 1 and 2 and carries
    // stream 0 over.
    for (uint32_t stream = count; stream < m_uiStreamCount; ++stream) {
        if (m_ppkSlices[stream] && m_pkGroup) {
            m_pkGroup->FreeStream(this, stream);
        }
    }
    uint32_t* strides = nullptr;
    NiDX9BufferSlice** slices = nullptr;
    if (count > 0) {
        strides = static_cast<uint32_t*>(NiMemAlloc(sizeof(uint32_t) * count));
        slices = static_cast<NiDX9BufferSlice**>(NiMemAlloc(sizeof(NiDX9BufferSlice*) * count));
        const uint32_t kept = count < m_uiStreamCount ? count : m_uiStreamCount;
        for (uint32_t stream = 0; stream < count; ++stream) {
            // The old arrays hold only `kept` valid entries when the count grows; the rest start
            // empty.
            strides[stream] = stream < kept ? m_puiStrides[stream] : 0;
            slices[stream] = stream < kept ? m_ppkSlices[stream] : nullptr;
        }
    }
    NiMemFree(m_puiStrides);
    NiMemFree(m_ppkSlices);
    m_puiStrides = strides;
    m_ppkSlices = slices;
    m_uiStreamCount = count;
}

void NiDX9GeometryBufferData::SetStride(uint32_t stream, uint32_t stride)
{
    if (stream < m_uiStreamCount) {
        m_puiStrides[stream] = stride;
    }
}

void NiDX9GeometryBufferData::SetSlice(uint32_t stream, NiDX9BufferSlice* slice)
{
    if (stream < m_uiStreamCount) {
        m_ppkSlices[stream] = slice;
    }
}

IDirect3DVertexBuffer9* NiDX9GeometryBufferData::GetVertexBuffer(uint32_t stream) const
{
    const NiDX9BufferSlice* slice = GetSlice(stream);
    return slice ? slice->m_pkVB : nullptr;
}

void NiDX9GeometryBufferData::SetIndexBuffer(IDirect3DIndexBuffer9* buffer, uint32_t indexCount, uint32_t bytes)
{
    if (buffer != m_pkIndexBuffer) {
        if (buffer) {
            buffer->AddRef();
        }
        if (m_pkIndexBuffer) {
            m_pkIndexBuffer->Release();
        }
        m_pkIndexBuffer = buffer;
    }
    // Updated even when the buffer is the same one, whose used part may have changed.
    m_uiIndexCount = indexCount;
    m_uiIndexBufferSize = bytes;
}

void NiDX9GeometryBufferData::SetStrips(uint16_t count, const uint16_t* lengths)
{
    m_usStripCount = count;
    m_pusStripLengths = lengths;
}
