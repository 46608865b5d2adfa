/*
 * Keeps the state of the one shop window and answers the game events that change or query it.
 * Events reach the handlers registered in the constructor, which update the fields and then tell
 * the observers through payload-free notifications, so observers read the new state back from the
 * model. Each list entry owns its item, price and ready-made texts, and is addressed by its
 * position in the list. The trade handlers build on the lookups, limit and fee rules kept here.
 */
#include "client/windows/commerce/PersonStoreContents.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsBaseMng.h"
#include "client/table/RecordLookup.h"
#include "client/ui/cIcon.h"
#include "client/ui/cStringParser.h"
#include "client/windows/commerce/CommerceRecords.h"
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>

namespace {

constexpr float kGrey = 0.98f;
constexpr int kTextSize = 9;
constexpr int kPriceAlign = 2;
constexpr int kPricePointSize = 8;

// Where the parts of an entry are drawn from its origin.
constexpr CsPoint kIconAt{11, 9};
// The two-line name starts 8 pixels higher than the single line, so that both stay around the same
// middle beside the icon.
constexpr CsPoint kNameOneLine{65, 15};
constexpr CsPoint kNameTwoLines{65, 7};
constexpr CsPoint kCountAt{20, 46};
constexpr CsPoint kUnitAt{40, 44};
constexpr CsPoint kPriceAt{88, 40};

// The shared look of the count and unit texts; the price uses the same grey but its own point
// size.
cText::sTEXTINFO GreyText(const std::wstring& kText)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kTextSize, kGrey, kGrey, kGrey);
    kInfo.SetText(kText);
    return kInfo;
}

} // namespace

// ---------------------------------------------------------------- one entry

PersonStoreContents::sINFO::sINFO(const cItemData& kItem, uint64_t nUnitPrice) : m_kItem(kItem), m_nUnitPrice(nUnitPrice)
{
    const CsItemMng::sINFO* pRecord = cData_Inven::FindItemInfo(kItem.GetId());
    // Without an item record or string parser the name list stays empty, while count, unit text
    // and price are still built.
    if (pRecord != nullptr && g_pStringParser != nullptr) {
        const NiColor kColor = CDataMng::GetItemColor(pRecord);
        cText::sTEXTINFO kInfo;
        kInfo.InitDefaultFont(kTextSize, kColor.r, kColor.g, kColor.b);
        const std::wstring kName = pRecord->szName;
        // The parser breaks the name at kNameWidth, and the number of lines that results decides
        // in Render where the name is placed.
        g_pStringParser->AddStringListValue(&m_kName, kNameWidth, kName.c_str(), &kInfo);
    }
    const cText::sTEXTINFO kCount = GreyText(std::to_wstring(kItem.GetCount()));
    m_kCount.Init(nullptr, 0, 0, kCount, false);
    const cText::sTEXTINFO kUnit = GreyText(TranslateKorToEng(L"개당"));
    m_kUnit.Init(nullptr, 0, 0, kUnit, false);
    sMONEY kPrice;
    kPrice.Set(nUnitPrice);
    m_kPrice.Init(cMoneyIF::DISPLAY_BREAKDOWN, kPrice, true, kGrey, kGrey, kGrey, kPriceAlign, kPricePointSize);
}

PersonStoreContents::sINFO::~sINFO() = default;

// The count shares m_nType with the item id, so the id is packed in again with the new count;
// writing the count alone would lose the id. Rate and end time stay as they were. The price widget
// shows the price of one unit and needs no change.
void PersonStoreContents::sINFO::SetCount(uint32_t nCount)
{
    m_kItem.m_nType = cItemData::PackType(m_kItem.GetId(), nCount);
    m_kCount.SetText(std::to_wstring(nCount).c_str());
}

