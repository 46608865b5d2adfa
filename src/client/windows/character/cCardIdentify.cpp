// The seal card unsealing popup: the card stack and the unseal items placed, the count check, OK, the
// confirmation's request and its completion.
#include "client/windows/character/cCardIdentify.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/windows/character/cZavoViruziContents.h"
#include "client/world/playerdata/CDataMng.h"

#include "base/StringFormat.h"

namespace {

constexpr wchar_t kTitle[] = L"%s 봉인 해제";
constexpr wchar_t kLineShortOnPlace[] = L"봉인 해제 아이템 수량이 부족합니다.";
constexpr wchar_t kLineShortOnOk[] = L"아이템이 부족합니다.";
constexpr wchar_t kLineApplied[] = L"%s이 적용되었습니다.";

} // namespace

// Sets up the popup in a fixed order: the card stack is placed first, the needed count is worked
// out from it, and the unseal item comes last because its placing compares what is owned with that
// count. By the rule of one item per started 50 cards, a stack of 120 cards gives m_nNeeded = 3.
void cCardIdentify::Create(int nInvenIndex)
{
    if (!BeginCreate())
        return;
    CreateFrame();
    m_nCardIndex = 0;
    m_nNeeded = m_nOwned = 0;
    m_bHasItem = 0;
    PlaceItem(nInvenIndex);

    const cItemData* pCards = g_pDataMng != nullptr ? g_pDataMng->GetInven().GetSlot(nInvenIndex) : nullptr;
    // An empty record stands in when the slot has none, so the title, the label and the needed
    // count below can be filled without further null checks.
    const cItemData kCards = pCards != nullptr ? *pCards : cItemData{};
    SetTitleWithName(kTitle, kCards.GetId());
    SetCardCountLabel(static_cast<int>(kCards.GetCount()));
    // Has to be set before PlaceItem(nFound): CheckCount, called from there, reads m_nNeeded and
    // may replace it with -1.
    m_nNeeded = NeededItems(static_cast<int32_t>(kCards.GetCount()));

    const int32_t nFound =
        g_pDataMng != nullptr ? g_pDataMng->GetInven().FindItemByType(kUnsealType, kUnsealSubType) : cData_Inven::kNotFound;
    if (nFound != cData_Inven::kNotFound) {
        m_bHasItem = 1;
        // This path reaches SetNeededLabel through CheckCount; the other branch has no item to
        // count and sets the label itself.
        PlaceItem(nFound);
    } else {
        ShowPlaceholder(kUnsealType, kUnsealSubType);
        m_bHasItem = 0;
        SetNeededLabel(m_nNeeded);
    }
}

// Sorts the record by the class in its item table. An empty slot or another class places nothing,
// though the sound still plays. The popup keeps a copy of the record, so later changes to the
// inventory do not show in m_akSlot.
void cCardIdentify::PlaceItem(int32_t nInvenIndex)
{
    const cData_Inven* pInven = g_pDataMng != nullptr ? &g_pDataMng->GetInven() : nullptr;
    const cItemData* pSlot = pInven != nullptr ? pInven->GetSlot(nInvenIndex) : nullptr;
    const CsItemMng::sINFO* pItem = pInven != nullptr ? pInven->GetItemTable(nInvenIndex) : nullptr;
    if (pSlot != nullptr && pItem != nullptr) {
        if (pItem->nClass == kCardType) {
            m_akSlot[SLOT_CARDS].kItem = *pSlot;
            // Confirm sends this index later, so it must stay the inventory position the cards
            // were copied from.
            m_nCardIndex = nInvenIndex;
            LockKind(kCardType, kCardSubType);
        } else if (pItem->nClass == kUnsealType) {
            m_akSlot[SLOT_ITEM].kItem = *pSlot;
            LockKind(kUnsealType, kUnsealSubType);
            CheckCount(pItem->nClass);
        }
    }
    PlayPlaceSound();
}

