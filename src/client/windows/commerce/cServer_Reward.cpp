// The gift storage window: building, the opening requests, the frame rule and the drawing of the rows.
#include "client/windows/commerce/cServer_Reward.h"

#include "client/network/GameRules.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cIcon.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/common/PartnerBattle.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/playerdata/cData_ServerSync.h"

#include "client/shell/IMessageBoxes.h"

#include "net/NetClock.h"

#include <cstring>
#include <string>

namespace {

// Shows stored gifts and compensations in five reusable rows, refilled from the model on every
// drawing. Create builds the controls once and registers the requests for both lists, unless an
// NPC window or a partner battle blocks the window. Update repeats that block test each frame and
// enables the refresh and receive-all buttons according to the cash data. Render first runs
// LayoutRows, which takes the tab and the scroll position and decides which rows are visible, and
// then draws the controls and the icons of the visible rows. Destroy drops the control pointers,
// and the getters then fall back to defaults.
constexpr float kGrey = 0.98f;
constexpr int kTitleSize = 11;
constexpr int kDayTextSize = 9;
constexpr int kButtonStyle = 0;
constexpr int kTabStyle = 6;
constexpr int kTabWidth = 104;
constexpr int kTabHeight = 24;
constexpr CsPoint kFirstTabAt{10, 40};
constexpr CsPoint kSecondTabAt{114, 40};
constexpr CsPoint kCloseAt{310, 7};
constexpr CsPoint kRefreshAt{28, 444};
constexpr int kRefreshSize = 34;
constexpr CsPoint kReceiveAllAt{212, 444};
constexpr CsPoint kReceiveAllSize{70, 34};
// A row's receive button and day text, from the row's icon corner.
constexpr CsPoint kReceiveOffset{178, 0};
constexpr CsPoint kReceiveSize{70, 26};
constexpr CsPoint kDaysOffset{160, 7};
// The scroll bar and the area whose wheel turns it.
constexpr CsPoint kScrollAt{309, 73};
constexpr CsPoint kScrollSize{16, 366};
constexpr CsPoint kScrollButton{16, 15};
constexpr CsRect kWheelArea{9, 77, 304, 504};
std::wstring Text(const char* szKey)
{
    return GetUIText(szKey);
}

// The reward's end date; -1 when the table's text is not a date.
int64_t RewardEndTime(const CsRewardMng::sINFO& kReward)
{
    // The field is a fixed array that may be filled to its last byte, so strnlen bounds the read.
    // The string then supplies the terminator that c_str() needs.
    const std::string strDate(kReward.szEndTime, strnlen(kReward.szEndTime, sizeof(kReward.szEndTime)));
    return ParseDateTimeUTC(strDate.c_str());
}

} // namespace

void CloseGiftStorage()
{
    cGameInterface::CloseWindowSafe(cServer_Reward::kWindowType);
}

// This is the icon corner of row 0. RowOrigin adds 69 per row, which puts the five rows at y 103,
// 172, 241, 310 and 379.
cServer_Reward::cServer_Reward() : m_kRowOrigin{34, 103} {}

cServer_Reward::~cServer_Reward()
{
    // A window that was not created, or was already destroyed, has no script to delete.
    if (IsCreated())
        Destroy();
}

bool cServer_Reward::BindContents()
{
    // A false result means there was no model to bind to.
    return m_kContents.Bind() != nullptr;
}

bool cServer_Reward::IsBlocked()
{
    // A missing game interface counts as no NPC window open; the partner's battle is still tested.
    return (g_pGameIF != nullptr && g_pGameIF->IsOpenNpcWindow(true)) || IsPlayerPartnerInBattle();
}

bool cServer_Reward::IsListRequestWaiting()
{
    if (g_pDataMng == nullptr)
        return false;
    const cData_ServerSync& kSync = g_pDataMng->GetServerSync();
    // One outstanding request is enough, so the answer stays true until both lists have arrived.
    return kSync.IsPending(kRequestPaidList) || kSync.IsPending(kRequestCompensationList);
}

