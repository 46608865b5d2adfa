// The partner archive's sorted view: the stored partners that pass the filter and the search, under the
// key of the sort order (the key order is the display order).
#include "client/windows/character/CPelkoArchiveContents.h"

#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsTacticsMng.h"
#include "client/windows/common/HudRecords.h"

#include <cwchar>
#include <cwctype>
#include <iterator>

namespace {

constexpr int kFirstAttributeFilter = 1;
// Filters 1 to 5 compare the attribute; other nonzero values go on to the element comparison.
constexpr int kLastAttributeFilter = 5;
constexpr int kElementOffset = 10; // element filter k matches element value k + 10

// SORT_INDEX and SORT_EMPTY_FIRST build the same key, the slot index alone, as does an unknown
// value.
enum eSORT : int {
    SORT_INDEX = 0,
    SORT_LEVEL_LOW = 1,
    SORT_LEVEL_HIGH = 2,
    SORT_EMPTY_FIRST = 3,
    SORT_INCUBATING_FIRST = 4,
    SORT_NAME = 5,
};

std::wstring Lower(std::wstring strText)
{
    for (wchar_t& c : strText)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return strText;
}

bool PassesFilter(int nFilter, uint32_t nBaseID)
{
    if (nFilter == 0)
        return true;
    const CsPelkoMng::sINFO* pInfo = g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), nBaseID) : nullptr;
    // With a filter set, a partner that has no table record is left out; with filter 0 it was
    // already accepted above.
    if (pInfo == nullptr)
        return false;
    if (nFilter >= kFirstAttributeFilter && nFilter <= kLastAttributeFilter)
        return pInfo->nAttribute == nFilter;
    // One matching element is enough. Filter 6 looks for element 16, and zero entries are skipped.
    for (const int32_t nElement : pInfo->aNature) {
        if (nElement != 0 && nElement == nFilter + kElementOffset)
            return true;
    }
    return false;
}

// Partners without a type entry stay; the others need the search in their name or their type's name.
bool PassesSearch(const std::wstring& strSearch, const sCHAR_INFO& kInfo)
{
    // The search text must already be in lower case, which RebuildSortedView takes care of; the
    // names are lowered below.
    if (strSearch.empty() || kInfo.nBaseEvoUnit == 0 || g_pTacticsMng == nullptr)
        return true;
    const CsTacticsMng::sEXPLAIN* pEntry = g_pTacticsMng->FindEntry(static_cast<int32_t>(kInfo.nBaseEvoUnit));
    if (pEntry == nullptr)
        return true;
    const std::wstring strName = Lower(HudRecords::FieldText(kInfo.szName));
    const std::wstring strType = Lower(HudRecords::FieldText(pEntry->szName));
    const auto Holds = [&strSearch](const std::wstring& strText) {
        return strText.size() >= strSearch.size() && strText.find(strSearch) != std::wstring::npos;
    };
    return Holds(strName) || Holds(strType);
}

} // namespace

// Like the sort order and search setters, this stores the value, rebuilds, then notifies, so
// listeners find the new view in place.
void CPelkoArchiveContents::SetFilter(int nFilter)
{
    m_nFilter = nFilter;
    RebuildSortedView();
    Notify(NOTIFY_STORAGE);
}

void CPelkoArchiveContents::SetSortOrder(int nSort)
{
    m_nSort = nSort;
    RebuildSortedView();
    Notify(NOTIFY_STORAGE);
}

void CPelkoArchiveContents::ApplySearchText(const std::wstring& strText)
{
    // Kept as typed; the lower-case form is made at each rebuild.
    m_strSearch = strText;
    RebuildSortedView();
    Notify(NOTIFY_STORAGE);
}

// Builds the view from scratch out of m_mapStorage, so it has to run after each change to the
// storage, filter, order or search. Entries hold the slot index, not a pointer to the slot.
void CPelkoArchiveContents::RebuildSortedView()
{
    m_mapSorted.clear();
    const std::wstring strSearch = Lower(m_strSearch);
    // The factors are single-precision, as the keys always were.
    const float fHundredth = 0.01f;
    for (const auto& [nIndex, pSlot] : m_mapStorage) {
        if (pSlot == nullptr || pSlot->pInfo == nullptr)
            continue;
        const sCHAR_INFO& kInfo = *pSlot->pInfo;
        if (!PassesFilter(m_nFilter, kInfo.nBaseEvoUnit) || !PassesSearch(strSearch, kInfo))
            continue;
        const int nLevel = kInfo.nLevel;
        const int nBaseID = static_cast<int>(kInfo.nBaseEvoUnit);
        // Keys are compared as text, so the index is written as a fraction with two decimals: 5
        // becomes 0.05 and sorts before 0.12, while plain "12" would come before "5".
        const double dIndex = static_cast<double>(static_cast<float>(nIndex) * fHundredth);
        wchar_t szKey[128] = {};
        switch (m_nSort) {
        case SORT_LEVEL_LOW:
        case SORT_LEVEL_HIGH: {
            // Subtracting from 100 reverses the order: level 80 gives L0.20 and level 30 gives
            // L0.70, so the higher level comes first.
            const int nRank = m_nSort == SORT_LEVEL_LOW ? nLevel : 100 - nLevel;
            std::swprintf(szKey, std::size(szKey), L"L%.2f_%d_%.2f",
                          static_cast<double>(static_cast<float>(nRank) * fHundredth), nBaseID, dIndex);
            break;
        }
        case SORT_INCUBATING_FIRST:
            // The leading 0 puts incubating partners ahead of the others, which get 1.
            std::swprintf(szKey, std::size(szKey), L"L%d_%d_%.2f", pSlot->bInIncubator != 0 ? 0 : 1, nBaseID, dIndex);
            break;
        case SORT_NAME:
            std::swprintf(szKey, std::size(szKey), L"L%ls_%d_%.2f", HudRecords::FieldText(kInfo.szName).c_str(),
                          nBaseID, dIndex);
            break;
        case SORT_INDEX:
        case SORT_EMPTY_FIRST:
        default:
            std::swprintf(szKey, std::size(szKey), L"L%.2f", dIndex);
            break;
        }
        // Lowering the whole key makes the name order ignore case.
        const std::wstring strKey = m_nSort == SORT_NAME ? Lower(szKey) : std::wstring(szKey);
        // The slot index ends every key, which keeps partners of equal level, type or name apart.
        m_mapSorted.emplace(strKey, sSorted{nBaseID, nIndex});
    }
}
