/*
 * Turns a shader declaration into Direct3D 10 input elements, offsets and strides. Two static
 * tables map an element type to its DXGI format and byte size; BuildFormatTables must fill them
 * before a layout is computed, since until then they hold zeros. Initialize flags a new
 * description as modified, and the stride and offset queries go through UpdateInputElements, which
 * rebuilds the layout if the flag is set and then clears it.
 */
#include "engine/d3d10/NiD3D10VertexDescription.h"

#include "engine/main/render/NiVertexInputEntry.h"

#include <iterator>

NI_IMPLEMENT_RTTI(NiD3D10VertexDescription, NiShaderDeclaration);

namespace {

// The bits of format ranges, in ascending order of their last format.
struct FormatBits {
    uint32_t last;
    uint32_t bits;
};
// A format takes the first row whose last format is not below it, so the rows must stay ascending:
// format 6 passes 4 and stops at 8, giving 96 bits.
constexpr FormatBits kFormatBits[] = {
    {4, 128}, {8, 96},  {22, 64}, {47, 32}, {59, 16}, {65, 8}, {66, 1},
    {67, 32}, {69, 16}, {84, 0},  {86, 16}, {88, 32},
};

// Indexed by element type, so the order must follow the declaration's numbering; the assertion
// below catches a wrong count but not a wrong order.
constexpr DXGI_FORMAT kElementFormats[] = {
    DXGI_FORMAT_R32_FLOAT,          DXGI_FORMAT_R32G32_FLOAT,       DXGI_FORMAT_R32G32B32_FLOAT,
    DXGI_FORMAT_R32G32B32A32_FLOAT, DXGI_FORMAT_R8G8B8A8_UNORM,     DXGI_FORMAT_R8G8B8A8_UINT,
    DXGI_FORMAT_R16G16_SINT,        DXGI_FORMAT_R16G16B16A16_SINT,  DXGI_FORMAT_R8G8B8A8_UNORM,
    DXGI_FORMAT_R16G16_SNORM,       DXGI_FORMAT_R16G16B16A16_SNORM, DXGI_FORMAT_R16G16_UNORM,
    DXGI_FORMAT_R16G16B16A16_UNORM, DXGI_FORMAT_R10G10B10A2_UINT,   DXGI_FORMAT_R10G10B10A2_UNORM,
    DXGI_FORMAT_R16G16_FLOAT,       DXGI_FORMAT_R16G16B16A16_FLOAT, DXGI_FORMAT_UNKNOWN,
};
static_assert(std::size(kElementFormats) == NiD3D10VertexDescription::ELEMENT_TYPE_COUNT);

DXGI_FORMAT s_aeFormats[NiD3D10VertexDescription::ELEMENT_TYPE_COUNT] = {};
uint32_t s_auiSizes[NiD3D10VertexDescription::ELEMENT_TYPE_COUNT] = {};

} // namespace

uint32_t GetDXGIFormatBits(uint32_t format)
{
    if (format < 1) {
        return 0xFFFFFFFF;
    }
    for (const FormatBits& range : kFormatBits) {
        if (format <= range.last) {
            return range.bits;
        }
    }
    return 0xFFFFFFFF;
}

void NiD3D10VertexDescription::BuildFormatTables()
{
    for (uint32_t type = 0; type < ELEMENT_TYPE_COUNT; ++type) {
        s_aeFormats[type] = kElementFormats[type];
    }
    // Bits become whole bytes: DXGI_FORMAT_R32G32B32_FLOAT has 96 bits, and 96 >> 3 is 12.
    for (uint32_t type = 0; type < ELEMENT_TYPE_COUNT; ++type) {
        s_auiSizes[type] = GetDXGIFormatBits(s_aeFormats[type]) >> 3;
    }
}

DXGI_FORMAT NiD3D10VertexDescription::GetElementFormat(uint32_t type)
{
    return type < ELEMENT_TYPE_COUNT ? s_aeFormats[type] : DXGI_FORMAT_UNKNOWN;
}

uint32_t NiD3D10VertexDescription::GetElementSize(uint32_t type)
{
    return type < ELEMENT_TYPE_COUNT ? s_auiSizes[type] : 0;
}

// --- the description ---

NiD3D10VertexDescription::NiD3D10VertexDescription(uint32_t entriesPerStream, uint32_t streamCount)
    : NiShaderDeclaration(entriesPerStream, streamCount)
{
}

