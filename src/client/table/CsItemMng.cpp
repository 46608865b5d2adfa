// The item table's lookups and its whole-file read; the sections are read in CsItemMng_read.cpp,
// CsItemMng_make.cpp and CsItemMng_xai.cpp.

#include "client/table/CsItemMng.h"

CsItemMng* g_pItemMng = nullptr;

bool CsItemMng::HasItem(int32_t nItemId) const
{
    // The cast turns a negative id into a large key: -1 is looked up as 4294967295.
    return MapHasKey(m_mapItem, static_cast<uint32_t>(nItemId));
}

const CsItemMng::sINFO* CsItemMng::FindFirstOfType(int32_t nType, int32_t nSubType) const
{
    // Walks the map from its start on each call, so the cost grows with the table; null entries
    // are passed over.
    for (const auto& [nId, pItem] : m_mapItem)
        if (pItem != nullptr && pItem->nClass == nType && pItem->nSubClass == nSubType)
            return pItem.get();
    return nullptr;
}

const wchar_t* CsItemMng::GetTypeName(uint32_t nTypeId) const
{
    const sTYPE_NAME* pType = FindRecord(m_mapTypeName, nTypeId);
    return pType != nullptr ? pType->szName : nullptr;
}

std::wstring CsItemMng::GetTabName(uint32_t nTab) const
{
    return std::to_wstring(nTab);
}

int32_t CsItemMng::GetSubCategoryInfo(int32_t nSubCategoryId) const
{
    const int32_t* pValue = FindEntry(m_mapSubCategoryInfo, nSubCategoryId);
    // A result of 0 can also be a stored value, so callers cannot tell an absent id from a value
    // of 0.
    return pValue != nullptr ? *pValue : 0;
}

int32_t CsItemMng::GetSubCategoryInfoByClass(int32_t nClass, int32_t nSubClass) const
{
    // Class 12 with sub-class 3 gives 1203. Sub-classes must stay below 100, or they run into the
    // next class: 12 with 103 gives 1303, the same as 13 with 3.
    return GetSubCategoryInfo(nClass * 100 + nSubClass);
}

const wchar_t* CsItemMng::GetSubCategoryText(int32_t nSubCategoryId) const
{
    const std::wstring* pText = FindEntry(m_mapSubCategoryText, nSubCategoryId);
    return pText != nullptr ? pText->c_str() : nullptr;
}

uint16_t CsItemMng::GetItemRank(int32_t nKey) const
{
    const sRANK* pRank = FindRecord(m_mapRank, static_cast<uint32_t>(nKey));
    return pRank != nullptr ? pRank->nRank : 0;
}

bool CsItemMng::HasTimeGroup(int32_t nGroupId) const
{
    return FindRecord(m_mapTimeGroup, static_cast<uint32_t>(nGroupId)) != nullptr;
}

CsItemMng::sTIME_GROUP* CsItemMng::GetTimeGroupEntry(int32_t nGroupId)
{
    return FindRecord(m_mapTimeGroup, static_cast<uint32_t>(nGroupId));
}

CsItemMng::sCOOLDOWN* CsItemMng::GetTimeGroup(const sINFO& kItem)
{
    if (kItem.nTimeGroup == 0)
        return nullptr;
    sTIME_GROUP* pGroup = GetTimeGroupEntry(kItem.nTimeGroup);
    // Points into the group's own record, so items with the same nTimeGroup share one cooldown
    // state and a change made through one shows for all.
    return pGroup != nullptr ? &pGroup->kCooldown : nullptr;
}

const CsItemMng::sEXCHANGE* CsItemMng::FindExchange(int32_t nFirst, int32_t nSecond) const
{
    for (const auto& [nKey, pExchange] : m_mapExchange)
        if (pExchange != nullptr && pExchange->nCol0 == nFirst && pExchange->nCol2 == nSecond)
            return pExchange.get();
    return nullptr;
}

const int32_t* CsItemMng::FindAttributeData(int32_t nKind, int32_t nIndex) const
{
    // The range check must come before the indexing below, since m_mapAttributeData is a plain
    // array of kAttributeKinds maps.
    if (nKind < 0 || nKind >= kAttributeKinds)
        return nullptr;
    return FindEntry(m_mapAttributeData[nKind], nIndex);
}

const CsItemMng::sMAKE_NPC* CsItemMng::FindMakeNpc(int32_t nNpcId) const
{
    return FindEntry(m_mapMakeNpc, nNpcId);
}

const CsItemMng::sXAI_INFO* CsItemMng::FindXaiInfo(uint32_t nItemCode) const
{
    return FindEntry(m_mapXai, nItemCode);
}

// Ends the life of the records, so pointers handed out by the lookups, cooldown states included,
// must not be used afterwards.
void CsItemMng::Delete()
{
    ClearRecordMap(m_mapItem);
    ClearRecordMap(m_mapTypeName);
    ClearRecordMap(m_mapTimeGroup);
    m_mapSubCategoryInfo.clear();
    m_mapSubCategoryText.clear();
    ClearRecordMap(m_mapRank);
    for (std::map<int32_t, int32_t>& mapData : m_mapAttributeData)
        mapData.clear();
    ClearRecordMap(m_mapExchange);
    ClearRecordMap(m_mapAccessoryOption);
    ClearRecordMap(m_mapAccessoryEnchant);
    m_mapMakeNpc.clear();
    m_mapXai.clear();
}

bool CsItemMng::_ReadFile(CsTableReader& kReader)
{
    // The three readers share one read position and must run in file order; the first failure
    // keeps the later ones from starting.
    return _ReadItemSections(kReader) && _LoadMakeBin(kReader) && ReadXaiBin(kReader);
}
