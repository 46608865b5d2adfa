/*
 * Keeps a list of pooled marks for the NPCs placed on one map and picks the icon cell a mark
 * shows. BuildMapNpcMarks hands the list's old marks back to the shared pool, takes one per
 * placement and fills it from the tables and the NPC manager; GetNpcMapIcon later works from such
 * a filled mark. The pool has to exist before a build, otherwise the list just ends up empty.
 */
#include "client/windows/quest/map/MapNpcMarks.h"

#include "client/table/CsMapNpcMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/world/characters/CNpc.h"
#include "client/world/characters/CNpcMng.h"

#include <iterator>
#include <utility>

cMapNpcMarkPool* g_pMapNpcMarkPool = nullptr;

namespace {

struct sICON_ROW
{
    uint32_t nKey;
    int nIcon;
};

constexpr sICON_ROW kQuestMarkIcons[] = {
    {MAP_MARK_COMPLETE, 1}, {MAP_MARK_MAIN, 10}, {MAP_MARK_SUB, 0}, {MAP_MARK_EVENT, 12}, {MAP_MARK_REPEAT, 11},
};

// NPC types 0 to 22; every type past the table has no icon.
constexpr int kNpcTypeIcons[] = {
    kNoMapIcon, kNoMapIcon, 3,  6,  4,  5,          7,          13,         14,         3,          15, 16,
    kNoMapIcon, kNoMapIcon, 3,  15, kNoMapIcon, kNoMapIcon, kNoMapIcon, kNoMapIcon, 7,          7,  kNoMapIcon,
};

} // namespace

sINTERFACE_PART_HANDLERS cMapNpcMarkPool::PartHandlers()
{
    sINTERFACE_PART_HANDLERS kHandlers;
    kHandlers.Create = &CreateMapNpcMarkPool;
    kHandlers.Destroy = &DestroyMapNpcMarkPool;
    return kHandlers;
}

void cMapNpcMarkPool::ReleaseAll(MapNpcMarkList& kList)
{
    for (sMapNpcMark* pMark : kList)
        Release(pMark);
    kList.clear();
}

void CreateMapNpcMarkPool()
{
    if (g_pMapNpcMarkPool != nullptr)
        return;
    g_pMapNpcMarkPool = new cMapNpcMarkPool;
    g_pMapNpcMarkPool->Grow();
}

void DestroyMapNpcMarkPool()
{
    // The global is null before the pool is deleted, so a list released afterwards takes the
    // clear-only path of ReleaseMapNpcMarks and leaves its freed marks alone.
    delete std::exchange(g_pMapNpcMarkPool, nullptr);
}

void ReleaseMapNpcMarks(MapNpcMarkList& kList)
{
    if (g_pMapNpcMarkPool != nullptr)
        g_pMapNpcMarkPool->ReleaseAll(kList);
    else
        kList.clear();
}

void BuildMapNpcMarks(uint32_t nMapID, MapNpcMarkList& kList, bool bQuestOnly)
{
    ReleaseMapNpcMarks(kList);
    if (g_pMapNpcMarkPool == nullptr || g_pMapNpcMng == nullptr)
        return;
    for (const auto& [nNpcID, pPlacement] : g_pMapNpcMng->GetNpcList(nMapID)) {
        // A reused mark may still hold an earlier map's values, so all four fields are written
        // below, with null where a lookup finds nothing.
        sMapNpcMark* pMark = g_pMapNpcMarkPool->Acquire();
        pMark->pRecord = g_pNpcMng != nullptr ? FindRecord(g_pNpcMng->GetNpcMap(), nNpcID) : nullptr;
        pMark->x = static_cast<float>(pPlacement->nX);
        pMark->y = static_cast<float>(pPlacement->nY);
        pMark->pNpc = g_pNpcObjMng != nullptr ? g_pNpcObjMng->GetNpc(nNpcID) : nullptr;
        if (!bQuestOnly || (pMark->pNpc != nullptr && pMark->pNpc->GetQuestMarkRecord() != nullptr))
            kList.push_back(pMark);
        else
            g_pMapNpcMarkPool->Release(pMark);
    }
}

int GetQuestMarkMapIcon(uint32_t nMark)
{
    // Whole values are compared, not bits: 16 gives icon 10, while 48 (16 + 32) matches no row.
    for (const sICON_ROW& kRow : kQuestMarkIcons)
        if (kRow.nKey == nMark)
            return kRow.nIcon;
    return kNoMapIcon;
}

int GetNpcTypeMapIcon(int32_t nNpcType)
{
    constexpr int32_t nTypes = static_cast<int32_t>(std::size(kNpcTypeIcons));
    // Type 6 gives icon 7; -1 and 23 fail the range test before the table is read.
    return nNpcType >= 0 && nNpcType < nTypes ? kNpcTypeIcons[nNpcType] : kNoMapIcon;
}

int GetNpcMapIcon(const sMapNpcMark& kMark, eMAP_ICON_USE eUse)
{
    if (kMark.pRecord == nullptr || kMark.pNpc == nullptr || kMark.pRecord->nCol3 == kNpcHiddenOnMap)
        return kNoMapIcon;
    if (!kMark.pNpc->IsShown())
        return kNoMapIcon;
    if (kMark.pNpc->IsQuestTalk())
        return kTalkTargetIcon;
    // Icon 0 is a real cell (MAP_MARK_SUB), hence the test against kNoMapIcon; a quest value
    // without a row falls through to the type icon.
    if (const uint32_t* pQuest = kMark.pNpc->GetQuestMarkRecord(); pQuest != nullptr)
        if (const int nIcon = GetQuestMarkMapIcon(*pQuest); nIcon != kNoMapIcon)
            return nIcon;
    return eUse == MAP_ICON_MINI ? GetNpcTypeMapIcon(kMark.pRecord->nType) : kNoMapIcon;
}