NiD3D10VertexDescription::~NiD3D10VertexDescription() = default;

bool NiD3D10VertexDescription::Create(uint32_t entriesPerStream, uint32_t streamCount,
                                      NiD3D10VertexDescriptionPtr& out)
{
    out = CreateUnheld(entriesPerStream, streamCount);
    return out != nullptr;
}

NiD3D10VertexDescription* NiD3D10VertexDescription::CreateUnheld(uint32_t entriesPerStream, uint32_t streamCount)
{
    if (streamCount > MAX_STREAMS) {
        return nullptr;
    }
    auto* description = new NiD3D10VertexDescription(entriesPerStream, streamCount);
    if (!description->Initialize(entriesPerStream, streamCount)) {
        // Nothing holds the object yet, so a failed one is deleted directly.
        delete description;
        return nullptr;
    }
    return description;
}

bool NiD3D10VertexDescription::Initialize(uint32_t entriesPerStream, uint32_t streamCount)
{
    // The base made the streams and their entries; the strides start at 0.
    m_kStrides.assign(streamCount, 0);
    m_kUsed.assign(streamCount, false);
    // Makes the first query build the elements, as the strides are still only zeros.
    FlagModified();
    return GetEntriesPerStream() == entriesPerStream && GetStreamCount() == streamCount;
}

namespace {

bool IsValidEntry(const NiVertexInputEntry& entry)
{
    // The type test keeps UNUSED out of the layout, where its table size of 0x1FFFFFFF would ruin
    // the offsets after it.
    return entry.m_iParameter != NiShaderDeclaration::SHADERPARAM_NONE &&
           entry.m_uiDataType < NiShaderDeclaration::SPTYPE_NONE;
}

} // namespace

void NiD3D10VertexDescription::UpdateInputElements()
{
    if (!IsModified()) {
        return;
    }
    const uint32_t streams = GetStreamCount();
    // The first pass marks the streams that have valid entries and counts those entries, so the
    // array gets its final size before it is filled.
    uint32_t valid = 0;
    for (uint32_t s = 0; s < streams; ++s) {
        m_kUsed[s] = false;
        for (uint32_t e = 0; e < GetEntriesPerStream(); ++e) {
            if (IsValidEntry(*GetEntry(e, s))) {
                m_kUsed[s] = true;
                ++valid;
            }
        }
    }
    m_kElements.assign(valid, D3D10_INPUT_ELEMENT_DESC{});
    // Runs on across the streams, while the byte offset restarts at 0 in each.
    uint32_t element = 0;
    for (uint32_t s = 0; s < streams; ++s) {
        if (!m_kUsed[s]) {
            continue;
        }
        uint32_t offset = 0;
        for (uint32_t e = 0; e < GetEntriesPerStream(); ++e) {
            NiVertexInputEntry* entry = FindEntry(e, s);
            if (!IsValidEntry(*entry)) {
                continue;
            }
            // Offsets are running sums without padding: a 12-byte FLOAT3 followed by an 8-byte
            // FLOAT2 gives offsets 0 and 12 and a stride of 20.
            entry->m_uiStream = offset;
            D3D10_INPUT_ELEMENT_DESC& desc = m_kElements[element++];
            // Only the pointer is stored, so the entry's usage text must outlive the element.
            desc.SemanticName = entry->m_kUsage.CStr();
            desc.SemanticIndex = static_cast<UINT>(entry->m_iUsageIndex);
            desc.Format = GetElementFormat(entry->m_uiDataType);
            desc.InputSlot = s;
            desc.AlignedByteOffset = offset;
            desc.InputSlotClass = D3D10_INPUT_PER_VERTEX_DATA;
            desc.InstanceDataStepRate = 0;
            offset += GetElementSize(entry->m_uiDataType);
        }
        m_kStrides[s] = offset;
    }
    ClearModified();
}

uint32_t NiD3D10VertexDescription::GetStreamStride(uint32_t stream)
{
    if (stream >= GetStreamCount()) {
        return 0;
    }
    UpdateInputElements();
    return m_kStrides[stream];
}

int32_t NiD3D10VertexDescription::GetEntryOffset(uint32_t stream, uint32_t entry)
{
    if (stream >= GetStreamCount() || entry >= GetEntriesPerStream()) {
        return -1;
    }
    // The offset kept in the entry may be out of date until the update has run.
    UpdateInputElements();
    return static_cast<int32_t>(GetEntry(entry, stream)->m_uiStream);
}
