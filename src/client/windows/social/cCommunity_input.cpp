/*
 * Handles the community window's frame updates and mouse input, turning clicks into tab changes,
 * menus, dialogs and the sending of a new notice. Update keeps the notice preview and the header
 * tooltips current, while Update_ForMouse offers the mouse to one part after another and stops
 * once a click is used. What the player may do follows from the own entry in m_kContents, which is
 * looked up afresh for each action and may be missing. m_nTab decides how a click on the shared
 * tab buttons and rows is read. A notice edit starts with BeginNotice and ends in CommitNotice or
 * DiscardNotice.
 */
#include "client/windows/social/cCommunity.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/ValidateInputText.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/social/GuildTexts.h"
#include "client/windows/social/GuildWindowAnswers.h"
#include "client/windows/social/cCommunityContent.h"
#include "client/windows/system/cCreateName.h"
#include "client/windows/system/cOwnerBoundDialog.h"
#include "net/NetText.h"

#include <cwchar>
#include <iterator>
#include <vector>

namespace {

constexpr float kEditorGrey = 0.98f;
// The result of a control's Update_ForMouse that counts as a finished click in this window; other
// results are ignored.
constexpr int kCommunityClicked = 4;
constexpr int kCommunityTooltipSize = 9;
// Both Update and Update_ForMouse walk this list, so a text dialog left out of it would get
// neither pass from this window.
constexpr int kCommunityInputDialogs[] = {cCreateName::PURPOSE_INVITE, cCreateName::PURPOSE_RANK_NAME,
                            cCreateName::PURPOSE_RANK_DUTY};
constexpr int kNoticeClasses[] = {0};
// The header areas with a tooltip: the contribution rank and the fame level.
constexpr CsRect kContributionTipArea{309, 86, 386, 103};
constexpr CsRect kFameTipArea{209, 86, 286, 103};

// The right and bottom edges lie outside the area: for the contribution area x may be 309 to 385
// and y 86 to 102.
bool IsInArea(const CsRect& kRect, const CsPoint& kPoint)
{
    return kPoint.x >= kRect.left && kPoint.x < kRect.right && kPoint.y >= kRect.top && kPoint.y < kRect.bottom;
}

} // namespace

// --- the frame ---

void cCommunity::Update(float*)
{
    UpdateMoveWindow();
    for (const int nPurpose : kCommunityInputDialogs)
        cCreateName::UpdateInstance(nPurpose, 0);
    UpdateNoticeEditor();
    UpdateTooltips();
}

