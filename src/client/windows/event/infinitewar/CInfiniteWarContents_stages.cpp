// The stage model's stages: the per-NPC cache filled from the infinite-war table, the monsters revealed
// by the stage results, the next stage's points and the map the war leads back to.
#include "client/windows/event/infinitewar/CInfiniteWarContents.h"

#include "client/object/CsC_ModelTable.h"
#include "client/object/CsC_World.h"
#include "client/table/CsInfiniteWarMng.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsMonsterMng_records.h"

#include <cwchar>

void CInfiniteWarContents::sStageMonster::Reveal(int32_t nID)
{
    nMonsterID = nID;
    const CsMonsterMng::sINFO* pMonster = g_pMonsterMng != nullptr ? g_pMonsterMng->FindMonster(nID) : nullptr;
    if (pMonster == nullptr)
        return;
    // The name sits in a fixed array; wcsnlen stops at the array's end, so a name that fills it
    // without a terminator is not read past.
    strName.assign(pMonster->szName, wcsnlen(pMonster->szName, std::size(pMonster->szName)));
    if (g_pModelTable != nullptr)
        strPortrait = g_pModelTable->GetLargeIconPath(static_cast<uint32_t>(pMonster->nModelId));
}

bool CInfiniteWarContents::LoadStageList(uint32_t nNpcID)
{
    // An NPC already in the cache is answered without touching the table, so its revealed monsters
    // stay as they are.
    if (m_kStageCache.count(nNpcID) != 0)
        return true;
    if (g_pInfiniteWarMng == nullptr)
        return false;
    const auto& kTable = g_pInfiniteWarMng->GetStageMap();
    const auto itGroup = kTable.find(static_cast<int32_t>(nNpcID));
    if (itGroup == kTable.end())
        return false;
    // The cache entry is made only once the table is known to hold the NPC. Made earlier, a failed
    // lookup would leave an empty map behind that the check at the top takes for a loaded one.
    StageMap& kStages = m_kStageCache[nNpcID];
    for (const auto& [nStage, kRecord] : itGroup->second) {
        sStageInfo kInfo;
        kInfo.nWinPoint = kRecord.nValue3;
        kInfo.nLosePoint = kRecord.nValue4;
        kStages.emplace(nStage, kInfo);
    }
    return true;
}

// The pointer leads into the cache itself, so RecordStageResult changes the stored stages through
// it. Loading another NPC does not move it, since std::map keeps its nodes in place; it ends when
// the entry is erased.
CInfiniteWarContents::StageMap* CInfiniteWarContents::FindStageMap(uint32_t nNpcID)
{
    if (!LoadStageList(nNpcID))
        return nullptr;
    const auto it = m_kStageCache.find(nNpcID);
    return it != m_kStageCache.end() ? &it->second : nullptr;
}

const CInfiniteWarContents::StageMap* CInfiniteWarContents::GetStageList()
{
    return FindStageMap(ActiveNpcID());
}

const CInfiniteWarContents::sStageInfo* CInfiniteWarContents::FindStage(int32_t nStage)
{
    const StageMap* pStages = GetStageList();
    if (pStages == nullptr)
        return nullptr;
    const auto it = pStages->find(nStage);
    return it != pStages->end() ? &it->second : nullptr;
}

const CInfiniteWarContents::sStageMonster* CInfiniteWarContents::FindStageMonster(int32_t nStage)
{
    const sStageInfo* pStage = FindStage(nStage);
    return pStage != nullptr ? &pStage->kMonster : nullptr;
}

int32_t CInfiniteWarContents::GetNextStageWinPoint()
{
    const sStageInfo* pStage = FindStage(m_nNextStage);
    return pStage != nullptr ? pStage->nWinPoint : 0;
}

int32_t CInfiniteWarContents::GetNextStageLosePoint()
{
    const sStageInfo* pStage = FindStage(m_nNextStage);
    return pStage != nullptr ? pStage->nLosePoint : 0;
}

// Without a stage map the answer is true, so SendLeave is not held back for an NPC that has no
// stages.
bool CInfiniteWarContents::IsAllStagesRevealed()
{
    const StageMap* pStages = GetStageList();
    if (pStages == nullptr)
        return true;
    for (const auto& kEntry : *pStages) {
        if (kEntry.second.kMonster.nMonsterID == 0)
            return false;
    }
    return true;
}

void CInfiniteWarContents::RecordStageResult(int32_t nStage, int32_t nMonsterID)
{
    StageMap* pStages = FindStageMap(ActiveNpcID());
    if (pStages == nullptr)
        return;
    const auto it = pStages->find(nStage);
    if (it == pStages->end())
        return;
    it->second.kMonster.Reveal(nMonsterID);
    m_nCurrentStage = nStage;
    m_nNextStage = nStage + 1;
    // The map's size serves as the last stage's number, which holds for stages numbered from 1
    // without gaps. With 10 stages, a result for stage 9 gives next stage 10, and 10 < 10 is
    // false, so it stays; a result for stage 10 gives 11, and 10 < 11 turns it into -1.
    if (static_cast<uint32_t>(pStages->size()) < static_cast<uint32_t>(m_nNextStage))
        m_nNextStage = -1;
}

std::wstring CInfiniteWarContents::GetReturnMapName() const
{
    if (g_pMapListMng == nullptr)
        return {};
    // The map record's int32 at offset 656 names the map it leads back to.
    const CsMapListMng::sMAP* pMap = g_pMapListMng->FindMap(static_cast<int32_t>(CsC_GetWorld().GetMapID()));
    // An unknown current map gives a null record here and ends in the same empty name as an
    // unknown return map.
    const CsMapListMng::sMAP* pReturn = pMap != nullptr ? g_pMapListMng->FindMap(pMap->nCol8) : nullptr;
    if (pReturn == nullptr)
        return {};
    return std::wstring(pReturn->szName, wcsnlen(pReturn->szName, std::size(pReturn->szName)));
}
