/*
 * Builds the window's controls and keeps the rows in step with the model it observes. Create makes
 * the controls and Destroy clears the pointers to them; the row and count methods test for null,
 * so a notification that finds no controls changes no row. m_nTab decides which list is drawn:
 * RebuildTab empties the list box and fills it from the model, while SetFriendRow and
 * SetBlockedRow put a single entry through PutRow. A tab change reaches m_nTab from a
 * notification, a click or the comparison in Update. Each row carries its entry's position, which
 * goes back to the model when the row is chosen.
 */
#include "client/windows/social/cFriendList.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cListBox.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cString.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/social/cFriendListContents.h"
#include "client/windows/system/cCreateName.h"

#include <cwchar>
#include <iterator>

namespace {

constexpr float kGrey = 0.98f;
constexpr int kTextSize = 9;
constexpr int kTabStyle = 7;     // "System\Btn_Radio2.tga", the tabs of the windows of this group
constexpr int kHeaderStyle = 11;
constexpr int kScrollStyle = 3;
constexpr int kScrollWidth = 16;
constexpr int kTabSound = 9;
// Destroy, Update, Update_ForMouse and Render each run over this array, so a purpose listed here
// takes part in all four.
constexpr int kMemoDialogs[] = {cCreateName::PURPOSE_FRIEND_MEMO, cCreateName::PURPOSE_BLOCK_MEMO};

// A friend's name by status: offline grey, online normal, the third state red.
void StatusColour(uint8_t nStatus, float& r, float& g, float& b)
{
    switch (nStatus) {
    case cFriendListContents::STATUS_OFFLINE:
        r = g = b = 0.502f;
        break;
    case cFriendListContents::STATUS_THIRD:
        r = 1.0f;
        g = b = 0.2f;
        break;
    // Online and any status without a case of its own end here, so every value yields a colour.
    default:
        r = g = b = kGrey;
        break;
    }
}

cText::sTEXTINFO TextInfo(float r, float g, float b)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kTextSize, r, g, b);
    return kInfo;
}

// A row's line: the name in its colour and the memo at its column, each placed by its offset alone.
cString* MakeLine(const std::wstring& strName, float r, float g, float b, const std::wstring& strMemo)
{
    // The caller takes over the new line; the row setters hand it to a list box item through
    // PutRow.
    auto* pLine = new cString;
    cText::sTEXTINFO kInfo = TextInfo(r, g, b);
    kInfo.SetText(strName);
    pLine->AddText(&kInfo)->m_nWidth = 0;
    kInfo = TextInfo(kGrey, kGrey, kGrey);
    kInfo.SetText(strMemo);
    pLine->AddText(&kInfo, cFriendList::kMemoOffset)->m_nWidth = 0;
    return pLine;
}

} // namespace

cFriendList::cFriendList()
    : m_kContents(this, {cFriendListContents::NOTIFY_FRIENDS, cFriendListContents::NOTIFY_BLOCKED,
                         cFriendListContents::NOTIFY_FRIEND_MEMO, cFriendListContents::NOTIFY_BLOCKED_MEMO,
                         cFriendListContents::NOTIFY_FRIEND_STATUS})
{
}

cFriendList::~cFriendList()
{
    Destroy();
}

