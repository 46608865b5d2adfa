/*
 * Keeps the list of buffer groups and routes each request to the right one. Adding goes through a
 * group the caller names, after a check that the object has no record yet; removing finds the
 * group through the record itself. After each removal the group's member count decides whether its
 * vertex buffers are released, while the group stays listed until DestroyGroup or the destructor
 * deletes it. The free lists are shared by reference with the shared and unshared groups, so they
 * have to outlast them.
 */
#include "engine/dx9/NiDX9BufferGroupManager.h"

#include "engine/dx9/NiDX9DynamicBufferGroup.h"
#include "engine/dx9/NiDX9GeometryBufferData.h"
#include "engine/dx9/NiDX9SharedBufferGroup.h"
#include "engine/dx9/NiDX9UnsharedBufferGroup.h"
#include "engine/main/geometry/NiGeometryData.h"
#include "engine/main/geometry/NiScreenTexture.h"
#include "engine/main/geometry/NiSkinInstance.h"

#include <algorithm>

NiDX9BufferGroupManager* NiDX9BufferGroupManager::ms_pkCurrent = nullptr;

NiDX9BufferGroupManager* NiDX9BufferGroupManager::Create(IDirect3DDevice9* device,
                                                         NiDX9VertexBufferManager* vertexBuffers)
{
    auto* manager = new NiDX9BufferGroupManager;
    if (device) {
        device->AddRef();
        manager->m_pkDevice = device;
    }
    manager->m_pkVertexBuffers = vertexBuffers;
    ms_pkCurrent = manager;
    return manager;
}

NiDX9BufferGroupManager::~NiDX9BufferGroupManager()
{
    // Groups go before the purge because a buffer pool hands its pages back to the free lists as
    // it is destroyed.
    for (NiDX9BufferGroup* group : m_kGroups) {
        delete group;
    }
    m_kGroups.clear();
    m_kFreeLists.m_kPages.Purge();
    m_kFreeLists.m_kSlices.Purge();
    if (m_pkDevice) {
        m_pkDevice->Release();
    }
    // A manager created later may already have replaced this one as current, and its pointer must
    // survive.
    if (ms_pkCurrent == this) {
        ms_pkCurrent = nullptr;
    }
}

NiDX9BufferGroupManager* NiDX9BufferGroupManager::GetCurrent()
{
    return ms_pkCurrent;
}

NiDX9BufferGroup* NiDX9BufferGroupManager::CreateGroup(uint32_t kind)
{
    NiDX9BufferGroup* group = nullptr;
    switch (kind) {
    case NiDX9BufferGroup::SHARED:
        group = new NiDX9SharedBufferGroup(m_pkDevice, m_kFreeLists);
        break;
    case NiDX9BufferGroup::UNSHARED:
        if (!m_pkUnshared) {
            m_pkUnshared = new NiDX9UnsharedBufferGroup(m_pkDevice, m_kFreeLists);
        }
        group = m_pkUnshared;
        break;
    case NiDX9BufferGroup::DYNAMIC:
        if (!m_pkDynamic) {
            m_pkDynamic = new NiDX9DynamicBufferGroup(m_pkDevice);
        }
        group = m_pkDynamic;
        break;
    default:
        return nullptr;
    }
    // The unshared and dynamic groups come back on repeated calls, so they are listed once; a
    // second entry would make the destructor delete the same group twice.
    if (std::find(m_kGroups.begin(), m_kGroups.end(), group) == m_kGroups.end()) {
        m_kGroups.push_back(group);
    }
    return group;
}

