/*
 * Builds the content of the community window's three tabs from the guild data in m_kContents.
 * SelectTab stores the tab and calls its builder, which first clears what the previous tab left,
 * since all tabs share m_kTabButtons and m_kRows. Buttons are later found by their place in the
 * list, so the order of adding them matters. A member row carries the member's index as its value,
 * by which SetMemberRow and the mouse code find it again. Opening the history tab also asks the
 * server for the history, at most once per interval.
 */
#include "client/windows/social/cCommunity.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/ClientTick.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsMapListMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"
#include "client/windows/social/GuildTexts.h"
#include "client/windows/social/cCommunityContent.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {

constexpr float kRowGrey = 0.98f;
constexpr float kRowOffline = 0.502f;
constexpr float kColumnShade = 0.686f;
constexpr int kRowTextSize = 9;
constexpr int kColumnStyle = 11;
constexpr int kManageButtonStyle = 0;

// A header with a null szText is an unused place in the view table and gets no button.
struct sCOLUMN_HEADER
{
    int x, nWidth;
    const wchar_t* szText;
};
// The member tab's columns: level and name, then those of the view.
constexpr sCOLUMN_HEADER kCommonColumns[] = {{23, 34, L"레벨"}, {57, 117, L"이름"}};
// The first index is the chosen view, so these lines must stay in the order of the VIEW_ values
// and agree with what SetMemberRow writes for each view.
constexpr sCOLUMN_HEADER kViewColumns[3][2] = {
    {{174, 208, L"위치"}, {0, 0, nullptr}},
    {{174, 36, L"랭크"}, {210, 174, L"기여포인트"}},
    {{174, 208, L"직급"}, {0, 0, nullptr}},
};
constexpr int kColumnY = 275;

struct sMANAGE_BUTTON
{
    int x, y;
    const wchar_t* szText;
};
// The order must follow the MANAGE_ values: the buttons are added in this order and then addressed
// by those numbers.
constexpr sMANAGE_BUTTON kManageButtons[cCommunity::MANAGE_COUNT] = {
    {25, 275, L"길드초대"}, {140, 275, L"길드탈퇴"}, {255, 275, L"길드폐쇄"},
    {25, 303, L"권한 설정"}, {140, 303, L"길드직급"}, {255, 303, L"길드정보"},
};

// A text of the row padded to a width: the next text starts that far on.
void AddPaddedText(cString& kLine, const std::wstring& strText, float fShade, int nWidth)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kRowTextSize, fShade, fShade, fShade);
    kInfo.SetText(strText);
    cString::sTEXT* pText = kLine.AddText(&kInfo);
    // The rest of the width is added behind the text: a text 12 wide in a column of 30 gets 18
    // more. A width of 0 marks the last text of a row, which needs no padding.
    if (nWidth > 0 && pText != nullptr)
        kLine.TailAddSizeX(nWidth - pText->m_nWidth);
}

// The format must hold a single %d, also after translation, and the result must fit 64 characters
// with its terminator.
std::wstring NumberText(const wchar_t* szFormat, int nValue)
{
    wchar_t szText[64] = {};
    std::swprintf(szText, std::size(szText), szFormat, nValue);
    return szText;
}

} // namespace

void cCommunity::ClearTab()
{
    // The controls are deleted before the list is emptied, so no pointer to a deleted button stays
    // behind. The hover is a place among the rows and means nothing once they are gone.
    for (cButton* pButton : m_kTabButtons)
        DeleteControl(pButton);
    m_kTabButtons.clear();
    m_kRows.Delete();
    m_nHover = -1;
    m_bHoverShown = false;
}

void cCommunity::SelectTab(int nTab)
{
    // A number outside the tabs leaves the current one standing. The current tab's own number is
    // accepted and builds it afresh, which the offline check box uses as a refresh.
    if (nTab < TAB_MEMBERS || nTab > TAB_MANAGE)
        return;
    m_nTab = nTab;
    // The radio group is kept in step with m_nTab, because the mouse pass takes a difference
    // between the two as a click on another tab.
    if (m_pTabs != nullptr)
        m_pTabs->SetCheckIndex(nTab, false);
    // The count belongs to the member list; the other tabs show none.
    if (m_pCount != nullptr && nTab != TAB_MEMBERS)
        m_pCount->SetText(L"");
    switch (nTab) {
    case TAB_MEMBERS:
        BuildMemberTab();
        break;
    case TAB_HISTORY:
        BuildHistoryTab();
        break;
    default:
        BuildManageTab();
        break;
    }
}

cButton* cCommunity::GetManageButton(int nButton) const
{
    // On the other tabs the same list holds column headers, so the tab is checked first. The size
    // check covers a management tab that was left empty for want of guild data.
    if (m_nTab != TAB_MANAGE || nButton < 0 || nButton >= static_cast<int>(m_kTabButtons.size()))
        return nullptr;
    return m_kTabButtons[static_cast<size_t>(nButton)];
}

