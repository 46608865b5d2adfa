// The encyclopedia window's frame: controls, tabs, the mouse pass, the notifications and the keys.
#include "client/windows/character/cEncyclopedia.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cString.h"
#include "client/windows/character/cEncyclopedia_Statistics.h"
#include "client/world/playerdata/CDataMng.h"

namespace {

constexpr int kTabX = 8;
constexpr int kTabY = 42;
constexpr int kTabStep = 33;
constexpr int kTabWidth = 51;
constexpr int kTabHeight = 31;
constexpr int kTabStyle = 12;
constexpr int kDeckTabStyle = 13;
constexpr int kListX = 63;
constexpr int kListY = 35;
constexpr int kListWidth = 311;
constexpr int kListHeight = 410;
constexpr int kScrollStyle = 3;
constexpr int kScrollWidth = 13;
constexpr int kRowGap = 8;
constexpr int kPageRows = 5;
constexpr int kDragWidth = 305;
constexpr int kDragHeight = 28;

} // namespace

cEncyclopedia::~cEncyclopedia()
{
    // The detail panel's controls have no parent, so DeleteScript does not reach them and they are
    // deleted on their own. Destroy keeps the same order.
    DeleteDetailPanel();
    DeleteScript();
}

bool cEncyclopedia::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

// Builds the controls once BeginCreate allows it. BuildTab comes last because it needs the group
// count, the list with its scroll bar and the detail panel to be in place.
void cEncyclopedia::Create(int)
{
    if (!BeginCreate())
        return;
    const CsPoint kAt = OpeningPosition();
    InitScript("Encyclopedia\\Encyclopedia_BG.tga", kAt.x, kAt.y, kWidth, kHeight, true, ANCHOR_NONE, ANCHOR_NONE);
    m_pCloseButton = AddButton(359, 8, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pStatisticsButton = AddButton(305, 453, 45, 29, 0, 29, "Encyclopedia\\Encyclopedia_StatBtn.tga", UI_SOUND_NONE);

    // One tab per initial group in key order, then the deck tab.
    m_nGroupCount = 0;
    if (m_kContents != nullptr) {
        for (const auto& [strKey, strLabel] : m_kContents->m_mapGroup) {
            // Tabs stack downwards in steps of 33: the fourth, index 3, stands at 42 + 33 * 3 =
            // 141.
            const int y = kTabY + kTabStep * m_nGroupCount;
            // The first group creates the radio control and the later ones join it as nodes, so a
            // tab's index equals its group number.
            if (m_pTabs == nullptr)
                m_pTabs = AddRadioButtonString(kTabX, y, kTabWidth, kTabHeight, kTabStyle, strLabel.c_str());
            else
                m_pTabs->AddNodeText(kTabX, y, kTabWidth, kTabHeight, kTabStyle, strLabel.c_str());
            ++m_nGroupCount;
        }
    }
    // The deck tab takes the index after the last group, which is m_nGroupCount, so IsGroupTab is
    // false for it. Without groups it creates the control itself as index 0, and the window opens
    // on the decks.
    if (m_pTabs == nullptr)
        m_pTabs = AddRadioButtonString(10, 453, 45, 29, kDeckTabStyle, L" ");
    else
        m_pTabs->AddNodeText(10, 453, 45, 29, kDeckTabStyle, L" ");
    m_pTabs->SetCheckIndex(0, false);

    m_pList = new cListBox;
    m_pList->Init(GetRoot(), kListX, kListY, kListWidth, kListHeight, nullptr, false);
    m_pList->SetItemGap(0, kRowGap);
    AddChildControl(m_pList);
    m_pScrollBar = new cScrollBar;
    // The bar stands at the list's right edge: 311 - 13 = 298.
    m_pScrollBar->Init(kScrollStyle, m_pList, kListWidth - kScrollWidth, 0, kScrollWidth, kListHeight, kScrollWidth,
                       kScrollWidth, 0, 0, kListWidth, kListHeight, kPageRows, false);
    m_pList->AddScrollBar(m_pScrollBar);

    CreateDetailPanel();
    BuildTab(0);
}

CsPoint cEncyclopedia::OpeningPosition()
{
    // Whole-number halves: on a 1024 x 768 screen the corner is 512 - 191 = 321 and 384 - 246 =
    // 138.
    return {g_nScreenWidth / 2 - kWidth / 2, g_nScreenHeight / 2 - kHeight / 2};
}

void cEncyclopedia::Destroy()
{
    DeleteDetailPanel();
    // The row buttons and member icons point into rows owned by the list, so these pointers are
    // dropped before DeleteScript. The control pointers are nulled afterwards; Update_ForMouse and
    // Notify test m_pTabs before they use the controls.
    m_kRowButtons.clear();
    m_kMemberIcons.clear();
    m_mapShown.clear();
    DeleteScript();
    m_pCloseButton = m_pStatisticsButton = nullptr;
    m_pTabs = nullptr;
    m_pScrollBar = nullptr;
    m_pList = nullptr;
}

void cEncyclopedia::CloseInternal()
{
    m_mapShown.clear();
    cBaseWindow::CloseInternal();
}

void cEncyclopedia::ResetDevice()
{
    ResetDeviceScript();
    ResetDetailPanel();
}

bool cEncyclopedia::OnEscape()
{
    // The statistics window closes on the key itself.
    if (cGameInterface::IsShowWindowSafe(WT_ENCYCLOPEDIA_STATISTICS))
        return false;
    Close(true);
    return true;
}

// --- tabs ---

void cEncyclopedia::BuildTab(int nTab)
{
    m_mapShown.clear();
    if (IsGroupTab(nTab)) {
        if (m_kContents != nullptr) {
            for (const auto& [nFamilyID, pEntry] : m_kContents->m_mapBook) {
                if (pEntry->nGroup == nTab && !EncyclopediaContents::IsExceptedFamily(nFamilyID))
                    m_mapShown.emplace(pEntry->nNameRank, *pEntry);
            }
        }
        BuildPelkoRows();
    } else {
        BuildDeckStates();
        BuildDeckRows();
    }
    // The same tab again means its data changed: an open family's detail is rebuilt, 0 standing
    // for the family already shown, and an open statistics window recalculates. A switch to
    // another tab just records the new index.
    if (nTab == m_nLastTab) {
        if (m_nDetailFamily != 0)
            RequestDetail(0);
        if (auto* pStatistics = cGameInterface::GetShownWindowSafe<cEncyclopedia_Statistics>())
            pStatistics->Calculate();
        return;
    }
    m_nLastTab = nTab;
}

void cEncyclopedia::SetScrollRange(const std::vector<int>& kUnits)
{
    // From the last row backwards: the rows whose height units first pass 4 fill the last page.
    int nSum = 0;
    int nCount = 0;
    for (auto it = kUnits.rbegin(); it != kUnits.rend(); ++it) {
        nSum += *it;
        ++nCount;
        // Example with units 1, 2, 3, 1: from the end the sum runs 1, 4, 6, and 6 passes 4, so
        // three rows count as the last page. A list that never passes 4 counts all its rows.
        if (nSum > 4)
            break;
    }
    if (m_pList != nullptr)
        m_pList->SetScrollRenderCount(nCount);
}

void cEncyclopedia::ToggleStatistics()
{
    if (g_pGameIF == nullptr)
        return;
    if (g_pGameIF->IsShowWindow(WT_ENCYCLOPEDIA_STATISTICS))
        g_pGameIF->CloseWindow(WT_ENCYCLOPEDIA_STATISTICS);
    else
        g_pGameIF->OpenWindow(WT_ENCYCLOPEDIA_STATISTICS, 0, 0, true);
}

// --- mouse ---

int cEncyclopedia::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0) {
        // Once the mouse is no longer on the window, a pending detail request is dropped so that
        // the panel does not stay up.
        m_bDetailRequest = false;
        return 0;
    }
    if (g_pCursor == nullptr || m_pTabs == nullptr)
        return nResult;
    const CsPoint kRoot = GetRootClient();
    // The drag strip is 305 wide and ends left of the close button at x 359, so grabbing the title
    // does not press that button.
    if (g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kDragWidth, kDragHeight) != CCursor::OUTSIDE)
        BeginMoveWindow();
    if (m_pCloseButton->Update_ForMouse() == 4) {
        Close(true);
        return nResult;
    }
    if (m_pStatisticsButton->Update_ForMouse() == 4) {
        ToggleStatistics();
        return nResult;
    }
    if (m_pTabs->Update_ForMouse() == 4) {
        // A large group takes a while to list: the waiting box shows meanwhile.
        PrintMessageByCode(kMsgWait);
        BuildTab(m_pTabs->GetCheckIndex());
        CloseMessageBoxByCode(kMsgWait, false);
        return nResult;
    }
    const CsPoint kPos = g_pCursor->GetPos();
    if (m_pList->Update_ForMouse(kPos.x, kPos.y) == 0)
        return nResult;
    // HitTest expects list coordinates, hence the conversion from the screen. Rows without family
    // or deck data give a null cast and end the pass.
    cListBoxItem* pRow = m_pList->HitTest(m_pList->ScreenToLocal(kPos.x, kPos.y));
    const auto* pID = pRow != nullptr ? dynamic_cast<const sPELKO_ID*>(pRow->GetUserData()) : nullptr;
    if (pID == nullptr)
        return nResult;
    // m_nLastTab tells which kind of rows the list holds now, and with it whether nID is a family
    // or a deck.
    if (!IsGroupTab(m_nLastTab)) {
        UpdateDeckRowMouse(*pRow, *pID);
        return nResult;
    }
    // A click on the name button does not end the pass: the hovered family's detail is requested
    // in either case.
    if (const sPELKO_ID* pButtonID = ClickedRowButton(*pRow))
        OnNameButton(pButtonID->nID);
    RequestDetail(pID->nID);
    return nResult;
}

