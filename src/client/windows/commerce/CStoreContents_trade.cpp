// The NPC store's purchases, sales and their answers.
#include "client/windows/commerce/CStoreContents.h"

#include "client/network/GameRules.h"
#include "client/network/ItemPayloads.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/table/RecordLookup.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/commerce/CommerceRecords.h"
#include "client/windows/system/cItemSeparate.h"
#include "client/world/playerdata/CDataMng.h"

#include "client/shell/IMessageBoxes.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// Gives null both without an item manager and for an id the item table lacks, so a single null
// check covers both before a caller reads a name, a price or a class.
const CsItemMng::sINFO* ItemRecord(uint32_t nItemID)
{
    return g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
}

// Longest part of a currency name, in characters, that OnBuy puts into its shortage message; a
// longer name is cut, not refused.
constexpr size_t kCurrencyNameLength = 31;

// The changes of count per item id that storing the answer's slots made, increases and decreases apart
// (in item id order).
struct sCHANGES
{
    // The maps are sorted by item id, so begin() is the lowest id and rbegin() the highest. The
    // answer handlers rely on that when they report just one entry.
    std::map<uint32_t, uint32_t> kIncreased;
    std::map<uint32_t, uint32_t> kDecreased;

    // Compares a slot with its new content, books the difference and then writes the slot. A stack
    // of item A growing from 5 to 8 books 3 as increased; 5 of A replaced by 2 of B books 5 of A
    // as decreased and 2 of B as increased. The two maps are not netted, so a stack that moves
    // from one slot to another appears in both.
    void Store(cData_Inven& kInven, int nIndex, const cItemData& kNew)
    {
        const cItemData* pOld = kInven.GetSlot(nIndex);
        // An index without a slot is skipped as a whole: nothing is booked and nothing is stored.
        if (pOld == nullptr)
            return;
        const uint32_t nOldID = pOld->GetId();
        const uint32_t nOldCount = pOld->GetCount();
        const uint32_t nNewID = kNew.GetId();
        const uint32_t nNewCount = kNew.GetCount();
        if (nOldID == nNewID) {
            if (nNewCount > nOldCount)
                kIncreased[nNewID] += nNewCount - nOldCount;
            else if (nOldCount > nNewCount)
                kDecreased[nNewID] += nOldCount - nNewCount;
        } else {
            // An id or a count of 0 means an empty slot, so filling one books a gain alone and
            // emptying one books a loss alone.
            if (nOldID != 0 && nOldCount != 0)
                kDecreased[nOldID] += nOldCount;
            if (nNewID != 0 && nNewCount != 0)
                kIncreased[nNewID] += nNewCount;
        }
        // The write comes last, because the old id and count have to be read before the slot is
        // replaced.
        kInven.SetSlot(nIndex, kNew);
    }
};

// Works out the end of a timed item as the current server time plus its duration, turned from
// minutes into seconds: 90 minutes add 5400. The result is -1 for an unknown id, a permanent item
// or a time kind outside 1 to 3.
int32_t ExpiryOf(uint32_t nItemID)
{
    const CsItemMng::sINFO* pItem = ItemRecord(nItemID);
    if (pItem == nullptr || CommerceRecords::IsPermanent(*pItem))
        return -1;
    const uint8_t nKind = CommerceRecords::TimeKind(*pItem);
    if (nKind < 1 || nKind > 3)
        return -1;
    return net::GetGameServerTime() + CommerceRecords::DurationMinutes(*pItem) * 60;
}

// Whole purchases that the held amount pays for, rounded down: 1000 held at a price of 300 gives
// 3.
uint32_t Divide(uint64_t nHeld, uint32_t nPrice)
{
    // A free entry has no limit from the purse, and returning here also avoids a division by zero.
    if (nPrice == 0)
        return CStoreContents::kUnlimited;
    // The quotient is capped while still 64 bits wide; casting a larger one directly would wrap to
    // a small count.
    return static_cast<uint32_t>(std::min<uint64_t>(nHeld / nPrice, UINT32_MAX));
}

} // namespace