bool cFriendList::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cFriendList::Create(int)
{
    if (!BeginCreate())
        return;
    // The offsets centre the width (413 / 2 = 206) but lift the window 15 pixels above the middle,
    // as half the height is 126. On a 1024 x 768 screen the corner is at 306, 243.
    InitScript("FriendList\\FriendWin.tga", g_nScreenWidth / 2 - 206, g_nScreenHeight / 2 - 141, kWidth, kHeight,
               true, ANCHOR_NONE, ANCHOR_NONE, false);
    m_pClose = AddButton(390, 8, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);

    cText::sTEXTINFO kTab = TextInfo(kGrey, kGrey, kGrey);
    kTab.uAlign = cText::ALIGN_CENTER;
    kTab.SetText(TranslateKorToEng(L"친구"));
    // At y -23 and 24 high, the tabs stand above the frame and overlap it by one pixel. Their
    // order must follow eTAB, because OnTabClick and Update use the node index as m_nTab.
    m_pTabs = AddRadioButtonType(19, -23, 68, 24, kTabStyle, &kTab);
    kTab.SetText(TranslateKorToEng(L"차단"));
    m_pTabs->AddNodeType(87, -23, 68, 24, kTabStyle, &kTab);
    for (int i = 0; i < m_pTabs->GetNodeCount(); ++i)
        m_pTabs->GetNode(i)->AddEvent(1, this, &cFriendList::OnTabClick);

    AddButtonType(22, 36, 98, 18, kHeaderStyle, TranslateKorToEng(L"이름"), UI_SOUND_NONE);
    AddButtonType(120, 36, 257, 18, kHeaderStyle, TranslateKorToEng(L"메모"), UI_SOUND_NONE);

    cText::sTEXTINFO kCount = TextInfo(kGrey, kGrey, kGrey);
    kCount.uAlign = cText::ALIGN_CENTER;
    m_pCount = AddText(&kCount, 357, 12);
    cText::sTEXTINFO kLabel = TextInfo(kGrey, kGrey, kGrey);
    kLabel.SetText(TranslateKorToEng(L"오프라인 인원표시"));
    AddText(&kLabel, 40, 12);
    m_pOffline = AddCheckBox(20, 12, 16, 16, 0, 16, "System\\Check.tga", UI_SOUND_NONE);
    // The choice is kept in the model, so a rebuilt window shows the box as the player left it;
    // without a model it starts cleared.
    m_pOffline->SetCheck(m_kContents != nullptr && m_kContents->GetShowOffline());
    m_pOffline->AddEvent(1, this, &cFriendList::OnOfflineClick);

    m_pList = new cListBox;
    m_pList->Init(GetRoot(), kListX, kListY, kListWidth, kListHeight, nullptr, false);
    m_pList->SetItemHeight(kRowHeight);
    m_pList->SetItemGap(0, 1);
    m_pList->SetSelectImg("Talk\\Common_Seletbar.tga");
    m_pList->SetMouseOverImg("Talk\\Common_Seletbar.tga");
    m_pList->AddEvent(cListBox::EVENT_SECONDARY_UP, this, &cFriendList::OnItemChosen);
    AddChildControl(m_pList);
    auto* pBar = new cScrollBar;
    // The bar takes the right 16 pixels of the list (x 371 to 386), and 180 / 15 gives 12 rows to
    // a page.
    pBar->Init(kScrollStyle, m_pList, kListWidth - kScrollWidth, 0, kScrollWidth, kListHeight, kScrollWidth,
               kScrollWidth, 0, 0, kListWidth, kListHeight, kListHeight / kRowHeight, false);
    pBar->ChangeGBImg("Item_Make\\Make_WheelBar_Bag_Mid.tga", false);
    m_pList->AddScrollBar(pBar);

    // The tabs show no choice until the opening path selects the friend tab (notification 0).
    m_nTab = TAB_FRIENDS;
    RebuildTab();
}

void cFriendList::Destroy()
{
    // The dialogs run inside this window, so they go before its own controls do.
    for (const int nPurpose : kMemoDialogs)
        cCreateName::DeleteInstanceOf(nPurpose, 0);
    DeleteScript();
    // Cleared pointers are what the null tests in RebuildTab, SetCount, the row setters and
    // Update_ForMouse rely on once the controls are gone.
    m_pClose = nullptr;
    m_pOffline = nullptr;
    m_pTabs = nullptr;
    m_pCount = nullptr;
    m_pList = nullptr;
}

void cFriendList::CloseInternal()
{
    // Both menus act on the row chosen here, so neither may outlast the window.
    if (g_pPopUpWindow != nullptr) {
        g_pPopUpWindow->CloseIfKind(cPopUpWindow::KIND_FRIEND);
        g_pPopUpWindow->CloseIfKind(cPopUpWindow::KIND_BLOCK);
    }
    ResetWindow();
}

// --- the rows ---

cListBoxItem* cFriendList::FindRow(int nIndex) const
{
    // The search goes by the entry's position in the model, not by the place of the row, since the
    // two differ while friends are hidden. The callers have already tested m_pList.
    for (cListBoxItem* pItem : m_pList->GetItems()) {
        const auto* pInfo = dynamic_cast<const sListBoxIndexInfo*>(pItem->GetUserData());
        if (pInfo != nullptr && pInfo->nEntryIndex == nIndex)
            return pItem;
    }
    return nullptr;
}

void cFriendList::PutRow(int nIndex, cString* pLine)
{
    if (cListBoxItem* pItem = FindRow(nIndex)) {
        // Only the line changes; the item keeps its user data and its place, so a new memo or
        // status does not move the row.
        pItem->SetItem(pLine);
        return;
    }
    auto* pItem = new cListBoxItem;
    pItem->SetItem(pLine);
    // The item count before the append is the new row's index from zero. With only friends 0, 2
    // and 5 online, the rows 0, 1 and 2 carry the entries 0, 2 and 5.
    pItem->SetUserData(new sListBoxIndexInfo(nIndex, m_pList->GetItemCount()));
    m_pList->AddItem(pItem);
}