void cCommunity::UpdateTooltips()
{
    const sGUILD_MEMBER* pMe = m_kContents != nullptr ? m_kContents->GetMyInfo() : nullptr;
    // The tooltips show the player's own guild values, so they need an own entry with a rank. The
    // cursor and the tooltip manager may be missing too.
    if (pMe == nullptr || pMe->nRank == cCommunityContent::RANK_NONE || g_pCursor == nullptr ||
        g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return;
    const CsPoint kCursor = g_pCursor->GetPos();
    const CsPoint kRoot = GetRootClient();
    // The areas are given relative to the window, so the window's corner is taken off first. With
    // the window at 100, 50 and the cursor at 420, 140 the local point is 320, 90, which lies in
    // the contribution area.
    const CsPoint kLocal{kCursor.x - kRoot.x, kCursor.y - kRoot.y};
    wchar_t szText[64] = {};
    // The translated text is itself the format, so a translation must keep exactly one %d for the
    // int that is passed.
    if (IsInArea(kContributionTipArea, kLocal))
        std::swprintf(szText, std::size(szText), TranslateKorToEng(L"기여도 : %d"), static_cast<int>(pMe->nContribution));
    else if (IsInArea(kFameTipArea, kLocal))
        std::swprintf(szText, std::size(szText), TranslateKorToEng(L"명성치 : %d"),
                      static_cast<int>(m_kContents->GetInfo().nFame));
    else
        return;
    // The tooltip is placed by the cursor's own position and not by the local point, which served
    // for the area test alone.
    g_pTooltipMng->GetTooltip()->SetTextTooltip(kCursor.x, kCursor.y, 0, 0, szText, kCommunityTooltipSize);
}

// --- the mouse ---

int cCommunity::Update_ForMouse()
{
    // The text dialogs come first, so a click that one of them uses does not also reach the
    // window.
    for (const int nPurpose : kCommunityInputDialogs)
        if (const int nResult = cCreateName::UpdateInstanceMouse(nPurpose, 0); nResult != 0)
            return nResult;
    const int nResult = cBaseWindow::Update_ForMouse();
    // A zero from the base pass ends the handling before any control is asked. From here on each
    // path returns the base result, whichever control took the click.
    if (nResult == 0 || m_pTabs == nullptr)
        return nResult;
    if (m_pOffline != nullptr && m_pOffline->Update_ForMouse() == kCommunityClicked) {
        if (m_kContents != nullptr)
            m_kContents->SetShowOffline(m_pOffline->IsCheck());
        // Members and history are built again by selecting the current tab once more. The
        // management tab holds buttons only, and the offline setting does not change them.
        if (m_nTab == TAB_MEMBERS || m_nTab == TAB_HISTORY)
            SelectTab(m_nTab);
        return nResult;
    }
    // The close button's click is taken after its own pass: closing deletes the button.
    if (m_pClose != nullptr && m_pClose->Update_ForMouse() == kCommunityClicked) {
        CloseRankWindows();
        Close(true);
        // Returning at once is needed: the controls used further down may be gone after Close.
        return nResult;
    }
    if (m_pNoticeButton != nullptr && m_pNoticeButton->Update_ForMouse() == kCommunityClicked) {
        OnNoticeButton();
        return nResult;
    }
    // The radio group changes its own check during its mouse pass, so the new index is compared
    // with the tab that is really built. A negative index means that nothing is checked and is
    // ignored.
    const int nBefore = m_nTab;
    m_pTabs->Update_ForMouse();
    const int nChecked = m_pTabs->GetCheckIndex();
    if (nChecked >= 0 && nChecked != nBefore) {
        PlayInterfaceSound(kTabSound);
        SelectTab(nChecked);
        return nResult;
    }
    // A click used by the view box or a tab button must stop here, as the rows may just have been
    // rebuilt under the cursor.
    if (UpdateTabMouse() != 0)
        return nResult;
    UpdateRowMouse();
    if (g_pCursor != nullptr) {
        const CsPoint kRoot = GetRootClient();
        // The window can be dragged by a band along its top, kDragBand high and as wide as the
        // window. This is reached only when no control above has used the click.
        if (g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kWidth, kDragBand) != CCursor::OUTSIDE)
            BeginMoveWindow();
    }
    if (m_pScroll != nullptr)
        m_pScroll->Update_ForMouse();
    return nResult;
}

int cCommunity::UpdateTabMouse()
{
    if (m_nTab == TAB_MEMBERS && m_pView != nullptr) {
        const int nBefore = m_pView->GetCurSel();
        const int nCombo = m_pView->Update_ForMouse();
        // The member list is rebuilt only when the view has really changed, not each time the box
        // reports the mouse.
        if (nCombo >= 0 && m_pView->GetCurSel() != nBefore)
            BuildMemberTab();
        if (nCombo != cComboBox::MOUSE_NONE)
            return 1;
    }
    for (size_t i = 0; i < m_kTabButtons.size(); ++i) {
        if (m_kTabButtons[i]->Update_ForMouse() != kCommunityClicked)
            continue;
        // The place of a button in m_kTabButtons is its column on the member tab and its MANAGE_
        // number on the management tab. A click on the history header is used up without any
        // effect.
        if (m_nTab == TAB_MEMBERS)
            OnColumnHeader(static_cast<int>(i));
        else if (m_nTab == TAB_MANAGE)
            OnManageButton(static_cast<int>(i));
        // The loop must not go on after a hit: OnColumnHeader rebuilds the member tab, which
        // deletes these buttons and clears the list being walked.
        return 1;
    }
    return 0;
}

