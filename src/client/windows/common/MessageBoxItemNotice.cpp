// The answer to an item notice (20029): the item the server named is removed or its time marked as over.
#include "client/windows/common/MessageBoxActions.h"

#include "client/shell/event/GameEventMng.h"
#include "client/windows/common/cMessageBox.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/ICharacters.h"

namespace MessageBoxActions {
namespace {

enum eWHAT : int { REMOVE = 1, MARK = 2, MARK_EFFECTS = 3 };
enum eCONTAINER : int { INVENTORY = 0, EQUIPMENT = 1, WAREHOUSE = 2, CHIPS = 4, SHARED_WAREHOUSE = 9 };
constexpr int kRemovedEvent = 58;
constexpr int kMarkedEvent = 59;

// The slot of the container at the index; null for a container or index the player data lacks.
cItemData* FindSlot(int nContainer, int nIndex)
{
    switch (nContainer) {
    case INVENTORY:
        return nIndex >= 0 && nIndex < static_cast<int>(g_pDataMng->GetInven().GetOpenSlotCount())
                   ? g_pDataMng->GetInven().GetSlot(nIndex)
                   : nullptr;
    case EQUIPMENT:
        return g_pDataMng->GetEquip().GetSlot(nIndex);
    case CHIPS:
        return g_pDataMng->GetVokar().GetChip(nIndex);
    default:
        return nullptr;
    }
}

// The warehouses' slots belong to their contents: the event carries {which warehouse, index}.
void HandOn(int nWhat, int nContainer, int nIndex)
{
    int32_t aRecord[2] = {nContainer == SHARED_WAREHOUSE ? 1 : 0, nIndex};
    FireGameEvent(nWhat == REMOVE ? kRemovedEvent : kMarkedEvent, aRecord);
}

} // namespace

void RemoveOrMarkItem(cMessageBox& kBox)
{
    const int nWhat = kBox.m_nValue1;
    const int nContainer = kBox.m_nValue2;
    const int nIndex = kBox.m_nValue3;
    if (nWhat != REMOVE && nWhat != MARK && nWhat != MARK_EFFECTS)
        return;
    if (nContainer == WAREHOUSE || nContainer == SHARED_WAREHOUSE) {
        if (nIndex >= 0)
            HandOn(nWhat, nContainer, nIndex);
        return;
    }
    if (g_pDataMng == nullptr)
        return;
    cItemData* pSlot = FindSlot(nContainer, nIndex);
    if (pSlot == nullptr)
        return;
    if (nWhat == REMOVE) {
        if (nContainer == EQUIPMENT)
            g_pDataMng->GetEquip().SetSlot(nIndex, nullptr, true);
        else
            *pSlot = cItemData{};
        return;
    }
    pSlot->m_nEndTime = -1;
    CsC_AvObject* pTamer = PlayerTamer();
    if (nContainer != EQUIPMENT || pTamer == nullptr)
        return;
    if (nWhat == MARK)
        GetCharacters().ChangeEquipPart(pTamer, 0, nIndex, 0);
    else
        GetCharacters().RefreshEquipEffects(pTamer);
}

} // namespace MessageBoxActions