// ---------------------------------------------------------------- what can be paid for

uint32_t CStoreContents::GetMaxBuyCount(uint32_t nItemID) const
{
    // An id without an item record cannot be bought in any kind of store, even when the store has
    // an entry for it.
    if (ItemRecord(nItemID) == nullptr)
        return 0;
    const sStoreEntry* pEntry = FindEntry(nItemID);
    switch (m_nKind) {
    case KIND_MONEY:
    case KIND_MONEY_B:
        return pEntry != nullptr ? Divide(GetMoney(), pEntry->nPrice) : 0;
    case KIND_TOLLIX:
        return pEntry != nullptr ? Divide(GetTollixCount(), pEntry->nPrice) : 0;
    case KIND_CURRENCY:
        return pEntry != nullptr ? Divide(GetItemCount(pEntry->nCurrencyItem), pEntry->nPrice) : 0;
    case KIND_EXCHANGE: {
        const CsItemMng::sEXCHANGE* pExchange = FindExchange(nItemID);
        if (pExchange == nullptr)
            return 0;
        // Starts at the ceiling and lets the scarcest requirement decide. With 10 held of an item
        // needed 3 at a time and 4 held of one needed 2 at a time, the limits are 3 and 2, so the
        // result is 2. Requirements with a count of 0 are passed over, so an exchange that asks
        // for nothing stays at kUnlimited.
        uint32_t nMax = kUnlimited;
        for (int i = 0; i < CommerceRecords::kExchangeRequirements; ++i) {
            const uint32_t nCount = CommerceRecords::RequiredCount(*pExchange, i);
            if (nCount != 0)
                nMax = std::min(nMax, GetItemCount(CommerceRecords::RequiredItem(*pExchange, i)) / nCount);
        }
        return nMax;
    }
    default:
        return 0;
    }
}

// ---------------------------------------------------------------- purchase

void CStoreContents::SelectGoods(uint32_t nItemID)
{
    const sStoreEntry* pEntry = FindEntry(nItemID);
    if (ItemRecord(nItemID) == nullptr || pEntry == nullptr || m_pInven == nullptr)
        return;
    const uint32_t nMax = GetMaxBuyCount(nItemID);
    // Room is checked only for goods the player can pay for; someone short of both gets the
    // shortage message instead of this one.
    if (nMax > 0 && m_pInven->GetFreeCapacity(nItemID) == 0) {
        PrintMessageByCode(MSG_NO_ROOM);
        return;
    }
    if (nMax == 0) {
        std::wstring kName = pEntry->kCurrencyName;
        switch (m_nKind) {
        case KIND_TOLLIX:
            PrintMessageByCode(MSG_SHORT_TOLLIX, kName.data());
            break;
        case KIND_CURRENCY:
            PrintMessageByCode(MSG_SHORT, kName.data());
            break;
        case KIND_EXCHANGE:
            // A maximum of 0 means that not even one exchange is covered, so each requirement is
            // compared with its count for a single piece, and each one that falls short gets its
            // own message.
            for (const sREQUIREMENT& kRequirement : pEntry->kRequirements) {
                if (GetItemCount(kRequirement.nItemID) < kRequirement.nCount) {
                    std::wstring kRequired = kRequirement.kName;
                    PrintMessageByCode(MSG_SHORT, kRequired.data());
                }
            }
            break;
        default:
            PrintMessageByCode(MSG_NO_MONEY);
            break;
        }
        return;
    }
    cItemData kItem{};
    kItem.m_nType = cItemData::PackType(nItemID, 1);
    // The dialog takes a signed limit, so a maximum above INT32_MAX is capped: 3,000,000,000
    // becomes 2,147,483,647 instead of a negative number.
    const int nLimit = static_cast<int>(std::min<uint32_t>(nMax, INT32_MAX));
    switch (m_nKind) {
    case KIND_TOLLIX: {
        sMONEY kPrice;
        kPrice.Set(pEntry->nPrice);
        cItemSeparate::NewInstance(kWindowType, 0, cItemSeparate::MODE_BUY, &kItem, nLimit, kPrice, 2);
        break;
    }
    case KIND_CURRENCY: {
        sMONEY kPrice;
        kPrice.Set(pEntry->nPrice);
        cItemSeparate::NewInstance(kWindowType, 0, cItemSeparate::MODE_BUY, &kItem, nLimit, kPrice, 3,
                                   static_cast<int>(pEntry->nCurrencyItem));
        break;
    }
    case KIND_EXCHANGE: {
        // For an exchange the price object carries four requirement counts, not an amount of
        // money. Index 3 is read below, so kExchangeRequirements must not fall under 4; without an
        // exchange record the counts stay 0.
        int32_t aCounts[CommerceRecords::kExchangeRequirements] = {};
        if (const CsItemMng::sEXCHANGE* pExchange = FindExchange(nItemID)) {
            for (int i = 0; i < CommerceRecords::kExchangeRequirements; ++i)
                aCounts[i] = static_cast<int32_t>(CommerceRecords::RequiredCount(*pExchange, i));
        }
        const sMONEY kPrice(aCounts[0], aCounts[1], aCounts[2], aCounts[3]);
        cItemSeparate::NewInstance(kWindowType, static_cast<int>(GetNpcID()), 0, cItemSeparate::MODE_BUY, &kItem,
                                   nLimit, kPrice, cItemSeparate::kDisplayCurrency);
        break;
    }
    default: {
        sMONEY kPrice;
        kPrice.Set(pEntry->nPrice);
        cItemSeparate::NewInstance(kWindowType, 0, cItemSeparate::MODE_BUY, &kItem, nLimit, kPrice, 0);
        break;
    }
    }
}