void cFriendList::SetFriendRow(int nIndex)
{
    // GetFriend gives null for a position outside the list, so a bad index from a notification
    // ends at the next test.
    const sFRIEND_INFO* pFriend = m_kContents != nullptr ? m_kContents->GetFriend(nIndex) : nullptr;
    if (pFriend == nullptr || m_pList == nullptr)
        return;
    // With the offline box cleared the third status is hidden as well, as anything other than
    // online returns here. No row is removed by this; that takes RebuildTab.
    if (!m_kContents->GetShowOffline() && pFriend->nOnline != cFriendListContents::STATUS_ONLINE)
        return;
    float r = kGrey, g = kGrey, b = kGrey;
    StatusColour(pFriend->nOnline, r, g, b);
    PutRow(nIndex, MakeLine(pFriend->strName, r, g, b, pFriend->strMemo));
}

void cFriendList::SetBlockedRow(int nIndex)
{
    const sBLOCK_INFO* pBlocked = m_kContents != nullptr ? m_kContents->GetBlocked(nIndex) : nullptr;
    if (pBlocked == nullptr || m_pList == nullptr)
        return;
    PutRow(nIndex, MakeLine(pBlocked->strName, kGrey, 0.1f, 0.1f, pBlocked->strMemo));
}

void cFriendList::SetCount()
{
    if (m_pCount == nullptr || m_pList == nullptr)
        return;
    wchar_t szCount[32] = {};
    // The first number counts the rows shown, not the entries of the model: 20 friends with 3
    // online give 3 while the offline box is cleared. The size passed is in characters, as
    // swprintf expects.
    std::swprintf(szCount, std::size(szCount), L"%d / %d", m_pList->GetItemCount(), cFriendListContents::kListLimit);
    m_pCount->SetText(szCount);
}

void cFriendList::RebuildTab()
{
    if (m_pList == nullptr)
        return;
    // Old rows must go first, or PutRow would find them by position and replace them, leaving rows
    // of the other list behind.
    m_pList->RemoveAllItem();
    if (m_kContents != nullptr) {
        if (m_nTab == TAB_FRIENDS) {
            for (int i = 0; i < static_cast<int>(m_kContents->GetFriendList().size()); ++i)
                SetFriendRow(i);
        } else if (m_nTab == TAB_BLOCKED) {
            for (int i = 0; i < static_cast<int>(m_kContents->GetBlockList().size()); ++i)
                SetBlockedRow(i);
        }
    }
    SetCount();
}

void cFriendList::SelectTab(int nTab)
{
    // The field and the radio button get the same index, so Update sees no difference and does not
    // build the rows a second time.
    m_nTab = nTab;
    if (m_pTabs != nullptr)
        m_pTabs->SetCheckIndex(nTab, false);
    RebuildTab();
}

void cFriendList::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    // -1 is no valid position, so the row setters do nothing with it.
    int32_t nIndex = -1;
    switch (nNotifyID) {
    case cFriendListContents::NOTIFY_FRIENDS:
        // A whole-list notification also brings its tab to the front: a friend added while the
        // block list is shown switches the window to the friends.
        SelectTab(TAB_FRIENDS);
        break;
    case cFriendListContents::NOTIFY_BLOCKED:
        SelectTab(TAB_BLOCKED);
        break;
    case cFriendListContents::NOTIFY_FRIEND_MEMO:
        kStream.ReadInt(nIndex);
        // A change to the list that is not shown needs no work, because RebuildTab reads the model
        // afresh when its tab is chosen.
        if (m_nTab == TAB_FRIENDS)
            SetFriendRow(nIndex);
        break;
    case cFriendListContents::NOTIFY_FRIEND_STATUS:
        kStream.ReadInt(nIndex);
        if (m_nTab != TAB_FRIENDS)
            break;
        // While only online friends are listed, a friend coming or going changes which rows there are.
        if (m_kContents != nullptr && !m_kContents->GetShowOffline())
            RebuildTab();
        else
            SetFriendRow(nIndex);
        break;
    case cFriendListContents::NOTIFY_BLOCKED_MEMO:
        kStream.ReadInt(nIndex);
        if (m_nTab == TAB_BLOCKED)
            SetBlockedRow(nIndex);
        break;
    default:
        break;
    }
}

// --- the controls ---