// Expects the true needed count in m_nNeeded. On a shortage it overwrites that field with -1, the
// mark OnOk tests, while the label still gets the saved number: with 3 needed and 2 owned,
// m_nNeeded becomes -1 and the label is given 3.
void cCardIdentify::CheckCount(uint16_t nItemType)
{
    // Every subtype of the type counts as owned (the completion takes subtype 1 only).
    m_nOwned = g_pDataMng != nullptr ? static_cast<int32_t>(g_pDataMng->GetInven().GetCountByMainType(nItemType)) : 0;
    const int32_t nNeeded = m_nNeeded;
    if (m_nOwned < m_nNeeded) {
        SetSlotLabelColour(SLOT_ITEM, kRed);
        m_nNeeded = -1;
        cZavoViruziContents::PostChatLine(TranslateKorToEng(kLineShortOnPlace));
    }
    SetNeededLabel(nNeeded);
}

// Sends nothing itself; it runs the checks and fires the event that leads to the confirmation.
// While a request of this kind is pending, a further OK does nothing.
void cCardIdentify::OnOk()
{
    if (g_pDataMng != nullptr && g_pDataMng->GetServerSync().IsPending(kRequestKind))
        return;
    if (m_bHasItem == 0) {
        PrintShortage();
        return;
    }
    if (!m_akSlot[SLOT_CARDS].HasItem() || !m_akSlot[SLOT_ITEM].HasItem())
        return;
    if (!IsEnableWindow()) {
        PrintMessageByCode(kMsgBusy);
        return;
    }
    // Negative means CheckCount found too few items when the unseal item was placed; the count is
    // not taken again here.
    if (m_nNeeded < 0) {
        cZavoViruziContents::PostChatLine(TranslateKorToEng(kLineShortOnOk));
        PrintShortage();
        return;
    }
    const cItemData& kCards = m_akSlot[SLOT_CARDS].kItem;
    // kCheck is a local, so the pointer handed to the event is valid only until OnOk returns.
    cZavoViruziContents::sSEAL_COUNT kCheck{static_cast<int32_t>(kCards.GetId()), static_cast<int32_t>(kCards.GetCount())};
    FireGameEvent(GE_SEAL_UNSEAL_CHECK, &kCheck);
}

bool cCardIdentify::OnDropIcon(int nKind, int, int)
{
    // An inventory item dropped on the popup is taken and changes nothing.
    return nKind == CCursor::ICON_INVENTORY;
}

void cCardIdentify::Confirm()
{
    if (g_pDataMng == nullptr)
        return;
    // AddWait takes pointers, hence the local copies. Their order, card index, count and needed
    // items, matches the parameters of Complete.
    int32_t nCardIndex = m_nCardIndex;
    auto nCount = static_cast<int32_t>(m_akSlot[SLOT_CARDS].kItem.GetCount());
    int32_t nNeeded = m_nNeeded;
    g_pDataMng->GetServerSync().AddWait(kRequestKind, 0, &nCardIndex, &nCount, &nNeeded);
}

void cCardIdentify::Complete(int32_t nCardIndex, int32_t nCount, int32_t nNeeded)
{
    if (g_pDataMng == nullptr)
        return;
    cData_Inven& kInven = g_pDataMng->GetInven();
    // The guard matters because of the unsigned cast: a needed count of -1 would turn into
    // 4294967295 items to remove.
    if (nNeeded > 0)
        kInven.RemoveItemByType(kUnsealType, kUnsealSubType, static_cast<uint32_t>(nNeeded), false);

    std::wstring strName = SlotItemName(SLOT_CARDS);
    PrintMessageByCode(kMsgApplied, strName.data());
    std::wstring strLine;
    FormatW(strLine, TranslateKorToEng(kLineApplied), strName.c_str());
    cZavoViruziContents::PostChatLine(strLine);

    // The slot is looked up again by index because the popup holds only a copy. A missing record
    // or a count of zero or less leaves the inventory stack alone; a negative count would become a
    // huge unsigned number.
    if (cItemData* pCards = kInven.GetSlot(nCardIndex); pCards != nullptr && nCount > 0) {
        pCards->DecreaseCount(static_cast<uint32_t>(nCount));
        // The kind's release no longer finds an emptied position: its lock goes with its cards.
        if (pCards->m_nType == 0)
            g_pDataMng->UnlockPos(nCardIndex);
    }

    // The seal's id comes from the popup's copy, since the inventory record may just have been
    // emptied by DecreaseCount.
    cZavoViruziContents::sSEAL_COUNT kAdded{static_cast<int32_t>(m_akSlot[SLOT_CARDS].kItem.GetId()), nCount};
    FireGameEvent(GE_SEAL_UNSEALED, &kAdded);
}