void CStoreContents::OnBuy(void* pPayload)
{
    // The payload is an item whose id and count say what to buy. What the player can afford is
    // worked out anew here, since the holdings may have changed after SelectGoods. Slots and money
    // stay as they are until OnBought stores the server's answer.
    const auto* pItem = static_cast<const cItemData*>(pPayload);
    if (pItem == nullptr || m_nKind == 0)
        return;
    const uint32_t nItemID = pItem->GetId();
    const uint32_t nCount = pItem->GetCount();
    if (m_nKind == KIND_EXCHANGE) {
        const CsItemMng::sEXCHANGE* pExchange = FindExchange(nItemID);
        if (pExchange == nullptr)
            return;
        if (GetMaxBuyCount(nItemID) >= nCount) {
            if (net::g_pGame != nullptr)
                net::g_pGame->SendStore_3915b(GetNpcID(), static_cast<uint32_t>(m_nSelectIndex),
                                              static_cast<uint16_t>(nCount), CommerceRecords::ExchangeID(*pExchange));
            return;
        }
        for (int i = 0; i < CommerceRecords::kExchangeRequirements; ++i) {
            const uint32_t nRequired = CommerceRecords::RequiredItem(*pExchange, i);
            const uint32_t nPer = CommerceRecords::RequiredCount(*pExchange, i);
            // The product is formed in 64 bits, because 70,000 per piece times 70,000 pieces is
            // 4,900,000,000 and would wrap in 32. Unused requirements and those that are covered
            // in full produce no message.
            if (nRequired == 0 || nPer == 0 ||
                static_cast<uint64_t>(GetItemCount(nRequired)) >= static_cast<uint64_t>(nPer) * nCount)
                continue;
            const CsItemMng::sINFO* pRequired = ItemRecord(nRequired);
            if (pRequired == nullptr) {
                PrintMessageByCode(MSG_NO_ROOM);
                continue;
            }
            std::wstring kName = pRequired->szName;
            PrintMessageByCode(MSG_SHORT, kName.data());
        }
        // No request went out on this path, so no answer will follow to send this notification; it
        // has to be sent here.
        NotifyEmpty(NOTIFY_ENABLE);
        return;
    }
    if (GetMaxBuyCount(nItemID) >= nCount) {
        if (net::g_pGame != nullptr)
            net::g_pGame->SendStore_3915(GetNpcID(), static_cast<uint32_t>(m_nSelectIndex), static_cast<uint16_t>(nCount));
        return;
    }
    if (const sStoreEntry* pEntry = FindEntry(nItemID)) {
        std::wstring kName;
        if (m_nKind == KIND_TOLLIX || m_nKind == KIND_CURRENCY)
            kName = pEntry->kCurrencyName.substr(0, kCurrencyNameLength);
        PrintMessageByCode(MSG_SHORT, kName.data());
    }
    NotifyEmpty(NOTIFY_ENABLE);
}