void cCommunity::UpdateRowMouse()
{
    const CsPoint kRoot = GetRootClient();
    CsPoint kPos{kRoot.x + kRowsHitX, kRoot.y + kRowsY};
    int nValue = -1;
    int nSub = -1;
    const int nState = m_kRows.Update_ForMouse(&nValue, &nSub, kPos, kRowGap, kRowHitWidth, kRowHitHeight);
    // Outside the rows the last hover is kept as it was.
    if (nState == CCursor::OUTSIDE)
        return;
    m_nHover = -1;
    int n = 0;
    // nValue is the number stored in the row, while m_nHover is the row's place in the list. The
    // two differ when offline members are hidden: member 5 may stand in row 3, for instance.
    for (const cString* pRow : m_kRows.GetList()) {
        if (pRow->m_anTag[0] == nValue) {
            m_nHover = n;
            break;
        }
        ++n;
    }
    m_bHoverShown = m_nHover >= 0;
    // The menu opens when the button is released, and it gets the member's index and not the row's
    // place.
    if (nState == CCursor::PRIMARY_UP && m_nTab == TAB_MEMBERS && g_pCursor != nullptr)
        OpenMemberPopup(nValue, g_pCursor->GetPos());
}

void cCommunity::OnColumnHeader(int nColumn)
{
    if (m_kContents == nullptr || m_pView == nullptr)
        return;
    // One toggle serves all columns, so a click on another column also turns the direction round.
    m_nSortToggle = m_nSortToggle != 0 ? 0 : 1;
    m_kContents->SortMembers(m_pView->GetCurSel(), nColumn, m_nSortToggle != 0);
    // Sorting moves the members to other indexes, and the rows refer to members by index, so they
    // have to be built again.
    BuildMemberTab();
}

// --- the member menu ---

void cCommunity::OpenMemberPopup(int nMember, CsPoint kAt)
{
    const sGUILD_MEMBER* pMe = m_kContents != nullptr ? m_kContents->GetMyInfo() : nullptr;
    const sGUILD_MEMBER* pMember = m_kContents != nullptr ? m_kContents->GetMember(nMember) : nullptr;
    // Both pointers come from the same model, so comparing them is enough to keep the player's own
    // row without a menu.
    if (pMe == nullptr || pMember == nullptr || pMember == pMe)
        return;
    // The two ranks together choose the menu, and 0 means that this pair has none.
    const int nVariant = guild_texts::MemberMenuVariant(pMe->nRank, pMember->nRank);
    if (nVariant == 0 || g_pPopUpWindow == nullptr)
        return;
    m_nPopupTarget = nMember;
    SetSelectedGuildMember(nMember);
    g_pPopUpWindow->SetPopup(kAt.x + kMenuOffsetX, kAt.y, kMenuWidth, 0, cPopUpWindow::KIND_GUILD, nVariant,
                             static_cast<int>(pMember->nRank));
}

// --- the management tab ---

void cCommunity::OnManageButton(int nButton)
{
    const sGUILD_MEMBER* pMe = m_kContents != nullptr ? m_kContents->GetMyInfo() : nullptr;
    if (pMe == nullptr)
        return;
    // Any management button first closes an open text dialog and the rank windows, so a new one
    // does not open beside an old one.
    cCreateName::DeleteInstance();
    CloseRankWindows();
    const bool bMaster = pMe->nRank == cCommunityContent::RANK_MASTER;
    // For anyone but the master the disband button is sent on to the rights branch, which then
    // prints the refusal with the master's title. This has to happen before the switch.
    if (nButton == MANAGE_DISBAND && !bMaster)
        nButton = MANAGE_RIGHTS;
    switch (nButton) {
    case MANAGE_INVITE: {
        const sGUILD_INFO& kInfo = m_kContents->GetInfo();
        // A guild with 29 of 30 members still opens the name dialog; at 30 of 30 the full message
        // appears in its place.
        if (kInfo.nMemberCount < kInfo.nMemberLimit)
            cCreateName::NewInstance(cCreateName::PURPOSE_INVITE, 0, -1, -1);
        else
            PrintMessageByCode(kMsgGuildFull);
        break;
    }
    case MANAGE_LEAVE:
        // Leaving and disbanding print a message here and nothing more: this method sends no guild
        // request.
        if (!bMaster)
            PrintMessageByCode(kMsgLeaveBox);
        break;
    case MANAGE_DISBAND:
        PrintMessageByCode(kMsgDisbandBox);
        break;
    case MANAGE_RIGHTS:
        if (bMaster) {
            cGameInterface::OpenWindowSafe(WT_GUILD_SET, 0, 0, true);
        } else {
            const std::wstring* pTitle = m_kContents->GetRankTitle(cCommunityContent::RANK_MASTER);
            std::wstring strTitle = pTitle != nullptr ? *pTitle : std::wstring();
            PrintMessageByCode(kMsgRankTooLow, strTitle.data());
        }
        break;
    case MANAGE_RANKS:
        cGameInterface::OpenWindowSafe(WT_RANK_VIEW, 0, 0, true);
        break;
    default:
        // "길드정보" stays disabled and does nothing.
        break;
    }
}

