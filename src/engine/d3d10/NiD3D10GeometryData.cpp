/*
 * Gathers what drawing a piece of geometry needs: vertex streams with strides, per-primitive index
 * data and vertex offsets, and input layouts cached by shader code. Beside each stream sits a raw
 * buffer pointer with its own reference, managed by HoldBuffer. A stream can replace its buffer,
 * so the Refresh methods must run afterwards to bring the raw pointers up to date.
 * SetVertexBufferCount and SetPrimitiveCount size the arrays and come before the setters that fill
 * them. A bad index leaves the data unchanged, in many setters with a warning.
 */
#include "engine/d3d10/NiD3D10GeometryData.h"

#include "engine/d3d10/NiD3D10Error.h"
#include "engine/d3d10/NiD3D10Renderer.h"

#include <algorithm>

namespace {

constexpr const char* kInvalidPrimitive = "Attempting to access invalid primitive in NiD3D10GeometryBuffer!";

} // namespace

// There is always at least one group. The table has one entry more than there are groups, and that
// last entry holds the total primitive count.
NiD3D10GeometryData::NiD3D10GeometryData(uint32_t groups)
    : m_uiGroupCount(std::max(groups, 1u)), m_kPrimitiveTable(m_uiGroupCount + 1, 0)
{
}

NiD3D10GeometryData::~NiD3D10GeometryData()
{
    ReleaseStreams();
    // Shrinking to zero releases the raw index buffer references.
    SetPrimitiveCount(0);
    NiTMapIterator pos = m_kLayouts.GetFirstPos();
    while (pos) {
        const void* code = nullptr;
        ID3D10InputLayout* layout = nullptr;
        m_kLayouts.GetNext(pos, code, layout);
        // The map holds plain pointers, so each layout's reference is given up by hand. Entries
        // are never null, because SetInputLayoutForShader stores only layouts that were created.
        layout->Release();
    }
    m_kLayouts.RemoveAll();
}

// --- groups and primitives ---

uint32_t NiD3D10GeometryData::GetFirstPrimitive(uint32_t group) const
{
    return group < m_uiGroupCount ? m_kPrimitiveTable[group] : 0;
}

uint32_t NiD3D10GeometryData::GetGroupPrimitiveCount(uint32_t group) const
{
    // A group ends where the next begins: with the table 0, 3, 7 group 0 has 3 primitives and
    // group 1 has 4. The starts must not decrease, or the unsigned subtraction wraps.
    return group < m_uiGroupCount ? m_kPrimitiveTable[group + 1] - m_kPrimitiveTable[group] : 0;
}

void NiD3D10GeometryData::SetFirstPrimitive(uint32_t group, uint32_t first)
{
    // The closing entry cannot be set here; SetPrimitiveCount owns it.
    if (group < m_uiGroupCount) {
        m_kPrimitiveTable[group] = first;
    }
}

void NiD3D10GeometryData::SetPrimitiveCount(uint32_t count)
{
    // The raw index buffer references of the primitives being cut must go before resize destroys
    // the records that hold them.
    for (size_t p = count; p < m_kPrimitives.size(); ++p) {
        HoldBuffer(m_kPrimitives[p].m_pkIndexBuffer, nullptr);
    }
    const size_t old = m_kPrimitives.size();
    m_kPrimitives.resize(count);
    for (size_t p = old; p < count; ++p) {
        // New primitives get one zero offset per current stream, which keeps the offset array as
        // long as the stream array whichever count is set first.
        m_kPrimitives[p].m_kVertexOffsets.assign(m_kStreams.size(), 0);
    }
    // Only the closing entry changes. Group starts are kept, so a caller that shrinks the count
    // must set again any start beyond it.
    m_kPrimitiveTable[m_uiGroupCount] = count;
}

// The returned pointer is valid only until SetPrimitiveCount resizes the array.
NiD3D10GeometryData::Primitive* NiD3D10GeometryData::CheckPrimitive(uint32_t primitive) const
{
    if (primitive >= m_kPrimitives.size()) {
        NiD3D10Error::ReportWarning("%s", kInvalidPrimitive);
        return nullptr;
    }
    return &m_kPrimitives[primitive];
}

// --- vertex streams ---