void PersonStoreContents::sINFO::Render(int x, int y)
{
    if (g_pIcon != nullptr)
        g_pIcon->RenderItem(&m_kItem, x + kIconAt.x, y + kIconAt.y, false);
    // Anything but exactly one line, an empty name included, takes the two-line position.
    const CsPoint kName = m_kName.GetSize() == 1 ? kNameOneLine : kNameTwoLines;
    m_kName.Render(x + kName.x, y + kName.y);
    m_kCount.RenderAt(x + kCountAt.x, y + kCountAt.y);
    m_kUnit.RenderAt(x + kUnitAt.x, y + kUnitAt.y);
    m_kPrice.Render(x + kPriceAt.x, y + kPriceAt.y);
}

void PersonStoreContents::sINFO::ResetDevice()
{
    m_kName.ResetDevice();
    m_kCount.ResetDevice();
    m_kUnit.ResetDevice();
    m_kPrice.ResetDevice();
}

// ---------------------------------------------------------------- life

PersonStoreContents::PersonStoreContents()
{
    // A model made before the event manager exists registers nothing and is not registered later,
    // so the manager has to be created first.
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(EVENT_ADD, this, &PersonStoreContents::OnAdd);
    g_pGameEventMng->AddEvent(EVENT_SOLD, this, &PersonStoreContents::OnSold);
    g_pGameEventMng->AddEvent(EVENT_DONE, this, &PersonStoreContents::OnDone);
    g_pGameEventMng->AddEvent(EVENT_BUY, this, &PersonStoreContents::OnBuy);
    g_pGameEventMng->AddEvent(EVENT_SHOP_KIND, this, &PersonStoreContents::OnShopKind);
    g_pGameEventMng->AddEvent(EVENT_OWNER_NAME, this, &PersonStoreContents::OnOwnerName);
    g_pGameEventMng->AddEvent(EVENT_NEW_LIST, this, &PersonStoreContents::OnNewList);
    g_pGameEventMng->AddEvent(EVENT_TITLE, this, &PersonStoreContents::OnTitle);
    g_pGameEventMng->AddEvent(EVENT_GET_TITLE, this, &PersonStoreContents::OnGetTitle);
    g_pGameEventMng->AddEvent(EVENT_GET_MODE, this, &PersonStoreContents::OnGetMode);
}