void cFriendList::OnTabClick(UI::UIEventMng* pSender, void*)
{
    PlayInterfaceSound(kTabSound);
    // The sender is matched against the nodes to get its index, which is the tab's value.
    for (int i = 0; i < m_pTabs->GetNodeCount(); ++i) {
        if (m_pTabs->GetNode(i) == pSender) {
            m_nTab = i;
            RebuildTab();
            return;
        }
    }
}

void cFriendList::OnOfflineClick(UI::UIEventMng*, void*)
{
    // The model must have the new setting before the rebuild, since SetFriendRow asks the model
    // and not the check box.
    if (m_kContents != nullptr)
        m_kContents->SetShowOffline(m_pOffline->IsCheck());
    RebuildTab();
}

void cFriendList::OnItemChosen(UI::UIEventMng*, void* pArgument)
{
    const auto* pItem = static_cast<const cListBoxItem*>(pArgument);
    const auto* pInfo = pItem != nullptr ? dynamic_cast<const sListBoxIndexInfo*>(pItem->GetUserData()) : nullptr;
    // A null item or one without index data leaves pInfo null, and a row number past the present
    // count is refused too.
    if (pInfo == nullptr || pInfo->nRowIndex >= m_pList->GetItemCount() || m_kContents == nullptr)
        return;
    // The entry's position is stored, not the row's: with friend 0 hidden and friend 1 in the
    // first row, a click there stores 1. It must be set before the menu opens, as the menu's
    // actions work on the stored position.
    m_kContents->SetSelected(pInfo->nEntryIndex);
    int nKind = cPopUpWindow::KIND_NONE;
    if (m_nTab == TAB_FRIENDS)
        nKind = cPopUpWindow::KIND_FRIEND;
    else if (m_nTab == TAB_BLOCKED)
        nKind = cPopUpWindow::KIND_BLOCK;
    if (nKind == cPopUpWindow::KIND_NONE || g_pPopUpWindow == nullptr || g_pCursor == nullptr)
        return;
    const CsPoint kPos = g_pCursor->GetPos();
    g_pPopUpWindow->SetPopup(kPos.x + kMenuOffsetX, kPos.y, kMenuWidth, 0, nKind, 0, 0);
}

// --- the frame ---

void cFriendList::Update(float*)
{
    UpdateMoveWindow();
    // Catches a choice made in the radio button that m_nTab does not have yet. A negative index
    // means that no tab is chosen, and the rows then stay.
    if (m_pTabs != nullptr && m_pTabs->GetCheckIndex() >= 0 && m_pTabs->GetCheckIndex() != m_nTab) {
        m_nTab = m_pTabs->GetCheckIndex();
        RebuildTab();
    }
    for (const int nPurpose : kMemoDialogs)
        cCreateName::UpdateInstance(nPurpose, 0);
}

int cFriendList::Update_ForMouse()
{
    // An open memo dialog comes first; a non-zero result from it keeps the mouse from the window
    // beneath.
    for (const int nPurpose : kMemoDialogs) {
        if (const int nResult = cCreateName::UpdateInstanceMouse(nPurpose, 0); nResult != 0)
            return nResult;
    }
    if (m_pTabs == nullptr)
        return 0;
    // The tabs lie outside the window's rectangle, so they are asked before the base class tests
    // that rectangle. Here -1 stands for no hit.
    if (m_pTabs->Update_ForMouse() != -1)
        return 1;
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return nResult;
    // The close button's click is taken after its own pass: closing deletes the button.
    if (const int nClose = m_pClose->Update_ForMouse(); nClose != 0) {
        // After Close the control pointers may no longer be used, so the method returns at once
        // with the result it took earlier.
        if (nClose == 4)
            Close(true);
        return nResult;
    }
    // The box lies inside the drag band (y 12 to 27 of 67), so returning here keeps a press on it
    // from moving the window.
    if (m_pOffline->Update_ForMouse() != 0)
        return nResult;
    if (g_pCursor == nullptr)
        return nResult;
    const CsPoint kRoot = GetRootClient();
    if (g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kWidth, kDragBand) != CCursor::OUTSIDE)
        BeginMoveWindow();
    // The list is still served after the drag test because its top 7 pixels, y 60 to 66, lie
    // within the band.
    const CsPoint kPos = g_pCursor->GetPos();
    m_pList->Update_ForMouse(kPos.x, kPos.y);
    return nResult;
}

void cFriendList::Render()
{
    // The dialogs are drawn after the window so that they appear on top of it.
    RenderScript();
    for (const int nPurpose : kMemoDialogs)
        cCreateName::RenderInstance(nPurpose, 0);
}

void cFriendList::ResetDevice()
{
    // The memo dialog is reset by the window manager's dialog table.
    ResetDeviceScript();
}