void NiD3D10GeometryData::HoldBuffer(ID3D10Buffer*& held, ID3D10Buffer* buffer)
{
    // AddRef comes before Release, so passing the buffer already held cannot destroy it.
    if (buffer) {
        buffer->AddRef();
    }
    if (held) {
        held->Release();
    }
    held = buffer;
}

void NiD3D10GeometryData::ReleaseStreams()
{
    for (ID3D10Buffer*& buffer : m_kBuffers) {
        HoldBuffer(buffer, nullptr);
    }
    m_kBuffers.clear();
    m_kStreams.clear();
    m_kStrides.clear();
}

// Any call drops all streams and zeroes all strides and vertex offsets, even when the count stays
// the same, so streams have to be set after it.
void NiD3D10GeometryData::SetVertexBufferCount(uint32_t count)
{
    ReleaseStreams();
    m_kStreams.resize(count);
    m_kBuffers.assign(count, nullptr);
    m_kStrides.assign(count, 0);
    for (Primitive& primitive : m_kPrimitives) {
        primitive.m_kVertexOffsets.assign(count, 0);
    }
}

bool NiD3D10GeometryData::CheckStream(NiD3D10DataStream* stream, uint32_t typeBit, const char* noBuffer,
                                      const char* wrongType)
{
    // A null stream is accepted, which is how the setters unbind one.
    if (!stream) {
        return true;
    }
    if (!stream->GetBuffer()) {
        NiD3D10Error::ReportWarning("%s", noBuffer);
        return false;
    }
    // A static stream passes before its first unlock, because GetTypeFlags then gives the flags of
    // the buffer it will become. The refresh methods later pick up that buffer.
    if (!(stream->GetTypeFlags() & typeBit)) {
        NiD3D10Error::ReportWarning("%s", wrongType);
        return false;
    }
    return true;
}

void NiD3D10GeometryData::SetVertexBuffer(uint32_t index, NiD3D10DataStream* stream)
{
    if (index >= m_kStreams.size()) {
        NiD3D10Error::ReportWarning(
            "Attempting to set vertex buffer index %u in a NiD3D10GeometryData object that expects %u vertex buffers.",
            index, GetVertexBufferCount());
        return;
    }
    // Setting the stream that is already there changes nothing, even if its buffer is new;
    // RefreshVertexBuffers handles that case.
    if (!CheckStream(stream, NiD3D10DataStream::TYPE_VERTEX,
                     "Attempting to set an NiD3D10DataStream with no buffer as a vertex buffer on an "
                     "NiD3D10GeometryData object.",
                     "Attempting to set a non-vertex buffer NiD3D10DataStream object as a vertex buffer on an "
                     "NiD3D10GeometryData object.") ||
        m_kStreams[index] == stream) {
        return;
    }
    m_kStreams[index] = stream;
    HoldBuffer(m_kBuffers[index], stream ? stream->GetBuffer() : nullptr);
}

NiD3D10DataStream* NiD3D10GeometryData::GetVertexBuffer(uint32_t index) const
{
    if (index >= m_kStreams.size()) {
        NiD3D10Error::ReportWarning("Attempting to access invalid VB in NiD3D10GeometryBuffer!");
        return nullptr;
    }
    return m_kStreams[index];
}

ID3D10Buffer* NiD3D10GeometryData::GetD3DVertexBuffer(uint32_t index) const
{
    return index < m_kBuffers.size() ? m_kBuffers[index] : nullptr;
}

void NiD3D10GeometryData::SetVertexBufferStrides(const uint32_t* strides, uint32_t count)
{
    // The count must equal the number of streams exactly; partial updates are refused. A null
    // array sets every stride to 0.
    if (count != m_kStrides.size()) {
        NiD3D10Error::ReportWarning("Attempting to set %u vertex buffer strides in a NiD3D10GeometryData object that "
                                    "expects %u vertex buffers.",
                                    count, GetVertexBufferCount());
        return;
    }
    for (uint32_t s = 0; s < count; ++s) {
        m_kStrides[s] = strides ? strides[s] : 0;
    }
}

