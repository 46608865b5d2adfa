// The seal collection model's grouping by region and map, the grade and stat rules, the totals and the
// card's paths and colour, all read from the seal table.
#include "client/windows/character/cZavoViruziContents.h"

#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsWorldMapMng.h"
#include "client/table/CsZavoViruziMng.h"
#include "client/table/RecordLookup.h"
#include "client/windows/common/HudRecords.h"
#include "client/world/playerdata/CDataMng.h"

namespace {

// Returns null both when the seal table is not loaded and when it has no record for the id, so
// callers need only one test. The model keeps seal ids signed while the table's keys are unsigned,
// and the cast is made here.
const CsZavoViruziMng::sMASTER_SEAL* SealRecord(int32_t nSealID)
{
    return g_pZavoViruziMng != nullptr ? g_pZavoViruziMng->FindSeal(static_cast<uint32_t>(nSealID)) : nullptr;
}

} // namespace

// Walks the table's filter tree, whose levels are region, map and seal, and adds one entry per
// triple. Nothing is cleared first: seals already registered keep their counts, and a fresh start
// needs Reset before it.
void cZavoViruziContents::BuildGroups()
{
    if (g_pZavoViruziMng == nullptr || g_pWorldMapMng == nullptr)
        return;
    for (const auto& [nFirst, kLevel1] : g_pZavoViruziMng->GetFilterMap()) {
        for (const auto& [nSecond, kLevel2] : kLevel1.mapLevel2) {
            for (const auto& kThird : kLevel2.mapFilter) {
                const auto nGroupID = static_cast<int32_t>(nFirst);
                const auto nMapID = static_cast<int32_t>(nSecond);
                const auto nSealID = static_cast<int32_t>(kThird.first);
                // A triple listed earlier must not raise the group's entry count a second time.
                if (IsSealInGroupMap(nGroupID, nMapID, nSealID))
                    continue;
                // The world name is looked up only when the group is new; later triples of the
                // region just raise the count. The reference stays valid while AddEntry fills the
                // group, as a std::map does not move its elements.
                auto [it, bNew] = m_mapGroup.try_emplace(nGroupID);
                sMapGroup& kGroup = it->second;
                if (bNew) {
                    kGroup.nGroupID = nGroupID;
                    kGroup.strName = g_pWorldMapMng->GetWorldName(static_cast<uint16_t>(nGroupID));
                    kGroup.nEntryCount = 1;
                } else {
                    ++kGroup.nEntryCount;
                }
                AddEntry(kGroup, nMapID, nSealID);
            }
        }
    }
}

// Puts the seal under its map and, on its first appearance anywhere, registers it in m_mapSeal.
// The map's seal count rises before the table record is looked up, so it also covers a listed seal
// without a record.
void cZavoViruziContents::AddEntry(sMapGroup& kGroup, int32_t nMapID, int32_t nSealID)
{
    if (IsSealInGroupMap(kGroup.nGroupID, nMapID, nSealID))
        return;
    auto [it, bNew] = kGroup.mapMap.try_emplace(nMapID);
    sMapInfo& kMap = it->second;
    if (bNew) {
        kMap.strName = g_pWorldMapMng != nullptr ? g_pWorldMapMng->GetAreaName(static_cast<uint16_t>(nMapID)) : L"";
        kMap.nMapID = nMapID;
        kMap.nSealCount = 1;
    } else {
        ++kMap.nSealCount;
    }
    if (kMap.mapSeal.count(nSealID) != 0)
        return;
    // A listed seal the table does not know is neither named nor registered.
    const CsZavoViruziMng::sMASTER_SEAL* pRecord = SealRecord(nSealID);
    if (pRecord == nullptr)
        return;
    const std::wstring strName = HudRecords::FieldText(pRecord->szName);
    kMap.mapSeal.emplace(nSealID, strName);
    const auto nKey = static_cast<uint32_t>(nSealID);
    // A seal may be listed under several maps but is registered once. Without the count test a
    // later map would write over an entry that may already hold a count and grade.
    if (!g_pZavoViruziMng->HasFilter(static_cast<uint32_t>(kGroup.nGroupID), static_cast<uint32_t>(nMapID), nKey) ||
        m_mapSeal.count(nSealID) != 0)
        return;
    // Count 0, grade -1 and stat value 0 come from the struct's defaults. With block 0's kind
    // added below, that is the state GradeStat gives for grade -1.
    sSealInfo& kSeal = m_mapSeal[nSealID];
    kSeal.strName = strName;
    kSeal.nSealID = nSealID;
    kSeal.nStatKind = HudRecords::SealStatKind(*pRecord, 0);
    kSeal.nModelID = pRecord->nModelId;
    kSeal.nCardID = pRecord->nId;
}

// Clearing m_mapSeal invalidates every pointer obtained from FindSeal, so none may be kept across
// it.
void cZavoViruziContents::Reset()
{
    m_mapGroup.clear();
    m_mapSeal.clear();
    m_anTotal.fill(0);
}

int32_t cZavoViruziContents::GetGrade(int32_t nSealID, int32_t nCount) const
{
    if (nCount == 0)
        return -1;
    const CsZavoViruziMng::sMASTER_SEAL* pRecord = SealRecord(nSealID);
    if (pRecord == nullptr)
        return -1;
    // The first block asking for more than the count ends the search, which relies on the needed
    // counts rising with the grade. If grade 1 needed 10 and grade 2 needed 50, a count of 30
    // would pass g = 1, stop at g = 2 and give 1. Block 0's own need is not read.
    for (int g = 1; g < kGradeCount; ++g)
        if (nCount < HudRecords::SealNeeded(*pRecord, g))
            return g - 1;
    return kMasterGrade;
}

