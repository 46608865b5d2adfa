// The seal resealing popup: its setup from the picker, OK, the confirmation's request and its completion.
#include "client/windows/character/cCardReSeal.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/ui/InterfaceResources.h"
#include "client/windows/character/cZavoViruziContents.h"
#include "client/world/playerdata/CDataMng.h"

#include "base/StringFormat.h"

namespace {

constexpr wchar_t kTitle[] = L"%s 밀봉";
constexpr wchar_t kLineShort[] = L"밀봉 아이템의 수량이 부족합니다.";
constexpr wchar_t kLineResealed[] = L"%s이 밀봉되었습니다.";
constexpr uint8_t kCardRate = 100;
constexpr uint8_t kCardFlag = 1;

} // namespace

// Ignores its argument and leaves the popup without items. Until Setup runs, m_bHasItem is 0, so
// an early OK ends in the shortage message.
void cCardReSeal::Create(int)
{
    if (!BeginCreate())
        return;
    CreateFrame();
    m_nNeeded = m_nOwned = 0;
    m_bHasItem = 0;
}

// Builds the card stack from the seal id and the count, because the seals come from the collection
// and there is no inventory record to copy. The reseal item, in contrast, is copied from the
// inventory. By the rule of one item per started 50 seals, 51 seals need 2.
void cCardReSeal::Setup(int32_t nSealID, int32_t nCount)
{
    SetTitleWithName(kTitle, static_cast<uint32_t>(nSealID));
    SetCardCountLabel(nCount);
    cItemData& kCards = m_akSlot[SLOT_CARDS].kItem;
    // Cleared first so that no field of an earlier stack survives next to the ones set below.
    kCards = cItemData{};
    kCards.m_nType = cItemData::PackType(static_cast<uint32_t>(nSealID), static_cast<uint32_t>(nCount));
    kCards.m_nRate = kCardRate;
    kCards.m_nRenewal = kCardFlag;
    LockKind(kCardType, kCardSubType);
    m_nNeeded = NeededItems(nCount);

    const cData_Inven* pInven = g_pDataMng != nullptr ? &g_pDataMng->GetInven() : nullptr;
    const int32_t nFound = pInven != nullptr ? pInven->FindItemByType(kResealType, kResealSubType) : cData_Inven::kNotFound;
    // nFound can differ from kNotFound only when pInven was set, so pInven needs no second check
    // here or in the branch that uses the item.
    const CsItemMng::sINFO* pItem = nFound != cData_Inven::kNotFound ? pInven->GetItemTable(nFound) : nullptr;
    if (pItem == nullptr) {
        ShowPlaceholder(kResealType, kResealSubType);
        LockKind(kResealType, kResealSubType);
        m_bHasItem = 0;
    } else {
        m_bHasItem = 1;
        m_akSlot[SLOT_ITEM].kItem = *pInven->GetSlot(nFound);
        LockKind(pItem->nClass, kResealSubType);
        // Every subtype of the type counts as owned.
        m_nOwned = static_cast<int32_t>(pInven->GetCountByMainType(pItem->nClass));
        // A shortage only colours the label here; m_nNeeded keeps its value and OnOk compares the
        // two counts again. With 120 seals, 3 needed and 2 owned, the label turns red and OK is
        // refused.
        if (m_nOwned < m_nNeeded)
            SetSlotLabelColour(SLOT_ITEM, kRed);
    }
    SetNeededLabel(m_nNeeded);
    PlayPlaceSound();
}

// Asks for confirmation and sends nothing. A missing reseal item and too few of them both end in
// the shortage message and the chat line.
void cCardReSeal::OnOk()
{
    if (g_pDataMng != nullptr && g_pDataMng->GetServerSync().IsPending(kRequestKind))
        return;
    if (m_bHasItem != 0 && m_nOwned >= m_nNeeded) {
        // With enough items but an empty popup slot, OK ends silently.
        if (m_akSlot[SLOT_CARDS].HasItem() && m_akSlot[SLOT_ITEM].HasItem()) {
            std::wstring strName = SlotItemName(SLOT_CARDS);
            PrintMessageByCode(kMsgAsk, strName.data());
        }
        return;
    }
    PrintShortage();
    cZavoViruziContents::PostChatLine(TranslateKorToEng(kLineShort));
}

// Checks the room at the moment of the answer, just before the request is made. For 120 cards and
// a free capacity of 100 it prints the message and sends nothing. Space that the consumed reseal
// items may free is not counted, as they are removed later, in Complete.
void cCardReSeal::Confirm()
{
    if (g_pDataMng == nullptr)
        return;
    const cItemData& kCards = m_akSlot[SLOT_CARDS].kItem;
    // Every card must find room: stacks of the card and empty slots (what does not fit would be lost).
    if (g_pDataMng->GetInven().GetFreeCapacity(kCards.GetId()) < kCards.GetCount()) {
        PrintMessageByCode(kMsgNoRoom);
        return;
    }
    // Local copies for AddWait, which takes pointers; their order matches the parameters of
    // Complete.
    auto nSealID = static_cast<int32_t>(kCards.GetId());
    auto nCount = static_cast<int32_t>(kCards.GetCount());
    int32_t nNeeded = m_nNeeded;
    g_pDataMng->GetServerSync().AddWait(kRequestKind, 0, &nSealID, &nCount, &nNeeded);
}

// Works from its arguments alone and does not read the popup's slots. The reseal items are removed
// before the cards are made, so a position they leave empty is already free for MakeItem.
void cCardReSeal::Complete(int32_t nSealID, int32_t nCount, int32_t nNeeded)
{
    if (g_pDataMng == nullptr)
        return;
    cData_Inven& kInven = g_pDataMng->GetInven();
    // A negative count must not reach the unsigned cast, where -1 would become 4294967295.
    if (nNeeded > 0)
        kInven.RemoveItemByType(kResealType, kResealSubType, static_cast<uint32_t>(nNeeded), false);

    cZavoViruziContents::sSEAL_COUNT kRemoved{nSealID, nCount};
    FireGameEvent(GE_SEAL_RESEALED, &kRemoved);

    std::wstring strName = ItemName(static_cast<uint32_t>(nSealID));
    PrintMessageByCode(kMsgResealed, strName.data());
    std::wstring strLine;
    FormatW(strLine, TranslateKorToEng(kLineResealed), strName.c_str());
    cZavoViruziContents::PostChatLine(strLine);

    // The same cast applies here, so a count of zero or less makes no cards.
    if (nCount > 0)
        kInven.MakeItem(static_cast<uint32_t>(nSealID), static_cast<uint32_t>(nCount), 0);
}