void NiD3D10GeometryData::SetVertexBufferOffsets(uint32_t primitive, const uint32_t* offsets, uint32_t count)
{
    // This test also bounds the loop below, since each primitive's offset array is as long as the
    // stream array.
    if (count != m_kStreams.size()) {
        NiD3D10Error::ReportWarning(
            "Attempting to set %u VB offsets in a NiD3D10GeometryData object that expects %u VB offsets", count,
            GetVertexBufferCount());
        return;
    }
    Primitive* record = CheckPrimitive(primitive);
    if (!record) {
        return;
    }
    for (uint32_t s = 0; s < count; ++s) {
        record->m_kVertexOffsets[s] = offsets ? offsets[s] : 0;
    }
}

// Points into the primitive's own storage, so it goes stale when the primitive or stream count
// changes. A bad index gives null without a warning.
const uint32_t* NiD3D10GeometryData::GetVertexBufferOffsets(uint32_t primitive) const
{
    return primitive < m_kPrimitives.size() ? m_kPrimitives[primitive].m_kVertexOffsets.data() : nullptr;
}

// --- per primitive ---

void NiD3D10GeometryData::SetIndexStream(uint32_t primitive, NiD3D10DataStream* stream)
{
    Primitive* record = CheckPrimitive(primitive);
    // The order of the tests matters: the last one dereferences the record, which is null for a
    // bad primitive.
    if (!record ||
        !CheckStream(stream, NiD3D10DataStream::TYPE_INDEX,
                     "Attempting to set an NiD3D10DataStream with no buffer as a index buffer on an "
                     "NiD3D10GeometryData object.",
                     "Attempting to set a non-index buffer NiD3D10DataStream object as a index buffer on an "
                     "NiD3D10GeometryData object.") ||
        record->m_spIndexStream == stream) {
        return;
    }
    record->m_spIndexStream = stream;
    HoldBuffer(record->m_pkIndexBuffer, stream ? stream->GetBuffer() : nullptr);
}

NiD3D10DataStream* NiD3D10GeometryData::GetIndexStream(uint32_t primitive) const
{
    Primitive* record = CheckPrimitive(primitive);
    return record ? record->m_spIndexStream.Get() : nullptr;
}

ID3D10Buffer* NiD3D10GeometryData::GetD3DIndexBuffer(uint32_t primitive) const
{
    return primitive < m_kPrimitives.size() ? m_kPrimitives[primitive].m_pkIndexBuffer : nullptr;
}

void NiD3D10GeometryData::SetIndexFormat(uint32_t primitive, DXGI_FORMAT format)
{
    if (Primitive* record = CheckPrimitive(primitive)) {
        record->m_eIndexFormat = format;
    }
}

void NiD3D10GeometryData::SetIndexBufferOffset(uint32_t primitive, uint32_t offset)
{
    if (Primitive* record = CheckPrimitive(primitive)) {
        record->m_uiIndexOffset = offset;
    }
}

void NiD3D10GeometryData::SetIndexCount(uint32_t primitive, uint32_t count)
{
    if (Primitive* record = CheckPrimitive(primitive)) {
        record->m_uiIndexCount = count;
    }
}

void NiD3D10GeometryData::SetStartIndex(uint32_t primitive, uint32_t start)
{
    if (Primitive* record = CheckPrimitive(primitive)) {
        record->m_uiStartIndex = start;
    }
}

void NiD3D10GeometryData::SetBaseVertex(uint32_t primitive, int32_t base)
{
    if (Primitive* record = CheckPrimitive(primitive)) {
        record->m_iBaseVertex = base;
    }
}

DXGI_FORMAT NiD3D10GeometryData::GetIndexFormat(uint32_t primitive) const
{
    return primitive < m_kPrimitives.size() ? m_kPrimitives[primitive].m_eIndexFormat : DXGI_FORMAT_UNKNOWN;
}

uint32_t NiD3D10GeometryData::GetIndexBufferOffset(uint32_t primitive) const
{
    return primitive < m_kPrimitives.size() ? m_kPrimitives[primitive].m_uiIndexOffset : 0;
}

uint32_t NiD3D10GeometryData::GetIndexCount(uint32_t primitive) const
{
    return primitive < m_kPrimitives.size() ? m_kPrimitives[primitive].m_uiIndexCount : 0;
}

