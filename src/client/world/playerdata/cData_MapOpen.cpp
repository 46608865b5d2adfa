/*
 * Keeps two sets of opened map regions and answers from them whether a map or a world is opened.
 * Map ids are first turned into set indexes through the map list, and a negative index means there
 * is no set to use. A server update moves the current set to the previous one before replacing it.
 * OpenRegion and OpenMap write to the current set only, while the achievement checks read the
 * previous one, so a map opened locally still counts as new until the next update.
 */
#include "client/world/playerdata/cData_MapOpen.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_World.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsWorldMapMng.h"
#include "client/world/playerdata/CDataMng.h"

#include <cstring>

namespace {

// The map index of a map id, or -1 when the map list lacks the map or its index lies outside the sets
// (server data never reaches cMapRegion's report box).
int32_t MapIndex(int32_t nMapId)
{
    if (g_pMapListMng == nullptr || !g_pMapListMng->HasMap(nMapId))
        return -1;
    const int32_t nIndex = g_pMapListMng->GetOpenIndex(nMapId);
    // Only the upper bound is tested; a negative index passes through, and callers treat anything
    // below 0 as no map.
    return nIndex < nLimit::Map ? nIndex : -1;
}

} // namespace

cData_MapOpen::cData_MapOpen()
{
    std::memset(m_kOpened.GetBytes(), 0, nLimit::Map);
    std::memset(m_kPrevious.GetBytes(), 0, nLimit::Map);
}

void cData_MapOpen::TakeServerUpdate(const uint8_t* pBytes)
{
    if (pBytes == nullptr)
        return;
    // The old state has to be saved before the next copy overwrites it. The caller's buffer must
    // hold nLimit::Map bytes.
    std::memcpy(m_kPrevious.GetBytes(), m_kOpened.GetBytes(), nLimit::Map);
    std::memcpy(m_kOpened.GetBytes(), pBytes, nLimit::Map);
    if (m_nFirstUpdate != 1)
        return;
    // On the first update both sets become equal, so maps the server already lists as opened do
    // not set off the achievement checks.
    std::memcpy(m_kPrevious.GetBytes(), m_kOpened.GetBytes(), nLimit::Map);
    m_nFirstUpdate = 0;
}

void cData_MapOpen::OpenRegion(int32_t nRegion)
{
    const int32_t nIndex = MapIndex(static_cast<int32_t>(CsC_GetWorld().GetMapID()));
    // A map without an index counts as not opened before, so the checks are fired for it too,
    // although no region can be opened.
    if ((nIndex < 0 || !m_kPrevious.IsOpened(nIndex))) {
        for (uint32_t nCheck = kAchieveFirst; nCheck <= kAchieveLast; ++nCheck) {
            uint32_t aPayload[3] = {nCheck, 0, 0};
            FireGameEvent(GE_ACHIEVE_CHECK, aPayload);
        }
    }
    if (nIndex < 0 || nRegion < 0 || nRegion >= nLimit::Region)
        return;
    if (!m_kOpened.SetOpenRegion(nIndex, nRegion))
        return;
    // Without a game connection the region stays opened locally, but neither the report nor the
    // quest checks below take place.
    if (net::g_pGame == nullptr)
        return;
    net::g_pGame->SendOpenRegion(static_cast<uint8_t>(nRegion));
    // A newly opened region may be what a quest waits for.
    if (g_pDataMng != nullptr) {
        g_pDataMng->GetQuest().RecheckPreconditions();
        g_pDataMng->GetQuest().CheckConditions(cData_Quest::kAllKinds);
    }
}

bool cData_MapOpen::OpenMap(int32_t nMapId)
{
    const int32_t nIndex = MapIndex(nMapId);
    return nIndex >= 0 && m_kOpened.SetOpenMap(nIndex);
}

bool cData_MapOpen::IsOpened(int32_t nMapId) const
{
    const int32_t nIndex = MapIndex(nMapId);
    return nIndex >= 0 && m_kOpened.IsOpened(nIndex);
}

bool cData_MapOpen::IsWorldOpened(uint16_t nWorldId) const
{
    const CsWorldMapMng::sWORLD* pWorld = g_pWorldMapMng != nullptr ? g_pWorldMapMng->GetWorld(nWorldId) : nullptr;
    if (pWorld == nullptr)
        return false;
    // One opened area is enough; null entries in the area list are passed over.
    for (const CsWorldMapMng::sAREA* pArea : pWorld->GetAreaList())
        if (pArea != nullptr && IsOpened(pArea->nAreaId))
            return true;
    return false;
}
