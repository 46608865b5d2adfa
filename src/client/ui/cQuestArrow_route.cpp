// The quest arrow's targets on the current map and the route search over the portal table.

#include "client/ui/cQuestArrow.h"

#include "client/shell/event/GameEventMng.h"
#include "client/table/CsMapMonsterMng.h"
#include "client/table/CsMapNpcMng.h"
#include "client/table/CsMapPortalMng.h"
#include "client/table/CsMapRegionMng.h"
#include "client/ui/IWorldView.h"

#include <cfloat>
#include <cmath>

namespace {

// What the route search reads of a portal record: where it stands on its own map and the map it leads to.
NiPoint3 PortalPos(const CsMapPortalMng::sPORTAL_ENTRY& kPortal)
{
    return {static_cast<float>(kPortal.kInfo.nCol3), static_cast<float>(kPortal.kInfo.nCol4), 0.0f};
}

int32_t PortalDestination(const CsMapPortalMng::sPORTAL_ENTRY& kPortal)
{
    return kPortal.kInfo.nTriggerKey;
}

// The reach radius of a spawn point.
int32_t SpawnRadius(const CsMapMonsterMng::sINFO& kSpawn)
{
    return kSpawn.aCol4[0];
}

// The portals of a map, or null when it has none (the table keeps no empty groups for us).
const CsMapPortalMng::PortalGroup* PortalsOf(int32_t nMapID)
{
    if (g_pMapPortalMng == nullptr)
        return nullptr;
    const auto& kGroups = g_pMapPortalMng->GetGroupMap();
    const auto it = kGroups.find(static_cast<uint32_t>(nMapID));
    return it != kGroups.end() && !it->second.empty() ? &it->second : nullptr;
}

// The spawn points of a monster on a map, or null.
const CsMapMonsterMng::PlacementList* SpawnsOf(int32_t nMonsterID, int32_t nMapID)
{
    if (g_pMapMonsterMng == nullptr)
        return nullptr;
    const CsMapMonsterMng::MonsterMaps* pMaps = g_pMapMonsterMng->GetMonsterMaps(nMonsterID);
    if (pMaps == nullptr)
        return nullptr;
    const auto it = pMaps->find(static_cast<uint32_t>(nMapID));
    return it != pMaps->end() ? &it->second : nullptr;
}

// Leaves z out, because positions built from the tables have z 0 while a character's position can
// carry a height.
float Flat(const NiPoint3& a, const NiPoint3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

NiPoint3 cQuestArrow::AskTargetPoint()
{
    float afPoint[2] = {0.0f, 0.0f};  // the default point
    // The array is read back directly after the call, so a handler has to write x and y before it
    // returns.
    FireGameEvent(EVENT_TARGET_POINT, afPoint);
    return {afPoint[0], afPoint[1], 0.0f};
}

// Makes the target itself the waypoint, so the arrow points straight at it. When a lookup finds
// nothing, position, waypoint and radius stay as they were.
void cQuestArrow::SetTargetOnMap()
{
    if (m_pTarget == nullptr)
        return;
    sTARGET& kTarget = *m_pTarget;
    UI::IWorldView& kWorld = UI::GetWorldView();
    switch (kTarget.nType) {
    case TARGET_NPC:
    case TARGET_NPC_WIDE: {
        const CsMapNpcMng::sMAP_NPC* pNpc =
            g_pMapNpcMng != nullptr ? g_pMapNpcMng->FindPlacement(static_cast<uint32_t>(kTarget.nID)) : nullptr;
        if (pNpc != nullptr) {
            kTarget.kPos = {static_cast<float>(pNpc->nX), static_cast<float>(pNpc->nY), 0.0f};
            m_kWaypoint = kTarget.kPos;
            kTarget.nRadius = kTarget.nType == TARGET_NPC ? kNpcRadius : kWideRadius;
        }
        break;
    }
    case TARGET_MONSTER: {
        const CsMapMonsterMng::PlacementList* pSpawns = SpawnsOf(kTarget.nID, static_cast<int32_t>(kWorld.GetCurrentMapID()));
        if (pSpawns == nullptr)
            break;
        // The nearest spawn is chosen from where the tamer stands now. Update does not choose
        // again, so the arrow keeps to this spawn until the route is next updated.
        const NiPoint3 kTamer = kWorld.GetOwnCharacters().kTamerPos;
        float fNearest = FLT_MAX;
        for (const CsMapMonsterMng::sINFO& kSpawn : *pSpawns) {
            const NiPoint3 kPos(static_cast<float>(kSpawn.nX), static_cast<float>(kSpawn.nY), 0.0f);
            const float fDistance = Flat(kPos, kTamer);
            // The first spawn always beats FLT_MAX; of two equally near ones the earlier in the
            // list stays.
            if (fDistance < fNearest) {
                fNearest = fDistance;
                kTarget.kPos = kPos;
                m_kWaypoint = kPos;
                kTarget.nRadius = SpawnRadius(kSpawn);
            }
        }
        break;
    }
    case TARGET_MAP:
        // Reach destroys the object kTarget refers to, so this case leaves the method at once.
        Reach();
        return;
    case TARGET_POINT:
        if (kWorld.HasPlayerData()) {
            kTarget.kPos = AskTargetPoint();
            m_kWaypoint = kTarget.kPos;
            kTarget.nRadius = kWideRadius;
        }
        break;
    default:
        break;
    }
    // With the target as waypoint nothing remains beyond it; a value left from an earlier portal
    // route would be added to the distance shown.
    m_fRouteRemainder = 0.0f;
}

// Off the target's map, each portal of the current map is tried as the first step, and the
// smallest sum of the walk to it and the route beyond wins. A portal 2000 away with 5000 beyond
// (7000) loses to one 4000 away with 1000 beyond (5000). If no portal leads to the target, the
// waypoint is left unchanged.
void cQuestArrow::UpdateRoute()
{
    if (m_pTarget == nullptr)
        return;
    if (IsTargetOnCurrentMap()) {
        SetTargetOnMap();
        return;
    }
    UI::IWorldView& kWorld = UI::GetWorldView();
    const int32_t nCurrent = static_cast<int32_t>(kWorld.GetCurrentMapID());
    const CsMapPortalMng::PortalGroup* pPortals = PortalsOf(nCurrent);
    if (pPortals == nullptr)
        return;
    const NiPoint3 kTamer = kWorld.GetOwnCharacters().kTamerPos;
    float fBest = FLT_MAX;
    for (const auto& kEntry : *pPortals) {
        const CsMapPortalMng::sPORTAL_ENTRY& kPortal = *kEntry.second;
        float fLength = 0.0f;
        if (FindRoute(PortalDestination(kPortal), nCurrent, fLength)) {
            const float fTotal = Flat(kTamer, PortalPos(kPortal)) + fLength;
            if (fTotal < fBest) {
                fBest = fTotal;
                // Only the part beyond the portal is stored, since Update measures the walk to the
                // portal anew each frame and the text adds the two.
                m_fRouteRemainder = fLength;
                m_kWaypoint = PortalPos(kPortal);
            }
        }
        // FindRoute leaves its entries in the list. Without clearing them, maps passed on the way
        // from one portal would block the search from the next.
        m_kVisited.clear();
    }
}

// Each call handles one map. On the target's map it adds the stretch from the entry portal to the
// target; on another map it recurses through the onward portals and keeps the shortest result.
// fLength is added to, not set, so callers start it at 0. A map without portals gives false, even
// when it is the target's map.
bool cQuestArrow::FindRoute(int32_t nMapID, int32_t nFromMapID, float& fLength)
{
    if (m_pTarget == nullptr || nMapID < 1)
        return false;
    const CsMapPortalMng::PortalGroup* pPortals = PortalsOf(nMapID);
    if (pPortals == nullptr)
        return false;
    // Recorded before going deeper, because the calls below check the second value, the map that
    // was left, to notice a ring.
    m_kVisited.emplace_back(nMapID, nFromMapID);
    sTARGET& kTarget = *m_pTarget;

    // The portal of this map through which the route came in.
    const CsMapPortalMng::sPORTAL_ENTRY* pEntry = nullptr;
    // Stays null when no portal here leads back, as after a one-way entry.
    for (const auto& kEntry : *pPortals) {
        if (PortalDestination(*kEntry.second) == nFromMapID) {
            pEntry = kEntry.second.get();
            break;
        }
    }

    bool bFound = false;
    float fBestSub = 0.0f;
    for (const auto& kEntry : *pPortals) {
        const CsMapPortalMng::sPORTAL_ENTRY& kPortal = *kEntry.second;
        const int32_t nDestination = PortalDestination(kPortal);
        // A portal that leads to its own map is no step of a route.
        if (nDestination == nMapID)
            continue;
        if (nMapID == kTarget.nMapID) {
            // Arriving is enough for a map target, so this map adds no length.
            if (kTarget.nType == TARGET_MAP)
                return true;
            // The portal leading back to the previous map marks where the player will appear, and
            // the last stretch is measured from there.
            if (nDestination != nFromMapID)
                continue;
            const NiPoint3 kEntryPos = PortalPos(kPortal);
            if (kTarget.nType == TARGET_MONSTER) {
                // Adds the distance to fLength itself and also stores the spawn's position and
                // radius in the target.
                FindNearestSpawn(kEntryPos.x, kEntryPos.y, fLength);
                return true;
            }
            if (kTarget.nType == TARGET_NPC) {
                const CsMapNpcMng::sMAP_NPC* pNpc =
                    g_pMapNpcMng != nullptr ? g_pMapNpcMng->FindPlacement(static_cast<uint32_t>(kTarget.nID)) : nullptr;
                if (pNpc != nullptr)
                    kTarget.kPos = {static_cast<float>(pNpc->nX), static_cast<float>(pNpc->nY), 0.0f};
            } else if (kTarget.nType == TARGET_POINT) {
                kTarget.kPos = AskTargetPoint();
            } else if (kTarget.nType == TARGET_NPC_WIDE && kTarget.nID == 0 && g_pMapRegionMng != nullptr) {
                // Only the first region of list 0 names a place; other ids keep the target where it was.
                const CsMapRegionMng::RegionList& kRegions = g_pMapRegionMng->GetRegionList(0);
                if (!kRegions.empty())
                    kTarget.kPos = {static_cast<float>(kRegions.front().nCenterX),
                                    static_cast<float>(kRegions.front().nCenterY), 0.0f};
            }
            fLength += Flat(kEntryPos, kTarget.kPos);
            return true;
        }
        // Going straight back to the map just left cannot shorten a route.
        if (nDestination == nFromMapID)
            continue;
        // Stops endless recursion where maps form a ring. Starting on map 1 with links 1 to 2, 2
        // to 3 and 3 to 1, the call for map 3 finds 1 among the maps already left and returns.
        for (const auto& kVisited : m_kVisited) {
            if (kVisited.second == nDestination)
                return false;
        }
        // A separate sum for each portal, so that whatever a failed branch added is dropped with
        // it.
        float fSub = 0.0f;
        if (!FindRoute(nDestination, nMapID, fSub))
            continue;
        // The walk across this map runs from the entry portal to the onward one. Without an entry
        // portal both ends are the same point and the walk counts as 0.
        const NiPoint3 kWalkFrom = pEntry != nullptr ? PortalPos(*pEntry) : PortalPos(kPortal);
        const float fCandidate = Flat(kWalkFrom, PortalPos(kPortal)) + fSub;
        // fBestSub 0 means no candidate yet. Adding only the difference keeps just the best
        // candidate in fLength: a first one of 5000 adds 5000, and a later one of 3000 adds -2000,
        // leaving 3000.
        if (fCandidate < fBestSub || fBestSub == 0.0f) {
            fLength += fCandidate - fBestSub;
            fBestSub = fCandidate;
        }
        bFound = true;
    }
    return bFound;
}

void cQuestArrow::FindNearestSpawn(float x, float y, float& fLength)
{
    if (m_pTarget == nullptr)
        return;
    // Looks on the target's map, whereas SetTargetOnMap looks on the current one, since the route
    // search runs while the player is still elsewhere.
    const CsMapMonsterMng::PlacementList* pSpawns = SpawnsOf(m_pTarget->nID, m_pTarget->nMapID);
    if (pSpawns == nullptr)
        return;
    const NiPoint3 kFrom(x, y, 0.0f);
    float fNearest = 2147483648.0f;
    for (const CsMapMonsterMng::sINFO& kSpawn : *pSpawns) {
        const NiPoint3 kPos(static_cast<float>(kSpawn.nX), static_cast<float>(kSpawn.nY), 0.0f);
        const float fDistance = Flat(kPos, kFrom);
        if (fDistance < fNearest) {
            fNearest = fDistance;
            m_pTarget->kPos = kPos;
            m_pTarget->nRadius = SpawnRadius(kSpawn);
        }
    }
    fLength += fNearest;
}