void CStoreContents::OnBought(void* pPayload)
{
    // Each entry gives the new content of a slot, not a difference, so the gains and losses for
    // the messages come from comparing it with the bag in sCHANGES::Store. That is why the
    // messages can be built only after the loop.
    const auto* pBuy = static_cast<const net::sSTORE_BUY*>(pPayload);
    if (pBuy != nullptr && g_pDataMng != nullptr) {
        cData_Inven& kInven = g_pDataMng->GetInven();
        sCHANGES kChanges;
        for (const net::sSTORE_BUY::sENTRY& kEntry : pBuy->kEntries) {
            cItemData kSlot = net::MakeItemSlot(kEntry.nItemID, static_cast<uint16_t>(kEntry.nCount), kEntry.nA,
                                                kEntry.nB, 0, false);
            // The end of use is computed from the item record and the server's clock and must be
            // set before Store copies the item into the bag.
            kSlot.m_nUsePeriod = ExpiryOf(kEntry.nItemID);
            kChanges.Store(kInven, kEntry.nIndex, kSlot);
        }
        kInven.SetMoney(pBuy->nMoney, false);
        // The window decides only about messages, sound and NOTIFY_ENABLE; slots and money are
        // already stored at this point, shown or not.
        if (WindowShown()) {
            bool bComplete = true;
            if (m_nKind == KIND_MONEY || m_nKind == KIND_MONEY_B) {
                // Only the gained item with the lowest id is announced. A slot going from 10 to 14
                // is a gain of 4, and at a price of 250 the message shows 1000.
                if (!kChanges.kIncreased.empty()) {
                    const auto& [nItemID, nGain] = *kChanges.kIncreased.begin();
                    if (const sStoreEntry* pEntry = FindEntry(nItemID)) {
                        std::wstring kName = pEntry->kName;
                        net::MoneyParts aMoney = net::SplitMoney(static_cast<uint64_t>(pEntry->nPrice) * nGain);
                        PrintMessageByCode(MSG_BOUGHT, kName.data(), aMoney.data());
                    }
                }
            } else {
                // Outside the money stores the payment is itself a loss of items, so there is one
                // message for each item spent, naming the amount and the goods received for it.
                // Without a matching store entry the goods' name is left empty.
                const sStoreEntry* pBought =
                    kChanges.kIncreased.empty() ? nullptr : FindEntry(kChanges.kIncreased.begin()->first);
                for (const auto& [nItemID, nSpent] : kChanges.kDecreased) {
                    const CsItemMng::sINFO* pSpent = ItemRecord(nItemID);
                    if (pSpent == nullptr) {
                        bComplete = false;
                        break;
                    }
                    std::wstring kSpentName = pSpent->szName;
                    std::wstring kBoughtName = pBought != nullptr ? pBought->kName : std::wstring();
                    auto nShown = static_cast<int32_t>(nSpent);
                    PrintMessageByCode(MSG_SPENT, kSpentName.data(), &nShown, kBoughtName.data());
                }
            }
            if (bComplete) {
                PlayInterfaceSound(kSoundBought);
                NotifyEmpty(NOTIFY_ENABLE);
            }
        }
    }
    // Sent even without a payload or with the window hidden, unlike NOTIFY_ENABLE above.
    NotifyEmpty(NOTIFY_MONEY);
}

// ---------------------------------------------------------------- sale

