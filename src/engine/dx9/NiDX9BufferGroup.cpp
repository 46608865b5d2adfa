/*
 * Ties each geometry buffer record to the object that owns it and to the group that made it. The
 * Add methods build a record through MakeRecord, which raises the member count, and store it in
 * the owner. The Remove methods check the record's group, clear the owner's pointer and hand the
 * record to DestroyRecord, which lowers the count. The static helpers turn a stream's stride,
 * vertex count and FVF into a byte size and a format key.
 */
#include "engine/dx9/NiDX9BufferGroup.h"

#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/geometry/NiScreenTexture.h"
#include "engine/main/geometry/NiTriStripsData.h"

#include <algorithm>
#include <cstdint>

NiDX9BufferGroup::NiDX9BufferGroup(IDirect3DDevice9* device) : m_pkDevice(device)
{
    if (m_pkDevice) {
        m_pkDevice->AddRef();
        D3DCAPS9 caps{};
        // Without a device, or when this query fails, the limit stays 0 and ContentFlags then
        // reports no texture sets.
        if (SUCCEEDED(m_pkDevice->GetDeviceCaps(&caps))) {
            m_uiMaxTextureSets = caps.MaxTextureBlendStages;
        }
    }
}

NiDX9BufferGroup::~NiDX9BufferGroup()
{
    if (m_pkDevice) {
        m_pkDevice->Release();
    }
}

uint32_t NiDX9BufferGroup::StreamBytes(const NiDX9GeometryBufferData* record, uint32_t stream)
{
    if (!record || stream >= record->GetStreamCount()) {
        return 0;
    }
    // The product is formed in 64 bits so that an oversized stream is caught: 65537 bytes times
    // 65536 vertices would wrap to 65536 in 32 bits, but here gives 0.
    const uint64_t bytes = uint64_t(record->GetStride(stream)) * record->GetVertexCount();
    return bytes > UINT32_MAX ? 0 : static_cast<uint32_t>(bytes);
}

uint32_t NiDX9BufferGroup::VertexFormatKey(const NiDX9GeometryBufferData& record, uint32_t stream)
{
    // A record with no FVF is keyed by its stride: stride 32 gives 0x80000020, or 0xC0000020 with
    // software vertex processing. BufferFVF turns both back into 0.
    uint32_t key = record.GetFVF() != 0 ? record.GetFVF() : (record.GetStride(stream) | KEY_STRIDE);
    if (record.GetSoftwareVP()) {
        key |= KEY_SOFTWARE_VP;
    }
    return key;
}

DWORD NiDX9BufferGroup::BufferFVF(uint32_t key)
{
    return (key & KEY_STRIDE) ? 0 : (key & ~KEY_SOFTWARE_VP);
}

NiDX9GeometryBufferData* NiDX9BufferGroup::MakeRecord(uint32_t flags, D3DPRIMITIVETYPE type)
{
    auto* record = new NiDX9GeometryBufferData;
    record->SetFlags(flags);
    record->SetPrimitiveType(type);
    record->SetGroup(this);
    m_iMembers.fetch_add(1);
    return record;
}

void NiDX9BufferGroup::DestroyRecord(NiDX9GeometryBufferData* record)
{
    m_iMembers.fetch_sub(1);
    // Streams without a slice are skipped, since a record exists before its memory does.
    for (uint32_t stream = 0; stream < record->GetStreamCount(); ++stream) {
        if (record->GetSlice(stream)) {
            FreeStream(record, stream);
        }
    }
    record->SetIndexBuffer(nullptr, 0, 0);
    delete record;
}

uint32_t NiDX9BufferGroup::ContentFlags(const NiGeometryData* data) const
{
    if (!data) {
        return 0;
    }
    uint32_t flags = 0;
    if (data->GetColors()) {
        flags |= NiDX9GeometryBufferData::HAS_COLORS;
    }
    if (data->GetNormals()) {
        flags |= NiDX9GeometryBufferData::HAS_NORMALS;
        if (data->GetNormalBinormalTangentMethod() > 4095) {
            flags |= NiDX9GeometryBufferData::HAS_NBT;
        }
    }
    // The smaller count wins: 10 sets in the data on a device with 8 blend stages are recorded as
    // 8.
    const uint32_t sets = std::min<uint32_t>(m_uiMaxTextureSets, data->GetTextureSets());
    return flags | (sets << NiDX9GeometryBufferData::TEXTURE_SET_SHIFT);
}

NiDX9GeometryBufferData* NiDX9BufferGroup::AddOther(NiScreenTexture* object)
{
    if (!object) {
        return nullptr;
    }
    NiDX9GeometryBufferData* record = MakeRecord(OTHER_FLAGS, D3DPT_TRIANGLELIST);
    object->SetRendererData(record);
    return record;
}

NiDX9GeometryBufferData* NiDX9BufferGroup::AddGeometry(NiGeometryData* data, NiSkinInstance*,
                                                       NiSkinPartition::Partition* partition)
{
    if (!data) {
        return nullptr;
    }
    // The record's primitive type follows how the triangles are stored.
    const bool strips = partition ? partition->m_usStrips != 0 : NiIsKindOf(NiTriStripsData::ms_kRTTI, data);
    // The content flags describe the whole geometry even for a partition's record; only the
    // primitive type follows the partition.
    NiDX9GeometryBufferData* record = MakeRecord(ContentFlags(data), strips ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST);
    if (partition) {
        partition->m_pkRendererData = record;
    } else {
        data->SetRendererData(record);
    }
    return record;
}

void NiDX9BufferGroup::RemoveOther(NiScreenTexture* object)
{
    auto* record = object ? static_cast<NiDX9GeometryBufferData*>(object->GetRendererData()) : nullptr;
    // A record made by another group stays untouched, because destroying it here would lower the
    // wrong member count.
    if (record && record->GetGroup() == this) {
        object->SetRendererData(nullptr);
        DestroyRecord(record);
    }
}

void NiDX9BufferGroup::RemovePartition(NiSkinPartition::Partition* partition)
{
    auto* record = partition ? static_cast<NiDX9GeometryBufferData*>(partition->m_pkRendererData) : nullptr;
    if (record && record->GetGroup() == this) {
        partition->m_pkRendererData = nullptr;
        DestroyRecord(record);
    }
}

void NiDX9BufferGroup::RemoveGeometry(NiGeometryData* data)
{
    auto* record = data ? static_cast<NiDX9GeometryBufferData*>(data->GetRendererData()) : nullptr;
    if (record && record->GetGroup() == this) {
        data->SetRendererData(nullptr);
        DestroyRecord(record);
    }
}
