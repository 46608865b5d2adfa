/*
 * Keeps the trade centre's page state and leads an exchange from the button to the packet. One
 * type number says which page is open and picks the window, the message title, the data compared
 * and the notification sent. RequestExchange checks the pair and asks for confirmation,
 * OnExchangeStart raises the busy flag, OnExchangeEffectEnd tells the page to send, and
 * SendTradeRequest writes the packet. Changing pages has to close the old window before the type
 * is overwritten, because the closing reads it.
 */
#include "client/windows/event/datatrade/DataTradeContents.h"

#include "client/lobby/ItemNameText.h"
#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/event/datatrade/DataTradeRecord.h"

namespace {

// Besides sorting types, this guards the places that use the type as a window offset or an array
// index, where -1 and -2 would go wrong.
bool IsExchangeType(int nType)
{
    return nType >= DataTradeContents::DT_TYPE_SCALE && nType <= DataTradeContents::DT_TYPE_EVOLUTION;
}

// The window of a trade type; 0 for none.
int WindowOfType(int nType)
{
    if (nType == DataTradeContents::DT_TYPE_SELECT)
        return WT_DATA_TRADE_SELECT;
    // Type 2 gives WT_DATA_TRADE_SCALE + 2, so the three window ids must follow each other in type
    // order.
    return IsExchangeType(nType) ? WT_DATA_TRADE_SCALE + nType : 0;
}

// The title of a trade type's page (its UI text key); null for another type.
const char* TitleKey(int nType)
{
    switch (nType) {
    case DataTradeContents::DT_TYPE_SCALE:
        return "DATA_TRADE_TITLE_SCALE";
    case DataTradeContents::DT_TYPE_UPGRADE:
        return "DATA_TRADE_TITLE_UPGRADE";
    case DataTradeContents::DT_TYPE_EVOLUTION:
        return "DATA_TRADE_TITLE_EVOLUTION";
    default:
        return nullptr;
    }
}

// The scale as whole percent, the way the size page shows it.
int ScalePercent(float fScale)
{
    // The small addition makes up for float rounding before the cut to an integer: 1.15f times 100
    // is about 114.999998, which would become 114, but with 0.0001 added it becomes 115.
    return static_cast<int>(static_cast<double>(fScale) * 100.0 + 0.0001);
}

} // namespace

DataTradeContents::DataTradeContents()
{
    if (g_pGameEventMng == nullptr)
        return;
    g_pGameEventMng->AddEvent(GE_DATA_TRADE_EXCHANGE_START, this, &DataTradeContents::OnExchangeStart);
    g_pGameEventMng->AddEvent(GE_DATA_TRADE_OPEN_SELECT, this, &DataTradeContents::OnOpenSelect);
    g_pGameEventMng->AddEvent(GE_DATA_TRADE_SCALE_RESULT, this, &DataTradeContents::OnScaleResult);
    g_pGameEventMng->AddEvent(GE_DATA_TRADE_UPGRADE_RESULT, this, &DataTradeContents::OnUpgradeResult);
    g_pGameEventMng->AddEvent(GE_DATA_TRADE_EVOLUTION_RESULT, this, &DataTradeContents::OnEvolutionResult);
}