bool CStoreContents::CanSell(int nInvenIndex) const
{
    if (g_pDataMng == nullptr)
        return false;
    const cItemData* pSlot = g_pDataMng->GetInven().GetSlot(nInvenIndex);
    const CsItemMng::sINFO* pItem = pSlot != nullptr ? ItemRecord(pSlot->GetId()) : nullptr;
    // An empty slot, a missing one or an item without a record is refused silently; the message
    // below is kept for real items that may not be sold.
    if (pSlot == nullptr || pSlot->GetId() == 0 || pItem == nullptr)
        return false;
    // Items of these classes are refused even when they have a sale price.
    static constexpr uint16_t kUnsellableTypes[] = {91, 92, 93, 95, 96, 97};
    // Expiry is judged by the game server's time, the same clock ExpiryOf counts from.
    const bool bExpired = pSlot->IsTimeOver(*pItem, net::GetGameServerTime());
    if (bExpired || CommerceRecords::SalePrice(*pItem) == 0 ||
        std::find(std::begin(kUnsellableTypes), std::end(kUnsellableTypes), pItem->nClass) != std::end(kUnsellableTypes)) {
        PrintMessageByCode(MSG_NOT_SELLABLE);
        return false;
    }
    return true;
}

void CStoreContents::ConfirmSale(int nInvenIndex, uint32_t nCount) const
{
    const cItemData* pSlot = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nInvenIndex) : nullptr;
    const CsItemMng::sINFO* pItem = pSlot != nullptr ? ItemRecord(pSlot->GetId()) : nullptr;
    if (pItem == nullptr)
        return;
    std::wstring kName = pItem->szName;
    // The total is the sale price of one piece times the count, multiplied in 64 bits: 30 pieces
    // at 120 show 3600.
    net::MoneyParts aMoney = net::SplitMoney(static_cast<uint64_t>(CommerceRecords::SalePrice(*pItem)) * nCount);
    PrintMessageByCode(MSG_CONFIRM_SALE, kName.data(), aMoney.data());
    // OnSell reads its payload in this order, index first and count second, so both places must
    // change together. The values go to the last box, which is why the message has to be opened
    // before they are handed over.
    const int32_t aValues[2] = {nInvenIndex, static_cast<int32_t>(nCount)};
    GetMessageBoxes().KeepValuesInLastBox(aValues, 2);
}

void CStoreContents::OnSellStack(void* pPayload)
{
    const auto* pIndex = static_cast<const int32_t*>(pPayload);
    if (pIndex == nullptr || !WindowShown() || !CanSell(*pIndex))
        return;
    // A true result from CanSell proves that the data manager and the slot exist, so neither is
    // checked again; the call above must stay in front of this line.
    ConfirmSale(*pIndex, g_pDataMng->GetInven().GetSlot(*pIndex)->GetCount());
}

void CStoreContents::OnSell(void* pPayload)
{
    const auto* pValues = static_cast<const int32_t*>(pPayload);
    if (pValues == nullptr || g_pGameIF == nullptr || g_pDataMng == nullptr)
        return;
    cBaseWindow* pWindow = g_pGameIF->OpenWindow(kWindowType);
    if (pWindow == nullptr || !pWindow->IsEnableWindow())
        return;
    // m_nLockedPos remembers a single position. An earlier lock has to be released before it is
    // overwritten, or that position would stay locked with nothing left to name it.
    ReleaseSaleLock();
    g_pDataMng->LockPos(pValues[0]);
    m_nLockedPos = pValues[0];
    // The position travels in 8 bits and the count in 16, so only values up to 255 and 65,535
    // arrive unchanged.
    if (net::g_pGame != nullptr)
        net::g_pGame->SendStore_3916(GetNpcID(), static_cast<uint8_t>(pValues[0]), static_cast<uint16_t>(pValues[1]));
    NotifyEmpty(NOTIFY_ENABLE);
}