// --- the notice editor ---

void cCommunity::OnNoticeButton()
{
    if (IsEditing())
        CommitNotice();
    else
        BeginNotice();
}

void cCommunity::BeginNotice()
{
    const sGUILD_MEMBER* pMe = m_kContents != nullptr ? m_kContents->GetMyInfo() : nullptr;
    // Only the master can write a notice. A call during an edit is ignored, so the open editor and
    // its text are not replaced.
    if (pMe == nullptr || pMe->nRank != cCommunityContent::RANK_MASTER || IsEditing())
        return;
    if (m_pNoticeButton != nullptr)
        m_pNoticeButton->SetText(TranslateKorToEng(L"작성 완료"));
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, kEditorGrey, kEditorGrey, kEditorGrey);
    m_pEditor = std::make_unique<cEditBox>();
    m_pEditor->Init(GetRoot(), 0, 0, 417, 23, kInfo, false);
    // The same limit is checked again in CommitNotice, so the two must stay equal or a typed text
    // could be refused for its length.
    m_pEditor->m_nMaxLength = kNoticeLimit;
    m_pEditor->SetFocus();
    m_strPreview.clear();
    OwnerBoundDialog::CloseChatInput();
}

void cCommunity::UpdateNoticeEditor()
{
    if (!IsEditing())
        return;
    // An editor that loses the focus drops its text and the stored notice is shown again.
    if (!m_pEditor->HasFocus()) {
        DiscardNotice();
        return;
    }
    const wchar_t* szText = m_pEditor->GetText();
    // The notice is shown anew only when the text has changed. m_strPreview is also what
    // CommitNotice sends, so it has to follow the editor.
    if (szText != nullptr && m_strPreview != szText) {
        m_strPreview = szText;
        ShowNotice(m_strPreview);
    }
}

bool cCommunity::CommitNotice()
{
    if (!IsEditing())
        return false;
    // The spaces are trimmed in place, which needs a writable buffer with its own terminating
    // zero.
    std::vector<wchar_t> kText(m_strPreview.begin(), m_strPreview.end());
    kText.push_back(L'\0');
    TrimLeftSpacesW(kText.data());
    std::wstring strNotice = kText.data();
    // A notice of nothing but spaces is trimmed to an empty text and goes out as a single space.
    if (strNotice.empty())
        strNotice = L" ";
    if (ValidateInputText(strNotice.c_str(), 0, kNoticeLimit, kNoticeClasses, false) != INPUT_TEXT_OK) {
        PrintMessageByCode(kMsgBadNotice);
        // The editor stays open after a refusal, so the text can be corrected and sent again.
        return false;
    }
    const sGUILD_MEMBER* pMe = m_kContents != nullptr ? m_kContents->GetMyInfo() : nullptr;
    // The rank is checked again because it may have changed since the edit began. The edit ends
    // and true is returned even if nothing could be sent.
    if (pMe != nullptr && pMe->nRank == cCommunityContent::RANK_MASTER && net::g_pGame != nullptr)
        net::g_pGame->SendGuild_2126(strNotice.c_str());
    // This brings back the notice held in the guild data, not the text just sent.
    DiscardNotice();
    return true;
}

void cCommunity::DiscardNotice()
{
    if (m_pEditor == nullptr)
        return;
    // The focus is given up while the box still exists, so that it is not left with a deleted
    // control.
    if (m_pEditor->HasFocus())
        m_pEditor->ReleaseFocus();
    m_pEditor.reset();
    m_strPreview.clear();
    if (m_pNoticeButton != nullptr)
        m_pNoticeButton->SetText(TranslateKorToEng(L"공지 작성"));
    if (m_kContents != nullptr && m_kContents->IsMember() && !m_kContents->GetInfo().strName.empty())
        ShowNotice(m_kContents->GetInfo().strNotice);
}
