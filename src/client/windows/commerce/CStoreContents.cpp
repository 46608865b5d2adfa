/*
 * Holds the state of one NPC store visit. OnOpen builds the goods from the NPC's item list, opens
 * the window, asks the server for the buy-back list and subscribes to the visit's events. The two
 * lists own their entries; the lookups hand out bare pointers that end with the entry, at the
 * latest in Reset. A buy-back request names its entry by position, so the order of that list
 * matters. Reset ends a visit and also cleans up after an open that fails halfway.
 */
#include "client/windows/commerce/CStoreContents.h"

#include "client/network/ItemPayloads.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsNpcMng.h"
#include "client/table/RecordLookup.h"
#include "client/table/sNPC_TYPE_BASE.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/CommerceRecords.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CNpc.h"

#include <algorithm>
#include <iterator>

namespace {

// Null when the item table is missing or has no such id.
const CsItemMng::sINFO* ItemRecord(uint32_t nItemID)
{
    return g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
}


} // namespace

CStoreContents::CStoreContents()
{
    // Only the open event is subscribed here; OnOpen adds the others. The event manager must
    // therefore exist before this object is made.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->AddEvent(EVENT_OPEN, this, &CStoreContents::OnOpen);
}

CStoreContents::~CStoreContents()
{
    // Removal by owner also takes the subscriptions that OnOpen added.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

// ---------------------------------------------------------------- accessors

uint32_t CStoreContents::GetNpcID() const { return m_pNpc != nullptr ? m_pNpc->GetNpcID() : 0; }

// The pointers are borrowed: they end when the goods are rebuilt or Reset runs, so callers should
// not keep them beyond the visit.
std::vector<CStoreContents::sStoreEntry*> CStoreContents::GetItemList() const
{
    std::vector<sStoreEntry*> kList;
    for (const auto& pEntry : m_kGoods)
        kList.push_back(pEntry.get());
    return kList;
}

CStoreContents::sStoreEntry* CStoreContents::GetEntryAt(int n) const
{
    // A negative index or one past the end gives null.
    return n >= 0 && static_cast<size_t>(n) < m_kGoods.size() ? m_kGoods[static_cast<size_t>(n)].get() : nullptr;
}

CStoreContents::sStoreEntry* CStoreContents::FindEntry(uint32_t nItemID) const
{
    const auto it = std::find_if(m_kGoods.begin(), m_kGoods.end(), [&](const auto& p) { return p->nItemID == nItemID; });
    return it != m_kGoods.end() ? it->get() : nullptr;
}

// Buy-back entries have no id of their own, so item and count together identify one. Of two equal
// entries the first is returned.
CStoreContents::sStoreEntry* CStoreContents::FindBuyBack(uint32_t nItemID, uint32_t nCount) const
{
    const auto it = std::find_if(m_kBuyBack.begin(), m_kBuyBack.end(),
                                 [&](const auto& p) { return p->nItemID == nItemID && p->nCount == nCount; });
    return it != m_kBuyBack.end() ? it->get() : nullptr;
}

uint64_t CStoreContents::GetMoney()
{
    // Reads the player data directly and not through m_pInven, so it also works while no store is
    // open.
    return g_pDataMng != nullptr ? static_cast<uint64_t>(g_pDataMng->GetInven().GetMoney().GetTotal()) : 0;
}

uint32_t CStoreContents::GetTollixCount()
{
    return g_pDataMng != nullptr ? g_pDataMng->GetInven().GetCountByMainType(CommerceRecords::kTollixType) : 0;
}

uint32_t CStoreContents::GetItemCount(uint32_t nItemID)
{
    return g_pDataMng != nullptr ? g_pDataMng->GetInven().GetCount(nItemID, false) : 0;
}

uint32_t CStoreContents::GetTollixItem()
{
    if (g_pItemMng == nullptr)
        return 0;
    // The full type code is the main type times 100 plus the subtype: main type 161 with a subtype
    // of 1, for instance, gives 16101. GetTollixCount matches by main type alone.
    constexpr int32_t kTollixCode = CommerceRecords::kTollixType * 100 + CommerceRecords::kTollixSubType;
    // Walks the item table up to the first match. MakeEntry repeats this for each item of a Tollix
    // store.
    for (const auto& [nID, kItem] : g_pItemMng->GetItemMap()) {
        if (kItem->nType == kTollixCode)
            return static_cast<uint32_t>(nID);
    }
    return 0;
}

const CsItemMng::sEXCHANGE* CStoreContents::FindExchange(uint32_t nItemID) const
{
    // Depends on the NPC being visited; without one the id passed is 0. MakeEntry takes the NPC id
    // as a parameter instead.
    return g_pItemMng != nullptr ? g_pItemMng->FindExchange(static_cast<int32_t>(GetNpcID()), static_cast<int32_t>(nItemID))
                                 : nullptr;
}

// ---------------------------------------------------------------- opening

void CStoreContents::OnOpen(void* pPayload)
{
    const auto* pOpen = static_cast<const sOPEN*>(pPayload);
    if (pOpen == nullptr || pOpen->pNpc == nullptr || g_pDataMng == nullptr || g_pGameIF == nullptr)
        return;
    const int nKind = pOpen->nKind;
    // Tested before any member is changed, so an unknown kind leaves the current state alone.
    if (nKind != KIND_MONEY && nKind != KIND_MONEY_B && nKind != KIND_TOLLIX && nKind != KIND_CURRENCY &&
        nKind != KIND_EXCHANGE)
        return;
    m_pInven = &g_pDataMng->GetInven();
    // One inventory window per page, with the page number passed twice: 3 pages open windows 0, 1
    // and 2.
    const int nBags = static_cast<int>(m_pInven->GetPageCount());
    for (int i = 0; i < nBags; ++i)
        g_pGameIF->OpenWindow(WT_INVENTORY, i, i, false);

    // BuildGoods may fail after it has stored the NPC and kind, so the Reset is needed to forget
    // them again.
    if (!BuildGoods(*pOpen->pNpc, nKind)) {
        Reset();
        return;
    }
    // The goods are complete at this point, so the window can read them while it is being created.
    if (g_pGameIF->OpenWindow(kWindowType, 0, nKind, true) == nullptr) {
        Reset();
        return;
    }
    // Asks for the buy-back list. The waiting box shown next is closed by OnBuyBackList when the
    // list arrives, or by OnFailed.
    if (net::g_pGame != nullptr)
        net::g_pGame->SendStore_3979(GetNpcID());
    PrintMessageByCode(MSG_WAITING);
    if (g_pGameEventMng != nullptr) {
        g_pGameEventMng->AddEvent(EVENT_BUY_BACK_LIST, this, &CStoreContents::OnBuyBackList);
        g_pGameEventMng->AddEvent(EVENT_BOUGHT_BACK, this, &CStoreContents::OnBoughtBack);
        g_pGameEventMng->AddEvent(EVENT_FAILED, this, &CStoreContents::OnFailed);
    }
    NotifyEmpty(NOTIFY_GOODS);
    if (g_pGameEventMng != nullptr) {
        g_pGameEventMng->AddEvent(EVENT_BUY, this, &CStoreContents::OnBuy);
        g_pGameEventMng->AddEvent(EVENT_BOUGHT, this, &CStoreContents::OnBought);
        g_pGameEventMng->AddEvent(EVENT_SELL, this, &CStoreContents::OnSell);
        g_pGameEventMng->AddEvent(EVENT_SOLD, this, &CStoreContents::OnSold);
        g_pGameEventMng->AddEvent(EVENT_SELL_STACK, this, &CStoreContents::OnSellStack);
        g_pGameEventMng->AddEvent(EVENT_MONEY_CHANGED, this, &CStoreContents::OnMoneyChanged);
        // Item changes share the money handler because Tollix, currency and exchange stores are
        // paid in items, so a changed stack can change what the player can afford.
        g_pGameEventMng->AddEvent(EVENT_ITEM_CHANGED, this, &CStoreContents::OnMoneyChanged);
    }
}

bool CStoreContents::BuildGoods(CNpc& kNpc, int nKind)
{
    const CsNpcMng::sNPC* pRecord = kNpc.GetNpcRecord();
    const sNPC_ITEM_LIST* pList = nullptr;
    // The cast checks that the NPC's function record suits the kind: an exchange record for kind
    // 14, a trade record for the others. A mismatch leaves the list null and the store does not
    // open.
    if (pRecord != nullptr && pRecord->GetTypeRecord() != nullptr) {
        if (nKind == KIND_EXCHANGE)
            pList = dynamic_cast<const sNPC_TYPE_EXCHANGE*>(pRecord->GetTypeRecord());
        else
            pList = dynamic_cast<const sNPC_TYPE_TRADE*>(pRecord->GetTypeRecord());
    }
    if (pList == nullptr)
        return false;
    m_pNpc = &kNpc;
    m_nKind = nKind;
    // Collected in a local list, so m_kGoods is replaced only once each item has its entry. One
    // item without a record, or without the currency or exchange its kind needs, rejects the whole
    // store.
    EntryList kGoods;
    for (const int32_t nItemID : pList->m_listItemID) {
        const CsItemMng::sINFO* pItem = ItemRecord(static_cast<uint32_t>(nItemID));
        if (pItem == nullptr)
            return false;
        std::unique_ptr<sStoreEntry> pEntry = MakeEntry(*pItem, nKind, kNpc.GetNpcID());
        if (pEntry == nullptr)
            return false;
        kGoods.push_back(std::move(pEntry));
    }
    m_kGoods = std::move(kGoods);
    return true;
}

// Fills the part that depends on the kind first, then the part common to all goods. Null means the
// item cannot be offered in this kind of store.
std::unique_ptr<CStoreContents::sStoreEntry> CStoreContents::MakeEntry(const CsItemMng::sINFO& kItem, int nKind,
                                                                        uint32_t nNpcID) const
{
    auto pEntry = std::make_unique<sStoreEntry>();
    switch (nKind) {
    case KIND_MONEY:
    case KIND_MONEY_B:
        pEntry->nPrice = CommerceRecords::MoneyPrice(kItem);
        break;
    case KIND_TOLLIX: {
        // GetTollixItem gives 0 when the table registers no such item; without a currency record
        // there is no entry.
        const CsItemMng::sINFO* pCurrency = ItemRecord(GetTollixItem());
        if (pCurrency == nullptr)
            return nullptr;
        pEntry->nPrice = CommerceRecords::TollixPrice(kItem);
        pEntry->nCurrencyItem = static_cast<uint32_t>(pCurrency->nID);
        pEntry->kCurrencyName = pCurrency->szName;
        break;
    }
    case KIND_CURRENCY: {
        const CsItemMng::sINFO* pCurrency = ItemRecord(CommerceRecords::CurrencyItem(kItem));
        if (pCurrency == nullptr)
            return nullptr;
        pEntry->nCurrencyItem = CommerceRecords::CurrencyItem(kItem);
        pEntry->nPrice = CommerceRecords::CurrencyCount(kItem);
        pEntry->kCurrencyName = pCurrency->szName;
        break;
    }
    case KIND_EXCHANGE: {
        const CsItemMng::sEXCHANGE* pExchange =
            g_pItemMng != nullptr ? g_pItemMng->FindExchange(static_cast<int32_t>(nNpcID), kItem.nID) : nullptr;
        if (pExchange == nullptr)
            return nullptr;
        for (int i = 0; i < CommerceRecords::kExchangeRequirements; ++i) {
            const uint32_t nRequired = CommerceRecords::RequiredItem(*pExchange, i);
            const uint32_t nCount = CommerceRecords::RequiredCount(*pExchange, i);
            // Unused slots are skipped, so the list can be shorter than the number of slots: 2 of
            // item A, an empty slot and 1 of item B give two requirements.
            if (nRequired == 0 || nCount == 0)
                continue;
            const CsItemMng::sINFO* pRequired = ItemRecord(nRequired);
            // Unlike a missing currency, a required item without a record does not reject the
            // entry; it only has an empty name.
            pEntry->kRequirements.push_back({nRequired, nCount, pRequired != nullptr ? pRequired->szName : L""});
        }
        break;
    }
    default:
        return nullptr;
    }
    pEntry->nItemID = static_cast<uint32_t>(kItem.nID);
    pEntry->nCount = 1;
    pEntry->kName = kItem.szName;
    pEntry->nTab = CommerceRecords::StoreTab(kItem);
    pEntry->nSalePrice = CommerceRecords::SalePrice(kItem);
    pEntry->nGrade = kItem.GetGrade();
    return pEntry;
}

// ---------------------------------------------------------------- buy-back

// A buy-back entry: the common part only, its name, sale price and grade from the item table.
std::unique_ptr<CStoreContents::sStoreEntry> CStoreContents::MakeBuyBackEntry(uint32_t nItemID, uint32_t nCount)
{
    auto pEntry = std::make_unique<sStoreEntry>();
    pEntry->nItemID = nItemID;
    pEntry->nCount = nCount;
    pEntry->nTab = kBuyBackTab;
    // An item without a record still gets an entry, with no name and a sale price of 0. Leaving it
    // out would shift the positions that RequestBuyBack sends.
    if (const CsItemMng::sINFO* pItem = ItemRecord(nItemID)) {
        pEntry->kName = pItem->szName;
        pEntry->nSalePrice = CommerceRecords::SalePrice(*pItem);
        pEntry->nGrade = pItem->GetGrade();
    }
    return pEntry;
}

void CStoreContents::AddBuyBack(uint32_t nItemID, uint32_t nCount)
{
    // The test runs before the new entry is added: with 5 held nothing is dropped and the list
    // grows to 6; with 6 held the oldest goes and the list is back at 6.
    if (m_kBuyBack.size() > kBuyBackKept) {
        // The id and count are copied first because erasing destroys the entry, and the
        // notification still needs them.
        const uint32_t nOldID = m_kBuyBack.front()->nItemID;
        const uint32_t nOldCount = m_kBuyBack.front()->nCount;
        m_kBuyBack.erase(m_kBuyBack.begin());
        NotifyItem(NOTIFY_BUY_BACK_REMOVED, nOldID, nOldCount);
    }
    m_kBuyBack.push_back(MakeBuyBackEntry(nItemID, nCount));
    NotifyItem(NOTIFY_BUY_BACK_ADDED, nItemID, nCount);
}

// Removes the first match only and sends no notification itself. Without a match nothing happens.
void CStoreContents::RemoveBuyBack(uint32_t nItemID, uint32_t nCount)
{
    const auto it = std::find_if(m_kBuyBack.begin(), m_kBuyBack.end(),
                                 [&](const auto& p) { return p->nItemID == nItemID && p->nCount == nCount; });
    if (it != m_kBuyBack.end())
        m_kBuyBack.erase(it);
}

void CStoreContents::OnBuyBackList(void* pPayload)
{
    const auto* pItems = static_cast<const std::vector<cItemData>*>(pPayload);
    if (pItems != nullptr) {
        // Appended in the order received, since that order becomes the position sent with a
        // request.
        for (const cItemData& kItem : *pItems)
            m_kBuyBack.push_back(MakeBuyBackEntry(kItem.GetId(), kItem.GetCount()));
    }
    // Outside the null test, so the waiting box closes even when the answer carries no list.
    CloseMessageBoxByCode(MSG_WAITING, false);
}

void CStoreContents::RequestBuyBack(uint32_t nItemID, uint32_t nCount)
{
    const auto it = std::find_if(m_kBuyBack.begin(), m_kBuyBack.end(),
                                 [&](const auto& p) { return p->nItemID == nItemID && p->nCount == nCount; });
    if (it == m_kBuyBack.end() || m_pInven == nullptr)
        return;
    // Widened to 64 bits before multiplying: 3,000,000 times 2,000 is 6,000,000,000, beyond 32
    // bits. The division below amounts to "money is less than cost": 500 / 600 is 0 and refuses,
    // 600 / 600 is 1 and passes.
    const uint64_t nCost = static_cast<uint64_t>((*it)->nSalePrice) * nCount;
    // A free entry (no sale price) costs nothing: the money check passes.
    if (nCost != 0 && GetMoney() / nCost < 1) {
        PrintMessageByCode(MSG_NO_MONEY);
        return;
    }
    // Room is compared in units of this item, not in slots.
    if (m_pInven->GetFreeCapacity(nItemID) < nCount) {
        PrintMessageByCode(MSG_NO_ROOM);
        return;
    }
    // The request carries the entry's position counted from 0, so the oldest entry is 0. The entry
    // stays in the list here, as the server has yet to answer.
    PrintMessageByCode(MSG_WAITING);
    if (net::g_pGame != nullptr)
        net::g_pGame->SendStore_3978(GetNpcID(), static_cast<uint16_t>(std::distance(m_kBuyBack.begin(), it)));
}

void CStoreContents::OnFailed(void* pPayload)
{
    // The box closes whatever the result; only the result for missing room adds a message.
    CloseMessageBoxByCode(MSG_WAITING, false);
    const auto* pResult = static_cast<const uint32_t*>(pPayload);
    if (pResult != nullptr && *pResult == kResultNoRoom)
        PrintMessageByCode(MSG_NO_ROOM);
}

// ---------------------------------------------------------------- closing

void CStoreContents::CloseStore()
{
    // Without a visit there is nothing to end, so a second call does nothing.
    if (m_pNpc == nullptr)
        return;
    // Must come before Reset, which drops the NPC pointer.
    m_pNpc->PlayCloseAni();
    Reset();
}

void CStoreContents::ReleaseSaleLock()
{
    // A position of -1 means no sale is pending. It is set again below, so a second release does
    // not unlock a position taken by something else.
    if (m_nLockedPos >= 0 && g_pDataMng != nullptr)
        g_pDataMng->UnlockPos(m_nLockedPos);
    m_nLockedPos = -1;
}

// Does not close the window or notify observers. Entry pointers handed out earlier are invalid
// afterwards.
void CStoreContents::Reset()
{
    ReleaseSaleLock();
    m_nKind = 0;
    m_pNpc = nullptr;
    m_pInven = nullptr;
    m_nSelectIndex = 0;
    m_kGoods.clear();
    m_kBuyBack.clear();
}

// ---------------------------------------------------------------- notifications

void CStoreContents::NotifyEmpty(int nNotifyID)
{
    ContentsStream kEmpty;
    Notify(nNotifyID, kEmpty, &IUIContentObserver<CStoreContents>::Notify);
}

void CStoreContents::NotifyItem(int nNotifyID, uint32_t nItemID, uint32_t nCount)
{
    // Observers must read the item id first, then the count.
    ContentsStream kStream;
    kStream.WriteInt(static_cast<int32_t>(nItemID));
    kStream.WriteInt(static_cast<int32_t>(nCount));
    Notify(nNotifyID, kStream, &IUIContentObserver<CStoreContents>::Notify);
}

// Carries no amount; observers ask the model for the current money or item counts.
void CStoreContents::OnMoneyChanged(void*) { NotifyEmpty(NOTIFY_MONEY); }

bool CStoreContents::WindowShown() { return g_pGameIF != nullptr && g_pGameIF->IsShowWindow(kWindowType); }