void CStoreContents::OnSold(void* pPayload)
{
    const auto* pSell = static_cast<const net::sSTORE_SELL*>(pPayload);
    // The pending sale's position is released whatever the answer lists: a refused sale lists no slot.
    ReleaseSaleLock();
    if (pSell != nullptr && g_pDataMng != nullptr) {
        cData_Inven& kInven = g_pDataMng->GetInven();
        sCHANGES kChanges;
        for (const net::sSTORE_SELL::sENTRY& kEntry : pSell->kEntries) {
            constexpr uint8_t kRate = 100;
            constexpr uint8_t kFlag = 1;
            kChanges.Store(kInven, kEntry.nIndex,
                           net::MakeItemSlot(kEntry.nItemID, static_cast<uint16_t>(kEntry.nCount), kRate, kFlag, 0, false));
        }
        kInven.SetMoney(pSell->nMoney, false);
        // Quest conditions and quick slot counts are refreshed after the loop, so that they work
        // from the bag as it is after the sale.
        g_pDataMng->GetQuest().CheckConditions(-1);
        g_pDataMng->RefreshQuickSlotCounts();
        if (WindowShown()) {
            if (!kChanges.kDecreased.empty()) {
                // Takes the lost item with the highest id, while OnBought announces the lowest
                // gained one. A stack going from 20 to 5 counts as 15 sold, and that count also
                // goes into the buy-back list.
                const auto& [nItemID, nSold] = *kChanges.kDecreased.rbegin();
                AddBuyBack(nItemID, nSold);
                if (const CsItemMng::sINFO* pItem = ItemRecord(nItemID)) {
                    std::wstring kName = pItem->szName;
                    net::MoneyParts aMoney =
                        net::SplitMoney(static_cast<uint64_t>(CommerceRecords::SalePrice(*pItem)) * nSold);
                    PrintMessageByCode(MSG_SOLD, kName.data(), aMoney.data());
                }
            }
            PlayInterfaceSound(kSoundSold);
            NotifyEmpty(NOTIFY_ENABLE);
        }
    }
    NotifyEmpty(NOTIFY_MONEY);
}

void CStoreContents::OnBoughtBack(void* pPayload)
{
    const auto* pResult = static_cast<const net::sCONSIGN_RESULT*>(pPayload);
    if (pResult == nullptr || g_pDataMng == nullptr)
        return;
    cData_Inven& kInven = g_pDataMng->GetInven();
    sCHANGES kChanges;
    for (const net::sCONSIGN_RESULT::sENTRY& kEntry : pResult->kEntries) {
        cItemData kSlot = net::MakeItemSlot(kEntry.nItemID, static_cast<uint16_t>(kEntry.nCount), kEntry.aBytes[0],
                                            kEntry.aBytes[1], kEntry.nLast, true);
        // A bought-back item comes back with the options it was sold with.
        std::copy(kEntry.aOptionKinds.begin(), kEntry.aOptionKinds.end(), kSlot.m_nOptionKind);
        std::copy(kEntry.aOptionValues.begin(), kEntry.aOptionValues.end(), kSlot.m_nOptionValue);
        kChanges.Store(kInven, kEntry.nFirst, kSlot);
    }
    // The answer carries the new balance, not the amount paid, so it replaces the old one even
    // when no slot gained anything.
    kInven.SetMoney(pResult->nMoney, false);
    if (kChanges.kIncreased.empty())
        return;
    const auto& [nItemID, nGain] = *kChanges.kIncreased.begin();
    const CsItemMng::sINFO* pItem = ItemRecord(nItemID);
    if (pItem == nullptr)
        return;
    std::wstring kName = pItem->szName;
    // Buying back is priced with the sale price, the same figure OnSold shows, and not with the
    // store entry's price that OnBought uses.
    net::MoneyParts aMoney = net::SplitMoney(static_cast<uint64_t>(CommerceRecords::SalePrice(*pItem)) * nGain);
    PrintMessageByCode(MSG_BOUGHT, kName.data(), aMoney.data());
    // Takes out the id and count that OnSold put in with AddBuyBack: 15 sold and 15 regained name
    // the same entry. The observers get the same pair.
    RemoveBuyBack(nItemID, nGain);
    NotifyItem(NOTIFY_BUY_BACK_REMOVED, nItemID, nGain);
    CloseMessageBoxByCode(MSG_WAITING, false);
}