void cServer_Reward::Create(int)
{
    // Nothing below may run when BeginCreate refuses, or the controls would be added without a
    // valid start.
    if (!BeginCreate())
        return;
    InitScript("GiftStorage\\Gift_Win.tga", kDesignAt.x, kDesignAt.y, kWidth, kHeight, true, ANCHOR_PROPORTIONAL,
               ANCHOR_PROPORTIONAL, true);
    AddTitle(Text("ITEMS_PAID_WAREHOUSE_TITLE").c_str(), 0, 0, kTitleSize, kGrey, kGrey, kGrey);
    BuildRows();
    m_pScroll = AddScrollBar(0, kScrollAt.x, kScrollAt.y, kScrollSize.x, kScrollSize.y, kScrollButton.x,
                             kScrollButton.y, kWheelArea.left, kWheelArea.top, kWheelArea.right, kWheelArea.bottom,
                             kRows);
    // The range starts at the size of one page, five entries, before the lists are known.
    if (m_pScroll != nullptr)
        m_pScroll->SetRange(0, kRows);
    m_pClose = AddButton(kCloseAt.x, kCloseAt.y, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pRefresh = AddButton(kRefreshAt.x, kRefreshAt.y, kRefreshSize, kRefreshSize, 0, kRefreshSize,
                           "GiftStorage\\Btn_Refresh.tga", UI_SOUND_NONE);
    // The refresh click arrives as an event at OnRefreshClick, which passes it on to Refresh.
    if (m_pRefresh != nullptr)
        m_pRefresh->AddEvent(1, this, &cServer_Reward::OnRefreshClick);
    m_pReceiveAll = AddButtonType(kReceiveAllAt.x, kReceiveAllAt.y, kReceiveAllSize.x, kReceiveAllSize.y,
                                  kButtonStyle, Text("ITEMS_PAID_WAREHOUSE_ALL_RECEIPT").c_str(), UI_SOUND_NONE);
    // Sets the state for the first frame; Update applies the same condition to this button and the
    // refresh button from then on.
    if (m_pReceiveAll != nullptr && g_pDataMng != nullptr)
        m_pReceiveAll->SetEnable(g_pDataMng->GetCash().IsReady());
    m_pTabs = AddRadioButtonString(kFirstTabAt.x, kFirstTabAt.y, kTabWidth, kTabHeight, kTabStyle,
                                   Text("ITEMS_PAID_WAREHOUSE_PAYMENTGIFT").c_str());
    if (m_pTabs != nullptr) {
        // The order of the nodes must match eTAB: the paid gifts are created first as index 0 and
        // the compensations added second as index 1. GetTab compares the check index with these
        // values.
        m_pTabs->AddNodeText(kSecondTabAt.x, kSecondTabAt.y, kTabWidth, kTabHeight, kTabStyle,
                             Text("ITEMS_PAID_WAREHOUSE_COMPENSATIONPAID").c_str());
        m_pTabs->SetCheckIndex(TAB_PAID, false);
    }

    // A blocked opening returns before the requests below, so it registers no wait for either
    // list.
    if (IsBlocked()) {
        CloseGiftStorage();
        PrintMessageByCode(kMsgNpcOrBattle);
        return;
    }
    // Both lists are asked for at every opening.
    if (g_pDataMng != nullptr) {
        g_pDataMng->GetServerSync().AddWait(kRequestPaidList, 0);
        g_pDataMng->GetServerSync().AddWait(kRequestCompensationList, 0);
    }
}

void cServer_Reward::BuildRows()
{
    cText::sTEXTINFO kDays;
    kDays.InitDefaultFont(kDayTextSize, kGrey, kGrey, kGrey);
    kDays.uAlign = cText::ALIGN_RIGHT;
    const std::wstring strReceive = Text("ITEMS_PAID_WAREHOUSE_RECEIPT");
    for (int r = 0; r < kRows; ++r) {
        sROW& kRow = m_aRow[static_cast<size_t>(r)];
        // All positions derive from the row's corner. Row 2 is at (34, 241), so its button goes to
        // (212, 241) and its day text to (194, 248).
        const CsPoint kAt = RowOrigin(r);
        // The rectangle is relative to the window; Render adds the root before drawing the icon.
        kRow.kIcon.SetPosSize(kAt.x, kAt.y, kIconSize, kIconSize);
        kRow.pReceive = AddButtonType(kAt.x + kReceiveOffset.x, kAt.y + kReceiveOffset.y, kReceiveSize.x,
                                      kReceiveSize.y, kButtonStyle, strReceive.c_str(), UI_SOUND_NONE);
        kRow.pDays = AddText(&kDays, kAt.x + kDaysOffset.x, kAt.y + kDaysOffset.y);
        kRow.nItemID = 0;
    }
    // Rows start hidden and become visible only when LayoutRows finds an entry for them.
    HideRows();
}

void cServer_Reward::Destroy()
{
    // The script is deleted first and the pointers to its controls are cleared right after, so
    // that none is used later. Clearing the rows also drops their icon rectangles, which BuildRows
    // sets again at the next creation.
    DeleteScript();
    m_pClose = m_pRefresh = m_pReceiveAll = nullptr;
    m_pScroll = nullptr;
    m_pTabs = nullptr;
    for (sROW& kRow : m_aRow)
        kRow = sROW{};
}

void cServer_Reward::ResetDevice()
{
    ResetDeviceScript();
}

void cServer_Reward::OnRefreshClick(UI::UIEventMng*, void*)
{
    Refresh();
}

void cServer_Reward::Refresh()
{
    if (g_pDataMng == nullptr)
        return;
    // The paid list is asked for only from its own tab, while the compensation list is asked for
    // from both.
    if (GetTab() == TAB_PAID)
        g_pDataMng->GetServerSync().AddWait(kRequestPaidList, 0);
    g_pDataMng->GetServerSync().AddWait(kRequestCompensationList, 0);
}

int cServer_Reward::GetTab() const
{
    // Without the tab control, or with any index other than the compensation tab's, the paid gifts
    // count as shown.
    return m_pTabs != nullptr && m_pTabs->GetCheckIndex() == TAB_COMPENSATION ? TAB_COMPENSATION : TAB_PAID;
}

void cServer_Reward::SelectTab(int nTab)
{
    if (m_pTabs != nullptr)
        m_pTabs->SetCheckIndex(nTab, false);
}

int cServer_Reward::GetFirstKey() const
{
    // The scroll position serves directly as the key of the first row; without a scroll bar the
    // list starts at 0.
    return m_pScroll != nullptr ? m_pScroll->GetCurPos() : 0;
}

// ---------------------------------------------------------------- the frame

void cServer_Reward::Update(float*)
{
    // The block can begin while the window is open, so it is tested each frame, before the buttons
    // are touched or the window is moved.
    if (IsBlocked()) {
        CloseGiftStorage();
        PrintMessageByCode(kMsgNpcOrBattle);
        return;
    }
    // Missing player data counts as ready here, so the buttons are not held disabled by it.
    const bool bReady = g_pDataMng == nullptr || g_pDataMng->GetCash().IsReady();
    for (cButton* pButton : {m_pRefresh, m_pReceiveAll}) {
        if (pButton != nullptr)
            pButton->SetEnable(bReady);
    }
    UpdateMoveWindow();
}

bool cServer_Reward::OnRButtonUp(CsPoint)
{
    // The click only produces a notice; the result is false in either case.
    if (GetTab() == TAB_PAID && IsListRequestWaiting())
        PrintMessageByCode(kMsgBusy);
    return false;
}

// ---------------------------------------------------------------- drawing

std::wstring cServer_Reward::DayText(int64_t nEndTime, int64_t nServerTime)
{
    const int64_t nLeft = nEndTime - nServerTime;
    // An end time equal to the server time still counts as valid and gives 0 days; one second
    // later the expiration text appears. An unreadable reward date, which is -1, lies far in the
    // past and ends here too.
    if (nLeft <= -1)
        return Text("ITEMS_PAID_WAREHOUSE_EXPIRATION");
    // The division drops the unfinished day: 172799 seconds left give 1, and 86399 give 0.
    const auto nDays = static_cast<int32_t>(nLeft / kSecondsPerDay);
    // Without the text manager the number cannot be filled in, so the plain text of the key is
    // returned.
    if (g_pUITextMng == nullptr)
        return Text("ITEMS_PAID_WAREHOUSE_DAY");
    return g_pUITextMng->GetFormatText("ITEMS_PAID_WAREHOUSE_DAY", nDays);
}

std::wstring cServer_Reward::GetRowText(int nRow) const
{
    const cText* pText = m_aRow[static_cast<size_t>(nRow)].pDays;
    return pText != nullptr ? std::wstring(pText->GetTextInfo().GetText()) : std::wstring();
}

bool cServer_Reward::IsRowShown(int nRow) const
{
    const cButton* pButton = m_aRow[static_cast<size_t>(nRow)].pReceive;
    // The receive button's visibility doubles as the row's shown mark. ShowRow and HideRows set
    // it, and Render reads it to decide about the icon.
    return pButton != nullptr && pButton->IsVisible();
}

void cServer_Reward::HideRows()
{
    // Only visibility changes here; the texts and item ids stay until LayoutRows sets them.
    for (sROW& kRow : m_aRow) {
        if (kRow.pReceive != nullptr)
            kRow.pReceive->SetVisible(false);
        if (kRow.pDays != nullptr)
            kRow.pDays->SetVisible(false);
    }
}

void cServer_Reward::ShowRow(int nRow, int64_t nEndTime)
{
    sROW& kRow = m_aRow[static_cast<size_t>(nRow)];
    if (kRow.pDays != nullptr) {
        // The days are worked out against the game server's time, not the local clock, at each
        // layout.
        kRow.pDays->SetText(DayText(nEndTime, net::GetGameServerTime()).c_str());
        kRow.pDays->SetVisible(true);
    }
    if (kRow.pReceive != nullptr)
        kRow.pReceive->SetVisible(true);
}

void cServer_Reward::LayoutRows()
{
    // Hiding everything first means a row whose entry has vanished, or has been scrolled away,
    // does not stay visible.
    HideRows();
    if (m_kContents == nullptr)
        return;
    const int nFirst = GetFirstKey();
    for (int r = 0; r < kRows; ++r) {
        sROW& kRow = m_aRow[static_cast<size_t>(r)];
        // Cleared before the lookups, so a row that is skipped below reports item 0 rather than
        // the one it showed before.
        kRow.nItemID = 0;
        if (GetTab() == TAB_PAID) {
            // With the scroll position at 3, row 2 shows the gift with key 5.
            const cItemData* pGift = m_kContents->GetPaidGift(nFirst + r);
            // A gift whose type is 0 is an empty place and leaves its row hidden, the same as a
            // missing key.
            if (pGift == nullptr || pGift->m_nType == 0)
                continue;
            ShowRow(r, pGift->m_nEndTime);
            kRow.nItemID = pGift->GetId();
            continue;
        }
        const CsRewardMng::sINFO* pReward = RewardOfRow(r);
        if (pReward == nullptr)
            continue;
        ShowRow(r, RewardEndTime(*pReward));
        kRow.nItemID = static_cast<uint32_t>(pReward->nItemId);
    }
}

void cServer_Reward::Render()
{
    // The layout must come before RenderScript, which draws the texts and buttons it has just set.
    LayoutRows();
    RenderScript();
    // The overlay is drawn over the controls but before the icons, so the icons of a disabled
    // window lie on top of it.
    if (!IsEnableWindow() && GetDisableOverlay() != nullptr)
        GetDisableOverlay()->Render();
    if (g_pIcon == nullptr || m_kContents == nullptr)
        return;
    const CsPoint kRoot = GetRootClient();
    const int nFirst = GetFirstKey();
    for (int r = 0; r < kRows; ++r) {
        // Hidden rows are skipped, so icons appear only beside a visible receive button.
        if (!IsRowShown(r))
            continue;
        const CsRect& kIcon = m_aRow[static_cast<size_t>(r)].kIcon;
        const int x = kRoot.x + kIcon.left;
        const int y = kRoot.y + kIcon.top;
        if (GetTab() == TAB_PAID) {
            if (const cItemData* pGift = m_kContents->GetPaidGift(nFirst + r))
                g_pIcon->RenderItem(pGift, x, y, true);
        } else if (const CsRewardMng::sINFO* pReward = RewardOfRow(r)) {
            // A compensation has no item object to draw, only an id and a count from the reward
            // record.
            g_pIcon->RenderItemById(static_cast<uint32_t>(pReward->nItemId), x, y, pReward->nItemCount);
        }
    }
}

const CsRewardMng::sINFO* cServer_Reward::RewardOfRow(int nRow) const
{
    if (m_kContents == nullptr)
        return nullptr;
    const auto& kList = m_kContents->GetCompensations();
    // The compensations are looked up by key, not by position, so a gap in the keys leaves an
    // empty row instead of moving later entries up.
    const auto it = kList.find(GetFirstKey() + nRow);
    if (it == kList.end() || it->second == 0)
        return nullptr;
    // The list holds reward ids, and the item data comes from the reward table. The result can
    // still be null here when no record exists, so callers must test it.
    return ItemRewardContents::FindReward(it->second);
}
