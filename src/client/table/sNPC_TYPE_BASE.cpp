/*
 * Creates the function record for an NPC type number and answers lookups in the item and portal
 * lists. A new record starts with empty lists, which the Add methods fill in data order. The
 * lookups check the position against the list itself and answer 0 or null when it is outside.
 */
#include "client/table/sNPC_TYPE_BASE.h"

#include "client/table/RecordLookup.h"

#include <algorithm>

std::unique_ptr<sNPC_TYPE_BASE> CreateNpcTypeRecord(int32_t nType)
{
    switch (nType) {
    case 0: return std::make_unique<sNPC_TYPE_NONE>();
    // These four numbers share one class, so the number is passed in to keep them apart in the
    // record.
    case 1:
    case 8:
    case 9:
    case 12: return std::make_unique<sNPC_TYPE_TRADE>(nType);
    case 2: return std::make_unique<sNPC_TYPE_OVREL_TRADE>();
    case 3: return std::make_unique<sNPC_TYPE_PORTAL>();
    case 4: return std::make_unique<sNPC_TYPE_MAKE_TACTICS>();
    case 5: return std::make_unique<sNPC_TYPE_ELEMENT_ITEM>();
    case 6: return std::make_unique<sNPC_TYPE_WAREHOUSE>();
    case 7: return std::make_unique<sNPC_TYPE_TACTICSHOUSE>();
    case 10: return std::make_unique<sNPC_TYPE_CAPSULE_MACHINE>();
    case 11: return std::make_unique<sNPC_TYPE_SKILL>();
    case 13: return std::make_unique<sNPC_TYPE_KEST_PORTAL>();
    case 14: return std::make_unique<sNPC_TYPE_EXCHANGE>(nType);
    case 15: return std::make_unique<sNPC_TYPE_GOTCHAMACHINE>();
    case 16: return std::make_unique<sNPC_TYPE_VANTOR_MATCHING>(nType);
    case 18: return std::make_unique<sNPC_TYPE_SPIRIT_EVO>();
    case 19: return std::make_unique<sNPC_TYPE_SPECIAL_EVENT>();
    case 20: return std::make_unique<sNPC_TYPE_ITEM_PRODUCTION>();
    case 21: return std::make_unique<sNPC_TYPE_BATTLEREGISTRANT>();
    case 22: return std::make_unique<sNPC_TYPE_INFINITEWAR_MANAGER>();
    case 23: return std::make_unique<sNPC_TYPE_INFINITEWAR_NOTICEBOARD>();
    case 24: return std::make_unique<sNPC_TYPE_EXTRA_EVOLUTION>();
    default: return nullptr; // 17 and numbers outside 0-24
    }
}

int32_t sNPC_ITEM_LIST::GetItemID(int32_t nIndex) const
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_listItemID.size())
        return 0;
    return m_listItemID[static_cast<size_t>(nIndex)];
}

int32_t sNPC_ITEM_LIST::FindItemIndex(int32_t nItemID) const
{
    // Searches from the front, so a duplicate id answers its first place: in the list 5, 7, 7 the
    // id 7 gives 1, and 9 gives -1.
    const auto it = std::find(m_listItemID.begin(), m_listItemID.end(), nItemID);
    return it == m_listItemID.end() ? -1 : static_cast<int32_t>(it - m_listItemID.begin());
}

const CsItemMng::sINFO* sNPC_ITEM_LIST::GetItemRecord(int32_t nIndex) const
{
    // Tests the range itself instead of going through GetItemID, whose 0 for a bad position would
    // then be looked up as an id.
    if (g_pItemMng == nullptr || nIndex < 0 || static_cast<size_t>(nIndex) >= m_listItemID.size())
        return nullptr;
    return FindRecord(g_pItemMng->GetItemMap(), static_cast<uint32_t>(m_listItemID[static_cast<size_t>(nIndex)]));
}

sNPC_TYPE_PORTAL::sPORTAL* sNPC_TYPE_PORTAL::AddPortal(bool bCount)
{
    // The empty braces zero every field, so requirements that are not filled in have kind 0.
    m_listPortal.push_back(sPORTAL{});
    // The count is separate from the list size: two entries added, one of them with bCount, leave
    // a count of 1 and a list of 2.
    if (bCount)
        ++m_nPortalCount;
    // Adding at the end of a deque leaves references to its elements valid, so pointers handed out
    // earlier still hold.
    return &m_listPortal.back();
}

const sNPC_TYPE_PORTAL::sPORTAL* sNPC_TYPE_PORTAL::GetPortal(int32_t nIndex) const
{
    // Checks against the list and not m_nPortalCount, so entries added without counting can be
    // reached too.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_listPortal.size())
        return nullptr;
    return &m_listPortal[static_cast<size_t>(nIndex)];
}
