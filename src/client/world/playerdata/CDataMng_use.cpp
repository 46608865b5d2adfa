// CDataMng's item use: what may be handed over to another player or a shop.
#include "client/world/playerdata/CDataMng.h"

#include "client/table/RecordLookup.h"
#include "client/world/ICharacters.h"

#include "client/shell/IMessageBoxes.h"

namespace {

constexpr int kMsgRiding = 30014;
constexpr int kMsgNotTradable = 30025;
constexpr int kMsgTimeLimited = 30365;
// Item types (the record's class) that never leave their owner: quest items and one other kind.
constexpr uint16_t kTypeUntradable = 80;
constexpr uint16_t kTypeQuestItem = 85;

} // namespace

bool CDataMng::CanHandOverItem(const cItemData* pSlot)
{
    if (pSlot == nullptr)
        return false;
    ICharacters& kSeam = GetCharacters();
    CsC_AvObject* pTamer = kSeam.GetPlayerTamer();
    if (pTamer != nullptr && kSeam.IsRiding(pTamer)) {
        PrintMessageByCode(kMsgRiding);
        return false;
    }
    const CsItemMng::sINFO* pItem = g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), pSlot->GetId()) : nullptr;
    const bool bKeptType = pItem != nullptr && (pItem->nClass == kTypeUntradable || pItem->nClass == kTypeQuestItem);
    if (bKeptType || pSlot->m_nBound != 0) {
        PrintMessageByCode(kMsgNotTradable);
        return false;
    }
    // Any limit counts, one still running included: the item cannot outlive it with another owner.
    if (pSlot->IsTimeLimited()) {
        PrintMessageByCode(kMsgTimeLimited);
        return false;
    }
    return true;
}