// --- tab 0: the members ---

void cCommunity::BuildMemberTab()
{
    ClearTab();
    if (!IsCreated())
        return;
    // Without a view box or a selection the player view is used. A selection of -1 would otherwise
    // read in front of the kViewColumns table.
    const int nView = m_pView != nullptr && m_pView->GetCurSel() >= 0 ? m_pView->GetCurSel() : VIEW_PLAYER;
    const auto AddHeader = [this](const sCOLUMN_HEADER& kHeader) {
        cText::sTEXTINFO kInfo;
        kInfo.InitDefaultFont(10, kColumnShade, kColumnShade, kColumnShade);
        kInfo.uAlign = cText::ALIGN_CENTER;
        kInfo.SetText(TranslateKorToEng(kHeader.szText));
        m_kTabButtons.push_back(
            AddButtonTypeText(kHeader.x, kColumnY, kHeader.nWidth, 20, kColumnStyle, &kInfo, UI_SOUND_NONE));
    };
    for (const sCOLUMN_HEADER& kHeader : kCommonColumns)
        AddHeader(kHeader);
    for (const sCOLUMN_HEADER& kHeader : kViewColumns[nView])
        if (kHeader.szText != nullptr)
            AddHeader(kHeader);
    // The first null from GetMember ends the list, so no count is needed. SetMemberRow itself
    // leaves out the offline members when they are hidden.
    if (m_kContents != nullptr)
        for (int i = 0; m_kContents->GetMember(i) != nullptr; ++i)
            SetMemberRow(i);
    // Count and scroll range are both taken from the number of rows, so they come after the rows.
    SetCount();
    UpdateScrollRange();
}

void cCommunity::SetMemberRow(int nIndex)
{
    const sGUILD_MEMBER* pMember = m_kContents != nullptr ? m_kContents->GetMember(nIndex) : nullptr;
    if (pMember == nullptr || !IsCreated())
        return;
    const bool bOnline = pMember->nOnline != 0;
    // A hidden offline member gets no row, so a row's place need not equal the member's index.
    if (!m_kContents->GetShowOffline() && !bOnline)
        return;
    const float fShade = bOnline ? kRowGrey : kRowOffline;
    // The line is allocated only after the last early return; from here on it ends up in m_kRows
    // on either path below.
    auto* pLine = new cString;
    // UpdateRowMouse gets this index back for the row under the cursor and uses it to open the
    // member menu.
    pLine->SetValue(nIndex);
    AddPaddedText(*pLine, NumberText(L"%d", static_cast<int>(pMember->nLevel)), fShade, 30);
    AddPaddedText(*pLine, pMember->strName, fShade, 121);
    const int nView = m_pView != nullptr && m_pView->GetCurSel() >= 0 ? m_pView->GetCurSel() : VIEW_PLAYER;
    switch (nView) {
    case VIEW_PLAYER:
        // Map and channel are shown for members who are online; the others end after the name.
        if (bOnline) {
            const CsMapListMng::sMAP* pMap =
                g_pMapListMng != nullptr ? g_pMapListMng->FindMap(static_cast<int32_t>(pMember->nMap)) : nullptr;
            // An unknown map gives an empty text that is still padded to 155, so the channel stays
            // in its column.
            AddPaddedText(*pLine, pMap != nullptr ? pMap->szName : L"", fShade, 155);
            AddPaddedText(*pLine, NumberText(TranslateKorToEng(L"(%d채널)"), static_cast<int>(pMember->nChannel)), fShade, 0);
        }
        break;
    case VIEW_ACTIVITY:
        // The contribution is shown twice, first as a rank such as "3R" and then as the points
        // themselves.
        AddPaddedText(*pLine, NumberText(L"%dR", guild_texts::ContributionRank(pMember->nContribution)), fShade, 105);
        AddPaddedText(*pLine, NumberText(L"%d", static_cast<int>(pMember->nContribution)), fShade, 0);
        break;
    default: {
        const std::wstring* pTitle = m_kContents->GetRankTitle(static_cast<int32_t>(pMember->nRank));
        AddPaddedText(*pLine, pTitle != nullptr ? *pTitle : std::wstring(), fShade, 0);
        break;
    }
    }
    // A row of the member already shown is replaced where it stands.
    int n = 0;
    for (cString* pRow : m_kRows.GetList()) {
        if (pRow->m_anTag[0] == nIndex) {
            m_kRows.InsertString(pLine, n);
            m_kRows.RemoveAt(n);
            // The list being walked has just been changed, so the loop must end here.
            return;
        }
        ++n;
    }
    m_kRows.AddTail(pLine);
}

