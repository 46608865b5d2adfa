// The running trade: the start result (106), both offers as the server reports them (108-112), the
// completion (113) and the chat lines of the two traders (35, heard only while a trade runs).
#include "client/windows/commerce/CTradeContents.h"

#include "client/network/TradePayloads.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/FindObjectByUID16.h"

#include <bit>
#include <cwchar>
#include <iterator>

namespace {

// Applies the server's trade messages to the state of the two traders. OnStartResult stores the
// partner's id and opens the windows. The item, money, lock and confirm handlers then pick the
// side by tamer id through SideOf and change it. Observers are told afterwards and so find the new
// state. A completion code of zero makes Complete book both offers into the local inventory, after
// which ResetTrade ends the trade.
constexpr float kEffectScale = 1.0f;
constexpr uint32_t kEffectAttach = 16; // the attach flags the item windows' celebration effects use
constexpr int32_t kAllQuestKinds = -1;

// The chat line types relayed while trading and their colours.
struct sLINE_COLOR
{
    // Compared with sCHAT_MSG::nCode.
    int32_t nType;
    float r, g, b;
};
constexpr int32_t kWhisperType = 3;
constexpr int32_t kWhispererType = 3349;
// The table is also the filter: OnChatLine drops a line whose type has no entry here. Components
// run from 0 to 1, so 224.0f / 255.0f is about 0.878.
constexpr sLINE_COLOR kLineColors[] = {
    {0, 0.98f, 0.98f, 0.98f},
    {1, 0.043f, 0.933f, 1.0f},
    {2, 0.106f, 0.914f, 0.349f},
    {kWhisperType, 224.0f / 255.0f, 0.4f, 1.0f},
    {4, 247.0f / 255.0f, 211.0f / 255.0f, 0.6f},
    {kWhispererType, 224.0f / 255.0f, 0.4f, 1.0f},
};
// The array holds four characters with its terminator, which is why OnChatLine skips std::size - 1
// = 3 of them.
constexpr wchar_t kNameSeparator[] = L" : ";

// The result points into the constant table, so the caller never frees it; null means the type is
// not relayed.
const sLINE_COLOR* ColorOf(int32_t nType)
{
    for (const sLINE_COLOR& kColor : kLineColors) {
        if (kColor.nType == nType)
            return &kColor;
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- the start

void CTradeContents::OnStartResult(void* pPayload)
{
    const auto* pResult = static_cast<const net::sTRADE_RESULT*>(pPayload);
    if (pResult == nullptr)
        return;
    // Whatever the result is, the request is settled, so the question box and the waiting box both
    // go first.
    CloseMessageBoxByCode(MSG_ASKED, false);
    CloseMessageBoxByCode(MSG_REQUESTED, false);
    // A refusal's code is itself the number of the message to print.
    if (pResult->nCode != 0) {
        PrintMessageByCode(pResult->nCode);
        ResetTrade();
        return;
    }
    // A partner this client cannot find ends the trade before an id is stored or a window opens.
    if (FindObjectByUID16(pResult->nTamerID) == nullptr) {
        PrintMessageByCode(MSG_NOT_NOW);
        ResetTrade();
        return;
    }
    m_nPartnerUID = pResult->nTamerID;
    // Counts only starts that got past both checks; a refused start leaves the serial as it was.
    ++m_nTradeSerial;
    if (g_pGameIF == nullptr || g_pGameIF->OpenWindow(kWindowType, 0, 0, true) == nullptr)
        return;
    const int nBags = g_pDataMng != nullptr ? static_cast<int>(g_pDataMng->GetInven().GetPageCount()) : 0;
    // One inventory window for each bag page: with 3 pages the indices 0, 1 and 2 are opened.
    for (int i = 0; i < nBags; ++i)
        g_pGameIF->OpenWindow(WT_INVENTORY, i, i, false);
    g_pGameIF->SetInterfaceShown(true);
    if (g_pPopUpWindow != nullptr)
        g_pPopUpWindow->Close();
    // Registered last, so a start that failed above never listens to chat lines.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->AddEvent(EVENT_CHAT_LINE, this, &CTradeContents::OnChatLine);
}

// ---------------------------------------------------------------- the offers

void CTradeContents::OnItemPlaced(void* pPayload)
{
    const auto* pPlaced = static_cast<const net::sTRADE_ITEM*>(pPayload);
    bool bMine = false;
    // A null payload leaves pSide null, so the one test below covers it too, and pPlaced->nSlot is
    // read only when the payload exists.
    sSIDE* pSide = pPlaced != nullptr ? SideOf(pPlaced->nTamerID, bMine) : nullptr;
    if (pSide == nullptr || pPlaced->nSlot >= kSlotCount)
        return;
    sITEM& kEntry = pSide->kItems[pPlaced->nSlot];
    // The slot may already be filled. The old entry goes through ClearEntry, as in a removal,
    // before the new item is copied in.
    ClearEntry(kEntry);
    kEntry.kItem = pPlaced->kItem;
    // The record's last field is the inventory position the own item comes from.
    if (bMine && kEntry.HasItem() && g_pDataMng != nullptr) {
        // LockPos gets the whole position, and the entry keeps it because Complete needs it to
        // find the item again.
        kEntry.nPos = static_cast<int32_t>(pPlaced->nCount);
        g_pDataMng->LockPos(kEntry.nPos);
    }
    NotifySlot(bMine ? NOTIFY_MY_ITEM_PLACED : NOTIFY_PARTNER_ITEM_PLACED, pPlaced->nSlot);
}

void CTradeContents::OnItemRemoved(void* pPayload)
{
    const auto* pRemoved = static_cast<const net::sTRADE_REMOVED*>(pPayload);
    bool bMine = false;
    sSIDE* pSide = pRemoved != nullptr ? SideOf(pRemoved->nTamerID, bMine) : nullptr;
    // The slot number comes from the message and must be below kSlotCount before it indexes
    // kItems.
    if (pSide == nullptr || pRemoved->nSlot >= kSlotCount)
        return;
    ClearEntry(pSide->kItems[pRemoved->nSlot]);
    NotifySlot(bMine ? NOTIFY_MY_ITEM_REMOVED : NOTIFY_PARTNER_ITEM_REMOVED, pRemoved->nSlot);
}

void CTradeContents::OnMoney(void* pPayload)
{
    const auto* pMoney = static_cast<const net::sTRADE_MONEY*>(pPayload);
    bool bMine = false;
    sSIDE* pSide = pMoney != nullptr ? SideOf(pMoney->nTamerID, bMine) : nullptr;
    if (pSide == nullptr)
        return;
    // The message carries the whole sum, not a change: 500 followed by 300 leaves 300.
    pSide->nMoney = pMoney->nMoney;
    NotifyEmpty(bMine ? NOTIFY_MY_MONEY : NOTIFY_PARTNER_MONEY);
}

void CTradeContents::OnLock(void* pPayload)
{
    const auto* pLock = static_cast<const net::sTRADE_LOCK*>(pPayload);
    bool bMine = false;
    sSIDE* pSide = pLock != nullptr ? SideOf(pLock->nTamerID, bMine) : nullptr;
    if (pSide == nullptr)
        return;
    pSide->nLock = pLock->nLocked;
    // Unlocking withdraws that side's confirmation, while locking leaves nConfirm alone. The other
    // side's flags are not touched.
    if (pLock->nLocked == 0)
        pSide->nConfirm = 0;
    // Both sides share this code, unlike the item and money notifications, so an observer has to
    // read whose lock changed.
    NotifyEmpty(NOTIFY_LOCK);
}

void CTradeContents::OnConfirmed(void* pPayload)
{
    const auto* pConfirmed = static_cast<const net::sTRADE_RESULT*>(pPayload);
    bool bMine = false;
    sSIDE* pSide = pConfirmed != nullptr ? SideOf(pConfirmed->nTamerID, bMine) : nullptr;
    if (pSide == nullptr)
        return;
    pSide->nConfirm = 1;
    // The partner's confirmation is only stored; observers are told of the own one alone.
    if (bMine)
        NotifyEmpty(NOTIFY_MY_CONFIRM);
}

// ---------------------------------------------------------------- the completion

void CTradeContents::OnDone(void* pPayload)
{
    // The payload is a result code, and only zero completes the trade; another code or a null
    // payload changes nothing here.
    if (pPayload != nullptr && *static_cast<const int32_t*>(pPayload) == 0)
        Complete();
}

// Books the trade from the two stored sides, own offers out before the partner's come in.
// Everything that reads the sides or m_nPartnerUID has to stay ahead of ResetTrade.
void CTradeContents::Complete()
{
    if (g_pDataMng != nullptr) {
        cData_Inven& kInven = g_pDataMng->GetInven();
        if (m_kMine.nMoney != 0)
            kInven.SubMoney(m_kMine.nMoney);
        if (m_kPartner.nMoney != 0)
            kInven.AddMoney(m_kPartner.nMoney, true);
        for (const sITEM& kEntry : m_kMine.kItems) {
            // Only the last three digits of the position index the inventory: 2005 gives slot 5.
            cItemData* pSlot = kEntry.HasItem() ? kInven.GetSlot(kEntry.nPos % 1000) : nullptr;
            // A slot that meanwhile holds another item is not the offered one.
            if (pSlot != nullptr && pSlot->GetId() == kEntry.kItem.GetId())
                pSlot->DecreaseCount(kEntry.kItem.GetCount());
        }
        for (const sITEM& kEntry : m_kPartner.kItems) {
            if (kEntry.HasItem())
                kInven.InitItem(&kEntry.kItem, 0);
        }
    }
    if (g_pCharMng != nullptr) {
        g_pCharMng->AddTamerEffect(OwnUID(), kCompletedEffect, kEffectScale, kEffectAttach, false);
        g_pCharMng->AddTamerEffect(static_cast<uint32_t>(m_nPartnerUID), kCompletedEffect, kEffectScale,
                                   kEffectAttach, false);
    }
    PrintMessageByCode(MSG_COMPLETED);
    PlayInterfaceSoundFile(kCompletedSound);
    ResetTrade();
    if (g_pDataMng != nullptr) {
        // Quick slots and quest conditions depend on what the player holds, so they are refreshed
        // once the items have moved and the trade is over.
        g_pDataMng->RefreshQuickSlotCounts();
        g_pDataMng->GetQuest().CheckConditions(kAllQuestKinds);
    }
}

// ---------------------------------------------------------------- the traders' chat lines

void CTradeContents::OnChatLine(void* pPayload)
{
    const auto* pLine = static_cast<const sCHAT_MSG*>(pPayload);
    const sLINE_COLOR* pColor = pLine != nullptr ? ColorOf(pLine->nCode) : nullptr;
    if (pColor == nullptr)
        return;
    std::wstring strName;
    std::wstring strMessage;
    // A nonzero nKind is the speaker's object id and the text is the bare message. With zero the
    // text carries the name as well and has to be split.
    if (pLine->nKind != 0) {
        CsC_AvObject* pSpeaker = FindObjectByUID16(static_cast<uint16_t>(pLine->nKind));
        if (pSpeaker == nullptr)
            return;
        strName = pSpeaker->GetName() != nullptr ? pSpeaker->GetName() : L"";
        strMessage = pLine->strText;
    } else {
        // The first separator splits the line, so later ones stay in the message. In "Abc : hi" it
        // is found at 3, the name is "Abc" and the message starts at 3 + 3 = 6.
        const size_t nAt = pLine->strText.find(kNameSeparator);
        if (nAt == std::wstring::npos)
            return;
        strName = pLine->strText.substr(0, nAt);
        strMessage = pLine->strText.substr(nAt + std::size(kNameSeparator) - 1);
    }
    // Whispers name the other side after a prefix such as "To." or "From.".
    std::wstring strCompared = strName;
    // Only whispers lose the part up to the first dot, and only for the comparison: "To.Abc" is
    // compared as "Abc" but still shown with its prefix.
    if (pLine->nCode == kWhisperType || pLine->nCode == kWhispererType) {
        const size_t nDot = strName.find(L'.');
        if (nDot != std::wstring::npos)
            strCompared = strName.substr(nDot + 1);
    }
    // The empty test keeps a nameless line from matching a trader whose name is empty as well.
    if (strCompared.empty() || (strCompared != GetMyName() && strCompared != GetPartnerName()))
        return;
    ContentsStream kStream;
    kStream.WriteWString(strName + kNameSeparator + strMessage);
    // The colour follows the text as three integers holding the floats' bit patterns; a reader
    // must take them in this order and cast the bits back, not convert the numbers.
    for (const float f : {pColor->r, pColor->g, pColor->b})
        kStream.WriteInt(std::bit_cast<int32_t>(f));
    Notify(NOTIFY_CHAT, kStream, &IUIContentObserver<CTradeContents>::Notify);
}