const cEncyclopedia::sPELKO_ID* cEncyclopedia::ClickedRowButton(cListBoxItem& kRow)
{
    cString* pLine = kRow.GetItem();
    auto* pElement =
        pLine != nullptr ? static_cast<cString::sBUTTON*>(pLine->FindElementByType(cString::BUTTON)) : nullptr;
    // The tests run left to right, so the button handles the mouse only when the row really has
    // one. The value 4 is its report of a click.
    if (pElement == nullptr || pElement->m_pButton == nullptr || pElement->m_pButton->Update_ForMouse() != 4)
        return nullptr;
    return dynamic_cast<const sPELKO_ID*>(pElement->m_pButton->GetUserData());
}

void cEncyclopedia::OnNameButton(int32_t nFamilyID)
{
    if (m_kContents == nullptr || m_kContents->FindBookInfo(nFamilyID) == nullptr || g_pDataMng == nullptr)
        return;
    // An empty slot is required before the question is asked, so a full inventory stops the claim
    // here.
    if (g_pDataMng->GetInven().CountEmptySlots() == 0) {
        PrintMessageByCode(kMsgInventoryFull);
        return;
    }
    // The family is stored before the box appears because the box's OK reads it through
    // GetClaimFamily.
    m_nClaimFamily = nFamilyID;
    PrintMessageByCode(kMsgClaim);
}

// --- notifications ---

void cEncyclopedia::Notify(const int& nNotifyID, ContentsStream&)
{
    switch (nNotifyID) {
    case EncyclopediaContents::NOTIFY_BOOK_CHANGED:
        // A hidden window skips the rebuild, and the tab shown is the one checked in the control.
        if (IsShowWindow() && m_pTabs != nullptr)
            BuildTab(m_pTabs->GetCheckIndex());
        break;
    case EncyclopediaContents::NOTIFY_DECK_CHANGED: {
        // BuildTab replaces the rows, so the scroll position is saved before it and set again
        // afterwards. Otherwise switching a deck could move the player away from the row just
        // clicked.
        const int nScroll = m_pScrollBar != nullptr ? m_pScrollBar->GetCurPos() : 0;
        BuildTab(m_nLastTab);
        if (m_pScrollBar != nullptr)
            m_pScrollBar->SetCurPosIndex(nScroll);
        break;
    }
    default:
        break;
    }
}