bool NiDX9BufferGroupManager::DestroyGroup(NiDX9BufferGroup* group)
{
    if (!group || !IsGroupEmpty(group)) {
        return false;
    }
    auto at = std::find(m_kGroups.begin(), m_kGroups.end(), group);
    // A group that is not in the list is neither deleted nor forgotten, and the call reports
    // false.
    if (at == m_kGroups.end()) {
        return false;
    }
    *at = m_kGroups.back();  // the last entry takes its place
    m_kGroups.pop_back();
    // Clearing the remembered instance makes the next CreateGroup build a new one instead of
    // returning the deleted group.
    if (group == m_pkUnshared) {
        m_pkUnshared = nullptr;
    }
    if (group == m_pkDynamic) {
        m_pkDynamic = nullptr;
    }
    delete group;
    return true;
}

bool NiDX9BufferGroupManager::IsGroupEmpty(const NiDX9BufferGroup* group) const
{
    return group && group->GetMemberCount() == 0;
}

bool NiDX9BufferGroupManager::AddOther(NiDX9BufferGroup* group, NiScreenTexture* object)
{
    // The group's own AddOther overwrites the object's pointer without looking, so an existing
    // record would be lost and its group would never count down to empty.
    if (!group || !object || object->GetRendererData()) {
        return false;
    }
    return group->AddOther(object) != nullptr;
}

bool NiDX9BufferGroupManager::EnsureGeometry(NiDX9BufferGroup* group, NiGeometryData* data, NiSkinInstance* skin,
                                             bool partitions)
{
    if (!group || !data) {
        return false;
    }
    if (skin && partitions) {
        NiSkinPartition* partition = skin->GetSkinPartition();
        // Only the first partition is tested, as it stands for all of them: the loop below gives
        // every partition a record in one go. A mix of partitions with and without records would
        // break this test.
        if (!partition || partition->GetPartitionCount() == 0 || partition->GetPartitions()[0].m_pkRendererData) {
            return false;
        }
        for (uint32_t i = 0; i < partition->GetPartitionCount(); ++i) {
            group->AddGeometry(data, skin, &partition->GetPartitions()[i]);
        }
        return true;
    }
    // Reached without a skin instance, or when the caller wants one record for the whole geometry
    // despite the skin.
    if (data->GetRendererData()) {
        return false;
    }
    return group->AddGeometry(data, skin, nullptr) != nullptr;
}

void NiDX9BufferGroupManager::RemoveOther(NiScreenTexture* object)
{
    auto* record = object ? static_cast<NiDX9GeometryBufferData*>(object->GetRendererData()) : nullptr;
    if (!record || !record->GetGroup()) {
        return;
    }
    // The group is read out first because the record is deleted by the removal.
    NiDX9BufferGroup* group = record->GetGroup();
    group->RemoveOther(object);
    ReleaseIfEmpty(group);
}

void NiDX9BufferGroupManager::RemoveGeometry(NiGeometryData* data, NiSkinInstance* skin)
{
    // The partitions' records go even when `data` is null or has no record of its own.
    if (skin) {
        RemoveSkinPartition(skin->GetSkinPartition());
    }
    auto* record = data ? static_cast<NiDX9GeometryBufferData*>(data->GetRendererData()) : nullptr;
    if (record && record->GetGroup()) {
        NiDX9BufferGroup* group = record->GetGroup();
        group->RemoveGeometry(data);
        ReleaseIfEmpty(group);
    }
}

void NiDX9BufferGroupManager::RemoveSkinPartition(NiSkinPartition* partition)
{
    // A null partition ends the loop at once. The group is looked up anew for each part, so parts
    // may belong to different groups.
    for (uint32_t i = 0; partition && i < partition->GetPartitionCount(); ++i) {
        NiSkinPartition::Partition& part = partition->GetPartitions()[i];
        auto* record = static_cast<NiDX9GeometryBufferData*>(part.m_pkRendererData);
        if (record && record->GetGroup()) {
            NiDX9BufferGroup* group = record->GetGroup();
            group->RemovePartition(&part);
            ReleaseIfEmpty(group);
        }
    }
}

void NiDX9BufferGroupManager::ReleaseIfEmpty(NiDX9BufferGroup* group)
{
    if (group->GetMemberCount() == 0) {
        group->ReleaseBuffers();
    }
}
