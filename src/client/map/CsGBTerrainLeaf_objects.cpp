/*
 * Keeps the objects of a leaf in maps keyed by id and runs the passes over them. MAP_ALL holds
 * each object and stands for the leaf's one reference to it; the other maps are subsets chosen by
 * user flags when the object is added. The appear and disappear maps are waiting lists that
 * SettleWaiting empties as quest conditions are met. One object may stand on several leaves, so
 * the refresh passes use a mark on the object itself to handle it once.
 */
#include "client/map/CsGBTerrainLeaf.h"

#include "client/map/CsGBObject.h"
#include "client/map/sUDD.h"
#include "client/map/sUSER_DEFINE.h"

namespace {

// Flag words of the user-define record that sort an object into a leaf's maps.
constexpr uint32_t FLAG_PICKABLE = 0x800;
constexpr uint32_t FLAG_PICKABLE_TOO = 0x20000;
// Two bits, 0x10 and 0x20; either one is enough.
constexpr uint32_t FLAG_CAMERA_FADE = 0x30;
constexpr uint32_t FLAG_PORTAL = 0x400;
constexpr uint32_t FLAG_CAPSULE = 0x4000;
constexpr uint32_t FLAG_APPEAR = 0x4000000;
constexpr uint32_t FLAG_DISAPPEAR = 0x8000000;
// Objects with any of these are updated elsewhere, not by the hidden-object pass.
constexpr uint32_t FLAG_ALWAYS_UPDATED = 0x1 | 0x400000 | 0x10000000;

} // namespace

// An id that is already present is ignored without taking a reference, so the first object under
// an id stays.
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
    // A count of 1 after the AddRef above means that no one else holds the object yet. If it is
    // added to two leaves, the first sees 1 and puts it on the waiting lists, while the second
    // sees 2 and skips them, so the object waits in one place and is not hidden again.
    if (pObject->m_nRefCount == 1)
    {
        if (dwFlags & FLAG_APPEAR)
        {
            m_aObjectMaps[MAP_APPEAR][nID] = pObject;
            // Hidden until its quest conditions hold (OnQuestCompleted, the map's quest pass).
            pObject->m_bShow = 0;
        }
        if (dwFlags & FLAG_DISAPPEAR)
            m_aObjectMaps[MAP_DISAPPEAR][nID] = pObject;
    }
    // Every object goes here whatever its flags, because the duplicate test, lookup and release
    // all rely on this map.
    m_aObjectMaps[MAP_ALL][nID] = pObject;
}

// A leaf has no children to choose between, so the bound is not tested and the object is taken as
// it is.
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
    // The maps are keyed by id, so finding an object by node has to walk them all.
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
    // The pointer is copied out first, because the erase below invalidates the iterator. The
    // reference is dropped last, when no map points to the object any more, as that may be the
    // final one.
    CsGBObject* pObject = it->second;
    for (ObjectMap& kMap : m_aObjectMaps)
        kMap.erase(nID);
    pObject->DropRef();
}

void CsGBTerrainLeaf::MarkObjectsUnvisited()
{
    // A mark of 1 means still to be handled. Set it on all leaves before a refresh pass: the first
    // leaf to reach a shared object clears it, and the others then skip that object.
    for (const auto& kEntry : m_aObjectMaps[MAP_ALL])
        kEntry.second->m_bVisit = 1;
}

void CsGBTerrainLeaf::UpdateObjects(float fTime)
{
    for (const auto& kEntry : m_aObjectMaps[MAP_ALL])
        kEntry.second->Update(fTime, true);
}

void CsGBTerrainLeaf::UpdateHiddenObjectsExcept(float fTime, CsGBObject* pExcept)
{
    for (const auto& kEntry : m_aObjectMaps[MAP_ALL])
    {
        CsGBObject* pObject = kEntry.second;
        // One bit of the mask is enough to leave the object out. A null pExcept excludes nothing.
        if (pObject != pExcept && !(pObject->GetUserFlags() & FLAG_ALWAYS_UPDATED))
            pObject->Update(fTime, false);
    }
}