uint32_t NiD3D10GeometryData::GetStartIndex(uint32_t primitive) const
{
    return primitive < m_kPrimitives.size() ? m_kPrimitives[primitive].m_uiStartIndex : 0;
}

int32_t NiD3D10GeometryData::GetBaseVertex(uint32_t primitive) const
{
    // An invalid primitive gives 0, which is also an ordinary base vertex, so the result does not
    // tell the two apart.
    return primitive < m_kPrimitives.size() ? m_kPrimitives[primitive].m_iBaseVertex : 0;
}

// --- input elements and layouts ---

void NiD3D10GeometryData::SetInputElements(const D3D10_INPUT_ELEMENT_DESC* elements, uint32_t count)
{
    if (!elements || count == 0) {
        m_kElements.clear();
        return;
    }
    // Copies the descriptions but not the strings behind SemanticName, which must stay valid for
    // as long as layouts are made from them. Set the elements before the first layout request for
    // a shader, as layouts already cached are not rebuilt.
    m_kElements.assign(elements, elements + count);
}

void NiD3D10GeometryData::SetInputLayoutForShader(const void* code, size_t size)
{
    ID3D10InputLayout* layout = nullptr;
    // The key is the address of the shader code, not its bytes or size, so the code must stay
    // unchanged at that address while this object is in use.
    if (m_kLayouts.Lookup(code, layout)) {
        // The current layout borrows the map's reference and takes none of its own.
        m_pkCurrentLayout = layout;
        return;
    }
    NiD3D10Renderer* renderer = NiD3D10Renderer::GetCurrentD3D10Renderer();
    ID3D10Device* device = renderer ? renderer->GetD3DDevice() : nullptr;
    // Without a device, as after a failed creation, the previous current layout stays in place.
    if (!device) {
        return;
    }
    const HRESULT result = device->CreateInputLayout(m_kElements.data(), GetInputElementCount(), code, size, &layout);
    // Success with a null layout is treated as a failure and gets its own message below.
    if (SUCCEEDED(result) && layout) {
        m_kLayouts.SetAt(code, layout);
        m_pkCurrentLayout = layout;
        return;
    }
    if (FAILED(result)) {
        NiD3D10Error::ReportError(NiD3D10Error::CREATE_INPUT_LAYOUT, "Error HRESULT = 0x%08X.",
                                  static_cast<unsigned int>(result));
    } else {
        NiD3D10Error::ReportError(NiD3D10Error::CREATE_INPUT_LAYOUT,
                                  "No error message from D3D10, but input layout is NULL.");
    }
    // A layout returned along with a failure code is released here and not cached.
    if (layout) {
        layout->Release();
    }
}

void NiD3D10GeometryData::RefreshVertexBuffers()
{
    for (size_t s = 0; s < m_kStreams.size(); ++s) {
        // Comparing addresses is enough: the reference held on the old buffer keeps it alive, so a
        // new buffer cannot have the same address. If the stream has lost its buffer, null is
        // stored.
        if (m_kStreams[s] && m_kStreams[s]->GetBuffer() != m_kBuffers[s]) {
            HoldBuffer(m_kBuffers[s], m_kStreams[s]->GetBuffer());
        }
    }
}

void NiD3D10GeometryData::RefreshIndexBuffers()
{
    for (Primitive& primitive : m_kPrimitives) {
        // Primitives without an index stream are skipped; SetIndexStream has already set their raw
        // pointer to null.
        if (primitive.m_spIndexStream && primitive.m_spIndexStream->GetBuffer() != primitive.m_pkIndexBuffer) {
            HoldBuffer(primitive.m_pkIndexBuffer, primitive.m_spIndexStream->GetBuffer());
        }
    }
}

uint32_t NiD3D10GeometryData::MakeVertexFormatWord(bool colours, bool normals, bool tangents, uint32_t textureSets)
{
    // Packs the three flags and the texture set count into one word. Only the low 8 bits of the
    // count are kept, so 258 would be stored as 2.
    return (tangents ? FORMAT_TANGENTS : 0u) | (colours ? FORMAT_COLOURS : 0u) | (normals ? FORMAT_NORMALS : 0u) |
           ((textureSets & 0xFF) << FORMAT_TEXTURE_SHIFT);
}
