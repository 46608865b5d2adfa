#include "client/map/CsGBTerrainLeaf.h"

#include "client/map/CsGBObject.h"

namespace {

// Flag words of the user-define record that sort an object into a leaf's maps.
constexpr uint32_t FLAG_PICKABLE = 0x800;
constexpr uint32_t FLAG_PICKABLE_TOO = 0x20000;
constexpr uint32_t FLAG_CAMERA_FADE = 0x30;
constexpr uint32_t FLAG_PORTAL = 0x400;
constexpr uint32_t FLAG_CAPSULE = 0x4000;
constexpr uint32_t FLAG_APPEAR = 0x4000000;
constexpr uint32_t FLAG_DISAPPEAR = 0x8000000;

} // namespace

void CsGBTerrainLeaf::AddObject(CsGBObject* pObject)
{
    if (!pObject)
        return;
    const int32_t nID = pObject->GetInfo().nID;
    if (m_aObjectMaps[MAP_ALL].count(nID))
        return;
    pObject->AddRef();
    const uint32_t dwFlags = pObject->GetUserFlags();
    if (dwFlags & (FLAG_PICKABLE | FLAG_PICKABLE_TOO))
        m_aObjectMaps[MAP_PICKABLE][nID] = pObject;
    if (dwFlags & FLAG_CAMERA_FADE)
        m_aObjectMaps[MAP_CAMERA_FADE][nID] = pObject;
    if (dwFlags & FLAG_PORTAL)
        m_aObjectMaps[MAP_PORTAL][nID] = pObject;
    if (dwFlags & FLAG_CAPSULE)
        m_aObjectMaps[MAP_CAPSULE][nID] = pObject;
    if (pObject->m_nRefCount == 1)
    {
        if (dwFlags & FLAG_APPEAR)
            m_aObjectMaps[MAP_APPEAR][nID] = pObject;
        if (dwFlags & FLAG_DISAPPEAR)
            m_aObjectMaps[MAP_DISAPPEAR][nID] = pObject;
    }
    m_aObjectMaps[MAP_ALL][nID] = pObject;
}

bool CsGBTerrainLeaf::AddObjectByBound(CsGBObject* pObject)
{
    AddObject(pObject);
    return true;
}

CsGBObject* CsGBTerrainLeaf::FindObject(int32_t nID) const
{
    const auto it = m_aObjectMaps[MAP_ALL].find(nID);
    return it == m_aObjectMaps[MAP_ALL].end() ? nullptr : it->second;
}

CsGBObject* CsGBTerrainLeaf::FindObjectByNode(const NiNode* pNode) const
{
    for (const auto& kEntry : m_aObjectMaps[MAP_ALL])
        if (kEntry.second->GetNode() == pNode)
            return kEntry.second;
    return nullptr;
}

void CsGBTerrainLeaf::RemoveObject(int32_t nID)
{
    const auto it = m_aObjectMaps[MAP_ALL].find(nID);
    if (it == m_aObjectMaps[MAP_ALL].end())
        return;
    CsGBObject* pObject = it->second;
    for (ObjectMap& kMap : m_aObjectMaps)
        kMap.erase(nID);
    pObject->DropRef();
}

void CsGBTerrainLeaf::MarkObjectsUnvisited()
{
    for (const auto& kEntry : m_aObjectMaps[MAP_ALL])
        kEntry.second->m_bVisit = 1;
}