void cZavoViruziContents::GradeStat(int32_t nSealID, int32_t nGrade, int32_t& nKind, int32_t& nValue)
{
    const CsZavoViruziMng::sMASTER_SEAL* pRecord = SealRecord(nSealID);
    // Both outputs stay untouched here, so the caller must give them values beforehand.
    if (pRecord == nullptr || nGrade >= kGradeCount)
        return;
    const int g = nGrade < 0 ? 0 : nGrade;
    nKind = HudRecords::SealStatKind(*pRecord, g);
    nValue = nGrade < 0 ? 0 : HudRecords::SealStatValue(*pRecord, g);
}

// Adds up the stat kind and value stored in each seal, not the table's, so a seal's stat must be
// refreshed before this runs.
void cZavoViruziContents::RecalcTotals()
{
    m_anTotal.fill(0);
    for (const auto& [nSealID, kSeal] : m_mapSeal) {
        // Odd kinds only: kind s adds to total s / 2; the even kinds of a pair add to nothing.
        if (kSeal.nStatValue <= 0 || kSeal.nStatKind <= 0 || kSeal.nStatKind % 2 == 0)
            continue;
        // Kind 3 with value 20 adds 20 to total 1. Kind 17 reaches the last total, 8, while kind
        // 19 would give 9 and is dropped by the range test.
        const int nIndex = kSeal.nStatKind / 2;
        if (nIndex < kTotalCount)
            m_anTotal[static_cast<size_t>(nIndex)] += kSeal.nStatValue;
    }
}

bool cZavoViruziContents::HasGroupMap(int32_t nGroupID, int32_t nMapID) const
{
    const auto it = m_mapGroup.find(nGroupID);
    return it != m_mapGroup.end() && it->second.mapMap.count(nMapID) != 0;
}

bool cZavoViruziContents::IsSealInGroupMap(int32_t nGroupID, int32_t nMapID, int32_t nSealID) const
{
    const auto itGroup = m_mapGroup.find(nGroupID);
    if (itGroup == m_mapGroup.end())
        return false;
    const auto itMap = itGroup->second.mapMap.find(nMapID);
    return itMap != itGroup->second.mapMap.end() && itMap->second.mapSeal.count(nSealID) != 0;
}

std::array<float, 3> cZavoViruziContents::GetSealNameColour(int32_t nSealID) const
{
    // The seal id doubles as the key of the item table here, while the creature lookups go by the
    // model id.
    const CsItemMng::sINFO* pItem = g_pDataMng != nullptr && g_pItemMng != nullptr
                                        ? FindRecord(g_pItemMng->GetItemMap(), static_cast<uint32_t>(nSealID))
                                        : nullptr;
    if (pItem == nullptr)
        return {1.0f, 1.0f, 1.0f};
    const NiColor kColour = CDataMng::GetGradeColor(pItem->GetGrade());
    return {kColour.r, kColour.g, kColour.b};
}

std::string cZavoViruziContents::GetCardModelPath(int32_t nSealID) const
{
    const sSealInfo* pSeal = FindSeal(nSealID);
    // A registered seal with count 0 passes grade -1 on, so the table class decides what path it
    // gets.
    return pSeal != nullptr && g_pZavoViruziMng != nullptr ? g_pZavoViruziMng->GetPlatePathA(pSeal->nGrade)
                                                           : std::string();
}

std::string cZavoViruziContents::GetPlateTexturePath(int32_t nSealID) const
{
    const sSealInfo* pSeal = FindSeal(nSealID);
    return pSeal != nullptr && g_pZavoViruziMng != nullptr ? g_pZavoViruziMng->GetPlatePathB(pSeal->nGrade)
                                                           : std::string();
}

namespace {

// The seal table is tested although it is not read here: both icon methods call it after checking
// only that the creature is not null.
const CsPelkoMng::sINFO* CreatureOf(const cZavoViruziContents& kContents, int32_t nSealID)
{
    const cZavoViruziContents::sSealInfo* pSeal = kContents.FindSeal(nSealID);
    if (pSeal == nullptr || g_pPelkoMng == nullptr || g_pZavoViruziMng == nullptr)
        return nullptr;
    return FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(pSeal->nModelID));
}

} // namespace

// The natural element is the creature's first nature value.
std::string cZavoViruziContents::GetNatureIconPath(int32_t nSealID) const
{
    const CsPelkoMng::sINFO* pCreature = CreatureOf(*this, nSealID);
    return pCreature != nullptr ? g_pZavoViruziMng->GetNatureTypeName(pCreature->aNature[0])
                                : std::string();
}

std::string cZavoViruziContents::GetAttributeIconPath(int32_t nSealID) const
{
    const CsPelkoMng::sINFO* pCreature = CreatureOf(*this, nSealID);
    return pCreature != nullptr ? g_pZavoViruziMng->GetAttributeTypeName(pCreature->nAttribute) : std::string();
}

std::string cZavoViruziContents::GetCreaturePicturePath(int32_t nSealID) const
{
    const sSealInfo* pSeal = FindSeal(nSealID);
    // The picture is asked for by model id alone, so it needs no creature record, unlike the two
    // icons.
    return pSeal != nullptr && g_pZavoViruziMng != nullptr
               ? g_pZavoViruziMng->GetPelkoPath(static_cast<uint32_t>(pSeal->nModelID))
               : std::string();
}

int32_t cZavoViruziContents::SealOfCard(int32_t nCardID)
{
    if (g_pZavoViruziMng == nullptr)
        return 0;
    // The map is keyed by seal id, so finding a card id takes a walk over the records. The first
    // match wins.
    for (const auto& [nKey, pSeal] : g_pZavoViruziMng->GetSealMap())
        if (pSeal->nId == nCardID)
            return static_cast<int32_t>(nKey);
    return 0;
}