PersonStoreContents::~PersonStoreContents()
{
    // The handlers were registered with this object as owner; removing them by owner keeps the
    // manager from calling into a destroyed model.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

// ---------------------------------------------------------------- fields

PersonStoreContents::sINFO* PersonStoreContents::GetEntry(int nIndex) const
{
    // The range check lets callers pass an index straight from a network frame or from the
    // selection: with 3 entries, 0 to 2 give an entry, while -1 and 3 give null.
    return nIndex >= 0 && nIndex < GetEntryCount() ? m_kEntries[static_cast<size_t>(nIndex)].get() : nullptr;
}

void PersonStoreContents::SetTitle(const wchar_t* szTitle)
{
    const wchar_t* szText = szTitle != nullptr ? szTitle : L"";
    // wcsncpy writes no terminator when the text fills the whole range, so the last element is set
    // by hand. A null title counts as an empty one.
    std::wcsncpy(m_szTitle, szText, kTitleSize - 1);
    m_szTitle[kTitleSize - 1] = L'\0';
}

void PersonStoreContents::ClearEntries() { m_kEntries.clear(); }

bool PersonStoreContents::RemoveEntry(int nIndex)
{
    if (GetEntry(nIndex) == nullptr)
        return false;
    // Erasing destroys the entry, so pointers and references obtained from GetEntry for it are
    // dead afterwards, and the indices of later entries drop by one.
    m_kEntries.erase(m_kEntries.begin() + nIndex);
    return true;
}

int PersonStoreContents::GetEntryLimit() const
{
    const CsBaseMng::sEMPLOYMENT* pKind =
        g_pBaseMng != nullptr ? FindRecord(g_pBaseMng->GetPersonStore().mapEmployment, static_cast<uint32_t>(m_nShopKind)) : nullptr;
    // INT_MAX makes the comparison in OnAdd pass for a kind without a record, and likewise while
    // the base tables are not loaded.
    return pKind != nullptr ? CommerceRecords::ShopEntryLimit(*pKind) : INT_MAX;
}

// Sums over entries because the same goods can be listed several times at different prices: 5 at
// one price and 3 at another give 8.
uint32_t PersonStoreContents::GetListedCount(uint32_t nItemID, uint8_t nRate) const
{
    uint32_t nListed = 0;
    for (const auto& pEntry : m_kEntries) {
        if (pEntry->GetItem().GetId() == nItemID && pEntry->GetItem().GetRate() == nRate)
            nListed += pEntry->GetCount();
    }
    return nListed;
}

int64_t PersonStoreContents::PersonalFee(int64_t nAmount)
{
    const float fRate = g_pBaseMng != nullptr ? g_pBaseMng->GetPersonStore().fFeeRate : 0.0f;
    // An amount of 150 at a rate of 0.03 gives 4.5 and so a fee of 5. Single precision cannot hold
    // every whole number above 16,777,216, so switching to double could give a fee that differs
    // from the server's. Without base tables the fee is 0.
    return static_cast<int64_t>(std::ceil(static_cast<float>(nAmount) * fRate));
}

const wchar_t* PersonStoreContents::ItemName(uint32_t nItemID)
{
    const CsItemMng::sINFO* pRecord = cData_Inven::FindItemInfo(nItemID);
    return pRecord != nullptr ? pRecord->szName : L"";
}

void PersonStoreContents::NotifyEmpty(int nNotifyID)
{
    ContentsStream kEmpty;
    Notify(nNotifyID, kEmpty, &IUIContentObserver<PersonStoreContents>::Notify);
}

// ---------------------------------------------------------------- events

void PersonStoreContents::OnDone(void* pPayload)
{
    // Sent before the payload is looked at, so observers hear that the request ended whatever its
    // result.
    NotifyEmpty(NOTIFY_ENABLE);
    const auto* pValue = static_cast<const int32_t*>(pPayload);
    // Only the value 1 while browsing goes on to the failure message and the request for a fresh
    // list; in the owner's modes it has no further effect.
    if (pValue == nullptr || *pValue != 1 || (m_nMode != MODE_BROWSE_PERSONAL && m_nMode != MODE_BROWSE_UNION))
        return;
    PrintMessageByCode(MSG_BUY_FAILED);
    NotifyEmpty(NOTIFY_ASK_AGAIN);
}

void PersonStoreContents::OnShopKind(void* pPayload)
{
    if (const auto* pKind = static_cast<const int32_t*>(pPayload))
        m_nShopKind = *pKind;
}

void PersonStoreContents::OnOwnerName(void* pPayload)
{
    const auto* pName = static_cast<const std::wstring*>(pPayload);
    if (pName == nullptr)
        return;
    m_kOwnerName = *pName;
    NotifyEmpty(NOTIFY_OWNER_NAME);
}

void PersonStoreContents::OnNewList(void* pPayload)
{
    const auto* pTitle = static_cast<const std::wstring*>(pPayload);
    if (pTitle == nullptr)
        return;
    // The title and the empty list are in place before the notification, so an observer that reads
    // the model from its handler sees no entry of the previous shop. The entries follow one by one
    // through OnAdd.
    SetTitle(pTitle->c_str());
    ClearEntries();
    NotifyEmpty(NOTIFY_TITLE);
}

void PersonStoreContents::OnTitle(void* pPayload)
{
    // Unlike a new list, a title alone keeps the entries and notifies nobody.
    if (const auto* pTitle = static_cast<const std::wstring*>(pPayload))
        SetTitle(pTitle->c_str());
}

void PersonStoreContents::OnGetTitle(void* pPayload)
{
    // A query: the answer is written into the string of the code that fired the event.
    if (auto* pTitle = static_cast<std::wstring*>(pPayload))
        *pTitle = m_szTitle;
}

void PersonStoreContents::OnGetMode(void* pPayload)
{
    if (auto* pMode = static_cast<int32_t*>(pPayload))
        *pMode = m_nMode;
}