void CsGBTerrainLeaf::RefreshObjectTextures()
{
    for (const auto& kEntry : m_aObjectMaps[MAP_ALL])
    {
        if (!kEntry.second->m_bVisit)
            continue;
        kEntry.second->m_bVisit = 0;
        kEntry.second->ApplyTextureFilter();
    }
}

void CsGBTerrainLeaf::RefreshShaders()
{
    // The leaf's own material does not depend on the visit marks, so it is selected on each call.
    SelectMaterialForDetail();
    for (const auto& kEntry : m_aObjectMaps[MAP_ALL])
    {
        if (!kEntry.second->m_bVisit)
            continue;
        kEntry.second->m_bVisit = 0;
        kEntry.second->ApplyDarkMapShader();
    }
}

void CsGBTerrainLeaf::SettleWaiting(bool bCompleted, int32_t nQuestID)
{
    struct Waiting { eOBJECT_MAP eMap; int32_t nType; uint8_t bShow; };
    // Each row gives the map to scan, the quest record to look for and the show value to set once
    // its condition is met.
    constexpr Waiting WAITING[] = {{MAP_APPEAR, UDD_QUEST_ON, 1}, {MAP_DISAPPEAR, UDD_QUEST_OFF, 0}};
    for (const Waiting& kWaiting : WAITING)
    {
        ObjectMap& kMap = m_aObjectMaps[kWaiting.eMap];
        for (auto it = kMap.begin(); it != kMap.end();)
        {
            const sUSER_DEFINE* pUserDefine = it->second->GetUserDefine();
            auto* pQuest = pUserDefine ? static_cast<sUDD_QuestBase*>(pUserDefine->Find(kWaiting.nType)) : nullptr;
            // An object without the matching quest record is never met and stays in its map. The
            // quest id matters only when bCompleted is true.
            const bool bMet = pQuest && (bCompleted ? pQuest->CheckCompleted(nQuestID) : pQuest->CheckConditions());
            if (!bMet)
            {
                ++it;
                continue;
            }
            // The show value is set before the erase, which ends the iterator's life; erase
            // returns the next entry. The object itself lives on through MAP_ALL, but it is not
            // tested again, so this change happens once.
            it->second->m_bShow = kWaiting.bShow;
            it = kMap.erase(it);
        }
    }
}

void CsGBTerrainLeaf::OnQuestCompleted(int32_t nQuestID)
{
    SettleWaiting(true, nQuestID);
}

void CsGBTerrainLeaf::CheckConditions()
{
    SettleWaiting(false, 0);
}

void CsGBTerrainLeaf::AttachLightToObjects(CsGBLight* pLight)
{
    for (const auto& kEntry : m_aObjectMaps[MAP_ALL])
        kEntry.second->AttachLight(pLight);
}

void CsGBTerrainLeaf::DetachLightFromObjects(CsGBLight* pLight)
{
    for (const auto& kEntry : m_aObjectMaps[MAP_ALL])
        kEntry.second->DetachLight(pLight);
}

void CsGBTerrainLeaf::ClearObjectPickMarks()
{
    for (const auto& kEntry : m_aObjectMaps[MAP_ALL])
        kEntry.second->m_bPicked = 0;
}

void CsGBTerrainLeaf::ClearPickableMarks()
{
    for (const auto& kEntry : m_aObjectMaps[MAP_PICKABLE])
        kEntry.second->m_bPicked = 0;
}

void CsGBTerrainLeaf::ClearPickMarks()
{
    // Clears the two maps that the camera and ground picks walk; ClearObjectPickMarks covers the
    // objects outside them as well.
    ClearPickableMarks();
    for (const auto& kEntry : m_aObjectMaps[MAP_CAPSULE])
        kEntry.second->m_bPicked = 0;
}