DataTradeContents::~DataTradeContents()
{
    // Dropping the subscriptions keeps the event manager from calling a destroyed object.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

void DataTradeContents::NotifyObservers(int nNotifyID)
{
    ContentsStream kEmpty;
    NotifyObservers(nNotifyID, kEmpty);
}

void DataTradeContents::NotifyObservers(int nNotifyID, ContentsStream& kStream)
{
    Notify(nNotifyID, kStream, &IUIContentObserver<DataTradeContents>::Notify);
}

// --- pages ---

void DataTradeContents::ClosePageOfType() const
{
    if (const int nWindow = WindowOfType(m_nTradeType); nWindow != 0)
        cGameInterface::CloseWindowSafe(nWindow);
}

void DataTradeContents::OnOpenSelect(void*)
{
    // The effect plays: a page's select button stays inert until it ends.
    if (m_bBusy)
        return;
    ClosePageOfType();
    m_nTradeType = DT_TYPE_SELECT;
    if (cGameInterface::IsShowWindowSafe(WT_DATA_TRADE_SELECT))
        cGameInterface::CloseWindowSafe(WT_DATA_TRADE_SELECT);
    cGameInterface::OpenWindowSafe(WT_DATA_TRADE_SELECT);
    NotifyObservers(DT_NOTIFY_RESET);
}

void DataTradeContents::SelectTradeType(int nType)
{
    // A type outside 0 to 2 becomes DT_TYPE_NONE: the selection page closes, nothing opens and no
    // reset is sent.
    m_nTradeType = IsExchangeType(nType) ? nType : DT_TYPE_NONE;
    cGameInterface::CloseWindowSafe(WT_DATA_TRADE_SELECT);
    if (m_nTradeType == DT_TYPE_NONE)
        return;
    cGameInterface::OpenWindowSafe(WT_DATA_TRADE_SCALE + m_nTradeType);
    NotifyObservers(DT_NOTIFY_RESET);
}

void DataTradeContents::LeaveTradeCenter()
{
    // The window is closed while the type still names it; the type is reset last.
    ClosePageOfType();
    if (g_pFlowMgr != nullptr)
        g_pFlowMgr->PopFlow(kFlowID);
    m_nTradeType = DT_TYPE_NONE;
}

void DataTradeContents::OnExchangeStart(void*)
{
    NotifyObservers(DT_NOTIFY_EXCHANGE_START);
    // From here until OnExchangeEffectEnd the pages ignore the mouse and OnOpenSelect returns at
    // once.
    m_bBusy = true;
}

void DataTradeContents::OnExchangeEffectEnd()
{
    // Indexed by trade type, so the order must follow types 0, 1 and 2; type 1 sends
    // DT_NOTIFY_UPGRADE_SEND.
    static constexpr int kSendNotify[] = {DT_NOTIFY_SCALE_SEND, DT_NOTIFY_UPGRADE_SEND, DT_NOTIFY_EVOLUTION_SEND};
    if (!IsExchangeType(m_nTradeType))
        return;
    NotifyObservers(kSendNotify[m_nTradeType]);
    m_bBusy = false;
}

void DataTradeContents::NotifyLeftSlotSet(int nCreatureID)
{
    ContentsStream kStream;
    kStream.WriteInt(nCreatureID);
    NotifyObservers(DT_NOTIFY_LEFT_SET, kStream);
}

void DataTradeContents::NotifyRightSlotSet(int nCreatureID)
{
    ContentsStream kStream;
    kStream.WriteInt(nCreatureID);
    NotifyObservers(DT_NOTIFY_RIGHT_SET, kStream);
}

void DataTradeContents::NotifyLeftSlotCleared()
{
    NotifyObservers(DT_NOTIFY_LEFT_CLEAR);
}

void DataTradeContents::NotifyRightSlotCleared()
{
    NotifyObservers(DT_NOTIFY_RIGHT_CLEAR);
}

// --- messages and the exchange ---

void DataTradeContents::ShowTradeMessage(int nCode, const std::wstring& kName) const
{
    std::wstring kFirst = kName;
    // The code ranges decide which arguments the text gets, so a new message code must fall in the
    // range that fits its placeholders. Code 30804 on the upgrade page gets the name and the
    // upgrade title.
    if (nCode >= MSG_SENDING && nCode <= MSG_SAME_DATA) {
        const char* pcTitle = TitleKey(m_nTradeType);
        if (pcTitle == nullptr)
            return;
        std::wstring kTitle = GetUIText(pcTitle);
        PrintMessageByCode(nCode, kFirst.data(), kTitle.data());
    } else if (nCode >= MSG_EMPTY_SIDE && nCode <= MSG_RESERVED_PARTNER) {
        PrintMessageByCode(nCode);
    } else {
        PrintMessageByCode(nCode, kFirst.data());
    }
}

bool DataTradeContents::IsSameData(const sCHAR_INFO& kLeft, const sCHAR_INFO& kRight, bool& bKnown) const
{
    using namespace DataTradeRecord;
    bKnown = true;
    switch (m_nTradeType) {
    case DT_TYPE_SCALE:
        // Scales are equal when their whole percents are: 1.151 and 1.158 both give 115 and count
        // as the same data.
        return ScalePercent(kLeft.fScale) == ScalePercent(kRight.fScale);
    case DT_TYPE_UPGRADE:
        // The page shows entries 0, 1, 2 and 4; 3 and 5 are not compared.
        for (const int i : {0, 1, 2, 4}) {
            if (SecondEnchant(kLeft, i) != SecondEnchant(kRight, i))
                return false;
        }
        return true;
    case DT_TYPE_EVOLUTION:
        for (int k = 0; k < sCHAR_INFO::kEvolutionSlots; ++k) {
            if (EvolutionState(kLeft, k) != EvolutionState(kRight, k))
                return false;
        }
        return true;
    default:
        // Tells an unsupported type apart from data that differs, as both return false.
        bKnown = false;
        return false;
    }
}

// The checks run from the pair to the data to the cost, and the first failure ends them, so at
// most one message appears. True means only that confirmation was asked for; nothing is sent or
// taken here.
bool DataTradeContents::RequestExchange(const sCHAR_INFO* pLeft, const sCHAR_INFO* pRight, const std::wstring& kName)
{
    if (pLeft == nullptr || pRight == nullptr) {
        ShowTradeMessage(MSG_EMPTY_SIDE, kName);
        return false;
    }
    bool bKnown = false;
    const bool bSame = IsSameData(*pLeft, *pRight, bKnown);
    if (!bKnown)
        return false;
    if (bSame) {
        ShowTradeMessage(MSG_SAME_DATA, kName);
        return false;
    }
    if (HasEnoughCostItems(m_nTradeType)) {
        ShowTradeMessage(MSG_CONFIRM, kName);
        return true;
    }
    // The message names the item of the last row: with 3 rows that is row 2. A count of 0 or -1
    // has no row to name and stays silent.
    const int nRows = GetCostRowCount(m_nTradeType);
    if (nRows >= 1)
        ShowTradeMessage(MSG_NO_COST_ITEM,
                         GetItemNameText(static_cast<uint32_t>(GetCostItem(m_nTradeType, nRows - 1))));
    return false;
}

void DataTradeContents::SendTradeRequest(ContentsStream& kStream)
{
    int32_t nLeft = 1;
    int32_t nRight = 1;
    std::wstring kName;
    // The reads must follow the order the page writes: left slot, right slot, name.
    kStream.ReadInt(nLeft);
    kStream.ReadInt(nRight);
    kStream.ReadWString(kName);
    // Slot 1 on both sides, which is also the starting value, is no pair of two partners and sends
    // nothing.
    if (nLeft == 1 && nRight == 1)
        return;
    // Without a game connection nothing goes out, so nothing says it does.
    if (net::g_pGame == nullptr)
        return;
    ShowTradeMessage(MSG_SENDING, kName);
    // The type number goes into the packet as it is, so renumbering the types would change the
    // request. Each slot is cut to one byte.
    net::g_pGame->SendDataTrade_3242(static_cast<uint32_t>(kTradeNpc), static_cast<uint32_t>(m_nTradeType),
                                     static_cast<uint8_t>(nLeft), static_cast<uint8_t>(nRight));
}
