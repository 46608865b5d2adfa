#include "client/windows/quest/cQuestFindWay.h"

#include "client/table/CsMapMonsterMng.h"
#include "client/table/CsMapNpcMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsNpcMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cQuestArrow.h"
#include "client/ui/cWindow.h"

namespace {

// Condition types and the target they name.
enum eCONDITION : int32_t {
    COND_MONSTER = 0,        // the monster of the target id
    COND_ITEM_FROM = 1,      // the monster of the extra value
    COND_NPC = 4,            // the NPC of the target id
    COND_NPC_EXTRA = 6,      // the NPC of the extra value
    COND_MONSTER_EXTRA = 7,  // the monster of the extra value
};

} // namespace

bool cQuestFindWay::Setup(int32_t nTargetID, int32_t nConditionType, int32_t nExtraValue)
{
    switch (nConditionType) {
    case COND_MONSTER: return SetupMonster(nTargetID);
    case COND_ITEM_FROM:
    case COND_MONSTER_EXTRA: return SetupMonster(nExtraValue);
    case COND_NPC: return SetupNpc(nTargetID);
    case COND_NPC_EXTRA: return SetupNpc(nExtraValue);
    default: return false;
    }
}

bool cQuestFindWay::SetupNpc(int32_t nNpcID)
{
    if (g_pMapNpcMng == nullptr || g_pNpcMng == nullptr)
        return false;
    const CsMapNpcMng::sMAP_NPC* pPlace = g_pMapNpcMng->FindPlacement(static_cast<uint32_t>(nNpcID));
    if (pPlace == nullptr || (pPlace->nX == 0 && pPlace->nY == 0))
        return false;
    const CsNpcMng::sNPC* pNpc = FindRecord(g_pNpcMng->GetNpcMap(), static_cast<uint32_t>(nNpcID));
    if (pNpc == nullptr)
        return false;
    m_nKind = KIND_NPC;
    m_nTargetID = nNpcID;
    m_nMapID = pNpc->nMapID;
    m_szName = pNpc->szName;
    return true;
}

bool cQuestFindWay::SetupMonster(int32_t nMonsterID)
{
    if (g_pMonsterMng == nullptr || g_pMapMonsterMng == nullptr)
        return false;
    const CsMonsterMng::sINFO* pMonster = g_pMonsterMng->FindMonster(nMonsterID);
    const CsMapMonsterMng::MonsterMaps* pMaps = g_pMapMonsterMng->GetMonsterMaps(nMonsterID);
    if (pMonster == nullptr || pMaps == nullptr || pMaps->empty())
        return false;
    // The first (lowest) map of the monster's spawns; a spawn at (0, 0) there names no place to go.
    const auto& [nMapID, kSpawns] = *pMaps->begin();
    for (const CsMapMonsterMng::sINFO& kSpawn : kSpawns) {
        if (kSpawn.nMonsterId == nMonsterID && kSpawn.nX == 0 && kSpawn.nY == 0)
            return false;
    }
    m_nKind = KIND_MONSTER;
    m_nTargetID = nMonsterID;
    m_nMapID = static_cast<int32_t>(nMapID);
    m_szName = pMonster->szName;
    return true;
}

void cQuestFindWay::OnFindWayClick(UI::UIEventMng* pSender, void*)
{
    auto* pButton = dynamic_cast<cWindow*>(pSender);
    const auto* pRecord = pButton != nullptr ? dynamic_cast<const cQuestFindWay*>(pButton->GetUserData()) : nullptr;
    if (pRecord == nullptr || g_pQuestArrow == nullptr)
        return;
    // The button may be deleted by what the arrow or the zone map do: work on a copy.
    const std::wstring szName = pRecord->m_szName;
    const int32_t nTargetID = pRecord->m_nTargetID;
    const int32_t nMapID = pRecord->m_nMapID;
    const int32_t nKind = pRecord->m_nKind;
    if (!g_pQuestArrow->SetArrow(nTargetID, nMapID, nKind, szName.c_str()) || g_pGameIF == nullptr)
        return;
    if (g_pGameIF->IsShowWindow(WT_ZONE_MAP))
        g_pGameIF->CloseWindow(WT_ZONE_MAP);
    g_pGameIF->OpenWindow(WT_ZONE_MAP, 0, 0, true);
}