void cCommunity::SetCount()
{
    if (m_pCount == nullptr)
        return;
    const uint32_t nLimit = m_kContents != nullptr ? m_kContents->GetInfo().nMemberLimit : 0;
    wchar_t szCount[32] = {};
    // The first number is the count of listed rows, so hidden offline members are not in it.
    // Twelve rows in a guild for thirty read "12 / 30".
    std::swprintf(szCount, std::size(szCount), L"%d / %d", m_kRows.GetSize(), static_cast<int>(nLimit));
    m_pCount->SetText(szCount);
}

void cCommunity::UpdateScrollRange()
{
    if (m_pScroll != nullptr)
        m_pScroll->SetRange(0, m_kRows.GetSize());
}

// --- tab 1: the history ---

void cCommunity::BuildHistoryTab()
{
    // The client clock's absolute value means nothing: the first request of the run goes out whatever
    // it reads, later ones a full interval after the last.
    const uint32_t nNow = GetClientTick();
    // The unsigned difference stays right when the clock wraps round: a last request at 0xFFFFFFF0
    // and a reading of 5 give 21 ticks.
    if (!m_bHistoryRequested || nNow - m_nHistoryTick >= kHistoryInterval) {
        m_bHistoryRequested = true;
        m_nHistoryTick = nNow;
        if (m_kContents != nullptr && !m_kContents->GetInfo().strName.empty() && net::g_pGame != nullptr)
            net::g_pGame->SendGuild_2128();
    }
    // The answer to the request is not waited for. The tab shows the history that the model holds
    // at this moment.
    ClearTab();
    if (!IsCreated())
        return;
    cText::sTEXTINFO kHeader;
    kHeader.InitDefaultFont(10, kColumnShade, kColumnShade, kColumnShade);
    kHeader.uAlign = cText::ALIGN_CENTER;
    kHeader.SetText(TranslateKorToEng(L"기록"));
    m_kTabButtons.push_back(AddButtonTypeText(23, kColumnY, 359, 19, kColumnStyle, &kHeader, UI_SOUND_NONE));
    if (m_kContents != nullptr && g_pStringParser != nullptr) {
        // At most kHistoryRows entries are taken, counted from index 0.
        const int nCount = std::min(m_kContents->GetHistoryCount(), kHistoryRows);
        for (int i = 0; i < nCount; ++i) {
            cCommunityContent::sGUILD_HISTORY kEntry;
            // An entry that cannot be read or yields no text is passed over, so fewer lines than
            // nCount may appear.
            if (!m_kContents->GetHistory(kEntry, i))
                continue;
            const std::wstring strLine = guild_texts::HistoryLine(*m_kContents, kEntry);
            if (strLine.empty())
                continue;
            cText::sTEXTINFO kInfo;
            kInfo.InitDefaultFont(kRowTextSize, kRowGrey, kRowGrey, kRowGrey);
            // The parser puts its rows straight into m_kRows, and the scroll range below counts
            // those rows and not the entries.
            g_pStringParser->AddStringList(&m_kRows, kHistoryWrap, strLine.c_str(), &kInfo);
        }
    }
    UpdateScrollRange();
}

// --- tab 2: the management buttons ---

void cCommunity::BuildManageTab()
{
    ClearTab();
    // Without a guild name or an own entry the tab stays empty, and GetManageButton then returns
    // null for any number.
    if (!IsCreated() || m_kContents == nullptr || m_kContents->GetInfo().strName.empty())
        return;
    const sGUILD_MEMBER* pMe = m_kContents->GetMyInfo();
    if (pMe == nullptr)
        return;
    const bool bMaster = pMe->nRank == cCommunityContent::RANK_MASTER;
    for (const sMANAGE_BUTTON& kButton : kManageButtons) {
        cText::sTEXTINFO kInfo;
        kInfo.InitDefaultFont(11, kRowGrey, kRowGrey, kRowGrey);
        kInfo.uAlign = cText::ALIGN_CENTER;
        kInfo.SetText(TranslateKorToEng(kButton.szText));
        m_kTabButtons.push_back(AddButtonTypeText(kButton.x, kButton.y, 110, 23, kManageButtonStyle, &kInfo, UI_SOUND_NONE));
    }
    // These states follow the rank rules of RequestLeave and RequestDisband: a master cannot
    // leave, and nobody else can disband. The numbers are valid indexes because the loop above has
    // added the whole table.
    m_kTabButtons[MANAGE_LEAVE]->SetEnable(!bMaster);
    m_kTabButtons[MANAGE_DISBAND]->SetEnable(bMaster);
    m_kTabButtons[MANAGE_INFO]->SetEnable(false);
    // ClearTab has emptied the rows and this tab adds none, so the scroll range falls back to 0.
    UpdateScrollRange();
}
